// The pages of the Texts tab: the stopover text of the current waypoint, the free texts of the
// project and the text styles. Each page is rebuilt from the data after every command; the
// pages only show values (the command dispatch and the knob handlers change them).
#include <algorithm>
#include <cmath>
#include <string>

#include "animation/scene_objects.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "mainwindow/pages/text_page_parts.h"
#include "mainwindow/panel_frames.h"
#include "model/free_objects.h"
#include "model/route_slots.h"
#include "routes/point_lookups.h"

namespace {

// UI texts of the pages.
constexpr int kPercentFormat = 463, kDegreeFormat = 464, kHundredthFormat = 465, kIntFormat = 462;

void caption(ControlId label, int text) {
  drawCaption(mainWindow, mainControls, label, textOf(text), valueFont);
}

void heading(int text, int32_t x, int32_t y) {
  drawText(mainWindow, textOf(text), captionFont, panelX + x, panelY + y);
}

void groupBox(int32_t y, int32_t height) {
  drawOpaqueGroupBox(panelX + 8, panelY + y, panelWidth - 16, height);
}

void separator(int32_t y, int32_t length) { drawSeparator(mainWindow, panelX + 9, panelY + y, length); }

void image(ControlId id) { drawControlImage(mainWindow, mainControls, id); }

void disable(ControlId id, bool disabled) { setControlDisabled(mainControls, id, disabled ? 1 : 0); }
void disableRange(ControlId first, ControlId last, bool disabled) {
  for (ControlId id = first; id <= last; ++id) disable(id, disabled);
}

// Selects one button of an option group by index, or none for an index outside the group.
void selectOneOf(std::initializer_list<ControlId> group, int32_t index) {
  int32_t i = 0;
  for (ControlId id : group) {
    if (i == index) {
      selectOption(mainWindow, mainControls, id);
      return;
    }
    ++i;
  }
  for (ControlId id : group) setControlValue(mainControls, id, 0);
}

void labelInt(ControlId label, int format, int32_t value) {
  formatLabelInt(format, value);
  drawValueLabel(label, labelText);
}
void labelHundredths(ControlId label, double value) {
  formatLabelDouble(kHundredthFormat, value / 100.0);
  drawValueLabel(label, labelText);
}
void labelTimecode(ControlId label, int32_t frames) {
  char16_t text[32] = {};
  formatTimecode(frames, text);
  drawValueLabel(label, text);
}

// The font-settings view of a text page: the style's swatches, switches and size. Base T is
// 4350 (stopover text) or 4150 (free texts).
void fillFontSettings(ControlId t, const FontStyle& style, bool disabled) {
  setColourSwatch(mainControls, t + 11, style.fontColor, 0);
  setColourSwatch(mainControls, t + 13, style.borderColor, 1);
  setControlValue(mainControls, t + 17, style.sizeStatic);
  setControlValue(mainControls, t + 12, style.borderOn);
  setKnobValue(mainControls, t + 14, style.fontSize);
  disable(t + 13, disabled || style.borderOn == 0);
  labelInt(t + 24, kPercentFormat, style.fontSize);
}

void drawFontSettingCaptions(ControlId t) {
  caption(t + 23, 272);
  caption(t + 25, 286);
  caption(t + 20, 273);
  caption(t + 21, 275);
  caption(t + 22, 277);
}

// Shows the text fields of the TextInput view or the controls of the FontSettings view.
void showTextView(ControlId t, bool fontSettings) {
  for (ControlId id = t; id <= t + 4; ++id) showControl(mainControls, id, fontSettings ? 0 : 1);
  for (ControlId id = t + 11; id <= t + 17; ++id)
    showControl(mainControls, id, fontSettings ? 1 : 0);
}

// ---- the stopover text page -----------------------------------------------------------------

Waypoint* currentWaypoint() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

bool hasStopoverTextNode() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return false;
  const int32_t index = projectSettings.currentPoint[slot];
  return index >= 0 && index < kMaxPoints && stopoverTexts[slot][index] != nullptr;
}

