# The 3D view driven with the mouse in the whole program: clicks add waypoints, a drag moves one
# and one undo puts it back, the wheel zooms in the documented steps, a view drag adds nothing.
if(TARGET tlv_program_runner)
  tlv_add_test(NAME app_view_mouse LABEL ui TIMEOUT 300
    SOURCES view_mouse_program_test.cpp program_driver.cpp program_project_file.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_view_mouse tlv_program_runner tlv)
endif()
