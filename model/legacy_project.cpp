// Older project files: the staged older settings layout, its conversion into the current block,
// the old line looks and the migration of camera values, sun times and stages after the load.
#include "model/legacy_project.h"

#include <cmath>
#include <cstring>

#include "model/frame_counts.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/text.h"

// Carries older project settings into the current model through two shared globals, legacyStaging
// and projectSettings. The version defaults patch the staged bytes in place, so they must run
// before convertLegacySettings copies those ranges into the block. The line-look conversion reads
// its tables straight from staging and needs the waypoints loaded. migrateLegacyProject works on
// the block, the waypoints and the camera track, so it follows the copying. None of this may run
// twice on one project: sizes, distances and slot numbers that are already converted would be
// converted again.
uint8_t legacyStaging[kLegacyStagingSize];

namespace {

// The old table of ten line looks inside the staging area.
constexpr int kOldLookCount = 10;
// The tables lie back to back: ten 2-byte kinds fill 0x3232 to 0x3246, then each profile table
// takes 10 * 12 = 120 bytes (0x78), ending at 0x33ae. The 2-byte switch there ends exactly at
// kLegacyStagingSize.
constexpr int kOldLookBodyKind = 0x3232;
constexpr int kOldLookBody = 0x3246;
constexpr int kOldLookObject1 = 0x32be;
constexpr int kOldLookObject2 = 0x3336;
constexpr int kStagedCameraViewOn = 0x33ae;

int16_t stagedInt16(int offset) {
  int16_t v;
  std::memcpy(&v, legacyStaging + offset, sizeof v);
  return v;
}
void setStagedInt16(int offset, int16_t v) { std::memcpy(legacyStaging + offset, &v, sizeof v); }

// The stride of 12 must stay equal to sizeof(LineStyleProfile), or neighbouring looks would
// overlap.
LineStyleProfile stagedProfile(int table, int look) {
  LineStyleProfile profile;
  std::memcpy(&profile, legacyStaging + table + 12 * look, sizeof profile);
  return profile;
}
void setStagedProfile(int table, int look, const LineStyleProfile& profile) {
  std::memcpy(legacyStaging + table + 12 * look, &profile, sizeof profile);
}

void copyStaged(std::size_t staging, std::size_t block, std::size_t length) {
  std::memcpy(reinterpret_cast<uint8_t*>(&projectSettings) + block, legacyStaging + staging, length);
}

// The old linear distance scale to the internal one, with the distance scale s of the view.
double internalDistanceOfOldDistance(double d, double s) {
  // The + 1 keeps the logarithm's argument above zero at the lower limit, and a NaN distance
  // becomes 500 through fmax. With s = 1 both limits map to themselves: 500 gives v = 0, and
  // 21576525 gives v of about 4645, where 4645 * 4645 + 500 = 21576525.
  const double r = std::fmin(std::fmax(d, 500.0), 21576525.0);
  const double v = std::log10((r - 500.0 + 1.0) * s) * 633.3539784506338;
  return v * v / s + 500.0;
}

// A marked point closes the current stage and starts the next; the last point closes one even
// unmarked. With 6 points and a mark on point 2, the stages start at points 0 and 2, and the
// remaining start entries hold 5.
void rebuildStagesFromMarks(int route) {
  RouteStages& st = projectSettings.routeStages;
  const int n = slotPointCount(route);
  if (n <= 0) return;
  const int last = n - 1;
  int stage = 0;
  st.stageFirstPoint[route][0] = 0;
  platform::u16ToArray(st.stageName[route][0], stageNameText(1));
  for (int j = 1; j < n && stage < kMaxRouteStages; ++j) {
    Waypoint* p = waypoints[route][j];
    if (!p) continue;
    const bool marked = p->stopover == 1 && p->stageEnd == 1;
    if (!marked && j != last) {
      // A stage-end flag without a stopover does not count, so it is cleared to keep the waypoints
      // in step with the table.
      p->stageEnd = 0;
      continue;
    }
    // An unmarked final stage gets 25 seconds, which is 750 frames at a rate of 30.
    st.stageDuration[route][stage] =
        marked ? framesOf(p->stageFrames) : framesOf(projectSettings.frameRate * 25.0);
    p->stageEnd = 1;
    ++stage;
    if (stage < kMaxRouteStages && j < last) {
      st.stageFirstPoint[route][stage] = static_cast<int16_t>(j);
      platform::u16ToArray(st.stageName[route][stage], stageNameText(stage + 1));
    }
  }
  if (stage == 0) stage = 1;  // a single point still forms one stage
  st.stageCount[route] = static_cast<int16_t>(stage);
  // The table has one entry more than there can be stages, so the entry after the final stage is
  // always valid and holds the route's last point.
  for (int s = stage; s <= kMaxRouteStages; ++s) st.stageFirstPoint[route][s] = static_cast<int16_t>(last);
  const int current = projectSettings.currentPoint[route];
  st.stageCurrent[route] = 0;
  for (int s = 0; s < stage; ++s) {
    // Starts ascend, so the last match wins: with starts 0 and 2, current point 2 already belongs
    // to stage 1.
    if (st.stageFirstPoint[route][s] <= current) st.stageCurrent[route] = static_cast<int16_t>(s);
  }
}

}  // namespace

