// The ocean's CPU tables: the generator's sequence, the spectrum samples, the butterfly
// table, the slope-variance delta and the projected grid; and the depth-of-field and
// shadow-offset quotients that must not be taken in integers.
#include <gtest/gtest.h>

#include <cmath>

#include "globe/ocean_frame.h"
#include "globe/ocean_waves.h"
#include "globe/postprocess.h"

using namespace TLV;

namespace {

// The wave tests share one global, oceanRandomSeed, which oceanRandom, spectrumSample and
// fillSpectra advance as they draw. Tests that draw hold a SeedGuard, so the earlier value comes
// back on scope exit, even when an ASSERT returns early. They set 1234 and then follow the seed
// from call to call, which makes the order of calls part of what is tested. The remaining tests
// compare tables, quotients and frames with values worked out by hand.
struct SeedGuard {
  uint32_t saved = oceanRandomSeed;
  ~SeedGuard() { oceanRandomSeed = saved; }
};

}  // namespace

TEST(OceanWaves, GeneratorFromSeed1234GivesTheDocumentedStates) {
  SeedGuard guard;
  oceanRandomSeed = 1234;
  // The first state is 1234 * 1103515245 + 12345 modulo 2^31, and its value is that state over
  // 2^31: 233191843 / 2147483648 = 0.1085884.
  const uint32_t states[3] = {233191843u, 128476320u, 85706841u};
  const float values[3] = {0.1085884f, 0.0598264f, 0.0399103f};
  for (int i = 0; i < 3; ++i) {
    float v = oceanRandom();
    EXPECT_EQ(oceanRandomSeed, states[i]) << i;
    EXPECT_NEAR(v, values[i], 1e-7) << i;
  }
  for (int i = 0; i < 10000; ++i) {
    float v = oceanRandom();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    ASSERT_LT(oceanRandomSeed, 0x80000000u);
  }
}

TEST(OceanWaves, SamplesInsideTheCutOffDrawNothingAndNegativeKxDrawsButIsZero) {
  SeedGuard guard;
  OceanWaveParameters p;
  // Preset to 7 so that the zeros below prove the function wrote both values.
  float out[2] = {7, 7};
  oceanRandomSeed = 1234;
  spectrumSample(p, 0, 0, p.gridSizes[0], 3.14159265f / p.gridSizes[0], out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(oceanRandomSeed, 1234u) << "a sample inside the kMin square draws no number";

  // One draw moves the seed from 1234 to the first state although the result is zero. Skipping it
  // would shift the random numbers of all later samples.
  spectrumSample(p, -3, 2, p.gridSizes[0], 3.14159265f / p.gridSizes[0], out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(oceanRandomSeed, 233191843u) << "one-way waves still draw for kx < 0";

  // Grid 2 near the wind sea's peak (k about 0.16 rad/m).
  spectrumSample(p, 10, 2, p.gridSizes[1], 3.14159265f * 256 / p.gridSizes[0], out);
  // The seed carries on from the call before, so one more draw gives the second state; reordering
  // these calls breaks the check.
  EXPECT_EQ(oceanRandomSeed, 128476320u);
  EXPECT_GT(std::hypot(out[0], out[1]), 0.0f);
  EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1]));
}

TEST(OceanWaves, SpectraHaveZeroMeanAndFiniteValuesAndFollowTheDrawOrder) {
  SeedGuard guard;
  OceanWaveParameters p;
  std::vector<float> s12, s34;
  oceanRandomSeed = 1234;
  fillSpectra(p, s12, s34);
  ASSERT_EQ(s12.size(), 256u * 256u * 4u);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(s12[c], 0.0f);
    EXPECT_EQ(s34[c], 0.0f);
  }
  size_t nonZero = 0;
  for (size_t i = 0; i < s12.size(); ++i) {
    ASSERT_TRUE(std::isfinite(s12[i]) && std::isfinite(s34[i])) << i;
    nonZero += (s12[i] != 0) + (s34[i] != 0);
  }
  // The count covers both tables, 524288 floats, so the bound of 131072 asks for more than a
  // quarter of them.
  EXPECT_GT(nonZero, s12.size() / 2);
  // A second fill continues the sequence, so it draws other phases.
  std::vector<float> t12, t34;
  fillSpectra(p, t12, t34);
  EXPECT_NE(s12, t12);
  // The same seed reproduces the same tables.
  oceanRandomSeed = 1234;
  fillSpectra(p, t12, t34);
  EXPECT_EQ(s12, t12);
  EXPECT_EQ(s34, t34);

  // Directional spectrum of the one-way sea: nothing travels towards -x.
  EXPECT_EQ(waveSpectrum(p, -0.1f, 0.02f, false), 0.0f);
  EXPECT_GT(waveSpectrum(p, 0.1f, 0.02f, false), 0.0f);
  // The same wave vector gave zero above; the last argument lifts the one-way restriction.
  EXPECT_GT(waveSpectrum(p, -0.1f, 0.02f, true), 0.0f);
}

