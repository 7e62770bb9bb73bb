velmora_fuzz(fuzz_biu_parser
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_biu_parser.cpp
  LIBS velmora_comm
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/biu_parser)
