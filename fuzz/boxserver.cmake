velmora_fuzz(fuzz_bus_master SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_bus_master.cpp
  LIBS velmora_boxserver CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/bus_master)