void resetLegacyStagingDefaults() {
  setStagedInt16(0x321c, 0);
  for (int i = 0; i < 50; ++i) setStagedInt16(0x321e + 2 * i, 0);
  struct Look {
    int16_t bodyKind, bodyShape, bodyShine, object1, object1Shine, object2, object2Shine;
  };
  static const Look kLooks[kOldLookCount] = {
      {0, 0, 0, 0, 2, 1, 2},  {0, 1, 2, 1, 2, 2, 2},  {0, 2, 2, 2, 2, 3, 2},
      {0, 3, 2, 3, 2, 4, 2},  {0, 4, 2, 4, 2, 5, 2},  {1, 0, 0, 2, 2, 6, 2},
      {1, 1, 2, 6, 2, 7, 2},  {1, 2, 2, 7, 2, 8, 2},  {1, 3, 2, 17, 2, 9, 2},
      {2, 4, 2, 12, 2, 6, 2}};
  for (int i = 0; i < kOldLookCount; ++i) {
    const Look& l = kLooks[i];
    setStagedInt16(kOldLookBodyKind + 2 * i, l.bodyKind);
    setStagedProfile(kOldLookBody, i, {l.bodyShape, 0, l.bodyShine, 0, 1000, 1000});
    setStagedProfile(kOldLookObject1, i, {l.object1, 0, l.object1Shine, 0, 1000, 1000});
    setStagedProfile(kOldLookObject2, i, {l.object2, 0, l.object2Shine, 0, 1000, 1000});
  }
  setStagedInt16(kStagedCameraViewOn, 0);
}

void applyLegacyStagingVersionDefaults(int32_t version) {
  // Only these two versions are scaled, a staged 100 becoming 1000; looks of other versions stay
  // as staged.
  if (version == 1024 || version == 1280) {
    // These versions stored the look sizes in tenths of the later unit.
    for (int table : {kOldLookBody, kOldLookObject1, kOldLookObject2}) {
      for (int i = 0; i < kOldLookCount; ++i) {
        LineStyleProfile profile = stagedProfile(table, i);
        profile.height = static_cast<int16_t>(profile.height * 10);
        profile.width = static_cast<int16_t>(profile.width * 10);
        setStagedProfile(table, i, profile);
      }
    }
  }
  // Staging positions of the later fields (block offset - 8 below 0xc1c, - 0x152 above 0xe20).
  constexpr int kAtmosphereOn = 0xbdc, kCameraPage = 0xbe0, kCompassPreset = 0xbe1,
                kDepthOfFieldOn = 0xbe2, kGlobePreset = 0xbe3, kDofStrength = 0xbe4,
                kDofFocalLength = 0xbe6, kStopSeconds = 0xcd1, kMoonAndStars = 0xcd5;
  if (version == 1792 && legacyStaging[kGlobePreset] == 1) legacyStaging[kGlobePreset] = 4;
  // These positions lie inside ranges that convertLegacySettings copies, so the defaults have to
  // be in staging before it runs.
  if (version <= 1536) {
    legacyStaging[kAtmosphereOn] = 0;
    legacyStaging[kCameraPage] = 0;
    legacyStaging[kCompassPreset] = 0;
    legacyStaging[kDepthOfFieldOn] = 0;
    legacyStaging[kGlobePreset] = 0;
    setStagedInt16(kDofStrength, 50);
    setStagedInt16(kDofFocalLength, 50);
    legacyStaging[kStopSeconds] = 0;
    legacyStaging[kMoonAndStars] = 1;
  }
}

void convertLegacySettings(int32_t allRoutes) {
  ProjectSettings& p = projectSettings;
  copyStaged(0x0, 0x8, 510);
  copyStaged(0x200, 0x208, 1880);
  copyStaged(0x958, 0x960, 700);
  // Must follow the copy from 0x958, which brings this field into the block; the older value 2 is
  // folded into plain on.
  if (p.atmosphereOn == 2) p.atmosphereOn = 1;
  copyStaged(0xc14, 0xc58, 4);
  // Seven records grew from 20 to 50 bytes, so record 1 moves from 0xc2c to 0xc8e. The other 30
  // bytes of each record keep what the block already held.
  for (int k = 0; k < 7; ++k) copyStaged(0xc18 + 20 * k, 0xc5c + 50 * k, 20);
  copyStaged(0xca4, 0xdba, 42);
  copyStaged(0xcce, 0xe20, 10);
  copyStaged(0xcd8, 0xe30, 156);
  // These four bytes go to two places: here to 0xecc, and with the next range to 0xf0e.
  copyStaged(0xdb6, 0xecc, 4);
  copyStaged(0xd78, 0xed0, 172);
  copyStaged(0xe24, 0xf7c, 520);
  copyStaged(0x102c, 0x1184, 520);
  copyStaged(0x1238, 0x1390, 28);
  p.mapLayers[0].tmsFlags = stagedInt16(0x1254);
  // Layers that the file does not have keep their present values in the block.
  const int extraLayers = allRoutes ? 3 : 1;
  for (int k = 0; k < extraLayers; ++k) copyStaged(0x1258 + 1160 * k, 0x13b0 + 1160 * k, 1160);
  for (int k = 0; k < 3; ++k) copyStaged(0x1ff0 + 1160 * k, 0x2148 + 1160 * k, 1160);
  copyStaged(0x3214, 0x336c, 8);
  copyStaged(0xd10, 0x3374, 2);
  copyStaged(0x33ae, 0x3b46, 2);
}

