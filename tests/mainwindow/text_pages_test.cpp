// The pages of the Texts tab and the Effects section shared by the five item pages, built into
// a main window in memory: what they show, what they grey, what they write back, and a
// picture of each for review.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "mainwindow/pages/text_page_parts.h"
#include "model/free_objects.h"
#include "model/route_slots.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Copies out the shared labelText buffer, so it yields whatever value label was formatted last,
// whichever control that was for.
std::u16string label() { return std::u16string(labelText); }

// The line must have room for 41 UTF-16 units. All of them are zeroed first because copy() adds no
// terminator; at most 40 units follow, so index 40 stays 0. A text of 40 x's fills indices 0 to
// 39, and a longer one is cut.
void setLine(char16_t* line, const std::u16string& text) {
  std::memset(line, 0, 41 * sizeof(char16_t));
  text.copy(line, std::min<size_t>(text.size(), 40));
}

// Stands for a built text node: the pages only ask whether one exists.
char nodeStandIn;
// The result points at a single char, so it must never be dereferenced or released as a node. It
// is good for a null check and nothing else.
TLV::Object* someNode() { return reinterpret_cast<TLV::Object*>(&nodeStandIn); }

// Each test writes model globals such as projectSettings, waypoints and freeTexts, repaints, and
// then reads the control table, the pixels or the model again. As that state outlives a test,
// whatever the helpers below add has to be taken back in TearDown.
class TextPages : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    registerTextPages();
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabTexts;
  }
  void TearDown() override {
    // The loop bound comes from the current point count, so the count is set to 0 only after the
    // loop. Resetting it first would leave the waypoints allocated and the table pointing at them.
    for (int32_t i = 0; i < slotPointCount(0); ++i) {
      stopoverTexts[0][i] = nullptr;
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    keyTracks[0].tracks[0].count = 0;
    // Entries are blanked while freeTextCount still tells how many were used. After that the count
    // goes to 0 and the current index to -1, the state in which no text is chosen.
    for (int32_t i = 0; i < projectSettings.freeTextCount; ++i) freeTexts[i] = FreeText{};
    projectSettings.freeTextCount = 0;
    projectSettings.currentFreeText = -1;
    MainWindowFixture::TearDown();
  }

  // Appends a point to slot 0 and makes it the current one. A stopover of 0 gives a supporting
  // point, 1 a stopover point. The waypoints table keeps the pointer and TearDown releases it, so
  // callers must not free it.
  Waypoint* addWaypoint(int16_t stopover) {
    // The old count is also the index of the new point: with two points present, the new one goes
    // to index 2 and the count becomes 3.
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    waypoints[0][n]->stopover = stopover;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
    return waypoints[0][n];
  }

  // Appends a text and makes it the current one, so a test that adds several ends up on the last
  // unless it sets currentFreeText itself. The reference points into freeTexts and TearDown blanks
  // the entry behind it.
  FreeText& addFreeText(const std::u16string& firstLine, int16_t screenFixed = 0) {
    const int32_t n = projectSettings.freeTextCount;
    FreeText& t = freeTexts[n];
    t = FreeText{};
    // Link and panel state both start at -1, the unlinked state that the page also restores when
    // it drops a dead link.
    t.linkedPointId = -1;
    t.panelState = -1;
    t.screenFixed = screenFixed;
    setLine(t.lines[0], firstLine);
    projectSettings.freeTextCount = int16_t(n + 1);
    projectSettings.currentFreeText = int16_t(n);
    return t;
  }

  // Controls are filled during the repaint, and the pages also correct the model there. A setting
  // changed by a test therefore has no visible effect until the next call.
  void showPage(int16_t page) {
    projectSettings.textsPage = page;
    repaint();
  }

  // Greyed and hidden are separate states: a disabled control can still be on the page and hold
  // its stored value, which several tests rely on.
  bool disabled(ControlId id) const { return (control(id).flags & Disabled) != 0; }

  // Whether a value label shows a text: the label drawn anew with it leaves every pixel alike.
  bool labelShows(ControlId id, const std::u16string& text) {
    // The check overwrites what it checks. After a false result the window shows the tried text,
    // not the page's own, so a comparison expected to fail has to be the last one for its label
    // until the next repaint.
    const Control& c = control(id);
    std::vector<uint32_t> before;
    for (int32_t y = c.y; y < c.y + c.height; ++y)
      for (int32_t x = c.x; x < c.x + c.width; ++x) before.push_back(pixel(x, y));
    drawValueLabel(id, text.c_str());
    size_t i = 0;
    // Walks the box in the same row by row order as the first pass, so i always meets the pixel
    // saved from the same place.
    for (int32_t y = c.y; y < c.y + c.height; ++y)
      for (int32_t x = c.x; x < c.x + c.width; ++x)
        if (pixel(x, y) != before[i++]) return false;
    return true;
  }
};

