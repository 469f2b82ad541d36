// The pages of the Texts tab: the stopover text of the current waypoint, the free texts of the
// project and the text styles. Each page is rebuilt from the data after every command; the
// pages only show values (the command dispatch and the knob handlers change them).
#include <algorithm>
#include <cmath>
#include <string>

#include "animation/scene_objects.h"
#include "gui/text_names.h"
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

using panel::caption;

// Takes coordinates relative to the panel's corner and adds panelX and panelY, so page layouts
// stay valid wherever the panel lies.
void heading(int text, int32_t x, int32_t y) {
  drawText(mainWindow, textOf(text), captionFont, panelX + x, panelY + y);
}

using panel::groupBox;

// The line starts 9 to the right of the panel's edge. A length of panelWidth - 18 therefore leaves
// the same margin of 9 on the right.
void separator(int32_t y, int32_t length) { drawSeparator(mainWindow, panelX + 9, panelY + y, length); }

void image(ControlId id) { drawControlImage(mainWindow, mainControls, id); }

void disable(ControlId id, bool disabled) { setControlDisabled(mainControls, id, disabled ? 1 : 0); }
using panel::disableRange;

// Selects one button of an option group by index, or none for an index outside the group.
void selectOneOf(std::initializer_list<ControlId> group, int32_t index) {
  // Counts through the group until the position equals the index: with two buttons, index 1
  // selects the second. A negative index or one past the end matches nothing, so control reaches
  // the last loop, which sets the whole group to 0.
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
  // The format call leaves its result in the shared labelText, so the label has to be drawn before
  // another value is formatted.
  formatLabelInt(format, value);
  drawValueLabel(label, labelText);
}
void labelHundredths(ControlId label, double value) {
  // The value arrives in hundredths of the unit shown: 250 is formatted as 2.5. Callers whose
  // value is already in the shown unit call formatLabelDouble themselves.
  formatLabelDouble(kHundredthFormat, value / 100.0);
  drawValueLabel(label, labelText);
}
void labelTimecode(ControlId label, int32_t frames) {
  // Timecodes are built in a local buffer, so this leaves labelText alone, unlike the two helpers
  // above.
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
  // The border colour can be changed only while the border is on. This comes after the page's
  // disableRange over the same block of controls, which would otherwise set the swatch's state
  // again without regard to borderOn.
  disable(t + 13, disabled || style.borderOn == 0);
  labelInt(t + 24, kPercentFormat, style.fontSize);
}

void drawFontSettingCaptions(ControlId t) {
  caption(t + 23, txt::FontSize_272);
  caption(t + 25, txt::SizeStatic);
  caption(t + 20, txt::FontColor);
  caption(t + 21, txt::Border);
  caption(t + 22, txt::BorderColor);
}

// Shows the text fields of the TextInput view or the controls of the FontSettings view.
void showTextView(ControlId t, bool fontSettings) {
  // Both views are offsets from one base, and the two loops always set opposite states. With base
  // 4350 the text lines are 4350 to 4354 and the font controls 4361 to 4367; the ids between them
  // are left as they are because they belong to neither view.
  for (ControlId id = t; id <= t + 4; ++id) showControl(mainControls, id, fontSettings ? 0 : 1);
  for (ControlId id = t + 11; id <= t + 17; ++id)
    showControl(mainControls, id, fontSettings ? 1 : 0);
}

// ---- the stopover text page -----------------------------------------------------------------

Waypoint* currentSlotWaypoint() {
  // The slot is checked before it is used to index currentPoint, and the point index is then
  // checked against both the slot's own count and the array's capacity. Null means there is no
  // waypoint to show, and buildStopoverTextPage answers it with a notice.
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// Looks in stopoverTexts under the same slot and point index that currentSlotWaypoint uses for
// waypoints. The index is checked here only against the array's capacity; the page asks after
// currentSlotWaypoint has already checked it against the slot's point count.
bool hasStopoverTextNode() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= 10) return false;
  const int32_t index = projectSettings.currentPoint[slot];
  return index >= 0 && index < kMaxPoints && stopoverTexts[slot][index] != nullptr;
}

