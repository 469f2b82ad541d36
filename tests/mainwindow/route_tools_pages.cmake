# The Route and Tools tab pages drawn into a main window in memory (pictures of every page state
# go to the test output); under AddressSanitizer for the indices taken from a damaged file.
tlv_add_test(NAME mainwindow_route_tools_pages LABEL unit ASAN
  SOURCES route_tools_pages_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_route_tools_pages skin_sheet)
