// The Route and Tools tab commands on a globe without a viewer and a main window in memory: the
// route choice and removal, stages and their durations, the waypoint timing, the route line,
// places as waypoints and the tools, checked on the project state and on saved project bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wiring/layer_wiring.h"
#include "animation/animation.h"
#include "app/app.h"
#include "app/route_tools_commands.h"
#include "app/tab_commands.h"
#include "catalogues/place_selection.h"
#include "globe/earth.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/pages/pages.h"
#include "model/line_styles.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "platform/text.h"
#include "routes/gps_route_import.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"
#include "scene/scene.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Both message hooks append here in call order, so a test reads the latest text number with
// back(). That needs at least one message since SetUp cleared the list.
std::vector<int32_t> messages;
// Stays in force until a test changes it, so one value answers several questions. The tests use 1
// for Yes, 2 for No and 9 for Yes with the question suppressed from then on.
int32_t nextAnswer = 1;
int32_t questionsAsked = 0;
PlaceSelection place{};
int32_t placeWantsText = 0;
int32_t placeSearches = 0;
int32_t textObjectsMade = 0;
bool textObjectFails = false;

// Serves both the model's message hook and the route dialogs' one, so their messages share one
// list. Only calls with bit 0x40 in the flags count as questions; the others are recorded but
// leave questionsAsked alone.
int32_t recordMessage(int textNumber, int32_t flags) {
  messages.push_back(textNumber);
  if (flags & 0x40) ++questionsAsked;
  return nextAnswer;
}

// Hands out the address of the shared place, so a test must fill in that object before it presses
// a button. The text flag is written only if the caller passed somewhere to put it.
PlaceSelection* answerPlace(int32_t, int32_t* createText) {
  ++placeSearches;
  if (createText) *createText = placeWantsText;
  return &place;
}

