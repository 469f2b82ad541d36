/*
 * Checks that opening a project rebuilds its derived data, the key times and the camera track,
 * instead of keeping what the file holds. The test notes the right values, spoils them in memory,
 * saves, opens the file through a replaced file dialog and compares. A second save is then
 * searched for the rebuilt keys.
 */
#include <cstring>
#include <vector>

#include "app/wiring/layer_wiring.h"
#include "animation_fixture.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {
std::u16string chosenPath;
// Answers the dialog with chosenPath, so a test must set that before it calls openProject.
int32_t chooseFile(int32_t, std::u16string& path, int32_t) {
  path = chosenPath;
  return 1;
}

class ProjectLoadTiming : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    dir = platform::makePrivateTempFolder("tlv-anim");
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    resetModelHooks();
    registerAnimationHooks();
    TLV::registerSceneHooks();
    // Set last, so that none of the registrations above can replace it.
    modelHooks.fileDialog = chooseFile;
  }
  void TearDown() override {
    resetModelHooks();
    AnimationTest::TearDown();
    platform::removeFolderTree(dir);
  }
  std::string dir;
};
}  // namespace

TEST_F(ProjectLoadTiming, OpeningRetimesAndRegeneratesTheCameraTrack) {
  addPoint(0, 48.1, 11.5);
  addPoint(0, 48.8, 9.2, 1, 1, 100);
  addPoint(0, 50.1, 8.7, 1, 1, 300);
  projectSettings.cameraMode = cameraAutomatic;
  projectSettings.cameraPreset = 2;
  recomputeTiming();
  const double expected1 = keyTime(0, 1);
  // The stages last 100 and 300 frames, so the middle point falls at 100 / 400 of the 20000 units.
  ASSERT_NEAR(expected1, 5000.0, 1e-9);
  ASSERT_EQ(cameraPointCount(), 3);
  const double expectedCameraPitch = keyTracks[cameraTrackSlot].tracks[5].keys[1].value;
  ASSERT_EQ(expectedCameraPitch, 45.0);

  // Spoil the derived data in the file: loading must rebuild it.
  keyTracks[0].tracks[0].keys[1].time = 1234;
  // With no camera points or keys left to save, those found after loading must have been
  // generated.
  freeSlotWaypoints(cameraTrackSlot);
  for (auto& t : keyTracks[cameraTrackSlot].tracks) t.count = 0;
  const std::string file = dir + "/trip.prj";
  chosenPath = platform::utf8ToUtf16(file);
  ASSERT_EQ(writeProjectFile(chosenPath), 0);

  ASSERT_EQ(openProject(), 0);
  EXPECT_NEAR(keyTime(0, 1), expected1, 1e-9);
  ASSERT_EQ(cameraPointCount(), 3);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[5].keys[1].value, 45.0);

  // Saving again writes the rebuilt key times and camera keys.
  const std::string again = dir + "/again.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(again)), 0);
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(platform::readWholeFile(again, bytes, 1 << 26));
  // Looks for the exact bytes of an object in memory, so it holds only while keys are saved in
  // their memory layout.
  const auto contains = [&](const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return std::search(bytes.begin(), bytes.end(), b, b + n) != bytes.end();
  };
  const TrackKey& k = keyTracks[0].tracks[0].keys[1];
  EXPECT_TRUE(contains(&k, sizeof(TrackKey)));
  const KeyTrack& pitch = keyTracks[cameraTrackSlot].tracks[5];
  // The three pitch keys must also follow one another without a gap.
  EXPECT_TRUE(contains(pitch.keys, 3 * sizeof(TrackKey)));
}
