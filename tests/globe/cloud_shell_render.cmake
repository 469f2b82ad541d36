# The cloud shells over the globe under Xvfb: seen through the same air as the ground.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_cloud_shell_render LABEL gl TIMEOUT 400
    SOURCES cloud_shell_render_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
  add_dependencies(test_globe_cloud_shell_render sky_data)
endif()