TEST(OceanWaves, ButterflyTableHoldsBitReversedIndicesInPassZeroOnly) {
  OceanWaveParameters p;
  std::vector<float> t;
  buildButterflyTable(p, t);
  ASSERT_EQ(t.size(), 256u * 8u * 4u);
  // Passes lie one after another, 256 texels of four floats each: texel(130, 7) starts at float (7
  // * 256 + 130) * 4 = 7688.
  auto texel = [&](int i, int pass) { return &t[(static_cast<size_t>(pass) * 256 + i) * 4]; };
  const float* b = texel(2, 0);
  // Reversing the eight bits of 2 and 3 gives 64 and 192. The half added to an index addresses the
  // texel's centre: 64.5 / 256 = 0.251953125.
  EXPECT_FLOAT_EQ(b[0], 0.251953125f);
  EXPECT_FLOAT_EQ(b[1], 0.751953125f);
  EXPECT_FLOAT_EQ(b[2], 1.0f);
  EXPECT_FLOAT_EQ(b[3], 0.0f);
  // Texel 3 is the partner of texel 2 in pass 0: same sources, negated twiddle.
  EXPECT_FLOAT_EQ(texel(3, 0)[0], 0.251953125f);
  EXPECT_FLOAT_EQ(texel(3, 0)[2], -1.0f);
  // Later passes read plain indices: pass 1, block 0, k = 1: i1 = 1, i2 = 3.
  EXPECT_FLOAT_EQ(texel(1, 1)[0], 1.5f / 256);
  EXPECT_FLOAT_EQ(texel(1, 1)[1], 3.5f / 256);
  EXPECT_NEAR(texel(1, 1)[2], std::cos(6.2831853f * 64 / 256), 1e-6);
  EXPECT_NEAR(texel(1, 1)[3], std::sin(6.2831853f * 64 / 256), 1e-6);
  // Last pass: i1 = k, i2 = k + 128, angle 2 pi k / 256.
  EXPECT_FLOAT_EQ(texel(130, 7)[0], 2.5f / 256);
  // Texel 130 is 128 + 2, so k = 2; it lies in the upper half of the block, hence the negated
  // cosine.
  EXPECT_NEAR(texel(130, 7)[2], -std::cos(6.2831853f * 2 / 256), 1e-6);
}

TEST(OceanWaves, SlopeVarianceDeltaIsThePositiveShareTheGridsMiss) {
  SeedGuard guard;
  OceanWaveParameters p;
  std::vector<float> s12, s34;
  oceanRandomSeed = 1234;
  fillSpectra(p, s12, s34);
  const float withGrids = computeSlopeVarianceDelta(p, s12, s34);
  // Empty tables contribute no slope, so this is the whole variance, and the filled tables must
  // leave less of it.
  const float alone = computeSlopeVarianceDelta(p, {}, {});
  EXPECT_GT(alone, 0.0f);
  EXPECT_GT(withGrids, 0.0f);
  EXPECT_LT(withGrids, alone);
}

