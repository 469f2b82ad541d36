// The program's services as start-up wires them, on a real globe view (no main window): the
// animation engine reads and places the editor's camera, pasting a waypoint builds the pasted
// point's head object, stopover object and stopover text at once, a route is drawn up to a route
// time, and the camera-view switch starts its flights from the drone camera's attitude in a
// Drones project.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/app.h"
#include "app/service_wiring.h"
#include "app/ui_services.h"
#include "dialogs/message_box.h"
#include "globe/earth.h"
#include "globe/viewpoint.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/text.h"
#include "scene/object_factories.h"
#include "scene/scene_object.h"
#include "scene/text_object.h"
#include "tests/app/wiring_view_scene.h"
#include "tests/gui/dialog_hooks.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

int boxesShown = 0;
void endBox(ControlList*) {
  ++boxesShown;
  requestToolkitQuit();
}

Waypoint* addPoint(int slot, double lon, double lat, uint8_t stageEnd, int32_t stageFrames) {
  const int i = keyTracks[slot].tracks[0].count;
  Waypoint* w = allocateWaypoint();
  w->stopover = 1;
  w->stageEnd = stageEnd;
  w->stageFrames = stageFrames;
  w->pointId = projectSettings.nextPointId++;
  waypoints[slot][i] = w;
  for (int t = 0; t < kTrackCount; ++t) {
    keyTracks[slot].tracks[t].keys[i] = TrackKey{0, 0, keyLinear, {}};
    keyTracks[slot].tracks[t].count = i + 1;
  }
  keyTracks[slot].tracks[0].keys[i].value = lon;
  keyTracks[slot].tracks[1].keys[i].value = lat;
  projectSettings.routeExists[slot] = 1;
  return w;
}

// A route object through the slot's points, registered with the globe.
TLV::Itinerary* addRouteObject(TLV::Earth* earth, int slot) {
  TLV::Itinerary* route = TLV::createItinerary();
  if (!route) return nullptr;
  for (int i = 0; i < keyTracks[slot].tracks[0].count; ++i)
    route->addControlPoint(keyTracks[slot].tracks[1].keys[i].value,
                           keyTracks[slot].tracks[0].keys[i].value, 6);
  route->radius = 20000.0;
  earth->addObject(route);
  TLV::itineraries[slot] = route;
  return route;
}

// The first line of a text object.
std::string textOf(TLV::Object* object) {
  auto* text = dynamic_cast<TLV::Text*>(object);
  if (!text || !text->text) return std::string();
  const std::string all = text->text->getText().createUTF8EncodedString();
  return all.substr(0, all.find('\n'));
}

bool onGlobe(TLV::Earth* earth, TLV::Object* object) {
  for (TLV::Object* o : earth->ownedObjects)
    if (o == object) return true;
  return false;
}

class WiringView : public ::testing::Test {
 protected:
  void SetUp() override {
    wireServices();
    if (!wiring_test::openScene(kWidth, kHeight)) GTEST_SKIP() << "no OpenGL context";
    earth = wiring_test::earth();
    projectSettings.frameRate = 25.0;
    resetProjectDefaults();
    pushUndo(kUndoClearHistory);
    // Every test's routes are sampled afresh.
    resetRouteSamplesBuilt();
    dialogHooks().onDialog(DialogKind::MessageBox, endBox);
    boxesShown = 0;
    // The camera-view switch and the switch it greys.
    mainControls = newControlList(mainControlCapacity);
    uint8_t* images[6] = {};
    for (int id : {232, 235}) addToggle(mainControls, 0, 0, 10, 10, 0, id, 1, images, nullptr);
  }
  void TearDown() override {
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
    clearToolkitQuit();
    if (mainControls) freeControlList(mainControls);
    mainControls = nullptr;
    cameraFlight.active = 0;
    clearProjectScene();
    for (auto& it : TLV::itineraries) it = nullptr;
    freeAllWaypoints();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    wiring_test::closeScene();
  }

  static void view(double v[6]) { getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]); }

  TLV::Earth* earth = nullptr;
};