// The page has two different notices: without any point it offers to create a start point, and
// with a supporting point as current point it offers to convert that. The text switch stays hidden
// in both cases.
TEST_F(TextPages, StopoverTextPageShowsNoticesForNoWaypointAndSupportingPoints) {
  showPage(PageStopoverText);
  EXPECT_TRUE(shown(ctl::CreateStartPoint));
  EXPECT_FALSE(shown(ctl::StopTextSwitch));
  savePng("texts_stopover_no_waypoint");
  addWaypoint(0);
  showPage(PageStopoverText);
  EXPECT_TRUE(shown(ctl::ConvertSupportPoint));
  EXPECT_FALSE(shown(ctl::StopTextSwitch));
}

// With the text flag at 0 the page clears leftover lines in the model but keeps the fade settings,
// so switching the text on again starts with empty lines and the old times.
TEST_F(TextPages, AStopoverPointWithoutTextGreysItsControlsAndKeepsNoLines) {
  Waypoint* w = addWaypoint(1);
  w->stopoverTextOn = 0;
  setLine(w->stopoverText[2], u"left over");
  // Fade kind 1 would by itself leave the time controls usable, so their greying below must come
  // from the missing text.
  w->textFadeInKind = 1;
  w->textFadeInTime = 40;
  projectSettings.stopoverTextSection = 2;
  showPage(PageStopoverText);
  EXPECT_TRUE(shown(ctl::StopTextSwitch));
  EXPECT_FALSE(disabled(550));
  EXPECT_EQ(control(ctl::StopTextSwitch).value, 0);
  for (ControlId id : {551, 4350, 4354, 4355, 554, 555, 558, 562}) EXPECT_TRUE(disabled(id)) << id;
  EXPECT_EQ(control(ctl::StopTextAlignLeftOption).value, 1);
  EXPECT_EQ(w->stopoverText[2][0], 0) << "a point without a text keeps no lines";
  EXPECT_EQ(control(ctl::StopTextFadeInTimeKnob).page, 40) << "the knob still holds the stored time";
  // Section buttons stay usable.
  EXPECT_FALSE(disabled(585));
}

// Here stopoverTexts[0][0] stays null while the flag is 1. The page has to tell this apart from a
// text switched off, because only the latter may lose its lines.
TEST_F(TextPages, AMissingTextNodeNeverErasesTheText) {
  Waypoint* w = addWaypoint(1);
  w->stopoverTextOn = 1;
  setLine(w->stopoverText[0], u"Harbour");
  showPage(PageStopoverText);
  // Shown like a point without a text, but the flag and the lines stay for a later rebuild.
  EXPECT_TRUE(disabled(4350));
  EXPECT_TRUE(disabled(551));
  // If the page cleared the flag here, the next repaint would treat the point as one without a
  // text and erase "Harbour".
  EXPECT_EQ(w->stopoverTextOn, 1);
  EXPECT_EQ(std::u16string(w->stopoverText[0]), u"Harbour");
}