void stopoverPositionSection(const Waypoint& w, bool off) {
  showPanelGroup(ctl::StopTextRotationAroundPointKnob, 1);
  caption(ctl::StopTextRotationAroundPointCaptionLabel, txt::Rotation);
  caption(ctl::StopTextDistanceCaptionLabel, txt::Distance_318);
  caption(ctl::StopTextAltitudeCaptionLabel, txt::Altitude);
  for (ControlId id : {ctl::StopTextRotationAroundPointDown, ctl::StopTextRotationAroundPointUp, ctl::StopTextDistanceDown, ctl::StopTextDistanceUp, ctl::StopTextAltitudeDown, ctl::StopTextAltitudeUp}) image(id);
  // Greying does not blank the section: the stored values are still written to the knobs and
  // labels below, so a point without a usable text shows what its record holds.
  disableRange(ctl::StopTextRotationAroundPointKnob, ctl::StopTextAltitudeUp, off);
  setKnobValue(mainControls, ctl::StopTextRotationAroundPointKnob, knobValueOfDouble(w.stopoverTextOrbit));
  setKnobValue(mainControls, ctl::StopTextDistanceKnob, knobValueOfDouble(w.stopoverTextDistance));
  setKnobValue(mainControls, ctl::StopTextAltitudeKnob, knobValueOfDouble(w.stopoverTextAltitude));
  labelInt(ctl::StopTextRotationAroundPointValueLabel, kDegreeFormat, knobValueOfDouble(w.stopoverTextOrbit));
  // Distance and altitude are stored in hundredths, and the knob takes that number directly: 250.7
  // sets the knob to 250, while the label gets the untruncated value and formats 2.507. The
  // rotation has no such factor, so its knob and label both use the truncated degrees.
  labelHundredths(ctl::StopTextDistanceValueLabel, finiteOrZero(w.stopoverTextDistance));
  labelHundredths(ctl::StopTextAltitudeValueLabel, finiteOrZero(w.stopoverTextAltitude));
}

void stopoverViewSection(const Waypoint& w, bool off) {
  showPanelGroup(ctl::StopTextRotationXKnob, 1);
  caption(ctl::StopTextOrientationCaptionLabel, txt::FaceToCamera);
  caption(ctl::StopTextRotationXCaptionLabel, txt::RotationX);
  caption(ctl::StopTextRotationYCaptionLabel, txt::RotationY);
  caption(ctl::StopTextRotationZCaptionLabel, txt::RotationZ);
  image(ctl::StopTextOrientationCombo);
  for (ControlId id : {ctl::StopTextRotationXDown, ctl::StopTextRotationXUp, ctl::StopTextRotationYDown, ctl::StopTextRotationYUp, ctl::StopTextRotationZDown, ctl::StopTextRotationZUp}) image(id);
  disable(ctl::StopTextOrientationCombo, off);
  disableRange(ctl::StopTextRotationXKnob, ctl::StopTextRotationZUp, off);
  selectComboValue(mainControls, ctl::StopTextOrientationCombo, w.stopoverTextOrientation);
  const double rotations[3] = {w.stopoverTextRotX, w.stopoverTextRotY, w.stopoverTextRotZ};
  // Knob ids advance by three per axis because each knob is followed by its two arrow buttons,
  // while the labels follow one another directly. The Z axis, k = 2, is therefore knob 580 and
  // label 1573. Renumbering these controls means changing this arithmetic too.
  for (int k = 0; k < 3; ++k) {
    setKnobValue(mainControls, 574 + 3 * k, knobValueOfDouble(rotations[k]));
    labelInt(1571 + k, kDegreeFormat, knobValueOfDouble(rotations[k]));
  }
}

