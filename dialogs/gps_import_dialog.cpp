// The GPS import dialog. Its toggles and stop times are preferences, written the moment they
// change, so that the next import starts from the last choices.
#include "dialogs/gps_import_dialog.h"

#include <cmath>
#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/dialog_pictures.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "routes/gps_route_import.h"
#include "routes/gps_track_points.h"

namespace {

// Edits the import options through one modal window and hands back how it was left.
// gpsImportDialog fills in defaults, builds and draws the controls, then lets the event loop run
// until a handler sets the result. Switches and knobs write straight into the preferences through
// option(), while the point count lives in optimiseText and is copied to gpsOptimiseText on
// closing. The knob callbacks and drawing helpers reach the controls through openGpsList, which is
// set before the first control is added and cleared on closing.
constexpr int32_t kWidth = 400, kHeight = 393;
// The stop-time knobs run up to 15,000 frames (10 minutes at 25 frames per second).
constexpr int32_t kMaxStopFrames = 15000;
// Four digits, so a capped value fits the five characters that setGpsNumberText can write.
constexpr int32_t kMaxImportPoints = 2500;

// The nine ids from idStartKnob to idEndMinus must stay consecutive, because enableStopTimes walks
// them as a range. idStopTimesOn lies just outside that range, so the switch stays usable while
// the knobs are disabled.
enum : int32_t {
  idGpsOk = 100, idGpsCancel = 101, idOptimise = 102, idLineRound = 103, idSeveralStages = 104,
  idStagePointsRound = 105, idStartKnob = 106, idStartPlus = 107, idStartMinus = 108,
  idStageKnob = 109, idStagePlus = 110, idStageMinus = 111, idEndKnob = 112, idEndPlus = 113,
  idEndMinus = 114, idStopTimesOn = 115, idAdoptTexts = 116, idGpsTitle = 1100,
  idPointCaption = 1101, idOptimiseLabel = 1103, idLineLabel = 1104, idImportAsLabel = 1105,
  idStagePointsLabel = 1106, idStartLabel = 1107, idStartTime = 1108, idStageLabel = 1109,
  idStageTime = 1110, idEndLabel = 1111, idEndTime = 1112, idStageCaption = 1113,
  idStopTimesCaption = 1114, idStageNamesLabel = 1115
};

// The preferences' GPS options in their stored order.
enum : int32_t {
  // These are positions in the stored array, so renumbering them would make saved preferences be
  // read as other options. The three stop entries hold frames, with -1 for never set; the others
  // count as on when they are exactly 1.
  optLineRound = 0, optSeveralStages = 1, optStagePointsRound = 2, optStartStop = 3,
  optStageStop = 4, optEndStop = 5, optStopTimesOn = 6, optAdoptTexts = 7
};

// The stop times of the start, the stage points and the end.
const DialogKnobRow kStopKnobRows[3] = {{idStartKnob, idStartMinus, idStartPlus, idStartTime},
                                        {idStageKnob, idStageMinus, idStagePlus, idStageTime},
                                        {idEndKnob, idEndMinus, idEndPlus, idEndTime}};

// Returns a reference, so an assignment through it changes the preference itself.
int32_t& option(int32_t index) { return preferences.gpsImportOptions[index]; }

// Null while no dialog is open. The stop-time callbacks are callable from outside, so drawStopTime
// tests it before drawing.
ControlList* openGpsList = nullptr;
// The text field edits this buffer in place. It holds five digits and the terminator, matching the
// limits in setGpsNumberText and addTextField.
char16_t optimiseText[6];

// One second in frames: the frame rate rounded, .5 up.
int32_t roundedFrameRate() {
  // The cast cuts off the fraction, so adding 0.5 first rounds a positive rate: 29.97 becomes
  // 30.47 and then 30.
  return static_cast<int32_t>(projectSettings.frameRate + 0.5);
}

// With no dialog open nothing is drawn, although the calling callback has already stored its
// value.
void drawStopTime(int32_t labelId, int32_t frames) {
  if (!openGpsList) return;
  char16_t code[16] = {};
  formatTimecode(frames, code);
  drawValueLabel(openGpsList, labelId, code);
}

// Switched off, the labels show dashes but the stored frame counts are left alone.
void showStopTimes() {
  if (option(optStopTimesOn) == 1) {
    drawStopTime(idStartTime, option(optStartStop));
    drawStopTime(idStageTime, option(optStageStop));
    drawStopTime(idEndTime, option(optEndStop));
  } else {
    for (int32_t id : {idStartTime, idStageTime, idEndTime})
      drawValueLabel(openGpsList, id, textOf(txt::Dashes));
  }
}

void enableStopTimes(bool on) {
  for (int32_t id = idStartKnob; id <= idEndMinus; ++id)
    setControlDisabled(openGpsList, id, on ? 0 : 1);
}

// The buffer needs room for six characters. Digits after the fifth are dropped, so 123456 would be
// written as 12345.
void setGpsNumberText(char16_t* text, int32_t value) {
  const std::u16string digits = platform::utf8ToUtf16(std::to_string(value));
  size_t i = 0;
  for (; i < digits.size() && i < 5; ++i) text[i] = digits[i];
  text[i] = 0;
}

// The integer value of a text as the import reads it: leading blanks, a sign, then digits.
int64_t leadingInteger(const char16_t* text) {
  // Reading stops at the first character that is not a digit, so "120x" gives 120, and an empty
  // text or one without digits gives 0.
  const char16_t* p = text;
  while (*p == u' ' || *p == u'\t') ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  int64_t v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    // Stops a long run of digits before the 64-bit value can overflow. The value is by then far
    // above both limits it is compared with, so the exact number no longer matters.
    if (v > 1000000000) break;
  }
  return negative ? -v : v;
}

