# The window shows the frame an export reads back, also when the view skips passes that
# would draw nothing.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_window_frame LABEL gl TIMEOUT 300
    SOURCES window_frame_test.cpp
    DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
