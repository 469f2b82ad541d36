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

ProjectSettings& ps() { return projectSettings; }

void renderView() {
  invalidateView();
  refreshView(0);
}

Waypoint* currentWaypoint() {
  const int32_t slot = ps().currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  const int32_t index = ps().currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// The line-style slot of the current waypoint, or -1 without one.
int32_t currentLineStyleSlot() {
  const Waypoint* w = currentWaypoint();
  if (!w || w->lineStyleSlot >= kLineStyleSlots) return -1;
  return w->lineStyleSlot;
}

// The first waypoint of a Rovi Zidizo stage in the current route, or null.
Waypoint* easyStageStart(int32_t stage) {
  const int32_t slot = ps().currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  const int32_t index = ps().easyAssistStages.easyStageFirstPoint[stage];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

int32_t easyStageCount() {
  const int32_t n = ps().easyAssistStages.easyStageCount;
  return n < 0 ? 0 : (n > kEasyAssistMaxStages ? kEasyAssistMaxStages : n);
}

// Every slot's body height and width in all three groups.
void setAllBodyDimensions(int32_t value) {
  const int16_t v = static_cast<int16_t>(value);
  for (int s = 0; s < kLineStyleSlots; ++s) {
    for (LineStyleProfile* group : {&ps().lineStyleBody[s], &ps().lineStyleObject1[s],
                                    &ps().lineStyleObject2[s]}) {
      group->height = v;
      group->width = v;
    }
  }
}

// Every body of one slot for the ten routes, or the default bodies for a free slot 0.
void rebuildSlotBodies(int32_t slot) {
  if (ps().lineStyleUsed[slot] == 1) {
    for (int32_t route = 0; route < kRouteCount; ++route) {
      buildSecondLineBody(slot + 50 * route);
      buildLineBody(slot + 50 * route);
    }
  }
  if (slot == 0 && ps().lineStyleUsed[0] == 0) buildDefaultLineBody();
}

// The slot group the body knobs edit: the tube, or the first or second object.
LineStyleProfile& editedBodyGroup(int32_t slot) {
  if (ps().lineStyleBodyKind[slot] == 0) return ps().lineStyleBody[slot];
  if (ps().lineStyleEditedObject[slot] == 0) return ps().lineStyleObject1[slot];
  return ps().lineStyleObject2[slot];
}

void setFontStyleSize(int32_t style, int32_t label, int32_t value) {
  if (style < 0 || style >= 10) return;
  ps().fontStyles[style].fontSize = static_cast<int16_t>(value);
  formatLabelInt(txt::FormatIntPercent, ps().fontStyles[style].fontSize);
  drawValueLabel(label, labelText);
  renderView();
}

}  // namespace

int32_t lineObjectDistanceFor(int32_t lineSize, int32_t lineKind) {
  const uint32_t size = static_cast<uint16_t>(lineSize);
  if (static_cast<uint32_t>(lineKind) >= 6) return static_cast<int32_t>(size * 80 / 1000);
  if (size <= 1000) return static_cast<int32_t>(size * 50 / 1000 + 900);
  return (static_cast<int32_t>(size) * 50 - 50000) / 9000 + 950;
}

void setLineSize(Control*, int32_t, int32_t value) {
  Waypoint* w = currentWaypoint();
  if (w) w->lineSize = static_cast<int16_t>(value);
  setAllBodyDimensions(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::LineSizeValueLabel, labelText);
  const int32_t slot = currentLineStyleSlot();
  if (slot >= 0) {
    ps().lineStyleSpacing[slot] =
        static_cast<int16_t>(lineObjectDistanceFor(w->lineSize, w->lineStylePreset));
    rebuildSlotBodies(slot);
  }
  renderView();
}

namespace {
void setBodyDimension(int32_t value, bool height) {
  const int32_t slot = currentLineStyleSlot();
  if (slot < 0) return;
  LineStyleProfile& group = editedBodyGroup(slot);
  (height ? group.height : group.width) = static_cast<int16_t>(static_cast<uint16_t>(value));
  formatLabelDouble(txt::FormatFixed2Percent, value / 100.0);
  drawValueLabel(height ? ctl::LineBodyHeightValueLabel : ctl::LineBodyWidthValueLabel, labelText);
  rebuildLineStyleSlot(slot);
  renderView();
}
}  // namespace

void setLineBodyHeight(Control*, int32_t, int32_t value) { setBodyDimension(value, true); }
void setLineBodyWidth(Control*, int32_t, int32_t value) { setBodyDimension(value, false); }

void setLineObjectDistance(Control*, int32_t, int32_t value) {
  const int32_t slot = currentLineStyleSlot();
  if (slot < 0) return;
  pushUndo(undo::LineObjectDistance);
  ps().lineStyleSpacing[slot] = static_cast<int16_t>(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::LineObjectDistanceValueLabel, labelText);
  rebuildLineStyleSlot(slot);
  const int32_t route = ps().currentSlot;
  if (ps().lineStyleBodyKind[slot] != 0 && route >= 0 && route < kRouteCount)
    routeSamplesBuilt[route] = 0;
  renderView();
}

void setFreeTextFontSize(Control*, int32_t, int32_t value) {
  const int32_t i = ps().currentFreeText;
  if (i < 0 || i >= ps().freeTextCount || i >= kMaxFreeTexts) return;
  pushUndo(undo::FreeTextStyleFontSize);
  setFontStyleSize(freeTexts[i].fontStyle, ctl::FreeTextStyleFontSizeValueLabel, value);
}

void setStopoverTextFontSize(Control*, int32_t, int32_t value) {
  const Waypoint* w = currentWaypoint();
  if (!w) return;
  pushUndo(undo::StopTextStyleFontSize);
  setFontStyleSize(w->stopoverTextStyle, ctl::StopTextStyleFontSizeValueLabel, value);
}

void setEasyAssistLineSize(int32_t value) {
  ps().easyAssistLineSize = static_cast<int16_t>(value);
  for (int32_t stage = 0; stage < easyStageCount(); ++stage)
    if (Waypoint* w = easyStageStart(stage)) w->lineSize = ps().easyAssistLineSize;
  setAllBodyDimensions(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 10.0);
  drawValueLabel(ctl::EasyLineSizeValueLabel, labelText);
  ::applyAllEasyAssistLineStyles();
  applyEasyAssistStages();
  renderView();
}

void setEasyAssistTextHeight(int32_t value) {
  ps().easyAssistTextHeight = static_cast<int16_t>(value);
  formatLabelDouble(txt::FormatFixed2Percent, value / 100.0);
  drawValueLabel(ctl::EasyTextHeightValueLabel, labelText);
  applyEasyAssistStages();
  renderView();
}

void onEasyAssistLineSizeKnob(Control*, int32_t, int32_t value) {
  pushUndo(undo::EasyAssistLineSize);
  setEasyAssistLineSize(value);
}

void onEasyAssistTextHeightKnob(Control*, int32_t, int32_t value) {
  pushUndo(undo::EasyAssistTextHeight);
  setEasyAssistTextHeight(value);
}
