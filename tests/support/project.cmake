# A temporary project file open in MwdDatabase, and SQL helpers to look into it.
add_library(velmora_test_project STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectFixture.h)
target_link_libraries(velmora_test_project PUBLIC velmora_test_support velmora_project Qt6::Sql)
velmora_use_pch(velmora_test_project)
