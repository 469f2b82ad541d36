# The route line in rendered pixels: it shows where the route runs, and only as far as the film
# has travelled.
if(TARGET tlv_globe)
  tlv_add_test(NAME animation_route_pixels LABEL gl TIMEOUT 300
    SOURCES route_pixels_test.cpp DEPS animation model animation_wiring scene_wiring LIBS tlv_scene_test_support)
endif()
