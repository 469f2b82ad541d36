# The drag-and-drop page of the running program under Xvfb (a gallery drag and its undo).
if(TARGET tlv_app AND TARGET tlv_dialogs)
  tlv_add_test(NAME app_object_gallery LABEL ui TIMEOUT 300
    SOURCES object_gallery_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_object_gallery tlv_program_runner tlv)
endif()
