// The program settings dialog.
#include "dialogs/program_settings_dialog.h"

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/text_tables.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"

namespace {

// Lets the user edit a working copy of the preferences and writes it back when OK is released.
// Opening fills the copy from the caller's preferences, limiting each value to what its control
// offers; then the controls are added, the panels and texts are drawn, and a modal loop runs.
// Knob, combo and toggle events change the copy, so leaving by Cancel keeps the caller's
// preferences as they were. The copy and the pointer to the open control list are shared at
// namespace level because the knob callback receives neither of them.
enum : int32_t {
  idProgramOk = 100, idProgramCancel = 101, idProgramTitle = 102, idQuickHelp = 108,
  idLanguageCaption = 109, idLanguage = 115, idSafeAreaShown = 118, idSafeAreaKnob = 119,
  idSafeAreaMinus = 120, idSafeAreaPlus = 121, idCoordinates = 122, idPreviewQuality = 123,
  idOutputQuality = 124, idPreviewCalculation = 125, idPreviewMode = 126, idRotaryMode = 127,
  idQuickHelpLabel = 1108, idLanguageLabel = 1114, idSafeAreaCaption = 1119, idShowLabel = 1120,
  idSizeLabel = 1121, idSizeValue = 1122, idCoordinatesLabel = 1123, idCoordinatesCaption = 1124,
  idGraphicsCaption = 1125, idPreviewLabel = 1126, idOutputLabel = 1127, idCameraCaption = 1128,
  idCalculationLabel = 1129, idModeLabel = 1130, idRotaryCaption = 1131, idRotaryLabel = 1132
};

// Ties the knob, its two step buttons and the number beside them into one row. Building the row
// and handling a released step button both use it, so the two agree on the ids.
const DialogKnobRow kSafeAreaRow = {idSafeAreaKnob, idSafeAreaMinus, idSafeAreaPlus, idSizeValue};

// Edits collect here until OK. The 16-bit fields are narrowed from values already clamped to small
// ranges, so the casts lose nothing.
struct WorkingPreferences {
  int16_t safeAreaShown, safeAreaPercent, coordinateFormat, previewCalculation, previewMode;
  int32_t previewQuality, outputQuality, language, quickHelp, rotaryMode;
};
WorkingPreferences workPrefs;
// Null whenever no dialog is open; the knob callback tests it before drawing.
ControlList* openProgramList = nullptr;

// Expects lo <= hi. With the bounds 5 and 25, 40 becomes 25, 3 becomes 5 and 12 stays 12.
int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Stores the new percentage and redraws the number beside the knob. The preferences themselves are
// not touched here.
void onSafeAreaKnob(Control*, int32_t, int32_t value) {
  workPrefs.safeAreaPercent = int16_t(value);
  if (openProgramList) drawValueNumber(openProgramList, idSizeValue, 463, value);
}

// Returns 0 after OK, 2 after OK with a changed language, 1 after Cancel, -1 when no control list
// could be made, and -2 when the loop ends without either button.
int32_t editProgramSettings(Preferences& prefs, int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t dialogWidth = 458, dialogHeight = 532;
  // Kept for closeDialog, which gets it back on every way out, the early failure included.
  const int32_t savedModal = openDialog();
  const int32_t x = dialogX(areaWidth, dialogWidth), y = dialogY(areaHeight, dialogHeight);
  workPrefs.safeAreaShown = prefs.showVideoSafeArea ? 1 : 0;
  // The bounds repeat the knob's range further down and must change with it. A stored 40 opens as
  // 25; OK then saves 25, while Cancel leaves 40 in place.
  workPrefs.safeAreaPercent = int16_t(clampTo(prefs.videoSafeAreaPercent, 5, 25));
  workPrefs.coordinateFormat = int16_t(clampTo(prefs.coordinateFormat, 0, 2));
  workPrefs.previewQuality = clampTo(prefs.previewQuality, 0, 2);
  workPrefs.outputQuality = clampTo(prefs.outputQuality, 0, 2);
  workPrefs.previewCalculation = int16_t(clampTo(prefs.cameraPreviewCalculation, 0, 2));
  workPrefs.previewMode = int16_t(clampTo(prefs.cameraPreviewMode, 0, 1));
  // A language number the program does not know is shown in English, as the window is.
  workPrefs.language = prefs.uiLanguage >= 0 && prefs.uiLanguage <= 4
                      ? prefs.uiLanguage
                      : int32_t(languageOf(prefs.uiLanguage));
  workPrefs.quickHelp = prefs.quickHelpOn ? 1 : 0;
  workPrefs.rotaryMode = clampTo(prefs.rotaryControlMode, 0, 1);

  ControlList* list = newDialogList(80);
  // Every return goes through here, so the list pointer is cleared along with the dialog and a
  // later callback cannot draw into a closed list.
  auto close = [&](int32_t result) {
    closeDialog(list, savedModal);
    openProgramList = nullptr;
    return result;
  };
  if (!list) return close(-1);
  // Set before the knob row is added, so the callback has a list to draw into from its first call.
  openProgramList = list;
  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idProgramTitle);
  addGroupCaption(list, x + 20, y + 45, idSafeAreaCaption);
  addRowLabel(list, x + 20, y + 67, idShowLabel);
  addCaptionToggle(list, x + 200, y + 65, 239, idSafeAreaShown, workPrefs.safeAreaShown, textOf(txt::Off_83),
                   textOf(txt::On_82));
  addRowLabel(list, x + 20, y + 95, idSizeLabel);
  addDialogKnobRow(list, kSafeAreaRow, x + 200, y + 95, 5, 25, workPrefs.safeAreaPercent,
                   onSafeAreaKnob, {x + 315, y + 95, 123, 23});
  addGroupCaption(list, x + 20, y + 129, idCoordinatesCaption);
  addRowLabel(list, x + 20, y + 151, idCoordinatesLabel);
  // The item count has to match the clamp above: 3 items go with the values 0 to 2. The same
  // pairing holds for the other combos, such as 5 languages for 0 to 4.
  addItemCombo(list, x + 200, y + 149, 239, idCoordinates, workPrefs.coordinateFormat, textOf(txt::DegreeMinutesSecondsDegreeDecimalMinutesList), 3);
  addGroupCaption(list, x + 20, y + 185, idGraphicsCaption);
  addRowLabel(list, x + 20, y + 207, idPreviewLabel);
  addItemCombo(list, x + 200, y + 205, 239, idPreviewQuality, workPrefs.previewQuality, textOf(txt::PerformanceBalancedList), 3);
  addRowLabel(list, x + 20, y + 235, idOutputLabel);
  addItemCombo(list, x + 200, y + 233, 239, idOutputQuality, workPrefs.outputQuality, textOf(txt::PerformanceBalancedList), 3);
  addGroupCaption(list, x + 20, y + 269, idCameraCaption);
  addRowLabel(list, x + 20, y + 291, idCalculationLabel);
  addItemCombo(list, x + 200, y + 289, 239, idPreviewCalculation, workPrefs.previewCalculation,
               textOf(txt::NoPreviewCalculationFastCalculationList), 3);
  addRowLabel(list, x + 20, y + 319, idModeLabel);
  addItemCombo(list, x + 200, y + 317, 239, idPreviewMode, workPrefs.previewMode, textOf(txt::AutomaticManuelList), 2);
  addGroupCaption(list, x + 20, y + 353, idLanguageCaption);
  addRowLabel(list, x + 20, y + 375, idLanguageLabel);
  addItemCombo(list, x + 200, y + 373, 239, idLanguage, workPrefs.language, textOf(txt::AutomaticDeutschList), 5);
  addRowLabel(list, x + 20, y + 403, idQuickHelpLabel);
  addCaptionToggle(list, x + 200, y + 401, 239, idQuickHelp, workPrefs.quickHelp, textOf(txt::Off_83), textOf(txt::On_82));
  addGroupCaption(list, x + 20, y + 437, idRotaryCaption);
  addRowLabel(list, x + 20, y + 459, idRotaryLabel);
  addItemCombo(list, x + 200, y + 457, 239, idRotaryMode, workPrefs.rotaryMode, textOf(txt::StandardClickMouseWheelList), 2);
  addCaptionButton(list, x + 252, y + 493, idProgramOk, textOf(txt::Ok_64));
  addCaptionButton(list, x + 346, y + 493, idProgramCancel, textOf(txt::Cancel_65));
  // Lists the controls the user can operate; labels and captions are left out. A new control of
  // this sort needs its id here as well.
  for (int32_t id :
       {idSafeAreaShown, idSafeAreaKnob, idSafeAreaMinus, idSafeAreaPlus, idCoordinates,
        idPreviewQuality, idOutputQuality, idPreviewCalculation, idPreviewMode, idLanguage,
        idQuickHelp, idRotaryMode, idProgramOk, idProgramCancel})
    showControl(list, id, 1);

