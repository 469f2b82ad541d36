# The program's dialogs in the whole program under Xvfb: file dialogs placed and drawn in the
# skin, the project settings redrawn after the selection dialog, the start screen's name.
if(TARGET tlv_app AND TARGET tlv_dialogs)
  tlv_add_test(NAME app_dialog_program LABEL ui TIMEOUT 600
    SOURCES dialog_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_dialog_program tlv_program_runner tlv)
endif()
