# The sea's look under Xvfb: no seam at the zero meridian, the three water reflection levels, and
# the sea at the horizon mirroring the sky with and without the mirror image.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_sea_look LABEL gl TIMEOUT 400
    SOURCES sea_look_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
  add_dependencies(test_globe_sea_look sky_data)
endif()
