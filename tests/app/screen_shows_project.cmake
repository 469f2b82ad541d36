# The places of the main window and its dialogs that must show what the project holds as soon
# as they open or are edited, in the whole program under Xvfb: each is compared with a fresh
# draw of the same state.
tlv_add_program_test(NAME app_screen_shows_project TIMEOUT 900 SOURCES screen_shows_project_test.cpp)