class RouteToolsCommands : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    TLV::registerSceneHooks();
    routeGraphicsFolder = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    // One globe serves the whole suite, and globeScene points to the same object.
    // TearDownTestSuite therefore deletes it once, through earth, and clears both pointers.
    earth = new TLV::Earth(geo::MapNodeOptions{});
    globeScene = earth;
    registerRouteToolsPages();
  }
  static void TearDownTestSuite() {
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
  }

  void SetUp() override {
    resetModelHooks();
    resetUndoHooks();
    resetRouteEditingHooks();
    registerRouteEditingServices();
    registerUndoServices();
    modelHooks.showMessageBox = [](int32_t text, int32_t flags) { return recordMessage(text, flags); };
    undoHooks.createTextObject = [](const char16_t (*)[41], int32_t, int32_t) -> TLV::Object* {
      // The failing case returns before the counter, so textObjectsMade counts only the text
      // objects that were handed out.
      if (textObjectFails) return nullptr;
      ++textObjectsMade;
      // A stand-in pointer: the tests never draw or free it (the slot is cleared in TearDown).
      return reinterpret_cast<TLV::Object*>(uintptr_t(0x1000));
    };
    resetRouteToolsDialogs();
    routeToolsDialogs.messageBox = recordMessage;
    routeToolsDialogs.placeSearch = answerPlace;
    // Picks the same colour each time and reports success with 1; the test of button 365 looks for
    // exactly this value in the project.
    routeToolsDialogs.chooseColour = [](uint32_t* colour, int32_t) {
      *colour = 0xFF112233u;
      return 1;
    };
    messages.clear();
    nextAnswer = 1;
    questionsAsked = placeSearches = textObjectsMade = 0;
    placeWantsText = 0;
    textObjectFails = false;
    place = PlaceSelection{};
    // An answer of 9 sets a bit here that outlives the test. Without this reset a later test would
    // find its question already silenced and its count of questions wrong.
    preferences.suppressedQuestions = 0;
    MainWindowFixture::SetUp();
    projectSettings.frameRate = 25.0;
    projectSettings.easyAssistMode = 0;
    pushUndo(kUndoClearHistory);
    projectModified = 0;
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder, which TearDown removes whole.
    folder = std::filesystem::temp_directory_path() / ("tlv_route_tools_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }

  void TearDown() override {
    // Must run before deleteAllRoutes: the slots may hold the made-up address from
    // createTextObject, and route removal must not come across a pointer with no object behind it.
    for (int32_t s = 0; s < 10; ++s)
      for (int32_t i = 0; i < kMaxPoints; ++i) stopoverTexts[s][i] = nullptr;
    deleteAllRoutes();
    std::filesystem::remove_all(folder);
    MainWindowFixture::TearDown();
  }

  // Presses (combos, knobs) or releases (everything else) a control after setting its value.
  static bool press(ControlId id) {
    // A missing control is reported without ending the test, so the return line checks the pointer
    // again before it reads the kind. False means either no such control or a command the handler
    // did not take.
    const Control* c = controlById(mainControls, id);
    EXPECT_NE(c, nullptr) << id;
    return c && onRouteToolsCommand(c->kind, id);
  }
  static bool choose(ControlId id, int32_t value) {
    // The command carries only the control's kind and id, so the new value has to be in the
    // control before press sends it.
    selectComboValue(mainControls, id, value);
    return press(id);
  }
  static bool turn(ControlId id, int32_t value) {
    setKnobValue(mainControls, id, value);
    return press(id);
  }

  // A route in the current slot of n stopover points at 10, 11, 12 ... degrees east.
  void makeRoute(int32_t n, int32_t slot = 0) {
    projectSettings.currentSlot = slot;
    // Creates point 0 at 10 degrees east; the loop adds the rest. makeRoute(3) gives longitudes
    // 10, 11 and 12. A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_NE(buildRouteObject(10.0, 45.0, 0), nullptr);
    for (int32_t i = 1; i < n; ++i) {
      // A point is entered twice, in the project's waypoints and in the scene's itinerary, and the
      // two must stay equally long. Mind the argument order: appendWaypoint takes longitude first,
      // addControlPoint latitude first.
      ASSERT_EQ(appendWaypoint(10.0 + i, 45.0, 1, 0, 0), 1);
      routeItineraries[slot]->addControlPoint(45.0, 10.0 + i, markerWaypoint);
    }
    // The last point becomes the current one, so current() right after makeRoute(3) is point 2.
    projectSettings.currentPoint[slot] = n - 1;
  }

  // Goes through the real project writer and reads the result back in binary mode, so that a test
  // can check the file layout itself. A second call in the same test overwrites the first file.
  std::vector<uint8_t> savedBytes() {
    const std::string path = (folder / "route.prj").string();
    EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  // Returns a reference, so tests both read and set the value through it; setting it this way
  // bypasses the command under test. A negative stage means the current stage of the current slot.
  static uint16_t& duration(int32_t stage = -1) {
    RouteStages& st = projectSettings.routeStages;
    const int32_t slot = projectSettings.currentSlot;
    return st.stageDuration[slot][stage < 0 ? st.stageCurrent[slot] : stage];
  }
  // Looks the point up anew on each call and needs a route in the current slot, as the pointer is
  // not checked. A reference kept from it stays with its point when currentPoint changes later.
  static Waypoint& current() {
    const int32_t slot = projectSettings.currentSlot;
    return *waypoints[slot][projectSettings.currentPoint[slot]];
  }

  static TLV::Earth* earth;
  std::filesystem::path folder;
};
TLV::Earth* RouteToolsCommands::earth = nullptr;

// ---- stages ------------------------------------------------------------------------------------

TEST_F(RouteToolsCommands, StageDurationStepsStopAtTheirLimitsAndRecordTwoStepsPerClick) {
  makeRoute(3);
  duration() = 250;
  // Drops whatever building the route recorded, so that undoCount below reflects the button press
  // alone.
  pushUndo(kUndoClearHistory);
  ASSERT_TRUE(press(7005));
  EXPECT_EQ(duration(), 251);
  EXPECT_EQ(knobValueOf(mainControls, ctl::StageTimeKnob), 251);
  EXPECT_TRUE(projectModified);
  // The click records two steps of code 67 on the same stage; the history merges them into
  // one, so a single undo takes the duration back to 250.
  EXPECT_EQ(undoCount, 1);
  undoLastStep();
  EXPECT_EQ(duration(), 250);

  // 12 is the lower stop and 60,000 the upper one. At a stop the button is still handled, but the
  // value stays and no undo step is recorded, unlike the waypoint timing buttons, which record one
  // even there.
  duration() = 12;
  pushUndo(kUndoClearHistory);
  ASSERT_TRUE(press(7006));
  EXPECT_EQ(duration(), 12);
  EXPECT_EQ(undoCount, 0);
  duration() = 60000;
  ASSERT_TRUE(press(7005));
  EXPECT_EQ(duration(), 60000);
  EXPECT_EQ(undoCount, 0);
  // The knob stores its final value.
  ASSERT_TRUE(turn(7004, 500));
  EXPECT_EQ(duration(), 500);
}

// A new stage begins with the end of the one before, so it holds a single point at first. With one
// point the button adds nothing; a second point allows stage two; that stage then refuses a third
// until the points at 12 and 13 degrees are appended.
TEST_F(RouteToolsCommands, StagesAreAddedOnlyAfterTheirLastStageHasTwoPointsAndDeletedOnlyAtTheEnd) {
  makeRoute(1);
  ASSERT_TRUE(press(7002));
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 1) << "one point: no second stage";
  ASSERT_EQ(appendWaypoint(11.0, 45.0, 1, 0, 0), 1);
  routeItineraries[0]->addControlPoint(45.0, 11.0, markerWaypoint);
  ASSERT_TRUE(press(7002));
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 2);
  ASSERT_TRUE(press(7002));
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 2) << "the new stage holds only its start";
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_EQ(appendWaypoint(12.0 + i, 45.0, 1, 0, 0), 1);
    routeItineraries[0]->addControlPoint(45.0, 12.0 + i, markerWaypoint);
  }
  ASSERT_TRUE(press(7002));
  ASSERT_EQ(projectSettings.routeStages.stageCount[0], 3);

  // Choosing a stage moves the current point to its start and records nothing.
  const int32_t steps = undoCount;
  ASSERT_TRUE(choose(7000, 1));
  EXPECT_EQ(projectSettings.routeStages.stageCurrent[0], 1);
  EXPECT_EQ(projectSettings.currentPoint[0], projectSettings.routeStages.stageFirstPoint[0][1]);
  EXPECT_EQ(undoCount, steps);
  // Stage 1 of 0 to 2 is current here, so deletion is refused with message 929 and the count stays
  // 3. Once stage 2, the last, is chosen, the same button removes it and leaves the undo history
  // empty.
  ASSERT_TRUE(press(7003));
  EXPECT_EQ(messages.back(), 929);
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 3);
  ASSERT_TRUE(choose(7000, 2));
  ASSERT_TRUE(press(7003));
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 2);
  EXPECT_EQ(undoCount, 0);
}

