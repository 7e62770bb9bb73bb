velmora_bench(bench_bus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_bus.cpp ${CMAKE_SOURCE_DIR}/tests/support/FakeToolTransport.cpp
  LIBS velmora_comm)