TEST_F(TextPages, AStopoverTextBindsItsLinesAndShowsItsSections) {
  Waypoint* w = addWaypoint(1);
  w->stopoverTextOn = 1;
  stopoverTexts[0][0] = someNode();
  setLine(w->stopoverText[0], u"Lisbon");
  // Forty characters are one too many: the page's capacity of 40 includes the terminator, so it
  // cuts the line by writing 0 at index 39.
  setLine(w->stopoverText[1], std::u16string(40, u'x'));
  w->stopoverTextAlign = 2;
  // The knob takes whole degrees cut toward zero, so -45.7 shows as -45 and not -46.
  w->stopoverTextRotX = -45.7;
  // Distance and altitude are stored in hundredths of a percent: 1234 reads 12.34% and 2550 reads
  // 25.50%.
  w->stopoverTextDistance = 1234;
  w->stopoverTextAltitude = 2550;
  projectSettings.stopoverTextSection = 0;
  showPage(PageStopoverText);
  savePng("texts_stopover_position");
  EXPECT_FALSE(disabled(4350));
  // The field is bound to the waypoint's own buffer, so what is typed lands in the model without a
  // copy step.
  EXPECT_EQ(control(ctl::StopTextLine1Field).text, w->stopoverText[0]);
  EXPECT_EQ(control(ctl::StopTextLine2Field).capacity, 40);
  EXPECT_EQ(w->stopoverText[1][39], 0) << "a line holds 39 characters";
  EXPECT_EQ(control(ctl::StopTextAlignRightOption).value, 1);
  EXPECT_EQ(control(ctl::StopTextDistanceKnob).page, 1234);
  EXPECT_TRUE(labelShows(1570, u"25.50%"));
  EXPECT_TRUE(labelShows(1569, u"12.34%"));
  // Proves that the pixel comparison notices a single changed digit. It comes after the matching
  // check because it leaves the wrong text on the label.
  EXPECT_FALSE(labelShows(1569, u"12.35%"));
  EXPECT_TRUE(shown(ctl::StopTextRotationAroundPointKnob));

  projectSettings.stopoverTextSection = 1;
  showPage(PageStopoverText);
  savePng("texts_stopover_view");
  EXPECT_EQ(control(ctl::StopTextRotationXKnob).page, -45);
  EXPECT_TRUE(shown(ctl::StopTextOrientationCombo));
  EXPECT_FALSE(shown(ctl::StopTextRotationAroundPointKnob));

  // Fade-in and fade-out are greyed independently, each by its own kind: 0 disables the fade-in
  // time while 1 leaves the fade-out time usable. The disabled knob still shows the stored 50.
  w->textFadeInKind = 0;
  w->textFadeInTime = 50;
  w->textFadeOutKind = 1;
  w->textFadeOutTime = 25;
  projectSettings.stopoverTextSection = 2;
  showPage(PageStopoverText);
  savePng("texts_stopover_fade");
  EXPECT_TRUE(disabled(555));
  EXPECT_TRUE(disabled(556));
  EXPECT_FALSE(disabled(559));
  EXPECT_FALSE(disabled(554));
  EXPECT_EQ(control(ctl::StopTextFadeInTimeKnob).page, 50);

  projectSettings.stopoverTextSection = 3;
  // waypointEffectIndex turns a control id into its slot in the effects array. The 1 becomes the
  // selected row of the bounce list, and the 150 is in hundredths, hence 1.50%.
  w->effects[waypointEffectIndex(2274)] = 1;
  w->effects[waypointEffectIndex(2278)] = 150;  // bounce height in the second run
  projectSettings.stopoverTextEffectShown = 3;
  showPage(PageStopoverText);
  savePng("texts_stopover_effects");
  EXPECT_TRUE(shown(ctl::StopTextBounceCombo));
  EXPECT_EQ(control(ctl::StopTextBounceCombo).selected, 1);
  EXPECT_TRUE(labelShows(4324, u"1.50%"));

  // A section outside 0..3: the upper box and the buttons, none selected, no section.
  projectSettings.stopoverTextSection = 7;
  showPage(PageStopoverText);
  for (ControlId id : {583, 584, 585, 587}) EXPECT_EQ(control(id).value, 0) << id;
  for (ControlId id : {565, 586, 554, 3300}) EXPECT_FALSE(shown(id)) << id;
}

