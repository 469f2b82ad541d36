// The project mode choice.
#include "dialogs/mode_choice.h"

#include <new>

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
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "model/preferences.h"
#include "model/project_settings.h"

namespace {

// Asks one or two either-or questions in a modal dialog and stores the answers. selectProjectMode
// pushes an overlay and remembers the modal flag, makes the option pictures and controls, paints
// the panel and hands control to runDialogLoop. The released handler keeps the answers in two
// local variables, and only Ok copies them to the preferences and the project. Failure and normal
// end both leave through the close lambda, which undoes the opening steps.
constexpr int32_t pictureBytes = 116 * 116 * 3;

// The preferences' defaults of the next new project.
int32_t& newProjectEasyAssist() { return preferences.startDialogChoices[0]; }
int32_t& newProjectFlatMap() { return preferences.startDialogChoices[1]; }

// Owns 24 pictures, six states for each of four options, of 116 * 116 * 3 = 40368 bytes each. The
// option buttons are handed these pointers, and close frees the control list before the destructor
// runs at the end of selectProjectMode.
struct OptionImages {
  uint8_t* images[4][6] = {};
  bool make() {
    for (auto& set : images)
      for (uint8_t*& image : set) {
        // A failed allocation gives null instead of an exception. The slots not reached are still
        // null from the initialiser and delete[] accepts null, so the destructor can release a
        // half-filled set.
        image = new (std::nothrow) uint8_t[pictureBytes];
        if (!image) return false;
      }
    for (int32_t p = 0; p < 4; ++p) drawModePictureStates(p, images[p]);
    return true;
  }
  ~OptionImages() {
    for (auto& set : images)
      for (uint8_t* image : set) delete[] image;
  }
};

}  // namespace

int32_t selectProjectMode(int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t idOk = 100, idCancel = 101, idTitle = 103, idGuided = 104, idExpert = 105,
                    idGlobe = 106, idFlat = 107;
  const bool withExpert = dialogLinks.expertModeAvailable && *dialogLinks.expertModeAvailable;
  const int32_t height = withExpert ? 680 : 380;
  const int32_t x0 = dialogX(areaWidth, 527), y0 = dialogY(areaHeight, height);
  if (!withExpert) newProjectEasyAssist() = 1;
  // Stored values other than 0 become 1, so exactly one button of each pair matches when its start
  // state is compared below.
  int32_t mode = newProjectEasyAssist() ? 1 : 0;
  int32_t flat = newProjectFlatMap() ? 1 : 0;

  pushOverlay();
  hidePreviewWindow();
  const int32_t savedModal = modalDialogOpen;
  OptionImages pictures;
  ControlList* list = (mainWindow && pictures.make()) ? newControlList(20) : nullptr;
  // Also runs when there is no list, so the list steps are conditional and the rest is not. The
  // caption images are looked up by id in the list and must go before it; the option pictures
  // belong to OptionImages.
  auto close = [&](int32_t result) {
    if (list) {
      freeButtonImages(list, idOk);
      freeButtonImages(list, idCancel);
      freeControlList(list);
    }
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

  // The map question moves up to the first group's place when the mode is not asked.
  const int32_t mapTop = withExpert ? 296 : 0;
  // With both groups the lower one ends at 41 + 296 + 291 = 628 and the buttons start at 640; with
  // one it ends at 332 and they start at 340.
  const int32_t buttonY = height - 40;
  addLabel(list, x0 + 20, y0 + 8, 262, 26, TextLeft, idTitle);
  if (withExpert) {
    addOptionButton(list, x0 + 23, y0 + 73, 116, 116, 0, idGuided, mode == 1, 0, 2,
                    pictures.images[PictureGuided], nullptr);
    addOptionButton(list, x0 + 23, y0 + 205, 116, 116, 0, idExpert, mode == 0, 1, 2,
                    pictures.images[PictureExpert], nullptr);
  }
  addOptionButton(list, x0 + 23, y0 + 73 + mapTop, 116, 116, 0, idGlobe, flat == 0, 0, 2,
                  pictures.images[PictureGlobe], nullptr);
  addOptionButton(list, x0 + 23, y0 + 205 + mapTop, 116, 116, 0, idFlat, flat == 1, 1, 2,
                  pictures.images[PictureFlatMap], nullptr);
  addButton(list, x0 + 321, y0 + buttonY, 93, 24, Fade, idOk, nullptr, nullptr, nullptr, nullptr);
  addButton(list, x0 + 415, y0 + buttonY, 93, 24, Fade, idCancel, nullptr, nullptr, nullptr,
            nullptr);
  for (int32_t id : {idGuided, idExpert, idGlobe, idFlat, idOk, idCancel}) showControl(list, id, 1);
  buildCaptionButtonImages(list, idOk, textOf(txt::Ok_64));
  buildCaptionButtonImages(list, idCancel, textOf(txt::Cancel_65));

  drawDialogPanel(x0, y0, 527, height);
  const uint8_t* panel = panelColour();
  // A fifth of the font height is added as spacing: height 16 gives 16 + 3 = 19, so 126 / 19 = 6
  // lines and a limit of 114 pixels.
  const int32_t lineHeight = valueFont.height + valueFont.height / 5;
  // The two texts of a group have consecutive numbers. Each 128 pixel box lies 6 pixels outside
  // its 116 pixel button, so these offsets and those of addOptionButton must change together.
  auto group = [&](int32_t top, int32_t heading, int32_t firstText) {
    drawGroupBox(x0 + 10, y0 + top, 505, 291, panel[0], panel[1], panel[2]);
    drawText(mainWindow, textOf(heading), captionFont, x0 + 20, y0 + top + 7);
    for (int32_t k = 0; k < 2; ++k) {
      drawListBox(x0 + 17, y0 + top + 26 + 132 * k, 128, 128);
      // Whole lines only: the height limit is the box's 126 pixels rounded down to lines.
      drawWrappedText(textOf(firstText + k), valueFont, x0 + 158, y0 + top + 32 + 132 * k, 346,
                      126 / lineHeight * lineHeight, 0);
    }
  };
  if (withExpert) group(41, 987, 989);
  group(41 + mapTop, 988, 991);
  drawInnerPanel(x0 + 316, y0 + buttonY - 3, 199, 32);
  drawCaption(mainWindow, list, idTitle, textOf(txt::ModeSelection), titleFont);
  drawControlImage(mainWindow, list, idOk);
  drawControlImage(mainWindow, list, idCancel);
  modalDialogOpen = 1;
  drawControls(list);
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::ModeChoice, list);

  // Equals openResult, so the dialog stays open until Ok or Cancel gives it another value.
  int32_t result = 0;
  DialogLoop loop;
  loop.openResult = 0;
  // This dialog draws no frames of the view; the ticks only flush the hover fades.
  loop.wait.onTimer = nullptr;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent&) {
    switch (c.id) {
      case idGuided: mode = 1; break;
      case idExpert: mode = 0; break;
      case idGlobe: flat = 0; break;
      case idFlat: flat = 1; break;
      case idOk:
        if (!withExpert) mode = 1;
        newProjectEasyAssist() = mode;
        projectSettings.easyAssistMode = uint8_t(mode);
        newProjectFlatMap() = flat;
        projectSettings.flatMapMode = int16_t(flat);
        result = 1;
        break;
      case idCancel: result = 2; break;
      default: break;
    }
  };
  runDialogLoop(list, result, loop, events);
  return close(result);
}
