# The Rovi Zidizo commands on a main window in memory with a globe without a viewer: sections,
# places and GPS tracks, the look of a section, the camera column; checked on the saved bytes.
if(TARGET tlv_app)
  find_library(TLV_EASY_FREEIMAGE freeimage REQUIRED)
  tlv_add_test(NAME app_easy_assist LABEL unit
    SOURCES easy_assist_commands_test.cpp ${CMAKE_SOURCE_DIR}/tests/mainwindow/panel_fixture.cpp
    DEPS app
    LIBS ${TLV_EASY_FREEIMAGE})
  add_dependencies(test_app_easy_assist skin_sheet)
endif()

# The whole program in Rovi Zidizo mode under Xvfb: a trip of places and a GPS track, saved,
# opened again and shown at three points of its film.
tlv_add_program_test(NAME app_easy_assist_program TIMEOUT 600 SOURCES easy_assist_program_test.cpp)

# The saved trip rendered on the globe at three points of its film.
if(TARGET tlv_app AND TARGET tlv_globe)
  tlv_add_test(NAME app_easy_assist_film LABEL gl TIMEOUT 300
    SOURCES easy_assist_film_test.cpp
    DEPS app
    LIBS tlv_scene_test_support)
endif()

# Deleting the only section in the whole program under Xvfb: the question, No, Yes and undo.
tlv_add_program_test(NAME app_easy_assist_reset_program TIMEOUT 300
  SOURCES easy_assist_reset_program_test.cpp)
