# The real-time preview player's engine: geometry, marks and the wall-clock playback thread, once
# more under ThreadSanitizer for the thread hand-over.
tlv_add_test(NAME globe_preview_player LABEL unit SOURCES preview_player_test.cpp DEPS globe)
tlv_add_test(NAME globe_preview_player_tsan LABEL unit TSAN SOURCES preview_player_test.cpp DEPS globe)
