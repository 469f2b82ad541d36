// The project settings dialog and the video templates.
#include "dialogs/project_settings_dialog.h"

#include <cmath>
#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/frame_rate_rescale.h"
#include "globe/map_layers.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"

// Edits a project's frame size, rate, field order and pixel aspect, and translates between those
// values and list entries. The template rows name their rate by its index in frameRateChoices, so
// inserting or reordering a rate means renumbering the rows and the combo's texts as well.
// editProjectSettings copies the numbers into local text buffers, lets its two event handlers
// change the controls, and writes to the settings only on Ok. findVideoPreset and frameRateIndexOf
// choose the entries that are selected when the dialog opens.
const double frameRateChoices[frameRateChoiceCount] = {12,    12.5, 15, 23.976, 24,    25, 29.97,
                                                       30,    48,   50, 59.94,  60,    100, 120};

// Interlaced rows carry the frame rate (half the field rate); "HDTV 1080/24p" is 23.976 fps.
const VideoPreset videoPresets[videoPresetCount] = {
    {720, 576, 5, 1, 1},    {720, 576, 5, 1, 2},    {720, 480, 6, 1, 3},    {720, 480, 6, 1, 4},
    {1440, 1080, 5, 2, 5},  {1440, 1080, 7, 2, 5},  {1280, 720, 5, 0, 0},   {1280, 720, 7, 0, 0},
    {1920, 1080, 5, 2, 0},  {1920, 1080, 7, 2, 0},  {1920, 1080, 3, 0, 0},  {1920, 1080, 5, 0, 0},
    {1920, 1080, 7, 0, 0},  {1920, 1080, 9, 0, 0},  {1920, 1080, 11, 0, 0}, {3840, 2160, 5, 2, 0},
    {3840, 2160, 7, 2, 0},  {3840, 2160, 4, 0, 0},  {3840, 2160, 5, 0, 0},  {3840, 2160, 7, 0, 0},
    {3840, 2160, 8, 0, 0},  {3840, 2160, 9, 0, 0},  {3840, 2160, 11, 0, 0}, {4096, 2304, 4, 0, 0},
    {4096, 2304, 8, 0, 0},  {4096, 2304, 9, 0, 0},  {4096, 2304, 11, 0, 0}, {640, 480, 5, 0, 0},
    {800, 600, 5, 0, 0},    {1024, 768, 5, 0, 0},   {1280, 1024, 5, 0, 0},  {0, 0, -1, 0, 0}};

namespace {


// The leading digits of the text as a number (0 when there are none), as _wtoi reads it.
int32_t leadingDigits(const char16_t* text) {
  // The loop stops once the value passes 1000000, so a long run of digits cannot overflow: the
  // largest result is 10000009, still far above the field limits it is compared with.
  int64_t v = 0;
  for (const char16_t* p = text; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    if (v > 1000000) break;
  }
  return int32_t(v);
}

// The buffer needs room for five characters, four digits and the terminator. Longer numbers lose
// their tail: 12345 becomes "1234".
void setNumberText(char16_t* text, int32_t value) {
  const std::string digits = std::to_string(value).substr(0, 4);
  size_t n = 0;
  for (; n < digits.size(); ++n) text[n] = char16_t(digits[n]);
  text[n] = 0;
}

// Keeps a field's number inside its range; true when the text changed.
bool clampField(char16_t* text, int32_t minimum, int32_t maximum) {
  // An empty field reads as 0 and is raised to the minimum. With 320 to 4096, "100" becomes "320"
  // and "5000" becomes "4096", while "0720" counts as 720 and stays as typed.
  const int32_t v = leadingDigits(text);
  if (v < minimum) setNumberText(text, minimum);
  else if (v > maximum) setNumberText(text, maximum);
  else return false;
  return true;
}

// Erases the field before drawing it, so the old digits do not remain under the new ones. Flushing
// the window is left to the caller.
void redrawSettingsField(ControlList* list, int32_t id) {
  const int32_t index = findControl(list, id);
  if (index < 0) return;
  eraseControl(mainWindow, list->items, index);
  drawControl(mainWindow, list->items, index);
}

}  // namespace

