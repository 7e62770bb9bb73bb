velmora_fuzz(fuzz_recorder_reply SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_recorder_reply.cpp
  LIBS velmora_memutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/recorder_reply)
velmora_fuzz(fuzz_tamk SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_tamk.cpp
  LIBS velmora_memutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tamk)
velmora_fuzz(fuzz_memtasks SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_memtasks.cpp
  LIBS velmora_memutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/memtasks)
velmora_fuzz(fuzz_memrecords SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_memrecords.cpp
  LIBS velmora_memutil CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/memrecords)
