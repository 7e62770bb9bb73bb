velmora_bench(bench_memory_las SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_memory_las.cpp LIBS velmora_downhole)