void stopoverFadeSection(const Waypoint& w, bool off) {
  showPanelGroup(ctl::StopTextFadeInCombo, 1);
  caption(ctl::StopTextFadeInCaptionLabel, txt::FadeInEffect);
  caption(ctl::StopTextFadeInTimeCaptionLabel, txt::FadeInTime);
  caption(ctl::StopTextFadeOutCaptionLabel, txt::FadeOutEffect);
  caption(ctl::StopTextFadeOutTimeCaptionLabel, txt::FadeOutTime);
  caption(ctl::StopTextStopTimeCaptionLabel, txt::StopTime_235);
  for (ControlId id : {ctl::StopTextFadeInCombo, ctl::StopTextFadeOutCombo, ctl::StopTextStopTimeKnob, ctl::StopTextFadeInTimeDown, ctl::StopTextFadeInTimeUp, ctl::StopTextFadeOutTimeDown, ctl::StopTextFadeOutTimeUp, ctl::StopTextStopTimeDown, ctl::StopTextStopTimeUp}) image(id);
  selectComboValue(mainControls, ctl::StopTextFadeInCombo, w.textFadeInKind);
  selectComboValue(mainControls, ctl::StopTextFadeOutCombo, w.textFadeOutKind);
  // The casts read the stored times as unsigned 16-bit numbers, so the bit pattern 0xFFFF counts
  // as 65535 frames and not as -1. The labels below use the same cast to agree with the knobs.
  setKnobValue(mainControls, ctl::StopTextFadeInTimeKnob, uint16_t(w.textFadeInTime));
  setKnobValue(mainControls, ctl::StopTextFadeOutTimeKnob, uint16_t(w.textFadeOutTime));
  setKnobValue(mainControls, ctl::StopTextStopTimeKnob, uint16_t(w.textStopTime));
  if (!off) {
    disable(ctl::StopTextFadeInCombo, false);
    disable(ctl::StopTextFadeOutCombo, false);
    disableRange(ctl::StopTextStopTimeKnob, ctl::StopTextStopTimeUp, false);
    // A fade time means nothing without an effect, so kind 0 greys the time knob with its arrows
    // while the effect combo stays usable.
    disableRange(ctl::StopTextFadeInTimeKnob, ctl::StopTextFadeInTimeUp, w.textFadeInKind == 0);
    disableRange(ctl::StopTextFadeOutTimeKnob, ctl::StopTextFadeOutTimeUp, w.textFadeOutKind == 0);
    labelTimecode(ctl::StopTextStopTimeValueLabel, uint16_t(w.textStopTime));
    // With kind 0 the label shows a zero time, although the knob has already received the stored
    // one. The record itself is not changed, so the earlier time is still there when an effect is
    // chosen again.
    labelTimecode(ctl::StopTextFadeInTimeValueLabel, w.textFadeInKind != 0 ? uint16_t(w.textFadeInTime) : 0);
    labelTimecode(ctl::StopTextFadeOutTimeValueLabel, w.textFadeOutKind != 0 ? uint16_t(w.textFadeOutTime) : 0);
  } else {
    // One range greys the section from its first combo to the last arrow of the stop time, and the
    // labels show zero whatever times the waypoint holds.
    disableRange(ctl::StopTextFadeInCombo, ctl::StopTextStopTimeUp, true);
    labelTimecode(ctl::StopTextFadeInTimeValueLabel, 0);
    labelTimecode(ctl::StopTextFadeOutTimeValueLabel, 0);
    labelTimecode(ctl::StopTextStopTimeValueLabel, 0);
  }
}

