velmora_fuzz(fuzz_generic_vars SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_generic_vars.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/generic_vars)
velmora_fuzz(fuzz_bhc_settings SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_bhc_settings.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/bhc_settings)
