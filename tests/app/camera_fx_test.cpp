// The commands of the Camera and Optical FX tabs on a main window in memory: the camera mode
// switch and its undo history, the sun times it resets, the step buttons, switches and lists of
// the optical effects with a save and reopen of all their fields, the camera strip's selection,
// and the camera point commands. Message boxes and dialogs end at once (as on a quit), their
// texts are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/app.h"
#include "app/camera_fx.h"
#include "app/tab_commands.h"
#include "dialogs/message_box.h"
#include "dialogs/paste_options_dialog.h"
#include "gui/control_access.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

std::string scratch(const std::string& name) {
  std::string folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/" + name;
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  return folder;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T>
T valueAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Every message box ends as soon as it is drawn, as if the program were quitting.
int boxesShown = 0;
void endBox(ControlList*) {
  ++boxesShown;
  requestToolkitQuit();
}
int dialogsShown = 0;
void endDialog(ControlList*) {
  ++dialogsShown;
  requestToolkitQuit();
}

class CameraFxCommands : public MainWindowFixture {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", scratch("camera_fx_data").c_str(), 1);
    registerCameraFxPages();
    MainWindowFixture::SetUp();
    clearTracks();
    preferences.suppressedQuestions = 0;
    preferences.cameraPasteMask = -1;
    pushUndo(kUndoClearHistory);
    projectModified = 0;
    dialogHooks().onDialog(DialogKind::MessageBox, endBox);
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, endDialog);
    boxesShown = dialogsShown = 0;
    lastMessageBoxText.clear();
  }
  void TearDown() override {
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
    dialogHooks().onDialog(DialogKind::CameraPasteOptions, nullptr);
    clearToolkitQuit();
    clearTracks();
    MainWindowFixture::TearDown();
  }
  static void clearTracks() {
    freeAllWaypoints();
    freeAllCameraPointPreviews();
    for (auto& slot : keyTracks)
      for (auto& t : slot.tracks) t.count = 0;
    std::memset(cameraPointSelection, 0, sizeof(cameraPointSelection));
    std::memset(&pointClipboard, 0, sizeof(pointClipboard));
    playPosition = 0;
    cameraPointStop = 0;
    cameraPointAcceleration = cameraPointBraking = 0;
    cameraPointHasTime = 0;
  }
  // Two route points in slot 0.
  static void addRoute() {
    for (int i = 0; i < 2; ++i) {
      Waypoint* w = allocateWaypoint();
      w->stopover = 1;
      w->stageEnd = uint8_t(i == 1);
      w->stageFrames = i == 1 ? 250 : 0;
      waypoints[0][i] = w;
      for (int t = 0; t < kTrackCount; ++t) {
        keyTracks[0].tracks[t].keys[i] = TrackKey{i * 20000.0, 0.0, keyLinear, {}};
        keyTracks[0].tracks[t].count = i + 1;
      }
      keyTracks[0].tracks[0].keys[i].value = 10.0 + i;
      keyTracks[0].tracks[1].keys[i].value = 50.0;
    }
    projectSettings.routeExists[0] = 1;
  }
  // Manual camera points arriving at frames 0, 100, 200 and 300.
  static void addCameraPoints() {
    projectSettings.cameraMode = 1;
    projectSettings.mainTab = TabCamera;
    playPosition = 0;
    ASSERT_EQ(insertCameraPoint(0, 1, 0), 1);
    for (int32_t f : {100, 200, 300}) {
      playPosition = f;
      ASSERT_EQ(appendCameraPoint(1, 0), 1);
    }
    selectCameraPoint(0);
    playPosition = 0;
  }
  static bool command(int32_t kind, int32_t id) {
    const bool handled = onCameraFxCommand(kind, id);
    clearToolkitQuit();
    return handled;
  }
  static void choose(int32_t id, int32_t value) {
    selectComboValue(mainControls, id, value);
    command(Combo, id);
  }
  static void toggle(int32_t id, int32_t value) {
    setControlValue(mainControls, id, value);
    command(Toggle, id);
  }
  static std::vector<int32_t> arrivals() {
    std::vector<int32_t> frames;
    const int32_t kept = projectSettings.currentPoint[cameraTrackSlot];
    for (int32_t i = 0; i < cameraPointCount(); ++i) {
      projectSettings.currentPoint[cameraTrackSlot] = i;
      frames.push_back(currentCameraPointFrame());
    }
    projectSettings.currentPoint[cameraTrackSlot] = kept;
    return frames;
  }
  std::vector<uint8_t> saved(const std::string& name) {
    const std::string file = scratch(name) + "/p.prj";
    EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(file)), 0);
    return readBytes(file);
  }
};

