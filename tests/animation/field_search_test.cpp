// The shortcuts the field evaluation takes must give what the plain rules give: key searches
// within a field (ordered, unordered and damaged key times) and the screen-facing mode that only
// a rotating root holds.
#include <cmath>
#include <memory>

#include "animation_fixture.h"
#include "scene/scene_object.h"

namespace {

class FieldSearch : public AnimationTest {
 protected:
  void TearDown() override {
    fieldInProgress = 0;
    AnimationTest::TearDown();
  }
  // Evaluates track 5 of slot 0 at route time t as the editor does and as a field does.
  static void bothWays(double t, double& outside, double& inside) {
    routeTimes[0] = t;
    fieldInProgress = 0;
    outside = evaluateRouteTrack(5);
    ++fieldGeneration;
    fieldInProgress = 1;
    inside = evaluateRouteTrack(5);
    // A second search in the same field takes the order found by the first.
    EXPECT_EQ(std::isnan(inside), std::isnan(evaluateRouteTrack(5)));
    fieldInProgress = 0;
  }
};

TEST_F(FieldSearch, TrackValuesWithinAFieldEqualThePlainWalk) {
  for (int i = 0; i < 9; ++i) addPoint(0, 0, i, 1, i == 8 ? 1 : 0, 100);
  timeSlot(0);
  for (int i = 0; i < 9; ++i) keyTracks[0].tracks[5].keys[i].value = i * i;
  struct Case {
    const char* name;
    int key;         // key whose time is replaced (-1 none)
    double time;     // its new time
    int position;    // path position replaced (-1 none)
    double value;
  };
  const Case cases[] = {
      {"ordered", -1, 0, -1, 0},
      {"equal neighbours", 4, keyTime(0, 3), -1, 0},
      {"key out of order", 6, keyTime(0, 1), -1, 0},
      {"key time not a number", 2, NAN, -1, 0},
      {"position out of order", -1, 0, 5, 1.0},
      {"position not a number", -1, 0, 3, NAN},
  };
  for (const Case& c : cases) {
    timeSlot(0);
    if (c.key >= 0) keyTracks[0].tracks[5].keys[c.key].time = c.time;
    if (c.position >= 0) waypointPathPositions[0][c.position] = c.value;
    for (double t : {-5.0, 0.0, 1.0, keyTime(0, 3), keyTime(0, 3) + 0.5, 9999.0, 15000.0,
                     20000.0, 25000.0, double(NAN)}) {
      double outside, inside;
      bothWays(t, outside, inside);
      if (std::isnan(outside)) EXPECT_TRUE(std::isnan(inside)) << c.name << " at " << t;
      else EXPECT_EQ(outside, inside) << c.name << " at " << t;
    }
  }
}

TEST_F(FieldSearch, OnlyARotatingRootTakesTheScreenFacingMode) {
  addPoint(0, 0, 0);
  addPoint(0, 0, 1, 1, 1, 100);
  timeSlot(0);
  projectSettings.displayToggles[1] = 1;
  // Roots of both kinds in turn, so that the mode is found again when the root type changes.
  TLV::Object plain(nullptr), rotating(nullptr), again(nullptr);
  plain.root = new osg::Group;
  rotating.root = new TLV::AutoRotateMatrixTransform;
  again.root = new TLV::AutoRotateMatrixTransform;
  TLV::Object* nodes[] = {&plain, &rotating, &again};
  projectSettings.freeObjectCount = 3;
  for (int j = 0; j < 3; ++j) {
    freeObjects[j].kind = 1;
    freeObjects[j].size = 10;
    freeObjects[j].baseSize = 10;
    freeObjects[j].linkedPointId = -1;
    freeObjects[j].autoRotate = int16_t(j == 2 ? 2 : 1);
    freeObjectNodes[j] = nodes[j];
  }
  setAnimationFrame(10, 0);
  EXPECT_EQ(plain.getAutoRotateMode(), 0);
  EXPECT_EQ(rotating.getAutoRotateMode(), 1);
  EXPECT_EQ(again.getAutoRotateMode(), 2);
  // The panel changes the mode of the current object.
  projectSettings.currentFreeObject = 1;
  freeObjects[1].autoRotate = 0;
  setAnimationFrame(12, 0);
  EXPECT_EQ(rotating.getAutoRotateMode(), 0);
  for (auto& o : freeObjectNodes) o = nullptr;
}

}  // namespace