// The stopover text page of the current waypoint: the text switch and style, the alignment, the
// five lines or, on the font sub-page, the style's font settings, and the section chosen
// (position, view, fades or effects). A support point or no waypoint gets a notice instead.
void buildStopoverTextPage() {
  // Both checks return before anything of the page is drawn, so a notice never shares the panel
  // with half a page. The code further down relies on w being non-null and on the point being a
  // stopover.
  Waypoint* w = currentSlotWaypoint();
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
  heading(txt::TextAtStopoverPoint_221, 41, 68);
  heading(txt::SettingsForStopoverTextObject, 20, 292);

  // The free texts page reads this same setting, so switching to the font settings on one page
  // also opens them on the other.
  const bool fontSettings = projectSettings.freeTextSubPage != 0;
  showPanelGroup(ctl::StopTextSwitch, 1);
  selectOneOf({ctl::StopTextEditOption, ctl::StopTextInputOption}, fontSettings ? 1 : 0);
  showTextView(ctl::StopTextLine1Field, fontSettings);
  image(ctl::StopTextSwitch);
  image(ctl::StopTextStyleCombo);

  // A text whose scene node is missing (it could not be built) is shown like a point without
  // a text, but its flag and lines stay: the display never erases what the user wrote.
  const bool exists = w->stopoverTextOn == 1 && hasStopoverTextNode();
  disable(ctl::StopTextStyleCombo, !exists);
  disableRange(ctl::StopTextLine1Field, ctl::StopTextStyleSizeStaticSwitch, !exists);
  // The switch follows the stored flag and not exists. A text that is switched on but has no scene
  // node thus shows an active switch beside greyed controls.
  setControlValue(mainControls, ctl::StopTextSwitch, w->stopoverTextOn == 1 ? 1 : 0);
  selectComboValue(mainControls, ctl::StopTextStyleCombo, w->stopoverTextStyle);
  if (w->stopoverTextOn != 0) {
    selectOneOf({ctl::StopTextAlignLeftOption, ctl::StopTextAlignCentreOption, ctl::StopTextAlignRightOption}, w->stopoverTextAlign);
  } else {
    // A point whose text is switched off keeps no lines (switching off pushed an undo step
    // that holds them).
    selectOption(mainWindow, mainControls, ctl::StopTextAlignLeftOption);
    // A zero in the first character is enough to empty a line. It is written into the waypoint
    // itself, and before the text fields are filled below, so they show empty lines as well.
    for (auto& line : w->stopoverText) line[0] = 0;
  }
  if (fontSettings) {
    drawFontSettingCaptions(ctl::StopTextLine1Field);
    // The settings shown belong to the project's style and not to this waypoint: texts that use
    // the same style index show the same colours and size here.
    fillFontSettings(ctl::StopTextLine1Field, styleOfIndex(w->stopoverTextStyle), !exists);
  } else {
    // Field ids run on from 4350 in line order, so the third line, i = 2, goes to field 4352. The
    // fields are filled only in the input view, as the font view hides them.
    for (int32_t i = 0; i < 5; ++i) setTextFieldBuffer(4350 + i, w->stopoverText[i], 40);
  }
  selectOneOf({ctl::StopTextPositionOption, ctl::StopTextViewOption, ctl::StopTextFadeOption, ctl::StopTextEffectsOption}, projectSettings.stopoverTextSection);

  const bool off = !exists;
  // The case numbers follow the order of the option buttons in the call above, so a new section
  // has to be added at the same position in both. A value outside 0 to 3 leaves the four buttons
  // unselected and draws no section.
  switch (projectSettings.stopoverTextSection) {
    case 0: stopoverPositionSection(*w, off); break;
    case 1: stopoverViewSection(*w, off); break;
    case 2: stopoverFadeSection(*w, off); break;
    case 3: {
      int16_t effects[16];
      // The waypoint's effects for its text are first gathered into a local array of 16 values,
      // the form fillEffectGroup is given. A free text keeps such an array itself and passes it
      // directly.
      copyWaypointEffects(*w, StopoverTextEffects, effects);
      fillEffectGroup(ctl::StopTextEffectCombo, projectSettings.stopoverTextEffectShown, effects, !exists);
      break;
    }
    default: break;
  }
}

// ---- the free texts page --------------------------------------------------------------------

FreeText* currentFreeText() {
  // An index of -1, one past the project's count or one past the array gives null. The section
  // functions of this page accept that null and show a greyed section, so callers pass the result
  // on without a check.
  const int32_t i = projectSettings.currentFreeText;
  if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return nullptr;
  return &freeTexts[i];
}

void rebuildFreeTextChooser() {
  // The combo's old images are released before new ones are built from the changed list further
  // down.
  freeControlImages(mainControls, ctl::CurrentFreeTextCombo);
  // Bounds the stored count to 0 up to kMaxFreeTexts. The same bounded number then serves the
  // list, the sort and the combo, so they agree on how many rows there are.
  const int32_t count = std::min<int32_t>(std::max<int32_t>(projectSettings.freeTextCount, 0),
                                          kMaxFreeTexts);
  const std::u16string list = freeTextChooserList(count);
  // One place is kept back for the terminator: n is at most choiceListBufferSize - 1, so the write
  // at index n stays inside the buffer. A longer list is cut at that point.
  size_t n = std::min(list.size(), size_t(choiceListBufferSize - 1));
  list.copy(choiceListBuffer, n);
  choiceListBuffer[n] = 0;
  if (count > 0) {
    int32_t* table = sortChoiceList(count, 0);
    if (!table) return;
    resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::CurrentFreeTextCombo, -1, count, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, table);
    buildComboImages(mainControls, ctl::CurrentFreeTextCombo, choiceListBuffer, count);
    if (projectSettings.currentFreeText >= 0)
      selectComboValue(mainControls, ctl::CurrentFreeTextCombo, projectSettings.currentFreeText);
  } else {
    // Without texts the combo still has one row, the dashes that freeTextChooserList returned,
    // which is why the count here is 1 and no sort table is passed. That row is then selected
    // directly on the control.
    resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::CurrentFreeTextCombo, 0, 1, -1, keepSetting<uint8_t>(),
               keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
               keepSetting<const uint8_t* const>(), -1, nullptr);
    buildComboImages(mainControls, ctl::CurrentFreeTextCombo, choiceListBuffer, 1);
    Control* c = controlById(mainControls, ctl::CurrentFreeTextCombo);
    if (c) c->selected = 0;
  }
}

