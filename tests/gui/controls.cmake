# Tests of the controls: lists and accessors, drawing of every kind and state, sorting, and
# (under Xvfb, driven with xdotool) the event fetch, drags, pickers, text editing and dialogs.
set(controls_dir ${CMAKE_CURRENT_LIST_DIR})
find_library(TLV_FREEIMAGE_LIBRARY freeimage REQUIRED)
set(controls_output ${controls_dir}/image_output.cpp)

tlv_add_test(NAME gui_control_lists LABEL unit ASAN
  SOURCES ${controls_dir}/controls_list_test.cpp DEPS gui)
tlv_add_test(NAME gui_control_drawing LABEL unit ASAN
  SOURCES ${controls_dir}/controls_drawing_test.cpp ${controls_output} DEPS gui
  LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_control_drawing skin_sheet)
tlv_add_test(NAME gui_string_lists LABEL unit ASAN
  SOURCES ${controls_dir}/controls_sorting_test.cpp DEPS gui)
tlv_add_test(NAME gui_control_events LABEL ui ASAN TIMEOUT 300
  SOURCES ${controls_dir}/controls_events_test.cpp ${controls_dir}/ui_driver.cpp ${controls_output}
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_control_events skin_sheet)
tlv_add_test(NAME gui_dialogs LABEL ui ASAN TIMEOUT 300
  SOURCES ${controls_dir}/controls_dialogs_test.cpp ${controls_dir}/ui_driver.cpp ${controls_output}
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_dialogs skin_sheet)
# The modal loops' wait: quit checks, timer ticks and which events come back.
tlv_add_test(NAME gui_dialog_wait LABEL ui ASAN TIMEOUT 120
  SOURCES ${controls_dir}/dialog_wait_test.cpp ${controls_dir}/ui_driver.cpp ${controls_output}
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
# The toolkit's threads under ThreadSanitizer: the view lock, and the event fetch with its
# callbacks, timers, drags and clipboard in a real window.
tlv_add_test(NAME gui_view_lock_tsan LABEL unit TSAN
  SOURCES ${controls_dir}/view_lock_test.cpp DEPS gui)
tlv_add_test(NAME gui_control_events_tsan LABEL ui TSAN TIMEOUT 600
  SOURCES ${controls_dir}/controls_events_test.cpp ${controls_dir}/ui_driver.cpp ${controls_output}
  DEPS gui LIBS ${TLV_FREEIMAGE_LIBRARY})
add_dependencies(test_gui_control_events_tsan skin_sheet)
