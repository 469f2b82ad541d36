# Panning the globe seen straight down: the picture moves with the pointer and does not turn.
if(TARGET tlv_globe)
  tlv_add_test(NAME globe_view_pan LABEL gl TIMEOUT 300
    SOURCES view_pan_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
endif()
