/*
 * Checks the conversions between range, internal distance and slider position at the ends of their
 * scales and in round trips, with each range test first setting the global rangeCurveFactor.
 */
#include <gtest/gtest.h>

#include "globe/distance_mapping.h"

namespace {
// The destructor puts back 1.0, not the earlier value, so guards must not nest.
struct FactorGuard {
  explicit FactorGuard(double k) { rangeCurveFactor = k; }
  ~FactorGuard() { rangeCurveFactor = 1.0; }
};
}  // namespace

TEST(DistanceMapping, EndsOfTheGlobeScale) {
  FactorGuard k(1.0);
  EXPECT_NEAR(rangeToSliderPosition(500), 0.0, 1e-12);
  EXPECT_NEAR(rangeToInternalDistance(500), 500.0, 1e-9);
  EXPECT_NEAR(rangeToSliderPosition(21576525), 4645.0, 1e-6);
  EXPECT_NEAR(rangeToInternalDistance(21576525), 21576525.0, 1e-3);
  // Anything farther reads back as the top of the scale.
  EXPECT_NEAR(rangeToInternalDistance(1e9), 21576525.0, 1e-3);
  // Distances below the scale, even negative ones, read as its lowest range.
  EXPECT_DOUBLE_EQ(internalDistanceToRange(0), 500.0);
  EXPECT_DOUBLE_EQ(internalDistanceToRange(-1e6), 500.0);
}

TEST(DistanceMapping, DistanceRoundTripsThroughTheRange) {
  FactorGuard k(1.0);
  // Steps grow with the distance (500, 696, 964.52), so a few cover the scale; the tolerance grows
  // likewise.
  for (double d = 500; d <= 21576525; d = d * 1.37 + 11) {
    EXPECT_NEAR(rangeToInternalDistance(internalDistanceToRange(d)), d, d * 1e-9) << d;
  }
}

TEST(DistanceMapping, FlatMapFactorTopsOutNear549485) {
  FactorGuard k(distance_mapping::kFlatMapFactor);
  EXPECT_NEAR(rangeToInternalDistance(21576525), 549485.54, 0.01);
  EXPECT_NEAR(internalDistanceToRange(rangeToInternalDistance(3000000)), 3000000.0, 1e-3);
}

TEST(DistanceMapping, LogSliderEnds) {
  EXPECT_NEAR(logSliderPosition(0), 0.0, 1e-9);
  EXPECT_NEAR(logSliderPosition(100), 100.0, 1e-7);
}
