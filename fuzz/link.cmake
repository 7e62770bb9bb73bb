velmora_fuzz(fuzz_psb_sampler
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_psb_sampler.cpp
  LIBS velmora_comm
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/psb_sampler)
