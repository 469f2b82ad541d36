// A rendered globe for the drone tests, kept apart from the main window's headers.
#include "tests/app/view_drone_scene.h"

#include <memory>

#include "tests/globe/globe_test_support.h"

namespace {
// Holds the one scene that opening, closing and frame counting share; globeScene is pointed at its
// earth only once setup has succeeded.
std::unique_ptr<globe_test::RenderedScene> scene;
}

bool openDroneScene(int width, int height, double lat, double lon, double range, double heading,
                    double pitch) {
  scene = std::make_unique<globe_test::RenderedScene>();
  globe_test::makeScene(*scene, width, height);
  // A failed setup leaves globeScene as it was, while the partly made scene stays held until
  // closeDroneScene or the next open.
  if (!scene->earth || !scene->viewClass) return false;
  globeScene = scene->earth;
  globe_test::lookAt(scene->earth, lat, lon, range, heading, pitch);
  globe_test::render(*scene, true);
  return true;
}

void closeDroneScene() {
  // Cleared before the reset, so globeScene is not left pointing into a released scene.
  globeScene = nullptr;
  scene.reset();
}

unsigned droneSceneFrames() {
  // Without a usable viewer the count is 0, the same as before a first frame.
  if (!scene || !scene->earth || !scene->earth->viewer.valid()) return 0;
  const osg::FrameStamp* stamp = scene->earth->viewer->getFrameStamp();
  return stamp ? stamp->getFrameNumber() : 0;
}
