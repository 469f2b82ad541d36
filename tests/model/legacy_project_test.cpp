// Older project files, built here from their documented layouts: every older version of both
// magics loads, its settings land at their current places, and its records are converted.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/text.h"
#include "tests/model/model_test_support.h"

using namespace modeltest;

namespace {

constexpr int32_t kCurrentMagic = 0x4B5A5835;  // "KZX5"
constexpr int32_t kOlderMagic = 0x546C7635;    // "Tlv5"

// An older file: settings in the staging layout (staging offset s is file offset s + 8) or, for
// 2304 and 2560, the current block cut short; records of the old sizes.
struct OldFile {
  int32_t magic = kCurrentMagic;
  int32_t version = 2048;
  Bytes staging = Bytes(13232, 0);
  Bytes block = Bytes(151936, 0);
  std::vector<Bytes> freeObjects, freeTexts;
  std::vector<Bytes> points[11];
  std::vector<TrackKey> keys[11][15];

  bool staged() const { return version <= 2048; }
  std::size_t freeObjectSize() const { return version == 512 ? 872 : 904; }
  std::size_t freeTextSize() const { return version == 512 ? 496 : 528; }
  std::size_t waypointSize() const { return version == 512 ? 2200 : version == 768 ? 2296 : 2304; }
  int slots() const { return version <= 768 ? 10 : 11; }

  // A settings value at its block offset (2304, 2560) or staging offset (older).
  template <typename T>
  void set(std::size_t offset, T v) {
    putAt<T>(staged() ? staging : block, offset, v);
  }
  void setText(std::size_t offset, const std::u16string& s) { putU16(staged() ? staging : block, offset, s); }

  Bytes& addFreeObject() { return freeObjects.emplace_back(freeObjectSize(), 0); }
  Bytes& addFreeText() { return freeTexts.emplace_back(freeTextSize(), 0); }
  Bytes& addPoint(int slot, double value) {
    for (int t = 0; t < 15; ++t) keys[slot][t].push_back(TrackKey{1000.0 * points[slot].size(), value + t, 0, {}});
    return points[slot].emplace_back(waypointSize(), 0);
  }

  Bytes build() const {
    Bytes f;
    append(f, magic);
    append(f, version);
    auto stagingRange = [&](std::size_t at, std::size_t n) { appendRaw(f, staging.data() + at, n); };
    if (!staged()) {
      appendRaw(f, block.data() + 8, 15872);
    } else if (magic == kCurrentMagic && version <= 768) {
      stagingRange(0x0, 48);
      stagingRange(0x34, 40);
      stagingRange(0x60, 12736);
    } else if (magic == kCurrentMagic) {
      stagingRange(0, 13232);
    } else {
      stagingRange(0, version <= 768 ? 5848 : version == 1024 ? 5857 : 5856);
      stagingRange(0x1ff0, version <= 768 ? 4656 : 5056);
    }
    for (const Bytes& r : freeObjects) appendRaw(f, r.data(), r.size());
    for (const Bytes& r : freeTexts) appendRaw(f, r.data(), r.size());
    for (int s = 0; s < slots(); ++s) {
      append(f, static_cast<int32_t>(points[s].size()));
      for (const Bytes& r : points[s]) appendRaw(f, r.data(), r.size());
      for (int t = 0; t < 15; ++t)
        for (const TrackKey& k : keys[s][t]) append(f, k);
    }
    return f;
  }

  // Counts are written where the file keeps them.
  void setCounts() {
    const std::size_t base = staged() ? 0xa6 : 0xae;
    set<int16_t>(base, static_cast<int16_t>(freeObjects.size()));
    set<int16_t>(base + 2, static_cast<int16_t>(freeTexts.size()));
  }
};

class OldProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    newProject();
  }
  int32_t load(OldFile& file) {
    file.setCounts();
    const std::string path = tempPath("old.prj");
    writeBytes(path, file.build());
    return loadProject(u16(path), 0);
  }
};

const int32_t kOldVersions[] = {512, 768, 1024, 1280, 1536, 1792, 2048, 2304, 2560};

}  // namespace

