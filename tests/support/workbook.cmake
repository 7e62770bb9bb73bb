# Reads .xlsx workbooks through an independent reader (workbook_reader.py on
# Debian's python3-openpyxl), so export tests see what a spreadsheet program sees.
add_library(velmora_test_workbook STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.cpp ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.h)
target_link_libraries(velmora_test_workbook PUBLIC velmora_test_support Qt6::Core)
velmora_use_pch(velmora_test_workbook)
