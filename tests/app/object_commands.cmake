# The Objects tab's commands on a main window in memory (the dialogs answered by the test).
if(TARGET tlv_app)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME app_object_commands LABEL unit
    SOURCES object_commands_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_app_object_commands skin_sheet)
endif()
