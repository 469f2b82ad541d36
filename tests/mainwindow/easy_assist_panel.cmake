# The Rovi Zidizo panel drawn into a main window in memory (pictures go to the test output).
tlv_add_test(NAME mainwindow_easy_assist_panel LABEL unit
  SOURCES easy_assist_panel_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_easy_assist_panel skin_sheet)
