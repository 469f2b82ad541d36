# The object gallery's drag and drop and the free objects it creates (no display needed).
tlv_add_test(NAME dialogs_gallery LABEL unit ASAN
  SOURCES gallery_test.cpp DEPS dialogs)
