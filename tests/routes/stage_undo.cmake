# Undo of added stages and appended points on a route without a viewer: whichever stage the user
# has chosen since, the step acts on what it recorded, and the Extended camera keeps its values.
tlv_add_test(NAME routes_stage_undo LABEL unit
  SOURCES stage_undo_test.cpp
  DEPS routes route_wiring scene_wiring animation_wiring model animation scene globe platform)