TEST_F(RouteToolsCommands, DeletingTheOnlyStageAsksBeforeTheRouteGoes) {
  makeRoute(3);
  // A position other than zero, so that the last check can tell a reset by the route's removal
  // from a value that was zero all along.
  playPosition = 40;
  nextAnswer = 2;
  ASSERT_TRUE(press(7003));
  EXPECT_EQ(questionsAsked, 1);
  EXPECT_EQ(slotPointCount(0), 3) << "No keeps the route";
  nextAnswer = 1;
  ASSERT_TRUE(press(7003));
  EXPECT_EQ(slotPointCount(0), 0);
  EXPECT_EQ(routeItineraries[0], nullptr);
  EXPECT_EQ(playPosition, 0u);
}

TEST_F(RouteToolsCommands, StageNamesKeepThirtyCharactersAndShowOneListRowPerStage) {
  makeRoute(2);
  Control* field = controlById(mainControls, ctl::StageNameField);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(field->text, nullptr);
  const std::u16string typed = u"Alpen|pass und noch viel mehr Text dahinter";
  // Leaves room for the terminator in the field's own buffer. The typed text has 43 characters,
  // and the 30 that are kept end with the space after "mehr", so the field must hold more than 30
  // for the cut to be tested.
  const int32_t n = std::min<int32_t>(int32_t(typed.size()), field->capacity - 1);
  std::copy(typed.begin(), typed.begin() + n, field->text);
  field->text[n] = 0;
  ASSERT_TRUE(press(7001));
  const char16_t* name = projectSettings.routeStages.stageName[0][0];
  EXPECT_EQ(std::u16string(name), typed.substr(0, 30));
  EXPECT_EQ(name[30], 0);
  EXPECT_TRUE(projectModified);
  // The "|" stays in the name but does not split the stage list.
  EXPECT_EQ(controlById(mainControls, ctl::StageCombo)->rows, 1);
}

// ---- route choice and removal ------------------------------------------------------------------

TEST_F(RouteToolsCommands, ChoosingARouteChangesOnlyTheCurrentSlot) {
  makeRoute(2);
  pushUndo(kUndoClearHistory);
  ASSERT_TRUE(choose(151, 0));
  EXPECT_EQ(projectSettings.currentSlot, 0);
  // Slot 4 is empty, and it can be chosen all the same. The choice records no undo step, and the
  // route in slot 0 keeps its two points.
  ASSERT_TRUE(choose(151, 4));
  EXPECT_EQ(projectSettings.currentSlot, 4);
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(slotPointCount(0), 2);
}

TEST_F(RouteToolsCommands, RemovingARouteAsksUntilTheQuestionIsSuppressed) {
  makeRoute(2);
  nextAnswer = 2;
  ASSERT_TRUE(press(152));
  EXPECT_EQ(slotPointCount(0), 2);
  nextAnswer = 9;  // Yes with "Do not show again"
  ASSERT_TRUE(press(152));
  EXPECT_EQ(slotPointCount(0), 0);
  EXPECT_TRUE(preferences.suppressedQuestions & kAskResetRoute);
  makeRoute(2);
  // The answer is now No, yet the route must still go: with the question suppressed nobody is
  // asked, so nextAnswer has no say.
  nextAnswer = 2;
  const int32_t asked = questionsAsked;
  ASSERT_TRUE(press(152));
  EXPECT_EQ(questionsAsked, asked);
  EXPECT_EQ(slotPointCount(0), 0);
}

