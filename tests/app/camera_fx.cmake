# The Camera and Optical FX commands on a main window in memory (message boxes end at once).
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
tlv_add_test(NAME app_camera_fx LABEL unit
  SOURCES camera_fx_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_camera_fx skin_sheet)

# The Camera and Optical FX tabs of the whole program under Xvfb, driven with xdotool.
if(TARGET tlv_program_runner)
  tlv_add_test(NAME app_camera_tab LABEL ui TIMEOUT 300
    SOURCES camera_tab_program_test.cpp program_driver.cpp
    DEPS model
    LIBS X11::X11)
  add_dependencies(test_app_camera_tab tlv_program_runner tlv)
endif()

# Setting and pasting into several camera points through the paste options dialog, answered Ok
# with xdotool in a real window.
tlv_add_test(NAME app_camera_paste LABEL ui TIMEOUT 300
  SOURCES camera_paste_test.cpp ${CMAKE_SOURCE_DIR}/tests/dialogs/dialog_test_support.cpp
          ${CMAKE_SOURCE_DIR}/tests/gui/ui_driver.cpp ${CMAKE_SOURCE_DIR}/tests/gui/image_output.cpp
  DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_app_camera_paste skin_sheet)
