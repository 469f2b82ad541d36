// Wrapping of longitudes and headings: values in range stay exactly as they are, values far out
// come back in range at once, and non-finite values come back as NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/angles.h"

namespace {

TEST(Angles, LongitudesWrapIntoTheirRange) {
  struct Case {
    double value, half, wrapped;
  };
  const Case cases[] = {
      {0, 180, 0},           {180, 180, 180},      {-180, 180, -180},  {181, 180, -179},
      {-181, 180, 179},      {540, 180, 180},      {-900, 180, -180},   {725.5, 180, 5.5},
      {20037508.3428 * 3, 20037508.3428, 20037508.3428},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(platform::wrapLongitude(c.value, c.half), c.wrapped, 1e-6) << c.value;
  // Far out values finish and land in range.
  for (double far : {1e30, -1e30, 1e300, -1e300}) {
    const double w = platform::wrapLongitude(far);
    EXPECT_GE(w, -180.0) << far;
    EXPECT_LE(w, 180.0) << far;
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(platform::wrapLongitude(inf)));
  EXPECT_TRUE(std::isnan(platform::wrapLongitude(-inf)));
  EXPECT_TRUE(std::isnan(platform::wrapLongitude(std::nan(""))));
}

TEST(Angles, PeriodicValuesWrapIntoAHalfOpenRange) {
  struct Case {
    double value, wrapped;
  };
  // Headings from -90 up to, but not including, 270.
  for (const Case& c : {Case{-90, -90}, Case{270, -90}, Case{269.5, 269.5}, Case{-91, 269},
                        Case{630, -90}, Case{-450, -90}}) {
    const double w = platform::wrapPeriodic(c.value, -90, 360);
    EXPECT_NEAR(w, c.wrapped, 1e-9) << c.value;
    EXPECT_GE(w, -90.0);
    EXPECT_LT(w, 270.0);
  }
  // Far out values, and a remainder that rounds up to the period, still land in range.
  for (double far : {1e30, -1e30, -1e-17}) {
    const double w = platform::wrapPeriodic(far, 0, 360);
    EXPECT_GE(w, 0.0) << far;
    EXPECT_LT(w, 360.0) << far;
  }
  EXPECT_TRUE(std::isnan(platform::wrapPeriodic(std::numeric_limits<double>::infinity(), -90, 360)));
}

}  // namespace
