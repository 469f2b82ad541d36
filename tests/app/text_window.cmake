# A free text made and typed in the real program under Xvfb, read back from the crash backup.
tlv_add_program_test(NAME text_window TIMEOUT 300 SOURCES text_window_test.cpp)