// Check 12: Static, then Simple, each answered Yes, leaves the Simple mode with the sun times
// of day 181 of 2020 at noon and an empty undo history.
TEST_F(CameraFxCommands, SwitchingThroughStaticToSimpleResetsTheSunAndEmptiesTheHistory) {
  addRoute();
  projectSettings.mainTab = TabCamera;
  projectSettings.cameraMode = 0;
  projectSettings.singleSunTime = 1;
  projectSettings.sunStartMinute = 100;
  projectSettings.sunArrivalYear = 1999;
  preferences.suppressedQuestions |= kAskCameraSettings;  // the question answered Yes
  pushUndo(undo::CameraFollows);
  ASSERT_GT(undoCount, 0);
  choose(750, 2);
  EXPECT_EQ(projectSettings.cameraMode, 2);
  choose(750, 3);
  EXPECT_EQ(undoCount, 0);
  const std::vector<uint8_t> bytes = saved("check12");
  ASSERT_GT(bytes.size(), 0x3380u);
  EXPECT_EQ(bytes[0x98], 3);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xe6c), 0);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xf0e), 720);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xf10), 181);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xe68), 2020);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xecc), 720);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xece), 181);
  EXPECT_EQ(valueAt<int16_t>(bytes, 0x3374), 2020);
  EXPECT_EQ(sunTimeMinute, 720);
}

// The history is emptied only for a real change that the user agreed to.
TEST_F(CameraFxCommands, CameraModeKeepsTheUndoHistoryForTheSameModeAndForNo) {
  addRoute();
  projectSettings.mainTab = TabCamera;
  projectSettings.cameraMode = 3;
  pushUndo(undo::CameraFollows);
  const int32_t steps = undoCount;
  choose(750, 3);
  EXPECT_EQ(undoCount, steps);
  EXPECT_EQ(boxesShown, 0);
  choose(750, 1);  // the question is not answered Yes
  EXPECT_EQ(boxesShown, 1);
  EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::BySwitchYouWillLoseAll)));
  EXPECT_EQ(projectSettings.cameraMode, 3);
  EXPECT_EQ(undoCount, steps);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CameraModeCombo), 3);  // the list shows the mode in force again
}

TEST_F(CameraFxCommands, CameraListsStoreOnlyRealChangesWithTheirUndoCodes) {
  addRoute();
  projectSettings.mainTab = TabCamera;
  projectSettings.cameraMode = 0;
  projectSettings.previewsOutdated = 0;
  // Manual renewal: the strip's redraw after each command keeps the outdated mark (automatic
  // renewal would render the previews again and clear it).
  const int16_t renewal = preferences.cameraPreviewMode;
  preferences.cameraPreviewMode = 1;
  const int32_t steps = undoCount;
  choose(752, projectSettings.cameraPreset);
  EXPECT_EQ(undoCount, steps);
  choose(752, 4);
  EXPECT_EQ(projectSettings.cameraPreset, 4);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 3);
  choose(760, 2);
  EXPECT_EQ(projectSettings.calmMovement, 2);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 2);
  choose(751, 1);
  EXPECT_EQ(projectSettings.cameraFollows, 1);
  choose(659, 1);
  EXPECT_EQ(projectSettings.sunTimeZone, 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 13);
  EXPECT_EQ(projectSettings.previewsOutdated, 1);
  preferences.cameraPreviewMode = renewal;
}

TEST_F(CameraFxCommands, SetTimeFillsTheStartTimeAndTheArrivalTimeWhenBothWereEqual) {
  ProjectSettings& p = projectSettings;
  p.sunTimePage = 0;
  p.sunStartMinute = p.sunArrivalMinute = 600;
  p.sunStartDay = p.sunArrivalDay = 10;
  p.sunStartYear = p.sunArrivalYear = 2001;
  sunTimeMinute = 61;
  sunTimeDay = 20;
  sunTimeYear = 2010;
  command(Button, 377);
  EXPECT_EQ(p.sunStartMinute, 61);
  EXPECT_EQ(p.sunArrivalMinute, 61);
  EXPECT_EQ(p.sunArrivalYear, 2010);
  sunTimeMinute = 62;
  command(Button, 377);  // the two times differ now only in... nothing: both move again
  EXPECT_EQ(p.sunArrivalMinute, 62);
  p.sunArrivalDay = 30;
  sunTimeMinute = 63;
  command(Button, 377);
  EXPECT_EQ(p.sunStartMinute, 63);
  EXPECT_EQ(p.sunArrivalMinute, 62);
  p.sunTimePage = 1;
  sunTimeMinute = 64;
  command(Button, 377);
  EXPECT_EQ(p.sunArrivalMinute, 64);
  EXPECT_EQ(p.sunStartMinute, 63);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 6);
}

