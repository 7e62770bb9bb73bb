velmora_bench(bench_quobrin_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_quobrin_open.cpp LIBS velmora_testutil)
