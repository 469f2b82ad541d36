# The camera strip's preview cells drawn into a main window in memory, with a stand-in renderer
# that paints each preview in its own colour; the strip is saved as a picture.
tlv_add_test(NAME mainwindow_camera_strip_previews LABEL unit ASAN
  SOURCES camera_strip_previews_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_camera_strip_previews skin_sheet)
