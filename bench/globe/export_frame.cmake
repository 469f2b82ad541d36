# A 1920 x 1080 export frame of the editor's scene at the export's graphics level, beside the
# plain globe at the same level.
if(TARGET tlv_globe_test_support)
  tlv_add_bench(NAME export_frame SOURCES export_frame_bench.cpp editor_content.cpp DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
