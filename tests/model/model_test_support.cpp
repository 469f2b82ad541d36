// Shared fixtures of the model tests.
#include "tests/model/model_test_support.h"

#include <cstdlib>
#include <fstream>

#include "platform/folders.h"
#include "platform/text.h"

namespace modeltest {

HookLog hookLog;

namespace {
// Empty until SetUp has run. Before that, tempPath would give "/name", a path in the root folder.
std::string dataHome;

int32_t logMessage(int32_t text, int32_t) {
  hookLog.messages.push_back(text);
  return 1;
}
int32_t openProgressLogged(int32_t) {
  ++hookLog.progressOpened;
  return 0;
}
int32_t scenePass(int32_t, int32_t create, int32_t) {
  ++hookLog.scenePasses;
  return create ? 0 : 7;
}
void cameraStart() { ++hookLog.cameraStarts; }
void relink(PoolObjectRef&) { ++hookLog.relinks; }
int32_t answerDialog(int32_t kind, std::u16string& path, int32_t) {
  // Logged before the answer is looked at, so a cancelled dialog still leaves its kind, and path
  // stays as the caller gave it.
  hookLog.dialogKinds.push_back(kind);
  if (hookLog.dialogAnswer.empty()) return 0;
  path = hookLog.dialogAnswer;
  return 1;
}

// Registered before main runs, so every test program of the model gets the private folder.
const bool registered =
    (::testing::AddGlobalTestEnvironment(new DataHomeEnvironment), true);
}  // namespace

void DataHomeEnvironment::SetUp() {
  dataHome = platform::makePrivateTempFolder("tlv-model-test");
  ASSERT_FALSE(dataHome.empty());
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

void DataHomeEnvironment::TearDown() { platform::removeFolderTree(dataHome); }

const std::string& DataHomeEnvironment::folder() { return dataHome; }

void captureHooks() {
  resetModelHooks();
  hookLog = HookLog{};
  modelHooks.showMessageBox = logMessage;
  modelHooks.openProgress = openProgressLogged;
  modelHooks.createAllSceneObjects = scenePass;
  modelHooks.takeCameraStartState = cameraStart;
  modelHooks.relinkPoolObjectRef = relink;
  modelHooks.fileDialog = answerDialog;
}

void newProject(double frameRate) {
  freeAllWaypoints();
  freeAllCameraPointPreviews();
  for (SlotTracks& slot : keyTracks)
    for (KeyTrack& track : slot.tracks) track.count = 0;
  clearFreeObjectsAndTexts();
  // Rate and mode come before resetProjectDefaults, which keeps both and works out stage lengths
  // from the rate: 25 gives 250 frames.
  projectSettings.frameRate = frameRate;
  projectSettings.easyAssistMode = 0;
  resetProjectDefaults();
  projectModified = 0;
}

Waypoint* addPoint(int slot, double longitude, double latitude) {
  // Track 0's count is the index of the new point. The loop at the end moves the count of each
  // track to i + 1, so they stay equal.
  const int32_t i = keyTracks[slot].tracks[0].count;
  Waypoint* w = allocateWaypoint();
  w->stopover = i == 0 ? 1 : 0;
  w->flightAltitude = 100;
  w->lineMode = i == 0 ? 1 : 0;
  w->lineStyleSmart = 1;
  w->lineSize = 1000;
  w->stopoverObjectSize = 100;
  w->stopoverTextAlign = 1;
  w->headAutoDirection = 1;
  // Only the first point of a slot can keep a 0 here: a load turns a 0 on a later point into 1.
  w->stageFrames = i == 0 ? 0 : 25;
  w->pointId = projectSettings.nextPointId++;
  w->sunYear = 2022;
  platform::u16ToArray(w->stopoverText[0], u"Line one");
  waypoints[slot][i] = w;
  for (int t = 0; t < kTrackCount; ++t) {
    KeyTrack& track = keyTracks[slot].tracks[t];
    // For the third point, i = 2, the time is 40000, track 5 gets the value 7 and the count
    // becomes 3.
    track.keys[i].time = 20000.0 * i;
    track.keys[i].value = t == 0 ? longitude : t == 1 ? latitude : t + i;
    track.keys[i].kind = t == 0 ? 3 : 0;
    track.count = i + 1;
  }
  return w;
}

void buildRichProject() {
  newProject();
  for (int i = 0; i < 5; ++i) addPoint(0, 10.0 + i, 50.0 - i);
  for (int i = 0; i < 3; ++i) addPoint(4, -70.0 + i, 40.0);
  for (int i = 0; i < 4; ++i) addPoint(cameraTrackSlot, 8.0 * i, 45.0)->stageEnd = 1;
  projectSettings.currentSlot = 4;
  projectSettings.currentPoint[0] = 3;
  projectSettings.currentPoint[cameraTrackSlot] = 2;
  projectSettings.cameraMode = 1;
  projectSettings.reserved986[17] = 0x5a;  // reserved bytes travel unchanged
  projectSettings.freeObjectCount = 3;
  for (int i = 0; i < 3; ++i) {
    FreeObject& o = freeObjects[i];
    o.kind = static_cast<uint8_t>(i % 2);
    o.size = 100;
    o.linkedPointId = -1;
    o.longitude = i * 3.5;
    o.latitude = -i * 1.25;
    o.baseSize = 100.0;
    platform::u16ToArray(o.object.packName, u"system");
    o.reserved2[5] = 9;
  }
  projectSettings.freeTextCount = 2;
  for (int i = 0; i < 2; ++i) {
    FreeText& t = freeTexts[i];
    t.linkedPointId = i;
    t.fontStyle = 2;
    platform::u16ToArray(t.lines[0], u"Hello");
    t.longitude = 7.0 * i;
  }
  for (int index : {0, 3}) {
    cameraPointPreviews[index] = static_cast<uint8_t*>(std::malloc(kPreviewBytes));
    // The pattern differs by index and wraps at 256: byte 1 of preview 3 is 10, and byte 37 of
    // preview 0 is 259 - 256 = 3.
    for (int k = 0; k < kPreviewBytes; ++k) cameraPointPreviews[index][k] = uint8_t(k * 7 + index);
  }
}

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error, so tests check the size or
  // compare with known bytes.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string tempPath(const std::string& name) {
  return DataHomeEnvironment::folder() + "/" + name;
}

std::u16string u16(const std::string& s) { return platform::utf8ToUtf16(s); }

}  // namespace modeltest
