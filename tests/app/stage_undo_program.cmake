# Undo of added stages and appended points in the whole program: another stage chosen in the
# stage list before Ctrl+Z, in the Expert and the Rovi Zidizo mode, and the Extended camera's
# values of the former last point after an appended point is undone.
tlv_add_program_test(NAME app_stage_undo_program TIMEOUT 400 SOURCES stage_undo_program_test.cpp)
