// The Objects tab's commands on a main window in memory, with the dialogs answered by the
// test: fades of one second at the frame rate, a free picture's record, deleting from the
// middle of the list, the full table, step buttons at their limits, position steps, links.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "animation/scene_objects.h"
#include "app/object_commands.h"
#include "app/tab_commands.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "gui/control_access.h"
#include "gui/file_dialog.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "scene/object3d.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// The path the stubbed picture dialog hands back; while it is empty, that dialog counts as
// cancelled.
std::u16string pictureToChoose;
// Text ids of the questions asked, in order, so a test can check which question came, how often,
// and that none came at all.
std::vector<int32_t> questions;
// What the stubbed question box returns: 1 is Yes, 2 is No, and adding 8 means the "Do not show
// again" box was ticked.
int32_t answer = 1;

bool choosePicture(char16_t* path) {
  if (pictureToChoose.empty()) return false;
  platform::u16ToArray(path, fileDialogPathSize, pictureToChoose);
  return true;
}
int32_t ask(int32_t text, int32_t) {
  questions.push_back(text);
  return answer;
}
// Returning 0 stands for a cancelled object selection; the reference is left as it was.
int32_t cancelObject(PoolObjectRef*, int32_t, double, double) { return 0; }
int32_t keepTint(uint32_t*) { return 0; }

// Writes a 16 x 12 PNG and returns its path. The file name matters: the static picture test
// expects it as the new object's display name.
std::string writePhoto() {
  const std::string folder = mainWindowOutputFolder() + "/../../test-scratch/app";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/photo.png";
  FIBITMAP* image = FreeImage_Allocate(16, 12, 24);
  FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
  FreeImage_Unload(image);
  return path;
}

// The commands work on global tables and settings, so each test starts from values set here and
// its waypoints, objects and pages are taken out again afterwards.
class ObjectCommands : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    registerObjectPages();
    objectCommandDialogs = {cancelObject, choosePicture, ask, keepTint};
    pictureToChoose.clear();
    questions.clear();
    answer = 1;
    undoCount = 0;
    // The delete test leaves a question switched off; without this reset, later tests that expect
    // that question would not see it.
    preferences.suppressedQuestions = 0;
    // Step buttons for a size overwrite this value, and new pictures are expected to start at 100.
    nextObjectSize = 100;
    projectSettings.frameRate = 25;
    projectSettings.mainTab = TabObjects;
  }
  void TearDown() override {
    for (int32_t i = 0; i < slotPointCount(0); ++i) {
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    // Cleared only after the loop, whose bound is the number of points in the slot; clearing it
    // first would leave the waypoints unreleased.
    keyTracks[0].tracks[0].count = 0;
    // Goes from the last object down, so the count matches the remaining entries after each round.
    // The scene node is removed before its pointer is dropped.
    while (projectSettings.freeObjectCount > 0) {
      const int32_t last = projectSettings.freeObjectCount - 1;
      removeSceneObject(freeObjectNodes[last]);
      freeObjectNodes[last] = nullptr;
      freeObjects[last] = FreeObject{};
      projectSettings.freeObjectCount = int16_t(last);
    }
    projectSettings.currentFreeObject = -1;
    for (int32_t page = 0; page < 4; ++page) registerSidePanelPage(TabObjects, page, nullptr);
    MainWindowFixture::TearDown();
  }

  // Appends a stopover waypoint to slot 0 and makes it the current point. The reference stays
  // valid when more are added, because the table holds pointers to separately allocated waypoints.
  Waypoint& addStopover() {
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    waypoints[0][n]->stopover = 1;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
    return *waypoints[0][n];
  }

  // Writes a record straight into the table and makes it current, without running a command, so it
  // adds no undo step. A screen value of 1 fixes the object to the screen, 0 puts it on the globe.
  FreeObject& addRecord(const std::u16string& name, int16_t screen = 0) {
    const int32_t n = projectSettings.freeObjectCount;
    FreeObject& o = freeObjects[n];
    o = FreeObject{};
    o.screenFixed = screen;
    o.size = 100;
    // -1 means not linked to any waypoint; the link test starts from this value and returns to it.
    o.linkedPointId = -1;
    o.panelState = -1;
    platform::u16ToArray(o.object.displayName, name);
    projectSettings.freeObjectCount = int16_t(n + 1);
    projectSettings.currentFreeObject = int16_t(n);
    return o;
  }

  // A press with a combo's or knob's final value, or a release of a button.
  void choose(ControlId id, int32_t value) {
    // The value goes into the control first, since the command is passed only the control's id. A
    // failed assertion below leaves this helper, not the calling test.
    selectComboValue(mainControls, id, value);
    ASSERT_TRUE(onObjectCommand(Combo, id)) << id;
  }
  // The command must report the id as handled even when it changes nothing, as with a cancelled
  // dialog or a step button at its limit.
  void press(ControlId id) { ASSERT_TRUE(onObjectCommand(Button, id)) << id; }
};

