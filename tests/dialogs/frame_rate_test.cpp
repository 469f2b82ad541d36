// The video templates and the frame-rate rescaling, headless: which template a project
// opens on, and what a change of frame rate does to every frame count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "animation/route_timing.h"
#include "dialogs/frame_rate_rescale.h"
#include "dialogs/project_settings_dialog.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"

namespace {

// One project format with the template index it should open on; 31 stands for the project's own
// format.
struct PresetCase {
  int32_t width, height;
  double rate;
  int32_t field, aspect, output, expected;
};

TEST(VideoPresets, ProjectOpensOnTheMatchingTemplate) {
  // Several rows differ from a neighbour in one field only, such as the aspect in the first two or
  // the output in the next two, so a failure points at the field that was misjudged.
  const PresetCase cases[] = {
      {720, 576, 25.0, 1, 1, 6, 0},     // PAL DV
      {720, 576, 25.0, 1, 0, 6, 31},    // square pixels: own format
      {1920, 1080, 25.0, 0, 0, 6, 11},  // HDTV 1080/25p with a WMV output
      {1920, 1080, 25.0, 0, 0, 0, 31},  // ... but own format with a DV output
      {720, 480, 29.97, 1, 4, 1, 3},    // NTSC DV Widescreen is a DV template
      {1920, 1080, 23.976, 0, 0, 6, 10},
      {3840, 2160, 24.0, 0, 0, 6, 17},
      {1920, 1080, 24.0, 0, 0, 6, 31},  // 24 fps is not the 1080/24p row's 23.976
      {1440, 1080, 30.0, 2, 5, 4, 5},
  };
  // findVideoPreset takes no arguments and reads these globals, so every case sets all six inputs
  // and nothing carries over from the case before.
  for (const PresetCase& c : cases) {
    projectSettings.frameWidth = c.width;
    projectSettings.frameHeight = c.height;
    projectSettings.frameRate = c.rate;
    projectSettings.fieldOrder = c.field;
    projectSettings.pixelAspectKind = c.aspect;
    preferences.videoOutputFormat = c.output;
    EXPECT_EQ(findVideoPreset(), c.expected) << c.width << "x" << c.height << " " << c.rate;
  }
}

TEST(VideoPresets, RatesOutsideTheListShowTheNearest) {
  EXPECT_EQ(frameRateIndexOf(29.97), 6);
  EXPECT_EQ(frameRateIndexOf(23.976), 3);
  EXPECT_EQ(frameRateIndexOf(26.0), 5);
  EXPECT_EQ(frameRateIndexOf(1000.0), 13);
  // NaN has no nearest rate, as every ordering comparison with it is false, yet it must still give
  // a usable index.
  EXPECT_EQ(frameRateIndexOf(std::nan("")), 5);
}

// The rescaling works on global project data, so each test starts from the defaults and gives back
// the waypoints it made.
class Rescale : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProjectDefaults();
    playPosition = 0;
  }
  void TearDown() override {
    // Only indexes 0 to 2 of each slot are freed. A test that makes a waypoint at a higher index
    // has to widen this loop.
    for (int s = 0; s < kSlotCount; ++s)
      for (int i = 0; i < 3; ++i) {
        delete waypoints[s][i];
        waypoints[s][i] = nullptr;
      }
    // These entries are cleared and not deleted, because the tests store borrowed pointers in
    // them.
    freeObjectNodes[0] = freeObjectNodes[1] = nullptr;
  }
  // Makes the waypoint on first use and returns the same one afterwards. Its bytes are zeroed, so
  // frame counts a test does not set stay 0.
  Waypoint* point(int slot, int index) {
    if (!waypoints[slot][index]) {
      waypoints[slot][index] = new Waypoint();
      std::memset(waypoints[slot][index], 0, sizeof(Waypoint));
    }
    return waypoints[slot][index];
  }
};

TEST_F(Rescale, ExpertStagesScaleOnlyBelowTheirCount) {
  projectSettings.easyAssistMode = 0;
  RouteStages& st = projectSettings.routeStages;
  for (int r = 0; r < 10; ++r) {
    // With a count of 1 only stage 0 is in use; stage 1 holds the same 250 to show that it is left
    // alone.
    st.stageCount[r] = 1;
    st.stageDuration[r][0] = 250;
    st.stageDuration[r][1] = 250;
  }
  rescaleForFrameRate(25.0, 30.0);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(st.stageDuration[r][0], 300) << r;
    EXPECT_EQ(st.stageDuration[r][1], 250) << r;
  }
  // Scales the 300 left by the first call, not the original 250: 300 * 50 / 25 = 600.
  rescaleForFrameRate(25.0, 50.0);
  EXPECT_EQ(st.stageDuration[0][0], 600);
}

