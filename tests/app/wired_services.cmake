# The services behind the hooks of undo, the camera evaluation and the start-up as the program's
# wiring sets them, driven through the panel's commands and the undo button on a main window in
# memory: the line-style slots of a section's line, the ocean's look, the route markers and line,
# and the font list of the font folders.
if(TARGET tlv_app)
  find_library(TLV_WIRED_FREEIMAGE freeimage REQUIRED)
  tlv_add_test(NAME app_wired_services LABEL unit ASAN
    SOURCES wired_services_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_WIRED_FREEIMAGE})
  add_dependencies(test_app_wired_services skin_sheet)
endif()

# The ocean's look put back by undo on a real globe view with its ocean.
if(TARGET tlv_app AND TARGET tlv_globe)
  tlv_add_test(NAME app_wired_services_view LABEL gl TIMEOUT 300
    SOURCES wired_services_view_test.cpp wiring_view_scene.cpp DEPS app LIBS tlv_scene_test_support)
endif()
