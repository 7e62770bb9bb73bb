# The real main window offscreen in the test's HOME, with recorded sounds and
# answered modal dialogs. Tests that link it get the sound files beside them.
add_library(velmora_test_mainwindow STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h)
target_include_directories(velmora_test_mainwindow PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_mainwindow PUBLIC velmora_app velmora_test_modal Qt6::Widgets Qt6::Test fmt::fmt)
velmora_use_pch(velmora_test_mainwindow)
