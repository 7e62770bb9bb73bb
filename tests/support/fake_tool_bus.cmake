# velmora_test_fake_tool_bus: the tool bus behind a programming box, on the
# far end of a pseudo-terminal, with scripted nodes or a foreign master.
add_library(velmora_test_fake_tool_bus STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakeToolBus.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeToolBus.h)
target_include_directories(velmora_test_fake_tool_bus PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fake_tool_bus PUBLIC velmora_test_pty velmora_comm Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_fake_tool_bus)