void redrawGpsField(int32_t id) {
  const int32_t index = findControl(openGpsList, id);
  if (index < 0) return;
  eraseControl(mainWindow, openGpsList->items, index);
  drawControl(mainWindow, openGpsList->items, index);
}


}  // namespace

int32_t gpsOptimiseDefault(int32_t pointCount) { return pointCount >= 100 ? 100 : pointCount; }

// Only upper limits are applied. The text is read again after the first cap, so "9000" with 1,800
// points becomes 2500 and then 1800, while with 4,000 points it stays at 2500.
bool limitGpsOptimiseText(char16_t* text, int32_t pointCount) {
  bool changed = false;
  if (leadingInteger(text) > kMaxImportPoints) {
    setGpsNumberText(text, kMaxImportPoints);
    changed = true;
  }
  if (leadingInteger(text) > pointCount) {
    setGpsNumberText(text, pointCount);
    changed = true;
  }
  return changed;
}

// The three callbacks share this pattern: store first, then draw. The control and id arguments are
// not needed, since each function belongs to one fixed option and label.
void showStartStopTime(Control*, int32_t, int32_t value) {
  option(optStartStop) = value;
  drawStopTime(idStartTime, value);
}

void showStageStopTime(Control*, int32_t, int32_t value) {
  option(optStageStop) = value;
  drawStopTime(idStageTime, value);
}

void showEndStopTime(Control*, int32_t, int32_t value) {
  option(optEndStop) = value;
  drawStopTime(idEndTime, value);
}

