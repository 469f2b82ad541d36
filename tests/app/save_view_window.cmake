# The main window while the view is saved as a picture, under Xvfb: what it shows during the
# save's renders.
tlv_add_program_test(NAME app_save_view_window TIMEOUT 600 SOURCES save_view_window_test.cpp)
