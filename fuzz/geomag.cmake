velmora_fuzz(fuzz_cof_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_cof_file.cpp
  LIBS velmora_geomag
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/cof_file)
