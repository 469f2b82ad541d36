# The program's wiring as a user meets it under Xvfb: the clouds switch draws clouds, a knob
# edit enables the undo button, an unreadable GPS file shows message 427.
tlv_add_program_test(NAME app_wiring_program TIMEOUT 600 SOURCES wiring_program_test.cpp)