TEST_F(TextPages, FontSettingsShowTheSharedStyleOnBothPages) {
  Waypoint* w = addWaypoint(1);
  w->stopoverTextOn = 1;
  w->stopoverTextStyle = 1;
  stopoverTexts[0][0] = someNode();
  // Both pages read fontStyles[1], so this one switch greys the border control 4363 on the
  // stopover page and 4163 on the free text page.
  projectSettings.fontStyles[1].borderOn = 0;
  // The sub page setting is shared too: set once here, it opens the font settings on both pages.
  projectSettings.freeTextSubPage = 1;
  projectSettings.stopoverTextSection = 9;  // no section: the font size is the last label
  showPage(PageStopoverText);
  savePng("texts_stopover_font_settings");
  EXPECT_EQ(control(ctl::StopTextInputOption).value, 1);
  EXPECT_FALSE(shown(ctl::StopTextLine1Field));
  EXPECT_TRUE(shown(ctl::StopTextStyleFontSizeKnob));
  EXPECT_EQ(control(ctl::StopTextStyleFontSizeKnob).page, 120);
  EXPECT_TRUE(labelShows(4374, u"120%")) << "style Font 2 of a new project";
  EXPECT_TRUE(disabled(4363)) << "border off";
  EXPECT_FALSE(disabled(4361));

  FreeText& t = addFreeText(u"Same style");
  t.fontStyle = 1;
  projectSettings.freeTextSection = 9;
  showPage(PageFreeTexts);
  savePng("texts_free_font_settings");
  EXPECT_EQ(control(ctl::FreeTextInputOption).value, 1);
  EXPECT_EQ(control(ctl::FreeTextStyleFontSizeKnob).page, 120);
  EXPECT_TRUE(disabled(4163));
}

// With no current text the page must not index freeTexts with -1. The list gets a placeholder row,
// the knobs and labels fall back to zero, and the controls that need no text stay usable.
TEST_F(TextPages, WithoutFreeTextsTheChooserListsDashesAndTheTextControlsAreGreyed) {
  projectSettings.currentFreeText = -1;
  projectSettings.freeTextSection = 0;
  showPage(PageFreeTexts);
  savePng("texts_free_none");
  EXPECT_EQ(std::u16string(choiceListBuffer), u"---");
  for (ControlId id : {954, 955, 956, 957, 958, 4155, 4159, 4150, 961, 964, 967})
    EXPECT_TRUE(disabled(id)) << id;
  for (ControlId id : {950, 952, 953, 946}) EXPECT_FALSE(disabled(id)) << id;
  EXPECT_EQ(control(ctl::FreeTextLongitudeKnob).page, 0);
  EXPECT_TRUE(labelShows(1966, u"0.00%"));
  EXPECT_TRUE(labelShows(1962, u"0"));
}

// The order ignores case: by character code "Zebra" and "Textnumber" would come before "apple". An
// empty text is named by its index plus one, so index 1 becomes "Textnumber 2".
TEST_F(TextPages, TheChooserSortsTextsAndNamesEmptyOnesByNumber) {
  addFreeText(u"Zebra");
  addFreeText(u"");
  addFreeText(u"apple");
  setLine(freeTexts[0].lines[0], u"");
  setLine(freeTexts[0].lines[1], u"Zebra crossing at the old harbour");  // listed by line 2
  // The bar separates rows in the list buffer, so one inside a text would split it into two rows.
  // The page lists it as a slash and leaves three rows for three texts.
  setLine(freeTexts[2].lines[0], u"apple|pear");  // one row per text
  projectSettings.currentFreeText = 1;
  showPage(PageFreeTexts);
  // The last row is cut to 20 characters, "Zebra crossing at th".
  EXPECT_EQ(std::u16string(choiceListBuffer), u"apple/pear|Textnumber 2|Zebra crossing at th");
  const Control& chooser = control(ctl::CurrentFreeTextCombo);
  ASSERT_EQ(chooser.rows, 3);
  ASSERT_NE(chooser.valueTable, nullptr);
  // Sorting separates row from text index, and valueTable maps back: row 0 shows "apple/pear",
  // which is freeTexts[2]. Taking the row as an index would pick the wrong text.
  EXPECT_EQ(chooser.valueTable[0], 2);
  EXPECT_EQ(chooser.valueTable[1], 1);
  EXPECT_EQ(chooser.valueTable[2], 0);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CurrentFreeTextCombo), 1);
}

