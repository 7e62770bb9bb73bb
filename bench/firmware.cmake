velmora_bench(bench_firmware_burn
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_firmware_burn.cpp ${CMAKE_SOURCE_DIR}/tests/support/FakeBootloader.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/FirmwareFiles.cpp ${CMAKE_SOURCE_DIR}/tests/support/TestPaths.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/PtyPair.cpp ${CMAKE_SOURCE_DIR}/tests/support/PtyLineSpeed.cpp
  LIBS velmora_firmware util)
target_compile_definitions(bench_firmware_burn PRIVATE VELMORA_SOURCE_DIR_FALLBACK="${CMAKE_SOURCE_DIR}")
