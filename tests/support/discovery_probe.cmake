# A UDP peer that asks a discovery responder on loopback and collects replies.
add_library(velmora_test_discovery_probe STATIC ${CMAKE_CURRENT_LIST_DIR}/DiscoveryProbe.cpp)
target_include_directories(velmora_test_discovery_probe PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_discovery_probe PUBLIC Qt6::Core Qt6::Network Qt6::Test fmt::fmt)
velmora_use_pch(velmora_test_discovery_probe)
