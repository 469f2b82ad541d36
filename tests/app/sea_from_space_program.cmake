# The sea of a new project's view seen from space, with the waves on and off, in the whole
# program under Xvfb.
tlv_add_program_test(NAME app_sea_from_space TIMEOUT 600 SOURCES sea_from_space_program_test.cpp)
