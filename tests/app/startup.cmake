# The start-up's own work: the sky pictures decoded on a thread while the program starts, once
# plainly and once under ThreadSanitizer for the hand-over to the readers.
if(TARGET tlv_globe)
  tlv_add_test(NAME app_startup_pictures LABEL unit SOURCES startup_pictures_test.cpp DEPS globe)
  tlv_add_test(NAME app_startup_pictures_tsan LABEL unit TSAN SOURCES startup_pictures_test.cpp DEPS globe)
endif()

# The side panel's lists get their caption images when their page is first shown; the pages
# look the same as with every list made at start.
if(TARGET tlv_mainwindow)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME app_startup_lists LABEL unit
    SOURCES startup_lists_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS mainwindow scene_wiring LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_app_startup_lists skin_sheet)
endif()
