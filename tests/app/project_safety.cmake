# Project files through the program's wiring: map records of a hostile project are refused on
# opening (on a real globe view), and saves that fail or were killed (on a main window in memory).
if(TARGET tlv_app AND TARGET tlv_globe)
  tlv_add_test(NAME app_project_maps LABEL gl TIMEOUT 300
    SOURCES project_safety_test.cpp wiring_view_scene.cpp DEPS app LIBS tlv_scene_test_support)
  target_compile_definitions(test_app_project_maps PRIVATE TLV_WITH_SCENE)
endif()
if(TARGET tlv_app)
  find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
  tlv_add_test(NAME app_project_save LABEL unit
    SOURCES project_safety_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app LIBS ${TLV_FREEIMAGE_LIBRARY})
  add_dependencies(test_app_project_save skin_sheet)
endif()
