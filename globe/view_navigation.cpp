// The editor view's zoom by the mouse wheel.
#include "globe/view_navigation.h"

#include <algorithm>
#include <cmath>

double wheelZoomDistance(double distance, int32_t wheelValue, double rangeFactor) {
  double s = std::sqrt(std::max(0.0, distance - 500) * rangeFactor);
  int32_t step = wheelValue / 5;
  if (step == 0) step = wheelValue < 0 ? -1 : 1;
  s += step;
  return 500 + s * s / rangeFactor;
}
