# velmora_test_fakebox: a receiver box on the far end of a pseudo-terminal,
# and a real link on its line.
add_library(velmora_test_fakebox STATIC ${CMAKE_CURRENT_LIST_DIR}/FakeReceiverBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CounterUnit.cpp ${CMAKE_CURRENT_LIST_DIR}/CounterUnit.h
  ${CMAKE_CURRENT_LIST_DIR}/LinkOnBox.cpp ${CMAKE_CURRENT_LIST_DIR}/LinkOnBox.h)
target_include_directories(velmora_test_fakebox PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fakebox PUBLIC velmora_test_pty velmora_comm Qt6::Core Qt6::Test fmt::fmt)
velmora_use_pch(velmora_test_fakebox)
