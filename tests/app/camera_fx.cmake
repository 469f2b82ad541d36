# The Camera and Optical FX commands on a main window in memory (message boxes end at once),
# with AddressSanitizer: the camera strip draws from the skin's small piece images.
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
tlv_add_test(NAME app_camera_fx LABEL unit ASAN
  SOURCES camera_fx_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_camera_fx skin_sheet)

# The Camera and Optical FX tabs of the whole program under Xvfb, driven with xdotool.
tlv_add_program_test(NAME app_camera_tab TIMEOUT 600 SOURCES camera_tab_program_test.cpp)

# Setting and pasting into several camera points through the paste options dialog, answered Ok
# with xdotool in a real window.
tlv_add_test(NAME app_camera_paste LABEL ui TIMEOUT 300
  SOURCES camera_paste_test.cpp ${CMAKE_SOURCE_DIR}/tests/dialogs/dialog_test_support.cpp
          ${CMAKE_SOURCE_DIR}/tests/gui/ui_driver.cpp ${CMAKE_SOURCE_DIR}/tests/gui/image_output.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_camera_paste skin_sheet)
