# The Texts tab's commands and the effect groups of the five item kinds, dispatched into a main
# window in memory.
if(TARGET tlv_app)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME text_commands LABEL unit
    SOURCES text_commands_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_text_commands skin_sheet)
endif()
