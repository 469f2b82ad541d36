# Every output of the field evaluation of a fixture project at many fields, against recorded
# values (field_outputs.txt beside this file).
tlv_add_test(NAME animation_field_outputs LABEL unit
  SOURCES field_outputs_test.cpp DEPS animation model animation_wiring scene_wiring)
# Key searches within a field against the plain walk; the screen-facing mode by root type.
tlv_add_test(NAME animation_field_search LABEL unit
  SOURCES field_search_test.cpp DEPS animation model animation_wiring scene_wiring)
