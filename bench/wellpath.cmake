velmora_bench(bench_trajectory SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trajectory.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql)
velmora_bench(bench_compare_profiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_compare_profiles.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql)
find_package(SQLite3 REQUIRED)
velmora_bench(bench_survey_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_survey_table.cpp
  LIBS velmora_wellpath_gui velmora_wellpath velmora_project velmora_downhole SQLite::SQLite3 Qt6::Widgets Qt6::Sql)
