# More Texts tab commands in a main window in memory: Show of a linked text, the new text from
# the place search with its dialogs answered by the test, and style files that cannot be saved.
if(TARGET tlv_app)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME text_more LABEL unit
    SOURCES text_more_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_text_more skin_sheet)
endif()
