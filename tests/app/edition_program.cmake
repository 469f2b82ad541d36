# A new user's first start of the Basinor program under Xvfb.
tlv_add_program_test(NAME app_edition_program TIMEOUT 600 SOURCES edition_program_test.cpp)
