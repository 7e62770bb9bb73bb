find_package(SQLite3 REQUIRED)
velmora_bench(bench_project_save SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_project_save.cpp
  LIBS velmora_project velmora_wellpath velmora_downhole SQLite::SQLite3 Qt6::Gui Qt6::Sql)
velmora_bench(bench_project_backup SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_project_backup.cpp
  LIBS velmora_project_gui velmora_project Qt6::Widgets Qt6::Sql)
velmora_bench(bench_table_append SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_table_append.cpp
  LIBS velmora_project velmora_wellpath velmora_downhole Qt6::Gui Qt6::Sql)
