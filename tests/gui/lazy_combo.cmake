# Long combo lists that draw their cells when shown: the cells against strips drawn in advance,
# the closed look, the bounded cache and rebuilds (AddressSanitizer); the selection dialog and
# the drop-down over such a list in a real window.
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
tlv_add_test(NAME gui_lazy_combo LABEL unit ASAN
  SOURCES lazy_combo_test.cpp image_output.cpp
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_lazy_combo skin_sheet)
tlv_add_test(NAME gui_lazy_combo_window LABEL ui ASAN TIMEOUT 120
  SOURCES lazy_combo_window_test.cpp ui_driver.cpp image_output.cpp
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_lazy_combo_window skin_sheet)
