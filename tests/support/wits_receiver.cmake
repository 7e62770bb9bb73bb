# A WITS receiving system on loopback: UDP, a TCP listener and server stations.
add_library(velmora_test_wits_receiver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WitsReceiver.cpp ${CMAKE_CURRENT_LIST_DIR}/WitsReceiver.h)
target_include_directories(velmora_test_wits_receiver PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_wits_receiver PUBLIC Qt6::Network Qt6::Test fmt::fmt)
velmora_use_pch(velmora_test_wits_receiver)