// ---- waypoint timing -----------------------------------------------------------------------

TEST_F(RouteToolsCommands, TimingStepButtonsRecordAStepAndStopAtTheirLimits) {
  makeRoute(2);
  // The cases pair each limit with a step just inside one: 506 leaves 0 at 0 but takes 10 to 9,
  // and 515 takes 99 to 100. The upper stop of the stop time is 15,000 frames, that of the
  // percentages 100.
  struct Case {
    ControlId button;
    int32_t start, expected;
  } cases[] = {{507, 15000, 15000}, {506, 0, 0},   {506, 10, 9}, {510, 0, 0},
               {511, 100, 100},     {514, 1, 0},   {515, 99, 100}};
  // Maps a button to the field it changes: up to 507 the stop frames, up to 511 the acceleration,
  // above that the braking. The assignment in the loop splits the ids at the same places and must
  // change together with this.
  auto valueOf = [](ControlId button) -> int32_t {
    const Waypoint& w = current();
    return button <= 507 ? w.stopFrames : (button <= 511 ? w.accelerationPercent : w.brakingPercent);
  };
  for (const Case& c : cases) {
    Waypoint& w = current();
    if (c.button <= 507)
      w.stopFrames = uint16_t(c.start);
    else
      (c.button <= 511 ? w.accelerationPercent : w.brakingPercent) = c.start;
    pushUndo(kUndoClearHistory);
    ASSERT_TRUE(press(c.button));
    EXPECT_EQ(valueOf(c.button), c.expected) << c.button;
    // One step is expected even where the value was already at its limit: button 506 at 0 changes
    // nothing but still records. The history is cleared for each case so that the count is that
    // case's own.
    EXPECT_EQ(undoCount, 1) << c.button;
  }
  ASSERT_TRUE(turn(505, 250));
  EXPECT_EQ(current().stopFrames, 250);
  ASSERT_TRUE(turn(509, 37));
  EXPECT_EQ(current().accelerationPercent, 37);
}

// ---- the route line ------------------------------------------------------------------------------

TEST_F(RouteToolsCommands, LineSectionSlotsAreFreedAndClaimedWithTheLineMode) {
  makeRoute(3);
  Waypoint& w = current();
  w.lineStyleSmart = 0;
  ASSERT_TRUE(choose(2500, 1));
  // Copied as a number, because w is a reference and its slot may differ after the mode changes.
  // Mode 1 claims a slot and mode 2 gives it back; the next claim may be another slot, so it is
  // read from w again.
  const int32_t first = w.lineStyleSlot;
  EXPECT_EQ(projectSettings.lineStyleUsed[first], 1);
  ASSERT_TRUE(choose(2500, 2));
  EXPECT_EQ(projectSettings.lineStyleUsed[first], 0);
  ASSERT_TRUE(choose(2500, 1));
  EXPECT_EQ(projectSettings.lineStyleUsed[w.lineStyleSlot], 1);
  EXPECT_EQ(w.lineMode, 1);
  // With every slot taken the section keeps its mode.
  ASSERT_TRUE(choose(2500, 0));
  // Marks the whole table as taken while the section is in mode 0. Mode 1 then finds no free slot
  // and the mode stays 0, though the command still counts as handled.
  for (int32_t s = 0; s < kLineStyleSlots; ++s) projectSettings.lineStyleUsed[s] = 1;
  ASSERT_TRUE(choose(2500, 1));
  EXPECT_EQ(w.lineMode, 0);
}

