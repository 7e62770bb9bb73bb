velmora_fuzz(fuzz_test_script_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_test_script_file.cpp
  LIBS velmora_testutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/test_script_file)
velmora_fuzz(fuzz_tool_engine SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_tool_engine.cpp
  LIBS velmora_testutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tool_engine)
