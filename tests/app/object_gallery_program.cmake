# The drag-and-drop page of the running program under Xvfb (a gallery drag and its undo).
tlv_add_program_test(NAME app_object_gallery TIMEOUT 300 SOURCES object_gallery_program_test.cpp)