// The position knobs change their unit with the kind of text and map, so the section sets their
// range anew on each rebuild, before it sets the value.
void setKnobRange(ControlId knob, int32_t low, int32_t high) {
  setKnobMinimum(knob, low);
  setKnobMaximum(knob, high);
}

// The position section of the free texts page. A screen-fixed text is placed in percent of the
// screen and has no altitude; on a flat map the knobs run over the map's extent (the text is
// brought inside it); else they are longitude, latitude and altitude. Without a text the
// section is greyed and shows zeros.
void freeTextPositionSection(FreeText* t) {
  showPanelGroup(ctl::FreeTextLongitudeKnob, 1);
  for (ControlId id : {ctl::FreeTextLongitudeDown, ctl::FreeTextLongitudeUp, ctl::FreeTextLatitudeDown, ctl::FreeTextLatitudeUp}) image(id);
  // The range runs from the longitude knob to the last altitude arrow, so this one call both greys
  // the section without a text and enables it again when there is one.
  disableRange(ctl::FreeTextLongitudeKnob, ctl::FreeTextAltitudeUp, t == nullptr);
  if (!t) {
    caption(ctl::FreeTextLongitudeCaptionLabel, txt::Longitude_308);
    caption(ctl::FreeTextLatitudeCaptionLabel, txt::Latitude_309);
    caption(ctl::FreeTextAltitudeCaptionLabel, txt::Altitude);
    image(ctl::FreeTextAltitudeDown);
    image(ctl::FreeTextAltitudeUp);
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, 0);
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, 0);
    setKnobValue(mainControls, ctl::FreeTextAltitudeKnob, 0);
    labelInt(ctl::FreeTextLongitudeValueLabel, kIntFormat, 0);
    labelInt(ctl::FreeTextLatitudeValueLabel, kIntFormat, 0);
    labelHundredths(ctl::FreeTextAltitudeValueLabel, 0);
    return;
  }
  if (t->screenFixed != 0) {
    caption(ctl::FreeTextLongitudeCaptionLabel, txt::Horizontal);
    caption(ctl::FreeTextLatitudeCaptionLabel, txt::Vertical);
    // The showPanelGroup call above has made the whole group visible, so the altitude controls
    // have to be hidden after it. Their caption is not drawn in this branch either.
    for (ControlId id : {ctl::FreeTextAltitudeKnob, ctl::FreeTextAltitudeDown, ctl::FreeTextAltitudeUp}) showControl(mainControls, id, 0);
    setKnobRange(ctl::FreeTextLongitudeKnob, 0, 10000);
    setKnobRange(ctl::FreeTextLatitudeKnob, 0, 10000);
    // Position fields hold percent here and the knobs hundredths of a percent: 37.5 sets the knob
    // to 3750 within 0 to 10000, and the label shows 37.5 itself.
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 100.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 100.0));
    formatLabelDouble(kHundredthFormat, finiteOrZero(t->longitude));
    drawValueLabel(ctl::FreeTextLongitudeValueLabel, labelText);
    formatLabelDouble(kHundredthFormat, finiteOrZero(t->latitude));
    drawValueLabel(ctl::FreeTextLatitudeValueLabel, labelText);
    return;
  }
  image(ctl::FreeTextAltitudeDown);
  image(ctl::FreeTextAltitudeUp);
  setKnobRange(ctl::FreeTextLongitudeKnob, -10800, 10800);
  if (projectSettings.flatMapMode == 1) {
    caption(ctl::FreeTextLongitudeCaptionLabel, txt::Horizontal);
    caption(ctl::FreeTextLatitudeCaptionLabel, txt::Vertical);
    caption(ctl::FreeTextAltitudeCaptionLabel, txt::Altitude);
    setKnobRange(ctl::FreeTextLatitudeKnob, -10800, 10800);
    // The clamp works on the text's own fields through references, so merely showing the page
    // moves a stored position that lies outside the map. It has to run before the knobs and labels
    // below, which show the corrected position.
    clampToFlatMap(t->longitude, t->latitude);
    // Flat-map coordinates are scaled by 3600, so a coordinate of 3 reaches the knob's end at
    // 10800. The map branch below uses another factor, and range and factor have to be changed
    // together.
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 3600.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 3600.0));
    // The label gives the position as a percentage of the upper bound, not of the whole width.
    // With a bound of 2, a position of 0.5 gives 25 and -0.5 gives -25.
    formatLabelDouble(kHundredthFormat, percentOfBound(t->longitude, projectSettings.flatMapMaxX));
    drawValueLabel(ctl::FreeTextLongitudeValueLabel, labelText);
    formatLabelDouble(kHundredthFormat, percentOfBound(t->latitude, projectSettings.flatMapMaxY));
    drawValueLabel(ctl::FreeTextLatitudeValueLabel, labelText);
  } else {
    caption(ctl::FreeTextLongitudeCaptionLabel, txt::Longitude_308);
    caption(ctl::FreeTextLatitudeCaptionLabel, txt::Latitude_309);
    caption(ctl::FreeTextAltitudeCaptionLabel, txt::Altitude);
    setKnobRange(ctl::FreeTextLatitudeKnob, -5400, 5400);
    // The knobs work in arc minutes: 180 degrees of longitude are 10800 and 90 degrees of latitude
    // 5400, which are the ranges set above. A longitude of 13.5 sets the knob to 810.
    setKnobValue(mainControls, ctl::FreeTextLongitudeKnob, knobValueOfDouble(t->longitude * 60.0));
    setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, knobValueOfDouble(t->latitude * 60.0));
    char16_t text[64] = {};
    formatLongitude(text, finiteOrZero(t->longitude));
    drawValueLabel(ctl::FreeTextLongitudeValueLabel, text);
    formatLatitude(text, finiteOrZero(t->latitude));
    drawValueLabel(ctl::FreeTextLatitudeValueLabel, text);
  }
  // Both map modes end here, since the altitude is shown in the same way for each: the knob takes
  // hundredths and the label divides by 100. Screen-fixed texts and a missing text have returned
  // before this.
  setKnobValue(mainControls, ctl::FreeTextAltitudeKnob, knobValueOfDouble(t->altitude));
  labelHundredths(ctl::FreeTextAltitudeValueLabel, finiteOrZero(t->altitude));
}

