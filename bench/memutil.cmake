velmora_bench(bench_memtasks SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_memtasks.cpp LIBS velmora_memutil)
velmora_bench(bench_memrecords SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_memrecords.cpp LIBS velmora_memutil)