TEST_F(WiringView, TheEngineReadsAndPlacesTheEditorsCamera) {
  // Reading: the engine's range is the view's, not a stand-in's 500 m.
  setViewpointClamped(45, 10, rangeToInternalDistance(2.0e6), 30, 60, 0, true);
  EXPECT_NEAR(currentCameraRange(), 2.0e6, 2.0e6 * 1e-6);
  double lat, lon, distance, heading, pitch, roll;
  readViewpoint(lat, lon, distance, heading, pitch, roll);
  EXPECT_NEAR(lat, 45, 1e-6);
  EXPECT_NEAR(lon, 10, 1e-6);
  EXPECT_NEAR(heading, 30, 1e-6);
  EXPECT_NEAR(pitch, 60, 1e-6);

  // Placing: leaving the Camera tab puts the project's saved editor view on the globe.
  ProjectSettings& p = projectSettings;
  p.savedViewLatitude = -20;
  p.savedViewLongitude = 130;
  p.savedViewDistance = rangeToInternalDistance(5.0e6);
  p.savedViewHeading = 0;
  p.savedViewPitch = 90;
  p.savedViewRoll = 0;
  p.mainTab = 0;
  showOpenedProject();
  double v[6];
  view(v);
  EXPECT_NEAR(v[0], -20, 1e-6);
  EXPECT_NEAR(v[1], 130, 1e-6);
  EXPECT_NEAR(internalDistanceToRange(v[2]), 5.0e6, 5.0e6 * 1e-6);

  // And the Camera tab shows the camera track's view at the play position.
  addPoint(0, 0, 50, 0, 0);
  addPoint(0, 8, 50, 1, 100);
  p.cameraMode = 3;  // Simple: the camera follows route 1
  p.mainTab = 3;
  computeAllSlotTiming();
  generateCameraTrack();
  ASSERT_GT(cameraPointCount(), 0);
  playPosition = 0;
  evaluateCameraNow();
  view(v);
  EXPECT_NEAR(v[0], cameraLatitude, 1e-6);
  EXPECT_NEAR(v[1], cameraLongitude, 1e-6);
  EXPECT_NEAR(v[0], 50, 1.0) << "the camera stands over the route's first point";
  EXPECT_NEAR(v[1], 0, 1.0);
}

TEST_F(WiringView, APastedWaypointGetsItsObjectsAtOnce) {
  const std::u16string picture = platform::utf8ToUtf16(wiring_test::gfxFolder() + "/markers/none.png");
  Waypoint* from = addPoint(0, 0, 45, 0, 0);
  Waypoint* to = addPoint(0, 5, 46, 0, 0);
  addPoint(0, 10, 47, 1, 100);
  from->headObjectKind = 2;
  platform::u16ToArray(from->headImage, picture);
  from->stopoverObjectKind = 2;
  platform::u16ToArray(from->stopoverImage, picture);
  from->stopoverTextOn = 1;
  platform::u16ToArray(from->stopoverText[0], u"Paris");
  to->stopoverTextOn = 1;
  platform::u16ToArray(to->stopoverText[0], u"Lyon");
  computeAllSlotTiming();
  ASSERT_NE(addRouteObject(earth, 0), nullptr);
  ASSERT_GE(createAllSceneObjects(1, 1, 4), 0);
  ASSERT_NE(headObjects[0][0], nullptr);
  ASSERT_NE(stopoverObjects[0][0], nullptr);
  ASSERT_EQ(textOf(stopoverTexts[0][1]), "Lyon");
  ASSERT_EQ(headObjects[0][1], nullptr);

  // Ctrl+C on the first point, Ctrl+V on the second, as the Route tab's keys do.
  ProjectSettings& p = projectSettings;
  p.mainTab = 0;
  p.currentSlot = 0;
  p.currentPoint[0] = 0;
  onCharacter(3);
  p.currentPoint[0] = 1;
  onCharacter(22);

  EXPECT_NE(headObjects[0][1], nullptr) << "the head object is built at once";
  EXPECT_NE(stopoverObjects[0][1], nullptr) << "the stopover object is built at once";
  EXPECT_TRUE(onGlobe(earth, headObjects[0][1]));
  EXPECT_TRUE(onGlobe(earth, stopoverObjects[0][1]));
  EXPECT_NE(headObjects[0][1], headObjects[0][0]) << "an object of its own";
  // The copy carries the text's look, not its lines: the point shows an empty text of the
  // copied style, as it will after the project is opened again.
  ASSERT_NE(stopoverTexts[0][1], nullptr) << "the stopover text is built at once";
  EXPECT_TRUE(onGlobe(earth, stopoverTexts[0][1]));
  EXPECT_EQ(textOf(stopoverTexts[0][1]), "");
  int lyon = 0;
  for (TLV::Object* o : earth->ownedObjects) lyon += textOf(o) == "Lyon" ? 1 : 0;
  EXPECT_EQ(lyon, 0) << "the overwritten point's text left the globe";
  // The copied point keeps its own objects.
  EXPECT_TRUE(onGlobe(earth, headObjects[0][0]));
  EXPECT_EQ(textOf(stopoverTexts[0][0]), "Paris");

  // A point that asks for nothing loses what it had.
  p.currentPoint[0] = 2;
  onCharacter(3);
  p.currentPoint[0] = 1;
  onCharacter(22);
  EXPECT_EQ(headObjects[0][1], nullptr);
  EXPECT_EQ(stopoverObjects[0][1], nullptr);
  EXPECT_EQ(stopoverTexts[0][1], nullptr);
}