void stopoverPositionSection(const Waypoint& w, bool off) {
  showPanelGroup(565, 1);
  caption(1562, 319);
  caption(1563, 318);
  caption(1564, 307);
  for (ControlId id : {566, 567, 569, 570, 572, 573}) image(id);
  disableRange(565, 573, off);
  setKnobValue(mainControls, ctl::StopTextRotationAroundPointKnob, knobValueOfDouble(w.stopoverTextOrbit));
  setKnobValue(mainControls, ctl::StopTextDistanceKnob, knobValueOfDouble(w.stopoverTextDistance));
  setKnobValue(mainControls, ctl::StopTextAltitudeKnob, knobValueOfDouble(w.stopoverTextAltitude));
  labelInt(1568, kDegreeFormat, knobValueOfDouble(w.stopoverTextOrbit));
  labelHundredths(1569, finiteOrZero(w.stopoverTextDistance));
  labelHundredths(1570, finiteOrZero(w.stopoverTextAltitude));
}

void stopoverViewSection(const Waypoint& w, bool off) {
  showPanelGroup(574, 1);
  caption(1574, 211);
  caption(1565, 320);
  caption(1566, 321);
  caption(1567, 322);
  image(586);
  for (ControlId id : {575, 576, 578, 579, 581, 582}) image(id);
  disable(586, off);
  disableRange(574, 582, off);
  selectComboValue(mainControls, ctl::StopTextOrientationCombo, w.stopoverTextOrientation);
  const double rotations[3] = {w.stopoverTextRotX, w.stopoverTextRotY, w.stopoverTextRotZ};
  for (int k = 0; k < 3; ++k) {
    setKnobValue(mainControls, 574 + 3 * k, knobValueOfDouble(rotations[k]));
    labelInt(1571 + k, kDegreeFormat, knobValueOfDouble(rotations[k]));
  }
}

void stopoverFadeSection(const Waypoint& w, bool off) {
  showPanelGroup(554, 1);
  caption(1554, 214);
  caption(1555, 215);
  caption(1559, 216);
  caption(1560, 217);
  caption(1557, 235);
  for (ControlId id : {554, 558, 562, 556, 557, 560, 561, 563, 564}) image(id);
  selectComboValue(mainControls, ctl::StopTextFadeInCombo, w.textFadeInKind);
  selectComboValue(mainControls, ctl::StopTextFadeOutCombo, w.textFadeOutKind);
  setKnobValue(mainControls, ctl::StopTextFadeInTimeKnob, uint16_t(w.textFadeInTime));
  setKnobValue(mainControls, ctl::StopTextFadeOutTimeKnob, uint16_t(w.textFadeOutTime));
  setKnobValue(mainControls, ctl::StopTextStopTimeKnob, uint16_t(w.textStopTime));
  if (!off) {
    disable(554, false);
    disable(558, false);
    disableRange(562, 564, false);
    disableRange(555, 557, w.textFadeInKind == 0);
    disableRange(559, 561, w.textFadeOutKind == 0);
    labelTimecode(1558, uint16_t(w.textStopTime));
    labelTimecode(1556, w.textFadeInKind != 0 ? uint16_t(w.textFadeInTime) : 0);
    labelTimecode(1561, w.textFadeOutKind != 0 ? uint16_t(w.textFadeOutTime) : 0);
  } else {
    disableRange(554, 564, true);
    labelTimecode(1556, 0);
    labelTimecode(1561, 0);
    labelTimecode(1558, 0);
  }
}

