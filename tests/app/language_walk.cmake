# Every caption, label and dialog of the main window in German, French, Italian and English:
# the program walks its pages and dialogs in each language after a switch at run time.
tlv_add_program_test(NAME app_language_walk TIMEOUT 1500 SOURCES language_walk_test.cpp)
