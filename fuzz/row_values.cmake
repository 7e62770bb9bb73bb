velmora_fuzz(fuzz_row_values SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_row_values.cpp
  LIBS velmora_project velmora_wellpath velmora_downhole Qt6::Gui Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/row_values)
