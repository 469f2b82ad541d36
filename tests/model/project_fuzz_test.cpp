// Damaged project files: every truncation and random mutations of valid files are refused or
// loaded within the model's bounds, never a crash; a refused file leaves the project as it was.
#include <gtest/gtest.h>

#include <random>

#include "tests/model/model_test_support.h"

using namespace modeltest;

namespace {

constexpr std::size_t kBlock = 151936;

std::string fingerprint() {
  std::string s(reinterpret_cast<const char*>(&projectSettings), sizeof projectSettings);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    s += std::to_string(slotPointCount(slot)) + ",";
    for (int i = 0; i < slotPointCount(slot); ++i)
      s.append(reinterpret_cast<const char*>(waypoints[slot][i]), sizeof(Waypoint));
  }
  return s + std::to_string(countCameraPointPreviews());
}

// The invariants every loaded project keeps, whatever its file held.
void expectModelWithinBounds() {
  const ProjectSettings& p = projectSettings;
  ASSERT_GE(p.freeObjectCount, 0);
  ASSERT_LE(p.freeObjectCount, kMaxFreeObjects);
  ASSERT_GE(p.freeTextCount, 0);
  ASSERT_LE(p.freeTextCount, kMaxFreeTexts);
  ASSERT_GE(p.currentSlot, 0);
  ASSERT_LT(p.currentSlot, kRouteCount);
  ASSERT_GE(p.currentFontStyle, 0);
  ASSERT_LT(p.currentFontStyle, 10);
  for (int s = 0; s < kSlotCount; ++s) {
    const int32_t n = slotPointCount(s);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, kMaxPoints);
    for (const KeyTrack& t : keyTracks[s].tracks) ASSERT_EQ(t.count, n);
    for (int i = 0; i < kMaxPoints; ++i) ASSERT_EQ(waypoints[s][i] != nullptr, i < n);
    ASSERT_TRUE(n == 0 ? p.currentPoint[s] == 0 : p.currentPoint[s] >= 0 && p.currentPoint[s] < n);
  }
  for (int r = 0; r < kRouteCount; ++r) {
    ASSERT_GE(p.routeStages.stageCount[r], 1);
    ASSERT_LE(p.routeStages.stageCount[r], kMaxRouteStages);
  }
}

class DamagedProjectFile : public ::testing::Test {
 protected:
  void SetUp() override { captureHooks(); }
};

}  // namespace

TEST_F(DamagedProjectFile, TruncationAtEveryLengthIsRefused) {
  // A small project: every cut behind the header and the block is tried, the block sampled.
  newProject();
  addPoint(0, 1.0, 2.0);
  addPoint(0, 3.0, 4.0);
  addPoint(cameraTrackSlot, 5.0, 6.0);
  projectSettings.freeTextCount = 1;
  projectSettings.freeObjectCount = 1;
  const std::string source = tempPath("cut-source.prj");
  ASSERT_EQ(writeProjectFile(u16(source)), 0);
  const Bytes small = readBytes(source);
  buildRichProject();
  ASSERT_EQ(writeProjectFile(u16(source)), 0);
  const Bytes rich = readBytes(source);
  const std::string before = fingerprint();
  const std::string path = tempPath("cut.prj");
  auto tryCut = [&](const Bytes& file, std::size_t cut) {
    writeBytes(path, Bytes(file.begin(), file.begin() + cut));
    ASSERT_EQ(loadProject(u16(path), 0), -1) << cut;
    ASSERT_EQ(fingerprint(), before) << cut;
  };
  // Every section and record boundary of the small file, one byte either side, and a stride
  // through everything else; the rich file adds the previews.
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 0; cut < 16; ++cut) cuts.push_back(cut);
  std::size_t edge = kBlock;
  auto boundary = [&](std::size_t size) {
    for (std::size_t c : {edge - 1, edge, edge + 1}) cuts.push_back(c);
    edge += size;
  };
  boundary(904);  // the free object
  boundary(528);  // the free text
  for (int points : {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}) {
    boundary(4);
    for (int i = 0; i < points; ++i) boundary(2304);
    for (int t = 0; t < 15 && points; ++t) boundary(points * 24);
  }
  ASSERT_EQ(edge, small.size());
  for (std::size_t cut = 16; cut < small.size(); cut += cut < kBlock ? 997 : 13) cuts.push_back(cut);
  for (std::size_t cut : cuts)
    if (cut < small.size()) tryCut(small, cut);
  for (std::size_t cut = kBlock; cut < rich.size(); cut += 499) tryCut(rich, cut);
  tryCut(rich, rich.size() - 1);
}

TEST_F(DamagedProjectFile, RandomMutationsLoadWithinBoundsOrAreRefused) {
  buildRichProject();
  const std::string source = tempPath("fuzz-source.prj");
  ASSERT_EQ(writeProjectFile(u16(source)), 0);
  const Bytes valid = readBytes(source);
  // Structural words: the counts in the block, the slot counts and the preview indices.
  std::vector<std::size_t> hot = {0, 4, 0xae, 0xb0, 0xea0, 0x68, 0x3c, 0xb4, 0x4da4, 0xc58};
  std::size_t at = kBlock + 3 * 904 + 2 * 528;
  for (int s = 0; s < kSlotCount; ++s) {
    hot.push_back(at);
    at += 4 + getAt<int32_t>(valid, at) * (2304 + 360);
  }
  hot.push_back(at);
  hot.push_back(at + 57604);

  std::mt19937 random(20261217);
  const std::string path = tempPath("fuzz.prj");
  const int32_t versions[] = {512, 768, 1024, 1280, 1536, 1792, 2048, 2304, 2560, 2816};
  int loaded = 0, refused = 0;
  for (int round = 0; round < 600; ++round) {
    Bytes b = valid;
    const int edits = 1 + random() % 6;
    for (int e = 0; e < edits; ++e) {
      switch (random() % 5) {
        case 0:  // a structural word gets a random value
          putAt<int32_t>(b, hot[random() % hot.size()], static_cast<int32_t>(random() % 6000) - 100);
          break;
        case 1:  // an older version of either magic
          putAt<int32_t>(b, 4, versions[random() % 10]);
          if (random() % 2) putAt<int32_t>(b, 0, 0x546C7635);
          break;
        case 2:  // cut the file
          b.resize(random() % b.size());
          break;
        default:  // any byte
          if (!b.empty()) b[random() % b.size()] = static_cast<unsigned char>(random());
      }
    }
    writeBytes(path, b);
    const std::string before = fingerprint();
    if (loadProject(u16(path), 0) == 0) {
      ++loaded;
      expectModelWithinBounds();
      if (HasFatalFailure()) return;
      ASSERT_EQ(writeProjectFile(u16(tempPath("fuzz-out.prj"))), 0);
    } else {
      ++refused;
      ASSERT_EQ(fingerprint(), before) << "round " << round;
    }
  }
  EXPECT_GT(loaded, 50);
  EXPECT_GT(refused, 50);
}
