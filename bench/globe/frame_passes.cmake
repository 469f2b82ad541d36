# Where an editor frame's time goes: each pass of the 1024x720 editor view switched off in turn.
if(TARGET tlv_globe_test_support)
  tlv_add_bench(NAME frame_passes SOURCES frame_passes_bench.cpp editor_content.cpp DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
