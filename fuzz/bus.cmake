velmora_fuzz(fuzz_uvr_frame_reader
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_uvr_frame_reader.cpp
  LIBS velmora_comm
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/uvr_frame_reader)