TEST_F(TextPages, FreeTextPositionsOnTheScreenTheGlobeAndTheFlatMap) {
  FreeText& screen = addFreeText(u"On screen", 1);
  // The knob counts hundredths and cuts, the label rounds: 12.345 gives 1234 on the knob but
  // 12.35% beside it.
  screen.longitude = 12.345;
  screen.latitude = 100;
  projectSettings.freeTextSection = 0;
  showPage(PageFreeTexts);
  savePng("texts_free_position_screen");
  EXPECT_EQ(control(ctl::FreeTextLongitudeKnob).page, 1234);
  EXPECT_EQ(control(ctl::FreeTextLatitudeKnob).total, 10000);
  EXPECT_FALSE(shown(ctl::FreeTextAltitudeKnob));
  EXPECT_TRUE(labelShows(1962, u"12.35%"));
  EXPECT_TRUE(labelShows(1964, u"100.00%"));
  projectSettings.freeTextSection = 1;
  showPage(PageFreeTexts);
  EXPECT_TRUE(disabled(947)) << "a screen text does not face the camera";
  EXPECT_FALSE(disabled(983));

  FreeText& globe = addFreeText(u"On the globe");
  // On the globe the knobs count minutes of arc: -0.99 * 60 = -59.4 is cut to -59, and 48.5 * 60 =
  // 2910. The latitude knob starts at -90 * 60 = -5400.
  globe.longitude = -0.99;
  globe.latitude = 48.5;
  globe.altitude = 150;
  projectSettings.freeTextSection = 0;
  showPage(PageFreeTexts);
  savePng("texts_free_position_globe");
  EXPECT_EQ(control(ctl::FreeTextLongitudeKnob).page, -59);
  EXPECT_EQ(control(ctl::FreeTextLatitudeKnob).page, 2910);
  EXPECT_EQ(control(ctl::FreeTextLatitudeKnob).position, -5400);
  EXPECT_TRUE(shown(ctl::FreeTextAltitudeKnob));
  EXPECT_TRUE(labelShows(1966, u"1.50%"));

  projectSettings.flatMapMode = 1;
  projectSettings.flatMapMinX = 0;
  projectSettings.flatMapMaxX = 2;
  projectSettings.flatMapMinY = 0;
  projectSettings.flatMapMaxY = 1;
  // Longitude 2.5 lies outside the map's 0 to 2, so the page stores 2.0. The label gives the place
  // within the map, and 2.0 of 2 is 100.00%.
  globe.longitude = 2.5;
  globe.latitude = 0.5;
  showPage(PageFreeTexts);
  EXPECT_EQ(globe.longitude, 2.0) << "clamped into the map and stored";
  EXPECT_EQ(control(ctl::FreeTextLongitudeKnob).page, 7200);
  EXPECT_TRUE(labelShows(1962, u"100.00%"));
  EXPECT_EQ(control(ctl::FreeTextLatitudeKnob).position, -10800);
  // TearDown above does not reset flatMapMode, so the test switches it off itself.
  projectSettings.flatMapMode = 0;
}

