# The program's dialogs in the whole program under Xvfb: file dialogs placed and drawn in the
# skin, the project settings redrawn after the selection dialog, the start screen's name.
tlv_add_program_test(NAME app_dialog_program TIMEOUT 600 SOURCES dialog_program_test.cpp)
