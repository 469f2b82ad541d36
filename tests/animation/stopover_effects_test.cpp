// The stopover object and the stopover text keep their rotations in one run of the waypoint
// record and bounce, scale and move-around in a second; the frame evaluation must read both.
#include <memory>

#include "animation_fixture.h"
#include "scene/scene_object.h"

namespace {

std::unique_ptr<TLV::Object> makeObject() {
  auto o = std::make_unique<TLV::Object>(nullptr);
  o->root = new osg::Group;
  o->root->setNodeMask(0);
  return o;
}

// Effect clock 360: a speed of 100 puts bounce and scale at their peak (sin 90 degrees).
uint32_t clockAt360() { return programStartTime + 540; }

class StopoverEffects : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    resetFieldHooks();
    fieldHooks.milliseconds = clockAt360;
    outputRenderActive = 0;
    addPoint(0, 0, 0, 1, 0, 0);
    addPoint(0, 0, 1, 1, 1, 100);
    timeSlot(0);
    projectSettings.currentSlot = 0;
    projectSettings.displayToggles[1] = 1;
    projectSettings.displayToggles[3] = 1;
    point = waypoints[0][0];
  }
  void TearDown() override {
    stopoverObjects[0][0] = nullptr;
    stopoverTexts[0][0] = nullptr;
    AnimationTest::TearDown();
  }
  int16_t& word(int offset) { return point->effects[waypointEffectIndex(offset)]; }

  Waypoint* point = nullptr;
};

TEST_F(StopoverEffects, TheStopoverObjectReadsItsRotationsAndItsOtherEffectsFromTwoRuns) {
  point->stopoverObjectKind = 2;
  point->stopoverObjectSize = 100;
  point->stopoverObjectAltitude = 10;
  auto object = makeObject();
  stopoverObjects[0][0] = object.get();
  updateStopoverObjectsAndTexts();
  const double restingAltitude = object->getAltitude();
  const double restingScale = object->getScale();
  EXPECT_DOUBLE_EQ(object->getHeading(), 0.0);

  // Rotation run: x on at speed 50. Second run: bounce at speed 100 to 10 (x 100 m), scale by
  // 100% in mode 1. The words right after the rotations belong to the stopover text: off.
  word(2198) = 1;
  word(2200) = 50;
  word(2254) = 1;
  word(2256) = 100;
  word(2258) = 10;
  word(2260) = 1;
  word(2262) = 100;
  word(2264) = 100;
  word(2266) = 0;
  updateStopoverObjectsAndTexts();
  EXPECT_NEAR(object->getHeading(), 50.0 * 360.0 / 1000.0, 1e-9);
  EXPECT_NEAR(object->getAltitude(), restingAltitude + 1000.0, 1e-6);
  EXPECT_NEAR(object->getScale(), restingScale * 2.0, 1e-9 * restingScale);

  // Effect-looking values where the old single run would have read them move nothing.
  word(2254) = 0;
  word(2260) = 0;
  word(2210) = 1;  // stopover text's rotateXOn, where a single run's bounceOn would lie
  word(2212) = 100;
  word(2214) = 10;
  updateStopoverObjectsAndTexts();
  EXPECT_NEAR(object->getAltitude(), restingAltitude, 1e-6);
  EXPECT_NEAR(object->getScale(), restingScale, 1e-9 * restingScale);
}

TEST_F(StopoverEffects, TheStopoverTextReadsItsRotationsAndItsOtherEffectsFromTwoRuns) {
  point->stopoverTextOn = 1;
  point->stopoverText[0][0] = u'A';
  point->stopoverTextAltitude = 10;
  auto text = makeObject();
  stopoverTexts[0][0] = text.get();
  updateStopoverObjectsAndTexts();
  const double restingAltitude = text->getAltitude();
  const double restingScale = text->getScale();

  word(2210) = 1;
  word(2212) = -50;
  word(2274) = 1;
  word(2276) = 100;
  word(2278) = 10;
  word(2280) = 1;
  word(2282) = 100;
  word(2284) = 100;
  updateStopoverObjectsAndTexts();
  EXPECT_NEAR(text->getHeading(), -50.0 * 360.0 / 1000.0, 1e-9);
  EXPECT_NEAR(text->getAltitude(), restingAltitude + 1000.0, 1e-6);
  EXPECT_NEAR(text->getScale(), restingScale * 2.0, 1e-9 * (restingScale + 1));

  // The head object's run follows the text's rotations; its words move the text no more.
  word(2274) = 0;
  word(2280) = 0;
  word(2222) = 1;
  word(2224) = 100;
  word(2226) = 10;
  updateStopoverObjectsAndTexts();
  EXPECT_NEAR(text->getAltitude(), restingAltitude, 1e-6);
}

TEST(WaypointEffectRuns, EachValueOfEachItemHasItsRecordOffset) {
  // value 0 (rotateXOn), 5 (rotateZSpeed), 6 (bounceOn) and 15 (moveAroundDistance)
  const struct { WaypointEffectItem item; int value, offset; } cases[] = {
      {StopoverObjectEffects, 0, 2198}, {StopoverObjectEffects, 5, 2208},
      {StopoverObjectEffects, 6, 2254}, {StopoverObjectEffects, 15, 2272},
      {StopoverTextEffects, 0, 2210},   {StopoverTextEffects, 5, 2220},
      {StopoverTextEffects, 6, 2274},   {StopoverTextEffects, 15, 2292},
      {HeadObjectEffects, 0, 2222},     {HeadObjectEffects, 6, 2234},
      {HeadObjectEffects, 15, 2252}};
  for (const auto& c : cases)
    EXPECT_EQ(2198 + 2 * waypointItemEffectIndex(c.item, c.value), c.offset)
        << "item " << c.item << " value " << c.value;
}

}  // namespace
