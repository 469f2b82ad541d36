// The ocean's look put back by undo, on a real globe view with its ocean, as the program's wiring
// connects undo to the globe: the water's shininess and highlight colour and the ocean surface's
// specular strength.
#include <gtest/gtest.h>

#include <vector>

#include <osg/Vec3f>

#include "app/service_wiring.h"
#include "globe/earth.h"
#include "globe/ocean.h"
#include "globe/scene_settings.h"
#include "model/model.h"
#include "tests/app/wiring_view_scene.h"

namespace {

class WiredOcean : public ::testing::Test {
 protected:
  void SetUp() override {
    wireServices();
    if (!wiring_test::openScene(320, 240)) GTEST_SKIP() << "no OpenGL context";
    resetProjectDefaults();
    pushUndo(kUndoClearHistory);
  }
  void TearDown() override { wiring_test::closeScene(); }

  // Shininess, the highlight's red, and the ocean surface's specular strength.
  static std::vector<float> look() {
    TLV::Earth* earth = wiring_test::earth();
    float shininess = 0, strength = -1;
    osg::Vec3f specular;
    earth->waterShininessUniform->get(shininess);
    earth->waterSpecularUniform->get(specular);
    if (TLV::Ocean* ocean = TLV::oceanOf(earth)) ocean->specularUniform->get(strength);
    return {shininess, specular.x(), strength};
  }
  static void show(float shininess, float specular, float strength) {
    setWaterShininess(shininess);
    setWaterSpecular(specular, specular, specular);
    setOceanSpecularStrength(strength);
  }
};

// Each reflection value, changed and taken back on the globe (codes 65 and 290 alike), and a
// flat map, where every value has the look of none.
TEST_F(WiredOcean, UndoPutsTheOceansLookBack) {
  ASSERT_NE(TLV::oceanOf(wiring_test::earth()), nullptr);
  struct Case {
    UndoAction code;
    int16_t value, flatMap;
    std::vector<float> expected;
  };
  const Case cases[] = {{65, 2, 0, {50, 1, 1}},  {290, 1, 0, {100, 1, 0.5f}},
                        {290, 2, 0, {50, 1, 1}}, {65, 0, 0, {100, 0, 0}},
                        {290, 2, 1, {100, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", value " + std::to_string(c.value));
    ProjectSettings& p = projectSettings;
    p.flatMapMode = c.flatMap;
    p.waterReflections = c.value;
    pushUndo(c.code);
    // The edit: another value, and its look.
    p.waterReflections = c.value == 0 ? 2 : 0;
    show(77, 0.25f, 0.75f);
    undoLastStep();
    EXPECT_EQ(p.waterReflections, c.value);
    EXPECT_EQ(look(), c.expected);
  }
  projectSettings.flatMapMode = 0;
}

}  // namespace
