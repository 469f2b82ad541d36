// Dragging in the 3D view on a project without a viewer: a waypoint drag records exactly one
// undo step and keeps the longitude key within half a turn of the previous point; a horizontal
// drag turns a free object about the axis the modifier keys choose; a picked scene object is
// classified by what it belongs to; selection and hover highlights follow their rules.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "globe/view_picks.h"
#include "gui/gui_window.h"
#include "model/free_objects.h"
#include "routes/view_picking.h"
#include "tests/routes/route_test_support.h"

namespace {

using routetest::RouteProject;

struct ViewDrag : RouteProject {
  void SetUp() override {
    RouteProject::SetUp();
    resetViewDragHooks();
    viewDrag = ViewDragState{};
  }
  void TearDown() override {
    resetViewDragHooks();
    viewDrag = ViewDragState{};
    RouteProject::TearDown();
  }
};

TEST_F(ViewDrag, OneDragRecordsOneUndoStepAndUndoPutsThePointBack) {
  makeRoute(3);
  projectSettings.currentPoint[0] = 1;
  const double lon = keyTracks[0].tracks[0].keys[1].value;
  const double lat = keyTracks[0].tracks[1].keys[1].value;
  const int32_t before = undoCount;
  viewDrag.dragUndoPending = 1;
  ASSERT_TRUE(moveDraggedWaypoint(46.0, 11.0));
  ASSERT_TRUE(moveDraggedWaypoint(47.0, 12.0));
  ASSERT_TRUE(moveDraggedWaypoint(48.0, 13.0));
  EXPECT_EQ(undoCount, before + 1);
  EXPECT_EQ(viewDrag.dragUndoPending, 0);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 15);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 13.0);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[1].keys[1].value, 48.0);
  double cLat = 0, cLon = 0;
  ASSERT_TRUE(routeItineraries[0]->getControlPoint(1, cLat, cLon));
  EXPECT_DOUBLE_EQ(cLat, 48.0);
  EXPECT_DOUBLE_EQ(cLon, 13.0);
  undoLastStep();
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, lon);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[1].keys[1].value, lat);
}

TEST_F(ViewDrag, DraggedLongitudeIsUnwrappedAgainstThePreviousPointOnly) {
  makeRoute(2);
  // The first point is never unwrapped.
  projectSettings.currentPoint[0] = 0;
  ASSERT_TRUE(moveDraggedWaypoint(45.0, 170.0));
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[0].value, 170.0);
  // Across the date line the second point stays within half a turn of the first.
  projectSettings.currentPoint[0] = 1;
  ASSERT_TRUE(moveDraggedWaypoint(45.0, -175.0));
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 185.0);
  ASSERT_TRUE(moveDraggedWaypoint(45.0, 160.0));
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 160.0);
}

TEST_F(ViewDrag, NoCurrentWaypointOrRouteMovesNothing) {
  EXPECT_FALSE(moveDraggedWaypoint(1.0, 2.0));
  makeRoute(2);
  projectSettings.currentPoint[0] = -1;
  EXPECT_FALSE(moveDraggedWaypoint(1.0, 2.0));
  projectSettings.currentPoint[0] = 5;
  EXPECT_FALSE(moveDraggedWaypoint(1.0, 2.0));
}

// A stand-in scene object that is never drawn: the drags only call its setters.
TLV::Object* fakeObject() {
  static TLV::Object* made = nullptr;
  if (!made) made = new TLV::Object(nullptr);
  return made;
}

// The main window whose input bits say which modifier keys are held; no window system is
// needed for that.
struct HeldKeys {
  explicit HeldKeys(uint32_t bits) {
    window.inputBits = bits;
    kept = mainWindow;
    mainWindow = &window;
  }
  ~HeldKeys() { mainWindow = kept; }
  GuiWindow window;
  GuiWindow* kept;
};

TEST_F(ViewDrag, HorizontalDragTurnsTheItemAboutTheAxisOfTheModifiers) {
  HeldKeys held(0);
  viewDragHooks.viewSize = [](int32_t& w, int32_t& h) { w = 720, h = 360; };
  projectSettings.mainTab = 1;
  projectSettings.currentFreeObject = 0;
  FreeObject& item = freeObjects[0];
  item.rotX = item.rotY = item.rotZ = 0;
  viewDrag.draggedObject = fakeObject();
  viewDrag.dragKind = 4;
  struct Case {
    uint32_t bits;
    int dx;
    double x, y, z;
  };
  // A drag across the view turns the item once: 720 px wide, 360 px high.
  const Case cases[] = {{0, 180, 0, 0, 90}, {2, 360, 0, 180, 90}, {1, 90, 90, 180, 90},
                        {3, -720, 90, -180, 90}};
  for (const Case& c : cases) {
    held.window.inputBits = c.bits;
    rotateObjectByDrag(c.dx);
    EXPECT_DOUBLE_EQ(item.rotX, c.x) << c.bits;
    EXPECT_DOUBLE_EQ(item.rotY, c.y) << c.bits;
    EXPECT_DOUBLE_EQ(item.rotZ, c.z) << c.bits;
  }
  // On another tab the grabbed object does not turn.
  projectSettings.mainTab = 2;
  rotateObjectByDrag(100);
  EXPECT_DOUBLE_EQ(item.rotX, 90);
}

