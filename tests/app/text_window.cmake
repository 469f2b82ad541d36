# A free text made and typed in the real program under Xvfb, read back from the crash backup.
if(TARGET tlv_app AND TARGET tlv_dialogs AND TARGET tlv_program_runner)
  find_package(X11 REQUIRED)
  tlv_add_test(NAME text_window LABEL ui TIMEOUT 300
    SOURCES text_window_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_text_window tlv_program_runner tlv)
endif()
