velmora_fuzz(fuzz_qmixframe SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_qmixframe.cpp
  LIBS velmora_comm CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/qmixframe)
velmora_fuzz(fuzz_qmixtext SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_qmixtext.cpp
  LIBS velmora_comm CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/qmixtext)
