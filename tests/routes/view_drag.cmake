# Dragging and selecting in the 3D view without a viewer: one undo step per waypoint drag, the
# longitude unwrapping, item turning, pick classification and the highlight states.
tlv_add_test(NAME routes_view_drag LABEL unit
  SOURCES view_drag_test.cpp
  DEPS routes model animation scene globe platform)
