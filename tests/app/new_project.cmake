# The reset to a new project on a main window in memory.
if(TARGET tlv_app)
  tlv_add_test(NAME app_new_project LABEL unit
    SOURCES new_project_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app)
  add_dependencies(test_app_new_project skin_sheet)
endif()

# The dialogs of a new project under Xvfb: the mode is written only when the project is made.
# Also built with AddressSanitizer and UBSan (app_new_project_dialogs_asan).
if(TARGET tlv_app)
  find_library(TLV_NEW_PROJECT_FREEIMAGE freeimage REQUIRED)
  foreach(variant "" ASAN)
    set(name app_new_project_dialogs)
    if(variant)
      set(name app_new_project_dialogs_asan)
    endif()
    tlv_add_test(NAME ${name} LABEL ui ${variant} TIMEOUT 300
      SOURCES new_project_dialogs_test.cpp ${CMAKE_SOURCE_DIR}/tests/dialogs/dialog_test_support.cpp
        ${CMAKE_SOURCE_DIR}/tests/gui/ui_driver.cpp ${CMAKE_SOURCE_DIR}/tests/gui/image_output.cpp
      DEPS app LIBS ${TLV_NEW_PROJECT_FREEIMAGE})
    add_dependencies(test_${name} skin_sheet)
  endforeach()
endif()
