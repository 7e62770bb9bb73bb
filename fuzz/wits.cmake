velmora_fuzz(fuzz_wits_settings
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_wits_settings.cpp
  LIBS velmora_session
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/wits_settings)
