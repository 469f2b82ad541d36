// Transition and effect presets: fixed bundles of fade and effect values written into the
// current waypoint at once.
#include "routes/effect_presets.h"

#include <algorithm>

#include "model/project_settings.h"
#include "model/route_slots.h"
#include "routes/easy_assist_stages.h"

namespace {

Waypoint* currentPoint() {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10) return nullptr;
  const int32_t i = projectSettings.currentPoint[r];
  return (i >= 0 && i < kMaxPoints) ? waypoints[r][i] : nullptr;
}

// The effect words of one holder in the saved record: rotations (switch and speed per axis) in
// one block, bounce, scale and move-around in another.
struct EffectBlocks {
  int rotations;  // index of the X switch; Z switch at +4, Z speed at +5
  int others;     // bounce switch, speed, height, scale switch, speed, range, mode, move x3
};
constexpr EffectBlocks kObjectEffects{waypointEffectIndex(2198), waypointEffectIndex(2254)};
constexpr EffectBlocks kTextEffects{waypointEffectIndex(2210), waypointEffectIndex(2274)};
enum OtherWord { bounceOn = 0, bounceSpeed, bounceHeight, scaleOn, scaleSpeed, scaleRange,
                 scaleMode, moveOn, moveSpeed, moveDistance, kOtherWords };

void clearEffects(Waypoint& w, const EffectBlocks& b) {
  std::fill_n(w.effects + b.rotations, 6, int16_t{0});
  std::fill_n(w.effects + b.others, static_cast<int>(kOtherWords), int16_t{0});
}

void setRotateZ(Waypoint& w, const EffectBlocks& b, int16_t speed) {
  w.effects[b.rotations + 4] = 1;
  w.effects[b.rotations + 5] = speed;
}

void setScale(Waypoint& w, const EffectBlocks& b) {
  int16_t* e = w.effects + b.others;
  e[scaleOn] = 1;
  e[scaleSpeed] = 150;
  e[scaleMode] = 0;
  e[scaleRange] = 50;
}

}  // namespace

bool transitionPresetFades(int32_t preset, int16_t& inKind, int16_t& inFrames, int16_t& outKind,
                           int16_t& outFrames) {
  if (preset < 0 || preset >= kTransitionPresetCount) return false;
  const int16_t s1 = static_cast<int16_t>(secondInFrames(projectSettings.frameRate));
  if (preset == 0) {
    inKind = inFrames = outKind = outFrames = 0;
    return true;
  }
  const bool onlyIn = preset >= 7;
  const int32_t step = onlyIn ? preset - 6 : preset;  // 1..6: kind (1,1,2,2,3,3), 1 or 2 s
  inKind = static_cast<int16_t>((step + 1) / 2);
  inFrames = static_cast<int16_t>(step % 2 == 1 ? s1 : 2 * s1);
  outKind = onlyIn ? 0 : inKind;
  outFrames = onlyIn ? 0 : inFrames;
  return true;
}

void setStopoverObjectTransition(int32_t preset) {
  Waypoint* w = currentPoint();
  if (!w) return;
  transitionPresetFades(preset, w->stopoverFadeInKind, w->stopoverFadeInTime,
                        w->stopoverFadeOutKind, w->stopoverFadeOutTime);
}

void setStopoverTextTransition(int32_t preset) {
  Waypoint* w = currentPoint();
  if (!w) return;
  transitionPresetFades(preset, w->textFadeInKind, w->textFadeInTime, w->textFadeOutKind,
                        w->textFadeOutTime);
}

void setStopoverObjectEffect(int32_t preset) {
  Waypoint* w = currentPoint();
  if (!w) return;
  clearEffects(*w, kObjectEffects);
  if (preset == 1 || preset == 4) setRotateZ(*w, kObjectEffects, 150);
  if (preset == 2 || preset == 5) setRotateZ(*w, kObjectEffects, -150);
  if (preset >= 3 && preset <= 5) setScale(*w, kObjectEffects);
}

void setStopoverTextEffect(int32_t preset) {
  Waypoint* w = currentPoint();
  if (!w) return;
  clearEffects(*w, kTextEffects);
  if (preset == 1 || preset == 3) setScale(*w, kTextEffects);
  if (preset == 2 || preset == 3) {
    int16_t* e = w->effects + kTextEffects.others;
    e[bounceOn] = 1;
    e[bounceSpeed] = 150;
    e[bounceHeight] = 5000;
  }
}
