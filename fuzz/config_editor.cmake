velmora_fuzz(fuzz_qmix_transfer SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_qmix_transfer.cpp
  LIBS velmora_comm CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/qmix_transfer)
velmora_fuzz(fuzz_sequence_timing SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_sequence_timing.cpp
  LIBS velmora_decoder_gui CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/sequence_timing)
