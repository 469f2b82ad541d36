// The Extended camera on a main window in memory over a globe without a viewer, with every hook
// as wireServices sets it: points appended to route 1 through the Tools tab's place command and
// taken back with the undo button. Every key of a slot has the time of its point in all fifteen
// tracks, in the model and in the crash backup, and the camera values the user gave a point are
// kept. A camera-mode switch leaves the play position inside the film.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/app.h"
#include "app/camera_fx.h"
#include "app/route_tools_commands.h"
#include "app/service_wiring.h"
#include "app/tab_commands.h"
#include "catalogues/place_selection.h"
#include "gui/control_access.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "routes/route_objects.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

PlaceSelection place{};
PlaceSelection* answerPlace(int32_t, int32_t* createText) {
  if (createText) *createText = 0;
  return &place;
}
int32_t noMessage(int, int32_t) { return 1; }

// The first key of `slot` whose time differs between track 0 and another track, as a message;
// empty when all fifteen tracks agree on every key.
std::string unequalKeyTime(int slot) {
  const KeyTrack& first = keyTracks[slot].tracks[0];
  for (int t = 1; t < kTrackCount; ++t) {
    const KeyTrack& track = keyTracks[slot].tracks[t];
    if (track.count != first.count)
      return "slot " + std::to_string(slot) + " track " + std::to_string(t) + " count " +
             std::to_string(track.count) + " against " + std::to_string(first.count);
    for (int32_t k = 0; k < first.count; ++k)
      if (track.keys[k].time != first.keys[k].time)
        return "slot " + std::to_string(slot) + " key " + std::to_string(k) + " track " +
               std::to_string(t) + " time " + std::to_string(track.keys[k].time) +
               " against " + std::to_string(first.keys[k].time);
  }
  return "";
}

// The same check on the bytes of a saved project without free objects or texts: the keys of
// slot `slot` as the file holds them.
std::string unequalKeyTimeInFile(const std::vector<uint8_t>& bytes, int slot) {
  size_t at = sizeof(ProjectSettings);
  for (int s = 0; s <= slot; ++s) {
    int32_t n = 0;
    if (at + 4 > bytes.size()) return "the file ends before slot " + std::to_string(s);
    std::memcpy(&n, bytes.data() + at, 4);
    at += 4 + size_t(n) * sizeof(Waypoint);
    if (s < slot) {
      at += size_t(n) * kTrackCount * sizeof(TrackKey);
      continue;
    }
    if (at + size_t(n) * kTrackCount * sizeof(TrackKey) > bytes.size()) return "short file";
    auto timeOf = [&](int t, int32_t k) {
      double time = 0;
      std::memcpy(&time, bytes.data() + at + (size_t(t) * n + k) * sizeof(TrackKey), 8);
      return time;
    };
    for (int t = 1; t < kTrackCount; ++t)
      for (int32_t k = 0; k < n; ++k)
        if (timeOf(t, k) != timeOf(0, k))
          return "saved slot " + std::to_string(slot) + " key " + std::to_string(k) + " track " +
                 std::to_string(t) + " time " + std::to_string(timeOf(t, k)) + " against " +
                 std::to_string(timeOf(0, k));
  }
  return "";
}

class ExtendedCamera : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    openGlobeWithoutViewer();
    routeGraphicsFolder = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  }
  static void TearDownTestSuite() { closeGlobeWithoutViewer(); }
  void SetUp() override {
    const std::string data = std::string(TLV_BINARY_DIR) + "/test-scratch/app/extended_camera";
    platform::removeFolderTree(data);
    platform::makeFolders(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    wireServices();
    routeToolsDialogs.placeSearch = answerPlace;
    routeToolsDialogs.messageBox = noMessage;
    preferences = Preferences();
    MainWindowFixture::SetUp();
    projectSettings.easyAssistMode = 0;
    projectSettings.frameRate = 25.0;
    projectSettings.mainTab = 0;
    repaint();
    pushUndo(kUndoClearHistory);
  }
  void TearDown() override {
    clearToolkitQuit();
    deleteAllRoutes();
    clearProjectScene();
    MainWindowFixture::TearDown();
  }

  // The Tools tab's "add place as stopover" with the place at (longitude, latitude).
  static void addPlace(double longitude, double latitude) {
    place.longitude = static_cast<float>(longitude);
    place.latitude = static_cast<float>(latitude);
    ASSERT_TRUE(onRouteToolsCommand(Button, ctl::WaypointFromPlaceButton));
  }
  static void undo() { ASSERT_TRUE(onProjectCommand(Button, ctl::UndoButton)); }
};

