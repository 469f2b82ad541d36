# The camera strip's previews rendered by the program's real preview renderer on a real globe,
# drawn into a main window in memory and saved as a picture.
if(TARGET tlv_app AND TARGET tlv_globe)
  tlv_add_test(NAME app_camera_strip_render LABEL gl TIMEOUT 300
    SOURCES camera_strip_render_test.cpp wiring_view_scene.cpp ../mainwindow/panel_fixture.cpp
    DEPS app LIBS tlv_scene_test_support ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_app_camera_strip_render skin_sheet)
endif()
