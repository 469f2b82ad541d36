# The 3D view driven with the mouse in the whole program: clicks add waypoints, a drag moves one
# and one undo puts it back, the wheel zooms in the documented steps, a view drag adds nothing.
tlv_add_program_test(NAME app_view_mouse TIMEOUT 300
  SOURCES view_mouse_program_test.cpp)
