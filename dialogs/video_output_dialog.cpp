// The video output settings dialog.
#include "dialogs/video_output_dialog.h"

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
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"

namespace {

// Edits the video output preferences through a working copy. editVideoOutputSettings fills work
// from the preferences, creates the controls of all output kinds together, and lets
// buildOptionArea show those of the chosen kind and applyEnabling grey out what is switched off.
// While runDialogLoop runs, the event handlers and the knob callbacks change work, and Ok copies
// it back into the preferences. The callbacks receive no dialog pointer, so work, openList and the
// origin are shared at file level, which allows one open dialog at a time.
constexpr int32_t dialogWidth = 436, dialogHeight = 448;

// The numbers from idThreshold to idPowerPlus (103 to 108) must stay consecutive and hold nothing
// else, because applyEnabling walks them as a range. A new id placed in between would be greyed
// out together with deinterlacing.
enum : int32_t {
  idOk = 100, idCancel = 101, idDeinterlace = 102, idThreshold = 103, idThresholdMinus = 104,
  idThresholdPlus = 105, idPower = 106, idPowerMinus = 107, idPowerPlus = 108, idKind = 203,
  idImageFormat = 210, idImageFrames = 211, idJpeg = 212, idJpegMinus = 213, idJpegPlus = 214,
  idOptionsCaption = 215, idWmvQuality = 220, idMovieCodec = 221, idMovieQuality = 222,
  idStereo = 300, idEye = 301, idEyeMinus = 302, idEyePlus = 303, idTitle = 1100,
  idDeinterlaceLabel = 1101, idThresholdLabel = 1102, idThresholdValue = 1103,
  idPowerLabel = 1104, idPowerValue = 1105, idDeinterlaceCaption = 1106, idFurtherCaption = 1202,
  idKindLabel = 1203, idOption1 = 1210, idOption2 = 1211, idOption3 = 1212, idJpegValue = 1213,
  idStereoLabel = 1300, idEyeLabel = 1301, idEyeValue = 1302, idStereoCaption = 1303
};

// The knob rows: the knob 200 pixels into the dialog, its value label 120 further.
const DialogKnobRow kJpegRow = {idJpeg, idJpegMinus, idJpegPlus, idJpegValue};
const DialogKnobRow kThresholdRow = {idThreshold, idThresholdMinus, idThresholdPlus,
                                     idThresholdValue};
const DialogKnobRow kPowerRow = {idPower, idPowerMinus, idPowerPlus, idPowerValue};
const DialogKnobRow kEyeRow = {idEye, idEyeMinus, idEyePlus, idEyeValue};
// The release handler looks up minus and plus buttons in this table, so a new knob row has to be
// added here as well or its two buttons will not step the knob.
const DialogKnobRow kKnobRows[] = {kJpegRow, kThresholdRow, kPowerRow, kEyeRow};

void addKnobRow(ControlList* list, const DialogKnobRow& row, int32_t x, int32_t knobY,
                int32_t minimum, int32_t maximum, int32_t value, KnobCallback onChange) {
  addDialogKnobRow(list, row, x + 200, knobY, minimum, maximum, value, onChange,
                   {x + 320, knobY + 2, 93, 23});
}

// The working copies while the dialog is open.
struct Working {
  // kind uses the numbering of the stored preference, 0 to 7, and not the row of the combo box,
  // which is 3 lower when the project is not DV capable.
  int32_t kind, imageFormat, fullFrames, jpegQuality;
  int16_t wmvQuality, movieCodec, movieQuality, deinterlaceOn, threshold, power, stereo;
  int32_t eyeDistance;
};
Working work;
// Null while no dialog is open. A knob callback then still stores its value but draws nothing.
ControlList* openList = nullptr;
// The dialog's top left corner in the main window, kept because buildOptionArea runs again each
// time another output kind is chosen.
int32_t originX = 0, originY = 0;

void redrawKnobLabel(int32_t labelId, int32_t textNumber, int32_t value) {
  if (openList) drawValueNumber(openList, labelId, textNumber, value);
}

// Shows the option controls of the output kind and their captions.
void buildOptionArea(bool dvCapable) {
  ControlList* list = openList;
  // Everything is hidden first, since the kinds reuse the same places: a control left over from
  // the previous kind would lie on top of the new one.
  for (int32_t id : {idImageFormat, idImageFrames, idJpeg, idJpegMinus, idJpegPlus, idJpegValue,
                     idWmvQuality, idMovieCodec, idMovieQuality})
    showControl(list, id, 0);
  (void)dvCapable;
  // Back to the group box as drawn (the background image holds it), captions included.
  tintRect(mainWindow, originX + 20, originY + 120, 396, 84, 0, 0, 0, 0);
  for (int32_t id : {idOption1, idOption2, idOption3}) drawRowLabel(list, id, u"");
  const int32_t x = originX, y = originY;
  // Kind 7 has the image options, 5 the QuickTime ones and 6 the WMV quality; every other kind
  // gets a line of text instead of controls.
  if (work.kind == 7) {
    for (int32_t id : {idImageFormat, idImageFrames, idJpeg, idJpegMinus, idJpegPlus, idJpegValue})
      showControl(list, id, 1);
    drawRowLabel(list, idOption1, textOf(txt::ImageFormat));
    drawRowLabel(list, idOption2, textOf(txt::SaveImagesAs));
    drawRowLabel(list, idOption3, textOf(txt::JPEGQuality));
    redrawKnobLabel(idJpegValue, 463, work.jpegQuality);
    // The quality knob is usable for image format 1 alone. The comboChosen handler applies the
    // same rule when the format changes, so the two places must agree.
    const int32_t off = work.imageFormat == 1 ? 0 : 1;
    for (int32_t id : {idJpeg, idJpegMinus, idJpegPlus}) setControlDisabled(list, id, off);
  } else if (work.kind == 5) {
    showControl(list, idMovieCodec, 1);
    showControl(list, idMovieQuality, 1);
    drawRowLabel(list, idOption1, textOf(txt::QuicktimeCodec));
    drawRowLabel(list, idOption2, textOf(txt::QuicktimeQuality));
  } else if (work.kind == 6) {
    showControl(list, idWmvQuality, 1);
    drawRowLabel(list, idOption1, textOf(txt::WMVQuality));
  } else {
    drawText(mainWindow, textOf(txt::NoFurtherOptionsAvailable), valueFont, x + 20, y + 129);
  }
  drawControls(list);
}

// Greys out the threshold and power rows unless deinterlacing is on, and the eye distance row
// while the stereo mode is 0. It leaves the values in work alone, so Ok stores them even when
// their row is disabled. Call it after each change of work.deinterlaceOn or work.stereo.
void applyEnabling() {
  const int32_t deinterlaceOff = work.deinterlaceOn == 1 ? 0 : 1;
  for (int32_t id = idThreshold; id <= idPowerPlus; ++id)
    setControlDisabled(openList, id, deinterlaceOff);
  const int32_t stereoOff = work.stereo == 0 ? 1 : 0;
  for (int32_t id : {idEye, idEyeMinus, idEyePlus}) setControlDisabled(openList, id, stereoOff);
}

}  // namespace

