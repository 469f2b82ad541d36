// Exports of the real globe: the loop renders the globe into the view's read-back at moving
// viewpoints, and the film and a camera-point preview are checked.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "export_test_support.h"
#include "animation/field_evaluation.h"
#include "globe/frame_render.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/globe/globe_test_support.h"
#include "video/export_hooks.h"
#include "video/exporters.h"
#include "video/export_loop.h"
#include "video/export_view.h"
#include "video_test_support.h"

namespace {

using globe_test::RenderedScene;

// Continents of colour: red east of Greenwich, green north of the equator, a blue grid.
void mapColour(double lon, double lat, int, uint8_t rgb[3]) {
  rgb[0] = lon > 0 ? 220 : 40;
  rgb[1] = lat > 0 ? 200 : 50;
  rgb[2] = (std::fmod(std::fabs(lon), 30.0) < 2 || std::fmod(std::fabs(lat), 30.0) < 2) ? 255 : 60;
}

// The camera of field f: a flight eastwards along 20 N.
void viewpointOfField(int32_t field, int32_t) {
  globe_test::lookAt(globeScene, 20.0, -40.0 + field * 0.5, 8e6, 0, -90);
}

// The globe's own render, with the camera of the flight placed once the animation has been set
// to a field (the film's camera track holds one point: the flight stands in for the camera).
uint32_t placedGeneration = 0;
int32_t renderFlight(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode, int32_t parity, bool wait) {
  if (fieldGeneration != placedGeneration) {
    viewpointOfField(exporttest::animationField(), 0);
    placedGeneration = fieldGeneration;
  }
  exporttest::recordRender(wait);
  return video::renderGlobeFrame(buffer, width, height, fieldMode, parity, wait);
}

class ExportGlobeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!videotest::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    folder_ = globe_test::scratchFolder("export_globe");
    const std::string tiles = platform::joinPath(folder_, "map.mbtiles");
    ASSERT_TRUE(globe_test::writeGeodeticMbTiles(tiles, 3, 64, mapColour));
    globe_test::makeScene(scene_, 320, 240);
    if (!scene_.earth || !scene_.viewClass) GTEST_SKIP() << "no OpenGL context";
    source_ = new geo::MbTilesSource(tiles, "png");
    scene_.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "map", source_.get()));
    exporttest::setUpSyntheticFilm(320, 240, 25.0, 75);
    // The scene was made at the graphics level of quality 1: the export keeps it.
    preferences.outputQuality = preferences.previewQuality = 1;
    placedGeneration = fieldGeneration - 1;
    video::exportHooks.renderViewFrame = renderFlight;
  }
  void TearDown() override { exporttest::tearDownSyntheticFilm(); }
  std::string folder_;
  RenderedScene scene_;
  osg::ref_ptr<geo::MbTilesSource> source_;
};

TEST_F(ExportGlobeTest, AThreeSecondH264FilmOfTheGlobeEndsWithTheLastView) {
  preferences.movieCodec = 3;
  const std::string path = videotest::outputFolder() + "/globe_flight.mov";
  platform::removeFile(path);
  video::exportQuickTime(platform::utf8ToUtf16(path).c_str());
  EXPECT_TRUE(exporttest::hookLog.messages.empty());
  const exporttest::Probe p = exporttest::probe(path);
  EXPECT_EQ(p.codec, "h264");
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 240);
  EXPECT_EQ(p.frameRate, "25/1");
  EXPECT_EQ(p.frames, 75);
  EXPECT_EQ(exporttest::decodeErrors(path), "");

  // The last decoded frame is the view of field 148, not an earlier one.
  const std::string grey = path + ".rgb";
  std::string out;
  videotest::runCommand("ffmpeg -nostdin -v error -y -sseof -0.2 -i '" + path + "' -f rawvideo -pix_fmt bgr24 '" +
                            grey + "'",
                        &out);
  std::vector<uint8_t> decoded = videotest::readFile(grey);
  ASSERT_GE(decoded.size(), 320u * 240u * 3u);
  decoded.erase(decoded.begin(), decoded.end() - 320 * 240 * 3);
  viewpointOfField(148, 0);
  const std::vector<uint8_t> last = globe_test::render(scene_, true);
  viewpointOfField(100, 0);
  const std::vector<uint8_t> earlier = globe_test::render(scene_, true);
  const double lastPsnr = videotest::psnr(decoded.data(), last.data(), last.size());
  EXPECT_GT(lastPsnr, 28.0);
  EXPECT_GT(lastPsnr, videotest::psnr(decoded.data(), earlier.data(), earlier.size()) + 3.0);
  globe_test::writeBgrPng("export_globe_last_frame.png", decoded, 320, 240);
  exporttest::extractFramePng(path, 37);
}

