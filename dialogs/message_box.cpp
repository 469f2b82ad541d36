// The themed message box.
#include "dialogs/message_box.h"

#include <cstring>

#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/dialog_pictures.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"

std::u16string lastMessageBoxText;

namespace {

// The size of a box whose text is at most 100 pixels high.
constexpr int32_t boxWidth = 460, boxHeight = 223;

// What the text needs beyond 100 pixels: a height of 100 gives 0, 160 gives 60.
int32_t extraHeight(const char16_t* text) {
  const int32_t t = wrappedTextHeight(text);
  return t >= 100 ? t - 100 : 0;
}

}  // namespace

void messageBoxRect(const char16_t* text, int32_t areaWidth, int32_t areaHeight, int32_t& x,
                    int32_t& y, int32_t& width, int32_t& height) {
  const int32_t e = extraHeight(text);
  width = boxWidth;
  height = boxHeight + e;
  x = dialogX(areaWidth, boxWidth);
  // Centres the grown box. With an area height of 1000 and 60 extra pixels, the box is 283 high
  // and starts at (1000 - 60 - 223) / 2 = 358.
  y = (areaHeight - e - boxHeight) / 2;
}

// Builds the controls, paints the box, runs the event loop and undoes everything in `close`, which
// every exit goes through. The overlay, the preview window and the modal flag are changed before
// the list exists, so a failed build needs `close` as well.
int32_t showMessageBox(const char16_t* text, int32_t flags, int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t idFirst = 100, idSecond = 101, idThird = 102, idTitle = 103, idCheck = 104;
  if (!text) text = u"";
  lastMessageBoxText = text;
  pushOverlay();
  hidePreviewWindow();
  const int32_t savedModal = modalDialogOpen;

  // The three-button bit wins over the two-button bit; with neither there is one button.
  const int32_t buttons = (flags & MessageThreeButtons) ? 3 : (flags & MessageTwoButtons) ? 2 : 1;
  const bool withCheck = (flags & MessageDoNotShowAgain) != 0;
  // Starts as null pointers, so `close` can delete all six even when only some, or none, were
  // allocated.
  uint8_t* checkImages[6] = {};

  auto close = [&](ControlList* list, int32_t result) {
    if (list) {
      // Button images are found through the list and go before it. Only the buttons that were made
      // are asked for.
      freeButtonImages(list, idFirst);
      if (buttons >= 2) freeButtonImages(list, idSecond);
      if (buttons == 3) freeButtonImages(list, idThird);
      freeControlList(list);
    }
    for (uint8_t* image : checkImages) delete[] image;
    modalDialogOpen = savedModal;
    if ((flags & MessageRepaintAll) && mainWindow) mainWindow->fullRepaint = 1;
    showPreviewWindow();
    popDialogOverlay((flags & MessageKeepOverlay) ? 1 : 0);
    return result;
  };

  ControlList* list = mainWindow ? newControlList(10) : nullptr;
  if (!list) {
    showButtonInitError();
    return close(list, MessageFailed);
  }
  const int32_t textHeight = wrappedTextHeight(text);
  // The same growth as in extraHeight; the two must agree, or the button row would leave the box
  // that messageBoxRect sizes.
  const int32_t e = textHeight >= 100 ? textHeight - 100 : 0;
  int32_t x, y, w, h;
  messageBoxRect(text, areaWidth, areaHeight, x, y, w, h);
  const int32_t rowY = y + 184 + e;

  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idTitle);
  // Only the first `buttons` entries are set, and the loop below reads no further.
  const char16_t* captions[3];
  if (buttons == 3) {
    captions[0] = textOf(txt::Yes);
    captions[1] = textOf(txt::No);
    captions[2] = textOf(txt::Cancel_65);
  } else if (buttons == 2) {
    captions[0] = textOf((flags & MessageYesNo) ? txt::Yes : txt::Ok_64);
    captions[1] = textOf((flags & MessageYesNo) ? txt::No : txt::Cancel_65);
  } else {
    captions[0] = textOf((flags & MessageOk) ? txt::Ok_64 : txt::Retry);
  }
  // Right-aligned with a step of 94, so the last button always stands at x + 348: 160 + 188, 254 +
  // 94 or 348.
  const int32_t firstX = buttons == 3 ? x + 160 : buttons == 2 ? x + 254 : x + 348;
  for (int32_t b = 0; b < buttons; ++b) {
    addButton(list, firstX + 94 * b, rowY, 93, 24, Fade, idFirst + b, nullptr, nullptr, nullptr,
              nullptr);
    showControl(list, idFirst + b, 1);
    buildCaptionButtonImages(list, idFirst + b, captions[b]);
  }
  if (withCheck) {
    for (uint8_t*& image : checkImages) {
      // Room for a 28 by 24 picture with three bytes per pixel. The nothrow form gives null on
      // failure, and `close` then frees the images made so far.
      image = new (std::nothrow) uint8_t[28 * 24 * 3];
      if (!image) return close(list, MessageFailed);
    }
    addToggle(list, x + 17, rowY, 28, 24, Fade, idCheck, 0, checkImages, nullptr);
    showControl(list, idCheck, 1);
    buildIconToggleImages(list, idCheck, checkBoxPictures(), 8);
  }

  // Outer panel, message panel, button strip, icon frame and icon.
  drawDialogPanel(x, y, boxWidth, boxHeight + e);
  drawInnerPanel(x + 10, y + 41, 438, 136 + e);
  if (withCheck)
    drawInnerPanel(x + 10, y + 181 + e, 438, 32);
  else if (buttons == 3)
    drawInnerPanel(x + 155, y + 181 + e, 293, 32);
  else if (buttons == 2)
    drawInnerPanel(x + 249, y + 181 + e, 199, 32);
  else
    drawInnerPanel(x + 343, y + 181 + e, 105, 32);
  drawListBox(x + 17, y + 47, 101, 101);
  // Information wins over warning, and neither means error. The same number picks the icon and the
  // title text, 510 to 512.
  const int32_t kind = (flags & MessageInformation) ? 0 : (flags & MessageWarning) ? 1 : 2;
  blitImage(mainWindow, messageIcons[kind], x + 34, y + 61, 68, 73, BlitRgb, nullptr);
  drawCaption(mainWindow, list, idTitle, textOf(510 + kind), titleFont);
  if (withCheck) drawText(mainWindow, textOf(txt::DoNotShowAgain), valueFont, x + 47, y + 192 + e);
  drawWrappedText(text, valueFont, x + 137, y + 51, 295, textHeight, 0);
  for (int32_t b = 0; b < buttons; ++b) drawControlImage(mainWindow, list, idFirst + b);

  modalDialogOpen = 1;
  drawControls(list);
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::MessageBox, list);

  // 0 can mean "still open" because every answer is non-zero; openResult has to match it.
  int32_t result = 0;
  DialogLoop loop;
  loop.openResult = 0;
  loop.quitResult = MessageFailed;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.kind != Button) return;
    // The tick counts only with the first button: 1 + 8 = 9. The second and third give plain 2 and
    // 4 even when the box is ticked.
    if (c.id == idFirst)
      result = (withCheck && controlValueOf(list, idCheck) == 1) ? 9 : 1;
    else if (c.id == idSecond)
      result = 2;
    else if (c.id == idThird)
      result = 4;
  };
  runDialogLoop(list, result, loop, events);
  return close(list, result);
}