TEST_F(TextPages, FreeTextLinksFadesAndEffects) {
  FreeText& t = addFreeText(u"Linked");
  // The text refers to a point that does not exist. Painting the page drops the link and the panel
  // state together and marks the project as modified.
  t.linkedPointId = 4711;  // no route holds it
  t.panelState = 0;
  t.fadeOutKind = 0;
  t.fadeOutTime = 75;
  projectSettings.freeTextSection = 2;
  projectModified = 0;
  showPage(PageFreeTexts);
  savePng("texts_free_fade");
  EXPECT_EQ(t.linkedPointId, -1);
  EXPECT_EQ(t.panelState, -1);
  EXPECT_EQ(projectModified, 1) << "the dropped link is saved with the project";
  // Cleared again to show that the repair happens once. A page that set the flag at each repaint
  // would make every project look changed.
  projectModified = 0;
  showPage(PageFreeTexts);
  EXPECT_EQ(projectModified, 0) << "showing the repaired text again changes nothing";
  EXPECT_TRUE(disabled(955));
  EXPECT_TRUE(disabled(957));
  EXPECT_FALSE(disabled(956));
  EXPECT_TRUE(disabled(974));
  EXPECT_TRUE(disabled(975));
  EXPECT_FALSE(disabled(977));
  EXPECT_EQ(control(ctl::FreeTextFadeOutTimeKnob).page, 75);

  projectSettings.freeTextSection = 1;
  showPage(PageFreeTexts);
  savePng("texts_free_view");
  EXPECT_TRUE(shown(ctl::FreeTextOrientationCombo));

  // For selector 2 the switch is in effects[4] and the speed in effects[5]. The speed is a signed
  // whole percentage, so -150 shows without scaling.
  t.effects[4] = 1;
  t.effects[5] = -150;
  projectSettings.freeTextSection = 3;
  projectSettings.freeTextEffectShown = 2;
  showPage(PageFreeTexts);
  savePng("texts_free_effects");
  EXPECT_TRUE(shown(ctl::FreeTextRotateZSpeedKnob));
  EXPECT_EQ(control(ctl::FreeTextRotateZSpeedKnob).page, -150);
  EXPECT_TRUE(labelShows(4109, u"-150%"));
}

TEST_F(TextPages, TextStylesPageShowsTheChosenStyleOnly) {
  addFreeText(u"Hidden below");
  projectSettings.freeTextSection = 0;
  // The free text page is painted first so that controls left over from it would be noticed once
  // the styles page takes its place.
  showPage(PageFreeTexts);
  projectSettings.currentFontStyle = 2;
  showPage(PageTextStyles);
  savePng("texts_styles");
  EXPECT_TRUE(shown(ctl::SelectedFontStyleCombo));
  EXPECT_EQ(control(ctl::SelectedFontStyleCombo).selected, 2);
  for (ControlId id : {952, 961, 4150}) EXPECT_FALSE(shown(id)) << id;
  // A page number without a page must hide the styles controls and leave none of the three page
  // buttons selected.
  projectSettings.textsPage = 3;
  repaint();
  EXPECT_FALSE(shown(ctl::SelectedFontStyleCombo));
  for (ControlId id : {426, 427, 428}) EXPECT_EQ(control(id).value, 0) << id;
}

// ---- the Effects section --------------------------------------------------------------------

class EffectSection : public TextPages {};

