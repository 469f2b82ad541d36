// The ready-made line styles: tubes in four shapes, drawn through or dashed, repeated objects of
// one or two kinds, and the textured tubes (rails, roads, tracks and footprints).
#include "routes/line_style_presets.h"

#include "model/line_styles.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"

namespace {

// Turns one row of a constant table plus a line size into the stored settings of a line-style
// slot. applyLineStylePreset reads the slot's record, overwrites its look, derives the spacing
// from the row's distance rule and writes the record back. applyWaypointLineStyle feeds it from
// the current waypoint and then asks for a rebuild, which has to come second because the bodies
// are built from the stored record.
enum BodyKind : int16_t { tube = 0, oneKind = 1, twoKinds = 2 };
// Negative markers select a formula, so they cannot collide with a fixed distance such as 250.
constexpr int32_t kDashed = -1;   // distance dashDistance(s)
constexpr int32_t kObjects = -2;  // distance s x 80 / 1000

struct Preset {
  int16_t body;
  uint32_t colorA, colorB;
  int16_t pattern;
  int32_t distance;  // 250, kDashed or kObjects
  // Texture 26 is "rail" in kLineTextureNames; 0 leaves the tube untextured, and its pattern scale
  // then follows the spacing.
  int16_t tubeShape, tubeTexture;
  // Indexes into kLineObjectNames, so 12 and 6 pair "quader" with "ball". buildVariant builds both
  // objects for every kind except tube, which is why oneKind rows repeat their index.
  int16_t object1, object2;
};

constexpr uint32_t kYellow = 0xffffff00, kRed = 0xffff0000, kWhite = 0xffffffff,
                   kBlack = 0xff000000;

constexpr Preset kPresets[kLineStylePresetCount] = {
    {tube, kYellow, kRed, 0, 250, 0, 0, 0, 1},
    {tube, kYellow, kRed, 3, kDashed, 0, 0, 0, 1},
    {tube, kYellow, kRed, 0, 250, 2, 0, 0, 1},
    {tube, kYellow, kRed, 3, kDashed, 2, 0, 0, 1},
    {tube, kYellow, kRed, 0, 250, 4, 0, 0, 1},
    {tube, kYellow, kRed, 3, kDashed, 4, 0, 0, 1},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 0, 0},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 0, 0},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 1, 1},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 1, 1},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 2, 2},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 2, 2},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 3, 3},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 3, 3},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 4, 4},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 4, 4},
    {oneKind, kYellow, kRed, 3, kObjects, 0, 0, 5, 5},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 5, 5},
    {twoKinds, kYellow, kYellow, 3, kObjects, 0, 0, 12, 6},
    {twoKinds, kYellow, kRed, 3, kObjects, 0, 0, 12, 6},
    {oneKind, 0xff00ff00, 0xff00ff00, 0, kObjects, 0, 0, 6, 6},
    {oneKind, kRed, kRed, 0, kObjects, 0, 0, 7, 7},
    {oneKind, 0xffff00ff, 0xffff00ff, 0, kObjects, 0, 0, 8, 8},
    {oneKind, 0xff00ffff, 0xff00ffff, 0, kObjects, 0, 0, 9, 9},
    {oneKind, 0xffff8000, 0xffff8000, 0, kObjects, 0, 0, 12, 12},
    {oneKind, kYellow, kYellow, 0, kObjects, 0, 0, 15, 15},
    {oneKind, kRed, kRed, 0, kObjects, 0, 0, 16, 16},
    {oneKind, kWhite, kWhite, 0, kObjects, 0, 0, 17, 17},
    {oneKind, kWhite, kWhite, 0, kObjects, 0, 0, 18, 18},
    {tube, kWhite, kWhite, 0, 250, 0, 26, 0, 1},
    {tube, kWhite, kWhite, 0, 250, 0, 27, 0, 1},
    {tube, kBlack, kBlack, 0, 250, 0, 28, 0, 1},
    {tube, kBlack, kBlack, 0, 250, 0, 29, 0, 1},
    {tube, kBlack, kBlack, 0, 250, 0, 30, 0, 1},
    {tube, kBlack, kBlack, 0, 250, 0, 31, 0, 1},
    {tube, kBlack, kBlack, 0, 250, 0, 32, 0, 1},
};

}  // namespace

// Both branches give 950 at size 1000, so the spacing does not jump there. Integer division drops
// fractions: 500 gives 925, 2000 gives 955 and 10000 gives 1000.
int32_t dashDistance(int32_t s) {
  return s <= 1000 ? s * 50 / 1000 + 900 : (s * 50 - 50000) / 9000 + 950;
}

void applyLineStylePreset(int32_t slot, int32_t preset, int32_t lineSize) {
  if (slot < 0 || slot >= kLineStyleSlots || preset < 0 || preset >= kLineStylePresetCount)
    return;
  const Preset& p = kPresets[preset];
  LineStyle s = readLineStyle(slot);
  // Sizes from 32768 to 65535 turn negative here, but the body builders read the fields back as
  // uint16_t and recover them.
  const int16_t size = static_cast<int16_t>(lineSize);
  s.editedObject = 0;
  s.bodyKind = p.body;
  s.body = {p.tubeShape, p.tubeTexture, 0, 0, size, size};
  s.object1 = {p.object1, 0, 0, 0, size, size};
  s.object2 = {p.object2, 0, 0, 0, size, size};
  s.color1 = p.colorA;
  s.color2 = p.colorB;
  s.dash = p.pattern;
  // Uses the full lineSize, not the narrowed one. At size 2000 a dashed tube gets 955, objects get
  // 160 and a plain tube keeps 250.
  const int32_t distance =
      p.distance == kDashed ? dashDistance(lineSize)
                            : (p.distance == kObjects ? lineSize * 80 / 1000 : p.distance);
  s.spacing = static_cast<int16_t>(distance);
  writeLineStyle(slot, s);
}

void applyWaypointLineStyle() {
  const int32_t r = projectSettings.currentSlot;
  if (r < 0 || r >= 10) return;
  const int32_t i = projectSettings.currentPoint[r];
  if (i < 0 || i >= kMaxPoints || !waypoints[r][i]) return;
  const Waypoint& w = *waypoints[r][i];
  applyLineStylePreset(w.lineStyleSlot, w.lineStylePreset, w.lineSize);
  undoHooks.rebuildLineStyleSlot(w.lineStyleSlot);
}
