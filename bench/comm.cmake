velmora_bench(bench_qmix SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_qmix.cpp LIBS velmora_comm)