TEST(OceanWaves, ProjectedGridHasOneVertexPerEightPixels) {
  struct Case { int w, h, columns, rows; };
  // A count is size / 8 * 1.25, cut to an integer and at least 2: 1080 / 8 * 1.25 = 168.75 gives
  // 168, while 12 pixels give 1.875 and so 2.
  for (const Case& c : {Case{1920, 1080, 300, 168}, Case{1024, 720, 160, 112},
                        Case{840, 180, 131, 28}, Case{12, 5, 2, 2}, Case{0, 0, 2, 2}}) {
    int columns, rows;
    oceanGridSize(c.w, c.h, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.w;
    EXPECT_EQ(rows, c.rows) << c.h;
    std::vector<float> xy;
    std::vector<uint32_t> idx;
    buildOceanGrid(c.w, c.h, xy, idx);
    ASSERT_EQ(xy.size(), static_cast<size_t>(columns) * rows * 2);
    // Two triangles of three indices per cell; 300 x 168 vertices make 299 * 167 * 6 = 299598
    // indices.
    ASSERT_EQ(idx.size(), static_cast<size_t>(columns - 1) * (rows - 1) * 6);
    // The grid reaches a quarter beyond the -1 to 1 screen range, matching the factor 1.25 in the
    // vertex counts.
    EXPECT_FLOAT_EQ(xy.front(), -1.25f);
    EXPECT_FLOAT_EQ(xy.back(), 1.25f);
    for (float v : xy) ASSERT_TRUE(std::isfinite(v));
    for (uint32_t i : idx) ASSERT_LT(i, static_cast<uint32_t>(columns * rows));
  }
}

TEST(PostProcessValues, QuotientsOfIntegerSettingsAreNotTruncated) {
  // 20 * 840 / 2880 = 5.8333, where integer division would give 5.
  EXPECT_NEAR(staticShadowOffset(840, 20), 5.8333, 1e-4);
  EXPECT_DOUBLE_EQ(staticShadowOffset(2880, 20), 20.0);
  EXPECT_DOUBLE_EQ(dofBlurStrength(50), 0.25);
  EXPECT_DOUBLE_EQ(dofBlurStrength(0), 0.0);
  // 25 / 50 * 1000 = 500; an integer 25 / 50 would make it 0.
  EXPECT_DOUBLE_EQ(dofFocalLength(25, 1000.0), 500.0);
  EXPECT_DOUBLE_EQ(dofFocalLength(50, 1234.5), 1234.5);
}

TEST(OceanFrame, SeaRadiusStaysAHundredMetresBelowTheEyeAndLiftIsClamped) {
  EXPECT_DOUBLE_EQ(oceanSeaRadius(6378137.0, 6378137.0 + 50.0), 6378137.0 - 50.0);
  EXPECT_DOUBLE_EQ(oceanSeaRadius(6378137.0, 6378137.0 + 5000.0), 6378137.0);
  // The lift is the elevation, capped at the altitude less 1000 and never below 0: 2500 - 1000 =
  // 1500, and 800 - 1000 gives 0.
  struct Case { double elevation, altitude, lift; };
  for (const Case& c : {Case{2000, 2500, 1500}, Case{2000, 10000, 2000}, Case{-400, 3000, 0},
                        Case{500, 800, 0}}) {
    EXPECT_DOUBLE_EQ(oceanTerrainLift(c.elevation, c.altitude), c.lift) << c.elevation << " " << c.altitude;
  }
}

TEST(OceanFrame, FrameIsTangentToTheSeaBelowTheEyeAndKeepsItsDirection) {
  const osg::Vec3d eye(0, 0, 6378137.0 + 1000.0);
  const double R = 6378137.0;
  osg::Matrixd L = oceanFrame(osg::Vec3d(7000000, 0, 0), R, osg::Matrixd::identity(), 0.0);
  // The sea point below the eye is the frame's origin; the eye is straight up.
  osg::Vec3d origin = osg::Vec3d(R, 0, 0) * L;
  EXPECT_NEAR(origin.length(), 0.0, 1e-6);
  osg::Vec3d up = osg::Vec3d(7000000, 0, 0) * L;
  EXPECT_NEAR(up.x(), 0.0, 1e-6);
  EXPECT_NEAR(up.y(), 0.0, 1e-6);
  EXPECT_NEAR(up.z(), 7000000 - R, 1e-6);
  // Reference (0, 0, 1) parallel to the eye direction: x falls back to (0, 1, 0).
  osg::Matrixd P = oceanFrame(eye, R, osg::Matrixd::identity(), 0.0);
  // OSG multiplies row vectors from the left, so the frame's x axis is column 0 and P(1, 0) is its
  // y component.
  EXPECT_NEAR(P(1, 0), 1.0, 1e-12);
  // A small move keeps the axes nearly where they were.
  osg::Matrixd Q = oceanFrame(osg::Vec3d(1000, 0, 6378137.0 + 1000.0), R, P, 0.0);
  // P goes in as the previous frame and supplies the reference direction; the move lies in the xz
  // plane, so the x axis stays on y.
  EXPECT_NEAR(Q(1, 0), 1.0, 1e-6);
  float flip;
  osg::Vec3f h1, h2;
  osg::Matrixd projection = osg::Matrixd::perspective(30.0, 16.0 / 9.0, 1.0, 1e7);
  // Puts the camera 1000 m above the frame's origin, looking straight down, since an OSG camera
  // looks along -z.
  osg::Matrixd cameraToOcean = osg::Matrixd::translate(0, 0, 1000.0);
  flip = oceanHorizon(cameraToOcean, osg::Matrixd::inverse(projection), R, h1, h2);
  EXPECT_TRUE(flip == 1.0f || flip == -1.0f);
  EXPECT_TRUE(std::isfinite(h1.x()) && std::isfinite(h2.x()) && std::isfinite(h2.z()));
}

TEST(OceanFrame, WaveClockRunsOnWhileTheSceneClockStandsAtZero) {
  const double a = oceanWaveTime(0.0), b = oceanWaveTime(0.0);
  EXPECT_NEAR(b - a, 0.02, 1e-12);
  EXPECT_DOUBLE_EQ(oceanWaveTime(12.5), 12.5);
  // Counts on from b: the call with 12.5 in between did not disturb the clock kept for a standing
  // scene.
  EXPECT_NEAR(oceanWaveTime(0.0) - b, 0.02, 1e-12);
}