TEST_F(ExtendedCamera, KeyTimesStayEqualInAllTracksThroughAppendUndoAndTheBackup) {
  for (int i = 0; i < 4; ++i) addPlace(8.0 + 2.0 * i, 46.0 + 0.5 * i);
  ASSERT_EQ(slotPointCount(0), 4);
  projectSettings.cameraMode = cameraExtended;
  recomputeTiming();
  ASSERT_EQ(slotPointCount(cameraTrackSlot), 4);
  // The user gives camera point 2 a distance and angles of its own.
  SlotTracks& camera = keyTracks[cameraTrackSlot];
  camera.tracks[4].keys[2].value = 123456.0;
  camera.tracks[5].keys[2].value = 33.0;
  camera.tracks[6].keys[2].value = -20.0;
  camera.tracks[7].keys[2].value = 4.0;
  recomputeTiming();
  EXPECT_EQ(unequalKeyTime(0), "");
  EXPECT_EQ(unequalKeyTime(cameraTrackSlot), "");
  std::vector<TrackKey> before[kTrackCount];
  for (int t = 0; t < kTrackCount; ++t)
    before[t].assign(keyTracks[0].tracks[t].keys, keyTracks[0].tracks[t].keys + 4);

  // One more point: every point's keys move to their new times, in all fifteen tracks.
  addPlace(16.0, 48.0);
  ASSERT_EQ(slotPointCount(0), 5);
  EXPECT_EQ(unequalKeyTime(0), "");
  EXPECT_EQ(unequalKeyTime(cameraTrackSlot), "");
  EXPECT_EQ(keyTracks[0].tracks[4].keys[2].value, 123456.0) << "the user's distance is kept";
  EXPECT_EQ(keyTracks[0].tracks[5].keys[2].value, 33.0);
  EXPECT_EQ(keyTracks[0].tracks[6].keys[2].value, -20.0);
  EXPECT_EQ(keyTracks[0].tracks[7].keys[2].value, 4.0);
  EXPECT_EQ(camera.tracks[4].keys[2].value, 123456.0);
  // The new last point takes the view of the one before it.
  for (int t = 4; t <= 7; ++t)
    EXPECT_EQ(keyTracks[0].tracks[t].keys[4].value, keyTracks[0].tracks[t].keys[3].value) << t;

  // The crash backup holds the keys as the model does.
  writeBackupProject();
  const std::string backup = platform::utf16ToUtf8(backupProjectPath());
  std::ifstream in(backup, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), sizeof(ProjectSettings));
  EXPECT_EQ(unequalKeyTimeInFile(bytes, 0), "");
  EXPECT_EQ(unequalKeyTimeInFile(bytes, cameraTrackSlot), "");

  // Undo takes the point back: the four points have their keys of before the append.
  undo();
  ASSERT_EQ(slotPointCount(0), 4);
  EXPECT_EQ(unequalKeyTime(0), "");
  EXPECT_EQ(unequalKeyTime(cameraTrackSlot), "");
  for (int t = 0; t < kTrackCount; ++t)
    for (int k = 0; k < 4; ++k) {
      const TrackKey& now = keyTracks[0].tracks[t].keys[k];
      EXPECT_EQ(now.time, before[t][k].time) << "track " << t << " key " << k;
      EXPECT_EQ(now.value, before[t][k].value) << "track " << t << " key " << k;
      EXPECT_EQ(now.kind, before[t][k].kind) << "track " << t << " key " << k;
    }
  EXPECT_EQ(camera.tracks[4].keys[2].value, 123456.0);
}

// A camera-mode switch leaves the play position inside the film: where the track of the mode
// before ended the film later, the position goes to the new film's end, as the time bar puts it,
// and the timecode never reads a time past the end.
TEST_F(ExtendedCamera, ACameraModeSwitchBringsThePlayPositionBackIntoTheFilm) {
  for (int i = 0; i < 4; ++i) addPlace(8.0 + 2.0 * i, 46.0 + 0.5 * i);
  recomputeTiming();
  preferences.suppressedQuestions |= kAskCameraSettings;
  // The mode list is on the Camera tab, whose view shows the camera at the play position.
  projectSettings.mainTab = 3;
  for (int32_t mode : {int32_t(cameraStatic), int32_t(cameraAutomatic)}) {
    SCOPED_TRACE(mode);
    const int32_t length = animationLength();
    ASSERT_GT(length, 0);
    playPosition = length + 300;  // where a longer film of the mode before left it
    selectComboValue(mainControls, ctl::CameraModeCombo, mode);
    ASSERT_TRUE(onCameraSettingsCommand(Combo, ctl::CameraModeCombo));
    ASSERT_EQ(projectSettings.cameraMode, mode);
    EXPECT_EQ(playPosition, animationLength());
  }
}

}  // namespace
