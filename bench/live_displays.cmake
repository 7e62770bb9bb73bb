velmora_bench(bench_waveform_frame
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_waveform_frame.cpp
  LIBS velmora_session)