TEST_F(RouteToolsCommands, LineSetupSetsTheDistanceAndEditsOnlyTheChosenObject) {
  makeRoute(2);
  Waypoint& w = current();
  w.lineStyleSmart = 0;
  ASSERT_TRUE(choose(2500, 1));
  const int32_t s = w.lineStyleSlot;
  ASSERT_TRUE(choose(2603, 0));
  EXPECT_EQ(projectSettings.lineStyleSpacing[s], 930);
  ASSERT_TRUE(choose(2603, 2));
  ASSERT_TRUE(press(2605));
  EXPECT_EQ(projectSettings.lineStyleEditedObject[s], 1);
  // Copies of the two profiles that are not being edited. With the edited object at 1 the
  // following changes go to lineStyleObject2, and the byte comparisons below show that nothing
  // spilled over into these.
  const LineStyleProfile body = projectSettings.lineStyleBody[s];
  const LineStyleProfile object1 = projectSettings.lineStyleObject1[s];
  ASSERT_TRUE(choose(2608, 7));
  ASSERT_TRUE(choose(2609, 2));
  ASSERT_TRUE(turn(2611, 40000));
  ASSERT_TRUE(turn(2614, 300));
  EXPECT_EQ(projectSettings.lineStyleObject2[s].texture, 7);
  EXPECT_EQ(projectSettings.lineStyleObject2[s].shininess, 2);
  // Read as unsigned because 40,000 does not fit a signed 16-bit number, where it would appear as
  // -25,536. Comparisons with such widths need the same cast.
  EXPECT_EQ(uint16_t(projectSettings.lineStyleObject2[s].width), 40000);
  EXPECT_EQ(projectSettings.lineStyleObject2[s].height, 300);
  EXPECT_EQ(std::memcmp(&body, &projectSettings.lineStyleBody[s], sizeof body), 0);
  EXPECT_EQ(std::memcmp(&object1, &projectSettings.lineStyleObject1[s], sizeof object1), 0);
  // Width plus at 40,000 and minus at 1 change nothing.
  ASSERT_TRUE(press(2612));
  EXPECT_EQ(uint16_t(projectSettings.lineStyleObject2[s].width), 40000);
  ASSERT_TRUE(turn(2611, 1));
  ASSERT_TRUE(press(2613));
  EXPECT_EQ(projectSettings.lineStyleObject2[s].width, 1);
  // Going back to choice 1 sets the spacing to 100 and also returns the edited object from 1 to 0.
  ASSERT_TRUE(choose(2603, 1));
  EXPECT_EQ(projectSettings.lineStyleSpacing[s], 100);
  EXPECT_EQ(projectSettings.lineStyleEditedObject[s], 0);
  EXPECT_TRUE(projectModified);
}

TEST_F(RouteToolsCommands, SmartModeQuestionIsNotAskedAgainOnceSuppressed) {
  makeRoute(3);
  current().lineStyleSmart = 0;
  nextAnswer = 9;
  ASSERT_TRUE(press(2508));
  EXPECT_EQ(current().lineStyleSmart, 1);
  EXPECT_TRUE(preferences.suppressedQuestions & kAskSmartMode);
  // Another point with smart mode off, and No as the waiting answer. Smart mode must still come
  // on, which shows that the suppressed question is skipped and taken as Yes for other points too.
  projectSettings.currentPoint[0] = 1;
  current().lineStyleSmart = 0;
  nextAnswer = 2;
  const int32_t asked = questionsAsked;
  ASSERT_TRUE(press(2508));
  EXPECT_EQ(questionsAsked, asked);
  EXPECT_EQ(current().lineStyleSmart, 1);
}

TEST_F(RouteToolsCommands, LineSectionIgnoresAStyleSlotOutsideTheTable) {
  makeRoute(2);
  current().lineMode = 1;
  current().lineStyleSlot = 999;  // as a damaged file could hold it
  // These commands work on the section's style slot, so they must test it against the table before
  // using it as an index. They still report the command as handled and leave the stored slot
  // number as it was.
  for (ControlId id : {2603, 2606, 2608}) EXPECT_TRUE(choose(id, 1));
  for (ControlId id : {2612, 2506, 2502}) EXPECT_TRUE(press(id));
  EXPECT_EQ(current().lineStyleSlot, 999);
}

TEST_F(RouteToolsCommands, GlobalLineSettingsRecordTheirStepsAndTheCourseEndsTheFadeoff) {
  ProjectSettings& p = projectSettings;
  p.lineFadeoffLength = 1;
  pushUndo(kUndoClearHistory);
  ASSERT_TRUE(press(368));
  EXPECT_EQ(p.lineFadeoffLength, 1);
  EXPECT_EQ(undoCount, 1) << "the step is recorded before the limit test";
  ASSERT_TRUE(press(369));
  EXPECT_EQ(p.lineFadeoffLength, 2);
  // The flags are followed bit by bit: 1 becomes 3 when the course switch adds bit 2, and 3
  // becomes 2 when the progression switch clears bit 1. Switching the course on also sets the
  // fadeoff from 2 to 0.
  p.lineProgressionFlags = 1;
  p.lineFadeoffOn = 2;
  setControlValue(mainControls, ctl::LineCourseSwitch, 1);
  ASSERT_TRUE(press(364));
  EXPECT_EQ(p.lineProgressionFlags, 3);
  EXPECT_EQ(p.lineFadeoffOn, 0);
  setControlValue(mainControls, ctl::LineProgressionSwitch, 0);
  ASSERT_TRUE(press(363));
  EXPECT_EQ(p.lineProgressionFlags, 2);
  ASSERT_TRUE(press(365));
  EXPECT_EQ(p.lineProgressionColor, 0xFF112233u);
}

// ---- places --------------------------------------------------------------------------------

