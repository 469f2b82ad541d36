// The program's commands without a window: camera flights, the zoom read-out, the crash backup
// countdown, the keyboard switches and route choice, the page selectors, Expert mode and the
// help file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "animation/animation.h"
#include "app/app.h"
#include "app/service_wiring.h"
#include "app/ui_services.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

// Gives a test an empty folder. The old tree is removed first, so a file left by an earlier run
// cannot satisfy a check that waits for it to appear.
std::string scratch(const std::string& name) {
  std::string folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/" + name;
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  return folder;
}

// Reads the file unchanged, white space included. A file that cannot be opened gives an empty
// vector, so callers assert the size before they look at the contents.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the bytes out instead of casting a pointer, because a record offset need not be aligned
// for T. There is no bounds check: offset + sizeof(T) must lie within the vector.
template <typename T>
T valueAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Puts the program's globals into a known state before each test, since commands act on them
// directly and one test's settings would otherwise reach the next. The control list is built anew
// for each test and holds just a few controls; a test that needs another one adds it itself.
class AppCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the per-user data folder into the scratch area, so backups written by these tests
    // stay out of the real one.
    setenv("XDG_DATA_HOME", scratch("data").c_str(), 1);
    // Drops dialog and message hooks that an earlier test may have installed.
    resetModelHooks();
    resetProjectDefaults();
    projectModified = 0;
    preferences = Preferences();
    loopState = LoopState();
    playPosition = 0;
    // A track count of 0 stands for a route without waypoints, the state in which the display
    // letters must do nothing.
    for (SlotTracks& slot : keyTracks)
      for (KeyTrack& track : slot.tracks) track.count = 0;
    mainControls = newControlList(mainControlCapacity);
    uint8_t* images[6] = {};
    // The four display switches start at 1, matching the settings, so that a key press has to
    // change both.
    for (int id : {200, 201, 202, 203}) addToggle(mainControls, 0, 0, 10, 10, 0, id, 1, images, nullptr);
    addButton(mainControls, 0, 0, 10, 10, 0, 464, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    freeControlList(mainControls);
    mainControls = nullptr;
  }
};

// At 333 of 1000 ms the start weighs 667 and the target 333. The first value is then (50 * 667 +
// 40 * 333) / 1000 = 46.67, and the frame is the same mix, 83.25, rounded down.
TEST_F(AppCommands, FlightMovesThePlayPositionWithTheSameWeightsAsTheView) {
  CameraFlight flight;
  flight.fromFrame = 0;
  flight.toFrame = 250;
  const double from[6] = {50, 10, 21576525, 0, 0, 0};
  const double to[6] = {40, 20, 1000500, 90, 30, 10};
  std::memcpy(flight.from, from, sizeof from);
  std::memcpy(flight.to, to, sizeof to);
  double v[6];
  int32_t frame = -1;
  flightValuesAt(flight, 333, v, frame);
  EXPECT_EQ(frame, 83);  // floor(250 * 333 / 1000)
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(v[i], (from[i] * 667 + to[i] * 333) / 1000);
  flightValuesAt(flight, 0, v, frame);
  EXPECT_EQ(frame, 0);
  EXPECT_DOUBLE_EQ(v[2], 21576525);
  // A flight that does not move the play position keeps it.
  flight.fromFrame = flight.toFrame = 17;
  flightValuesAt(flight, 999, v, frame);
  EXPECT_EQ(frame, 17);
}

// The second step comes 1700 ms after the start, beyond the 1000 ms of the flight. The frame must
// stop at 250 rather than run on to 425, and only then does the flight become inactive.
TEST_F(AppCommands, FinishedFlightEndsExactlyOnItsTargetFrame) {
  cameraFlight = CameraFlight();
  cameraFlight.active = 1;
  cameraFlight.startTime = 1000;
  cameraFlight.fromFrame = 0;
  cameraFlight.toFrame = 250;
  stepCameraFlight(1000 + 333);
  EXPECT_EQ(playPosition, 83);
  EXPECT_EQ(cameraFlight.active, 1);
  stepCameraFlight(1000 + 1700);
  EXPECT_EQ(playPosition, 250);
  EXPECT_EQ(cameraFlight.active, 0);
}