TEST_F(CameraFxCommands, CameraStepButtonsStepTheCurrentValuesWithinTheirRanges) {
  addCameraPoints();
  rangeCurveFactor = 1.0;
  cameraLongitude = -10.2;
  command(Button, 322);
  EXPECT_NEAR(cameraLongitude, -611.0 / 60.0, 1e-12);  // -612 + 1 arc minutes
  cameraHeading = 3600.0;
  command(Button, 331);
  EXPECT_EQ(cameraHeading, 3600.0);  // at the end of the range
  cameraHeading = 12.0;
  command(Button, 332);
  EXPECT_NEAR(cameraHeading, 11.9, 1e-12);
  cameraDistance = 500.0;
  command(Button, 328);  // n = 0: as close as it gets
  EXPECT_EQ(cameraDistance, 500.0);
  command(Button, 329);
  EXPECT_EQ(cameraDistance, 501.0);
  EXPECT_EQ(knobValueOf(mainControls, ctl::CameraZoomKnob), 4644);
  playPosition = 60000;
  command(Button, 356);
  EXPECT_EQ(playPosition, 60000);
  command(Button, 355);
  EXPECT_EQ(playPosition, 59999);
  cameraPointAcceleration = 100;
  command(Button, 350);
  EXPECT_EQ(cameraPointAcceleration, 100);
  command(Button, 349);
  EXPECT_EQ(cameraPointAcceleration, 99);
  setKnobValue(mainControls, ctl::SunMinuteKnob, 1439);
  command(Button, 341);
  EXPECT_EQ(knobValueOf(mainControls, ctl::SunMinuteKnob), 1439);
  command(Button, 340);
  EXPECT_EQ(sunTimeMinute, 1438);
  EXPECT_EQ(projectModified, 0);  // the steps change the current values, not the project
}

