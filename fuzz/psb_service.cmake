velmora_fuzz(fuzz_psb_service
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_psb_service.cpp
  LIBS velmora_comm
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/psb_service)
