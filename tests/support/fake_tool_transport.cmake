# A tool-bus transport that answers known requests, in place of the receiver box.
add_library(velmora_test_fake_tool_transport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakeToolTransport.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeToolTransport.h)
target_include_directories(velmora_test_fake_tool_transport PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fake_tool_transport PUBLIC velmora_comm Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_fake_tool_transport)