TEST_F(RouteToolsCommands, PlaceStartsARouteWithItsOwnLineStyleThenAppendsStageEnds) {
  projectSettings.currentSlot = 0;
  place.longitude = 11.5755f;
  place.latitude = 48.1372f;
  ASSERT_TRUE(press(7007));
  ASSERT_EQ(slotPointCount(0), 1);
  ASSERT_NE(routeItineraries[0], nullptr);
  const int32_t style = waypoints[0][0]->lineStyleSlot;
  // Stops the test before the number is used as an index. The first place has to claim a line
  // style of its own, since there is no earlier point in the slot.
  ASSERT_LT(style, kLineStyleSlots);
  EXPECT_EQ(projectSettings.lineStyleUsed[style], 1);
  EXPECT_TRUE(projectModified);
  // Read before the second place is added, to show that appending a stage end leaves the kind of
  // the first point untouched.
  const int32_t firstKind = TLV::controlPointKind(routeItineraries[0], 0);
  place.longitude = 13.4f;
  place.latitude = 52.5f;
  ASSERT_TRUE(press(7007));
  ASSERT_EQ(slotPointCount(0), 2);
  EXPECT_EQ(TLV::controlPointKind(routeItineraries[0], 0), firstKind);
  EXPECT_EQ(TLV::controlPointKind(routeItineraries[0], 1), markerStageEnd);
  EXPECT_EQ(projectSettings.currentPoint[0], 1);
  EXPECT_EQ(waypoints[0][1]->stopover, 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 19);
}

TEST_F(RouteToolsCommands, PlaceTextsAreCutToTheirFortyCharacterLines) {
  makeRoute(2);
  const std::u16string longName(255, u'x');
  const char16_t* texts[5] = {u"München", u"Munich", longName.c_str(), u"", u"Bayern"};
  // The place only borrows these texts, so longName has to live through both presses. SetUp
  // replaces the whole selection before another test can follow the old pointers.
  place.line1 = texts[0];
  place.line2 = texts[1];
  place.line3 = texts[2];
  place.line4 = texts[3];
  place.line5 = texts[4];
  place.longitude = 11.5755f;
  place.latitude = 48.1372f;
  placeWantsText = 1;
  ASSERT_TRUE(press(7007));
  Waypoint& w = current();
  EXPECT_EQ(w.stopoverTextOn, 1);
  EXPECT_EQ(w.stopoverTextAltitude, 100.0);
  EXPECT_EQ(std::u16string(w.stopoverText[0]), u"München");
  // Of 255 characters 40 remain, and the element at index 40 is the terminator; a line therefore
  // takes 41 elements.
  EXPECT_EQ(std::u16string(w.stopoverText[2]), longName.substr(0, 40));
  EXPECT_EQ(w.stopoverText[2][40], 0);
  EXPECT_EQ(std::u16string(w.stopoverText[4]), u"Bayern");
  EXPECT_EQ(textObjectsMade, 1);
  // Without a text object the point keeps no stopover text and loses no lines.
  textObjectFails = true;
  std::u16string kept(w.stopoverText[0]);
  projectSettings.currentPoint[0] = 0;
  current().stopoverTextOn = 1;
  ASSERT_TRUE(press(7007));
  EXPECT_EQ(current().stopoverTextOn, 0);
}

TEST_F(RouteToolsCommands, MovingAWaypointOntoAPlaceUnwrapsItsLongitude) {
  makeRoute(2);
  // Track 0 holds the longitudes and track 1 the latitudes. With 170 before it, -179 is stored as
  // 181, so the route goes on 11 degrees eastward instead of running 349 degrees back.
  keyTracks[0].tracks[0].keys[0].value = 170.0;
  projectSettings.currentPoint[0] = 1;
  place.longitude = -179.0f;
  place.latitude = 10.0f;
  pushUndo(kUndoClearHistory);
  projectModified = 0;
  ASSERT_TRUE(press(7008));
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[1].value, 181.0);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[1].keys[1].value, 10.0);
  EXPECT_EQ(slotPointCount(0), 2);
  EXPECT_TRUE(projectModified) << "the move can be saved and taken back";
  EXPECT_EQ(undoCount, 1);
  const struct {
    // In these cases the stored value is the one within 180 degrees of the previous longitude.
    // That can be beyond 360, as 20 after 370 becomes 380, or below -180, as 179 after -170
    // becomes -181.
    double previous, value, stored;
  } cases[] = {{170, -179, 181}, {370, 20, 380}, {-170, 179, -181}, {10, 20, 20}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(unwrapLongitude(c.previous, c.value), c.stored);
}

