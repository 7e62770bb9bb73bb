# Synthetic mud-pulse telemetry: standpipe current rendered from a tool
# configuration and the values to send.
add_library(velmora_test_mudpulse STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MudPulseGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MudPulseWord.cpp)
target_include_directories(velmora_test_mudpulse PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_mudpulse PUBLIC Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_mudpulse)
