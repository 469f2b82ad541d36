# The Texts tab's pages and the Effects section drawn into a main window in memory (pictures go
# to the test output), under AddressSanitizer.
tlv_add_test(NAME text_pages LABEL unit ASAN
  SOURCES text_pages_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_text_pages skin_sheet)