bool projectIsDvCapable(const ProjectSettings& s) {
  // The rates are compared exactly: a project at 30000/1001, about 29.97003, does not count as DV,
  // although it may be displayed as 29.97.
  return s.frameWidth == 720 &&
         ((s.frameHeight == 576 && s.frameRate == 25.0) || (s.frameHeight == 480 && s.frameRate == 29.97));
}

// Changes the working copy only, as the other knob callbacks do, so Cancel drops the new value.
void onJpegQualityKnob(Control*, int32_t, int32_t value) {
  work.jpegQuality = value;
  redrawKnobLabel(idJpegValue, 463, value);
}

void onDeinterlaceThresholdKnob(Control*, int32_t, int32_t value) {
  // The knob's range of 1 to 100 fits into 16 bits, so the cast loses nothing.
  work.threshold = int16_t(value);
  redrawKnobLabel(idThresholdValue, 463, value);
}

void onDeinterlacePowerKnob(Control*, int32_t, int32_t value) {
  work.power = int16_t(value);
  redrawKnobLabel(idPowerValue, 463, value);
}

void onEyeDistanceKnob(Control*, int32_t, int32_t value) {
  work.eyeDistance = value;
  redrawKnobLabel(idEyeValue, 468, value);
}

int32_t editVideoOutputSettings(Preferences& prefs, int32_t, int32_t areaWidth, int32_t areaHeight) {
  const int32_t savedModal = openDialog();
  const int32_t x = dialogX(areaWidth, dialogWidth), y = dialogY(areaHeight, dialogHeight);
  originX = x;
  originY = y;
  // Corrected in the preferences themselves, and to the first codec instead of the nearest: 9
  // becomes 0, where a clamp would give 3. Negative values are caught too.
  if (prefs.movieCodec >= 4 || prefs.movieCodec < 0) prefs.movieCodec = 0;
  const bool dv = projectIsDvCapable(projectSettings);
  // Working copies, kept inside the ranges the controls can show.
  auto clampTo = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
  work.kind = clampTo(prefs.videoOutputFormat, 0, 7);
  // Kinds 0 to 2 are offered to DV capable projects only. A stored 2 becomes 4 here; otherwise the
  // short list would be asked for row 2 - 3 = -1.
  if (!dv && work.kind <= 2) work.kind = 4;
  work.imageFormat = clampTo(prefs.imageFormat, 0, 6);
  work.fullFrames = clampTo(prefs.fullFrameImages, 0, 1);
  // A value outside the range moves to the nearest limit, so 0 becomes 1 and 250 becomes 100. Ok
  // then stores the corrected value even if the user touched nothing.
  work.jpegQuality = clampTo(prefs.jpegQuality, 1, 100);
  work.wmvQuality = int16_t(clampTo(prefs.wmvQuality, 0, 5));
  work.movieCodec = prefs.movieCodec;
  work.movieQuality = int16_t(clampTo(prefs.movieBitRate, 0, 5));
  // Only element 1 of the array is read and written by this dialog; any non-zero value counts as
  // on.
  work.deinterlaceOn = prefs.deinterlaceEnabled[1] ? 1 : 0;
  work.threshold = int16_t(clampTo(prefs.deinterlaceThreshold, 1, 100));
  work.power = int16_t(clampTo(prefs.deinterlaceStrength, 1, 100));
  work.stereo = int16_t(clampTo(prefs.stereoMode, 0, 4));
  work.eyeDistance = clampTo(prefs.eyeDistance, 0, 1000);

  ControlList* list = newDialogList(50);
  // Every way out after openDialog passes through here, so the saved modal state is handed back
  // even when no control list could be made.
  auto close = [&](int32_t result) {
    closeDialog(list, savedModal);
    openList = nullptr;
    return result;
  };
  if (!list) return close(-1);
  // Needed before the drawing below: redrawKnobLabel does nothing without it, and buildOptionArea
  // and applyEnabling work on this list.
  openList = list;
  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idTitle);
  addGroupCaption(list, x + 20, y + 45, idOptionsCaption);
  addRowLabel(list, x + 20, y + 67, idKindLabel);
  if (dv)
    addItemCombo(list, x + 200, y + 65, 215, idKind, work.kind, textOf(txt::DVRawAVIDVTypeList), 8);
  else
    addItemCombo(list, x + 200, y + 65, 215, idKind, work.kind - 3, textOf(txt::AVIVideoForAVIDirectShowList), 5);
  addGroupCaption(list, x + 20, y + 101, idFurtherCaption);
  addRowLabel(list, x + 20, y + 123, idOption1);
  addRowLabel(list, x + 20, y + 151, idOption2);
  addRowLabel(list, x + 20, y + 179, idOption3);
  // The image format, WMV quality and codec boxes all sit at y + 121, and the image frames and
  // movie quality boxes both at y + 149. This works because buildOptionArea never shows two of
  // them in one place.
  addItemCombo(list, x + 200, y + 121, 215, idImageFormat, work.imageFormat, textOf(txt::BMPJPEGList), 7);
  addItemCombo(list, x + 200, y + 149, 215, idImageFrames, work.fullFrames, textOf(txt::HalfFramesFullFramesList), 2);
  addKnobRow(list, kJpegRow, x, y + 177, 1, 100, work.jpegQuality, onJpegQualityKnob);
  addItemCombo(list, x + 200, y + 121, 215, idWmvQuality, work.wmvQuality, textOf(txt::VeryLowLowList), 6);
  addItemCombo(list, x + 200, y + 121, 215, idMovieCodec, work.movieCodec, textOf(txt::PRORESMJPEGList), 4);
  addItemCombo(list, x + 200, y + 149, 215, idMovieQuality, work.movieQuality, textOf(txt::VeryLowLowList), 6);
  addGroupCaption(list, x + 20, y + 213, idDeinterlaceCaption);
  addRowLabel(list, x + 20, y + 235, idDeinterlaceLabel);
  addCaptionToggle(list, x + 200, y + 233, 215, idDeinterlace, work.deinterlaceOn, textOf(txt::Off_83),
                   textOf(txt::On_82));
  addRowLabel(list, x + 20, y + 263, idThresholdLabel);
  addKnobRow(list, kThresholdRow, x, y + 261, 1, 100, work.threshold, onDeinterlaceThresholdKnob);
  addRowLabel(list, x + 20, y + 291, idPowerLabel);
  addKnobRow(list, kPowerRow, x, y + 289, 1, 100, work.power, onDeinterlacePowerKnob);
  addGroupCaption(list, x + 20, y + 325, idStereoCaption);
  addRowLabel(list, x + 20, y + 347, idStereoLabel);
  addItemCombo(list, x + 200, y + 345, 215, idStereo, work.stereo, textOf(txt::OffSideBySideList), 5);
  addRowLabel(list, x + 20, y + 375, idEyeLabel);
  addKnobRow(list, kEyeRow, x, y + 373, 0, 1000, work.eyeDistance, onEyeDistanceKnob);
  addCaptionButton(list, x + 230, y + 409, idOk, textOf(txt::Ok_64));
  addCaptionButton(list, x + 324, y + 409, idCancel, textOf(txt::Cancel_65));
  // Only controls that do not depend on the output kind are switched on here; the option controls
  // are left to buildOptionArea.
  for (int32_t id : {idKind, idOk, idCancel, idDeinterlace, idThreshold, idThresholdMinus,
                     idThresholdPlus, idPower, idPowerMinus, idPowerPlus, idStereo, idEye,
                     idEyeMinus, idEyePlus, idThresholdValue, idPowerValue, idEyeValue})
    showControl(list, id, 1);

  drawDialogPanel(x, y, dialogWidth, dialogHeight);
  const uint8_t* panel = panelColour();
  drawGroupBox(x + 10, y + 41, 414, 52, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 97, 414, 108, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 209, 414, 108, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 321, 414, 80, panel[0], panel[1], panel[2]);
  drawInnerPanel(x + 225, y + 405, 199, 32);
  drawCaption(mainWindow, list, idTitle, textOf(txt::VideoOutputSettings), titleFont);
  drawGroupCaption(list, idOptionsCaption, textOf(txt::SelectionOfVideoOutputFormat));
  drawGroupCaption(list, idFurtherCaption, textOf(txt::FurtherOptionsForSelectedVideoOutput));
  drawGroupCaption(list, idDeinterlaceCaption, textOf(txt::DeInterlaceSettings));
  drawGroupCaption(list, idStereoCaption, textOf(txt::Stereo3DSettings));
  drawRowLabel(list, idKindLabel, textOf(txt::VideoFormat));
  drawRowLabel(list, idDeinterlaceLabel, textOf(txt::DeInterlace_659));
  drawRowLabel(list, idThresholdLabel, textOf(txt::Threshold_661));
  drawRowLabel(list, idPowerLabel, textOf(txt::Power));
  drawRowLabel(list, idStereoLabel, textOf(txt::Stereo3DMode));
  drawRowLabel(list, idEyeLabel, textOf(txt::EyeDistance_665));
  // The callbacks draw these numbers when a knob moves, so the first values are drawn by hand. The
  // JPEG number is missing here because buildOptionArea draws it, and only for kind 7.
  redrawKnobLabel(idThresholdValue, 463, work.threshold);
  redrawKnobLabel(idPowerValue, 463, work.power);
  redrawKnobLabel(idEyeValue, 468, work.eyeDistance);
  buildOptionArea(dv);
  // Runs before showDialog, so that rows which are switched off already look disabled when the
  // dialog appears.
  applyEnabling();
  showDialog(list, DialogKind::VideoOutput);

  // Means that there is no answer yet. The handlers capture this variable by reference and
  // runDialogLoop is given the same one, so setting it to 0 or 1 in a handler is how Ok and Cancel
  // reach the loop.
  int32_t result = -2;
  DialogEvents events;
  events.comboChosen = [&](const Control& c) {
    const int32_t value = selectedValueOf(list, c.id);
    switch (c.id) {
      case idKind:
        // Reverses the shift made when the box was filled: row 2 of the short list is kind 5,
        // which brings up the QuickTime options. The option area is rebuilt because each kind has
        // its own controls.
        work.kind = dv ? value : value + 3;
        buildOptionArea(dv);
        flushWindow(mainWindow);
        break;
      case idImageFormat:
        work.imageFormat = value;
        for (int32_t id : {idJpeg, idJpegMinus, idJpegPlus})
          setControlDisabled(list, id, value == 1 ? 0 : 1);
        break;
      case idImageFrames: work.fullFrames = value; break;
      case idWmvQuality: work.wmvQuality = int16_t(value); break;
      case idMovieCodec: work.movieCodec = int16_t(value); break;
      case idMovieQuality: work.movieQuality = int16_t(value); break;
      case idStereo:
        work.stereo = int16_t(value);
        // Only the change between mode 0 and the others matters here: it locks or frees the eye
        // distance row.
        applyEnabling();
        break;
      default: break;
    }
    flushWindow(mainWindow);
  };
  events.released = [&](const Control& c, const GuiEvent&) {
    // Handled ahead of the button test, which would otherwise discard the toggle's release.
    if (c.kind == Toggle && c.id == idDeinterlace) {
      work.deinterlaceOn = int16_t(controlValueOf(list, idDeinterlace));
      applyEnabling();
      flushWindow(mainWindow);
      return;
    }
    if (c.kind != Button) return;
    // The small minus and plus controls are buttons too, so they are tried first. Ok and Cancel
    // belong to no knob row and go on to the switch.
    if (stepDialogKnobRow(list, kKnobRows, c.id)) {
      flushWindow(mainWindow);
      return;
    }
    switch (c.id) {
      case idOk:
        // All twelve values are written, including options of kinds that are not selected: a JPEG
        // quality set under kind 7 is kept even if the user then changes to kind 6 and presses Ok.
        prefs.videoOutputFormat = work.kind;
        prefs.imageFormat = work.imageFormat;
        prefs.fullFrameImages = work.fullFrames;
        prefs.jpegQuality = work.jpegQuality;
        prefs.wmvQuality = work.wmvQuality;
        prefs.movieCodec = work.movieCodec;
        prefs.movieBitRate = work.movieQuality;
        prefs.deinterlaceEnabled[1] = work.deinterlaceOn;
        prefs.deinterlaceThreshold = work.threshold;
        prefs.deinterlaceStrength = work.power;
        prefs.stereoMode = work.stereo;
        prefs.eyeDistance = work.eyeDistance;
        result = 0;
        break;
      case idCancel: result = 1; break;
      default: break;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, DialogLoop(), events);
  // The result is passed through close, which also clears openList, so a later knob callback
  // cannot draw into the closed dialog.
  return close(result);
}
