# Shadows under Xvfb: the drop shadow of a screen-fixed picture, drawn only for the casts-shadow
# node-mask bits, and the extended shadow map of the globe's sun.
if(TARGET tlv_globe_test_support AND TARGET tlv_scene)
  tlv_add_test(NAME globe_shadow_render LABEL gl TIMEOUT 300
    SOURCES shadow_render_test.cpp
    DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
