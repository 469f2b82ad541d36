# A guard against stale views in the whole program under Xvfb: for each page of the side panel,
# the screen after an edit equals the screen drawn from scratch after save and "Open last
# project", and the page shows what the project holds.
tlv_add_program_test(NAME app_stale_view_guard TIMEOUT 1800 SOURCES stale_view_guard_test.cpp)
