# velmora_test_fakebox: a receiver box on the far end of a pseudo-terminal.
add_library(velmora_test_fakebox STATIC ${CMAKE_CURRENT_LIST_DIR}/FakeReceiverBox.cpp)
target_include_directories(velmora_test_fakebox PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fakebox PUBLIC velmora_test_pty velmora_comm Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_fakebox)