// The stopover text page of the current waypoint: the text switch and style, the alignment, the
// five lines or, on the font sub-page, the style's font settings, and the section chosen
// (position, view, fades or effects). A support point or no waypoint gets a notice instead.
void buildStopoverTextPage() {
  Waypoint* w = currentWaypoint();
  if (!w) {
    showNoWaypointNotice();
    return;
  }
  if (w->stopover == 0) {
    showSupportingPointNotice();
    return;
  }
  groupBox(61, 220);
  separator(134, panelWidth - 18);
  groupBox(285, 192);
  separator(330, 332);
  heading(221, 41, 68);
  heading(222, 20, 292);

  const bool fontSettings = projectSettings.freeTextSubPage != 0;
  showPanelGroup(550, 1);
  selectOneOf({4359, 4360}, fontSettings ? 1 : 0);
  showTextView(4350, fontSettings);
  image(550);
  image(551);

  // A text whose scene node is missing (it could not be built) is shown like a point without
  // a text, but its flag and lines stay: the display never erases what the user wrote.
  const bool exists = w->stopoverTextOn == 1 && hasStopoverTextNode();
  disable(551, !exists);
  disableRange(4350, 4367, !exists);
  setControlValue(mainControls, ctl::StopTextSwitch, w->stopoverTextOn == 1 ? 1 : 0);
  selectComboValue(mainControls, ctl::StopTextStyleCombo, w->stopoverTextStyle);
  if (w->stopoverTextOn != 0) {
    selectOneOf({4355, 4356, 4357}, w->stopoverTextAlign);
  } else {
    // A point whose text is switched off keeps no lines (switching off pushed an undo step
    // that holds them).
    selectOption(mainWindow, mainControls, ctl::StopTextAlignLeftOption);
    for (auto& line : w->stopoverText) line[0] = 0;
  }
  if (fontSettings) {
    drawFontSettingCaptions(4350);
    fillFontSettings(4350, styleOfIndex(w->stopoverTextStyle), !exists);
  } else {
    for (int32_t i = 0; i < 5; ++i) setTextFieldBuffer(4350 + i, w->stopoverText[i], 40);
  }
  selectOneOf({583, 584, 585, 587}, projectSettings.stopoverTextSection);

  const bool off = !exists;
  switch (projectSettings.stopoverTextSection) {
    case 0: stopoverPositionSection(*w, off); break;
    case 1: stopoverViewSection(*w, off); break;
    case 2: stopoverFadeSection(*w, off); break;
    case 3: {
      int16_t effects[16];
      copyWaypointEffects(*w, StopoverTextEffects, effects);
      fillEffectGroup(3300, projectSettings.stopoverTextEffectShown, effects, !exists);
      break;
    }
    default: break;
  }
}

// ---- the free texts page --------------------------------------------------------------------

FreeText* currentFreeText() {
  const int32_t i = projectSettings.currentFreeText;
  if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return nullptr;
  return &freeTexts[i];
}

void rebuildFreeTextChooser() {
  freeControlImages(mainControls, ctl::CurrentFreeTextCombo);
  const int32_t count = std::min<int32_t>(std::max<int32_t>(projectSettings.freeTextCount, 0),
                                          kMaxFreeTexts);
  const std::u16string list = freeTextChooserList(count);
  size_t n = std::min(list.size(), size_t(choiceListBufferSize - 1));
  list.copy(choiceListBuffer, n);
  choiceListBuffer[n] = 0;
  if (count > 0) {
    int32_t* table = sortChoiceList(count, 0);
    if (!table) return;
    resetCombo(mainControls, -1, -1, -1, -1, -1, 952, -1, count, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, table);
    buildComboImages(mainControls, ctl::CurrentFreeTextCombo, choiceListBuffer, count);
    if (projectSettings.currentFreeText >= 0)
      selectComboValue(mainControls, ctl::CurrentFreeTextCombo, projectSettings.currentFreeText);
  } else {
    resetCombo(mainControls, -1, -1, -1, -1, -1, 952, 0, 1, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, nullptr);
    buildComboImages(mainControls, ctl::CurrentFreeTextCombo, choiceListBuffer, 1);
    Control* c = controlById(mainControls, ctl::CurrentFreeTextCombo);
    if (c) c->selected = 0;
  }
}

void setKnobRange(ControlId knob, int32_t low, int32_t high) {
  setKnobMinimum(knob, low);
  setKnobMaximum(knob, high);
}

