velmora_fuzz(fuzz_survey_stream SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_survey_stream.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/survey_stream)
velmora_fuzz(fuzz_plot_settings SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_plot_settings.cpp
  LIBS velmora_wellpath_gui velmora_plot2d velmora_wellpath velmora_project velmora_downhole Qt6::Widgets Qt6::Sql
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/plot_settings)
velmora_fuzz(fuzz_survey_text SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_survey_text.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Widgets Qt6::Sql
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/survey_text)
