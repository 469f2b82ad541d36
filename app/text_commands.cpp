// The commands of the Texts tab: the stopover text page here, the free texts and the text
// styles in their own files, and the effect groups of all five item kinds.
#include <cmath>
#include <cstring>

#include "animation/scene_objects.h"
#include "app/effect_group_commands.h"
#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "app/ui_services.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "scene/text_object.h"

namespace {

// One stopover-text knob: its field, bounds, undo code, value label and label format.
enum LabelKind { Timecode, Degrees, Hundredths };
struct TextKnob {
  int32_t knob;
  double Waypoint::*doubleField;
  int16_t Waypoint::*frameField;
  int32_t minimum, maximum, undoCode, label;
  LabelKind format;
};
const TextKnob kStopoverKnobs[] = {
    {555, nullptr, &Waypoint::textFadeInTime, 0, 300, 213, 1556, Timecode},
    {559, nullptr, &Waypoint::textFadeOutTime, 0, 300, 216, 1561, Timecode},
    {562, nullptr, &Waypoint::textStopTime, 0, 15000, 215, 1558, Timecode},
    {565, &Waypoint::stopoverTextOrbit, nullptr, 0, 359, 196, 1568, Degrees},
    {568, &Waypoint::stopoverTextDistance, nullptr, 0, 10000, 197, 1569, Hundredths},
    {571, &Waypoint::stopoverTextAltitude, nullptr, 0, 10000, 198, 1570, Hundredths},
    {574, &Waypoint::stopoverTextRotX, nullptr, -180, 180, 199, 1571, Degrees},
    {577, &Waypoint::stopoverTextRotY, nullptr, -180, 180, 200, 1572, Degrees},
    {580, &Waypoint::stopoverTextRotZ, nullptr, -180, 180, 201, 1573, Degrees},
};

int32_t truncated(double v) {
  if (!std::isfinite(v)) return 0;
  return int32_t(std::trunc(std::fmax(std::fmin(v, 2e9), -2e9)));
}

void drawKnobLabel(const TextKnob& k, double value) {
  if (k.format == Timecode) {
    char16_t text[32] = {};
    formatTimecode(truncated(value), text);
    drawValueLabel(k.label, text);
  } else if (k.format == Degrees) {
    formatLabelInt(464, truncated(value));
    drawValueLabel(k.label, labelText);
  } else {
    formatLabelDouble(465, std::isfinite(value) ? value / 100.0 : 0.0);
    drawValueLabel(k.label, labelText);
  }
}

double valueOf(const Waypoint& w, const TextKnob& k) {
  return k.doubleField ? w.*k.doubleField : double(uint16_t(w.*k.frameField));
}
void store(Waypoint& w, const TextKnob& k, double v) {
  if (k.doubleField)
    w.*k.doubleField = v;
  else
    w.*k.frameField = int16_t(truncated(v));
}

// A step button of the page: one unit down or up. At a bound nothing happens: a step that
// changes nothing leaves no undo step and does not mark the project modified.
bool stopoverStep(int32_t id) {
  for (const TextKnob& k : kStopoverKnobs) {
    if (id != k.knob + 1 && id != k.knob + 2) continue;
    Waypoint* w = currentTextWaypoint();
    if (!w) return true;
    const bool down = id == k.knob + 1;
    const double v = valueOf(*w, k);
    if (down ? v <= k.minimum : v >= k.maximum) return true;
    pushUndo(k.undoCode);
    store(*w, k, down ? v - 1 : v + 1);
    const double now = valueOf(*w, k);
    setKnobValue(mainControls, k.knob, truncated(now));
    drawKnobLabel(k, now);
    invalidateView();
    return true;
  }
  return false;
}

// The press of a position or rotation knob stores its value once more.
bool stopoverKnobPress(int32_t id) {
  for (const TextKnob& k : kStopoverKnobs) {
    if (id != k.knob || k.format == Timecode) continue;
    Waypoint* w = currentTextWaypoint();
    if (!w) return true;
    pushUndo(k.undoCode);
    store(*w, k, knobValueOf(mainControls, id));
    drawKnobLabel(k, valueOf(*w, k));
    invalidateView();
    return true;
  }
  return false;
}

void switchStopoverText() {
  Waypoint* w = currentTextWaypoint();
  TLV::Object** node = currentStopoverTextNode();
  if (!w || !node) return;
  pushUndo(204);
  w->stopoverTextOn = int16_t(controlValueOf(mainControls, 550));
  if (w->stopoverTextOn == 0) {
    // The lines stay in the record (the undo step above holds them too).
    if (*node) {
      removeSceneObject(*node);
      *node = nullptr;
    }
  } else if (!*node) {
    for (auto& line : w->stopoverText) line[0] = 0;
    *node = createTextObject(w->stopoverText, w->stopoverTextStyle, 0);
    if (*node) {
      w->stopoverTextOrientation = 0;
      projectSettings.freeTextSubPage = 0;
      refreshSidePanel();
      flushWindow(mainWindow);
    } else {
      w->stopoverTextOn = 0;
    }
  }
  refreshSidePanel();
  invalidateView();
}

void chooseStopoverStyle() {
  Waypoint* w = currentTextWaypoint();
  if (!w) return;
  pushUndo(205);
  const int32_t style = selectedValueOf(mainControls, 551);
  if (style == w->stopoverTextStyle) return;
  w->stopoverTextStyle = int8_t(style);
  TLV::Object** node = currentStopoverTextNode();
  if (node && *node) setNodeFont(*node, style);
  refreshSidePanel();
  invalidateView();
}

void editStopoverLine(int32_t line) {
  Waypoint* w = currentTextWaypoint();
  if (!w) return;
  std::memcpy(textFieldOriginal, textFieldUndo, sizeof textFieldOriginal);
  textFieldOriginal[40] = 0;
  pushTextEditUndo(0, line);
  // The line step leaves the modified flag alone; a typed line is a change to save.
  projectModified = 1;
  TLV::Object** node = currentStopoverTextNode();
  if (node && *node) setNodeText(*node, w->stopoverText);
  refreshSidePanel();
  invalidateView();
}

void setStopoverFade(bool fadeIn) {
  Waypoint* w = currentTextWaypoint();
  if (!w) return;
  pushUndo(fadeIn ? 214 : 217);
  const int16_t kind = int16_t(selectedValueOf(mainControls, fadeIn ? 554 : 558));
  // Choosing a kind always resets the time to one second.
  const int16_t time = kind != 0 ? int16_t(oneSecondOfFrames()) : int16_t(0);
  if (fadeIn) {
    w->textFadeInKind = kind;
    w->textFadeInTime = time;
  } else {
    w->textFadeOutKind = kind;
    w->textFadeOutTime = time;
  }
  refreshSidePanel();
}

bool onStopoverTextCommand(int32_t kind, int32_t id) {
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
      pushUndo(249);
      w->stopoverTextAlign = int8_t(id - 4355);
      refreshSidePanel();
      invalidateView();
      return true;
    case 4359: case 4360:
      projectSettings.freeTextSubPage = int16_t(id - 4359);
      refreshSidePanel();
      return true;
    case 583: case 584: case 585: case 587:
      projectSettings.stopoverTextSection = int16_t(id == 587 ? 3 : id - 583);
      refreshSidePanel();
      return true;
    case 586:
      if (!w) return true;
      pushUndo(202);
      w->stopoverTextOrientation = int16_t(selectedValueOf(mainControls, 586));
      if (w->stopoverTextOrientation != 0) {
        w->stopoverTextRotX = w->stopoverTextRotY = w->stopoverTextRotZ = 0;
        refreshSidePanel();
      }
      invalidateView();
      return true;
    case 554: case 558:
      setStopoverFade(id == 554);
      return true;
    default:
      break;
  }
  if (id >= 4350 && id <= 4354) {
    if (kind == TextField) editStopoverLine(id - 4350);
    return true;
  }
  if (kind == RotaryKnob) return stopoverKnobPress(id);
  if (kind == Button) return stopoverStep(id);
  return false;
}

}  // namespace

// ---- shared by the Texts tab's commands -----------------------------------------------------

Waypoint* currentTextWaypoint() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

TLV::Object** currentStopoverTextNode() {
  if (!currentTextWaypoint()) return nullptr;
  const int32_t slot = projectSettings.currentSlot;
  return &stopoverTexts[slot][projectSettings.currentPoint[slot]];
}

FreeText* currentFreeTextRecord() {
  const int32_t i = projectSettings.currentFreeText;
  if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return nullptr;
  return &freeTexts[i];
}

void setNodeText(TLV::Object* node, const char16_t (*lines)[41]) {
  if (auto* text = dynamic_cast<TLV::Text*>(node)) text->setText(joinedTextLines(lines));
}

void setNodeFont(TLV::Object* node, int32_t style) {
  if (auto* text = dynamic_cast<TLV::Text*>(node)) text->setFont(fontFileOfStyle(style));
}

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

bool onTextCommand(int32_t kind, int32_t id) {
  if (onEffectGroupCommand(kind, id)) return true;
  if (onTextStyleCommand(kind, id)) return true;
  if (onFreeTextCommand(kind, id)) return true;
  return onStopoverTextCommand(kind, id);
}
