// The commands of the Texts tab: the stopover text page here, the free texts and the text
// styles in their own files, and the effect groups of all five item kinds.
#include <cmath>
#include <cstring>

#include "animation/scene_objects.h"
#include "app/effect_group_commands.h"
#include "app/item_steps.h"
#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "app/text_knobs.h"
#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/undo_actions.h"
#include "scene/text_object.h"

namespace {

// The stopover text's times, position and rotations; the press of a time's knob stores nothing.
const TextKnob<Waypoint> kStopoverKnobs[] = {
    {ctl::StopTextFadeInTimeKnob, nullptr, &Waypoint::textFadeInTime, 0, 300,
     undo::StopTextFadeInTime, ctl::StopTextFadeInTimeValueLabel, kTime, false, true},
    {ctl::StopTextFadeOutTimeKnob, nullptr, &Waypoint::textFadeOutTime, 0, 300,
     undo::StopTextFadeOutTime, ctl::StopTextFadeOutTimeValueLabel, kTime, false, true},
    {ctl::StopTextStopTimeKnob, nullptr, &Waypoint::textStopTime, 0, 15000, undo::StopTextStopTime,
     ctl::StopTextStopTimeValueLabel, kTime, false, true},
    {ctl::StopTextRotationAroundPointKnob, &Waypoint::stopoverTextOrbit, nullptr, 0, 359,
     undo::StopTextRotationAroundPoint, ctl::StopTextRotationAroundPointValueLabel, kDegrees, true,
     true},
    {ctl::StopTextDistanceKnob, &Waypoint::stopoverTextDistance, nullptr, 0, 10000,
     undo::StopTextDistance, ctl::StopTextDistanceValueLabel, kHundredths, true, true},
    {ctl::StopTextAltitudeKnob, &Waypoint::stopoverTextAltitude, nullptr, 0, 10000,
     undo::StopTextAltitude, ctl::StopTextAltitudeValueLabel, kHundredths, true, true},
    {ctl::StopTextRotationXKnob, &Waypoint::stopoverTextRotX, nullptr, -180, 180,
     undo::StopTextRotationX, ctl::StopTextRotationXValueLabel, kDegrees, true, true},
    {ctl::StopTextRotationYKnob, &Waypoint::stopoverTextRotY, nullptr, -180, 180,
     undo::StopTextRotationY, ctl::StopTextRotationYValueLabel, kDegrees, true, true},
    {ctl::StopTextRotationZKnob, &Waypoint::stopoverTextRotZ, nullptr, -180, 180,
     undo::StopTextRotationZ, ctl::StopTextRotationZValueLabel, kDegrees, true, true},
};

// Brings the stopover text's record and its scene node into line with the switch. Turning it off
// removes the node but keeps the record's lines; turning it on builds a node from empty lines. If
// the switch is on and a node already exists, that node is left as it is.
void switchStopoverText() {
  Waypoint* w = currentTextWaypoint();
  TLV::Object** node = currentStopoverTextNode();
  if (!w || !node) return;
  // The undo step has to come before the record changes, because switching on further down empties
  // the text lines.
  pushUndo(undo::StopTextOn);
  w->stopoverTextOn = int16_t(controlValueOf(mainControls, ctl::StopTextSwitch));
  if (w->stopoverTextOn == 0) {
    // The lines stay in the record (the undo step above holds them too).
    if (*node) {
      // The object leaves the scene while the slot still points to it. Clearing the slot
      // afterwards matters because a null slot is what lets a later switch-on create a new node.
      removeSceneObject(*node);
      *node = nullptr;
    }
  } else if (!*node) {
    // A zero in the first character is enough to empty a line; the characters behind it stay in
    // memory but are no longer part of the text.
    for (auto& line : w->stopoverText) line[0] = 0;
    *node = createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
    if (*node) {
      w->stopoverTextOrientation = 0;
      projectSettings.freeTextSubPage = 0;
      refreshSidePanel();
      flushWindow(mainWindow);
    } else {
      // Without a node the text cannot be on, so the flag goes back to 0 before the panel is
      // refreshed below.
      w->stopoverTextOn = 0;
    }
  }
  refreshSidePanel();
  invalidateView();
}

void chooseStopoverStyle() {
  Waypoint* w = currentTextWaypoint();
  if (!w) return;
  pushUndo(undo::StopTextStyle);
  const int32_t style = selectedValueOf(mainControls, ctl::StopTextStyleCombo);
  if (style == w->stopoverTextStyle) return;
  // The style is stored even when no node exists, because createTextObject takes it from the
  // record when the text is switched on.
  w->stopoverTextStyle = int8_t(style);
  TLV::Object** node = currentStopoverTextNode();
  if (node && *node) setNodeFont(*node, style);
  refreshSidePanel();
  invalidateView();
}

void editStopoverLine(int32_t line) {
  Waypoint* w = currentTextWaypoint();
  if (!w) return;
  TLV::Object** node = currentStopoverTextNode();
  // All lines are passed, not just the edited one, since the node shows them joined as one text.
  // With no node, the edit still gets its undo step and modified flag.
  editTextLine(0, line, node ? *node : nullptr, w->stopoverText);
}

// The stopover text's controls: its switch, style, alignment, sub-page and section choices,
// orientation and fades, its five text lines, then its knobs. True when `id` was one of them.
bool onStopoverTextCommand(int32_t kind, int32_t id) {
  // This may be null. The cases that change the waypoint then do nothing but still return true, so
  // the event counts as handled.
  Waypoint* w = currentTextWaypoint();
  switch (id) {
    case 550:
      if (kind == Toggle) switchStopoverText();
      return true;
    case 551:
      if (kind == Combo) chooseStopoverStyle();
      return true;
    case 4355: case 4356: case 4357:
      if (!w) return true;
      pushUndo(undo::StopTextAlignment);
      // The three ids are consecutive, so the offset is the stored value: 4355 gives 0, 4356 gives
      // 1 and 4357 gives 2.
      w->stopoverTextAlign = int8_t(id - 4355);
      refreshSidePanel();
      invalidateView();
      return true;
    case 4359: case 4360:
      projectSettings.freeTextSubPage = int16_t(id - 4359);
      refreshSidePanel();
      return true;
    case 583: case 584: case 585: case 587:
      // Id 586 in the middle of this range is the orientation choice, so the fourth section uses
      // 587 and needs its own mapping: 583 to 585 give 0 to 2, and 587 gives 3.
      projectSettings.stopoverTextSection = int16_t(id == 587 ? 3 : id - 583);
      refreshSidePanel();
      return true;
    case 586:
      if (!w) return true;
      chooseAutoRotate(undo::StopTextOrientation, ctl::StopTextOrientationCombo, w->stopoverTextOrientation, w->stopoverTextRotX,
                       w->stopoverTextRotY, w->stopoverTextRotZ);
      invalidateView();
      return true;
    // Choosing a kind always resets the time to one second.
    case 554:
      if (w) chooseFade(undo::StopTextFadeInKind, ctl::StopTextFadeInCombo, w->textFadeInKind, w->textFadeInTime);
      return true;
    case 558:
      if (w) chooseFade(undo::StopTextFadeOutKind, ctl::StopTextFadeOutCombo, w->textFadeOutKind, w->textFadeOutTime);
      return true;
    default:
      break;
  }
  if (id >= 4350 && id <= 4354) {
    if (kind == TextField) editStopoverLine(id - 4350);
    return true;
  }
  if (kind == RotaryKnob) return pressTextKnob(kStopoverKnobs, id, w);
  if (kind == Button) return stepTextKnob(kStopoverKnobs, id, w);
  return false;
}

}  // namespace

