# What a new user meets first, in the whole program under Xvfb: the default folders, the
# overview map's world picture, the preview's transport buttons and the default transportation
# object of a Rovi Zidizo project.
if(TARGET tlv_program_runner)
  tlv_add_test(NAME app_new_user LABEL ui TIMEOUT 400
    SOURCES new_user_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_new_user tlv_program_runner tlv)
endif()
