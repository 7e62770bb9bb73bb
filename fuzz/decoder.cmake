velmora_fuzz(fuzz_decoder_settings
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_decoder_settings.cpp
  LIBS velmora_decoder
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/decoder_settings)
velmora_fuzz(fuzz_sequenceformat
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_sequenceformat.cpp
  LIBS velmora_decoder
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/sequenceformat)
velmora_fuzz(fuzz_tool_configuration
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_tool_configuration.cpp
  LIBS velmora_decoder
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tool_configuration)
velmora_fuzz(fuzz_raw_pressure_file
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz_raw_pressure_file.cpp
  LIBS velmora_decoder
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/raw_pressure_file)
