# What the window shows after dialogs and commands, in the whole program under Xvfb: a cancelled
# new project, the template list, a place search without result, the saved view picture, the
# Rovi Zidizo panel and the GPS import's switch.
tlv_add_program_test(NAME app_screen_state TIMEOUT 600 SOURCES screen_state_test.cpp program_film_export.cpp)
