// Test support for rendered scene objects: one globe view with the default base map, the
// scene resources of the build, projection of world points to pixels, and PNG output.
#pragma once

#include <osg/Vec3d>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tests/globe/globe_test_support.h"

namespace scene_test {

// The gfx folder of the build (shaders, particle sheet, sphere, marker pictures).
std::string gfxFolder();

// Makes the globe view (width x height) with the "BlueMarble" base map when it was generated,
// points the scene data path at the build's gfx folder and loads the particle sheet.
void makeSceneWithResources(globe_test::RenderedScene& s, int width, int height);

// Pixel column and row (row 0 at the top) of a world point in the last rendered view; false when
// the point is behind the camera.
bool projectToPixel(globe_test::RenderedScene& s, const osg::Vec3d& world, double& x, double& row);
// World point of a geographic position (degrees, metres above the ellipsoid).
osg::Vec3d worldPoint(globe_test::RenderedScene& s, double lat, double lon, double alt);

// Writes a top-row-first BGR buffer as PNG under TLV_TEST_OUTPUT_DIR/scene/; returns the path.
std::string writePng(const std::string& name, const std::vector<uint8_t>& bgr, int width, int height);

using RgbTest = std::function<bool(int r, int g, int b)>;
// Number of pixels within `radius` of (x, row) whose colour passes the test.
int countPixels(const std::vector<uint8_t>& bgr, int width, int height, double x, double row,
                int radius, const RgbTest& test);
// Mean absolute difference per channel of two buffers of the same size (0 ... 255).
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace scene_test
