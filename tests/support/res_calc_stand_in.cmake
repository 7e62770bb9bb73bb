# The test's hand on the WPR library stand-in that platform/res_calc builds.
add_library(velmora_test_res_calc STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResCalcStandIn.cpp ${CMAKE_CURRENT_LIST_DIR}/ResCalcStandIn.h)
target_include_directories(velmora_test_res_calc PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_res_calc PUBLIC Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_res_calc)
