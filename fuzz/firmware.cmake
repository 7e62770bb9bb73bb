velmora_fuzz(fuzz_intel_hex SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_intel_hex.cpp
  LIBS velmora_firmware CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/intel_hex)
velmora_fuzz(fuzz_firmware_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_firmware_file.cpp
  LIBS velmora_firmware CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/firmware_file)
velmora_fuzz(fuzz_bootloader_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_bootloader_reply.cpp
  LIBS velmora_firmware CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/bootloader_reply)