  // This dialog's outer panel is a neutral dark grey, not the theme colour.
  const uint8_t* pieces[8];
  // Fills the eight frame pieces that drawPanel takes next.
  frame36.clockwise(pieces);
  drawPanel(mainWindow, x, y, dialogWidth, dialogHeight, 36, 37, 37, 37, 255, 3, pieces);
  const uint8_t* panel = panelColour();
  // Each pair is a box's offset from the dialog top and its height, leaving 4 pixels between
  // boxes: the first ends at 41 + 80 = 121 and the second starts at 125. Moving a row of controls
  // means adjusting its box too.
  const int32_t groups[6][2] = {{41, 80}, {125, 52}, {181, 80}, {265, 80}, {349, 80}, {433, 52}};
  for (const auto& g : groups) drawGroupBox(x + 10, y + g[0], 436, g[1], panel[0], panel[1], panel[2]);
  // Shares its right edge with the group boxes: 247 + 199 = 446 = 10 + 436.
  drawInnerPanel(x + 247, y + 489, 199, 32);
  drawCaption(mainWindow, list, idProgramTitle, textOf(txt::ProgramSettings), titleFont);
  // Pairs each label control with its text number; the flag selects group caption or row label
  // drawing. The boxes are already drawn by now, so the texts land on top of them.
  const struct {
    int32_t id, text;
    bool caption;
  } texts[] = {{idSafeAreaCaption, 632, true},  {idShowLabel, 633, false},
               {idSizeLabel, 635, false},        {idCoordinatesCaption, 636, true},
               {idCoordinatesLabel, 637, false}, {idGraphicsCaption, 639, true},
               {idPreviewLabel, 642, false},     {idOutputLabel, 643, false},
               {idCameraCaption, 647, true},     {idCalculationLabel, 648, false},
               {idModeLabel, 650, false},        {idLanguageCaption, 618, true},
               {idLanguageLabel, 619, false},    {idQuickHelpLabel, 621, false},
               {idRotaryCaption, 652, true},     {idRotaryLabel, 653, false}};
  for (const auto& t : texts) {
    if (t.caption) drawGroupCaption(list, t.id, textOf(t.text));
    else drawRowLabel(list, t.id, textOf(t.text));
  }
  // Draws the starting percentage, with the same arguments the callback uses for later changes.
  drawValueNumber(list, idSizeValue, 463, workPrefs.safeAreaPercent);
  showDialog(list, DialogKind::ProgramSettings);

