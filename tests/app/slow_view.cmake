# The program behind a slow 3D view under Xvfb: every loop answers a click within two frames,
# and the crash backup keeps its period in time.
tlv_add_program_test(NAME app_slow_view TIMEOUT 900 SOURCES slow_view_program_test.cpp)