TEST_F(WiringView, ARouteIsDrawnUpToTheGivenTime) {
  addPoint(1, 0, 45, 0, 0);
  addPoint(1, 20, 45, 1, 100);
  computeAllSlotTiming();
  TLV::Itinerary* route = addRouteObject(earth, 1);
  ASSERT_NE(route, nullptr);
  projectSettings.currentSlot = 0;
  projectSettings.lineFadeoffOn = 0;
  projectSettings.lineProgressionFlags = 1;
  projectSettings.lineStyleColor1[0] = 0xffff2020;
  projectSettings.lineStyleBody[0].texture = 1;
  // The travelled part of the line, drawn in the style's colour.
  auto travelled = [route] {
    size_t n = 0;
    for (const auto& c : route->curveColors) n += (c.r > 0.9f && c.g < 0.5f) ? 1 : 0;
    return n;
  };
  drawRouteAt(1, 5000.0);
  ASSERT_FALSE(route->curvePositions.empty()) << "the line is drawn";
  const size_t quarter = travelled();
  drawRouteAt(1, 20000.0);
  const size_t whole = travelled();
  EXPECT_GT(quarter, 0u);
  EXPECT_GT(whole, quarter);
  EXPECT_EQ(projectSettings.currentSlot, 0) << "the current route stays current";
  // Slots without a route object, and out of range, are left alone.
  drawRouteAt(2, 20000.0);
  drawRouteAt(-1, 20000.0);
  drawRouteAt(11, 20000.0);
}

// The switch on and off in Drones mode turns the flight's start by the head object's yaw and
// bank (yaw + bank / 5 on the heading, the bank on the roll); the other modes start from the
// view as it is.
TEST_F(WiringView, TheCameraViewSwitchStartsFromTheDroneAttitude) {
  addPoint(0, 0, 50, 0, 0);
  addPoint(0, 8, 50, 1, 100);
  computeAllSlotTiming();
  ASSERT_NE(addRouteObject(earth, 0), nullptr);
  struct Case {
    int mode;
    double yaw, bank;
    double headingOffset, rollOffset;
  };
  const Case cases[] = {
      {4, 30, 10, 32, 10},    // Drones
      {4, -12, -25, -17, -25},
      {4, 0, 0, 0, 0},
      {3, 30, 10, 0, 0},      // Simple: the same track, no drone attitude
      {0, 30, 10, 0, 0},      // Automatic
  };
  ProjectSettings& p = projectSettings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    p.cameraMode = static_cast<uint8_t>(c.mode);
    p.mainTab = 0;
    p.cameraViewOn = 0;
    setViewpointClamped(48, 4, rangeToInternalDistance(3.0e5), 20, 70, 3, true);
    double before[6];
    view(before);
    headObjectYaw = c.yaw;
    headObjectRoll = c.bank;
    setControlValue(mainControls, ctl::CameraViewSwitch, 1);
    onFrameControl(Toggle, ctl::CameraViewSwitch);
    ASSERT_EQ(p.cameraViewOn, 1);
    ASSERT_EQ(cameraFlight.active, 1);
    EXPECT_NEAR(cameraFlight.from[3], before[3] + c.headingOffset, 1e-6);
    EXPECT_NEAR(cameraFlight.from[5], before[5] + c.rollOffset, 1e-6);
    EXPECT_NEAR(cameraFlight.from[0], before[0], 1e-6);
    EXPECT_NEAR(cameraFlight.to[0], cameraLatitude, 1e-9);
    EXPECT_NEAR(cameraFlight.to[3], cameraHeading, 1e-9);
    EXPECT_NEAR(cameraFlight.to[5], cameraRoll, 1e-9);

    // Off again, from the view the switch left: the offsets come off.
    double shown[6];
    view(shown);
    headObjectYaw = c.yaw;
    headObjectRoll = c.bank;
    setControlValue(mainControls, ctl::CameraViewSwitch, 0);
    onFrameControl(Toggle, ctl::CameraViewSwitch);
    EXPECT_EQ(p.cameraViewOn, 0);
    EXPECT_NEAR(cameraFlight.from[3], shown[3] - c.headingOffset, 1e-6);
    EXPECT_NEAR(cameraFlight.from[5], shown[5] - c.rollOffset, 1e-6);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(cameraFlight.to[k], editorViewBeforeCameraView[k], 1e-9);
    cameraFlight.active = 0;
  }
  EXPECT_EQ(boxesShown, 0);
}

