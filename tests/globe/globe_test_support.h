// Test support for the globe: small MBTiles packages made in code, a scene with a window and
// a rendered view, and PNG output of rendered frames.
#pragma once

#include <osg/Camera>
#include <osg/Image>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "globe/earth.h"
#include "platform/gl_window.h"

namespace globe_test {

// Colour of a pixel of a generated tile from its geographic position (degrees) and level.
using TileColour = std::function<void(double lon, double lat, int level, uint8_t rgb[3])>;

// Writes a geodetic MBTiles package of PNG tiles (levels 0 ... maxLevel, `tilePixels` square).
// Returns false when the database cannot be written.
bool writeGeodeticMbTiles(const std::string& path, int maxLevel, int tilePixels,
                          const TileColour& colour);

// Colour and opacity of a pixel of a generated tile.
using TileColourRgba = std::function<void(double lon, double lat, int level, uint8_t rgba[4])>;

// The same with tiles of `pixelFormat` (GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB or GL_RGBA):
// each pixel keeps the channels its layout has, grey taken from red.
bool writeGeodeticMbTiles(const std::string& path, int maxLevel, int tilePixels, GLenum pixelFormat,
                          const TileColourRgba& colour);

// Writes a geodetic elevation package of 16-bit signed PNG tiles of 257 x 257 samples.
bool writeHeightMbTiles(const std::string& path, int maxLevel,
                        const std::function<double(double lon, double lat)>& height);

// Replaces the blob of one tile (level, column, TMS row) with the given bytes.
bool overwriteTile(const std::string& path, int level, int column, int row, const std::string& bytes);

// A fresh private folder for one test's files.
std::string scratchFolder(const std::string& name);

// The map packages of the generated default data ('/' at the end).
std::string defaultMapsFolder();

// Registers the packages of `mapsFolder` that hold their database (<name>/<name>.mbtiles) in a
// settings file of this test program, as the set-up registers the default maps, and makes the
// program read its machine settings from that file: the globe finds the packages as it does in
// the program. With `names`, only those of them. forgetMapPackages() registers none again.
void useMapPackages(const std::string& mapsFolder, const std::vector<std::string>& names = {});
void forgetMapPackages();

// Describes own maps as their import does (<name>.gbn in the OwnMaps folder under
// XDG_DATA_HOME, the tiles below `cachePath`) and reads those descriptions afresh into the
// program's table of own maps: the globe then shows a map record that names this folder, and
// finds a moved map there again. False when a description cannot be written or read.
bool describeOwnMaps(const std::vector<std::u16string>& names, const std::string& cachePath);

// Writes a top-row-first BGR buffer as a PNG under TLV_TEST_OUTPUT_DIR/globe/.
std::string writeBgrPng(const std::string& fileName, const std::vector<uint8_t>& bgr, int width,
                        int height);

// Set as a render-to-texture camera's initial draw callback: counts the frames that drew its pass.
struct PassDraws : osg::Camera::DrawCallback {
  void operator()(osg::RenderInfo&) const override { ++draws; }
  mutable int draws = 0;
};

// A globe scene rendering into its own window.
struct RenderedScene {
  TLV::Earth* earth = nullptr;
  platform::NativeWindow window = 0;
  int width = 0, height = 0;
  int viewClass = 0;  // what createViewContext returned
  ~RenderedScene();
};

// Creates the scene (graphics level `level`), its window and view; `earth` is null when no
// display or context is available.
void makeScene(RenderedScene& s, int width, int height, int level = 0);

// Places the camera: latitude, longitude (degrees), range (m), heading, pitch (degrees).
void lookAt(TLV::Earth* earth, double lat, double lon, double range, double heading, double pitch);
void lookAt(TLVEarthManipulator& manipulator, double lat, double lon, double range, double heading,
            double pitch);

// Renders into a new BGR buffer (top row first).
std::vector<uint8_t> render(RenderedScene& s, bool wait, int fieldMode = 0, int parity = 0,
                            std::vector<uint8_t>* into = nullptr);

// Colour at (x, y), y from the top, of a BGR buffer, as RGB.
void pixelRgb(const std::vector<uint8_t>& bgr, int width, int x, int y, uint8_t rgb[3]);

}  // namespace globe_test
