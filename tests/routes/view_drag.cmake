# Dragging and selecting in the 3D view without a viewer: one undo step per waypoint drag, the
# longitude unwrapping, item turning, pick classification and the highlight states.
tlv_add_test(NAME routes_view_drag LABEL unit
  SOURCES view_drag_test.cpp
  DEPS routes route_wiring scene_wiring animation_wiring model animation scene globe platform)

# Picking route markers and pictures in a rendered view.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME routes_view_picks LABEL gl TIMEOUT 300
    SOURCES view_picks_test.cpp DEPS routes route_wiring scene_wiring animation_wiring scene globe LIBS tlv_globe_test_support)
endif()
