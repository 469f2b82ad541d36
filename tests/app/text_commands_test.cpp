// The commands of the Texts tab and of the effect groups, dispatched as the main loop does into
// a main window in memory: what they store, which undo steps they leave, and what they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/effect_group_commands.h"
#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

void setLine(char16_t* line, const std::u16string& text) {
  // The copy writes no terminator, so clearing all 41 units first is what ends the line and wipes
  // a longer earlier text. A text of 45 characters keeps its first 40, and line[40] stays 0.
  std::memset(line, 0, 41 * sizeof(char16_t));
  text.copy(line, std::min<size_t>(text.size(), 40));
}

// What the file dialog answers: a path, or a cancel when empty.
std::u16string dialogAnswer;
// A cancel leaves `path` as the caller passed it and returns 0; the kind and flag arguments play
// no part in the answer.
int32_t answerFileDialog(int32_t, std::u16string& path, int32_t) {
  if (dialogAnswer.empty()) return 0;
  path = dialogAnswer;
  return 1;
}

// Works on the program's global tables: slot 0's waypoints, the free texts, the undo history and
// the preferences. The helpers append to these tables directly, so a test starts with records in
// place and an empty undo history.
class TextCommands : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    registerTextPages();
    resetModelHooks();
    // Set after resetModelHooks, so that the test's answer is the one in place when a command
    // opens the file dialog.
    modelHooks.fileDialog = answerFileDialog;
    dialogAnswer.clear();
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabTexts;
    undoCount = 0;
    preferences.suppressedQuestions = 0;
  }
  void TearDown() override {
    // The loop reads the slot's point count, so the key track's count is zeroed only after the
    // waypoints are released; the other way round nothing would be freed.
    for (int32_t i = 0; i < slotPointCount(0); ++i) {
      removeSceneObject(stopoverTexts[0][i]);
      stopoverTexts[0][i] = nullptr;
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    keyTracks[0].tracks[0].count = 0;
    // Walks the whole table and not just freeTextCount entries, because tests change that count by
    // hand and a node may stand beyond it.
    for (int32_t i = 0; i < kMaxFreeTexts; ++i) {
      if (freeTextNodes[i]) removeSceneObject(freeTextNodes[i]);
      freeTextNodes[i] = nullptr;
    }
    for (int32_t i = 0; i < projectSettings.freeTextCount; ++i) freeTexts[i] = FreeText{};
    projectSettings.freeTextCount = 0;
    undoCount = 0;
    MainWindowFixture::TearDown();
  }

  // Appends a waypoint to slot 0 and makes it the current one. The old count is the new index: the
  // first call fills place 0 and sets the count to 1, the second fills place 1. The table owns the
  // waypoint, and TearDown releases it.
  Waypoint* addStopover() {
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    waypoints[0][n]->stopover = 1;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
    return waypoints[0][n];
  }

  // Appends a record without going through the command, so it gets no scene node and leaves no
  // undo step. Both -1 values mean "not linked". The returned reference names a place in the
  // table, not a text: once an earlier text is deleted, another record lies there. The count must
  // be below kMaxFreeTexts.
  FreeText& addFreeText(const std::u16string& line) {
    const int32_t n = projectSettings.freeTextCount;
    freeTexts[n] = FreeText{};
    freeTexts[n].linkedPointId = -1;
    freeTexts[n].panelState = -1;
    setLine(freeTexts[n].lines[0], line);
    projectSettings.freeTextCount = int16_t(n + 1);
    projectSettings.currentFreeText = int16_t(n);
    return freeTexts[n];
  }

  // A list or knob chosen by the user, then its press; a button's or toggle's release.
  bool choose(ControlId id, int32_t entry) {
    Control* c = controlById(mainControls, id);
    // The command is given only the id, so the chosen entry has to be in the control before the
    // dispatch.
    if (c) c->selected = entry;
    return onTextCommand(Combo, id);
  }
  // The kind is read from the control itself, so the id must belong to a control of the window.
  bool press(ControlId id) { return onTextCommand(controlById(mainControls, id)->kind, id); }
  // Gives 0 for an empty history. It tells which step is the newest, not that the last command
  // made it; where that matters the tests compare undoCount too.
  int32_t lastUndoCode() const { return undoCount > 0 ? undoHistory[undoCount - 1].action : 0; }
};

