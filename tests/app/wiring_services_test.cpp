// Services the program's wiring puts behind the hooks of lower layers, reached through those
// hooks after wireServices: the camera track the manipulator reads for its focal height, a
// moved own map found again by name, and the drag-and-drop page's first object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/camera_evaluation.h"
#include "animation/route_timing.h"
#include "app/service_wiring.h"
#include "app/ui_services.h"
#include "globe/globe_hooks.h"
#include "model/model.h"
#include "platform/text.h"

namespace {

class WiredServices : public ::testing::Test {
 protected:
  void SetUp() override { wireServices(); }
};

TEST_F(WiredServices, TheManipulatorReadsTheCameraTrackOnlyWhileTheEngineAsks) {
  KeyTrack& longitudes = keyTracks[cameraTrackSlot].tracks[2];
  KeyTrack& latitudes = keyTracks[cameraTrackSlot].tracks[3];
  longitudes.count = latitudes.count = 2;
  longitudes.keys[0] = {0.0, 8.5, 0, {}};
  latitudes.keys[0] = {0.0, 47.4, 0, {}};
  longitudes.keys[1] = {20000.0, 9.0, 0, {}};
  latitudes.keys[1] = {20000.0, 46.0, 0, {}};
  routeTimes[cameraTrackSlot] = 10000.0;

  std::vector<CameraTrackPoint> points;
  double cameraTime = 0;
  cameraTrackViewpointPending = 0;
  EXPECT_FALSE(globe_hooks::readCameraTrack(points, cameraTime));

  cameraTrackViewpointPending = 1;
  ASSERT_TRUE(globe_hooks::readCameraTrack(points, cameraTime));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].time, 20000.0);
  EXPECT_EQ(points[1].longitude, 9.0);
  EXPECT_EQ(points[1].latitude, 46.0);
  EXPECT_EQ(cameraTime, 10000.0);
  globe_hooks::clearCameraFocusFromTrack();
  EXPECT_EQ(cameraTrackViewpointPending, 0);

  // A count beyond the track's capacity (a damaged file) reads no more than the track holds.
  longitudes.count = latitudes.count = 1 << 30;
  cameraTrackViewpointPending = 1;
  ASSERT_TRUE(globe_hooks::readCameraTrack(points, cameraTime));
  EXPECT_LE(points.size(), static_cast<size_t>(kMaxPoints));
  longitudes.count = latitudes.count = 0;
  cameraTrackViewpointPending = 0;
}

TEST_F(WiredServices, TheDragAndDropPageStartsOnTheFirstObjectOnTheGlobe) {
  ProjectSettings& p = projectSettings;
  const ProjectSettings saved = p;
  std::memset(freeObjects, 0, sizeof(FreeObject) * 3);
  freeObjects[0].kind = 1;         // a picture
  freeObjects[1].screenFixed = 1;  // a 3D object fixed on the screen
  p.freeObjectCount = 3;           // [2]: a 3D object on the globe
  struct Case {
    int16_t current;
    int32_t expected;
  };
  for (const Case& c : {Case{-1, 2}, Case{0, 2}, Case{2, 0xFFFF}}) {
    p.currentFreeObject = c.current;
    EXPECT_EQ(firstUnusedFreeObject(), c.expected) << "current " << c.current;
  }
  p.freeObjectCount = 0;
  EXPECT_EQ(firstUnusedFreeObject(), 0xFFFF);
  p = saved;
  clearRouteCurve(nullptr);  // no route object: nothing to empty
}

}  // namespace
