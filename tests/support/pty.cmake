# velmora_test_pty: a pseudo-terminal pair that stands in for a serial line.
add_library(velmora_test_pty STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PtyPair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PtyLineSpeed.cpp)
target_include_directories(velmora_test_pty PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_pty PUBLIC Qt6::Core fmt::fmt util)
velmora_use_pch(velmora_test_pty)