TEST_F(OldProjectFile, EveryOlderVersionOfBothMagicsLoadsAndConverts) {
  for (int32_t magic : {kCurrentMagic, kOlderMagic}) {
    for (int32_t version : kOldVersions) {
      SCOPED_TRACE(::testing::Message() << "version " << version << " magic " << std::hex << magic);
      OldFile f;
      f.magic = magic;
      f.version = version;
      const bool staged = version <= 2048;
      // frame rate (block 0x10), font style 3 size, the old sun start minute and a map name.
      f.set<double>(staged ? 0x8 : 0x10, 30.0);
      f.set<int16_t>(staged ? 0x200 + 188 * 3 + 184 : 0x208 + 188 * 3 + 184, 333);
      f.set<int16_t>(staged ? 0xdb6 : 0xf0e, 600);
      f.setText(staged ? 0xd78 + (0xf2c - 0xed0) : 0xf2c, u"OldMap");
      f.set<int16_t>(staged ? 0xbb0 : 0xbb8, 7);  // mountainHeight
      Bytes& object = f.addFreeObject();
      putAt<double>(object, 800, 12.5);
      putAt<int16_t>(object, 850, -3);
      Bytes& text = f.addFreeText();
      putU16(text, 64, u"Old text");
      Bytes& first = f.addPoint(0, 10.0);
      putAt<uint16_t>(first, 10, 250);  // flightAltitude
      putAt<uint8_t>(first, 22, 1);     // headCalmMovement
      f.addPoint(0, 11.0);
      f.keys[0][1][1].kind = 1;
      if (version > 768) f.addPoint(10, 2000000.0);

      ASSERT_EQ(load(f), 0);
      const ProjectSettings& p = projectSettings;
      EXPECT_EQ(p.version, version);
      EXPECT_DOUBLE_EQ(p.frameRate, 30.0);
      EXPECT_EQ(p.fontStyles[3].fontSize, 333);
      EXPECT_EQ(platform::u16FromArray(p.mapLayers[0].name), u"OldMap");
      EXPECT_EQ(p.sunStartMinute, 600);
      EXPECT_EQ(p.sunArrivalMinute, 600);  // migrated from the start time
      EXPECT_EQ(p.mountainHeight, version == 2560 ? 7 : 100);
      EXPECT_EQ(p.freeObjectCount, 1);
      EXPECT_DOUBLE_EQ(freeObjects[0].longitude, 12.5);
      EXPECT_EQ(freeObjects[0].sizeStatic, version == 512 ? 0 : -3);
      EXPECT_EQ(platform::u16FromArray(freeTexts[0].lines[0]), u"Old text");
      ASSERT_EQ(slotPointCount(0), 2);
      EXPECT_DOUBLE_EQ(keyTracks[0].tracks[14].keys[1].value, 25.0);
      EXPECT_EQ(keyTracks[0].tracks[1].keys[1].kind, 3);
      EXPECT_EQ(waypoints[0][1]->stageFrames, 1);
      EXPECT_EQ(waypoints[0][0]->sunYear, version <= 768 ? 2020 : 0);
      EXPECT_EQ(waypoints[0][0]->flightAltitude, version == 1792 || version == 2048 ? 100 : 250);
      EXPECT_EQ(waypoints[0][0]->headCalmMovement, version == 1792 ? 3 : 1);
      EXPECT_EQ(waypoints[0][0]->effects[waypointEffectIndex(2238)], version == 512 ? 1000 : 0);
      EXPECT_EQ(slotPointCount(cameraTrackSlot), version <= 768 ? 0 : 1);
      // Every route has one stage of the old route length, ending at the last point.
      EXPECT_EQ(p.routeStages.stageCount[0], 1);
      EXPECT_EQ(p.routeStages.stageFirstPoint[0][1], 1);
      EXPECT_EQ(p.routeStages.stageFirstPoint[3][1], -1);
      EXPECT_EQ(p.cameraFollows, 1);

      // Saving writes the current version, and the result reads back unchanged.
      ASSERT_EQ(writeProjectFile(u16(tempPath("converted.prj"))), 0);
      const Bytes converted = readBytes(tempPath("converted.prj"));
      EXPECT_EQ(getAt<int32_t>(converted, 4), 2816);
      ASSERT_EQ(loadProject(u16(tempPath("converted.prj")), 0), 0);
      ASSERT_EQ(writeProjectFile(u16(tempPath("converted2.prj"))), 0);
      EXPECT_TRUE(readBytes(tempPath("converted2.prj")) == converted);
    }
  }
}

