# Undo seen in the saved file, driven through the main window's event dispatch (a main window in
# memory): a wave-height step undone with Ctrl+Z and saved, a deleted free object brought back to
# its place, and a history that keeps its newest 1,000 steps.
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
tlv_add_test(NAME app_wiring_undo LABEL unit
  SOURCES wiring_undo_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_wiring_undo skin_sheet)
