velmora_fuzz(fuzz_survey_stream SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_survey_stream.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/survey_stream)
