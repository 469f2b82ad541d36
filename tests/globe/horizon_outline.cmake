# The globe's outline against the sky under Xvfb: a smooth curve at every tilt and frame size.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_horizon_outline LABEL gl TIMEOUT 400
    SOURCES horizon_outline_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
  add_dependencies(test_globe_horizon_outline sky_data)
endif()
