# The sea seen from space under Xvfb: the open sea without a lattice of the terrain mesh's cells.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_sea_from_space LABEL gl TIMEOUT 300
    SOURCES sea_from_space_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
  add_dependencies(test_globe_sea_from_space sky_data)
endif()
