# The Rovi Zidizo commands on a main window in memory with a globe without a viewer: sections,
# places and GPS tracks, the look of a section, the camera column; checked on the saved bytes.
if(TARGET tlv_app)
  find_library(TLV_EASY_FREEIMAGE freeimage REQUIRED)
  tlv_add_test(NAME app_easy_assist LABEL unit
    SOURCES easy_assist_commands_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_EASY_FREEIMAGE})
  add_dependencies(test_app_easy_assist skin_sheet)
endif()
