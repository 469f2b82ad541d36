# The Extended camera through the program's wiring on a main window in memory: points appended
# and undone keep the key times of all fifteen tracks equal, in the model and the crash backup;
# a camera-mode switch keeps the play position inside the film.
if(TARGET tlv_app)
  find_library(TLV_EXTENDED_FREEIMAGE freeimage REQUIRED)
  tlv_add_test(NAME app_extended_camera LABEL unit
    SOURCES extended_camera_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_EXTENDED_FREEIMAGE})
  add_dependencies(test_app_extended_camera skin_sheet)
endif()
