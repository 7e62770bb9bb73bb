# The signal generator is a test fixture; a benchmark build has no tests.
if(NOT TARGET velmora_test_mudpulse)
  include(${CMAKE_SOURCE_DIR}/tests/support/mudpulse.cmake)
endif()
velmora_bench(bench_decoder_e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decoder_e2e.cpp
  LIBS velmora_decoder velmora_test_mudpulse)
