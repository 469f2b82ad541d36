# The program's wiring connects every hook to its service: a guard that walks every hook table
# after wireServices and fails on a hook still at its stand-in.
tlv_add_test(NAME app_wiring_guard LABEL unit SOURCES wiring_guard_test.cpp DEPS app)
