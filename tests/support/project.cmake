# A temporary project file open in MwdDatabase, and SQL helpers to look into it.
add_library(velmora_test_project STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectFixture.h)
target_link_libraries(velmora_test_project PUBLIC velmora_test_support velmora_project Qt6::Sql)
velmora_use_pch(velmora_test_project)

# A second process of the project library on a project file (tests/support/project_peer_main.cpp).
add_executable(project_peer ${CMAKE_CURRENT_LIST_DIR}/project_peer_main.cpp)
target_link_libraries(project_peer PRIVATE velmora_project velmora_wellpath velmora_downhole Qt6::Sql)
velmora_use_pch(project_peer)