TEST_F(OldProjectFile, OlderMagicCarriesOnlyTheFirstAdditionalMap) {
  // A file of the current magic fills all three additional maps ...
  OldFile full;
  for (int k = 0; k < 3; ++k) full.setText(0x1258 + 1160 * k + 4, u"Extra" + std::u16string(1, u'1' + k));
  full.setText(0x1ff0 + 4, u"Layer4");
  ASSERT_EQ(load(full), 0);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[3].name), u"Extra3");
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[4].name), u"Layer4");
  // ... the older magic holds layer 1 only, and nothing of the previous file leaks into 2 and 3.
  OldFile older;
  older.magic = kOlderMagic;
  older.setText(0x1258 + 4, u"Only1");
  older.setText(0x1ff0 + 1160 + 4, u"Layer5");
  ASSERT_EQ(load(older), 0);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"Only1");
  EXPECT_EQ(projectSettings.mapLayers[2].name[0], 0);
  EXPECT_EQ(projectSettings.mapLayers[3].name[0], 0);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[5].name), u"Layer5");
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[7].name), u"LandHeight");
}

TEST_F(OldProjectFile, StagedValuesGetTheirVersionDefaults) {
  struct Case {
    int32_t version;
    uint8_t globePreset, atmosphere, moon;
    int16_t dofStrength;
  };
  // Staged: globe preset 1, atmosphere 2, moon 0, strength 9.
  for (const Case& c : {Case{1536, 0, 0, 1, 50}, Case{1792, 4, 1, 0, 9}, Case{2048, 1, 1, 0, 9}}) {
    OldFile f;
    f.version = c.version;
    f.set<uint8_t>(0xbe3, 1);
    f.set<uint8_t>(0xbdc, 2);
    f.set<uint8_t>(0xcd5, 0);
    f.set<int16_t>(0xbe4, 9);
    ASSERT_EQ(load(f), 0);
    EXPECT_EQ(projectSettings.easyAssistGlobePreset, c.globePreset) << c.version;
    EXPECT_EQ(projectSettings.atmosphereOn, c.atmosphere) << c.version;
    EXPECT_EQ(projectSettings.moonAndStarsOn, c.moon) << c.version;
    EXPECT_EQ(projectSettings.depthOfFieldStrength, c.dofStrength) << c.version;
  }
}

TEST_F(OldProjectFile, LineLooksBecomeLineStyleSlots) {
  struct Case {
    int32_t version;
    uint16_t look;
    int16_t bodyKind, object1, spacing, height;
  };
  // 512 uses the built-in old looks; 1024 reads its table and scales the sizes by ten; 1536 not.
  for (const Case& c : {Case{512, 5, 1, 2, 100, 1000}, Case{1024, 2, 2, 11, 100, 1230},
                        Case{1536, 2, 2, 11, 100, 123}, Case{768, 42, 0, 0, 930, 1000}}) {
    SCOPED_TRACE(c.version);
    OldFile f;
    f.version = c.version;
    if (c.version >= 1024) {
      f.set<int16_t>(0x3232 + 2 * 2, 2);             // body kind of look 2
      f.set<int16_t>(0x32be + 12 * 2, 11);           // object 1 of look 2
      f.set<int16_t>(0x32be + 12 * 2 + 8, 123);      // its height
    }
    Bytes& p = f.addPoint(0, 1.0);
    putAt<int16_t>(p, 14, 1);                 // new line
    putAt<uint32_t>(p, 16, 0xFF112233);       // old line colour
    putAt<uint8_t>(p, 20, 3);                 // old dash pattern
    putAt<uint16_t>(p, 26, c.look);
    if (p.size() > 2296) putAt<uint32_t>(p, 2296, 0xFF445566);  // second colour (not in 512, 768)
    Bytes& q = f.addPoint(0, 2.0);
    putAt<int16_t>(q, 14, 0);
    ASSERT_EQ(load(f), 0);
    EXPECT_EQ(waypoints[0][0]->lineStyleSlot, 0);
    EXPECT_EQ(projectSettings.lineStyleUsed[0], 1);
    EXPECT_EQ(projectSettings.lineStyleUsed[1], 0);
    EXPECT_EQ(projectSettings.lineStyleBodyKind[0], c.bodyKind);
    EXPECT_EQ(projectSettings.lineStyleObject1[0].shape, c.object1);
    EXPECT_EQ(projectSettings.lineStyleObject1[0].height, c.height);
    EXPECT_EQ(projectSettings.lineStyleSpacing[0], c.spacing);
    EXPECT_EQ(projectSettings.lineStyleColor1[0], 0xFF112233u);
    EXPECT_EQ(projectSettings.lineStyleColor2[0], c.version <= 768 ? 0u : 0xFF445566u);
    EXPECT_EQ(projectSettings.lineStyleDash[0], 3);
  }
}