  // Stays -2 unless OK or Cancel replaces it.
  int32_t result = -2;
  DialogEvents events;
  // Reads the chosen value back from the list by the combo's id and stores it in the working copy.
  // A new combo needs a case here, or its choice is dropped.
  events.comboChosen = [&](const Control& c) {
    const int32_t value = selectedValueOf(list, c.id);
    switch (c.id) {
      case idLanguage: workPrefs.language = value; break;
      case idCoordinates: workPrefs.coordinateFormat = int16_t(value); break;
      case idPreviewQuality: workPrefs.previewQuality = value; break;
      case idOutputQuality: workPrefs.outputQuality = value; break;
      case idPreviewCalculation: workPrefs.previewCalculation = int16_t(value); break;
      case idPreviewMode: workPrefs.previewMode = int16_t(value); break;
      case idRotaryMode: workPrefs.rotaryMode = value; break;
      default: break;
    }
  };
  // Toggles are stored and done with at once; after them, anything but a button is ignored.
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.kind == Toggle) {
      if (c.id == idSafeAreaShown) workPrefs.safeAreaShown = int16_t(controlValueOf(list, c.id));
      if (c.id == idQuickHelp) workPrefs.quickHelp = controlValueOf(list, c.id);
      return;
    }
    if (c.kind != Button) return;
    // Tried before the switch: a release that belongs to the safe area's step buttons is handled
    // here and goes no further.
    if (stepDialogKnobRow(list, &kSafeAreaRow, 1, c.id)) {
      flushWindow(mainWindow);
      return;
    }
    switch (c.id) {
      case idProgramOk:
        // From here the working copy replaces the caller's preferences, including values that were
        // clamped on opening and never edited.
        prefs.quickHelpOn = workPrefs.quickHelp;
        prefs.rotaryControlMode = workPrefs.rotaryMode;
        prefs.showVideoSafeArea = workPrefs.safeAreaShown;
        prefs.videoSafeAreaPercent = workPrefs.safeAreaPercent;
        prefs.coordinateFormat = workPrefs.coordinateFormat;
        prefs.previewQuality = workPrefs.previewQuality;
        prefs.outputQuality = workPrefs.outputQuality;
        prefs.cameraPreviewCalculation = workPrefs.previewCalculation;
        prefs.cameraPreviewMode = workPrefs.previewMode;
        result = 0;
        // Has to come before uiLanguage is overwritten below, or the two would always be equal. A
        // stored number that languageOf replaced on opening also counts as a change, even if the
        // user never touched the combo.
        if (workPrefs.language != prefs.uiLanguage) {
          resizePending = 1;
          result = 2;
        }
        prefs.uiLanguage = workPrefs.language;
        break;
      case idProgramCancel: result = 1; break;
      default: break;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, DialogLoop(), events);
  return close(result);
}