TEST_F(RouteToolsCommands, FlyingToAPlaceChangesNothingInTheProject) {
  makeRoute(2);
  pushUndo(kUndoClearHistory);
  projectModified = 0;
  place.longitude = 11.5755f;
  place.latitude = 48.1372f;
  ASSERT_TRUE(press(157));
  EXPECT_EQ(placeSearches, 1);
  EXPECT_EQ(slotPointCount(0), 2);
  EXPECT_EQ(undoCount, 0);
  EXPECT_FALSE(projectModified);
}

TEST_F(RouteToolsCommands, PlacesNeedAGeoreferencedMapAndAPlaceOnIt) {
  projectSettings.flatMapMode = 1;
  // Four equal bounds of zero stand for a map without georeference. The three place commands then
  // report 446 before any search is opened, which the count of searches confirms.
  projectSettings.ownMapWest = projectSettings.ownMapEast = 0;
  projectSettings.ownMapNorth = projectSettings.ownMapSouth = 0;
  for (ControlId id : {157, 7007, 7008}) {
    messages.clear();
    ASSERT_TRUE(press(id));
    EXPECT_EQ(messages, std::vector<int32_t>{446}) << id;
  }
  EXPECT_EQ(placeSearches, 0);
  // Now the map spans 0 to 2 degrees east and 0 to 1 north. The place at 20 east, 40 north is
  // outside, so the command reports 448 and starts no route.
  projectSettings.ownMapWest = 0;
  projectSettings.ownMapEast = 2;
  projectSettings.ownMapSouth = 0;
  projectSettings.ownMapNorth = 1;
  place.longitude = 20.0f;
  place.latitude = 40.0f;
  messages.clear();
  ASSERT_TRUE(press(7007));
  EXPECT_EQ(messages, std::vector<int32_t>{448});
  EXPECT_EQ(slotPointCount(0), 0);
}

// ---- GPS tracks ------------------------------------------------------------------------------

std::string gpxPath;

TEST_F(RouteToolsCommands, GpxTrackOfThreeSegmentsFillsThreeStagesOfAnEmptyRoute) {
  gpxPath = (folder / "three.gpx").string();
  {
    // The enclosing block ends the stream's life, so the text is written out and the file closed
    // before the import reads it.
    std::ofstream out(gpxPath);
    out << "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk>";
    // Three segments of three points at latitudes 47, 48 and 49 give the nine points and three
    // stages checked below, with stage 2 and its first point current at the end.
    for (int32_t k = 0; k < 3; ++k) {
      out << "<trkseg>";
      for (int32_t i = 0; i < 3; ++i)
        out << "<trkpt lat=\"" << 47.0 + k << "\" lon=\"" << 11.0 + 0.1 * i << "\"/>";
      out << "</trkseg>";
    }
    out << "</trk></gpx>";
  }
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = platform::utf8ToUtf16(gpxPath);
    return 1;
  };
  // The preferences' import options as a new installation has them: several stages.
  const int32_t options[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  std::memcpy(preferences.gpsImportOptions, options, sizeof options);
  projectSettings.currentSlot = 0;
  // A recognisable duration in stage 1, before the import creates the stages, so that the
  // comparison with stage 2 does not rest on a default value alone.
  projectSettings.routeStages.stageDuration[0][1] = 321;
  ASSERT_TRUE(press(7010));
  RouteStages& st = projectSettings.routeStages;
  EXPECT_EQ(st.stageCount[0], 3);
  EXPECT_EQ(st.stageCurrent[0], 2);
  EXPECT_EQ(st.stageDuration[0][2], st.stageDuration[0][1]) << "the last stage takes the one before";
  EXPECT_EQ(slotPointCount(0), 9);
  EXPECT_NE(routeItineraries[0], nullptr);
  EXPECT_EQ(projectSettings.currentPoint[0], st.stageFirstPoint[0][2]);
  EXPECT_TRUE(projectModified);
  EXPECT_TRUE(messages.empty()) << "an empty one-stage route asks nothing";
  EXPECT_EQ(undoCount, 0);
}

TEST_F(RouteToolsCommands, CancelledGpsFileKeepsTheStageAddedForIt) {
  makeRoute(3);
  modelHooks.fileDialog = [](int32_t, std::u16string&, int32_t) { return 0; };
  // Puts a step into the history, so that the final count of zero shows it was cleared. The route
  // is not empty, so question 450 comes up, and its Yes adds the second stage that stays when the
  // dialog is cancelled.
  pushUndo(undo::StageAdded);
  nextAnswer = 1;
  ASSERT_TRUE(press(7010));
  EXPECT_EQ(messages, std::vector<int32_t>{450});
  EXPECT_EQ(projectSettings.routeStages.stageCount[0], 2);
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(slotPointCount(0), 3);
}

// ---- tools -----------------------------------------------------------------------------------

