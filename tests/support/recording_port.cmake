# velmora_test_recording_port: a real serial port that logs the calls made on it.
add_library(velmora_test_recording_port STATIC
  ${CMAKE_CURRENT_LIST_DIR}/RecordingPort.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingPort.h)
target_include_directories(velmora_test_recording_port PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_recording_port PUBLIC velmora_comm Qt6::Core)
velmora_use_pch(velmora_test_recording_port)