TEST_F(TextCommands, TheEffectSelectorChangesOnlyWhatIsShown) {
  Waypoint* w = addStopover();
  // The five groups' selectors lie 100 ids apart, and each has its own "shown" field, checked
  // below.
  for (ControlId base : {3000, 3100, 3200, 3300, 3400}) {
    EXPECT_TRUE(choose(base, 4)) << base;
  }
  EXPECT_EQ(projectSettings.freeObjectEffectShown, 4);
  EXPECT_EQ(projectSettings.freeTextEffectShown, 4);
  EXPECT_EQ(projectSettings.stopoverObjectEffectShown, 4);
  EXPECT_EQ(projectSettings.stopoverTextEffectShown, 4);
  EXPECT_EQ(projectSettings.headObjectEffectShown, 4);
  EXPECT_EQ(undoCount, 0);
  // The waypoint's own effect values must stay untouched, as the selector only switches the view.
  for (int16_t v : w->effects) EXPECT_EQ(v, 0);
}

TEST_F(TextCommands, EachGroupWritesItsOwnItemWithItsOwnUndoCode) {
  Waypoint* w = addStopover();
  // Head object: RotateY on, its speed stepped down from -199 to the bound.
  EXPECT_TRUE(choose(3405, 1));
  // waypointEffectIndex turns a number such as 2226 into a place in the waypoint's one effects
  // array, which the head object, stopover object and stopover text groups share. A wrong mapping
  // would therefore write into another group's values.
  EXPECT_EQ(w->effects[waypointEffectIndex(2226)], 1);
  EXPECT_EQ(lastUndoCode(), 105);
  w->effects[waypointEffectIndex(2228)] = -199;
  // Needed because the refused press further down would leave the same newest code, 102; only the
  // count shows that no second step was added.
  const int32_t before = undoCount;
  EXPECT_TRUE(press(3406));
  EXPECT_EQ(w->effects[waypointEffectIndex(2228)], -200);
  EXPECT_EQ(undoCount, before + 1);
  EXPECT_EQ(lastUndoCode(), 102);
  // The knob must follow the stored value; its `page` field is where the value is read back.
  EXPECT_EQ(controlById(mainControls, ctl::HeadObjectRotateYSpeedKnob)->page, -200);
  EXPECT_TRUE(press(3406));  // at the bound: nothing, no trace
  EXPECT_EQ(w->effects[waypointEffectIndex(2228)], -200);
  EXPECT_EQ(undoCount, before + 1);
  // The stopover object's and text's runs of the same waypoint keep their values.
  EXPECT_EQ(w->effects[waypointEffectIndex(2202)], 0);
  EXPECT_EQ(w->effects[waypointEffectIndex(2214)], 0);

  // Stopover object and text: bounce and scale mode lie in the second runs.
  EXPECT_TRUE(choose(3220, 1));
  EXPECT_EQ(w->effects[waypointEffectIndex(2254)], 1);
  EXPECT_EQ(lastUndoCode(), 91);
  EXPECT_TRUE(choose(3337, 1));
  EXPECT_EQ(w->effects[waypointEffectIndex(2286)], 1);
  EXPECT_EQ(lastUndoCode(), 189);
  w->effects[waypointEffectIndex(2278)] = 9999;
  EXPECT_TRUE(press(3326));
  EXPECT_EQ(w->effects[waypointEffectIndex(2278)], 10000);
  EXPECT_EQ(lastUndoCode(), 187);
  // The step must hold the value from before the press, 9999, and not the bound it reached.
  undoLastStep();
  EXPECT_EQ(w->effects[waypointEffectIndex(2278)], 9999);

  // Free text and free object groups act on the current record only.
  FreeText& t = addFreeText(u"Moving");
  EXPECT_TRUE(choose(3140, 1));
  EXPECT_EQ(t.effects[13], 1);
  EXPECT_EQ(lastUndoCode(), 243);
  // With no current record the commands still return true, meaning handled, but they write and
  // record nothing.
  projectSettings.currentFreeObject = -1;
  const int32_t kept = undoCount;
  EXPECT_TRUE(choose(3001, 1));
  EXPECT_TRUE(press(3004));
  EXPECT_EQ(undoCount, kept) << "no current free object: nothing recorded";
}

