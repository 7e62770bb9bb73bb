velmora_fuzz(fuzz_depth_settings
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_depth_settings.cpp
  LIBS velmora_session
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/depth_settings)
