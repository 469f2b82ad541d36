// The project file: layout of a saved project, save-load-save, the repairs of a load, file
// names, the crash backup, failed writes and refused files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/model/model_test_support.h"

using namespace modeltest;

namespace {

// Size of the settings block a project file starts with; the counted sections follow it. The
// number is written out and not taken from sizeof, so a change of the structure's size fails the
// layout test.
constexpr std::size_t kBlock = 151936;

// Each test starts without a forced write failure and without a backup file, since both can
// outlive a single test: one sits in the platform layer, the other in the data folder the whole
// program shares.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    platform::failNthFileWrite(0);
    deleteBackupProject();
  }
  // Runs even when an ASSERT leaves the test early, so a forced failure cannot reach the next
  // test.
  void TearDown() override { platform::failNthFileWrite(0); }

  // Saves the rich project and returns its bytes.
  Bytes saveRich(const std::string& name) {
    buildRichProject();
    const std::string path = tempPath(name);
    EXPECT_EQ(writeProjectFile(u16(path)), 0);
    return readBytes(path);
  }
};

// A fingerprint of everything a load puts into the model.
std::string modelFingerprint() {
  // Takes the raw bytes of the settings, so a change to a field that no test names is seen too.
  std::string s(reinterpret_cast<const char*>(&projectSettings), sizeof projectSettings);
  for (int i = 0; i < projectSettings.freeObjectCount; ++i)
    s.append(reinterpret_cast<const char*>(&freeObjects[i]), sizeof(FreeObject));
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int n = slotPointCount(slot);
    // The count goes in before the records, so points that move from one slot to another change
    // the text.
    s += std::to_string(n);
    for (int i = 0; i < n; ++i) s.append(reinterpret_cast<const char*>(waypoints[slot][i]), sizeof(Waypoint));
  }
  s += std::to_string(countCameraPointPreviews());
  return s;
}

}  // namespace

TEST_F(ProjectFile, SectionsFollowTheBlockInOrder) {
  const Bytes file = saveRich("layout.prj");
  const std::size_t points[kSlotCount] = {5, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4};
  std::size_t expected = kBlock + 3 * 904 + 2 * 528 + 2 * 57604;
  // Each slot stores its count even when empty. A point adds its record and one 24-byte key in
  // each of 15 tracks, 2664 bytes, so slot 0 takes 4 + 5 * 2664 = 13324.
  for (std::size_t n : points) expected += 4 + n * (2304 + 15 * 24);
  ASSERT_EQ(file.size(), expected);
  EXPECT_EQ(getAt<int16_t>(file, 0xae), 3);
  EXPECT_EQ(getAt<int32_t>(file, 0xea0), 2);  // previewCount
  // First free object right after the block, free texts after the three objects.
  EXPECT_DOUBLE_EQ(getAt<double>(file, kBlock + 904 + 800), 3.5);
  EXPECT_EQ(getU16(file, kBlock + 3 * 904 + 64, 41), u"Hello");
  // Slot 0: count, five records, then track 0's five keys, then track 1's.
  std::size_t at = kBlock + 3 * 904 + 2 * 528;
  EXPECT_EQ(getAt<int32_t>(file, at), 5);
  // Keys are grouped by track and start behind all records of the slot. In a key the time is at 0
  // and the value at 8.
  const std::size_t keys = at + 4 + 5 * 2304;
  EXPECT_DOUBLE_EQ(getAt<double>(file, keys + 8), 10.0);              // track 0 key 0 value
  EXPECT_DOUBLE_EQ(getAt<double>(file, keys + 5 * 24 + 8), 50.0);     // track 1 key 0 value
  EXPECT_DOUBLE_EQ(getAt<double>(file, keys + 4 * 24), 80000.0);      // track 0 key 4 time
  // Previews: indices 0 and 3, each followed by its pixels.
  const std::size_t previews = file.size() - 2 * 57604;
  EXPECT_EQ(getAt<int32_t>(file, previews), 0);
  EXPECT_EQ(getAt<int32_t>(file, previews + 57604), 3);
  EXPECT_EQ(file[previews + 57604 + 4 + 1], uint8_t(7 + 3));
}

