// The globe view behind the object selection dialog's tests.
#include "tests/dialogs/object_selection_scene.h"

#include "catalogues/pack_object_preview.h"
#include "globe/earth.h"
#include "tests/scene/scene_render_support.h"

namespace selection_test {

namespace {
globe_test::RenderedScene* scene = nullptr;
}

bool makeScene() {
  scene = new globe_test::RenderedScene;
  scene_test::makeSceneWithResources(*scene, 512, 352);
  // On false the scene stays allocated, with a null earth, until destroyScene deletes it.
  return scene->earth != nullptr;
}

void render(std::vector<uint8_t>& bgr) {
  // Without a globe bgr stays untouched, so a caller that passed an empty buffer sees the failure
  // in its size.
  if (!scene || !scene->earth) return;
  bgr = globe_test::render(*scene, false);
}

void destroyScene() {
  if (!scene) return;
  // Needs the globe, so it comes before the delete.
  if (scene->earth) removePreviewObject(scene->earth);
  delete scene;
  scene = nullptr;
}

void writePng(const std::string& name, const std::vector<uint8_t>& bgr, int width, int height) {
  scene_test::writePng(name, bgr, width, height);
}

}  // namespace selection_test
