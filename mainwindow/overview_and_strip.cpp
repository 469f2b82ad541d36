// The time bar's fill at the play position.

#include <algorithm>

#include "animation/route_timing.h"
#include "mainwindow/mainwindow.h"

void drawPlayBar() {
  const int32_t length = animationLength();
  drawTimeBarPercent(length > 0 ? double(uint32_t(playPosition)) * 100.0 / length : 0.0);
}
