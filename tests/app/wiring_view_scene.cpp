/*
 * Keeps one globe scene alive between openScene and closeScene; earth() gives null while none is
 * held.
 */
#include "tests/app/wiring_view_scene.h"

#include <memory>

#include "tests/scene/scene_render_support.h"

namespace wiring_test {
namespace {
std::unique_ptr<globe_test::RenderedScene> scene;
}

bool openScene(int width, int height) {
  // The new scene is constructed before the assignment destroys one still held.
  scene = std::make_unique<globe_test::RenderedScene>();
  scene_test::makeSceneWithResources(*scene, width, height);
  // On failure the incomplete scene stays held until closeScene or another openScene.
  if (!scene->earth || !scene->viewClass) return false;
  scene->earth->clockRunning = false;
  return true;
}

void closeScene() { scene.reset(); }

TLV::Earth* earth() { return scene ? scene->earth : nullptr; }

unsigned long window() { return scene ? static_cast<unsigned long>(scene->window) : 0; }

std::string gfxFolder() { return scene_test::gfxFolder(); }

}  // namespace wiring_test
