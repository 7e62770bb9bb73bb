velmora_bench(bench_box_server
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_box_server.cpp ${CMAKE_SOURCE_DIR}/tests/support/FakeToolBus.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/PtyPair.cpp ${CMAKE_SOURCE_DIR}/tests/support/PtyLineSpeed.cpp
  LIBS velmora_boxserver util)