// ---- the knobs and lines of both text pages -------------------------------------------------

int32_t truncatedKnobValue(double v) {
  // NaN and infinities become 0, and other values are clamped to plus or minus 2,000,000,000
  // before the cast, because converting a double outside the int32_t range is undefined. Fractions
  // are cut toward zero: 12.9 gives 12 and -12.9 gives -12.
  if (!std::isfinite(v)) return 0;
  return int32_t(std::trunc(std::fmax(std::fmin(v, 2e9), -2e9)));
}

// Draws a knob's value in one of three forms. Timecodes and degrees are cut to whole numbers
// first, while the remaining form divides by 100 and keeps the fraction, so a stored 250 is shown
// from 2.5.
void drawTextKnobLabel(int32_t label, TextKnobLabel format, double value) {
  if (format == TextKnobLabel::Timecode) {
    char16_t text[32] = {};
    formatTimecode(truncatedKnobValue(value), text);
    drawValueLabel(label, text);
  } else if (format == TextKnobLabel::Degrees) {
    formatLabelInt(464, truncatedKnobValue(value));
    drawValueLabel(label, labelText);
  } else {
    formatLabelDouble(465, std::isfinite(value) ? value / 100.0 : 0.0);
    drawValueLabel(label, labelText);
  }
}

void editTextLine(int32_t freeText, int32_t line, TLV::Object* node, const char16_t (*lines)[41]) {
  // The earlier content of the field is copied before the undo step is pushed. The zero at index
  // 40 then ends the string within the 41 characters a line can hold.
  std::memcpy(textFieldOriginal, textFieldUndo, sizeof textFieldOriginal);
  textFieldOriginal[40] = 0;
  pushTextEditUndo(freeText, line);
  // The line step leaves the modified flag alone; a typed line is a change to save.
  projectModified = 1;
  if (node) setNodeText(node, lines);
  refreshSidePanel();
  invalidateView();
}

