velmora_fuzz(fuzz_las_header_line SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_las_header_line.cpp
  LIBS velmora_logs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/las_header_line)
velmora_fuzz(fuzz_log_plot_settings SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_log_plot_settings.cpp
  LIBS velmora_logs Qt6::Widgets Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/log_plot_settings)
velmora_fuzz(fuzz_plot_painting SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_plot_painting.cpp
  LIBS velmora_logs Qt6::Widgets Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/plot_painting)
velmora_fuzz(fuzz_plot_drop SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_plot_drop.cpp
  LIBS velmora_logs velmora_project Qt6::Widgets Qt6::Sql CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/plot_drop)
velmora_fuzz(fuzz_time_depth_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_time_depth_file.cpp
  LIBS velmora_logs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/time_depth_file)
velmora_fuzz(fuzz_las_import SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_las_import.cpp
  LIBS velmora_logs CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/las_import)
