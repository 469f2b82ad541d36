# The Drones camera steered with a right drag on a rendered globe: the tilt of the head object
# is shown and taken off again, and the timer keeps a banked drone turning.
if(TARGET tlv_app)
  tlv_add_test(NAME app_view_drone LABEL gl TIMEOUT 300
    SOURCES view_drone_test.cpp view_drone_scene.cpp
    DEPS app LIBS tlv_globe_test_support)
endif()
