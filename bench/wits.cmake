velmora_bench(bench_wits SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_wits.cpp LIBS velmora_session)