// ---- shared by the Texts tab's commands -----------------------------------------------------

Waypoint* currentTextWaypoint() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  // The index must lie below both the slot's point count and the array's capacity; with 3 points,
  // 0 to 2 pass. The entry returned may itself be null, so callers test the result.
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// Returns the address of the slot rather than the node, so the switch command can store or clear
// the node through it. A non-null result only means that a current waypoint exists; the node
// behind it may still be null.
TLV::Object** currentStopoverTextNode() {
  if (!currentTextWaypoint()) return nullptr;
  const int32_t slot = projectSettings.currentSlot;
  return &stopoverTexts[slot][projectSettings.currentPoint[slot]];
}

FreeText* currentFreeTextRecord() {
  const int32_t i = projectSettings.currentFreeText;
  // The index is checked against the texts in use as well as the array size, so with a count of 3
  // an index of 3 gives null even though the array may have room for it.
  if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return nullptr;
  return &freeTexts[i];
}

void setNodeText(TLV::Object* node, const char16_t (*lines)[41]) {
  // The cast yields null for a null node as well as for an object that is not a text, so both are
  // passed over silently.
  if (auto* text = dynamic_cast<TLV::Text*>(node)) text->setText(joinedTextLines(lines));
}

void setNodeFont(TLV::Object* node, int32_t style) {
  if (auto* text = dynamic_cast<TLV::Text*>(node)) text->setFont(fontFileOfStyle(style));
}

// Walks the free texts and then the points of all ten slots. Texts without a node are skipped, as
// there is nothing to give the font to. Both counts are capped at the array sizes before they are
// used as loop limits.
void refreshTextsOfFontStyle(int32_t style) {
  const int32_t count = std::min<int32_t>(projectSettings.freeTextCount, kMaxFreeTexts);
  for (int32_t i = 0; i < count; ++i)
    if (freeTexts[i].fontStyle == style && freeTextNodes[i]) setNodeFont(freeTextNodes[i], style);
  for (int32_t slot = 0; slot < 10; ++slot) {
    const int32_t points = std::min<int32_t>(slotPointCount(slot), kMaxPoints);
    for (int32_t k = 0; k < points; ++k) {
      const Waypoint* w = waypoints[slot][k];
      if (w && w->stopoverTextStyle == style && stopoverTexts[slot][k])
        setNodeFont(stopoverTexts[slot][k], style);
    }
  }
}

// The first handler that returns true ends the search, so the order decides who gets an id that
// more than one could claim. The stopover handler comes last and its answer is the result for the
// whole tab.
bool onTextCommand(int32_t kind, int32_t id) {
  if (onEffectGroupCommand(kind, id)) return true;
  if (onTextStyleCommand(kind, id)) return true;
  if (onFreeTextCommand(kind, id)) return true;
  return onStopoverTextCommand(kind, id);
}
