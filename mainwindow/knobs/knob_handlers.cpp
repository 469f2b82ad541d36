// The rotary knobs' value-changed handlers: the table of the knobs that only store one value,
// their common steps, and the lookup from a knob's id to its handler.
#include "mainwindow/knobs/knob_handlers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "catalogues/object_page_panel.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "gui/control_drawing.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"

namespace {

using H = KnobHolder;
using W = KnobWidth;
using F = KnobFormat;
using X = KnobExtra;

constexpr int32_t of(std::size_t offset) { return static_cast<int32_t>(offset); }
#define FO(field) of(offsetof(FreeObject, field))
#define FT(field) of(offsetof(FreeText, field))
#define WP(field) of(offsetof(Waypoint, field))
#define PS(field) of(offsetof(ProjectSettings, field))

// The knobs of the five effect groups: nine per holder, at the holder's base.
struct EffectField {
  const char* field;
  int32_t knobOffset, labelOffset, minimum, maximum;
  F format;
  // Byte offsets of the field in the free object, free text, and the waypoint's stopover
  // object, stopover text and head object words.
  int32_t offsets[5];
  int32_t undo[5];
};
constexpr EffectField kEffectFields[9] = {
    {"RotateXSpeed", 2, 3, -200, 200, F::percent, {874, 492, 2200, 2212, 2224}, {151, 230, 85, 179, 101}},
    {"RotateYSpeed", 8, 6, -200, 200, F::percent, {878, 496, 2204, 2216, 2228}, {152, 231, 86, 180, 102}},
    {"RotateZSpeed", 10, 9, -200, 200, F::percent, {882, 500, 2208, 2220, 2232}, {153, 232, 87, 181, 103}},
    {"BounceSpeed", 21, 22, -200, 200, F::percent, {886, 504, 2256, 2276, 2236}, {158, 237, 92, 186, 108}},
    {"BounceHeight", 24, 24, 0, 10000, F::hundredths, {888, 506, 2258, 2278, 2238}, {159, 238, 93, 187, 109}},
    {"ScaleSpeed", 31, 32, -200, 200, F::percent, {892, 510, 2262, 2282, 2242}, {162, 241, 94, 190, 110}},
    {"ScaleRange", 34, 34, 0, 200, F::percent, {894, 512, 2264, 2284, 2244}, {163, 242, 95, 191, 111}},
    {"MoveAroundSpeed", 41, 42, -200, 200, F::percent, {900, 518, 2270, 2290, 2250}, {165, 244, 99, 193, 115}},
    {"MoveAroundDistance", 44, 44, 0, 10000, F::hundredths, {902, 520, 2272, 2292, 2252}, {166, 245, 100, 194, 116}},
};
struct EffectHolder {
  const char* prefix;
  int32_t base;
  H holder;
};
constexpr EffectHolder kEffectHolders[5] = {
    {"setFreeObject", 3000, H::freeObject},   {"setFreeText", 3100, H::freeText},
    {"setStopoverObject", 3200, H::waypoint}, {"setStopoverText", 3300, H::waypoint},
    {"setHeadObject", 3400, H::waypoint},
};

// Every plain knob but the effect groups, in the order of the panel's pages.
const PatternKnob kPlainKnobs[] = {
    // Free object.
    {"setFreeObjectSize", 904, 1, 1000, 10, 1904, 143, H::freeObject, FO(size), W::int16, F::percent, true, X::nextObjectSize},
    {"setFreeObjectAltitude", 913, 0, 10000, 0, 1911, 146, H::freeObject, FO(altitude), W::float64, F::hundredths, true, X::none},
    {"setFreeObjectRotationX", 916, -180, 180, 0, 1914, 148, H::freeObject, FO(rotX), W::float64, F::degrees, true, X::none},
    {"setFreeObjectRotationY", 919, -180, 180, 0, 1916, 149, H::freeObject, FO(rotY), W::float64, F::degrees, true, X::none},
    {"setFreeObjectRotationZ", 922, -180, 180, 0, 1918, 150, H::freeObject, FO(rotZ), W::float64, F::degrees, true, X::none},
    {"setFreeObjectFadeInTime", 933, 0, 300, 30, 1926, 171, H::freeObject, FO(fadeInTime), W::uint16, F::timecode, false, X::none},
    {"setFreeObjectFadeOutTime", 937, 0, 300, 30, 1927, 172, H::freeObject, FO(fadeOutTime), W::uint16, F::timecode, false, X::none},
    {"setFreeObjectStopTime", 940, 0, 300, 50, 1928, 173, H::freeObject, FO(stopTime), W::uint16, F::timecode, false, X::none},
    // Free text.
    {"setFreeTextAltitude", 967, 0, 10000, 0, 1966, 225, H::freeText, FT(altitude), W::float64, F::hundredths, true, X::none},
    {"setFreeTextRotationX", 983, -180, 180, 0, 1975, 227, H::freeText, FT(rotX), W::float64, F::degrees, true, X::none},
    {"setFreeTextRotationY", 986, -180, 180, 0, 1977, 228, H::freeText, FT(rotY), W::float64, F::degrees, true, X::none},
    {"setFreeTextRotationZ", 989, -180, 180, 0, 1979, 229, H::freeText, FT(rotZ), W::float64, F::degrees, true, X::none},
    {"setFreeTextFadeInTime", 971, 0, 300, 30, 1971, 253, H::freeText, FT(fadeInTime), W::uint16, F::timecode, false, X::none},
    {"setFreeTextFadeOutTime", 974, 0, 300, 30, 1972, 254, H::freeText, FT(fadeOutTime), W::uint16, F::timecode, false, X::none},
    {"setFreeTextStopTime", 977, 0, 300, 50, 1973, 255, H::freeText, FT(stopTime), W::uint16, F::timecode, false, X::none},
    // Stopover object of the current waypoint.
    {"setStopoverObjectSize", 522, 1, 1000, 10, 1523, 72, H::waypoint, WP(stopoverObjectSize), W::int16, F::percent, true, X::nextObjectSize},
    {"setStopoverObjectRotation", 526, 0, 359, 0, 1527, 73, H::waypoint, WP(stopoverObjectOrbit), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectDistance", 529, 0, 10000, 0, 1530, 74, H::waypoint, WP(stopoverObjectDistance), W::float64, F::hundredths, true, X::none},
    {"setStopoverObjectAltitude", 532, 0, 10000, 0, 1532, 75, H::waypoint, WP(stopoverObjectAltitude), W::float64, F::hundredths, true, X::none},
    {"setStopoverObjectRotationX", 536, -180, 180, 0, 1535, 76, H::waypoint, WP(stopoverObjectRotX), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectRotationY", 539, -180, 180, 0, 1537, 77, H::waypoint, WP(stopoverObjectRotY), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectRotationZ", 542, -180, 180, 0, 1539, 78, H::waypoint, WP(stopoverObjectRotZ), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectFadeInTime", 801, 0, 300, 30, 1802, 82, H::waypoint, WP(stopoverFadeInTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverObjectFadeOutTime", 805, 0, 300, 30, 1805, 83, H::waypoint, WP(stopoverFadeOutTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverObjectStopTime", 808, 0, 15000, 50, 1807, 84, H::waypoint, WP(stopoverStopTime), W::uint16, F::timecode, false, X::none},
    // Stopover text of the current waypoint.
    {"setStopoverTextRotation", 565, 0, 359, 0, 1568, 196, H::waypoint, WP(stopoverTextOrbit), W::float64, F::degrees, true, X::none},
    {"setStopoverTextDistance", 568, 0, 10000, 0, 1569, 197, H::waypoint, WP(stopoverTextDistance), W::float64, F::hundredths, true, X::none},
    {"setStopoverTextAltitude", 571, 0, 10000, 0, 1570, 198, H::waypoint, WP(stopoverTextAltitude), W::float64, F::hundredths, true, X::none},
    {"setStopoverTextRotationX", 574, -180, 180, 0, 1571, 199, H::waypoint, WP(stopoverTextRotX), W::float64, F::degrees, true, X::none},
    {"setStopoverTextRotationY", 577, -180, 180, 0, 1572, 200, H::waypoint, WP(stopoverTextRotY), W::float64, F::degrees, true, X::none},
    {"setStopoverTextRotationZ", 580, -180, 180, 0, 1573, 201, H::waypoint, WP(stopoverTextRotZ), W::float64, F::degrees, true, X::none},
    {"setStopoverTextFadeInTime", 555, 0, 300, 30, 1556, 213, H::waypoint, WP(textFadeInTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverTextStopTime", 562, 0, 15000, 50, 1558, 215, H::waypoint, WP(textStopTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverTextFadeOutTime", 559, 0, 300, 30, 1561, 216, H::waypoint, WP(textFadeOutTime), W::uint16, F::timecode, false, X::none},
    // Head object of the current waypoint: placement as key values of tracks 8 to 14.
    {"setHeadObjectFlightAltitude", 649, 1, 1000, 100, 1633, 122, H::waypoint, WP(flightAltitude), W::int16, F::percent, true, X::none},
    {"setHeadObjectSize", 617, 1, 1000, 10, 1613, 125, H::headTrack, 8, W::float64, F::percent, true, X::nextObjectSize},
    {"setHeadObjectRotation", 620, 0, 359, 10, 1615, 126, H::headTrack, 9, W::float64, F::degrees, true, X::none},
    {"setHeadObjectDistance", 623, 0, 10000, 10, 1617, 127, H::headTrack, 10, W::float64, F::hundredths, true, X::none},
    {"setHeadObjectAltitude", 626, 0, 10000, 0, 1619, 128, H::headTrack, 11, W::float64, F::hundredths, true, X::none},
    {"setHeadObjectRotationX", 629, -1800, 1800, 10, 1621, 129, H::headTrack, 12, W::float64, F::degrees, true, X::none},
    {"setHeadObjectRotationY", 632, -1800, 1800, 10, 1623, 130, H::headTrack, 13, W::float64, F::degrees, true, X::none},
    {"setHeadObjectRotationZ", 635, -1800, 1800, 10, 1625, 131, H::headTrack, 14, W::float64, F::degrees, true, X::none},
    {"setHeadObjectFadeInTime", 851, 0, 300, 30, 1852, 134, H::waypoint, WP(departurePause), W::int32, F::timecode, false, X::none},
    {"setHeadObjectFadeOutTime", 855, 0, 300, 30, 1855, 136, H::waypoint, WP(arrivalPause), W::int32, F::timecode, false, X::none},
    // Timing of the current waypoint and the stages.
    {"setWaypointPause", 505, 0, 15000, 10, 1504, 23, H::waypoint, WP(stopFrames), W::uint16, F::timecode, false, X::none},
    {"setAccelerationDistance", 509, 0, 100, 25, 1992, 137, H::waypoint, WP(accelerationPercent), W::int32, F::percentOrOff, false, X::none},
    {"setBrakingDistance", 513, 0, 100, 25, 1995, 138, H::waypoint, WP(brakingPercent), W::int32, F::percentOrOff, false, X::none},
    {"setStageTime", 7004, 12, 60000, 250, 7103, 67, H::routeStage, 0, W::uint16, F::timecode, false, X::none},
    {"setEasyAssistSectionTime", 5003, 12, 60000, 250, 6002, 66, H::easyStage, 0, W::uint16, F::timecode, false, X::none},
    // Rovi Zidizo panel.
    {"setEasyAssistObjectSize", 5603, 1, 1000, 100, 6603, 285, H::settings, PS(global3DObjectSize), W::int32, F::percent, true, X::none},
    {"setEasyAssistFontSize", 5612, 1, 1000, -1, 6605, 39, H::settings, PS(fontStyles) + of(offsetof(FontStyle, fontSize)), W::int16, F::percent, true, X::none},
    {"setEasyAssistFlightAltitude", 5205, 1, 1000, 100, 6202, 55, H::easyStageStart, WP(flightAltitude), W::int16, F::percent, true, X::none},
    // Scene settings.
    {"setGlobal3DObjectSize", 250, 1, 1000, 100, 1251, 285, H::settings, PS(global3DObjectSize), W::int32, F::percent, true, X::none},
    {"setGlobalImageObjectSize", 253, 1, 1000, 100, 1253, 286, H::settings, PS(globalImageObjectSize), W::int32, F::percent, true, X::none},
    {"setGlobalTextObjectSize", 256, 1, 1000, 100, 1255, 287, H::settings, PS(globalTextObjectSize), W::int32, F::percent, true, X::none},
    {"setLineFadeoffLength", 367, 1, 100, 20, 1359, 38, H::settings, PS(lineFadeoffLength), W::int32, F::percent, true, X::none},
    {"setDynamicShadowIntensity", 669, 0, 100, 50, 1669, 307, H::settings, PS(dynamicShadowIntensity), W::int16, F::percent, true, X::none},
    {"setStaticShadowDistance", 673, 0, 100, 20, 1672, 310, H::settings, PS(staticShadowDistance), W::int16, F::percent, true, X::none},
    {"setStaticShadowAngle", 676, 0, 359, 135, 1674, 311, H::settings, PS(staticShadowAngle), W::int16, F::degrees, true, X::none},
    {"setStaticShadowIntensity", 679, 0, 100, 50, 1676, 308, H::settings, PS(staticShadowIntensity), W::int16, F::percent, true, X::none},
    {"setCompassPositionX", 683, 0, 100, 15, 1680, 294, H::settings, PS(compassPositionX), W::int16, F::percent, true, X::none},
    {"setCompassPositionY", 686, 0, 100, 75, 1682, 295, H::settings, PS(compassPositionY), W::int16, F::percent, true, X::none},
    {"setCompassSize", 689, 0, 100, 75, 1684, 296, H::settings, PS(compassSize), W::int16, F::percent, true, X::none},
    {"setCompassOpacity", 692, 0, 100, 100, 1686, 297, H::settings, PS(compassOpacity), W::int16, F::percent, true, X::none},
    {"setGuidePositionX", 862, 0, 100, 15, 1864, 300, H::settings, PS(guidePositionX), W::int16, F::percent, true, X::none},
    {"setGuidePositionY", 865, 0, 100, 75, 1867, 301, H::settings, PS(guidePositionY), W::int16, F::percent, true, X::none},
    {"setGuideSize", 868, 0, 100, 75, 1870, 302, H::settings, PS(guideSize), W::int16, F::percent, true, X::none},
    {"setDepthOfFieldStrength", 2701, 0, 100, 50, 3716, 271, H::settings, PS(depthOfFieldStrength), W::int16, F::percent, true, X::dofStrength},
    {"setDepthOfFieldFocalLength", 2704, 0, 100, 50, 3718, 272, H::settings, PS(depthOfFieldFocalLength), W::int16, F::percent, true, X::dofFocalLength},
    {"setCloudShiftX", 4500, 0, 359, 0, 7501, 278, H::settings, PS(cloudShiftX), W::int16, F::percent, true, X::none},
    {"setCloudShiftY", 4503, 0, 179, 0, 7503, 279, H::settings, PS(cloudShiftY), W::int16, F::percent, true, X::none},
    {"setCloudWindDirection", 4506, 0, 359, 75, 7505, 280, H::settings, PS(cloudWindDirection), W::int16, F::percent, true, X::none},
    {"setCloudWindSpeed", 4509, 0, 1000, 50, 7507, 281, H::settings, PS(cloudWindSpeed), W::int16, F::tenths, true, X::none},
    {"setCloudHeight", 4513, 1, 1000, 100, 7509, 282, H::settings, PS(cloudHeight), W::int16, F::percent, true, X::none},
    {"setWaveHeight", 4516, 1, 2000, 1000, 7511, 274, H::settings, PS(waveHeight), W::int16, F::tenths, true, X::none},
    {"setWaveDirection", 4519, 0, 359, 90, 7513, 275, H::settings, PS(waveDirection), W::int16, F::degrees, true, X::none},
    {"setMountainHeight", 4522, 1, 200, 100, 7515, 269, H::settings, PS(mountainHeight), W::int16, F::percent, true, X::none},
};

static_assert(std::size(kPlainKnobs) == 77, "77 plain knobs beside the 45 effect knobs");

#undef FO
#undef FT
#undef WP
#undef PS

// The effect-group rows are named from their holder and field ("setHeadObject" + "BounceSpeed").
std::vector<std::string>& effectNames() {
  static std::vector<std::string> names;
  return names;
}

const std::vector<PatternKnob>& allKnobs() {
  static const std::vector<PatternKnob> rows = [] {
    std::vector<PatternKnob> r(std::begin(kPlainKnobs), std::end(kPlainKnobs));
    auto& names = effectNames();
    names.reserve(45);
    for (int h = 0; h < 5; ++h)
      for (const EffectField& f : kEffectFields)
        names.push_back(std::string(kEffectHolders[h].prefix) + f.field);
    int n = 0;
    for (int h = 0; h < 5; ++h) {
      const EffectHolder& holder = kEffectHolders[h];
      for (const EffectField& f : kEffectFields) {
        r.push_back({names[n++].c_str(), holder.base + f.knobOffset, f.minimum, f.maximum, 0,
                     holder.base + 1000 + f.labelOffset, f.undo[h], holder.holder, f.offsets[h],
                     W::int16, f.format, true, X::none});
      }
    }
    return r;
  }();
  return rows;
}

ProjectSettings& ps() { return projectSettings; }

Waypoint* currentWaypointOf(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  const int32_t index = ps().currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// The address a row's value goes to, or null when its item does not exist.
void* targetOf(const PatternKnob& row) {
  const int32_t slot = ps().currentSlot;
  switch (row.holder) {
    case H::freeObject: {
      const int32_t i = ps().currentFreeObject;
      if (i < 0 || i >= ps().freeObjectCount || i >= kMaxFreeObjects) return nullptr;
      return reinterpret_cast<uint8_t*>(&freeObjects[i]) + row.offset;
    }
    case H::freeText: {
      const int32_t i = ps().currentFreeText;
      if (i < 0 || i >= ps().freeTextCount || i >= kMaxFreeTexts) return nullptr;
      return reinterpret_cast<uint8_t*>(&freeTexts[i]) + row.offset;
    }
    case H::waypoint: {
      Waypoint* w = currentWaypointOf(slot);
      return w ? reinterpret_cast<uint8_t*>(w) + row.offset : nullptr;
    }
    case H::headTrack: {
      if (!currentWaypointOf(slot)) return nullptr;
      return &keyTracks[slot].tracks[row.offset].keys[ps().currentPoint[slot]].value;
    }
    case H::settings:
      return reinterpret_cast<uint8_t*>(&projectSettings) + row.offset;
    case H::routeStage: {
      if (slot < 0 || slot >= kRouteCount) return nullptr;
      const int32_t stage = ps().routeStages.stageCurrent[slot];
      if (stage < 0 || stage >= kMaxRouteStages) return nullptr;
      return &ps().routeStages.stageDuration[slot][stage];
    }
    case H::easyStage: {
      const int32_t stage = ps().easyAssistStages.easyStageCurrent;
      if (stage < 0 || stage >= kEasyAssistMaxStages) return nullptr;
      return &ps().easyAssistStages.easyStageDuration[stage];
    }
    case H::easyStageStart: {
      if (slot < 0 || slot >= kRouteCount) return nullptr;
      int32_t index = 0;
      if (ps().easyAssistMode == 1) {
        const int32_t stage = ps().easyAssistStages.easyStageCurrent;
        if (stage < 0 || stage >= kEasyAssistMaxStages) return nullptr;
        index = ps().easyAssistStages.easyStageFirstPoint[stage];
      }
      if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
      Waypoint* w = waypoints[slot][index];
      return w ? reinterpret_cast<uint8_t*>(w) + row.offset : nullptr;
    }
  }
  return nullptr;
}

void store(void* target, KnobWidth width, int32_t value) {
  switch (width) {
    case W::int16: {
      const int16_t v = static_cast<int16_t>(value);
      std::memcpy(target, &v, sizeof v);
      break;
    }
    case W::uint16: {
      const uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(target, &v, sizeof v);
      break;
    }
    case W::int32:
      std::memcpy(target, &value, sizeof value);
      break;
    case W::float64: {
      const double v = value;
      std::memcpy(target, &v, sizeof v);
      break;
    }
  }
}

void formatLabel(KnobFormat format, int32_t value) {
  switch (format) {
    case F::percent: formatLabelInt(463, value); break;
    case F::degrees: formatLabelInt(464, value); break;
    case F::hundredths: formatLabelDouble(465, value / 100.0); break;
    case F::tenths: formatLabelDouble(469, value / 10.0); break;
    case F::timecode: formatTimecode(value, labelText); break;
    case F::percentOrOff:
      if (value == 0) {
        const char16_t* off = textOf(txt::Off_237);
        size_t n = 0;
        while (off && off[n] && n < 31) {
          labelText[n] = off[n];
          ++n;
        }
        labelText[n] = 0;
      } else {
        formatLabelInt(463, value);
      }
      break;
  }
}

template <int Index>
void plainKnobHandler(Control*, int32_t, int32_t value) {
  applyPatternKnob(allKnobs()[Index], value);
}

// One handler function per row: the toolkit passes the knob's id, but a handler is tied to its
// row as the knob is to its field.
template <int... I>
constexpr auto makeHandlers(std::integer_sequence<int, I...>) {
  return std::array<KnobCallback, sizeof...(I)>{plainKnobHandler<I>...};
}
constexpr int kRowCount = int(std::size(kPlainKnobs)) + 45;
const auto kHandlers = makeHandlers(std::make_integer_sequence<int, kRowCount>{});

}  // namespace

const PatternKnob* patternKnobs(int32_t& count) {
  count = static_cast<int32_t>(allKnobs().size());
  return allKnobs().data();
}

const PatternKnob* patternKnobOf(int32_t knob) {
  for (const PatternKnob& row : allKnobs())
    if (row.knob == knob) return &row;
  return nullptr;
}

void applyPatternKnob(const PatternKnob& row, int32_t value) {
  void* target = targetOf(row);
  if (target) {
    pushUndo(row.undo);
    store(target, row.width, value);
    switch (row.extra) {
      case X::none: break;
      case X::nextObjectSize: nextObjectSize = value; break;
      case X::dofStrength: setDofStrength(static_cast<int16_t>(value)); break;
      case X::dofFocalLength: setDofFocus(static_cast<int16_t>(value)); break;
    }
  }
  formatLabel(row.format, value);
  drawValueLabel(row.label, labelText);
  if (target && row.view) {
    invalidateView();
    refreshView(0);
  }
}

void stepPanelKnob(int32_t knob, int32_t delta) {
  const int32_t index = mainControls ? findControl(mainControls, knob) : -1;
  if (index < 0) return;
  Control& c = mainControls->items[index];
  const int32_t low = std::min(c.position, c.total), high = std::max(c.position, c.total);
  const int32_t value = std::clamp(c.page + delta, low, high);
  if (value == c.page) return;
  setKnobValue(mainControls, knob, value);
  if (mainWindow && c.shown) drawControl(mainWindow, mainControls->items, index);
  if (KnobCallback handler = panelKnobHandler(knob)) handler(mainControls->items, knob, value);
}

void restoreKnobValue(int32_t knob, int32_t value) {
  const int32_t index = mainControls ? findControl(mainControls, knob) : -1;
  if (index < 0) return;
  setKnobValue(mainControls, knob, value);
  if (mainWindow && mainControls->items[index].shown)
    drawControl(mainWindow, mainControls->items, index);
  if (knob == 7004 || knob == 5003) {
    formatTimecode(value, labelText);
    drawValueLabel(knob == 7004 ? 7103 : 6002, labelText);
  }
}

KnobCallback panelKnobHandler(int32_t knob) {
  const auto& rows = allKnobs();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].knob == knob) return kHandlers[i];
  switch (knob) {
    case 321: return setCameraLongitude;
    case 324: return setCameraLatitude;
    case 327: return setCameraZoom;
    case 330: return setCameraAzimuth;
    case 333: return setCameraPitch;
    case 336: return setCameraHorizon;
    case 339: return setSunTime;
    case 342: return setSunDate;
    case 345: return setSunYear;
    case 348: return setCameraAccelerationDistance;
    case 351: return setCameraBrakingDistance;
    case 354: return setCameraArrivalTime;
    case 357: return setCameraPause;
    case 753: return setZoomCorrection;
    case 229: return setViewZoom;
    case 222: return setRouteMarkerSize;
    case 907: return setFreeObjectLongitude;
    case 910: return setFreeObjectLatitude;
    case 961: return setFreeTextLongitude;
    case 964: return setFreeTextLatitude;
    case 5600: return onEasyAssistLineSizeKnob;
    case 2511: return setLineSize;
    case 2614: return setLineBodyHeight;
    case 2611: return setLineBodyWidth;
    case 2505: return setLineObjectDistance;
    case 4164: return setFreeTextFontSize;
    case 4364: return setStopoverTextFontSize;
    case 5609: return onEasyAssistTextHeightKnob;
    default: return nullptr;
  }
}
