find_package(SQLite3 REQUIRED)
velmora_bench(bench_session_log
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_session_log.cpp
  LIBS velmora_app)
velmora_bench(bench_decoded_rows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decoded_rows.cpp
  LIBS velmora_app SQLite::SQLite3)
velmora_bench(bench_lwd_open
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_lwd_open.cpp
  LIBS velmora_app)
velmora_bench(bench_decoded_value_waiting
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_decoded_value_waiting.cpp
  LIBS velmora_app Qt6::Sql)
