# The vehicles of the generated starter packs turned by the head object's heading: each moves
# nose first.
if(TARGET starter_pack_locale)
  tlv_add_test(NAME animation_vehicle_heading LABEL unit SOURCES vehicle_heading_test.cpp
    DEPS animation model animation_wiring scene_wiring platform)
  target_compile_definitions(test_animation_vehicle_heading PRIVATE
    GENERATED_DATA_DIR="${TLV_DATA_DIR}")
  add_dependencies(test_animation_vehicle_heading starter_pack_files)
endif()
