# The own-map file dialog, the visibility settings and the adapt-map dialog in a real window
# driven with xdotool; a picture without georeference placed through the adapt dialog and
# rendered on the globe (the globe's test support is defined in a later folder; the link
# resolves it by name).
tlv_add_dialog_window_test(NAME dialogs_map_dialogs LABEL ui TIMEOUT 300
  SOURCES map_dialogs_test.cpp map_dialogs_globe.cpp ${CMAKE_SOURCE_DIR}/tests/maps/geotiff_fixtures.cpp
  DEPS dialogs maps globe LIBS tlv_globe_test_support)
