# A new user's first start of the Basinor program under Xvfb.
if(TARGET tlv_program_runner)
  tlv_add_test(NAME app_edition_program LABEL ui TIMEOUT 600
    SOURCES edition_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_edition_program tlv_program_runner)
endif()
