# The Objects tab's pages in a main window in memory (pictures of every page and section go to
# the test output); under AddressSanitizer for the list of 5,000 free objects.
tlv_add_test(NAME mainwindow_object_pages LABEL unit ASAN TIMEOUT 600
  SOURCES object_pages_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_object_pages skin_sheet)