int32_t gpsImportDialog(int32_t areaWidth, int32_t areaHeight) {
  // Stop times never set before start at one second.
  for (int32_t k : {optStartStop, optStageStop, optEndStop})
    if (option(k) == -1) option(k) = roundedFrameRate();
  // Room for 127 characters and the terminator, which is where fill below cuts a longer text.
  char16_t pointCaption[128] = {}, stageCaption[128] = {};
  {
    const std::u16string points = platform::utf8ToUtf16(std::to_string(gpsPointCount));
    const std::u16string stages = platform::utf8ToUtf16(std::to_string(gpsStageCount));
    // Puts the number in place of each "%d" and copies everything else unchanged, so no printf for
    // 16-bit characters is needed. A format without "%d" comes out as it is.
    auto fill = [](char16_t* out, const char16_t* format, const std::u16string& number) {
      std::u16string text;
      for (const char16_t* p = format; *p; ++p) {
        if (p[0] == u'%' && p[1] == u'd') {
          text += number;
          ++p;
        } else {
          text += *p;
        }
      }
      size_t i = 0;
      for (; i < text.size() && i < 127; ++i) out[i] = text[i];
      out[i] = 0;
    };
    fill(pointCaption, textOf(txt::RouteContainsWaypointsFormat), points);
    // A count of 0 takes the single-stage text as well, as only counts above 1 choose the plural
    // format.
    fill(stageCaption, gpsStageCount > 1 ? textOf(txt::RouteContainsStagesFormat) : textOf(txt::RouteContains1Stage), stages);
  }
  // Filled before the list is made, because close copies this buffer to gpsOptimiseText even when
  // the controls cannot be created.
  setGpsNumberText(optimiseText, gpsOptimiseDefault(gpsPointCount));

  const int32_t savedModal = openDialog();
  const int32_t x = dialogX(areaWidth, kWidth), y = dialogY(areaHeight, kHeight);
  ControlList* list = newDialogList(50);
  // Both exits after openDialog go through here, so the saved modal state is handed back and
  // openGpsList does not outlive the dialog. The list can still be null when its creation failed.
  auto close = [&](int32_t result) {
    // The field's last text is what the import thins to.
    gpsOptimiseText = optimiseText;
    closeDialog(list, savedModal);
    openGpsList = nullptr;
    return result;
  };
  if (!list) return close(-1);
  // Must come before the drawing below: enableStopTimes, showStopTimes and redrawGpsField use this
  // pointer rather than the local one.
  openGpsList = list;
  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idGpsTitle);
  addLabel(list, x + 20, y + 45, 240, 20, TextLeft, idPointCaption);
  addLabel(list, x, y + 67, 160, 23, TextRight, idOptimiseLabel);
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  // Packs three bytes into one number with the first on top: 0x20, 0x30, 0x40 would give 0x203040.
  const uint32_t fieldColour = uint32_t(listFillColour[0]) << 16 |
                               uint32_t(listFillColour[1]) << 8 | listFillColour[2];
  // Light digits: the skin's field colour is dark.
  constexpr uint32_t fieldText = 0xE8E8E8;
  addTextField(list, x + 173, y + 73, 207, 16, TextLeft, idOptimise, optimiseText, 6,
               &captionFont, fieldText, fieldColour, pieces, 8);
  addLabel(list, x, y + 95, 160, 23, TextRight, idLineLabel);
  // The comparison turns a stored value other than 1, such as -1, into the switch's 0 position.
  addCaptionToggle(list, x + 165, y + 94, 215, idLineRound, option(optLineRound) == 1 ? 1 : 0,
                   textOf(txt::Angular), textOf(txt::Round));
  addLabel(list, x, y + 123, 160, 23, TextRight, idStageNamesLabel);
  addCaptionToggle(list, x + 165, y + 122, 215, idAdoptTexts, option(optAdoptTexts) == 1 ? 1 : 0,
                   textOf(txt::IgnoreTexts), textOf(txt::AdoptTexts));
  addLabel(list, x + 20, y + 157, 240, 20, TextLeft, idStageCaption);
  addLabel(list, x, y + 179, 160, 23, TextRight, idImportAsLabel);
  addCaptionToggle(list, x + 165, y + 178, 215, idSeveralStages,
                   option(optSeveralStages) == 1 ? 1 : 0, textOf(txt::OneStage), textOf(txt::SeveralStages));
  addLabel(list, x, y + 207, 160, 23, TextRight, idStagePointsLabel);
  addCaptionToggle(list, x + 165, y + 206, 215, idStagePointsRound,
                   option(optStagePointsRound) == 1 ? 1 : 0, textOf(txt::Angular), textOf(txt::Round));
  // The switch of the group's title row, as the side panel's group switches: the skin's check
  // switch fits inside the 21-pixel title strip of the box below.
  uint8_t* switchImages[6] = {checkSwitch[0], checkSwitch[1], checkSwitch[2],
                              checkSwitch[3], checkSwitch[4], checkSwitch[5]};
  addToggle(list, x + 14, y + 238, 23, 20, Fade, idStopTimesOn,
            option(optStopTimesOn) == 1 ? 1 : 0, switchImages, nullptr);
  addLabel(list, x + 44, y + 241, 240, 20, TextLeft, idStopTimesCaption);
  // One line of the stop-time box: label id, option index, vertical offset from the dialog's top,
  // text number and knob callback.
  struct StopRow {
    int32_t label, option, y, text;
    KnobCallback callback;
  };
  const StopRow rows[3] = {{idStartLabel, optStartStop, 262, 848, showStartStopTime},
                           {idStageLabel, optStageStop, 290, 849, showStageStopTime},
                           {idEndLabel, optEndStop, 318, 850, showEndStopTime}};
  for (int32_t k = 0; k < 3; ++k) {
    const StopRow& r = rows[k];
    addLabel(list, x, y + r.y + 1, 160, 23, TextRight, r.label);
    // A reference, so the clamping corrects the stored preference too and the knob starts inside
    // its range: 20,000 becomes 15,000.
    int32_t& value = option(r.option);
    if (value < 0) value = 0;
    if (value > kMaxStopFrames) value = kMaxStopFrames;
    addDialogKnobRow(list, kStopKnobRows[k], x + 165, y + r.y, 0, kMaxStopFrames, value,
                     r.callback, {x + 285, y + r.y + 1, 93, 23});
  }
  addCaptionButton(list, x + 193, y + 353, idGpsOk, textOf(txt::Ok_64));
  addCaptionButton(list, x + 287, y + 353, idGpsCancel, textOf(txt::Cancel_65));
  for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);

  // The panel goes first, then the boxes on it and the captions on the boxes; another order would
  // paint over what was already drawn.
  drawDialogPanel(x, y, kWidth, kHeight);
  const uint8_t* panel = panelColour();
  drawGroupBox(x + 10, y + 41, 378, 108, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 153, 378, 80, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 237, 378, 108, panel[0], panel[1], panel[2]);
  drawInnerPanel(x + 186, y + 349, 202, 32);
  drawCaption(mainWindow, list, idGpsTitle, textOf(txt::WaypointsOptimise), titleFont);
  drawGroupCaption(list, idPointCaption, pointCaption);
  drawRowLabel(list, idOptimiseLabel, textOf(txt::OptimizeTo));
  drawRowLabel(list, idLineLabel, textOf(txt::Line_843));
  drawRowLabel(list, idStageNamesLabel, textOf(txt::StageNames));
  drawGroupCaption(list, idStageCaption, stageCaption);
  drawRowLabel(list, idImportAsLabel, textOf(txt::ImportAs));
  drawRowLabel(list, idStagePointsLabel, textOf(txt::StagePoints));
  drawGroupCaption(list, idStopTimesCaption, textOf(txt::StoppingTimesAtStagePoints));
  for (const StopRow& r : rows) drawRowLabel(list, r.label, textOf(r.text));
  enableStopTimes(option(optStopTimesOn) == 1);
  showStopTimes();
  showDialog(list, DialogKind::GpsImport);

  // -2 means no answer yet. The handlers replace it with 0 or 1.
  int32_t result = -2;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent&) {
    // The limits apply when the field reports its release, not in the knob or switch paths. The
    // field is redrawn only if its text was replaced.
    if (c.kind == TextField && c.id == idOptimise) {
      if (limitGpsOptimiseText(optimiseText, gpsPointCount)) redrawGpsField(idOptimise);
      flushWindow(mainWindow);
      return;
    }
    if (c.kind == Toggle) {
      const int32_t value = controlValueOf(list, c.id);
      switch (c.id) {
        case idLineRound: option(optLineRound) = value; break;
        case idSeveralStages: option(optSeveralStages) = value; break;
        case idStagePointsRound: option(optStagePointsRound) = value; break;
        case idAdoptTexts: option(optAdoptTexts) = value; break;
        case idStopTimesOn: {
          option(optStopTimesOn) = value;
          if (value == 1) {
            // Switching the stop times on starts all three at one second.
            const int32_t second = roundedFrameRate();
            // Options and knobs are both set here so that they agree; showStopTimes below then
            // reads the options for the labels.
            for (int32_t k : {optStartStop, optStageStop, optEndStop}) option(k) = second;
            for (int32_t id : {idStartKnob, idStageKnob, idEndKnob}) setKnobValue(list, id, second);
          }
          enableStopTimes(value == 1);
          showStopTimes();
          drawControls(list);
          break;
        }
        default: break;
      }
      flushWindow(mainWindow);
      return;
    }
    if (c.kind != Button) return;
    // A stop time steps by one frame within 0 .. 15,000.
    if (!stepDialogKnobRow(list, kStopKnobRows, c.id)) {
      // Reached only when the button was not one of the knob rows' plus or minus buttons.
      if (c.id == idGpsOk) result = 0;
      if (c.id == idGpsCancel) result = 1;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, DialogLoop(), events);
  return close(result);
}
