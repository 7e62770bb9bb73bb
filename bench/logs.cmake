velmora_bench(bench_las_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_las_export.cpp
  LIBS velmora_logs velmora_project velmora_wellpath Qt6::Gui Qt6::Sql)
velmora_bench(bench_plot_paint SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_plot_paint.cpp
  LIBS velmora_logs velmora_project Qt6::Widgets Qt6::Sql)
velmora_bench(bench_plot_scroll SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_plot_scroll.cpp
  LIBS velmora_logs velmora_project Qt6::Widgets Qt6::Sql)
velmora_bench(bench_time_depth_mapping SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_time_depth_mapping.cpp
  LIBS velmora_logs velmora_project fmt::fmt)
velmora_bench(bench_las_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_las_import.cpp
  LIBS velmora_logs velmora_project Qt6::Sql)
velmora_bench(bench_lwd_long_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lwd_long_run.cpp
  LIBS velmora_logs velmora_session velmora_project Qt6::Widgets Qt6::Sql)
velmora_bench(bench_lwd_relog_row SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lwd_relog_row.cpp
  LIBS velmora_logs velmora_project Qt6::Widgets Qt6::Sql)
