# A downhole tool with a memory recorder, for the hub or the receiver box, and
# a bus server that hosts one for end-to-end tests of the memory utility.
add_library(velmora_test_fake_recorder STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakeRecorder.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeRecorder.h)
target_include_directories(velmora_test_fake_recorder PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fake_recorder PUBLIC velmora_comm Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_fake_recorder)

add_executable(fake_recorder_server ${CMAKE_CURRENT_LIST_DIR}/fake_recorder_server_main.cpp)
target_link_libraries(fake_recorder_server PRIVATE velmora_test_fake_recorder velmora_test_fake_tool_transport
  velmora_test_fakebox velmora_comm)
velmora_use_pch(fake_recorder_server)
