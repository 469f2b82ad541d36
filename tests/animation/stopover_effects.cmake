# The effects of a waypoint's stopover object and stopover text, read from the record's two runs.
tlv_add_test(NAME effect_stopover_runs LABEL unit
  SOURCES stopover_effects_test.cpp DEPS animation model animation_wiring scene_wiring)