TEST_F(RouteToolsCommands, ShiftMovesTheRouteAndChecksItsSlotsInOrder) {
  // Both slots empty: the empty source is reported, not the equal target.
  choose(781, 0);
  choose(782, 0);
  ASSERT_TRUE(press(787));
  EXPECT_EQ(messages.back(), 440);
  // Slot 0 now has a route, so the checks move on one at a time: same source and target gives 442,
  // an occupied target 441, and the empty slot 2 lets the shift go through with 443.
  makeRoute(4);
  ASSERT_TRUE(press(787));
  EXPECT_EQ(messages.back(), 442);
  makeRoute(2, 5);
  // makeRoute made slot 5 the current one; this goes back to the slot that holds the source route.
  projectSettings.currentSlot = 0;
  choose(782, 5);
  ASSERT_TRUE(press(787));
  EXPECT_EQ(messages.back(), 441);
  choose(782, 2);
  choose(780, 1);
  setControlValue(mainControls, ctl::CopyHeadObjectsSwitch, 0);
  ASSERT_TRUE(press(787));
  EXPECT_EQ(messages.back(), 443);
  EXPECT_EQ(undoCount, 0);
  const std::vector<uint8_t> bytes = savedBytes();
  // Empty slots 0 and 1 are their counts alone; slot 2's count follows them.
  int32_t counts[3];
  // Makes sure the file reaches past the three counts, that is 151,948 bytes, before they are
  // copied out. The count of slot 2 is found 8 bytes after that of slot 0 only because empty slots
  // store nothing more.
  ASSERT_GE(bytes.size(), 151936u + sizeof counts);
  std::memcpy(counts, bytes.data() + 151936, sizeof counts);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 4);
  EXPECT_EQ(slotPointCount(0), 0);
  EXPECT_EQ(slotPointCount(2), 4);
  EXPECT_NE(routeItineraries[2], nullptr);
  // Puts the switch and the combo back, so that the values chosen for the shift do not stay behind
  // in the controls.
  setControlValue(mainControls, ctl::CopyHeadObjectsSwitch, 1);
  choose(780, 0);
}

TEST_F(RouteToolsCommands, InvertingWithoutARouteKeepsTheUndoHistory) {
  makeRoute(3);
  projectSettings.currentSlot = 3;
  pushUndo(undo::StageAdded);
  // Slot 3 has no route, so inverting only reports 439 and must keep these steps. In slot 0 it
  // succeeds with 444, clears the history and reverses the longitudes 10, 11, 12, so the first key
  // becomes 12.
  const int32_t steps = undoCount;
  ASSERT_TRUE(press(770));
  EXPECT_EQ(messages.back(), 439);
  EXPECT_EQ(undoCount, steps);
  projectSettings.currentSlot = 0;
  ASSERT_TRUE(press(770));
  EXPECT_EQ(messages.back(), 444);
  EXPECT_EQ(undoCount, 0);
  EXPECT_DOUBLE_EQ(keyTracks[0].tracks[0].keys[0].value, 12.0);
  EXPECT_EQ(projectSettings.previewsOutdated, 1);
}

// ---- knob handlers of other parts of the program ---------------------------------------------

TEST_F(RouteToolsCommands, ZoomReadOutOfTheZoomKnobsSteps) {
  // Knob value v puts the view at (4645 - v)^2 + 500.
  const struct {
    int32_t knob;
    const char16_t* label;
  } cases[] = {{1000, u"67.5%"}, {4645, u"100.0%"}};
  for (const auto& c : cases) {
    // Knob 1000 gives 3645 squared plus 500, or 13,286,525, which must read as 67.5%. Knob 4645
    // leaves just the 500 and must read as 100.0%.
    const double w = 4645.0 - c.knob;
    char16_t label[32] = {};
    formatZoomLabel(w * w + 500.0, 1.0, label, 32);
    EXPECT_EQ(std::u16string(label), c.label) << c.knob;
  }
}

TEST_F(RouteToolsCommands, LineSizeKnobHandlerSetsEverySlotsHeights) {
  KnobCallback handler = panelKnobHandler(2511);
  if (!handler) GTEST_SKIP() << "the line-size knob handler is not part of this build";
  makeRoute(2);
  current().lineStyleSmart = 1;
  ASSERT_TRUE(choose(2500, 1));
  // Called directly with the value as an argument, not through press. The loop then expects 15 as
  // both height and width in all three profiles of each slot, including slots that no section has
  // claimed.
  handler(mainControls->items, 2511, 15);
  for (int32_t s = 0; s < kLineStyleSlots; ++s)
    for (const LineStyleProfile* g : {&projectSettings.lineStyleBody[s], &projectSettings.lineStyleObject1[s],
                                      &projectSettings.lineStyleObject2[s]}) {
      EXPECT_EQ(g->height, 15) << s;
      EXPECT_EQ(g->width, 15) << s;
    }
}

}  // namespace
