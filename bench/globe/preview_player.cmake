# The real-time preview player playing a rendered globe for 10 s at 25 frames per second.
if(TARGET tlv_globe_test_support)
  tlv_add_bench(NAME preview_player SOURCES preview_player_bench.cpp editor_content.cpp DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