// One second at 29.97 frames per second is expected as 30 frames, so the rate is rounded;
// truncation would give 29.
TEST_F(ObjectCommands, ChosenFadeEffectLastsOneSecondAtTheFrameRate) {
  const struct {
    double rate;
    int16_t frames;
  } rates[] = {{25, 25}, {29.97, 30}};
  Waypoint& p = addStopover();
  addStopover();
  // Adding the second stopover made it current, so the index goes back to 0 for the commands to
  // act on p.
  projectSettings.currentPoint[0] = 0;
  FreeObject& o = addRecord(u"object");
  for (const auto& r : rates) {
    SCOPED_TRACE(r.rate);
    projectSettings.frameRate = r.rate;
    // Stopover object: every choice sets the time again.
    choose(800, 1);
    EXPECT_EQ(p.stopoverFadeInTime, r.frames);
    // 7 matches neither expected time, so the next choice must really write the time again.
    p.stopoverFadeInTime = 7;
    choose(800, 2);
    EXPECT_EQ(p.stopoverFadeInTime, r.frames);
    choose(800, 0);
    EXPECT_EQ(p.stopoverFadeInTime, 0);
    // Head object: from Off one second, between effects the time stays, Off gives 0.
    p.departureEffect = 0;
    choose(850, 1);
    EXPECT_EQ(p.departurePause, r.frames);
    // Here the marker 7 has to survive: going from effect 1 to effect 2 is not a change from Off.
    p.departurePause = 7;
    choose(850, 2);
    EXPECT_EQ(p.departurePause, 7);
    choose(850, 0);
    EXPECT_EQ(p.departurePause, 0);
    // Free object.
    choose(936, 3);
    EXPECT_EQ(o.fadeOutTime, r.frames);
    EXPECT_EQ(o.fadeOutKind, 3);
  }
}

TEST_F(ObjectCommands, StaticPictureGetsItsDocumentedRecord) {
  const struct {
    double rate;
    int16_t frames;
  } rates[] = {{25, 25}, {29.97, 30}};
  pictureToChoose = platform::utf8ToUtf16(writePhoto());
  for (const auto& r : rates) {
    projectSettings.frameRate = r.rate;
    choose(944, 3);  // "Image object (static)"
    press(901);
    // New objects are appended, so the one just made is the last record.
    const int32_t n = projectSettings.freeObjectCount - 1;
    ASSERT_GE(n, 0);
    const FreeObject& o = freeObjects[n];
    EXPECT_EQ(o.kind, 1);
    EXPECT_EQ(o.size, 100);
    EXPECT_EQ(o.screenFixed, 1);
    EXPECT_EQ(o.linkedPointId, -1);
    EXPECT_EQ(std::u16string(o.object.displayName), u"photo.png");
    EXPECT_EQ(o.longitude, 50.0);
    EXPECT_EQ(o.latitude, 50.0);
    EXPECT_EQ(o.altitude, 0.0);
    EXPECT_EQ(o.panelState, -1);
    EXPECT_EQ(o.fadeInTime, r.frames);
    EXPECT_EQ(o.fadeOutTime, r.frames);
    EXPECT_EQ(o.fadeInKind, 0);
    EXPECT_EQ(o.stopTime, 0);
    EXPECT_EQ(o.fadeOutKind, 0);
    EXPECT_EQ(o.baseSize, 100.0);
    EXPECT_EQ(projectSettings.currentFreeObject, n);
  }
  EXPECT_EQ(projectSettings.freeObjectCount, 2);
  // Each added picture is one undo step.
  EXPECT_EQ(undoCount, 2);
  // A dynamic picture lies on the globe at altitude 100.
  choose(944, 1);
  press(901);
  const FreeObject& dynamic = freeObjects[projectSettings.freeObjectCount - 1];
  EXPECT_EQ(dynamic.screenFixed, 0);
  EXPECT_EQ(dynamic.altitude, 100.0);
}

