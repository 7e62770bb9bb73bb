set(_fuzz_project_libs velmora_project velmora_wellpath velmora_downhole Qt6::Gui Qt6::Sql)
velmora_fuzz(fuzz_project_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_file.cpp
  LIBS ${_fuzz_project_libs} CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/project_file)
velmora_fuzz(fuzz_project_rows SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_project_rows.cpp
  LIBS ${_fuzz_project_libs} CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/project_rows)
velmora_fuzz(fuzz_log_replay SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_log_replay.cpp
  LIBS velmora_project Qt6::Core CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/log_replay)
