# What a new user meets first, in the whole program under Xvfb: the default folders, the
# overview map's world picture, the preview's transport buttons and the default transportation
# object of a Rovi Zidizo project.
tlv_add_program_test(NAME app_new_user TIMEOUT 400 SOURCES new_user_program_test.cpp)
