// The Drones camera under a right drag: each step shows the picture leaning with route 1's head
// object and keeps the untilted camera values, which turn by 2/5 of the bank per step; the timer
// goes on turning a banked drone while the button is held and stops at the release. While the
// drone is steered the view's own renders pause: every step renders one frame, a refresh or a
// copy into the main window renders none, an export renders all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/camera_points.h"
#include "animation/object_updates.h"
#include "app/view_mouse.h"
#include "globe/editor_view.h"
#include "globe/map_layers.h"
#include "globe/viewpoint.h"
#include "mainwindow/mainwindow.h"
#include "model/model.h"
#include "tests/app/view_drone_scene.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct ViewDrone : ::testing::Test {
  void SetUp() override {
    if (!openDroneScene(kWidth, kHeight, 40, 10, 2000000, 30, -60)) GTEST_SKIP() << "no OpenGL context";
    viewX = 0, viewY = 0, viewWidth = kWidth, viewHeight = kHeight;
    projectSettings.mainTab = 3;
    projectSettings.cameraMode = 4;
    projectSettings.currentSlot = 0;
    headObjectYaw = 0;
    headObjectRoll = 10;
  }
  void TearDown() override {
    headObjectYaw = headObjectRoll = 0;
    viewMouse = ViewMouseState{};
    droneViewDragging = 0;
    closeDroneScene();
  }
  static GuiEvent event(int32_t kind, int x, int y) {
    GuiEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
  }
  double heading() {
    double v[6];
    getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v[3];
  }
};

TEST_F(ViewDrone, RightDragAndTimerTurnTheBankedDrone) {
  const double h0 = heading();
  const int x = kWidth / 2, y = kHeight / 2;
  ASSERT_TRUE(handleViewMouse(event(EventRightDown, x, y)));
  // A step without pointer motion: only the tilt and its removal, 2 x 10 / 5 = 4 degrees.
  ASSERT_TRUE(handleViewMouse(event(EventMouseMove, x, y)));
  EXPECT_TRUE(viewMouse.droneDragActive);
  EXPECT_NEAR(heading(), h0 + 4, 0.05);
  EXPECT_NEAR(cameraHeading, h0 + 4, 0.05);
  EXPECT_NEAR(cameraRoll, 0, 0.05) << "the bank is taken off again";
  // Each timer tick while the button is held turns it on by as much.
  handleViewMouse(event(EventTimer, x, y));
  EXPECT_NEAR(heading(), h0 + 8, 0.05);
  handleViewMouse(event(EventTimer, x, y));
  EXPECT_NEAR(heading(), h0 + 12, 0.05);
  // The release ends the drift.
  ASSERT_TRUE(handleViewMouse(event(EventRightUp, x, y)));
  EXPECT_FALSE(viewMouse.droneDragActive);
  const double released = heading();
  handleViewMouse(event(EventTimer, x, y));
  EXPECT_NEAR(heading(), released, 1e-6);
}

// Other cameras turn with the manipulator alone: no drift, no drone steps.
TEST_F(ViewDrone, OtherCamerasDoNotDrift) {
  projectSettings.cameraMode = 1;
  const int x = kWidth / 2, y = kHeight / 2;
  const double h0 = heading();
  handleViewMouse(event(EventRightDown, x, y));
  handleViewMouse(event(EventMouseMove, x, y));
  EXPECT_FALSE(viewMouse.droneDragActive);
  EXPECT_EQ(droneViewDragging, 0);
  handleViewMouse(event(EventTimer, x, y));
  EXPECT_NEAR(heading(), h0, 1e-6);
  handleViewMouse(event(EventRightUp, x, y));
}

int copiesIntoMainWindow = 0;
int blackCopies = 0;

