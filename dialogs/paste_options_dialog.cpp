// The camera-point "Copy & Paste" options: four groups of check boxes (camera point, camera
// position, camera view, sun position) over the bits of preferences.cameraPasteMask.
#include "dialogs/paste_options_dialog.h"

#include <new>

#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/dialog_pictures.h"
#include "gui/dialog_observer.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {


// The caption of each bit; the position captions read "Horizontal" and "Vertical" on a flat map.
int captionOfBit(int32_t bit) {
  static const int captions[12] = {120, 300, 302, 308, 309, 310, 311, 312, 313, 351, 352, 354};
  if (projectSettings.flatMapMode == 1 && bit == 3) return 305;
  if (projectSettings.flatMapMode == 1 && bit == 4) return 306;
  return captions[bit];
}

// While the camera track comes from Rovi Zidizo mode the camera points take no time of day
// from a paste, so the sun group is left out.
bool sunGroupShown() { return projectSettings.easyAssistMode == 0; }

// The twelve check boxes share one set of images, made once and kept for later openings.
uint8_t* const* sharedCheckImages() {
  static uint8_t* images[6] = {};
  static bool made = false;
  if (!made) {
    for (uint8_t*& image : images) {
      image = new (std::nothrow) uint8_t[28 * 24 * 3]();
      if (!image) return nullptr;
    }
    made = true;
  }
  return images;
}

}  // namespace

int32_t cameraPasteDialogHeight() { return sunGroupShown() ? 533 : 421; }

int32_t editCameraPasteOptions(int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t kWidth = 220;
  constexpr int32_t idOk = 100, idCancel = 101, idTitle = 1100, idFirstBox = 121;
  constexpr int32_t idFirstCaption = 1101, idFirstGroupCaption = 1113;
  const int32_t height = cameraPasteDialogHeight();
  const int32_t groups = sunGroupShown() ? 4 : 3;
  const int32_t x0 = dialogX(areaWidth, kWidth), y0 = dialogY(areaHeight, height);

  // This dialog hides the 3D window before its overlay level and shows it after.
  hidePreviewWindow();
  pushOverlay();
  const int32_t savedModal = modalDialogOpen;
  uint8_t* const* checkImages = sharedCheckImages();
  ControlList* list = (mainWindow && checkImages) ? newControlList(150) : nullptr;
  auto close = [&](int32_t result) {
    if (list) {
      freeButtonImages(list, idOk);
      freeButtonImages(list, idCancel);
      freeControlList(list);
    }
    modalDialogOpen = savedModal;
    popDialogOverlay(0);
    showPreviewWindow();
    if (mainWindow) mainWindow->fullRepaint = 1;
    return result;
  };
  if (!list) {
    showButtonInitError();
    return close(-1);
  }

  const uint32_t mask = uint32_t(preferences.cameraPasteMask);
  addLabel(list, x0 + 20, y0 + 8, 262, 26, TextLeft, idTitle);
  for (int32_t g = 0; g < groups; ++g) {
    const int32_t top = 41 + 112 * g;
    addLabel(list, x0 + 20, y0 + top + 4, 161, 19, TextLeft, idFirstGroupCaption + g);
    for (int32_t r = 0; r < 3; ++r) {
      const int32_t bit = 3 * g + r;
      addToggle(list, x0 + 20, y0 + top + 24 + 28 * r, 28, 24, Fade, idFirstBox + bit,
                (mask >> bit) & 1, checkImages, nullptr);
      showControl(list, idFirstBox + bit, 1);
      addLabel(list, x0 + 60, y0 + top + 26 + 28 * r, 161, 23, TextLeft, idFirstCaption + bit);
    }
  }
  addButton(list, x0 + 12, y0 + height - 40, 93, 24, Fade, idOk, nullptr, nullptr, nullptr, nullptr);
  addButton(list, x0 + 106, y0 + height - 40, 93, 24, Fade, idCancel, nullptr, nullptr, nullptr,
            nullptr);
  showControl(list, idOk, 1);
  showControl(list, idCancel, 1);
  buildIconToggleImages(list, idFirstBox, checkBoxPictures(), 8);
  buildCaptionButtonImages(list, idOk, textOf(txt::Ok_64));
  buildCaptionButtonImages(list, idCancel, textOf(txt::Cancel_65));

  drawDialogPanel(x0, y0, kWidth, height);
  const uint8_t* panel = panelColour();
  for (int32_t g = 0; g < groups; ++g)
    drawGroupBox(x0 + 10, y0 + 41 + 112 * g, 198, 108, panel[0], panel[1], panel[2]);
  drawInnerPanel(x0 + 5, y0 + height - 44, 203, 32);
  drawCaption(mainWindow, list, idTitle, textOf(txt::CopyPaste), titleFont);
  for (int32_t g = 0; g < groups; ++g)
    drawCaption(mainWindow, list, idFirstGroupCaption + g, textOf(918 + g), captionFont);
  for (int32_t bit = 0; bit < 3 * groups; ++bit)
    drawCaption(mainWindow, list, idFirstCaption + bit, textOf(captionOfBit(bit)), valueFont);
  drawControlImage(mainWindow, list, idOk);
  drawControlImage(mainWindow, list, idCancel);
  // The main loop's view stays out of the way while this dialog runs.
  modalDialogOpen = 0;
  drawControls(list);
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::CameraPasteOptions, list);

  int32_t result = -2;
  DialogLoop loop;
  // This dialog draws no frames of the view; the ticks only flush the hover fades.
  loop.wait.onTimer = nullptr;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.id >= idFirstBox && c.id < idFirstBox + 3 * groups) {
      const uint32_t bit = 1u << (c.id - idFirstBox);
      uint32_t m = uint32_t(preferences.cameraPasteMask);
      m = c.value == 1 ? (m | bit) : (m & ~bit);
      preferences.cameraPasteMask = int32_t(m);
    } else if (c.id == idOk) {
      result = 0;
    } else if (c.id == idCancel) {
      result = 1;
    }
  };
  runDialogLoop(list, result, loop, events);
  return close(result);
}
