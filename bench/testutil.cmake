velmora_bench(bench_quobrin_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_quobrin_open.cpp LIBS velmora_testutil)
velmora_bench(bench_script_highlighter SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_script_highlighter.cpp LIBS velmora_testutil)