TEST_F(ViewDrag, CtrlDragOfAFreeObjectChangesItsSizeOnly) {
  HeldKeys held(InputCtrl);
  projectSettings.mainTab = 1;
  projectSettings.currentFreeObject = 0;
  FreeObject& item = freeObjects[0];
  item.size = 50;
  item.longitude = 3, item.latitude = 4;
  viewDrag.draggedObject = fakeObject();
  viewDrag.dragKind = 4;
  dragWaypoint(10, 10, 7);
  EXPECT_EQ(item.size, 57);
  EXPECT_DOUBLE_EQ(item.longitude, 3);
  EXPECT_DOUBLE_EQ(item.latitude, 4);
}

TEST_F(ViewDrag, PickedObjectsAreClassifiedByWhatTheyBelongTo) {
  makeRoute(2);
  auto* stopObject = reinterpret_cast<TLV::Object*>(0x1000);
  auto* stopText = reinterpret_cast<TLV::Object*>(0x2000);
  auto* freeObject = reinterpret_cast<TLV::Object*>(0x3000);
  auto* freeText = reinterpret_cast<TLV::Object*>(0x4000);
  auto* head = reinterpret_cast<TLV::Object*>(0x5000);
  TLV::Object* savedStop = stopoverObjects[0][1];
  TLV::Object* savedText = stopoverTexts[0][1];
  TLV::Object* savedHead = headObjects[0][0];
  stopoverObjects[0][1] = stopObject;
  stopoverTexts[0][1] = stopText;
  headObjects[0][0] = head;
  freeObjectNodes[7] = freeObject;
  freeTextNodes[9] = freeText;
  static int refreshed = 0;
  refreshed = 0;
  viewDragHooks.refreshSidePanel = [] { ++refreshed; };
  const std::vector<std::pair<TLV::Object*, int32_t>> cases = {
      {stopObject, 1}, {stopText, 2}, {freeObject, 4}, {freeText, 8},
      {head, 0},       {routeItineraries[0], 0}, {nullptr, 0}};
  for (const auto& [object, kind] : cases) EXPECT_EQ(classifyPick(object, 0), kind);
  EXPECT_EQ(refreshed, 0);
  projectSettings.currentPoint[0] = 0;
  EXPECT_EQ(classifyPick(stopText, 1), 2);
  EXPECT_EQ(projectSettings.currentPoint[0], 1);
  EXPECT_EQ(classifyPick(freeObject, 1), 4);
  EXPECT_EQ(projectSettings.currentFreeObject, 7);
  EXPECT_EQ(classifyPick(freeText, 1), 8);
  EXPECT_EQ(projectSettings.currentFreeText, 9);
  EXPECT_EQ(refreshed, 3);
  stopoverObjects[0][1] = savedStop;
  stopoverTexts[0][1] = savedText;
  headObjects[0][0] = savedHead;
  freeObjectNodes[7] = nullptr;
  freeTextNodes[9] = nullptr;
}

// The highlight state each object was last given.
std::map<TLV::Object*, int>& looks() {
  static std::map<TLV::Object*, int> shown;
  return shown;
}

TEST(ViewHighlight, SelectionAndHoverFollowTheirRules) {
  viewPickHooks.setHighlight = [](TLV::Object* o, int state) { looks()[o] = state; };
  auto* a = reinterpret_cast<TLV::Object*>(0x10);
  auto* b = reinterpret_cast<TLV::Object*>(0x20);
  TLV::ViewInteraction vi;
  // Selecting the hovered object and then hovering another leaves the first Selected.
  TLV::hoverObject(vi, a);
  TLV::selectObject(vi, a);
  EXPECT_EQ(looks()[a], 1);
  TLV::hoverObject(vi, b);
  EXPECT_EQ(looks()[a], 1);
  EXPECT_EQ(looks()[b], 2);
  // Hovering none while the selection is hovered puts it back to Selected.
  TLV::hoverObject(vi, a);
  EXPECT_EQ(looks()[a], 2);
  EXPECT_EQ(looks()[b], 0);
  TLV::hoverObject(vi, nullptr);
  EXPECT_EQ(looks()[a], 1);
  // Selecting another while the old selection is hovered resets it and forgets the hover.
  TLV::hoverObject(vi, a);
  TLV::selectObject(vi, b);
  EXPECT_EQ(looks()[a], 0);
  EXPECT_EQ(looks()[b], 1);
  EXPECT_EQ(vi.hovered, nullptr);
  TLV::selectObject(vi, nullptr);
  EXPECT_EQ(looks()[b], 0);
  EXPECT_EQ(vi.selected, nullptr);
  resetViewPickHooks();
}

}  // namespace
