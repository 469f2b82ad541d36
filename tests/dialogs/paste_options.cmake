# The camera-point paste options dialog in a real window, driven with xdotool.
tlv_add_test(NAME dialogs_paste_options LABEL ui ASAN TIMEOUT 300
  SOURCES paste_options_test.cpp ${dialogs_support}
  DEPS dialogs LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_dialogs_paste_options skin_sheet)
