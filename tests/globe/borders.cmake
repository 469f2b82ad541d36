# Country borders of the default city, boundary and light layer drawn on the globe.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_borders LABEL gl TIMEOUT 300
    SOURCES borders_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
endif()