TEST_F(TextCommands, ChoosingAFadeKindResetsTheTimeToOneSecond) {
  Waypoint* w = addStopover();
  FreeText& t = addFreeText(u"Fading");
  // One second is the rate rounded to whole frames: 29.97 gives 30, where cutting off the fraction
  // would give 29.
  const struct { double rate; int16_t frames; } rates[] = {{25.0, 25}, {29.97, 30}, {50.0, 50}};
  for (const auto& r : rates) {
    projectSettings.frameRate = r.rate;
    // 125 matches none of the expected times, so a time that was not reset shows up at each rate.
    w->textFadeInTime = 125;
    t.fadeOutTime = 125;
    EXPECT_TRUE(choose(554, 1));
    EXPECT_EQ(w->textFadeInKind, 1);
    EXPECT_EQ(w->textFadeInTime, r.frames) << r.rate;
    EXPECT_EQ(lastUndoCode(), 214);
    EXPECT_TRUE(choose(949, 2));
    EXPECT_EQ(t.fadeOutKind, 2);
    EXPECT_EQ(t.fadeOutTime, r.frames) << r.rate;
    EXPECT_EQ(lastUndoCode(), 252);
  }
  // Kind 0 means no fade, so the time goes to 0 instead of one second; it stood at 50 from the
  // last rate.
  EXPECT_TRUE(choose(554, 0));
  EXPECT_EQ(w->textFadeInTime, 0);
}

TEST_F(TextCommands, ANewStaticTextGetsItsDocumentedRecord) {
  projectSettings.frameRate = 25.0;
  // The list entry only selects the sort of text; the press of 953 makes it.
  EXPECT_TRUE(choose(950, 1));  // "Static text"
  EXPECT_TRUE(press(953));
  ASSERT_EQ(projectSettings.freeTextCount, 1);
  ASSERT_NE(freeTextNodes[0], nullptr);
  EXPECT_EQ(projectSettings.currentFreeText, 0);
  EXPECT_EQ(lastUndoCode(), 218);
  const FreeText& t = freeTexts[0];
  EXPECT_EQ(t.linkedPointId, -1);
  EXPECT_EQ(t.fontStyle, 0);
  EXPECT_EQ(t.align, 1);
  EXPECT_EQ(t.screenFixed, 1);
  EXPECT_EQ(t.autoRotate, 0);
  EXPECT_EQ(t.longitude, 50.0);
  EXPECT_EQ(t.latitude, 50.0);
  EXPECT_EQ(t.altitude, 100.0);
  for (const auto& line : t.lines) EXPECT_EQ(line[0], 0);
  EXPECT_EQ(t.panelState, -1);
  EXPECT_EQ(t.fadeInTime, 25);
  EXPECT_EQ(t.fadeOutTime, 25);
  EXPECT_EQ(t.fadeInKind, 0);
  EXPECT_EQ(t.stopTime, 0);
  EXPECT_EQ(t.fadeOutKind, 0);
  // The byte places of the saved record.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&t);
  // Reads the fields by byte offset, 10 for the alignment and 32 for the altitude. A member added,
  // moved or resized ahead of them would break saved records while the checks by name still
  // passed.
  int16_t align = 0;
  std::memcpy(&align, bytes + 10, 2);
  EXPECT_EQ(align, 1);
  double altitude = 0;
  std::memcpy(&altitude, bytes + 32, 8);
  EXPECT_EQ(altitude, 100.0);
  // A full table refuses the next text without a message.
  projectSettings.freeTextCount = kMaxFreeTexts;
  const int32_t steps = undoCount;
  // The refused press still counts as handled. Only the count was raised, so it is put back to 1,
  // the number of records really made.
  EXPECT_TRUE(press(953));
  EXPECT_EQ(projectSettings.freeTextCount, kMaxFreeTexts);
  EXPECT_EQ(undoCount, steps);
  projectSettings.freeTextCount = 1;
}

