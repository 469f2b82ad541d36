# The camera-point paste options dialog in a real window, driven with xdotool.
tlv_add_dialog_window_test(NAME dialogs_paste_options LABEL ui ASAN TIMEOUT 300
  SOURCES paste_options_test.cpp DEPS dialogs)
