velmora_bench(bench_decoder_filter_chain
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decoder_filter_chain.cpp
  LIBS velmora_decoder)
