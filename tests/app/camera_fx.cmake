# The Camera and Optical FX commands on a main window in memory (message boxes end at once).
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
tlv_add_test(NAME app_camera_fx LABEL unit
  SOURCES camera_fx_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_camera_fx skin_sheet)