void convertLegacyLineStyles(int32_t allRoutes) {
  const int routes = allRoutes ? kRouteCount : 1;
  for (int r = 0; r < routes; ++r) {
    const int n = slotPointCount(r);
    for (int i = 0; i < n; ++i) {
      Waypoint* w = waypoints[r][i];
      if (!w || w->lineMode != 1) continue;
      const int32_t slot = allocLineStyleSlot();
      if (slot < 0) break;
      // The old look index comes from the file: anything outside the ten looks takes look 0.
      const int look = w->lineStyleSlot < kOldLookCount ? w->lineStyleSlot : 0;
      // Reading the new slot back keeps the fields not set below, above all used = 1; writing the
      // style without it would release the slot again.
      LineStyle s = readLineStyle(slot);
      s.bodyKind = stagedInt16(kOldLookBodyKind + 2 * look);
      s.body = stagedProfile(kOldLookBody, look);
      s.object1 = stagedProfile(kOldLookObject1, look);
      s.object2 = stagedProfile(kOldLookObject2, look);
      s.color1 = static_cast<uint32_t>(w->lineStylePreset);
      s.color2 = w->legacyLineColor2;
      s.dash = w->lineStyleSmart;
      s.spacing = s.bodyKind != 0 ? 100 : 930;
      writeLineStyle(slot, s);
      // The field changes meaning here, from an old look index to a slot number, so the look must
      // be read before this.
      w->lineStyleSlot = static_cast<uint16_t>(slot);
    }
  }
  modelHooks.rebuildAllLineBodies();
  for (int32_t slot = 0; slot < kLineStyleSlots; ++slot) {
    if (projectSettings.lineStyleUsed[slot] == 1) modelHooks.rebuildLineStyleSlot(slot);
  }
}

void migrateLegacyProject() {
  ProjectSettings& p = projectSettings;
  p.sunArrivalMinute = p.sunStartMinute;
  p.sunArrivalDay = p.sunStartDay;
  p.sunArrivalYear = p.sunStartYear;
  p.singleSunTime = 0;
  p.sunTimePage = 0;
  p.reserved96 = 0;
  p.cameraFollows = 1;

  for (int i = 0; i < 3; ++i) {
    // Swapping reversed limits guarantees start <= end for each extra map.
    if (p.extraMapFadeStart[i] > p.extraMapFadeEnd[i]) {
      const int16_t t = p.extraMapFadeStart[i];
      p.extraMapFadeStart[i] = p.extraMapFadeEnd[i];
      p.extraMapFadeEnd[i] = t;
    }
  }

  // rangeCurveFactor must already be set and positive, because the conversion takes a logarithm of
  // it and divides by it.
  const double s = rangeCurveFactor;
  p.savedViewDistance = internalDistanceOfOldDistance(p.savedViewDistance, s);
  KeyTrack& distances = keyTracks[cameraTrackSlot].tracks[4];
  for (int i = 0; i < distances.count && i < kMaxPoints; ++i) {
    distances.keys[i].value = internalDistanceOfOldDistance(distances.keys[i].value, s);
  }

  RouteStages& st = p.routeStages;
  for (int r = 0; r < kRouteCount; ++r) {
    // Without stage ends on waypoints, every route becomes one stage with the shared old duration.
    // An empty route gets -1 as its last point here, whereas rebuildStagesFromMarks leaves the
    // table of an empty route untouched.
    if (p.stageEndsOnWaypoints == 0) {
      const int16_t last = static_cast<int16_t>(slotPointCount(r) - 1);
      st.stageDuration[r][0] = static_cast<uint16_t>(p.legacyRouteFrames);
      st.stageCount[r] = 1;
      st.stageCurrent[r] = 0;
      st.stageFirstPoint[r][0] = 0;
      for (int k = 1; k <= kMaxRouteStages; ++k) st.stageFirstPoint[r][k] = last;
      platform::u16ToArray(st.stageName[r][0], stageNameText(1));
    } else {
      rebuildStagesFromMarks(r);
    }
  }
}
