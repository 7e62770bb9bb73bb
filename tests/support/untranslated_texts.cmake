# Walks a window for every text its user reads, so that a test can list what a
# language switch left unchanged.
add_library(velmora_test_untranslated STATIC
  ${CMAKE_CURRENT_LIST_DIR}/UntranslatedTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/UntranslatedTexts.h)
target_include_directories(velmora_test_untranslated PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_untranslated PUBLIC Qt6::Widgets)
velmora_use_pch(velmora_test_untranslated)
