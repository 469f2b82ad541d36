# The generated cloud pictures: seamless at the date line and one value at each pole.
if(TARGET tlv_globe)
  find_package(OpenSceneGraph REQUIRED osg osgDB)
  tlv_add_test(NAME sky_cloud_pictures LABEL unit
    SOURCES cloud_pictures_test.cpp
    DEPS platform LIBS ${OPENSCENEGRAPH_LIBRARIES})
  target_include_directories(test_sky_cloud_pictures PRIVATE ${OPENSCENEGRAPH_INCLUDE_DIRS})
  add_dependencies(test_sky_cloud_pictures sky_data)
endif()
