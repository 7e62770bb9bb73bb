# velmora_test_firmware_files: firmware files made by make_firmware.py, and the test key.
add_library(velmora_test_firmware_files STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FirmwareFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/FirmwareFiles.h)
target_include_directories(velmora_test_firmware_files PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_firmware_files PUBLIC velmora_test_support Qt6::Core fmt::fmt)
velmora_use_pch(velmora_test_firmware_files)