void freeTextViewSection(FreeText* t) {
  showPanelGroup(ctl::FreeTextOrientationCombo, 1);
  caption(ctl::FreeTextOrientationCaptionLabel, txt::FaceToCamera);
  caption(ctl::FreeTextRotationXCaptionLabel, txt::RotationX);
  caption(ctl::FreeTextRotationYCaptionLabel, txt::RotationY);
  caption(ctl::FreeTextRotationZCaptionLabel, txt::RotationZ);
  image(ctl::FreeTextOrientationCombo);
  for (ControlId id : {ctl::FreeTextRotationXDown, ctl::FreeTextRotationXUp, ctl::FreeTextRotationYDown, ctl::FreeTextRotationYUp, ctl::FreeTextRotationZDown, ctl::FreeTextRotationZUp}) image(id);
  // A screen-fixed text cannot choose how it faces the camera, so its combo is greyed. The
  // rotation knobs depend only on whether there is a text and stay usable.
  disable(ctl::FreeTextOrientationCombo, t == nullptr || t->screenFixed == 1);
  disableRange(ctl::FreeTextRotationXKnob, ctl::FreeTextRotationZUp, t == nullptr);
  selectComboValue(mainControls, ctl::FreeTextOrientationCombo, t ? t->autoRotate : 0);
  const double rotations[3] = {t ? t->rotX : 0.0, t ? t->rotY : 0.0, t ? t->rotZ : 0.0};
  for (int k = 0; k < 3; ++k) {
    // The label ids advance by two here, not by one as on the stopover page. The Z axis is knob
    // 989 and label 1979.
    setKnobValue(mainControls, 983 + 3 * k, knobValueOfDouble(rotations[k]));
    labelInt(1975 + 2 * k, kDegreeFormat, knobValueOfDouble(rotations[k]));
  }
}

