velmora_bench(bench_trajectory SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trajectory.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql)
velmora_bench(bench_compare_profiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_compare_profiles.cpp
  LIBS velmora_wellpath velmora_project velmora_downhole Qt6::Gui Qt6::Sql)
