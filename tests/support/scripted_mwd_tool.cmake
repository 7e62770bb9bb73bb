# A scripted MWD tool behind the tool bus, for the receiver box or the hub.
add_library(velmora_test_scripted_mwd_tool STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedMwdTool.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptedMwdTool.h)
target_include_directories(velmora_test_scripted_mwd_tool PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_scripted_mwd_tool PUBLIC velmora_comm Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_scripted_mwd_tool)
