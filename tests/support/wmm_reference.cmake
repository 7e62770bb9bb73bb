# An independent synthesis of the World Magnetic Model to check the product's computation against.
add_library(velmora_test_wmm_reference STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WmmReference.cpp ${CMAKE_CURRENT_LIST_DIR}/WmmReference.h)
target_include_directories(velmora_test_wmm_reference PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_wmm_reference PUBLIC Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_wmm_reference)
