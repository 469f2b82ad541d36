# The project's visual settings applied to a globe scene without a viewer.
tlv_add_test(NAME globe_visual_settings LABEL unit SOURCES visual_settings_test.cpp DEPS globe model)
