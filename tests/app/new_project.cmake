# The reset to a new project on a main window in memory.
if(TARGET tlv_app)
  tlv_add_test(NAME app_new_project LABEL unit
    SOURCES new_project_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app)
  add_dependencies(test_app_new_project skin_sheet)
endif()