// The 41 fields of the Optical FX tab, each set through its own command (the two colours by
// the requester's result), survive a save and a reopen.
TEST_F(CameraFxCommands, AllFortyOneOpticalFxFieldsSurviveSaveAndReopen) {
  ProjectSettings& p = projectSettings;
  p.mainTab = TabOpticalFx;
  p.lightColor = 0x11223344;
  p.ambientLightColor = 0x55667788;
  // Each switch to the other state than its default.
  toggle(663, p.atmosphereOn ? 0 : 1);
  toggle(667, p.dynamicShadowOn ? 0 : 1);
  toggle(672, p.staticShadowOn ? 0 : 1);
  toggle(668, p.particlesOn ? 0 : 1);
  toggle(695, p.lensFlareOn ? 0 : 1);
  toggle(2710, p.moonAndStarsOn ? 0 : 1);
  toggle(2700, p.depthOfFieldOn ? 0 : 1);
  toggle(696, p.waterWavesOn ? 0 : 1);
  toggle(4525, p.waterMirroringOn ? 0 : 1);
  toggle(698, p.cloudsOn ? 0 : 1);
  choose(682, 2);
  choose(860, 5);
  choose(861, 2);
  choose(697, p.waterReflections == 1 ? 2 : 1);
  choose(699, 1);
  // Each knob one step up, or down where its default is at the top of its range.
  const int32_t raise[] = {252, 255, 258, 671, 675, 678, 681, 684, 687, 690, 863, 866, 869,
                           2702, 2705, 4501, 4504, 4507, 4510, 4514, 4517, 4520, 4523};
  for (int32_t id : raise) command(Button, id);
  command(Button, 694);  // compass opacity starts at 100
  const ProjectSettings before = p;
  EXPECT_EQ(p.global3DObjectSize, 101);
  EXPECT_EQ(p.compassOpacity, 99);
  EXPECT_EQ(p.cloudWindSpeed, 51);
  EXPECT_EQ(p.waveHeight, 1001);
  EXPECT_EQ(p.navigationGlobeMode, 5);

  const std::string file = scratch("optical_fx") + "/fx.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(file)), 0);
  resetProjectDefaults();
  ASSERT_EQ(loadProject(platform::utf8ToUtf16(file), 0), 0);
  struct Field {
    const char* name;
    size_t offset, size;
  };
#define FIELD(f) {#f, offsetof(ProjectSettings, f), sizeof(ProjectSettings::f)}
  const Field fields[] = {
      FIELD(global3DObjectSize), FIELD(globalImageObjectSize), FIELD(globalTextObjectSize),
      FIELD(lightColor), FIELD(ambientLightColor), FIELD(atmosphereOn), FIELD(dynamicShadowOn),
      FIELD(dynamicShadowIntensity), FIELD(staticShadowOn), FIELD(staticShadowDistance),
      FIELD(staticShadowAngle), FIELD(staticShadowIntensity), FIELD(compassRoseMode),
      FIELD(compassPositionX), FIELD(compassPositionY), FIELD(compassSize),
      FIELD(compassOpacity), FIELD(navigationGlobeMode), FIELD(navigationGlobeMarker),
      FIELD(guidePositionX), FIELD(guidePositionY), FIELD(guideSize), FIELD(particlesOn),
      FIELD(lensFlareOn), FIELD(moonAndStarsOn), FIELD(mountainHeight), FIELD(depthOfFieldOn),
      FIELD(depthOfFieldStrength), FIELD(depthOfFieldFocalLength), FIELD(waterReflections),
      FIELD(waterWavesOn), FIELD(waveHeight), FIELD(waveDirection), FIELD(waterMirroringOn),
      FIELD(cloudsOn), FIELD(cloudKind), FIELD(cloudHeight), FIELD(cloudShiftX),
      FIELD(cloudShiftY), FIELD(cloudWindDirection), FIELD(cloudWindSpeed),
  };
#undef FIELD
  static_assert(sizeof(fields) / sizeof(fields[0]) == 41, "every field of the tab");
  const ProjectSettings defaults = [] {
    resetProjectDefaults();
    return projectSettings;
  }();
  ASSERT_EQ(loadProject(platform::utf8ToUtf16(file), 0), 0);
  for (const Field& f : fields) {
    const char* a = reinterpret_cast<const char*>(&before) + f.offset;
    const char* b = reinterpret_cast<const char*>(&projectSettings) + f.offset;
    const char* d = reinterpret_cast<const char*>(&defaults) + f.offset;
    EXPECT_EQ(std::memcmp(a, b, f.size), 0) << f.name << " reopened differs";
    EXPECT_NE(std::memcmp(a, d, f.size), 0) << f.name << " was not changed";
  }
}

TEST_F(CameraFxCommands, OpticalFxStepAtTheLimitStillRecordsAnUndoStep) {
  ProjectSettings& p = projectSettings;
  p.cloudShiftX = 359;
  const int32_t steps = undoCount;
  EXPECT_TRUE(command(Button, 4501));
  EXPECT_EQ(p.cloudShiftX, 359);
  EXPECT_EQ(undoCount, steps + 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 278);
  EXPECT_EQ(projectModified, 1);
  // Wind speed: 4510 raises, 4512 lowers, and there is no 4511.
  p.cloudWindSpeed = 10;
  command(Button, 4510);
  EXPECT_EQ(p.cloudWindSpeed, 11);
  command(Button, 4512);
  command(Button, 4512);
  EXPECT_EQ(p.cloudWindSpeed, 9);
  EXPECT_FALSE(command(Button, 4511));
  EXPECT_EQ(findControl(mainControls, 4511), -1);
}

TEST_F(CameraFxCommands, OpticalFxListsPushWhatTheyDocument) {
  ProjectSettings& p = projectSettings;
  p.waterReflections = 1;
  int32_t steps = undoCount;
  choose(697, 1);
  EXPECT_EQ(undoCount, steps);  // the same water reflection records nothing
  p.navigationGlobeMode = 4;
  choose(860, 4);
  EXPECT_EQ(undoCount, steps + 1);  // the same globe map records a step all the same
  EXPECT_EQ(undoHistory[undoCount - 1].action, 298);
  steps = undoCount;
  p.cloudKind = 0;
  choose(699, 2);
  EXPECT_EQ(p.cloudKind, 2);
  EXPECT_EQ(undoCount, steps + 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 277);
  // Switching the waves off greys the wave controls and keeps the stored values.
  p.mainTab = TabOpticalFx;
  p.opticalFxPage = PageOcean;
  p.waterWavesOn = 1;
  p.waveHeight = 1500;
  repaint();
  toggle(696, 0);
  EXPECT_EQ(p.waterWavesOn, 0);
  EXPECT_EQ(p.waveHeight, 1500);
  EXPECT_NE(control(ctl::WaveHeightKnob).flags & Disabled, 0u);
  EXPECT_NE(control(ctl::WaveDirectionDown).flags & Disabled, 0u);
}

