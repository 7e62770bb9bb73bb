# Reads LAS text through an independent reader (las_reader.py on python3), so
# tests see what other logging software sees.
add_library(velmora_test_las_reader STATIC
  ${CMAKE_CURRENT_LIST_DIR}/LasFileReader.cpp ${CMAKE_CURRENT_LIST_DIR}/LasFileReader.h)
target_link_libraries(velmora_test_las_reader PUBLIC velmora_test_support Qt6::Core)
velmora_use_pch(velmora_test_las_reader)
