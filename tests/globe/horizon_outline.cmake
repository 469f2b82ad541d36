# The globe's outline against the sky under Xvfb: a smooth curve at every tilt and frame size.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_horizon_outline LABEL gl TIMEOUT 400
    SOURCES horizon_outline_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
  add_dependencies(test_globe_horizon_outline sky_data)
  # The low views draw the outline meshes of the finest tiles while the pager loads tiles.
  tlv_add_test(NAME globe_horizon_outline_tsan LABEL gl TSAN TIMEOUT 900
    SOURCES horizon_outline_test.cpp
    DEPS globe LIBS tlv_globe_test_support_tsan)
  add_dependencies(test_globe_horizon_outline_tsan sky_data)
endif()
