// A Rovi Zidizo trip built through the panel's commands (two places, a section, a third place
// and a GPS track), saved, read back and rendered on the globe at three points of its film:
// the route's time moves on from picture to picture. The pictures go to TLV_TEST_OUTPUT_DIR/app/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <osg/Image>
#include <osgDB/WriteFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/easy_assist_commands.h"
#include "app/tab_commands.h"
#include "catalogues/place_selection.h"
#include "globe/globe_hooks.h"
#include "globe/editor_view.h"
#include "globe/visual_settings.h"
#include "gui/control_list.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "routes/easy_assist_stages.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "app/wiring/layer_wiring.h"
#include "tests/scene/scene_render_support.h"

namespace {

using globe_test::RenderedScene;

constexpr int kWidth = 480, kHeight = 384;

PlaceSelection place{};
std::u16string gpxPath;

void addPlace(double longitude, double latitude) {
  place.longitude = static_cast<float>(longitude);
  place.latitude = static_cast<float>(latitude);
  ASSERT_TRUE(onEasyAssistCommand(Button, ctl::EasyWaypointFromPlaceButton));
}

// Curve points of the route drawn in the colour of the travelled line (not the white preview).
void writePng(const std::string& name, const std::vector<uint8_t>& bgr) {
  const std::string folder = std::string(TLV_TEST_OUTPUT_DIR) + "/app";
  platform::makeFolders(folder);
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(kWidth, kHeight, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &bgr[(static_cast<size_t>(y) * kWidth + x) * 3];
      uint8_t* q = image->data(x, kHeight - 1 - y);
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  osgDB::writeImageFile(*image, folder + "/" + name);
}

}  // namespace

TEST(EasyAssistFilm, TheSavedTripGrowsAlongItsFilm) {
  RenderedScene scene;
  scene_test::makeSceneWithResources(scene, kWidth, kHeight);
  if (!scene.earth || !scene.viewClass) GTEST_SKIP() << "no OpenGL context";
  scene.earth->clockRunning = false;
  registerAnimationHooks();
  previewWidth = kWidth;
  previewHeight = kHeight;
  resetRouteEditingHooks();
  registerRouteEditingServices();
  routeGraphicsFolder = scene_test::gfxFolder() + "/";
  resetEasyAssistDialogs();
  easyAssistDialogs.message = [](int32_t, int32_t) { return 1; };
  easyAssistDialogs.placeSearch = [](int32_t, int32_t*) { return &place; };
  modelHooks.showMessageBox = [](int32_t, int32_t) { return 1; };
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = gpxPath;
    return 1;
  };

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tlv_easy_film_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "coast.gpx");
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>";
    const double points[][2] = {{43.30, 5.37}, {43.21, 5.54}, {43.12, 5.93}, {43.27, 6.64},
                                {43.55, 7.01}, {43.70, 7.27}};
    for (const auto& p : points) out << "<trkpt lat=\"" << p[0] << "\" lon=\"" << p[1] << "\"/>";
    out << "</trkseg></trk></gpx>\n";
  }
  gpxPath = platform::utf8ToUtf16((folder / "coast.gpx").string());

  projectSettings.easyAssistMode = 1;
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  projectSettings.mountainsOn = 0;
  mainControls = newControlList(8);
  addPlace(2.35, 48.85);   // Paris
  addPlace(4.83, 45.76);   // Lyon
  ASSERT_TRUE(onEasyAssistCommand(Button, ctl::EasyAddStageButton));
  addPlace(5.37, 43.30);   // Marseille
  ASSERT_TRUE(onEasyAssistCommand(Button, ctl::EasyGpsImportButton));  // the coast to Nice, a section of its own
  ASSERT_EQ(projectSettings.easyAssistStages.easyStageCount, 3);
  ASSERT_EQ(slotPointCount(0), 9);
  const std::u16string project = platform::utf8ToUtf16((folder / "trip.prj").string());
  ASSERT_EQ(writeProjectFile(project), 0);
  freeControlList(mainControls);
  mainControls = nullptr;

  // The saved file read back into a fresh project.
  resetProjectDefaults();
  ASSERT_EQ(loadProject(project, 0), 0);
  ASSERT_EQ(projectSettings.easyAssistStages.easyStageCount, 3);
  ASSERT_EQ(slotPointCount(0), 9);
  TLV::Itinerary* route = routeItineraries[0];
  ASSERT_NE(route, nullptr);
  // The film shows every route, growing along its line.
  for (int k = 0; k < 4; ++k) projectSettings.displayToggles[k] = 1;
  projectSettings.lineProgressionFlags = 1;
  computeAllSlotTiming();
  const int32_t length = animationLength();

  ASSERT_GT(length, 0);

  globe_test::lookAt(scene.earth, 46.0, 4.8, 1.6e6, 0, -90);
  // The program's per-field scene update: without it the line keeps its 10 m default radius
  // and cannot be seen from 1,600 km.
  globe_hooks::applyRouteLineLook = TLV::applyRouteLineLook;
  outputRenderActive = 1;
  renderFromCameraTrack = 0;
  std::vector<double> travelled;
  std::vector<std::vector<uint8_t>> frames;
  for (int percent : {20, 55, 95}) {
    const int32_t field = 2 * (length * percent / 100);
    setAnimationFrame(field, 0);
    globe_test::render(scene, true);
    frames.push_back(globe_test::render(scene, true));
    travelled.push_back(routeTimes[0]);
    writePng("easyassist_film_" + std::to_string(percent) + ".png", frames.back());
    std::printf("field %d of %d: route time %.1f of %d\n", field, 2 * length, travelled.back(),
                routeTimeUnits);
  }
  EXPECT_LT(travelled[0], travelled[1]);
  EXPECT_LT(travelled[1], travelled[2]);
  EXPECT_GT(travelled[2], 0.9 * routeTimeUnits);
  EXPECT_EQ(TLV::controlPointCount(route), 9u);
  // The travelled line shows: hiding every route changes the picture along it.
  projectSettings.lineProgressionFlags = 0;
  setAnimationFrame(2 * (length * 95 / 100), 0);
  globe_test::render(scene, true);
  const std::vector<uint8_t> withoutLine = globe_test::render(scene, true);
  int changed = 0;
  for (size_t i = 0; i + 2 < withoutLine.size(); i += 3)
    changed += std::abs(int(withoutLine[i]) - int(frames.back()[i])) +
                   std::abs(int(withoutLine[i + 1]) - int(frames.back()[i + 1])) +
                   std::abs(int(withoutLine[i + 2]) - int(frames.back()[i + 2])) > 60;
  std::printf("pixels of the route line: %d\n", changed);
  EXPECT_GT(changed, 300);
  outputRenderActive = 0;
  deleteAllRoutes();
  std::filesystem::remove_all(folder);
}
