velmora_fuzz(fuzz_generic_vars SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_generic_vars.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/generic_vars)
velmora_fuzz(fuzz_bhc_settings SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_bhc_settings.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/bhc_settings)
velmora_fuzz(fuzz_memory_dump SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_memory_dump.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/memory_dump)
velmora_fuzz(fuzz_korvet_calibration SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_korvet_calibration.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/korvet_calibration)
velmora_fuzz(fuzz_resistivity_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_resistivity_replies.cpp
  LIBS velmora_downhole CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/resistivity_replies)
velmora_fuzz(fuzz_sensor_model SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_sensor_model.cpp
  LIBS velmora_downhole_well CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/sensor_model)