// In a Drones project the attitude comes from route 1's head object as the film evaluates it:
// heading east along the route, banked by its roll track.
TEST_F(WiringView, TheDroneAttitudeOfTheSwitchIsTheHeadObjects) {
  const std::u16string picture = platform::utf8ToUtf16(wiring_test::gfxFolder() + "/markers/none.png");
  Waypoint* first = addPoint(0, 0, 50, 0, 0);
  addPoint(0, 8, 50, 1, 100);
  first->headObjectKind = 2;
  first->headAutoDirection = 1;
  first->headAutoRotate = 0;
  platform::u16ToArray(first->headImage, picture);
  keyTracks[0].tracks[13].keys[0].value = 8;  // bank
  keyTracks[0].tracks[13].keys[1].value = 8;
  ProjectSettings& p = projectSettings;
  p.rollMovementOn = 1;
  p.cameraMode = 4;
  p.mainTab = 0;
  computeAllSlotTiming();
  ASSERT_NE(addRouteObject(earth, 0), nullptr);
  ASSERT_GE(createAllSceneObjects(1, 1, 1), 0);
  ASSERT_NE(headObjects[0][0], nullptr);
  playPosition = 50;
  setAnimationFrame(100, 0);
  EXPECT_NEAR(headObjectYaw, 90, 5) << "the head object heads east";
  EXPECT_NEAR(headObjectRoll, 8, 1e-9);
  const double yaw = headObjectYaw, bank = headObjectRoll;
  setViewpointClamped(48, 4, rangeToInternalDistance(3.0e5), 20, 70, 3, true);
  double before[6];
  view(before);
  setControlValue(mainControls, ctl::CameraViewSwitch, 1);
  onFrameControl(Toggle, ctl::CameraViewSwitch);
  ASSERT_EQ(p.cameraViewOn, 1);
  EXPECT_NEAR(cameraFlight.from[3], before[3] + yaw + bank / 5, 1e-6);
  EXPECT_NEAR(cameraFlight.from[5], before[5] + bank, 1e-6);
}

// The side panel's view highlight (the Objects tab with a current free object) and the
// commands that clear the view's selection take the highlight off the object they forget.
TEST_F(WiringView, TheViewSelectionFollowsTheCurrentFreeObjectWithItsHighlight) {
  const std::u16string picture =
      platform::utf8ToUtf16(wiring_test::gfxFolder() + "/markers/none.png");
  TLV::Object* node = undoHooks.createPictureObject(picture.c_str(), 0);
  ASSERT_NE(node, nullptr);
  ProjectSettings& p = projectSettings;
  freeObjectNodes[0] = node;
  freeObjects[0].kind = 1;
  p.freeObjectCount = 1;
  p.currentFreeObject = 0;
  TLV::ViewInteraction& view = *earth->getInteraction();

  selectCurrentFreeItem(4);
  EXPECT_EQ(view.selected, node);
  EXPECT_EQ(node->highlightState, TLV::HighlightSelected);

  // Forgetting the selection takes its highlight off, through the view's own call (the main
  // window and the engine leaving the playback call it) and the model's hook.
  using Clear = void (*)();
  for (Clear clear : {&clearViewInteraction, modelHooks.clearViewInteraction}) {
    selectCurrentFreeItem(4);
    ASSERT_EQ(node->highlightState, TLV::HighlightSelected);
    clear();
    EXPECT_EQ(view.selected, nullptr);
    EXPECT_EQ(view.hovered, nullptr);
    EXPECT_EQ(node->highlightState, TLV::HighlightNone);
  }

  // Undo selects through the same view selection: a new selection, then none.
  undoHooks.selectInView(node, false);
  EXPECT_EQ(node->highlightState, TLV::HighlightSelected);
  undoHooks.selectInView(nullptr, true);
  EXPECT_EQ(node->highlightState, TLV::HighlightNone);

  // A free object without a scene node leaves the selection as it was.
  undoHooks.selectInView(node, false);
  freeObjectNodes[0] = nullptr;
  selectCurrentFreeItem(4);
  EXPECT_EQ(view.selected, node);
  undoHooks.selectInView(nullptr, true);
  freeObjectNodes[0] = node;  // the tear-down releases it with the project's scene
}

// Early in the start-up there is no globe yet: the engine reads the project's saved editor
// view (at least range 500), never undefined values.
TEST(WiringWithoutGlobe, TheEngineReadsTheSavedViewBeforeTheGlobeExists) {
  wireServices();
  ASSERT_EQ(globeScene, nullptr);
  ProjectSettings& p = projectSettings;
  p.savedViewLatitude = 12;
  p.savedViewLongitude = -70;
  p.savedViewDistance = 100;
  p.savedViewHeading = 45;
  p.savedViewPitch = 80;
  p.savedViewRoll = 2;
  double v[6] = {-1, -1, -1, -1, -1, -1};
  readViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
  const double expected[6] = {12, -70, 500, 45, 80, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k], expected[k]) << k;
}

}  // namespace