// The strip's selection with Ctrl and Shift (0x2 and 0x1).
TEST(CameraStripSelection, CtrlAndShiftEditTheSelectionAndPlainClicksPick) {
  struct Case {
    const char* name;
    std::vector<int> selected;
    int current, hit;
    uint32_t modifiers;
    bool plain;
    int currentAfter;
    std::vector<int> selectedAfter;
  };
  const Case cases[] = {
      {"plain click", {1, 2}, 1, 4, 0, true, 1, {1, 2}},
      {"ctrl on the only selected current point", {3}, 3, 3, 2, false, 3, {3}},
      {"ctrl on the current point of three", {2, 3, 5}, 3, 3, 2, false, 2, {2, 5}},
      {"ctrl adds another point", {3}, 3, 6, 2, false, 3, {3, 6}},
      {"ctrl removes another point", {3, 6}, 3, 6, 2, false, 3, {3}},
      {"ctrl with nothing selected", {}, 0, 4, 2, false, 4, {4}},
      {"shift with nothing selected", {}, 0, 4, 1, false, 4, {4}},
      {"shift selects the range", {5, 7}, 5, 2, 1, false, 5, {2, 3, 4, 5}},
      {"ctrl and shift act as ctrl", {5}, 5, 2, 3, false, 5, {2, 5}},
      {"beside the points", {1}, 1, 9, 2, false, 1, {1}},
  };
  for (const Case& c : cases) {
    uint8_t selection[kMaxPoints] = {};
    for (int i : c.selected) selection[i] = 1;
    int32_t current = c.current;
    EXPECT_EQ(applyCameraStripClick(c.hit, c.modifiers, 8, current, selection), c.plain) << c.name;
    EXPECT_EQ(current, c.currentAfter) << c.name;
    std::vector<int> after;
    for (int i = 0; i < 8; ++i)
      if (selection[i]) after.push_back(i);
    EXPECT_EQ(after, c.selectedAfter) << c.name;
  }
}

TEST_F(CameraFxCommands, NewCameraPointIsRefusedOnAnArrivalAndInsideAStop) {
  addCameraPoints();
  const int32_t steps = undoCount;
  playPosition = 200;
  command(Button, 395);
  EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::CameraPointWithThisArrivalTime)));
  waypoints[cameraTrackSlot][1]->stopFrames = 30;  // point 1 waits until frame 130
  playPosition = 120;
  command(Button, 395);
  std::u16string expected = textOf(txt::PreviousCameraPointContainsStopTimeFormat);
  char16_t code[16];
  formatTimecode(131, code);
  expected.replace(expected.find(u"%s"), 2, code);
  EXPECT_EQ(lastMessageBoxText, expected);
  EXPECT_EQ(cameraPointCount(), 4);
  EXPECT_EQ(undoCount, steps);
  playPosition = 150;
  command(Button, 395);
  EXPECT_EQ(cameraPointCount(), 5);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 12);
  EXPECT_EQ(playPosition, 150);
}

// The strip's scroll bar after a new point: a cell more in its range, and only its thumb drawn
// over the background (its images are the thumb's caps, not a picture of the whole bar).
TEST_F(CameraFxCommands, NewCameraPointRedrawsTheStripScrollBarAsItsThumb) {
  addCameraPoints();
  Control* bar = controlById(mainControls, ctl::CameraTimelineScroll);
  ASSERT_NE(bar, nullptr);
  bar->shown = 1;
  bar->position = 10000;  // beyond the range: kept within it
  playPosition = 150;
  command(Button, 395);
  ASSERT_EQ(cameraPointCount(), 5);
  EXPECT_EQ(bar->total, 5 * 166);
  EXPECT_EQ(bar->position, std::max(0, 5 * 166 - bar->page));
  const int first = bar->x + bar->thumb, end = first + scrollThumbLength(*bar);
  int thumbPixels = 0;
  for (int y = bar->y; y < bar->y + bar->height; ++y) {
    for (int x = bar->x; x < bar->x + bar->width; ++x) {
      const uint32_t under = record.background[size_t(y) * size_t(record.clientWidth) + x] & 0xFFFFFF;
      if (x < first || x >= end) {
        ASSERT_EQ(pixel(x, y), under) << "beside the thumb at " << x << "," << y;
      } else {
        thumbPixels += pixel(x, y) != under;
      }
    }
  }
  EXPECT_GT(thumbPixels, (end - first) * bar->height / 2) << "the thumb is drawn";
  savePng("camera_strip_scroll_bar_after_new_point");
}