void freeTextFadeSection(FreeText* t) {
  showPanelGroup(ctl::FreeTextFadeInCombo, 1);
  caption(ctl::FreeTextFadeInCaptionLabel, txt::FadeInEffect);
  caption(ctl::FreeTextFadeInTimeCaptionLabel, txt::FadeInTime);
  caption(ctl::FreeTextFadeOutCaptionLabel, txt::FadeOutEffect);
  caption(ctl::FreeTextFadeOutTimeCaptionLabel, txt::FadeOutTime);
  caption(ctl::FreeTextStopTimeCaptionLabel, txt::StopTime_235);
  for (ControlId id : {ctl::FreeTextFadeInCombo, ctl::FreeTextFadeOutCombo, ctl::FreeTextFadeInTimeDown, ctl::FreeTextFadeInTimeUp, ctl::FreeTextFadeOutTimeDown, ctl::FreeTextFadeOutTimeUp, ctl::FreeTextStopTimeKnob, ctl::FreeTextStopTimeDown, ctl::FreeTextStopTimeUp}) image(id);
  disable(ctl::FreeTextFadeInCombo, t == nullptr);
  disable(ctl::FreeTextFadeOutCombo, t == nullptr);
  disableRange(ctl::FreeTextFadeInTimeKnob, ctl::FreeTextFadeInTimeUp, t == nullptr || t->fadeInKind == 0);
  disableRange(ctl::FreeTextFadeOutTimeKnob, ctl::FreeTextFadeOutTimeUp, t == nullptr || t->fadeOutKind == 0);
  disableRange(ctl::FreeTextStopTimeKnob, ctl::FreeTextStopTimeUp, t == nullptr);
  selectComboValue(mainControls, ctl::FreeTextFadeInCombo, t ? t->fadeInKind : 0);
  selectComboValue(mainControls, ctl::FreeTextFadeOutCombo, t ? t->fadeOutKind : 0);
  // Without a text the times are zero; otherwise they are read as unsigned 16-bit numbers. Knob
  // and label share these values, so a fade of kind 0 still shows its stored time here, where the
  // stopover page shows zero.
  const int32_t in = t ? uint16_t(t->fadeInTime) : 0;
  const int32_t out = t ? uint16_t(t->fadeOutTime) : 0;
  const int32_t stop = t ? uint16_t(t->stopTime) : 0;
  setKnobValue(mainControls, ctl::FreeTextFadeInTimeKnob, in);
  setKnobValue(mainControls, ctl::FreeTextFadeOutTimeKnob, out);
  setKnobValue(mainControls, ctl::FreeTextStopTimeKnob, stop);
  labelTimecode(ctl::FreeTextFadeInTimeValueLabel, in);
  labelTimecode(ctl::FreeTextFadeOutTimeValueLabel, out);
  labelTimecode(ctl::FreeTextStopTimeValueLabel, stop);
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
  heading(txt::SelectTextObject, 20, 68);
  heading(txt::TextForFreeTextObject, 20, 152);
  heading(txt::LinkToStopoverPoint_200, 20, 376);
  heading(txt::SettingsForFreeTextObject, 20, 432);
  caption(ctl::FreeTextNewCaptionLabel, txt::NewObjectAs);

  // The chooser is rebuilt first because its combo is among the controls drawn by the image loop
  // below, and the combo needs its new images by then.
  rebuildFreeTextChooser();
  const bool fontSettings = projectSettings.freeTextSubPage != 0;
  showPanelGroup(ctl::FreeTextFromPlaceButton, 1);
  selectOneOf({ctl::FreeTextEditOption, ctl::FreeTextInputOption}, fontSettings ? 1 : 0);
  showTextView(ctl::FreeTextLine1Field, fontSettings);
  for (ControlId id : {ctl::CurrentFreeTextCombo, ctl::FreeTextKindCombo, ctl::FreeTextShowCameraButton, ctl::FreeTextSetCameraButton, ctl::FreeTextDeleteCameraButton, ctl::NewFreeTextButton, ctl::FreeTextFromPlaceButton, ctl::DeleteFreeTextButton, ctl::FreeTextStyleCombo, ctl::FreeTextPositionOption, ctl::FreeTextViewOption, ctl::FreeTextFadeOption, ctl::FreeTextEffectsOption}) image(id);
  selectOneOf({ctl::FreeTextPositionOption, ctl::FreeTextViewOption, ctl::FreeTextFadeOption, ctl::FreeTextEffectsOption}, projectSettings.freeTextSection);

  FreeText* t = currentFreeText();
  const bool none = t == nullptr;
  for (ControlId id : {ctl::DeleteFreeTextButton, ctl::FreeTextShowCameraButton, ctl::FreeTextSetCameraButton, ctl::FreeTextDeleteCameraButton, ctl::FreeTextStyleCombo}) disable(id, none);
  // Sets the text lines and the font controls together. It has to come before fillFontSettings,
  // which then greys the border colour again if the style has no border.
  disableRange(ctl::FreeTextLine1Field, ctl::FreeTextStyleSizeStaticSwitch, none);
  if (fontSettings) drawFontSettingCaptions(ctl::FreeTextLine1Field);
  if (none) {
    // With no record to read, style and alignment fall back to their first entries, so the
    // controls do not keep the look of a text that was shown earlier.
    selectComboValue(mainControls, ctl::FreeTextStyleCombo, 0);
    selectOption(mainWindow, mainControls, ctl::FreeTextAlignLeftOption);
  } else {
    selectOneOf({ctl::FreeTextAlignLeftOption, ctl::FreeTextAlignCentreOption, ctl::FreeTextAlignRightOption}, t->align);
    if (fontSettings)
      fillFontSettings(ctl::FreeTextLine1Field, styleOfIndex(t->fontStyle), false);
    else
      for (int32_t i = 0; i < 5; ++i) setTextFieldBuffer(4150 + i, t->lines[i], 40);
    selectComboValue(mainControls, ctl::CurrentFreeTextCombo, projectSettings.currentFreeText);
    // The link holds a waypoint id, not an index, and the id may no longer belong to a waypoint.
    // The link is then removed from the record itself, and markPageRepair reports that building
    // the page has changed data.
    if (t->linkedPointId != -1 && waypointIndexOfId(t->linkedPointId) == -1) {
      t->linkedPointId = -1;
      t->panelState = -1;
      markPageRepair();
    }
    // Tested after the repair above, so a link dropped just now already greys these buttons in the
    // same pass. It also has to follow the earlier loop, which enabled them for an existing text.
    // The button that sets a camera stays enabled.
    if (t->linkedPointId == -1) {
      disable(ctl::FreeTextShowCameraButton, true);
      disable(ctl::FreeTextDeleteCameraButton, true);
    }
    selectComboValue(mainControls, ctl::FreeTextStyleCombo, t->fontStyle);
  }

  switch (projectSettings.freeTextSection) {
    case 0: freeTextPositionSection(t); break;
    case 1: freeTextViewSection(t); break;
    case 2: freeTextFadeSection(t); break;
    case 3: {
      // A missing text has no effects array, so 16 zeros stand in for it. They match the array
      // size of the stopover page, and the group is greyed at the same time through none.
      static const int16_t zeros[16] = {};
      fillEffectGroup(ctl::FreeTextEffectCombo, projectSettings.freeTextEffectShown, t ? t->effects : zeros, none);
      break;
    }
    default: break;
  }
}

// ---- the text styles page -------------------------------------------------------------------

void buildTextStylesPage() {
  groupBox(61, 80);
  heading(txt::FontSettings_266, 20, 68);
  caption(ctl::SelectedFontStyleCaptionLabel, txt::SelectedFont);
  showPanelGroup(ctl::SelectedFontStyleCombo, 1);
  for (ControlId id : {ctl::SelectedFontStyleCombo, ctl::LoadFontStyleButton, ctl::SaveFontStyleButton}) image(id);
  selectComboValue(mainControls, ctl::SelectedFontStyleCombo, projectSettings.currentFontStyle);
}

}  // namespace

// The page builders are in the unnamed namespace and cannot be called by name from elsewhere, so
// this registration is what makes them reachable. It has to run before a page of the Texts tab is
// to be built.
void registerTextPages() {
  registerSidePanelPage(TabTexts, PageStopoverText, buildStopoverTextPage);
  registerSidePanelPage(TabTexts, PageFreeTexts, buildFreeTextsPage);
  registerSidePanelPage(TabTexts, PageTextStyles, buildTextStylesPage);
}
