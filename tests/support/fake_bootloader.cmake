# velmora_test_fake_bootloader: a device board's bootloader on the far end of
# a pseudo-terminal.
add_library(velmora_test_fake_bootloader STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FakeBootloader.cpp ${CMAKE_CURRENT_LIST_DIR}/FakeBootloader.h)
target_include_directories(velmora_test_fake_bootloader PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_fake_bootloader PUBLIC velmora_test_pty Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_fake_bootloader)