TEST_F(ExportGlobeTest, ACameraPointPreviewIsTheViewAtPreviewSizeWithOpaquePixels) {
  // The preview renders at 160 x 90; the view's window is placed at that size by the program.
  RenderedScene small;
  globe_test::makeScene(small, 160, 90);
  if (!small.viewClass) GTEST_SKIP() << "no OpenGL context";
  small.earth->mapNode->addLayer(new geo::Layer(geo::Layer::Kind::Image, "map", source_.get()));
  std::vector<uint8_t> preview(video::previewWidth * video::previewHeight * 4, 0);
  video::beginPreviewRender();
  video::renderCameraPointPreview(preview.data(), 1);
  video::endExportRender();
  std::vector<uint8_t> bgr(160 * 90 * 3);
  size_t lit = 0;
  for (int p = 0; p < 160 * 90; ++p) {
    ASSERT_EQ(preview[4 * p + 3], 255);
    std::memcpy(&bgr[3 * p], &preview[4 * p], 3);
    if (bgr[3 * p] + bgr[3 * p + 1] + bgr[3 * p + 2] > 60) ++lit;
  }
  EXPECT_GT(lit, 160u * 90u / 4);  // the globe fills much of the picture
  globe_test::writeBgrPng("camera_point_preview.png", bgr, 160, 90);
}

}  // namespace

// The settling render after each waited render of a field draws nothing new once every tile is
// in and the camera stands still: it is left out, and the film keeps every byte it had with
// every render drawn, progressive and interlaced.
TEST_F(ExportGlobeTest, SettlingRendersThatCannotChangeThePictureAreLeftOutAndTheFilmIsTheSame) {
  // The real renderer as the fixture wired it, over a shorter film.
  const video::ExportHooks real = video::exportHooks;
  exporttest::setUpSyntheticFilm(320, 240, 25.0, 12);
  for (const int16_t order : {0, 1}) {
    SCOPED_TRACE(order == 0 ? "progressive" : "lower field first");
    std::vector<uint8_t> films[2];
    unsigned frames[2] = {};
    for (int reuse = 0; reuse < 2; ++reuse) {
      video::exportHooks = real;
      preferences.outputQuality = preferences.previewQuality = 1;
      projectSettings.fieldOrder = order;
      reuseSettledFrames = reuse == 1;
      const std::string path = videotest::outputFolder() + "/settling_" + std::to_string(order) + "_" +
                               std::to_string(reuse) + ".avi";
      platform::removeFile(path);
      const unsigned before = scene_.earth->viewer->getFrameStamp()->getFrameNumber();
      video::exportVfwAvi(platform::utf8ToUtf16(path).c_str());
      frames[reuse] = scene_.earth->viewer->getFrameStamp()->getFrameNumber() - before;
      films[reuse] = videotest::readFile(path);
    }
    reuseSettledFrames = true;
    ASSERT_GT(films[0].size(), 12u * 320u * 240u * 3u);
    EXPECT_TRUE(films[0] == films[1]) << "the film changed";
    if (order == 0) EXPECT_LT(frames[1], frames[0]) << "no settling render was left out";
    else EXPECT_LE(frames[1], frames[0]);
  }
}

// The writer takes each frame on a thread of its own while the next one renders: the film is
// byte for byte the one written with every frame finished before the next render, progressive
// and interlaced.
TEST_F(ExportGlobeTest, AFilmWrittenBesideTheNextRenderIsTheSameFilm) {
  const video::ExportHooks real = video::exportHooks;
  exporttest::setUpSyntheticFilm(320, 240, 25.0, 12);
  for (const int16_t order : {0, 2}) {
    SCOPED_TRACE(order == 0 ? "progressive" : "upper field first");
    std::vector<uint8_t> films[2];
    for (int overlap = 0; overlap < 2; ++overlap) {
      video::exportHooks = real;
      preferences.outputQuality = preferences.previewQuality = 1;
      projectSettings.fieldOrder = order;
      video::overlapFrameWriting = overlap == 1;
      const std::string path = videotest::outputFolder() + "/overlap_" + std::to_string(order) + "_" +
                               std::to_string(overlap) + ".avi";
      platform::removeFile(path);
      video::exportVfwAvi(platform::utf8ToUtf16(path).c_str());
      films[overlap] = videotest::readFile(path);
    }
    video::overlapFrameWriting = true;
    ASSERT_GT(films[0].size(), 12u * 320u * 240u * 3u);
    EXPECT_TRUE(films[0] == films[1]) << "the film changed";
  }
}
