// The knobs that change a route line's size and body, the distance of line objects, a text
// style's font size and the Rovi Zidizo line size and text height; they rebuild what the
// change touches.
#include <cstdint>

#include "animation/route_line.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "gui/text_names.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "routes/easy_assist_stages.h"
#include "routes/line_bodies.h"
#include "routes/line_style_presets.h"

namespace {

// Recomputes and redraws the edited view after a knob here has stored its value, as the last step
// of the handlers. Each handler first finds what it edits through projectSettings: the current
// waypoint of the current slot, that waypoint's line-style slot, or the current free text. Then it
// stores the value, formats it into the shared labelText, draws that label and rebuilds the line
// bodies that depend on the value. The label must be drawn before anything else formats text,
// since labelText holds one string at a time.
void redrawView() {
  invalidateView();
  refreshView(0);
}

// Returns null when no route is current, when the route's current point is out of range or when
// the index would pass the fixed array of kMaxPoints, so callers have one null test to make
// instead of three.
Waypoint* currentLineWaypoint() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// The line-style slot of the current waypoint, or -1 without one.
int32_t currentLineStyleSlot() {
  const Waypoint* w = currentLineWaypoint();
  if (!w || w->lineStyleSlot >= kLineStyleSlots) return -1;
  return w->lineStyleSlot;
}

// The first waypoint of a Rovi Zidizo stage in the current route, or null.
Waypoint* easyStageFirstPoint(int32_t stage) {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  // `stage` is used as an index unchecked; it has to lie below easyStageCount(), which clamps the
  // stored count to the array's size.
  const int32_t index = projectSettings.easyAssistStages.easyStageFirstPoint[stage];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

int32_t easyStageCount() {
  const int32_t n = projectSettings.easyAssistStages.easyStageCount;
  return n < 0 ? 0 : (n > kEasyAssistMaxStages ? kEasyAssistMaxStages : n);
}

// Every slot's body height and width in all three groups.
void setAllBodyDimensions(int32_t value) {
  // Unlike the line size, which belongs to one waypoint, this overwrites the dimensions of every
  // style slot, also those other routes use.
  const int16_t v = static_cast<int16_t>(value);
  for (int s = 0; s < kLineStyleSlots; ++s) {
    for (LineStyleProfile* group :
         {&projectSettings.lineStyleBody[s], &projectSettings.lineStyleObject1[s],
          &projectSettings.lineStyleObject2[s]}) {
      group->height = v;
      group->width = v;
    }
  }
}

// Every body of one slot for the ten routes, or the default bodies for a free slot 0.
void rebuildSlotBodies(int32_t slot) {
  // Bodies are numbered slot + 50 * route, so slot 3 of route 2 is body 103.
  if (projectSettings.lineStyleUsed[slot] == 1) {
    for (int32_t route = 0; route < kRouteCount; ++route) {
      buildSecondLineBody(slot + 50 * route);
      buildLineBody(slot + 50 * route);
    }
  }
  if (slot == 0 && projectSettings.lineStyleUsed[0] == 0) buildDefaultLineBody();
}

// The slot group the body knobs edit: the tube, or the first or second object.
LineStyleProfile& editedBodyGroup(int32_t slot) {
  // Body kind 0 is the tube; for other kinds the edited-object switch picks the group.
  if (projectSettings.lineStyleBodyKind[slot] == 0) return projectSettings.lineStyleBody[slot];
  if (projectSettings.lineStyleEditedObject[slot] == 0)
    return projectSettings.lineStyleObject1[slot];
  return projectSettings.lineStyleObject2[slot];
}

// The size belongs to the font style, so every text with that style changes. The label shows the
// stored number, not the knob's.
void setFontStyleSize(int32_t style, int32_t label, int32_t value) {
  if (style < 0 || style >= 10) return;
  projectSettings.fontStyles[style].fontSize = static_cast<int16_t>(value);
  formatLabelInt(txt::FormatIntPercent, projectSettings.fontStyles[style].fontSize);
  drawValueLabel(label, labelText);
  redrawView();
}

}  // namespace

// Kinds 0 to 5 get 900 to 950 up to size 1000 (500 gives 925), then rise to 1000 at size 10000;
// both branches give 950 at 1000. Other kinds, negative ones included through the unsigned cast,
// get 8 percent of the size: 1000 gives 80.
int32_t lineObjectDistanceFor(int32_t lineSize, int32_t lineKind) {
  const uint32_t size = static_cast<uint16_t>(lineSize);
  if (static_cast<uint32_t>(lineKind) >= 6) return static_cast<int32_t>(size * 80 / 1000);
  if (size <= 1000) return static_cast<int32_t>(size * 50 / 1000 + 900);
  return (static_cast<int32_t>(size) * 50 - 50000) / 9000 + 950;
}

void setLineSize(Control*, int32_t, int32_t value) {
  Waypoint* w = currentLineWaypoint();
  if (w) w->lineSize = static_cast<int16_t>(value);
  setAllBodyDimensions(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::LineSizeValueLabel, labelText);
  const int32_t slot = currentLineStyleSlot();
  // A slot of 0 or more proves that `w` is not null, because it was read from the same waypoint.
  // The spacing is set before the rebuild.
  if (slot >= 0) {
    projectSettings.lineStyleSpacing[slot] =
        static_cast<int16_t>(lineObjectDistanceFor(w->lineSize, w->lineStylePreset));
    rebuildSlotBodies(slot);
  }
  redrawView();
}

namespace {
// Serves both body knobs. The width knob reaches 40000, beyond int16, so the low 16 bits are kept:
// 40000 is stored as -25536 and reads back right through uint16_t.
void setBodyDimension(int32_t value, bool height) {
  const int32_t slot = currentLineStyleSlot();
  if (slot < 0) return;
  LineStyleProfile& group = editedBodyGroup(slot);
  (height ? group.height : group.width) = static_cast<int16_t>(static_cast<uint16_t>(value));
  formatLabelDouble(txt::FormatFixed2Percent, value / 100.0);
  drawValueLabel(height ? ctl::LineBodyHeightValueLabel : ctl::LineBodyWidthValueLabel, labelText);
  rebuildLineStyleSlot(slot);
  redrawView();
}
}  // namespace

void setLineBodyHeight(Control*, int32_t, int32_t value) { setBodyDimension(value, true); }
void setLineBodyWidth(Control*, int32_t, int32_t value) { setBodyDimension(value, false); }

void setLineObjectDistance(Control*, int32_t, int32_t value) {
  const int32_t slot = currentLineStyleSlot();
  if (slot < 0) return;
  // The undo step is recorded while the old distance is still stored.
  pushUndo(undo::LineObjectDistance);
  projectSettings.lineStyleSpacing[slot] = static_cast<int16_t>(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::LineObjectDistanceValueLabel, labelText);
  rebuildLineStyleSlot(slot);
  const int32_t route = projectSettings.currentSlot;
  // Line objects are placed by this distance, so the route's samples are marked as not built; a
  // tube keeps them.
  if (projectSettings.lineStyleBodyKind[slot] != 0 && route >= 0 && route < kRouteCount)
    routeSamplesBuilt[route] = 0;
  redrawView();
}

void setFreeTextFontSize(Control*, int32_t, int32_t value) {
  const int32_t i = projectSettings.currentFreeText;
  if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return;
  // Recorded before the size changes, and only once a text is known to exist.
  pushUndo(undo::FreeTextStyleFontSize);
  setFontStyleSize(freeTexts[i].fontStyle, ctl::FreeTextStyleFontSizeValueLabel, value);
}

void setStopoverTextFontSize(Control*, int32_t, int32_t value) {
  const Waypoint* w = currentLineWaypoint();
  if (!w) return;
  pushUndo(undo::StopTextStyleFontSize);
  setFontStyleSize(w->stopoverTextStyle, ctl::StopTextStyleFontSizeValueLabel, value);
}

void setEasyAssistLineSize(int32_t value) {
  projectSettings.easyAssistLineSize = static_cast<int16_t>(value);
  // Each stage keeps its line size on its first waypoint; stages without one are skipped. Sizes
  // and bodies are stored before the styles and stages are applied from them.
  for (int32_t stage = 0; stage < easyStageCount(); ++stage)
    if (Waypoint* w = easyStageFirstPoint(stage)) w->lineSize = projectSettings.easyAssistLineSize;
  setAllBodyDimensions(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::EasyLineSizeValueLabel, labelText);
  ::applyAllEasyAssistLineStyles();
  applyEasyAssistStages();
  redrawView();
}

void setEasyAssistTextHeight(int32_t value) {
  projectSettings.easyAssistTextHeight = static_cast<int16_t>(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 100.0);
  drawValueLabel(ctl::EasyTextHeightValueLabel, labelText);
  applyEasyAssistStages();
  redrawView();
}

void onEasyAssistLineSizeKnob(Control*, int32_t, int32_t value) {
  pushUndo(undo::EasyAssistLineSize);
  setEasyAssistLineSize(value);
}

void onEasyAssistTextHeightKnob(Control*, int32_t, int32_t value) {
  pushUndo(undo::EasyAssistTextHeight);
  setEasyAssistTextHeight(value);
}
