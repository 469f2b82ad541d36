# What the route of 2,500 points costs in the editor frame: line body and markers apart.
if(TARGET tlv_globe_test_support)
  tlv_add_bench(NAME route_cost SOURCES route_cost_bench.cpp editor_content.cpp DEPS globe scene scene_wiring LIBS tlv_globe_test_support)
endif()