TEST_F(TextCommands, DeletingAMiddleTextKeepsTheOrderAndUndoPutsItBack) {
  addFreeText(u"First");
  addFreeText(u"Second");
  addFreeText(u"Third");
  // A mark outside the text lines, to show that undo restores the whole record and not just its
  // words.
  freeTexts[1].effects[3] = 77;
  // Without this bit the removal would ask first; it stays set for the later deletions in this
  // test.
  preferences.suppressedQuestions |= kAskRemoveFreeText;
  projectSettings.currentFreeText = 1;
  EXPECT_TRUE(press(954));
  ASSERT_EQ(projectSettings.freeTextCount, 2);
  EXPECT_EQ(std::u16string(freeTexts[0].lines[0]), u"First");
  EXPECT_EQ(std::u16string(freeTexts[1].lines[0]), u"Third");
  EXPECT_EQ(freeTexts[2].lines[0][0], 0) << "the freed place is left empty";
  EXPECT_EQ(projectSettings.currentFreeText, 1) << "the text that followed becomes current";
  EXPECT_EQ(lastUndoCode(), 219);
  undoLastStep();
  ASSERT_EQ(projectSettings.freeTextCount, 3);
  EXPECT_EQ(std::u16string(freeTexts[1].lines[0]), u"Second");
  EXPECT_EQ(freeTexts[1].effects[3], 77);
  EXPECT_EQ(std::u16string(freeTexts[2].lines[0]), u"Third");
  // Deleting the last one leaves no current text.
  projectSettings.currentFreeText = 2;
  // The current index is set by hand before each press, so these deletions check only the end
  // state: no texts and index -1.
  EXPECT_TRUE(press(954));
  projectSettings.currentFreeText = 1;
  EXPECT_TRUE(press(954));
  projectSettings.currentFreeText = 0;
  EXPECT_TRUE(press(954));
  EXPECT_EQ(projectSettings.freeTextCount, 0);
  EXPECT_EQ(projectSettings.currentFreeText, -1);
}

TEST_F(TextCommands, SwitchingAStopoverTextOnAndOffWithAMissingFont) {
  Waypoint* w = addStopover();
  // A style whose font the system does not have still gives a text.
  setLine(projectSettings.fontStyles[0].fontFile, u"no-such-font.ttf");
  // Leftovers from an earlier text, so that the empty line and the orientation 0 checked below
  // must come from switching on.
  w->stopoverTextOrientation = 2;
  setLine(w->stopoverText[0], u"old words");
  // The switch's new value has to be in the control before its release is dispatched, as the
  // command reads it from there.
  controlById(mainControls, ctl::StopTextSwitch)->value = 1;
  EXPECT_TRUE(press(550));
  ASSERT_NE(stopoverTexts[0][0], nullptr);
  EXPECT_EQ(w->stopoverTextOn, 1);
  EXPECT_EQ(w->stopoverText[0][0], 0) << "a text switched on starts empty";
  EXPECT_EQ(w->stopoverTextOrientation, 0);
  EXPECT_EQ(lastUndoCode(), 204);

  // Typing a line: the field edits the record in place, the release records the old line.
  std::u16string typed = u"Porto";
  setLine(w->stopoverText[0], typed);
  // Stands for the line as it was before typing. The field's release records this buffer, which is
  // why the undo below gives an empty line and not "Porto".
  std::memset(textFieldUndo, 0, sizeof(char16_t) * 41);
  projectModified = 0;
  EXPECT_TRUE(onTextCommand(TextField, ctl::StopTextLine1Field));
  EXPECT_EQ(lastUndoCode(), 203);
  EXPECT_EQ(projectModified, 1) << "a typed line is a change to save";
  refreshSidePanel();
  EXPECT_EQ(std::u16string(w->stopoverText[0]), typed) << "a missing font never erases a text";
  EXPECT_EQ(w->stopoverTextOn, 1);
  undoLastStep();
  EXPECT_EQ(w->stopoverText[0][0], 0);

  controlById(mainControls, ctl::StopTextSwitch)->value = 0;
  EXPECT_TRUE(press(550));
  EXPECT_EQ(stopoverTexts[0][0], nullptr);
  EXPECT_EQ(w->stopoverTextOn, 0);
}