TEST_F(CameraFxCommands, DeleteKeepsTheFirstPointAndRemovesEverySelectedPoint) {
  addCameraPoints();
  command(Button, 396);
  EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::CameraMustBeSetOnStart)));
  EXPECT_EQ(cameraPointCount(), 4);
  selectCameraPoint(3);
  cameraPointSelection[2] = 1;
  command(Button, 396);
  EXPECT_EQ(cameraPointCount(), 2);
  EXPECT_EQ(projectSettings.currentPoint[cameraTrackSlot], 1);
  EXPECT_EQ(arrivals(), (std::vector<int32_t>{0, 100}));
  EXPECT_EQ(undoCount, 0);  // several points: the history is emptied
  EXPECT_EQ(playPosition, 100);
}

TEST_F(CameraFxCommands, SetCameraSettingsMovesAManualPointToThePlayPositionAndMarksTheProject) {
  addCameraPoints();
  selectCameraPoint(2);
  playPosition = 150;
  cameraDistance = 7777.0;
  const int32_t steps = undoCount;
  command(Button, 392);
  EXPECT_EQ(cameraPointCount(), 4);
  EXPECT_EQ(arrivals(), (std::vector<int32_t>{0, 100, 150, 300}));
  EXPECT_EQ(undoCount, steps);  // the move has no undo step ...
  EXPECT_EQ(projectModified, 1);  // ... but the project is changed
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[2].value, 7777.0);
  // On its own arrival the point takes the values with undo code 10.
  cameraDistance = 8888.0;
  cameraPointAcceleration = 40;
  command(Button, 392);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[4].keys[2].value, 8888.0);
  EXPECT_EQ(waypoints[cameraTrackSlot][2]->accelerationPercent, 40);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 10);
}

TEST_F(CameraFxCommands, TheFirstPointKeepsArrivalZero) {
  addCameraPoints();
  playPosition = 40;
  command(Button, 392);
  EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::ArrivalTimeAtFirstCameraPoint)));
  EXPECT_EQ(arrivals()[0], 0);
}

TEST_F(CameraFxCommands, PasteAndSeveralPointsWaitForTheOptionsDialog) {
  addCameraPoints();
  copyCameraPoint();
  ASSERT_EQ(pointClipboard.kind, 1);
  selectCameraPoint(1);
  cameraPointSelection[2] = 1;
  cameraDistance = 1234.0;
  const int32_t steps = undoCount;
  // The dialog ends without Ok: nothing is written and nothing recorded.
  command(Button, 394);
  command(Button, 392);
  EXPECT_EQ(dialogsShown, 2);
  EXPECT_EQ(undoCount, steps);
  EXPECT_NE(keyTracks[cameraTrackSlot].tracks[4].keys[2].value, 1234.0);
}

TEST_F(CameraFxCommands, RouteCommandsOfTheBlockMakeAStartAndAStopover) {
  projectSettings.mainTab = TabRoute;
  projectSettings.currentSlot = 0;
  command(Button, 398);
  ASSERT_EQ(slotPointCount(0), 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 16);
  EXPECT_EQ(projectModified, 1);

  clearTracks();
  addRoute();
  waypoints[0][1]->stopover = 0;
  waypoints[0][1]->stopoverObjectKind = 3;
  projectSettings.currentPoint[0] = 1;
  command(Button, 399);
  EXPECT_EQ(waypoints[0][1]->stopover, 1);
  EXPECT_EQ(waypoints[0][1]->stopoverObjectKind, 0);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 21);
}

// C14: without camera points the Camera tab is refused with its notice and the Route tab stays.
TEST_F(CameraFxCommands, CameraTabWithoutARouteShowsTheNoticeAndStaysOnTheRouteTab) {
  projectSettings.mainTab = TabRoute;
  onFrameControl(Tab, ctl::CameraTab);
  clearToolkitQuit();
  EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::ThisFunctionIsNotAvailableFirst)));
  EXPECT_EQ(projectSettings.mainTab, TabRoute);
  const std::vector<uint8_t> bytes = saved("c14");
  EXPECT_EQ(valueAt<int16_t>(bytes, 0x94), 0);
}

}  // namespace
