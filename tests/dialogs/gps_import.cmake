# The GPS import dialog in a real window: its options, limits and results, and GPS files of every
# supported format imported through it into a route.
tlv_add_dialog_window_test(NAME dialogs_gps_import LABEL ui TIMEOUT 300
  SOURCES gps_import_dialog_test.cpp
  DEPS dialogs routes route_wiring scene_wiring animation_wiring model animation scene globe platform)