TEST_F(TextCommands, StepsStopAtTheirBoundsWithoutAnUndoStep) {
  Waypoint* w = addStopover();
  w->stopoverTextOn = 1;
  w->textStopTime = 15000;
  EXPECT_TRUE(press(564));
  EXPECT_EQ(w->textStopTime, 15000);
  EXPECT_EQ(undoCount, 0);
  w->textStopTime = 14999;
  EXPECT_TRUE(press(564));
  EXPECT_EQ(uint16_t(w->textStopTime), 15000);
  EXPECT_EQ(lastUndoCode(), 215);
  w->stopoverTextRotX = -179.5;
  EXPECT_TRUE(press(575));
  // The bound is tested before the step and the result is not clamped: -179.5 is still inside, so
  // it moves one degree to -180.5, and from there the next press does nothing.
  EXPECT_DOUBLE_EQ(w->stopoverTextRotX, -180.5);
  EXPECT_TRUE(press(575));
  EXPECT_DOUBLE_EQ(w->stopoverTextRotX, -180.5);

  // Free text positions: a screen text stops at 0.00% and 100.00%; on the globe one arc minute.
  FreeText& t = addFreeText(u"Here");
  t.screenFixed = 1;
  t.longitude = 100.0;
  EXPECT_TRUE(press(963));
  EXPECT_EQ(t.longitude, 100.0);
  t.screenFixed = 0;
  // Off the screen the position is in degrees, so one step is 1/60. That has no exact binary form,
  // hence the tolerance.
  t.latitude = 10.0;
  EXPECT_TRUE(press(966));
  EXPECT_NEAR(t.latitude, 10.0 + 1.0 / 60.0, 1e-12);
  EXPECT_EQ(lastUndoCode(), 224);

  // Font size: 1000% is the top; one step is one undo step.
  t.fontStyle = 3;
  // The size belongs to the style the text uses, not to the text, so the change must land in style
  // 3.
  projectSettings.fontStyles[3].fontSize = 999;
  const int32_t steps = undoCount;
  EXPECT_TRUE(press(4166));
  EXPECT_EQ(projectSettings.fontStyles[3].fontSize, 1000);
  EXPECT_EQ(undoCount, steps + 1);
  EXPECT_TRUE(press(4166));
  EXPECT_EQ(projectSettings.fontStyles[3].fontSize, 1000);
  EXPECT_EQ(undoCount, steps + 1);
}

TEST_F(TextCommands, TextStylesSaveAndLoadThroughFontStyleFiles) {
  const std::string folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/text_styles";
  // Emptied first, so that a file from an earlier run cannot satisfy the check that saving wrote
  // one.
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  // Saving asks for a name and always writes a ".fnt" file of 196 bytes.
  dialogAnswer = platform::utf8ToUtf16(folder + "/s.FNT");
  projectSettings.currentFontStyle = 0;
  EXPECT_TRUE(press(717));
  // Opened at its end, so tellg gives the file's size.
  std::ifstream saved(folder + "/s.fnt", std::ios::binary | std::ios::ate);
  ASSERT_TRUE(saved.good());
  EXPECT_EQ(saved.tellg(), 196);
  EXPECT_EQ(undoCount, 0);

  // Style 0 loaded into Font 3: one undo step that puts Font 3 back.
  const FontStyle font3 = projectSettings.fontStyles[2];
  EXPECT_TRUE(choose(715, 2));
  EXPECT_EQ(projectSettings.currentFontStyle, 2);
  dialogAnswer = platform::utf8ToUtf16(folder + "/s.fnt");
  EXPECT_TRUE(press(716));
  EXPECT_EQ(projectSettings.fontStyles[2].fontSize, projectSettings.fontStyles[0].fontSize);
  EXPECT_EQ(lastUndoCode(), 256);
  undoLastStep();
  EXPECT_EQ(std::memcmp(&projectSettings.fontStyles[2], &font3, sizeof font3), 0);

  // A cancelled or refused load leaves no undo step and the project unmodified.
  undoCount = 0;
  projectModified = 0;
  dialogAnswer.clear();
  EXPECT_TRUE(press(716));
  std::vector<char> bytes(196, 0);
  {
    // The block closes the stream, so the bytes are on disk before the load reads them. The file
    // has the right size, 196, but only zeros: the size alone does not get it accepted.
    std::ofstream foreign(folder + "/old.fnt", std::ios::binary);
    foreign.write(bytes.data(), std::streamsize(bytes.size()));
  }
  dialogAnswer = platform::utf8ToUtf16(folder + "/old.fnt");
  EXPECT_TRUE(press(716));
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(projectModified, 0);
}