TEST_F(Rescale, PointTimesTruncateAndSectionsOnlyAtStageEnds) {
  projectSettings.easyAssistMode = 0;
  Waypoint* a = point(3, 0);
  a->stopFrames = 15;
  a->departurePause = 60;
  a->stopoverFadeInTime = 30;
  a->textStopTime = 7;
  a->stageFrames = 100;
  a->stageEnd = 0;
  Waypoint* b = point(10, 1);   // the camera track counts too
  b->stageFrames = 100;
  b->stageEnd = 1;
  // The factor is 0.999, so every whole count drops below itself and truncation takes a full
  // frame: 100 becomes 99.9 and then 99.
  rescaleForFrameRate(30.0, 29.97);
  EXPECT_EQ(a->stopFrames, 14);              // 14.985
  EXPECT_EQ(a->departurePause, 59);          // 59.94
  EXPECT_EQ(a->stopoverFadeInTime, 29);
  EXPECT_EQ(a->stageFrames, 100);            // not a stage end
  EXPECT_EQ(b->stageFrames, 99);
  // Back and forth loses frames to the truncation: 7 -> 8 -> 6.
  a->textStopTime = 7;
  rescaleForFrameRate(25.0, 30.0);
  EXPECT_EQ(a->textStopTime, 8);
  rescaleForFrameRate(30.0, 25.0);
  EXPECT_EQ(a->textStopTime, 6);
}

TEST_F(Rescale, GuidedModeTouchesOnlyItsStagesAndRouteZero) {
  projectSettings.easyAssistMode = 1;
  EasyAssistStages& e = projectSettings.easyAssistStages;
  e.easyStageCount = 1;
  e.easyStageDuration[0] = 250;
  e.easyStageDuration[1] = 250;
  projectSettings.routeStages.stageCount[0] = 1;
  // Route stages get the same 250 as the guided stage, so only the mode can explain why one
  // becomes 300 and the other stays.
  projectSettings.routeStages.stageDuration[0][0] = 250;
  Waypoint* first = point(0, 0);
  first->stopFrames = 50;
  keyTracks[0].tracks[0].count = 1;
  Waypoint* other = point(1, 0);
  other->stopFrames = 50;
  // With the entry filled, the unchanged stop time below comes from guided mode and not from a
  // missing node.
  freeObjectNodes[0] = reinterpret_cast<TLV::Object*>(first);   // any non-null node
  freeObjects[0].stopTime = 100;
  rescaleForFrameRate(25.0, 30.0);
  EXPECT_EQ(e.easyStageDuration[0], 300);
  EXPECT_EQ(e.easyStageDuration[1], 250);
  EXPECT_EQ(projectSettings.routeStages.stageDuration[0][0], 250);
  EXPECT_EQ(first->stopFrames, 60);
  EXPECT_EQ(other->stopFrames, 50);
  EXPECT_EQ(freeObjects[0].stopTime, 100);
  // TearDown does not reset this count, so the test puts it back itself.
  keyTracks[0].tracks[0].count = 0;
}

TEST_F(Rescale, FreeItemsNeedASceneObjectAndSixteenBitsSaturate) {
  projectSettings.easyAssistMode = 0;
  // Only entry 0 gets a node; entry 1 has the same fade time but no node, and keeps its 25.
  freeObjectNodes[0] = reinterpret_cast<TLV::Object*>(&freeObjects[0]);
  freeObjects[0].fadeInTime = 25;
  freeObjects[1].fadeInTime = 25;
  // The bits read as -25536 when signed. Taken as 40000 and doubled they make 80000, which is held
  // at 65535 instead of wrapping to 14464.
  freeObjects[0].stopTime = int16_t(uint16_t(40000));   // stored unsigned above 32,767
  rescaleForFrameRate(25.0, 50.0);
  EXPECT_EQ(freeObjects[0].fadeInTime, 50);
  EXPECT_EQ(freeObjects[1].fadeInTime, 25);
  EXPECT_EQ(uint16_t(freeObjects[0].stopTime), 65535);
}

TEST_F(Rescale, PlayPositionScalesAndNonsenseRatesChangeNothing) {
  projectSettings.easyAssistMode = 1;
  playPosition = 100;
  rescaleForFrameRate(25.0, 50.0);
  EXPECT_EQ(playPosition, 200);
  // A zero, NaN or negative rate gives no usable factor, so each of these calls must leave the
  // position at 200.
  rescaleForFrameRate(0.0, 50.0);
  rescaleForFrameRate(25.0, std::nan(""));
  rescaleForFrameRate(-25.0, 50.0);
  EXPECT_EQ(playPosition, 200);
}

}  // namespace
