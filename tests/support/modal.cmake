# Answers modal dialogs from a timer, so tests can drive code that calls exec(),
# and takes the URLs the program would open on the desktop.
add_library(velmora_test_modal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModalAnswerer.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalAnswerer.h
  ${CMAKE_CURRENT_LIST_DIR}/DesktopUrlCatcher.cpp ${CMAKE_CURRENT_LIST_DIR}/DesktopUrlCatcher.h)
target_include_directories(velmora_test_modal PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(velmora_test_modal PUBLIC Qt6::Widgets Qt6::Test fmt::fmt)
velmora_use_pch(velmora_test_modal)
