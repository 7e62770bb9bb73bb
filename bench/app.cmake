velmora_bench(bench_session_log
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_session_log.cpp
  LIBS velmora_app)