TEST_F(EffectSection, EachEffectShowsItsOwnRowsAndValueLabels) {
  // Selectors 0 to 2 use two slots each, 3 and 4 three, and 5 four. The label checked is that of
  // the effect's last slot: selector 3 owns slots 6 to 8, and 10000 in slot 8 reads 100.00%, while
  // selector 4 shows the 200 of slot 11 as 200%.
  int16_t effects[16] = {1, -150, 0, 77, 1, 5, 1, 30, 10000, 1, 10, 200, 1, 0, 40, 150};
  const struct { int32_t shown; ControlId group, last; std::u16string label; } cases[] = {
      {0, 3401, 3402, u"-150%"}, {1, 3405, 3408, u"77%"},  {2, 3409, 3410, u"5%"},
      {3, 3420, 3424, u"100.00%"}, {4, 3430, 3437, u"200%"}, {5, 3440, 3444, u"1.50%"}};
  for (const auto& c : cases) {
    // Repainting first hides the rows of the previous case, which would otherwise still be there
    // for the check of the other groups.
    repaint();
    fillEffectGroup(3400, c.shown, effects, false);
    EXPECT_TRUE(shown(ctl::HeadObjectEffectCombo));
    EXPECT_TRUE(shown(c.group)) << c.shown;
    EXPECT_TRUE(shown(c.last)) << c.shown;
    EXPECT_EQ(label(), c.label) << c.shown;
    for (ControlId other : {3401, 3405, 3409, 3420, 3430, 3440})
      if (other != c.group) {
        EXPECT_FALSE(shown(other)) << c.shown << " " << other;
      }
  }
  // RotateY: the knob is B+8 between B+6 and B+7.
  repaint();
  fillEffectGroup(3400, 1, effects, false);
  EXPECT_EQ(control(ctl::HeadObjectRotateYSpeedKnob).page, 77);
  EXPECT_TRUE(shown(ctl::HeadObjectRotateYSpeedDown));
  // Scale shows its mode list in the fifth row, below the range knob.
  repaint();
  fillEffectGroup(3400, 4, effects, false);
  EXPECT_EQ(control(ctl::HeadObjectScaleModeCombo).selected, 1);
  // Rows are 28 pixels apart. The mode list is one row below the range knob and four below the
  // effect list, 112 pixels.
  EXPECT_EQ(control(ctl::HeadObjectScaleModeCombo).y - control(ctl::HeadObjectScaleRangeKnob).y, 28);
  EXPECT_EQ(control(ctl::HeadObjectScaleModeCombo).y - control(ctl::HeadObjectEffectCombo).y, 4 * 28);
  // fillEffectGroup ran after the repaint, so the controls have to be drawn once more before the
  // picture is taken.
  drawControls(mainControls);
  savePng("effects_scale");
}

// The last argument greys the whole group. When it is false, a bounce that is off leaves its knobs
// usable, unlike the fade times, which are greyed by their kind.
TEST_F(EffectSection, GreyingAndUnknownSelectors) {
  int16_t effects[16] = {};
  effects[6] = 0;  // bounce off: its knobs stay usable
  effects[7] = 12;
  repaint();
  fillEffectGroup(3000, 3, effects, false);
  EXPECT_FALSE(disabled(3021));
  EXPECT_FALSE(disabled(3024));
  repaint();
  fillEffectGroup(3000, 3, effects, true);
  for (ControlId id : {3000, 3020, 3021, 3022, 3023, 3024}) EXPECT_TRUE(disabled(id)) << id;
  EXPECT_EQ(control(ctl::FreeObjectBounceSpeedKnob).page, 12) << "a greyed section still shows the stored values";
  repaint();
  std::u16string before = u"untouched";
  // A known text is planted after the repaint, terminator included, so any label written by the
  // call below would replace it.
  std::memcpy(labelText, before.c_str(), (before.size() + 1) * sizeof(char16_t));
  // Selectors run from 0 to 5, so 6 is the first unknown one. The effect list stays visible and
  // falls back to row 0, with no effect rows below it.
  fillEffectGroup(3100, 6, effects, false);
  EXPECT_TRUE(shown(ctl::FreeTextEffectCombo));
  EXPECT_EQ(control(ctl::FreeTextEffectCombo).selected, 0);
  for (ControlId id : {3101, 3105, 3109, 3120, 3130, 3140}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_EQ(label(), before) << "no value label for an unknown effect";
}

// Converting NaN or a value beyond the int range is undefined in C++, so such doubles are caught
// first: NaN gives 0 and 1e300 the largest int. Style indexes out of range fall back to style 0,
// and a bound of 0 yields 0 percent instead of a division by zero.
TEST(TextPageParts, ConversionsNeverOverflow) {
  EXPECT_EQ(knobValueOfDouble(-45.7), -45);
  EXPECT_EQ(knobValueOfDouble(359.9), 359);
  EXPECT_EQ(knobValueOfDouble(0.0 / 0.0), 0);
  EXPECT_EQ(knobValueOfDouble(1e300), 2147483647);
  EXPECT_EQ(&styleOfIndex(-3), &projectSettings.fontStyles[0]);
  EXPECT_EQ(&styleOfIndex(10), &projectSettings.fontStyles[0]);
  EXPECT_EQ(percentOfBound(1, 0), 0.0);
}

}  // namespace
