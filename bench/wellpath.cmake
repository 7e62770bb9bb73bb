velmora_bench(bench_trajectory SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_trajectory.cpp LIBS velmora_wellpath)