// The position section of the free texts page. A screen-fixed text is placed in percent of the
// screen and has no altitude; on a flat map the knobs run over the map's extent (the text is
// brought inside it); else they are longitude, latitude and altitude. Without a text the
// section is greyed and shows zeros.
void freeTextPositionSection(FreeText* t) {
  showPanelGroup(961, 1);
  for (ControlId id : {962, 963, 965, 966}) image(id);
  disableRange(961, 969, t == nullptr);
  if (!t) {
    caption(1961, 308);
    caption(1963, 309);
    caption(1965, 307);
    image(968);
    image(969);
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, 0);
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, 0);
    setKnobValue(mainControls, ctl::FreeTextAltitudeKnob, 0);
    labelInt(1962, kIntFormat, 0);
    labelInt(1964, kIntFormat, 0);
    labelHundredths(1966, 0);
    return;
  }
  if (t->screenFixed != 0) {
    caption(1961, 305);
    caption(1963, 306);
    for (ControlId id : {967, 968, 969}) showControl(mainControls, id, 0);
    setKnobRange(961, 0, 10000);
    setKnobRange(964, 0, 10000);
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 100.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 100.0));
    formatLabelDouble(kHundredthFormat, finiteOrZero(t->longitude));
    drawValueLabel(1962, labelText);
    formatLabelDouble(kHundredthFormat, finiteOrZero(t->latitude));
    drawValueLabel(1964, labelText);
    return;
  }
  image(968);
  image(969);
  setKnobRange(961, -10800, 10800);
  if (projectSettings.flatMapMode == 1) {
    caption(1961, 305);
    caption(1963, 306);
    caption(1965, 307);
    setKnobRange(964, -10800, 10800);
    clampToFlatMap(t->longitude, t->latitude);
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 3600.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 3600.0));
    formatLabelDouble(kHundredthFormat, percentOfBound(t->longitude, projectSettings.flatMapMaxX));
    drawValueLabel(1962, labelText);
    formatLabelDouble(kHundredthFormat, percentOfBound(t->latitude, projectSettings.flatMapMaxY));
    drawValueLabel(1964, labelText);
  } else {
    caption(1961, 308);
    caption(1963, 309);
    caption(1965, 307);
    setKnobRange(964, -5400, 5400);
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 60.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 60.0));
    char16_t text[64] = {};
    formatLongitude(text, finiteOrZero(t->longitude));
    drawValueLabel(1962, text);
    formatLatitude(text, finiteOrZero(t->latitude));
    drawValueLabel(1964, text);
  }
  setKnobValue(mainControls, ctl::FreeTextAltitudeKnob, knobValueOfDouble(t->altitude));
  labelHundredths(1966, finiteOrZero(t->altitude));
}

void freeTextViewSection(FreeText* t) {
  showPanelGroup(947, 1);
  caption(1947, 211);
  caption(1974, 320);
  caption(1976, 321);
  caption(1978, 322);
  image(947);
  for (ControlId id : {984, 985, 987, 988, 990, 991}) image(id);
  disable(947, t == nullptr || t->screenFixed == 1);
  disableRange(983, 991, t == nullptr);
  selectComboValue(mainControls, ctl::FreeTextOrientationCombo, t ? t->autoRotate : 0);
  const double rotations[3] = {t ? t->rotX : 0.0, t ? t->rotY : 0.0, t ? t->rotZ : 0.0};
  for (int k = 0; k < 3; ++k) {
    setKnobValue(mainControls, 983 + 3 * k, knobValueOfDouble(rotations[k]));
    labelInt(1975 + 2 * k, kDegreeFormat, knobValueOfDouble(rotations[k]));
  }
}

void freeTextFadeSection(FreeText* t) {
  showPanelGroup(948, 1);
  caption(1948, 214);
  caption(1968, 215);
  caption(1949, 216);
  caption(1969, 217);
  caption(1970, 235);
  for (ControlId id : {948, 949, 972, 973, 975, 976, 977, 978, 979}) image(id);
  disable(948, t == nullptr);
  disable(949, t == nullptr);
  disableRange(971, 973, t == nullptr || t->fadeInKind == 0);
  disableRange(974, 976, t == nullptr || t->fadeOutKind == 0);
  disableRange(977, 979, t == nullptr);
  selectComboValue(mainControls, ctl::FreeTextFadeInCombo, t ? t->fadeInKind : 0);
  selectComboValue(mainControls, ctl::FreeTextFadeOutCombo, t ? t->fadeOutKind : 0);
  const int32_t in = t ? uint16_t(t->fadeInTime) : 0;
  const int32_t out = t ? uint16_t(t->fadeOutTime) : 0;
  const int32_t stop = t ? uint16_t(t->stopTime) : 0;
  setKnobValue(mainControls, ctl::FreeTextFadeInTimeKnob, in);
  setKnobValue(mainControls, ctl::FreeTextFadeOutTimeKnob, out);
  setKnobValue(mainControls, ctl::FreeTextStopTimeKnob, stop);
  labelTimecode(1971, in);
  labelTimecode(1972, out);
  labelTimecode(1973, stop);
}

