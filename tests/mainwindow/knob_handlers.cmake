# The knob handlers on a main window in memory (no display): every knob's field, undo code,
# label and view refresh.
tlv_add_test(NAME mainwindow_knob_handlers LABEL unit ASAN
  SOURCES knob_handlers_test.cpp panel_fixture.cpp
  DEPS mainwindow scene_wiring LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_knob_handlers skin_sheet)
# The knobs of a main window on Xvfb, turned with xdotool in both rotary modes.
tlv_add_test(NAME mainwindow_knob_window LABEL ui TIMEOUT 300
  SOURCES knob_window_test.cpp ${CMAKE_SOURCE_DIR}/tests/gui/ui_driver.cpp
  DEPS mainwindow scene_wiring LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_knob_window skin_sheet)
