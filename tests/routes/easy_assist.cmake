# The simple mode's stage line styles and its waypoint deletion on a route without a viewer.
tlv_add_test(NAME routes_easy_assist LABEL unit
  SOURCES easy_assist_stages_test.cpp
  DEPS routes route_wiring scene_wiring animation_wiring model animation scene globe platform)
