# The start-up's own work: the sky pictures decoded on a thread while the program starts, once
# plainly and once under ThreadSanitizer for the hand-over to the readers.
if(TARGET tlv_globe)
  tlv_add_test(NAME app_startup_pictures LABEL unit SOURCES startup_pictures_test.cpp DEPS globe)
  tlv_add_test(NAME app_startup_pictures_tsan LABEL unit TSAN SOURCES startup_pictures_test.cpp DEPS globe)
endif()