int32_t frameRateIndexOf(double rate) {
  for (int32_t i = 0; i < frameRateChoiceCount; ++i)
    if (frameRateChoices[i] == rate) return i;
  // With a NaN every gap comparison is false, so this starting index survives. The same happens
  // for an infinite rate, whose gaps are infinite too.
  int32_t best = 5;   // 25 fps for a rate that is not a number
  double bestGap = INFINITY;
  for (int32_t i = 0; i < frameRateChoiceCount; ++i) {
    const double gap = std::fabs(frameRateChoices[i] - rate);
    // The strict comparison gives a tie to the lower rate: 13.75 is 1.25 away from both 12.5 and
    // 15 and yields index 1, which is 12.5.
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  return best;
}

// Works on the global projectSettings and preferences. 1920 x 1080 at 25 fps with field order 0
// and pixel aspect 0 gives row 11.
int32_t findVideoPreset() {
  const ProjectSettings& s = projectSettings;
  int32_t found = ownFormatPreset;
  // The last row must stay out of this loop: its rate index is -1 and would read before the start
  // of frameRateChoices.
  for (int32_t i = 0; i < ownFormatPreset; ++i) {
    const VideoPreset& p = videoPresets[i];
    if (p.width == s.frameWidth && p.height == s.frameHeight &&
        frameRateChoices[p.frameRateIndex] == s.frameRate && p.fieldOrder == s.fieldOrder &&
        p.pixelAspectKind == s.pixelAspectKind) {
      found = i;
      break;
    }
  }
  const int32_t output = preferences.videoOutputFormat;
  // Rows 0 to 3 are the DV templates. With an output format of 0 to 2, a match on row 11 is
  // therefore reported as 31.
  if (output >= 0 && output <= 2 && found > 3) found = ownFormatPreset;
  return found;
}

int32_t editProjectSettings(ProjectSettings& settings, int32_t keepTiming, int32_t areaWidth,
                            int32_t areaHeight) {
  constexpr int32_t dialogWidth = 458, dialogHeight = 280;
  enum : int32_t {
    idOk = 100, idCancel = 101, idTitle = 102, idTemplate = 103, idCaption = 104, idWidth = 105,
    idHeight = 106, idRate = 107, idFieldOrder = 108, idAspect = 109, idTemplateLabel = 1103,
    idWidthLabel = 1105, idHeightLabel = 1106, idRateLabel = 1107, idFieldLabel = 1108,
    idAspectLabel = 1109
  };
  pushOverlay();
  hidePreviewWindow();
  const int32_t savedModal = modalDialogOpen;
  const int32_t x = dialogX(areaWidth, dialogWidth), y = dialogY(areaHeight, dialogHeight);
  // Kept because Ok overwrites the rate in the settings before the old and new values are
  // compared.
  const double rateAtEntry = settings.frameRate;
  // Four digits and a terminator, the same 5 that is given to the text fields. The buffers are
  // read back on Ok, so they have to live as long as the controls.
  char16_t widthText[5], heightText[5];
  setNumberText(widthText, settings.frameWidth);
  setNumberText(heightText, settings.frameHeight);
  const int32_t preset = findVideoPreset();
  const int32_t rateIndex = frameRateIndexOf(settings.frameRate);
  // A stored value outside the combo's entries selects entry 0. The settings keep the old value
  // unless the user presses Ok.
  const int32_t fieldOrder = settings.fieldOrder >= 0 && settings.fieldOrder <= 2 ? settings.fieldOrder : 0;
  const int32_t aspect = settings.pixelAspectKind >= 0 && settings.pixelAspectKind <= 5 ? settings.pixelAspectKind : 0;

  ControlList* list = mainWindow ? newControlList(100) : nullptr;
  // Every return goes through here, also the one without a control list, so the overlay pushed
  // above is popped once and the modal flag and preview window are restored.
  auto close = [&](int32_t result) {
    freeDialogList(list);
    modalDialogOpen = savedModal;
    if (mainWindow) mainWindow->fullRepaint = 1;
    showPreviewWindow();
    popDialogOverlay(0);
    return result;
  };
  if (!list) {
    showButtonInitError();
    return close(-1);
  }
  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idTitle);
  addLabel(list, x + 20, y + 45, 262, 19, TextLeft, idCaption);
  addRowLabel(list, x + 20, y + 67, idTemplateLabel);
  addItemCombo(list, x + 200, y + 65, 239, idTemplate, preset, textOf(txt::PALDVPALDVWidescreenList_530), videoPresetCount);
  addRowLabel(list, x + 20, y + 95, idWidthLabel);
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  // Packs the three colour bytes as 0xRRGGBB: 0x20, 0x28, 0x30 become 0x202830.
  const uint32_t fieldColour = uint32_t(listFillColour[0]) << 16 | uint32_t(listFillColour[1]) << 8 | listFillColour[2];
  // Light digits: the skin's field colour is dark.
  constexpr uint32_t fieldText = 0xE8E8E8;
  addTextField(list, x + 208, y + 99, 231, 16, DigitsOnly | TextLeft, idWidth, widthText, 5,
               &valueFont, fieldText, fieldColour, pieces, 8);
  addRowLabel(list, x + 20, y + 123, idHeightLabel);
  addTextField(list, x + 208, y + 127, 231, 16, DigitsOnly | TextLeft, idHeight, heightText, 5,
               &valueFont, fieldText, fieldColour, pieces, 8);
  addRowLabel(list, x + 20, y + 151, idRateLabel);
  addItemCombo(list, x + 200, y + 149, 239, idRate, rateIndex, textOf(txt::Text12125List), frameRateChoiceCount);
  addRowLabel(list, x + 20, y + 179, idFieldLabel);
  addItemCombo(list, x + 200, y + 177, 239, idFieldOrder, fieldOrder, textOf(txt::NoneProgressiveScanLowerFieldFirstList), 3);
  addRowLabel(list, x + 20, y + 207, idAspectLabel);
  addItemCombo(list, x + 200, y + 205, 239, idAspect, aspect, textOf(txt::Square1000PAL43List), 6);
  addCaptionButton(list, x + 252, y + 241, idOk, textOf(txt::Ok_64));
  addCaptionButton(list, x + 346, y + 241, idCancel, textOf(txt::Cancel_65));
  for (int32_t id : {idTemplate, idWidth, idHeight, idRate, idFieldOrder, idAspect, idOk, idCancel})
    showControl(list, id, 1);

  // The whole dialog: panels, title, labels and controls. A combo whose list is taller than the
  // window opens the selection dialog over this one, and closing it gives back the picture
  // from before this dialog was drawn, so everything is drawn again then.
  auto drawDialog = [&] {
    // The panels are filled areas and come first; drawn later they would cover the labels and
    // controls.
    drawDialogPanel(x, y, dialogWidth, dialogHeight);
    drawInnerPanel(x + 10, y + 41, 436, 192);
    drawSeparator(mainWindow, x + 11, y + 62, 434);
    // The caption label above reaches down over the line and erases itself from the background.
    saveToBackground(x + 11, y + 62, 434, 2);
    drawInnerPanel(x + 247, y + 237, 199, 32);
    drawCaption(mainWindow, list, idTitle, textOf(txt::ProjectSettings_528), titleFont);
    drawCaption(mainWindow, list, idCaption, textOf(txt::VideoPreferences), captionFont);
    drawRowLabel(list, idTemplateLabel, textOf(txt::VideoTemplate));
    drawRowLabel(list, idWidthLabel, textOf(txt::Width_538));
    drawRowLabel(list, idHeightLabel, textOf(txt::Height_539));
    drawRowLabel(list, idRateLabel, textOf(txt::FramesPerSecondFps));
    drawRowLabel(list, idFieldLabel, textOf(txt::FieldOrder));
    drawRowLabel(list, idAspectLabel, textOf(txt::PixelAspectRatio));
    drawControls(list);
    invalidateWindowRect(mainWindow, x, y, dialogWidth, dialogHeight);
  };
  drawDialog();
  modalDialogOpen = 1;
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::ProjectSettings, list);

  // A value outside the documented results; the released handler replaces it with 0 or 1.
  int32_t result = -2;
  // Only Ok and Cancel end this dialog; a quit request of the toolkit itself still must, or a
  // closed display would leave it waiting for ever. The view behind it is drawn only while the
  // main loop runs: the dialog also opens during the start-up, before the view exists.
  DialogLoop loop;
  loop.wait.quitRequested = toolkitQuitRequested;
  loop.wait.onTimer = [] {
    if (mainLoopRunning) renderViewBehindDialog();
  };
  // A quit gives the same result as Cancel, and nothing is written to the settings.
  loop.quitResult = 1;
  DialogEvents events;
  events.comboChosen = [&](const Control& c) {
    const int32_t chosen = selectedValueOf(list, idTemplate);
    // Only a choice in the template combo fills the other fields. The "own format" entry, 31,
    // fails the range test and leaves the size, rate, field order and aspect as they are.
    if (c.id == idTemplate && chosen >= 0 && chosen < ownFormatPreset) {
      // Row 11, for example, puts "1920" and "1080" into the fields and selects rate index 5 (25
      // fps), field order 0 and aspect 0.
      const VideoPreset& p = videoPresets[chosen];
      setNumberText(widthText, p.width);
      setNumberText(heightText, p.height);
      selectComboValue(list, idRate, p.frameRateIndex);
      selectComboValue(list, idFieldOrder, p.fieldOrder);
      selectComboValue(list, idAspect, p.pixelAspectKind);
    }
    drawDialog();
    flushWindow(mainWindow);
  };
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.kind == TextField) {
      // The limits enclose every template, whose widths run from 640 to 4096 and heights from 480
      // to 2304, so a chosen template is not altered here. Ok repeats the same limits; change both
      // places together.
      if (c.id == idWidth && clampField(widthText, 320, 4096)) redrawSettingsField(list, idWidth);
      if (c.id == idHeight && clampField(heightText, 240, 3072))
        redrawSettingsField(list, idHeight);
      flushWindow(mainWindow);
      return;
    }
    if (c.kind != Button) return;
    if (c.id == idOk) {
      // A field still being edited when Ok is pressed is held to its range all the same.
      clampField(widthText, 320, 4096);
      clampField(heightText, 240, 3072);
      settings.frameWidth = leadingDigits(widthText);
      settings.frameHeight = leadingDigits(heightText);
      settings.fieldOrder = selectedValueOf(list, idFieldOrder);
      settings.pixelAspectKind = selectedValueOf(list, idAspect);
      const int32_t rate = selectedValueOf(list, idRate);
      // The rate is taken from the table itself, which is why findVideoPreset can compare doubles
      // for equality. An index outside the table leaves the rate unchanged.
      if (rate >= 0 && rate < frameRateChoiceCount) settings.frameRate = frameRateChoices[rate];
      // Even an untouched combo can change the rate: a stored 23.98 is shown as its nearest entry,
      // 23.976, and Ok then writes that and rescales from 23.98 to 23.976.
      if (keepTiming == 0 && rateAtEntry != settings.frameRate)
        rescaleForFrameRate(rateAtEntry, settings.frameRate);
      result = 0;
    } else if (c.id == idCancel) {
      result = 1;
    }
  };
  runDialogLoop(list, result, loop, events);
  return close(result);
}
