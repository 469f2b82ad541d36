// Frame-rate rescaling.
#include "dialogs/frame_rate_rescale.h"

#include <cmath>
#include <cstdint>

#include "animation/route_timing.h"
#include "model/change_count.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"

namespace {

// A 16-bit frame count, read unsigned; the product saturates at the field's 65,535.
template <typename T>
void scale16(T& field, double f) {
  // Going through uint16_t makes a negative value in a signed field count as 32,768 or more.
  // Truncation drops part frames: 15 frames going from 30 to 25 per second give 12.5, stored as
  // 12.
  const double v = std::trunc(double(uint16_t(field)) * f);
  // Clamped before the cast, because converting an out-of-range double to an integer is undefined:
  // 40,000 doubled stores 65,535.
  field = T(uint16_t(v > 65535.0 ? 65535.0 : v < 0.0 ? 0.0 : v));
}

// The sign is kept here, unlike in scale16: -5 halved becomes -2.
void scale32(int32_t& field, double f) {
  const double v = std::trunc(double(field) * f);
  field = int32_t(v > 2147483647.0 ? 2147483647.0 : v < -2147483648.0 ? -2147483648.0 : v);
}

// The nine per-point durations both modes rescale.
void scalePointTimes(Waypoint& p, double f) {
  scale32(p.departurePause, f);   // head object fade-in
  scale32(p.arrivalPause, f);     // head object fade-out
  scale16(p.stopoverFadeInTime, f);
  scale16(p.stopoverFadeOutTime, f);
  scale16(p.stopoverStopTime, f);
  scale16(p.textFadeInTime, f);
  scale16(p.textFadeOutTime, f);
  scale16(p.textStopTime, f);
  scale16(p.stopFrames, f);
}

}  // namespace

void rescaleForFrameRate(double oldRate, double newRate) {
  // The negated tests also catch NaN, for which every > is false. Returning before
  // noteProjectChange means a rejected call records no change.
  if (!(oldRate > 0.0) || !(newRate > 0.0) || !std::isfinite(oldRate) || !std::isfinite(newRate))
    return;
  const double f = newRate / oldRate;
  noteProjectChange();  // every point, object and text is rewritten
  scale32(playPosition, f);
  ProjectSettings& s = projectSettings;
  if (s.easyAssistMode == 1) {
    EasyAssistStages& e = s.easyAssistStages;
    // The stored count is clamped so that a bad one cannot index outside the array.
    const int32_t count = e.easyStageCount < 0 ? 0 : e.easyStageCount > kEasyAssistMaxStages ? kEasyAssistMaxStages : e.easyStageCount;
    for (int32_t k = 0; k < count; ++k) scale16(e.easyStageDuration[k], f);
    const int32_t points = slotPointCount(0);
    for (int32_t i = 0; i < points && i < kMaxPoints; ++i)
      if (waypoints[0][i]) scalePointTimes(*waypoints[0][i], f);
    // This mode ends with only slot 0 done; section lengths and free objects keep their counts.
    return;
  }
  RouteStages& stages = s.routeStages;
  for (int32_t r = 0; r < 10; ++r) {
    const int32_t count = stages.stageCount[r] < 0 ? 0 : stages.stageCount[r] > kMaxRouteStages ? kMaxRouteStages : stages.stageCount[r];
    for (int32_t k = 0; k < count; ++k) scale16(stages.stageDuration[r][k], f);
  }
  for (int32_t slot = 0; slot < kSlotCount; ++slot)
    for (int32_t i = 0; i < kMaxPoints; ++i) {
      Waypoint* p = waypoints[slot][i];
      if (!p) continue;
      scalePointTimes(*p, f);
      if (p->stageEnd == 1) scale32(p->stageFrames, f);
    }
  for (int32_t i = 0; i < kMaxFreeObjects; ++i) {
    if (!freeObjectNodes[i]) continue;
    scale16(freeObjects[i].fadeInTime, f);
    scale16(freeObjects[i].fadeOutTime, f);
    scale16(freeObjects[i].stopTime, f);
  }
  for (int32_t i = 0; i < kMaxFreeTexts; ++i) {
    if (!freeTextNodes[i]) continue;
    scale16(freeTexts[i].fadeInTime, f);
    scale16(freeTexts[i].fadeOutTime, f);
    scale16(freeTexts[i].stopTime, f);
  }
  // Asked only after the durations are rescaled. Counts truncated one by one can add up to less
  // than the truncated whole: from 30 to 25, two of 15 give 24, but a position of 30 gives 25.
  const int32_t length = animationLength();
  if (playPosition > length) playPosition = length;
}
