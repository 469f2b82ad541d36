// Rendered scene objects for tests and benchmarks: the scene, projection and PNG output.
#include "app/wiring/layer_wiring.h"
#include "tests/scene/scene_render_support.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "globe/geo/tile_source_mbtiles.h"
#include "globe/scene_settings.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace scene_test {

// Has no trailing '/', so callers add their own separator.
std::string gfxFolder() { return std::string(TLV_BINARY_DIR) + "/app/gfx"; }

// Registers the hooks and sets the data folder before the scene is made, then loads the textures.
// If no globe could be made it returns early with s.earth null, which the caller has to check.
void makeSceneWithResources(globe_test::RenderedScene& s, int width, int height) {
  TLV::registerSceneHooks();
  // The scene's files are named from this folder with its trailing '/'.
  setSceneDataPath(platform::utf8ToUtf16(gfxFolder() + "/"));
  globe_test::makeScene(s, width, height, 0);
  if (!s.earth) return;
  std::string marble = std::string(TLV_BINARY_DIR) + "/data/maps/BlueMarble/BlueMarble.mbtiles";
  // The map is optional: without the file the globe simply lacks this layer.
  if (platform::fileExists(marble))
    s.earth->mapNode->addLayer(
        new geo::Layer(geo::Layer::Kind::Image, "BlueMarble", new geo::MbTilesSource(marble, "jpg")));
  TLV::loadParticleTexture(platform::utf8ToUtf16(gfxFolder() + "/particles.tga"));
  TLV::registerDefaultPointTextures(gfxFolder() + "/markers/");
}

// Gives the pixel position with row 0 at the top. The centre of the view lands on width / 2,
// height / 2. A point beside the view still returns true, with coordinates outside the picture.
bool projectToPixel(globe_test::RenderedScene& s, const osg::Vec3d& world, double& x, double& row) {
  osg::Camera* cam = s.earth->mainView->getCamera();
  osg::Matrixd vp = cam->getViewMatrix() * cam->getProjectionMatrix();
  osg::Vec4d clip = osg::Vec4d(world, 1.0) * vp;
  // A w of zero or less means the point is not in front of the camera. Dividing by it would give a
  // mirrored or infinite position, so x and row stay untouched.
  if (clip.w() <= 0) return false;
  double nx = clip.x() / clip.w(), ny = clip.y() / clip.w();
  x = (nx * 0.5 + 0.5) * s.width;
  row = s.height - (ny * 0.5 + 0.5) * s.height;
  return true;
}

osg::Vec3d worldPoint(globe_test::RenderedScene& s, double lat, double lon, double alt) {
  osg::Vec3d p;
  s.earth->ellipsoid->convertLatLongHeightToXYZ(osg::DegreesToRadians(lat), osg::DegreesToRadians(lon), alt,
                                                p.x(), p.y(), p.z());
  return p;
}

std::string writePng(const std::string& name, const std::vector<uint8_t>& bgr, int width, int height) {
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  std::string folder = std::string(env ? env : TLV_TEST_OUTPUT_DIR);
  // mkdir creates a single level, so the parent must exist. A folder that is already there is
  // fine, as the result is not used.
  mkdir(folder.c_str(), 0755);
  folder += "/scene";
  mkdir(folder.c_str(), 0755);
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(width, height, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < height; ++y) {
    // osg images are bottom row first.
    const uint8_t* src = bgr.data() + size_t(y) * width * 3;
    // Row 0 of the input goes to row height - 1 of the image, and red and blue change places
    // below.
    uint8_t* dst = image->data(0, height - 1 - y);
    for (int x = 0; x < width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  std::string path = folder + "/" + name;
  osgDB::writeImageFile(*image, path);
  return path;
}

// Examines a square, not a disc: radius 2 covers up to 5 x 5 = 25 pixels. Pixels beyond the edges
// are skipped and not counted.
int countPixels(const std::vector<uint8_t>& bgr, int width, int height, double cx, double crow, int radius,
                const RgbTest& test) {
  int n = 0;
  for (int y = int(crow) - radius; y <= int(crow) + radius; ++y)
    for (int x = int(cx) - radius; x <= int(cx) + radius; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const uint8_t* p = bgr.data() + (size_t(y) * width + x) * 3;
      if (test(p[2], p[1], p[0])) ++n;
    }
  return n;
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Pictures that cannot be compared get the largest possible difference, so they never pass as
  // alike.
  if (a.size() != b.size() || a.empty()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

}  // namespace scene_test
