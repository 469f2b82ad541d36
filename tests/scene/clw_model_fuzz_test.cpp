// Randomly damaged .clw images must be read or refused without touching memory outside them.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "scene/clw_model.h"
#include "tools/packgen/clw_writer.h"

namespace {

TEST(ClwModelFuzz, DamagedFilesNeverReadOutsideTheirImage) {
  packtools::ClwWriteModel m;
  m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
  for (int i = 0; i < 6; ++i) {
    packtools::ClwWritePolygon p;
    // The indices wrap round the four points, so each polygon starts with three different valid
    // corners: i = 3 gives 3, 0, 1.
    p.vertex[0] = i % 4;
    p.vertex[1] = (i + 1) % 4;
    p.vertex[2] = (i + 2) % 4;
    p.red = uint8_t(i * 30);
    m.polygons.push_back(p);
  }
  m.textureNames = {"x/y.png"};
  m.frames = {{0, 0, 1, 100, m.points}};
  m.particleSets.resize(1);
  std::vector<std::vector<uint8_t>> seeds;
  for (auto form : {packtools::ClwPolygonForm::Pols, packtools::ClwPolygonForm::Pol2,
                    packtools::ClwPolygonForm::Pol2WithNormals}) {
    m.form = form;
    seeds.push_back(packtools::encodeClwModel(m));
  }
  // The fixed seed repeats the same sequence of damage; the time limit decides how far into it a
  // run gets.
  std::mt19937 random(1234);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0, accepted = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::vector<uint8_t> image = seeds[random() % seeds.size()];
    int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits; ++e) {
      // The modulo needs a non-empty image, which holds because the cut below keeps at least one
      // byte.
      size_t at = random() % image.size();
      switch (random() % 4) {
        case 0: image[at] = uint8_t(random()); break;
        case 1: image[at] = 0xFF; break;
        case 2: image.resize(at + 1); break;
        default: image.insert(image.begin() + long(at), uint8_t(random())); break;
      }
    }
    TLV::ClwModel model;
    accepted += TLV::parseClwModel(image.data(), image.size(), model);
    // Checked for refused images too, on whatever polygons the model then holds. The cast turns a
    // negative index into a huge one, so it fails as well.
    for (const TLV::ClwPolygon& p : model.polygons)
      for (int c = 0; c < 3; ++c) ASSERT_LT(size_t(TLV::resolvedVertex(p, c)), model.points.size());
    ++runs;
  }
  EXPECT_GT(runs, 100);
  // Some damaged images must still parse, or the run would have exercised refusals alone.
  EXPECT_GT(accepted, 0);
}

}  // namespace
