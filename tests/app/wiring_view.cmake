# The program's wiring on a real globe view: the animation engine reads and places the editor's
# camera, a pasted waypoint gets its scene objects at once, a route is drawn up to a given time,
# and the camera-view switch of a Drones project starts its flight from the drone's attitude.
if(TARGET tlv_app AND TARGET tlv_globe)
  tlv_add_test(NAME app_wiring_view LABEL gl TIMEOUT 300
    SOURCES wiring_view_test.cpp wiring_view_scene.cpp DEPS app LIBS tlv_scene_test_support)
endif()
