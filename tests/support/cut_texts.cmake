# What the checks of texts cut short by their cells, sections and widgets share.
add_library(velmora_test_cut_texts STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CutTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/CutTexts.h)
target_include_directories(velmora_test_cut_texts PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_cut_texts PUBLIC Qt6::Widgets)
velmora_use_pch(velmora_test_cut_texts)