TEST_F(OldProjectFile, StagesAreRebuiltFromTheWaypointMarks) {
  OldFile f;
  f.version = 2560;
  f.set<int32_t>(0xed0, 1);  // stages are marked on the waypoints
  f.set<double>(0x10, 25.0);
  f.set<int32_t>(0x3c + 4 * 2, 4);  // current point of route 2
  // Points: 0 start, 1 marked stop (60 frames), 2 supporting point marked (not a stopover),
  // 3 marked stop (90), 4 unmarked last point.
  for (int i = 0; i < 5; ++i) {
    Bytes& p = f.addPoint(2, i);
    const bool stop = i == 1 || i == 3;
    putAt<int16_t>(p, 4, stop ? 1 : 0);
    putAt<uint8_t>(p, 2192, (stop || i == 2) ? 1 : 0);
    putAt<int32_t>(p, 2188, i == 1 ? 60 : i == 3 ? 90 : 7);
  }
  f.set<int16_t>(0x974, 444);  // legacyRouteFrames, unused when stages are marked
  ASSERT_EQ(load(f), 0);
  const RouteStages& st = projectSettings.routeStages;
  EXPECT_EQ(st.stageCount[2], 3);
  EXPECT_EQ(st.stageDuration[2][0], 60);
  EXPECT_EQ(st.stageDuration[2][1], 90);
  EXPECT_EQ(st.stageDuration[2][2], 625);  // unmarked last point: frameRate x 25
  EXPECT_EQ(st.stageFirstPoint[2][0], 0);
  EXPECT_EQ(st.stageFirstPoint[2][1], 1);
  EXPECT_EQ(st.stageFirstPoint[2][2], 3);
  EXPECT_EQ(st.stageFirstPoint[2][3], 4);
  EXPECT_EQ(st.stageFirstPoint[2][200], 4);
  EXPECT_EQ(platform::u16FromArray(st.stageName[2][2]), u"Stage 3");
  EXPECT_EQ(st.stageCurrent[2], 2);
  EXPECT_EQ(waypoints[2][2]->stageEnd, 0);
  EXPECT_EQ(waypoints[2][4]->stageEnd, 1);

  OldFile unmarked;
  unmarked.version = 2304;
  unmarked.set<int16_t>(0x974, 444);
  for (int i = 0; i < 3; ++i) unmarked.addPoint(1, i);
  ASSERT_EQ(load(unmarked), 0);
  EXPECT_EQ(projectSettings.routeStages.stageCount[1], 1);
  EXPECT_EQ(projectSettings.routeStages.stageDuration[1][0], 444);
  EXPECT_EQ(projectSettings.routeStages.stageFirstPoint[1][1], 2);
}

TEST_F(OldProjectFile, DistancesMoveToTheInternalScale) {
  OldFile f;
  f.version = 2560;
  f.set<double>(0xef0, 1000000.0);
  f.set<int16_t>(0xeb4, 3000);  // fade start above its end: swapped
  f.set<int16_t>(0xeba, 1000);
  f.addPoint(10, 0.0);
  f.keys[10][4][0].value = 100.0;  // below the smallest range
  ASSERT_EQ(load(f), 0);
  const double v = std::log10(1000000.0 - 500.0 + 1.0) * 633.3539784506338;
  EXPECT_NEAR(projectSettings.savedViewDistance, v * v + 500.0, 1e-6);
  EXPECT_NEAR(keyTracks[10].tracks[4].keys[0].value, 500.0, 1e-9);
  EXPECT_EQ(projectSettings.extraMapFadeStart[0], 1000);
  EXPECT_EQ(projectSettings.extraMapFadeEnd[0], 3000);
}

TEST_F(OldProjectFile, CameraPointsOfManualTracksCarryTheirOwnTime) {
  for (int32_t version : {2304, 2560}) {
    OldFile f;
    f.version = version;
    f.set<uint8_t>(0x98, 1);  // manual camera
    f.addPoint(10, 0.0);
    ASSERT_EQ(load(f), 0);
    EXPECT_EQ(waypoints[10][0]->timeOfDaySet, version <= 2304 ? 1 : 0) << version;
  }
}