// A stored angle may leave the range of one turn so that the change from the previous value stays
// small. After 170, an angle of -179 is stored as -179 + 360 = 181, a step of 11 degrees instead
// of -349.
TEST_F(AppCommands, CameraAnglesStayWithinHalfATurnOfTheirPreviousValue) {
  const struct {
    double previous, value, stored;
  } cases[] = {{170, -179, 181}, {370, 20, 380}, {-170, 179, -181}, {10, 20, 20}, {0, 90, 90}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(unwrapDegrees(c.value, c.previous), c.stored) << c.previous;
}

// The factor takes part in the mapping: 355,716 with factor 60.74 gives step 4645, just as
// 21,576,525 does with factor 1. A row with a null label checks the step only.
TEST_F(AppCommands, ZoomReadOutFollowsTheDocumentedMapping) {
  struct Case {
    double distance, factor;
    int32_t step;
    const char* label;
  } cases[] = {
      {21576525.0, 1.0, 4645, "0.2%"},
      {294243.9305902387, 60.7405775641, 4224, "50.0%"},
      {355716.0, 60.7405775641, 4645, "0.2%"},
      {500.0, 1.0, 0, "100.0%"},
      {13286525.0, 1.0, 3645, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoomStepOfDistance(c.distance, c.factor), c.step) << c.distance;
    if (!c.label) continue;
    char16_t label[32];
    formatZoomLabel(c.distance, c.factor, label, 32);
    EXPECT_EQ(platform::utf16ToUtf8(label), c.label) << c.distance;
  }
  // The knob shows 4,645 minus the step: 0 for the whole globe, 421 at the flat map's start.
  EXPECT_EQ(4645 - zoomStepOfDistance(21576525.0, 1.0), 0);
  EXPECT_EQ(4645 - zoomStepOfDistance(294243.9305902387, 60.7405775641), 421);
}

TEST_F(AppCommands, CrashBackupIsWrittenOnEvery302ndTimerTick) {
  deleteBackupProject();
  const std::string path = platform::utf16ToUtf8(backupProjectPath());
  for (int tick = 1; tick <= 301; ++tick) onTimerEvent();
  EXPECT_FALSE(platform::fileExists(path)) << "written before the 302nd tick";
  onTimerEvent();
  ASSERT_TRUE(platform::fileExists(path));
  const std::vector<uint8_t> bytes = readBytes(path);
  // The size is asserted before the bytes are compared, because a shorter file would be read past
  // its end.
  ASSERT_EQ(bytes.size(), 151980u);
  const uint8_t head[8] = {0x35, 0x58, 0x5A, 0x4B, 0x00, 0x0B, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(bytes.data(), head, 8), 0);
  for (size_t i = bytes.size() - 44; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  // Nothing changed, yet the next backup comes 302 ticks later all the same.
  platform::removeFile(path);
  for (int tick = 1; tick <= 301; ++tick) onTimerEvent();
  EXPECT_FALSE(platform::fileExists(path));
  onTimerEvent();
  EXPECT_TRUE(platform::fileExists(path));
  EXPECT_EQ(projectModified, 0) << "a backup does not touch the modified flag";
}

// A slow loop gets its missed ticks folded into one Timer event: they all count, so the backup
// comes after 302 ticks of the clock however they were folded, and is written once per event.
TEST_F(AppCommands, FoldedTimerTicksKeepTheBackupsPeriod) {
  const std::string path = platform::utf16ToUtf8(backupProjectPath());
  for (int32_t fold : {1, 2, 16, 40, 151, 301, 302, 303, 1000, 1 << 20}) {
    deleteBackupProject();
    // An earlier fold leaves its remainder in the countdown, so each one is started from the same
    // value.
    loopState.autosaveCountdown = 300;
    int32_t ticks = 0;
    // The limit of 4000 ticks ends the loop when no backup comes, and the assertion after it then
    // reports the fold.
    while (!platform::fileExists(path) && ticks < 4000) {
      onTimerEvent(fold);
      ticks += fold;
    }
    ASSERT_TRUE(platform::fileExists(path)) << "fold " << fold;
    // Written by the event whose ticks reach the 302nd.
    EXPECT_GE(ticks, 302) << "fold " << fold;
    EXPECT_LT(ticks - fold, 302) << "fold " << fold;
    // The countdown goes on from where 302-tick steps leave it.
    EXPECT_EQ(loopState.autosaveCountdown, 300 - (ticks - 302) % 302) << "fold " << fold;
  }
}

TEST_F(AppCommands, DisplayLettersNeedAWaypointAndToggleTheirOwnSwitch) {
  ProjectSettings& p = projectSettings;
  for (int i = 0; i < 4; ++i) p.displayToggles[i] = 1;
  onCharacter('q');
  EXPECT_EQ(p.displayToggles[0], 1) << "no waypoint yet";
  // One key on the first track is enough for the slot to count as having a waypoint.
  keyTracks[0].tracks[0].count = 1;
  struct {
    char key;
    int index, control;
  } cases[] = {{'q', 0, 200}, {'e', 1, 201}, {'w', 2, 202}, {'r', 3, 203}};
  for (const auto& c : cases) {
    onCharacter(c.key);
    // The setting and the control on screen are separate copies, so both are checked after the
    // key.
    EXPECT_EQ(p.displayToggles[c.index], 0) << c.key;
    EXPECT_EQ(controlValueOf(mainControls, c.control), 0) << c.key;
  }
  // The switch is off by now, so a key that was wrongly accepted would turn it back to 1. The
  // Camera tab check below relies on the same state.
  onCharacter('Q');
  EXPECT_EQ(p.displayToggles[0], 0) << "upper case is no command";
  p.mainTab = 3;
  onCharacter('q');
  EXPECT_EQ(p.displayToggles[0], 0) << "no switch on the Camera tab";
}

// Digits 1 to 9 choose the slot one below them, and 0 stands for the tenth, slot 9. On the Camera
// tab, mainTab 3, the digit 5 leaves the slot as it was.
TEST_F(AppCommands, DigitsChooseTheRouteExceptOnTheCameraTab) {
  ProjectSettings& p = projectSettings;
  onCharacter('3');
  EXPECT_EQ(p.currentSlot, 2);
  onCharacter('0');
  EXPECT_EQ(p.currentSlot, 9) << "0 is route 10";
  onCharacter('1');
  EXPECT_EQ(p.currentSlot, 0);
  p.mainTab = 3;
  onCharacter('5');
  EXPECT_EQ(p.currentSlot, 0);
}

// The key works as a switch: a second press brings back the first value.
TEST_F(AppCommands, AltitudeCurveKeyMarksTheProjectModified) {
  ProjectSettings& p = projectSettings;
  const int16_t before = p.altitudeCurve;
  onCharacter(23);
  EXPECT_NE(p.altitudeCurve, before);
  EXPECT_EQ(projectModified, 1);
  onCharacter(23);
  EXPECT_EQ(p.altitudeCurve, before);
}

TEST_F(AppCommands, PageSelectorsStoreTheirPage) {
  ProjectSettings& p = projectSettings;
  struct {
    int id;
    int16_t ProjectSettings::*page;
    int value;
  } cases[] = {
      {419, &ProjectSettings::routePage, 1},    {420, &ProjectSettings::routePage, 0},
      {421, &ProjectSettings::routePage, 2},    {422, &ProjectSettings::objectsPage, 0},
      {423, &ProjectSettings::objectsPage, 1},  {424, &ProjectSettings::objectsPage, 2},
      {426, &ProjectSettings::textsPage, 0},    {427, &ProjectSettings::textsPage, 1},
      {428, &ProjectSettings::textsPage, 2},    {432, &ProjectSettings::opticalFxPage, 0},
      {435, &ProjectSettings::opticalFxPage, 3}, {437, &ProjectSettings::opticalFxPage, 5},
      {442, &ProjectSettings::cameraPage, 0},   {443, &ProjectSettings::cameraPage, 1},
  };
  for (const auto& c : cases) {
    // No selector stores -1, so even an expected page of 0 shows that the command wrote it.
    p.*c.page = -1;
    EXPECT_TRUE(onFrameControl(OptionButton, c.id)) << c.id;
    EXPECT_EQ(p.*c.page, c.value) << c.id;
  }
  EXPECT_TRUE(onFrameControl(OptionButton, ctl::CopyShiftRoutePageSelector));
  EXPECT_EQ(p.toolsPage, 1);
  // An id that no command claims returns false, which tells the caller the event is still open.
  EXPECT_FALSE(onFrameControl(OptionButton, 999));
}

TEST_F(AppCommands, DragAndDropPageWithoutAGlobeObjectLeavesNoCurrentObject) {
  ProjectSettings& p = projectSettings;
  // Starts from a chosen object, so the -1 below must come from opening the page.
  p.currentFreeObject = 4;
  onFrameControl(OptionButton, ctl::DragDropPageSelector);
  EXPECT_EQ(p.objectsPage, 3);
  EXPECT_EQ(p.currentFreeObject, -1);
}

TEST_F(AppCommands, FreeTextOfADeletedWaypointLosesItsLinkOnItsPage) {
  ProjectSettings& p = projectSettings;
  p.currentFreeText = 0;
  // No point with id 77 has been added, so the link leads nowhere. Opening the page must notice
  // this and clear the panel state together with the link.
  freeTexts[0].linkedPointId = 77;
  freeTexts[0].panelState = 3;
  onFrameControl(OptionButton, ctl::FreeTextsPageSelector);
  EXPECT_EQ(freeTexts[0].linkedPointId, -1);
  EXPECT_EQ(freeTexts[0].panelState, -1);
}

TEST_F(AppCommands, SwitchingBetweenEditorTabsOnlyChangesTheTab) {
  ProjectSettings& p = projectSettings;
  p.mainTab = 0;
  p.currentSlot = 4;
  EXPECT_TRUE(onFrameControl(Tab, ctl::TextsTab));
  EXPECT_EQ(p.mainTab, 2);
  EXPECT_TRUE(onFrameControl(Tab, ctl::ToolsTab));
  EXPECT_EQ(p.mainTab, 5);
  EXPECT_EQ(p.currentSlot, 4);
}

// The size runs from 1 to 200. Each limit is approached from one step away and then pressed once
// more, to show that the value stays there instead of passing it.
TEST_F(AppCommands, MarkerSizeStepsStopAtTheirLimits) {
  ProjectSettings& p = projectSettings;
  p.routeMarkerSizeEditor = 2;
  onFrameControl(Button, ctl::MarkerSizeDown);
  EXPECT_EQ(p.routeMarkerSizeEditor, 1);
  onFrameControl(Button, ctl::MarkerSizeDown);
  EXPECT_EQ(p.routeMarkerSizeEditor, 1);
  p.routeMarkerSizeEditor = 199;
  onFrameControl(Button, ctl::MarkerSizeUp);
  onFrameControl(Button, ctl::MarkerSizeUp);
  EXPECT_EQ(p.routeMarkerSizeEditor, 200);
  // The same two buttons serve both sizes; the tab decides which one they change.
  p.mainTab = 3;
  p.routeMarkerSizeCamera = 64;
  onFrameControl(Button, ctl::MarkerSizeUp);
  EXPECT_EQ(p.routeMarkerSizeCamera, 65) << "the Camera tab has its own size";
  EXPECT_EQ(p.routeMarkerSizeEditor, 200);
}

TEST_F(AppCommands, ButtonsActOnTheReleaseAndKnobsOnThePress) {
  ProjectSettings& p = projectSettings;
  preferences.windowState = 0x8;  // minimised: the loop tail leaves the view alone
  p.routeMarkerSizeEditor = 50;
  GuiEvent event;
  event.index = findControl(mainControls, ctl::UndoButton);
  addButton(mainControls, 0, 0, 10, 10, 0, 224, nullptr, nullptr, nullptr, nullptr);
  // An event names a control by its place in the list, not by its id, so the lookup has to follow
  // the adding of the button.
  event.index = findControl(mainControls, ctl::MarkerSizeUp);
  event.kind = EventLeftDown;
  runLoopPass(event);
  EXPECT_EQ(p.routeMarkerSizeEditor, 50) << "a press does not run a button";
  event.kind = EventLeftUp;
  runLoopPass(event);
  EXPECT_EQ(p.routeMarkerSizeEditor, 51);
  // The knob runs from 1 to 200 and stands at 120, a value far from 51, so reading it cannot be
  // mistaken for a button step.
  addKnob(mainControls, 0, 0, 80, 24, 0, 222, 1, 200, 120, 8, 0, nullptr, nullptr, nullptr, nullptr,
          nullptr);
  event.index = findControl(mainControls, ctl::MarkerSizeKnob);
  // The event kind is still the release from the button check above.
  runLoopPass(event);
  EXPECT_EQ(p.routeMarkerSizeEditor, 51) << "a release does not read a knob";
  event.kind = EventLeftDown;
  runLoopPass(event);
  EXPECT_EQ(p.routeMarkerSizeEditor, 120);
  event.index = -1;
  event.kind = EventLeftUp;
  runLoopPass(event);  // nothing under the pointer: nothing happens
  EXPECT_EQ(p.routeMarkerSizeEditor, 120);
}

TEST_F(AppCommands, NewPointSwitchesStoreTheirMeaning) {
  ProjectSettings& p = projectSettings;
  setControlValue(mainControls, ctl::NextPointLineCornerSwitch, 1);
  uint8_t* images[6] = {};
  // The two switches start in opposite states, yet both settings end as 1: the corner switch is
  // stored inverted, the stopover switch as it stands.
  addToggle(mainControls, 0, 0, 10, 10, 0, 225, 0, images, nullptr);
  addToggle(mainControls, 0, 0, 10, 10, 0, 227, 1, images, nullptr);
  onFrameControl(Toggle, ctl::NextPointLineCornerSwitch);
  EXPECT_EQ(p.newWaypointAngular, 1) << "off is angular";
  onFrameControl(Toggle, ctl::NextPointStopoverSwitch);
  EXPECT_EQ(p.newWaypointStopover, 1);
}

TEST_F(AppCommands, ExpertModeTakesOverTheSectionsAsStagesOfRoute1) {
  ProjectSettings& p = projectSettings;
  // Without this the command would ask first, and no one is there to answer.
  preferences.suppressedQuestions = kAskExpertMode;  // answered Yes once and for all
  p.easyAssistMode = 1;
  EasyAssistStages& easy = p.easyAssistStages;
  easy.easyStageCount = 3;
  easy.easyStageCurrent = 1;
  // Three stages need four bounds: stage s runs from bounds[s] to bounds[s + 1], so the last one
  // covers points 9 to 15. Entries after the fourth are -1, which marks them as unused.
  const int16_t bounds[4] = {0, 4, 9, 15};
  for (int s = 0; s < 51; ++s) easy.easyStageFirstPoint[s] = s < 4 ? bounds[s] : -1;
  for (int s = 0; s < 3; ++s) easy.easyStageDuration[s] = static_cast<uint16_t>(100 + s);
  ASSERT_TRUE(onProjectCommand(Button, ctl::ExpertModeButton));

  // The result is checked in the saved file rather than in memory, so the test also pins the
  // record offsets at which the stages are stored. The size assertion below keeps the reads inside
  // the file.
  const std::string file = scratch("expert") + "/expert.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(file)), 0);
  const std::vector<uint8_t> bytes = readBytes(file);
  ASSERT_GT(bytes.size(), 151936u);
  EXPECT_EQ(bytes[0xe26], 0) << "easyAssistMode";
  EXPECT_EQ(valueAt<int16_t>(bytes, 0x4da4), 3);
  for (int s = 0; s < 3; ++s) {
    char16_t name[32] = {};
    // A stage name takes 32 UTF-16 units, 64 bytes, which is also the step from one name to the
    // next.
    std::memcpy(name, bytes.data() + 0x5d80 + 64 * s, sizeof name);
    EXPECT_EQ(platform::utf16ToUtf8(name), "Stage " + std::to_string(s + 1));
    EXPECT_EQ(valueAt<uint16_t>(bytes, 0x3e04 + 2 * s), 100 + s);
  }
  // Entries beyond the last stage are not left at -1 as in the section list: they repeat the final
  // bound, 15.
  for (int s = 3; s <= 200; ++s) ASSERT_EQ(valueAt<int16_t>(bytes, 0x4dcc + 2 * s), 15) << s;
  EXPECT_EQ(undoCount, 0) << "the undo history is emptied";
  EXPECT_EQ(projectModified, 1);
}

// A small script named xdg-open is put first on the PATH and takes the place of the desktop's
// opener. It writes one argument per line, so the log shows which file was asked for and whether a
// path with spaces arrived in one piece.
TEST_F(AppCommands, HelpOpensTheManualOfTheLanguageWithoutAShell) {
  const std::string folder = scratch("help");
  const std::string log = folder + "/opened.txt";
  {
    // The script writes to a second name and then renames it, so the waiting loop cannot find a
    // log that is only half written. The inner block closes the stream before the script is run.
    std::ofstream opener(folder + "/xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << log << ".part'\nmv '" << log << ".part' '"
           << log << "'\n";
  }
  std::system(("chmod +x '" + folder + "/xdg-open'").c_str());
  // Copied into a string, because the pointer from getenv may no longer hold after setenv.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
  // Language 0 follows the system: 12 gives the French manual, 7 the German one. With language 1
  // or 2 the system id has no say, so 1 with system 12 still opens the German file.
  struct {
    int32_t language;
    uint16_t system;
    const char* file;
  } cases[] = {{0, 12, "Trelvana 15_FR.pdf"}, {0, 7, "Trelvana 15_GE.pdf"},
               {0, 16, "Trelvana 15_IT.pdf"}, {0, 9, "Trelvana 15_EN.pdf"},
               {1, 12, "Trelvana 15_GE.pdf"}, {2, 7, "Trelvana 15_EN.pdf"}};
  for (const auto& c : cases) {
    activeLanguage = c.language;
    systemLanguageId = c.system;
    // Otherwise the log of the previous case would end the wait at once.
    platform::removeFile(log);
    ASSERT_TRUE(onProjectCommand(Button, ctl::HelpButton));
    // The opener runs on its own; wait for its log however busy the machine is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!platform::fileExists(log) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(platform::fileExists(log)) << "the manual was not opened within 60 s";
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, platform::executableFolder() + "/" + c.file);
    std::string more;
    // A second line would mean that the path was split at a space.
    EXPECT_FALSE(std::getline(in, more)) << "the path is one argument, spaces and all";
  }
  setenv("PATH", oldPath.c_str(), 1);
  activeLanguage = 0;
  systemLanguageId = 0;
}

// Opens three files that are no valid projects and checks that settings and modified flag stay as
// they were and that exactly one message appears. The 200,000-byte file is longer than a saved
// project, so length alone must not let it through.
TEST_F(AppCommands, RefusedProjectFileLeavesTheOpenProjectWithTheMessage) {
  const std::string folder = scratch("refused");
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t text;
  } cases[] = {
      {"truncated.prj", {0x35, 0x58, 0x5A, 0x4B, 0x00, 0x0B}, 33},
      {"foreign.prj", std::vector<uint8_t>(200000, 0x41), 33},
      {"empty.prj", {}, 33},
  };
  // The hooks below are lambdas without captures, so what they share with the test has to be
  // static.
  static std::u16string chosen;
  static std::vector<int32_t> messages;
  // Stands in for the file dialog: it hands over the chosen path and returns 1.
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = chosen;
    return int32_t(1);
  };
  modelHooks.showMessageBox = [](int32_t text, int32_t) {
    messages.push_back(text);
    return int32_t(1);
  };
  // The question about loading is switched off, so the message list holds the refusal alone.
  preferences.suppressedQuestions = kAskLoadProject;
  ProjectSettings& p = projectSettings;
  // Values that differ from the defaults, so a load that reset the project before refusing the
  // file would be noticed.
  p.currentSlot = 3;
  p.mainTab = 2;
  projectModified = 1;
  const ProjectSettings before = p;
  for (const auto& c : cases) {
    const std::string path = folder + "/" + c.name;
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    chosen = platform::utf8ToUtf16(path);
    messages.clear();
    ASSERT_TRUE(onProjectCommand(Button, ctl::OpenProject));
    EXPECT_EQ(std::memcmp(&before, &projectSettings, sizeof before), 0) << c.name;
    EXPECT_EQ(projectModified, 1) << c.name;
    // Asserted before messages[0] is read, which an empty list would not have.
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_TRUE(messages[0] == 33 || messages[0] == 34) << c.name << " " << messages[0];
  }
}

}  // namespace