// SetUp left the picture path empty, so the dialog stub returns false. The command must then stop
// before it pushes an undo step.
TEST_F(ObjectCommands, CancelledPictureDialogAddsNothing) {
  choose(944, 3);
  press(901);
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_EQ(undoCount, 0);
}

TEST_F(ObjectCommands, DeletingAMiddleObjectKeepsTheOrderOfTheOthers) {
  for (const char16_t* name : {u"first", u"second", u"third", u"fourth"}) addRecord(name);
  // With index 1 current, "second" goes and the later records move down one place: "third" from 2
  // to 1, "fourth" from 3 to 2. Index 1 stays current and now means "third".
  projectSettings.currentFreeObject = 1;
  press(902);
  ASSERT_EQ(projectSettings.freeObjectCount, 3);
  EXPECT_EQ(std::u16string(freeObjects[0].object.displayName), u"first");
  EXPECT_EQ(std::u16string(freeObjects[1].object.displayName), u"third");
  EXPECT_EQ(std::u16string(freeObjects[2].object.displayName), u"fourth");
  // The place freed at the end is blanked, so no second copy of "fourth" stays behind the count.
  EXPECT_EQ(freeObjects[3].object.displayName[0], 0);
  EXPECT_EQ(projectSettings.currentFreeObject, 1);
  EXPECT_EQ(questions, std::vector<int32_t>{419});
  // The last one: the current object moves to the new last.
  projectSettings.currentFreeObject = 2;
  press(902);
  // Three objects had indices 0 to 2; after deleting index 2 the list ends at 1, so keeping 2
  // would point past it.
  EXPECT_EQ(projectSettings.currentFreeObject, 1);
}

TEST_F(ObjectCommands, DeleteAnsweredNoKeepsTheObjectAndTickedBoxIsRemembered) {
  addRecord(u"kept");
  answer = 2;  // No
  press(902);
  EXPECT_EQ(projectSettings.freeObjectCount, 1);
  answer = 1 | 8;  // Yes with "Do not show again"
  press(902);
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_NE(preferences.suppressedQuestions & kAskRemoveFreeObject, 0u);
  addRecord(u"unasked");
  // The two earlier deletions each recorded a question; they are dropped so that the check below
  // sees only this deletion, which must go ahead unasked.
  questions.clear();
  press(902);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
}

TEST_F(ObjectCommands, FullTableAddsNothingAndPushesNoUndoStep) {
  projectSettings.freeObjectCount = kMaxFreeObjects;
  pictureToChoose = platform::utf8ToUtf16(writePhoto());
  choose(944, 3);
  press(901);
  EXPECT_EQ(projectSettings.freeObjectCount, kMaxFreeObjects);
  EXPECT_EQ(undoCount, 0);
  // One place below the limit the same press succeeds and fills the last index, which shows that
  // the refusal above came from the full table.
  projectSettings.freeObjectCount = kMaxFreeObjects - 1;
  press(901);
  EXPECT_EQ(projectSettings.freeObjectCount, kMaxFreeObjects);
  EXPECT_EQ(undoCount, 1);
  // Only the last entry was made by a command; the others are just counted. It is removed by hand
  // and the count set to 0, so TearDown does not walk the whole table.
  removeSceneObject(freeObjectNodes[kMaxFreeObjects - 1]);
  freeObjectNodes[kMaxFreeObjects - 1] = nullptr;
  freeObjects[kMaxFreeObjects - 1] = FreeObject{};
  projectSettings.freeObjectCount = 0;
}

TEST_F(ObjectCommands, StepButtonAtItsLimitPushesAnUndoStepAndChangesNothing) {
  Waypoint& p = addStopover();
  p.stopoverStopTime = 15000;
  p.stopoverObjectRotX = -180;
  press(810);
  EXPECT_EQ(p.stopoverStopTime, 15000);
  press(537);
  EXPECT_EQ(p.stopoverObjectRotX, -180);
  // Both presses at a limit pushed a step although neither value moved.
  EXPECT_EQ(undoCount, 2);
  press(809);
  EXPECT_EQ(p.stopoverStopTime, 14999);
  press(524);  // size plus also sets the size of the next object
  EXPECT_EQ(p.stopoverObjectSize, 1);
  // The next size takes over the object's new size, 1, rather than stepping its own 100.
  EXPECT_EQ(nextObjectSize, 1);
}

