# The program's wiring as a user meets it under Xvfb: the clouds switch draws clouds, a knob
# edit enables the undo button, an unreadable GPS file shows message 427.
if(TARGET tlv_app AND TARGET tlv_dialogs AND TARGET tlv_program_runner)
  tlv_add_test(NAME app_wiring_program LABEL ui TIMEOUT 600
    SOURCES wiring_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_wiring_program tlv_program_runner tlv)
endif()
