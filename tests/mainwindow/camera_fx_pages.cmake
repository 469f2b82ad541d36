# The Camera and Optical FX pages drawn into a main window in memory; every page is saved as a
# picture at 1024 x 720.
tlv_add_test(NAME mainwindow_camera_fx_pages LABEL unit ASAN
  SOURCES camera_fx_pages_test.cpp panel_fixture.cpp DEPS mainwindow scene_wiring
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_mainwindow_camera_fx_pages skin_sheet)