TEST_F(ProjectFile, OnlyTheUsedFreeRecordsAreWritten) {
  newProject();
  for (FreeObject& o : freeObjects) o.size = 77;  // stale records behind the count
  projectSettings.freeObjectCount = 3;
  const std::string path = tempPath("three.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  EXPECT_EQ(readBytes(path).size(), kBlock + 3 * 904 + 44);
}

TEST_F(ProjectFile, SaveLoadSaveGivesIdenticalBytes) {
  const Bytes first = saveRich("round1.prj");
  const std::string fingerprint = modelFingerprint();
  // Empties the model first, so a load that did nothing could not pass the comparison.
  newProject();
  ASSERT_EQ(loadProject(u16(tempPath("round1.prj")), 0), 0);
  EXPECT_EQ(modelFingerprint(), fingerprint);
  ASSERT_EQ(writeProjectFile(u16(tempPath("round2.prj"))), 0);
  EXPECT_TRUE(readBytes(tempPath("round2.prj")) == first);
  EXPECT_EQ(hookLog.scenePasses, 2);
  EXPECT_EQ(hookLog.cameraStarts, 1);
}

TEST_F(ProjectFile, LoadRepairsOnlyTheDocumentedValues) {
  buildRichProject();
  // The same kind 1 goes into a normal slot and into the camera slot. The load changes it to 3 in
  // the first and keeps it in the second.
  keyTracks[0].tracks[7].keys[2].kind = 1;
  keyTracks[cameraTrackSlot].tracks[3].keys[1].kind = 1;
  // A stage of 0 frames is raised to 1, except on the first point of a slot, which keeps its 0.
  waypoints[4][2]->stageFrames = 0;
  waypoints[4][0]->stageFrames = 0;
  projectSettings.currentPoint[4] = -1;
  projectSettings.zoomCorrection = 0;
  // All four compass values at zero count as unset and get 15, 77, 75 and 100. The guide has only
  // one zero below and is left alone.
  projectSettings.compassPositionX = projectSettings.compassPositionY = 0;
  projectSettings.compassSize = projectSettings.compassOpacity = 0;
  projectSettings.guidePositionX = 0;  // one of four zero: kept
  const std::string path = tempPath("repairs.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  newProject();
  ASSERT_EQ(loadProject(u16(path), 0), 0);
  EXPECT_EQ(keyTracks[0].tracks[7].keys[2].kind, 3);
  EXPECT_EQ(keyTracks[cameraTrackSlot].tracks[3].keys[1].kind, 1);
  EXPECT_EQ(waypoints[4][2]->stageFrames, 1);
  EXPECT_EQ(waypoints[4][0]->stageFrames, 0);
  EXPECT_EQ(projectSettings.currentPoint[4], 0);
  EXPECT_EQ(projectSettings.zoomCorrection, 1000);
  EXPECT_EQ(projectSettings.compassPositionX, 15);
  EXPECT_EQ(projectSettings.compassPositionY, 77);
  EXPECT_EQ(projectSettings.compassSize, 75);
  EXPECT_EQ(projectSettings.compassOpacity, 100);
  EXPECT_EQ(projectSettings.guidePositionX, 0);
  EXPECT_EQ(projectSettings.guideOpacity, 100);
  // The file holds one count for a slot, so the load has to set it in every track.
  for (int s = 0; s < kSlotCount; ++s)
    for (const KeyTrack& t : keyTracks[s].tracks) EXPECT_EQ(t.count, slotPointCount(s));
}

TEST_F(ProjectFile, FlatMapProjectSetsTheDistanceScale) {
  newProject();
  projectSettings.flatMapMode = 1;
  const std::string path = tempPath("flat.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  newProject();
  EXPECT_EQ(rangeCurveFactor, 1.0);
  ASSERT_EQ(loadProject(u16(path), 0), 0);
  EXPECT_DOUBLE_EQ(rangeCurveFactor, 60.7405775641);
  newProject();
  // newProject has to put the factor back to 1, or the flat map's scale would carry over into the
  // next project.
  EXPECT_EQ(rangeCurveFactor, 1.0);
}

TEST_F(ProjectFile, SettingsOnlyLoadReadsTheBlockAlone) {
  buildRichProject();
  projectSettings.mapBoundaries = 2;
  projectSettings.zoomCorrection = 0;
  const std::string path = tempPath("settings-only.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  newProject();
  // This point is in the model, not in the file. It has to go although the load reads no points.
  addPoint(3, 1.0, 1.0);
  ASSERT_EQ(loadProjectSettingsOnly(u16(path)), 0);
  EXPECT_EQ(projectSettings.mapBoundaries, 2);
  EXPECT_EQ(projectSettings.zoomCorrection, 1000);
  EXPECT_EQ(projectSettings.freeObjectCount, 3);  // the block as stored
  for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(slotPointCount(s), 0) << s;
  EXPECT_EQ(waypoints[3][0], nullptr);
  EXPECT_EQ(countCameraPointPreviews(), 0);
  EXPECT_EQ(hookLog.scenePasses, 0);
}

TEST_F(ProjectFile, ProjectExtensionIsAddedOrLowered) {
  // Just the last dot counts, and a name without a dot is all stem: prj becomes prj.prj, while
  // .PrJ is a bare extension and is only lowered.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Trip.PRJ", u"Trip.prj"}, {u"Trip", u"Trip.prj"}, {u"Trip.prj.bak", u"Trip.prj.bak.prj"},
      {u".PrJ", u".prj"},         {u"prj", u"prj.prj"},   {u"a/b.Prj", u"a/b.prj"}};
  for (const auto& c : cases) {
    std::u16string name = c.first;
    ensureProjectExtension(name);
    EXPECT_EQ(name, c.second);
  }
}

TEST_F(ProjectFile, BackupLivesInTheProgramFolderAndFollowsItsRules) {
  EXPECT_EQ(platform::utf16ToUtf8(backupProjectPath()),
            DataHomeEnvironment::folder() + "/Qorvane/Trelvana 15/TlvTempProjectBackup.prj");
  buildRichProject();
  projectModified = 1;
  EXPECT_EQ(backupProjectExists(), 0);
  writeBackupProject();
  EXPECT_EQ(backupProjectExists(), 1);
  EXPECT_EQ(projectModified, 1);  // the backup does not count as a save

  // Restoring the backup keeps it and marks the project modified.
  newProject();
  // The second argument 1 marks a restore. newProject has cleared the flag, so the 1 checked below
  // comes from this load.
  ASSERT_EQ(loadProject(backupProjectPath(), 1), 0);
  EXPECT_EQ(backupProjectExists(), 1);
  EXPECT_EQ(projectModified, 1);

  // A normal load deletes it and leaves the project unmodified.
  const std::string copy = tempPath("copy.prj");
  // A copy is loaded, because a normal load deletes the backup and the file read must not be the
  // one removed.
  writeBytes(copy, readBytes(platform::utf16ToUtf8(backupProjectPath())));
  ASSERT_EQ(loadProject(u16(copy), 0), 0);
  EXPECT_EQ(backupProjectExists(), 0);
  EXPECT_EQ(projectModified, 0);

  // A save deletes it too.
  writeBackupProject();
  projectModified = 1;
  platform::u16ToArray(preferences.lastProjectPath, u16(tempPath("saved")));
  ASSERT_EQ(saveProject(), 0);
  EXPECT_EQ(backupProjectExists(), 0);
  EXPECT_EQ(projectModified, 0);
  EXPECT_TRUE(platform::fileExists(tempPath("saved.prj")));
  deleteBackupProject();  // a missing file is no error
}

TEST_F(ProjectFile, SaveWithoutAFileNameAsksForOne) {
  buildRichProject();
  projectModified = 1;
  // None of the three names a file: nothing at all, a folder, and an extension without a stem.
  for (const char16_t* last : {u"", u"/somewhere/Projects/", u"/x/.prj"}) {
    platform::u16ToArray(preferences.lastProjectPath, last);
    hookLog.dialogKinds.clear();
    EXPECT_EQ(saveProject(), -1);  // the dialog is cancelled
    EXPECT_EQ(hookLog.dialogKinds, std::vector<int32_t>{2}) << platform::utf16ToUtf8(last);
    EXPECT_EQ(projectModified, 1);
  }
  hookLog.dialogAnswer = u16(tempPath("Chosen.PRJ"));
  EXPECT_EQ(saveProjectAs(), 0);
  EXPECT_EQ(platform::u16FromArray(preferences.lastProjectPath), u16(tempPath("Chosen.prj")));
  EXPECT_TRUE(platform::fileExists(tempPath("Chosen.prj")));
  EXPECT_EQ(projectModified, 0);
}

TEST_F(ProjectFile, FailedWritesKeepThePreviousFileAndTheModifiedFlag) {
  const std::string path = tempPath("keep.prj");
  const Bytes previous = saveRich("keep.prj");
  platform::u16ToArray(preferences.lastProjectPath, u16(path));
  addPoint(1, 1.0, 2.0);  // the project now differs from the file
  writeBackupProject();
  // Fail each low-level write in turn until a save gets through.
  int n = 1;
  // n is the write that fails. Once n is larger than the number of writes a save makes, the save
  // succeeds and the loop ends; each round before that checks one place to fail.
  for (; n < 10000; ++n) {
    projectModified = 1;
    platform::failNthFileWrite(n);
    const int32_t result = saveProject();
    // Switched off before the checks, so that they look at the disk without a pending failure.
    platform::failNthFileWrite(0);
    if (result == 0) break;
    ASSERT_TRUE(readBytes(path) == previous) << "write " << n;
    ASSERT_EQ(projectModified, 1) << "write " << n;
    ASSERT_EQ(backupProjectExists(), 1) << "write " << n;
  }
  // If the first round had succeeded, no failure would have been tested.
  EXPECT_GT(n, 1);
  // Fails too if the loop ran to its limit, as the flag is then still 1.
  EXPECT_EQ(projectModified, 0);
  EXPECT_FALSE(readBytes(path) == previous);
}

TEST_F(ProjectFile, SaveIntoAFolderWithoutWriteAccessFails) {
  const std::string folder = tempPath("locked");
  ASSERT_TRUE(platform::makeFolders(folder));
  buildRichProject();
  const std::string path = folder + "/trip.prj";
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  const Bytes previous = readBytes(path);
  // Takes away the right to create or rename entries in the folder; the file's own permissions
  // stay as they were.
  chmod(folder.c_str(), 0555);
  addPoint(2, 0.0, 0.0);
  // Root ignores folder permissions; a folder that does not exist stands in for it then.
  const std::string target = geteuid() == 0 ? tempPath("missing/trip.prj") : path;
  platform::u16ToArray(preferences.lastProjectPath, u16(target));
  projectModified = 1;
  EXPECT_EQ(saveProject(), -1);
  EXPECT_EQ(projectModified, 1);
  EXPECT_TRUE(readBytes(path) == previous);
  EXPECT_FALSE(platform::fileExists(tempPath("missing/trip.prj")));
  // Given back so that TearDown of the environment can remove the folder's contents.
  chmod(folder.c_str(), 0755);
}

TEST_F(ProjectFile, RefusedFilesLeaveTheOpenProjectIntact) {
  const Bytes valid = saveRich("valid.prj");
  const std::string fingerprint = modelFingerprint();
  struct Case {
    const char* what;
    Bytes bytes;
    int32_t message;  // 0: refused silently
  };
  std::vector<Case> cases;
  Bytes b = valid;
  std::memcpy(b.data(), "ABCD", 4);
  cases.push_back({"unknown magic", b, 33});
  std::memcpy(b.data(), "5QKX", 4);
  cases.push_back({"other product", b, 34});
  // A version this program does not read (a newer program's project among them) is
  // unreadable here: the user is told so.
  b = valid;
  putAt<int32_t>(b, 4, 3072);
  cases.push_back({"future version", b, 33});
  putAt<int32_t>(b, 4, 2817);
  cases.push_back({"odd version", b, 33});
  putAt<int32_t>(b, 4, 256);
  cases.push_back({"too old", b, 33});
  b = valid;
  putAt<int16_t>(b, 0xae, 5001);
  cases.push_back({"free objects beyond capacity", b, 33});
  putAt<int16_t>(b, 0xae, -2);
  cases.push_back({"negative free objects", b, 33});
  b = valid;
  // This is the count of slot 0, right behind three free objects and two free texts.
  putAt<int32_t>(b, kBlock + 3 * 904 + 2 * 528, 2501);
  cases.push_back({"points beyond capacity", b, 33});
  b = valid;
  putAt<int32_t>(b, b.size() - 57604, 2500);
  cases.push_back({"preview index beyond capacity", b, 33});
  b = valid;
  putAt<int32_t>(b, 0xea0, 3);
  cases.push_back({"more previews than stored", b, 33});
  cases.push_back({"empty file", Bytes{}, 33});
  // Six bytes hold the magic and only half of the version.
  cases.push_back({"half a header", Bytes(valid.begin(), valid.begin() + 6), 33});

  const std::string path = tempPath("refused.prj");
  for (const Case& c : cases) {
    writeBytes(path, c.bytes);
    hookLog.messages.clear();
    EXPECT_EQ(loadProject(u16(path), 0), -1) << c.what;
    EXPECT_EQ(hookLog.messages, c.message ? std::vector<int32_t>{c.message} : std::vector<int32_t>{})
        << c.what;
    EXPECT_EQ(modelFingerprint(), fingerprint) << c.what;
    // Even damage behind the block, such as a bad point count, has to stop the settings-only load,
    // though it takes nothing from there.
    EXPECT_EQ(loadProjectSettingsOnly(u16(path)), -1) << c.what;
    EXPECT_EQ(modelFingerprint(), fingerprint) << c.what;
  }
  EXPECT_EQ(loadProject(u16(tempPath("missing.prj")), 0), -1);
  EXPECT_EQ(modelFingerprint(), fingerprint);
}

TEST_F(ProjectFile, OpenReadsTheChosenFileAndResetsThePanels) {
  const std::string path = tempPath("open.prj");
  buildRichProject();
  // Stored off the values expected after opening, so the 0 and 2 below cannot come from the file.
  projectSettings.mainTab = 3;
  projectSettings.objectsPage = 0;
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  newProject();
  EXPECT_EQ(openProject(), -1);  // cancelled
  EXPECT_EQ(slotPointCount(0), 0);
  static int rebuilt = 0;
  rebuilt = 0;
  modelHooks.mapConfigChanged = [] { return int32_t{-1}; };
  modelHooks.rebuildMapLayers = [] { ++rebuilt; };
  hookLog.dialogAnswer = u16(path);
  ASSERT_EQ(openProject(), 0);
  EXPECT_EQ(slotPointCount(0), 5);
  EXPECT_EQ(projectSettings.mainTab, 0);
  EXPECT_EQ(projectSettings.objectsPage, 2);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(platform::u16FromArray(preferences.lastProjectPath), u16(path));
}

// The preferences keep a project path of up to 511 characters. Save as and Open refuse a
// longer one before anything is written or read, so that no later Save goes to a cut name.
TEST_F(ProjectFile, SaveAsAndOpenRefuseAPathThePreferencesCannotKeepWhole) {
  std::string folder = tempPath("long");
  ASSERT_TRUE(platform::makeFolders(folder));
  // Grows in steps of 61 characters over several folders, since a single name of that length would
  // go past the 255 bytes common file systems allow. It ends between 400 and 460.
  while (folder.size() < 400) {
    folder += "/" + std::string(60, 'd');
    ASSERT_TRUE(platform::makeFolders(folder));
  }
  const auto pathOf = [&](std::size_t length) {
    // Leaves room for the slash and for .prj: with a folder of 420 characters and a length of 511,
    // the name gets 86.
    return folder + "/" + std::string(length - folder.size() - 1 - 4, 'n') + ".prj";
  };
  const std::string opened = tempPath("opened.prj");
  buildRichProject();
  ASSERT_EQ(writeProjectFile(u16(opened)), 0);
  struct Case {
    std::size_t length;
    bool kept;
  } cases[] = {{511, true}, {512, false}, {530, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string path = pathOf(c.length);
    ASSERT_EQ(path.size(), c.length);
    // Set again in each round, because the accepted case puts its own path here.
    platform::u16ToArray(preferences.lastProjectPath, u16(opened));
    hookLog.messages.clear();
    hookLog.dialogAnswer = u16(path);
    projectModified = 1;
    EXPECT_EQ(saveProjectAs(), c.kept ? 0 : -1);
    EXPECT_EQ(platform::fileExists(path), c.kept);
    EXPECT_EQ(platform::u16FromArray(preferences.lastProjectPath), u16(c.kept ? path : opened));
    EXPECT_EQ(projectModified, c.kept ? 0 : 1);
    EXPECT_EQ(hookLog.messages, c.kept ? std::vector<int32_t>{} : std::vector<int32_t>{25});
    // A Save after it writes the file the preferences name, never a file at a cut name.
    EXPECT_EQ(saveProject(), 0);
    // The name a cut at 511 characters would produce. For the accepted case it is the full path
    // with a second extension.
    EXPECT_FALSE(platform::fileExists(path.substr(0, 511) + ".prj"));
  }
  // Open: the long file (made by hand) is not read, the open project stays.
  const std::string longFile = pathOf(530);
  // writeProjectFile takes the path directly and not from the preferences, so it can make a file
  // whose path is too long for them.
  ASSERT_EQ(writeProjectFile(u16(longFile)), 0);
  platform::u16ToArray(preferences.lastProjectPath, u16(opened));
  hookLog.messages.clear();
  hookLog.dialogAnswer = u16(longFile);
  // Read before newProject empties the slot, for the comparison at the end.
  const int points = slotPointCount(0);
  newProject();
  EXPECT_EQ(openProject(), -1);
  EXPECT_EQ(slotPointCount(0), 0) << "the refused file was read";
  EXPECT_EQ(hookLog.messages, std::vector<int32_t>{13});
  EXPECT_EQ(platform::u16FromArray(preferences.lastProjectPath), u16(opened));
  // This file exists because the accepted case of the loop saved it.
  hookLog.dialogAnswer = u16(pathOf(511));
  EXPECT_EQ(openProject(), 0);
  EXPECT_EQ(slotPointCount(0), points);
}