TEST_F(TextCommands, AFreeTextLinksToTheCurrentWaypointAndLetsGo) {
  addStopover();
  // The second stopover is the current one, so the link must take its id, 4242, and not the first
  // one's.
  Waypoint* second = addStopover();
  second->pointId = 4242;
  FreeText& t = addFreeText(u"Linked");
  preferences.suppressedQuestions |= kAskLinkNote;
  EXPECT_TRUE(press(956));
  EXPECT_EQ(t.linkedPointId, 4242);
  // An attached text holds the route's slot here, 0, in place of the -1 of an unlinked one.
  EXPECT_EQ(t.panelState, 0);
  EXPECT_EQ(lastUndoCode(), 220);
  EXPECT_TRUE(press(957));
  EXPECT_EQ(t.linkedPointId, -1);
  EXPECT_EQ(t.panelState, -1);
  undoLastStep();
  EXPECT_EQ(t.linkedPointId, 4242);
}

TEST_F(TextCommands, KnobPressesStoreTheKnobValueOnceMore) {
  Waypoint* w = addStopover();
  w->stopoverTextOn = 1;
  setKnobValue(mainControls, ctl::StopTextDistanceKnob, 2550);
  EXPECT_TRUE(onTextCommand(RotaryKnob, ctl::StopTextDistanceKnob));
  EXPECT_EQ(w->stopoverTextDistance, 2550.0);
  EXPECT_EQ(lastUndoCode(), 197);
  FreeText& t = addFreeText(u"Pressed");
  setKnobValue(mainControls, ctl::FreeTextLatitudeKnob, 2910);
  EXPECT_TRUE(onTextCommand(RotaryKnob, ctl::FreeTextLatitudeKnob));
  // The latitude knob counts arc minutes: 2910 / 60 = 48.5 degrees. The distance and rotation
  // knobs store their number as it is.
  EXPECT_DOUBLE_EQ(t.latitude, 48.5);
  EXPECT_EQ(lastUndoCode(), 224);
  setKnobValue(mainControls, ctl::FreeTextRotationYKnob, -33);
  EXPECT_TRUE(onTextCommand(RotaryKnob, ctl::FreeTextRotationYKnob));
  EXPECT_EQ(t.rotY, -33.0);
  EXPECT_EQ(lastUndoCode(), 228);
  // Face to camera zeroes the rotations; back to Off keeps them zero.
  EXPECT_TRUE(choose(947, 1));
  EXPECT_EQ(t.rotY, 0.0);
  EXPECT_EQ(lastUndoCode(), 246);
}

TEST_F(TextCommands, TimeAndFreeAltitudeKnobPressesStoreNothing) {
  Waypoint* w = addStopover();
  w->stopoverTextOn = 1;
  w->textStopTime = 40;
  FreeText& t = addFreeText(u"Pressed");
  t.altitude = 100;
  t.fadeInTime = 40;
  // Pairs each knob with a reader of its field. The readers capture by reference, so they see the
  // value at the time of the call, and they bring integer and floating fields to one type.
  const struct {
    int32_t knob;
    std::function<double()> field;
  } cases[] = {
      {562, [&] { return double(w->textStopTime); }},
      {967, [&] { return t.altitude; }},
      {971, [&] { return double(t.fadeInTime); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.knob);
    const double before = c.field();
    // 7 differs from all the starting values, 40, 100 and 40, so a stored knob value could not go
    // unnoticed.
    setKnobValue(mainControls, c.knob, 7);
    onTextCommand(RotaryKnob, c.knob);
    EXPECT_EQ(c.field(), before);
  }
  EXPECT_EQ(undoCount, 0);
}

}  // namespace
