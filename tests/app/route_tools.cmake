# The Route and Tools tab commands on a globe without a viewer and a main window in memory.
if(TARGET tlv_app)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME app_route_tools LABEL unit
    SOURCES route_tools_commands_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_app_route_tools skin_sheet)
endif()

# The tabs in the whole program under Xvfb: a GPX import and a place search, saved and reopened.
tlv_add_program_test(NAME app_route_tools_program TIMEOUT 300 SOURCES route_tools_program_test.cpp)
