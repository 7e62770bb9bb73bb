velmora_bench(bench_psb_sampler SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_psb_sampler.cpp LIBS velmora_comm)
