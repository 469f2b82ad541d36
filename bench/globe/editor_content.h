// What the editor-view benchmarks put on the globe: a tube route of 2,500 points on an ellipse
// round a centre, and 100 pictures on a 10 x 10 grid.
#pragma once

#include <string>

#include "tests/globe/globe_test_support.h"

namespace TLV {
class Object;
}

struct EditorContent {
  double routeLatitude, routeLongitude;    // the route's centre
  double routeLatRadius, routeLonRadius;   // its half axes in degrees
  double gridLatitude, gridLongitude;      // the first picture
  double gridLatStep, gridLonStep;         // between rows and between columns
};

// Makes a w x h globe scene at a graphics level that reads the build's scene data and map
// packages; false (after a message naming `benchName`) without an OpenGL context.
bool makeBenchScene(globe_test::RenderedScene& s, int w, int h, const char* benchName, int level = 0);
// Makes the default Blue Marble package the only map layer and rebuilds the map.
void showBlueMarbleLayer();

// Adds the route and the pictures (their image written into `scratchName`'s scratch folder) and
// returns the first picture, or null when none could be made.
TLV::Object* addEditorContent(globe_test::RenderedScene& s, const EditorContent& c,
                              const std::string& scratchName);