// A knob press stores the knob's value with the knob's undo step, except the stop times', whose
// knob stores nothing; only a step of the size sets the size of the next new object.
TEST_F(ObjectCommands, KnobPressesStoreTheirValueButTheStopTimes) {
  Waypoint& p = addStopover();
  FreeObject& o = addRecord(u"pressed");
  // 40 differs from the 99 that the stop time knobs are set to, so a stored value would show.
  p.stopoverStopTime = 40;
  o.stopTime = 40;
  o.size = 60;
  const struct {
    int32_t page, knob, value, undo;
    std::function<double()> field;
  } cases[] = {
      {PageHeadObject, 620, 90, 126, [] { return keyTracks[0].tracks[9].keys[0].value; }},
      {PageStopoverObject, 529, 2550, 74, [&] { return p.stopoverObjectDistance; }},
      {PageStopoverObject, 522, 70, 72, [&] { return double(p.stopoverObjectSize); }},
      {PageStopoverObject, 801, 12, 82, [&] { return double(p.stopoverFadeInTime); }},
      {PageStopoverObject, 808, 99, 0, [&] { return double(p.stopoverStopTime); }},
      {PageFreeObjects, 916, -33, 148, [&] { return o.rotX; }},
      {PageFreeObjects, 904, 80, 143, [&] { return double(o.size); }},
      {PageFreeObjects, 937, 15, 172, [&] { return double(o.fadeOutTime); }},
      {PageFreeObjects, 940, 99, 0, [&] { return double(o.stopTime); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.knob);
    // The knob has to exist before it can be set, so its page is selected and the side panel
    // refreshed first.
    projectSettings.objectsPage = int16_t(c.page);
    refreshSidePanel();
    ASSERT_NE(controlById(mainControls, c.knob), nullptr);
    const double before = c.field();
    const int32_t steps = undoCount;
    setKnobValue(mainControls, c.knob, c.value);
    onObjectCommand(RotaryKnob, c.knob);
    if (c.undo == 0) {
      EXPECT_EQ(c.field(), before);
      EXPECT_EQ(undoCount, steps);
    } else {
      EXPECT_EQ(c.field(), c.value);
      ASSERT_EQ(undoCount, steps + 1);
      EXPECT_EQ(undoHistory[undoCount - 1].action, c.undo);
    }
  }
  // Knob 904 has set an object's size to 80 by now, yet the size for new objects is still 100. The
  // button below steps 80 to 79 and does pass it on.
  EXPECT_EQ(nextObjectSize, 100);
  press(905);
  EXPECT_EQ(o.size, 79);
  EXPECT_EQ(nextObjectSize, 79);
}

TEST_F(ObjectCommands, ScreenAndGlobePositionsStepByTheirUnits) {
  FreeObject& screen = addRecord(u"screen", 1);
  // 100 is the upper limit for a screen position, so the plus step leaves it alone; the minus step
  // is 0.01 and gives 99.99.
  screen.longitude = 100;
  press(909);
  EXPECT_EQ(screen.longitude, 100.0);
  press(908);
  EXPECT_DOUBLE_EQ(screen.longitude, 99.99);
  FreeObject& globe = addRecord(u"globe");
  // One arc minute short of 180 degrees: the first step reaches 10800 / 60 = 180 and the second
  // stays there.
  globe.longitude = 10799.0 / 60;
  press(909);
  EXPECT_DOUBLE_EQ(globe.longitude, 180.0);
  press(909);
  EXPECT_DOUBLE_EQ(globe.longitude, 180.0);
  // 10.51 degrees are 630.6 arc minutes, cut to 630 and stepped to 631. Without the cut the result
  // would be 631.6 / 60.
  globe.latitude = 10.51;  // not a whole arc minute: truncated, then one step
  press(912);
  EXPECT_DOUBLE_EQ(globe.latitude, 631.0 / 60);
}

TEST_F(ObjectCommands, FaceCameraZeroesTheRotationsAndOffKeepsThem) {
  FreeObject& o = addRecord(u"turning");
  o.rotX = 10;
  o.rotY = 20;
  o.rotZ = 30;
  choose(945, 2);
  EXPECT_EQ(o.rotX + o.rotY + o.rotZ, 0.0);
  o.rotX = 5;
  choose(945, 0);
  EXPECT_EQ(o.rotX, 5.0);
  Waypoint& p = addStopover();
  // The head object's rotation lies in a key track, not in the waypoint, and facing the camera
  // must zero it there too.
  keyTracks[0].tracks[12].keys[0].value = 45;
  choose(643, 1);
  EXPECT_EQ(keyTracks[0].tracks[12].keys[0].value, 0.0);
  EXPECT_EQ(p.headAutoRotate, 1);
}

TEST_F(ObjectCommands, LinkNeedsARouteOfTwoWaypoints) {
  addRecord(u"linked");
  // With a single waypoint the command only shows text 429 and the object stays unlinked.
  addStopover();
  press(926);
  EXPECT_EQ(questions, std::vector<int32_t>{429});
  EXPECT_EQ(freeObjects[0].linkedPointId, -1);
  Waypoint& second = addStopover();
  // The link stores the current waypoint's id, not its index; 77 cannot be mistaken for index 1.
  second.pointId = 77;
  questions.clear();
  press(926);
  EXPECT_EQ(questions, std::vector<int32_t>{196});
  EXPECT_EQ(freeObjects[0].linkedPointId, 77);
  EXPECT_EQ(freeObjects[0].panelState, 0);
  press(927);
  EXPECT_EQ(freeObjects[0].linkedPointId, -1);
}

// The switch and the stored flag are opposites: switch 0 stores 1, switch 1 stores 0.
TEST_F(ObjectCommands, HeadAnimationSwitchStoresItsInverse) {
  Waypoint& p = addStopover();
  setControlValue(mainControls, ctl::HeadObjectStopAtStopoverSwitch, 0);  // "Stop at stopover"
  press(647);
  EXPECT_EQ(p.headAnimationStops, 1);
  setControlValue(mainControls, ctl::HeadObjectStopAtStopoverSwitch, 1);
  press(647);
  EXPECT_EQ(p.headAnimationStops, 0);
}

TEST_F(ObjectCommands, CancelledSelectionRemovesTheShownObjectAndBuildsNone) {
  Waypoint& p = addStopover();
  p.stopoverObjectKind = 1;
  press(521);
  EXPECT_EQ(stopoverObjects[0][0], nullptr);
  // Unlike a cancelled picture dialog, a cancelled object selection still leaves one undo step.
  EXPECT_EQ(undoCount, 1);
}

// Stands in for loading a catalogue object: an empty object name gives no model, any other name a
// new empty one, so the test needs no object files.
TLV::Object3D* fakeModel(const PoolObjectRef& ref, int32_t) {
  if (ref.objectName[0] == 0) return nullptr;
  return new TLV::Object3D(nullptr, false, false, 0, 0, 0, 0, 0, 0);
}

TEST_F(ObjectCommands, DragAndDropInsertAndDeleteAreEachOneUndoStep) {
  sceneObjectHooks.loadPoolObject = fakeModel;
  catalogueSelection = PoolObjectRef{};
  platform::u16ToArray(catalogueSelection.packName, u"travel");
  platform::u16ToArray(catalogueSelection.objectName, u"bus");
  platform::u16ToArray(catalogueSelection.displayName, u"Bus");
  // The insert command takes its object from the catalogue selection through this pointer, so the
  // selection is filled in first.
  editedPoolObjectRef = &catalogueSelection;
  projectSettings.objectsPage = PageDragAndDrop;
  projectSettings.frameRate = 29.97;
  press(3712);
  press(3712);
  ASSERT_EQ(projectSettings.freeObjectCount, 2);
  EXPECT_EQ(undoCount, 2);
  EXPECT_EQ(freeObjects[1].fadeInTime, 30);
  EXPECT_EQ(projectSettings.currentFreeObject, 1);
  // Deleting asks, is recorded, and leaves the other object current.
  press(3713);
  EXPECT_EQ(questions, std::vector<int32_t>{419});
  EXPECT_EQ(projectSettings.freeObjectCount, 1);
  EXPECT_EQ(undoCount, 3);
  // Of the objects 0 and 1 the current one, 1, was deleted, so the current index drops to 0.
  EXPECT_EQ(projectSettings.currentFreeObject, 0);
  // The particle switch is recorded too.
  freeObjects[0].object.flags |= 0x4000;
  setControlValue(mainControls, ctl::DragDropLinkSwitch, 1);
  press(3705);
  EXPECT_NE(freeObjects[0].object.flags & 0x8000, 0u);
  EXPECT_EQ(undoCount, 4);
  // The hooks are global; resetting them keeps the fake loader out of later tests.
  resetSceneObjectHooks();
}

}  // namespace
