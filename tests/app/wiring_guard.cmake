# The program's wiring connects every hook to its service: a guard that walks every hook table
# after wireServices and fails on a hook still at its stand-in.
tlv_add_test(NAME app_wiring_guard LABEL unit SOURCES wiring_guard_test.cpp DEPS app)
# The services behind the hooks, reached through the hooks after the program's wiring.
tlv_add_test(NAME app_wiring_services LABEL unit SOURCES wiring_services_test.cpp DEPS app)