// The free texts page: the chooser of the project's free texts, the current text's alignment and
// lines or its style's font settings, and the section chosen. Without a free text everything but
// the buttons that add one is greyed.
void buildFreeTextsPage() {
  groupBox(61, 80);
  groupBox(145, 220);
  separator(218, panelWidth - 18);
  groupBox(369, 52);
  groupBox(425, 192);
  separator(470, 332);
  heading(203, 20, 68);
  heading(204, 20, 152);
  heading(200, 20, 376);
  heading(201, 20, 432);
  caption(1950, 206);

  rebuildFreeTextChooser();
  const bool fontSettings = projectSettings.freeTextSubPage != 0;
  showPanelGroup(946, 1);
  selectOneOf({4159, 4160}, fontSettings ? 1 : 0);
  showTextView(4150, fontSettings);
  for (ControlId id : {952, 950, 955, 956, 957, 953, 946, 954, 958, 980, 981, 982, 3099}) image(id);
  selectOneOf({980, 981, 982, 3099}, projectSettings.freeTextSection);

  FreeText* t = currentFreeText();
  const bool none = t == nullptr;
  for (ControlId id : {954, 955, 956, 957, 958}) disable(id, none);
  disableRange(4150, 4167, none);
  if (fontSettings) drawFontSettingCaptions(4150);
  if (none) {
    selectComboValue(mainControls, ctl::FreeTextStyleCombo, 0);
    selectOption(mainWindow, mainControls, ctl::FreeTextAlignLeftOption);
  } else {
    selectOneOf({4155, 4156, 4157}, t->align);
    if (fontSettings)
      fillFontSettings(4150, styleOfIndex(t->fontStyle), false);
    else
      for (int32_t i = 0; i < 5; ++i) setTextFieldBuffer(4150 + i, t->lines[i], 40);
    selectComboValue(mainControls, ctl::CurrentFreeTextCombo, projectSettings.currentFreeText);
    if (t->linkedPointId != -1 && waypointIndexOfId(t->linkedPointId) == -1) {
      t->linkedPointId = -1;
      t->panelState = -1;
      markPageRepair();
    }
    if (t->linkedPointId == -1) {
      disable(955, true);
      disable(957, true);
    }
    selectComboValue(mainControls, ctl::FreeTextStyleCombo, t->fontStyle);
  }

  switch (projectSettings.freeTextSection) {
    case 0: freeTextPositionSection(t); break;
    case 1: freeTextViewSection(t); break;
    case 2: freeTextFadeSection(t); break;
    case 3: {
      static const int16_t zeros[16] = {};
      fillEffectGroup(3100, projectSettings.freeTextEffectShown, t ? t->effects : zeros, none);
      break;
    }
    default: break;
  }
}

// ---- the text styles page -------------------------------------------------------------------

void buildTextStylesPage() {
  groupBox(61, 80);
  heading(266, 20, 68);
  caption(1715, 267);
  showPanelGroup(715, 1);
  for (ControlId id : {715, 716, 717}) image(id);
  selectComboValue(mainControls, ctl::SelectedFontStyleCombo, projectSettings.currentFontStyle);
}

}  // namespace

void registerTextPages() {
  registerSidePanelPage(TabTexts, PageStopoverText, buildStopoverTextPage);
  registerSidePanelPage(TabTexts, PageFreeTexts, buildFreeTextsPage);
  registerSidePanelPage(TabTexts, PageTextStyles, buildTextStylesPage);
}