TEST_F(ViewDrone, TheViewPausesItsOwnRendersWhileTheDroneIsSteered) {
  const EditorViewLinks savedLinks = editorViewLinks;
  const uint8_t savedLoopRunning = mainLoopRunning;
  editorViewLinks.workArea = [](int32_t& w, int32_t& h) { w = h = 4096; };
  editorViewLinks.drawIntoMainWindow = [](const uint8_t* bgr, int32_t, int32_t, int32_t, int32_t) {
    ++copiesIntoMainWindow;
    if (!bgr) ++blackCopies;
  };
  mainLoopRunning = 1;
  copiesIntoMainWindow = blackCopies = 0;
  // The frames each action renders.
  auto framesOf = [](auto action) {
    const unsigned before = droneSceneFrames();
    action();
    return droneSceneFrames() - before;
  };
  auto refresh = [] {
    invalidateView();
    refreshView(0);
  };
  const int x = kWidth / 2, y = kHeight / 2;
  placeView(0, 0, kWidth, kHeight, 0);

  // Before the drag the view renders on a refresh and for the main window's copy.
  EXPECT_EQ(framesOf(refresh), 1u);
  EXPECT_EQ(framesOf(blitView), 1u);
  EXPECT_EQ(copiesIntoMainWindow, 1);

  ASSERT_TRUE(handleViewMouse(event(EventRightDown, x, y)));
  EXPECT_EQ(droneViewDragging, 0) << "a press alone does not steer yet";
  // Each drag step and each timer tick renders exactly its own frame.
  EXPECT_EQ(framesOf([&] { handleViewMouse(event(EventMouseMove, x + 3, y)); }), 1u);
  EXPECT_EQ(droneViewDragging, 1);
  EXPECT_EQ(framesOf([&] { handleViewMouse(event(EventTimer, x + 3, y)); }), 1u);
  // The view's own renders pause: the refresh still brings the view up to date, but renders
  // nothing, and the main window keeps its last copy.
  EXPECT_EQ(framesOf(refresh), 0u);
  EXPECT_EQ(viewUpToDate, 1);
  EXPECT_EQ(framesOf(blitView), 0u);
  EXPECT_EQ(copiesIntoMainWindow, 1);
  EXPECT_EQ(framesOf([] { renderViewFrame(nullptr, 0, 0, 0, 0, false); }), 0u);
  // An export renders all the same.
  exportRenderActive = 1;
  EXPECT_EQ(framesOf([] { renderViewFrame(nullptr, 0, 0, 0, 0, false); }), 1u);
  exportRenderActive = 0;

  // The release ends the pause.
  ASSERT_TRUE(handleViewMouse(event(EventRightUp, x + 3, y)));
  EXPECT_EQ(droneViewDragging, 0);
  EXPECT_EQ(framesOf([&] { handleViewMouse(event(EventTimer, x + 3, y)); }), 0u);
  EXPECT_EQ(framesOf(refresh), 1u);
  EXPECT_EQ(framesOf(blitView), 1u);
  EXPECT_EQ(copiesIntoMainWindow, 2);
  EXPECT_EQ(blackCopies, 0);

  editorViewLinks = savedLinks;
  mainLoopRunning = savedLoopRunning;
  forgetViewPlacement();
}

// A Drones camera in the camera view (or in a camera render) leans with route 1's head object in
// the rendered picture; the viewpoint after the render is the one before it. Other cameras, and a
// Drones camera outside the camera view, render the plain viewpoint.
TEST_F(ViewDrone, ADronesRenderSwaysOnlyThePicture) {
  const EditorViewLinks savedLinks = editorViewLinks;
  editorViewLinks.headRotation = [](double& yaw, double& roll) {
    yaw = headObjectYaw;
    roll = headObjectRoll;
  };
  auto picture = [] {
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    renderViewFrame(rgb.data(), kWidth, kHeight, 0, 0, false);
    return rgb;
  };
  auto viewpoint = [] {
    std::vector<double> v(6);
    getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
  };
  headObjectYaw = headObjectRoll = 0;
  const std::vector<uint8_t> plain = picture();

  struct Case {
    const char* what;
    int32_t cameraMode, mainTab, cameraViewRender;
    double yaw, roll;
    bool sways;
  } cases[] = {
      {"Drones on the Camera tab, banked", 4, 3, 0, 0, 10, true},
      {"Drones on the Camera tab, turned", 4, 3, 0, 15, 0, true},
      {"Drones in a camera render", 4, 0, 1, 0, 10, true},
      {"Drones outside the camera view", 4, 0, 0, 0, 10, false},
      {"Manual camera on the Camera tab", 1, 3, 0, 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    projectSettings.cameraMode = uint8_t(c.cameraMode);
    projectSettings.mainTab = int16_t(c.mainTab);
    cameraViewRender = c.cameraViewRender;
    headObjectYaw = c.yaw;
    headObjectRoll = c.roll;
    const std::vector<double> before = viewpoint();
    const std::vector<uint8_t> shown = picture();
    const std::vector<double> after = viewpoint();
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(after[i], before[i], 1e-6) << "viewpoint value " << i;
    EXPECT_EQ(shown != plain, c.sways);
  }
  cameraViewRender = 0;
  editorViewLinks = savedLinks;
}

}  // namespace
