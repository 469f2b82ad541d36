// The start screen.
#include "dialogs/start_screen.h"

#include <FreeImage.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_pictures.h"
#include "dialogs/promotion.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/error_box.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/view_lock.h"
#include "platform/folders.h"
#include "platform/hook_registry.h"
#include "platform/paths.h"
#include "platform/system_language.h"

// Runs the start screen on its own thread, from launch to the stored answer. launchStartScreen
// resets the shared flags and starts runStartScreen, which loads the first picture, creates the
// window and hands it to runWindow, whose event loop ends with the answer kept in startChoice. The
// loading side reports through startStatusText, startStatusPending and startScreenReady, which the
// loop polls on each wake-up, while the slideshow is reached through the hooks in
// startScreenPromotion. The window is destroyed after the promotion has been joined, and
// startScreenRunning drops to 0 last of all, which is what waitForStartScreenEnd polls.
std::atomic<int32_t> startChoice{0};
std::atomic<int32_t> startScreenReady{0};
std::atomic<const char16_t*> startStatusText{nullptr};
std::atomic<int32_t> startStatusPending{0};
std::atomic<int32_t> promoStop{0};
std::atomic<GuiWindow*> startScreenWindow{nullptr};
uint8_t promoPicture[promoPictureWidth * promoPictureHeight * 4];
bool (*openSlideLink)(const std::string& link) = openWebLink;

namespace {
std::atomic<int32_t> startScreenRunning{0};
}

namespace {

void noPromotion() {}
std::string noLink() { return std::string(); }
// Stays 0, so the loop's exchange finds no new picture until a real slideshow replaces the hooks.
std::atomic<int32_t> noPictureWaiting{0};

constexpr int32_t screenWidth = 680, screenHeight = 578;
// The 640 x 480 picture ends at 658, 525, which leaves a 4 pixel margin on each side inside the
// box drawn at 14, 41 with size 648 x 488.
constexpr int32_t pictureX = 18, pictureY = 45;

// The status strip under the picture, where the buttons appear later.
void clearStatusStrip(GuiWindow* w) {
  fillRect(w, 20, 544, 640, 24, themeColour[0], themeColour[1], themeColour[2]);
  invalidateWindowRect(w, 20, 544, 640, 24);
}

void drawPromoPicture(GuiWindow* w) {
  blitImage(w, promoPicture, pictureX, pictureY, promoPictureWidth, promoPictureHeight, BlitBgra,
            nullptr);
}

// The body of the thread once its window exists; returns the answer.
int32_t runWindow(GuiWindow* w) {
  constexpr int32_t idNew = 100, idOpen = 101, idLast = 102, idTitle = 103, idPicture = 104,
                    idClose = 105;
  ControlList* list = newControlList(10);
  if (!list) {
    showErrorBox(w, textOf(txt::ErrorCannotInitButtons), textOf(txt::FreeSomeMemoryAndTryAgain_4), textOf(txt::EmptyLine), textOf(txt::EmptyLine));
    return StartFailure;
  }
  // Published for code outside this function; it goes back to null before the list is freed, so
  // nobody is left with a dangling pointer.
  startScreenControls = list;
  addLabel(list, 20, 8, 262, 27, TextLeft, idTitle);
  uint8_t* const* close = closeButtonPictures();
  addButton(list, 644, 6, 23, 20, Fade, idClose, close[0], close[1], close[2], nullptr);
  addButton(list, 462, 540, 200, 24, Fade, idNew, nullptr, nullptr, nullptr, nullptr);
  addButton(list, 239, 540, 200, 24, Fade, idOpen, nullptr, nullptr, nullptr, nullptr);
  addButton(list, 16, 540, 200, 24, Fade, idLast, nullptr, nullptr, nullptr, nullptr);
  addArea(list, pictureX, pictureY, promoPictureWidth, promoPictureHeight, 0, idPicture);
  // The three start buttons are not switched on here: the loop shows them once startScreenReady is
  // 1, so no project can be chosen while loading still runs.
  showControl(list, idPicture, 1);
  showControl(list, idClose, 1);
  buildStartButtonImages(idNew, textOf(txt::CreateNewProject_909));
  buildStartButtonImages(idOpen, textOf(txt::OpenExistingProject));
  buildStartButtonImages(idLast, textOf(txt::OpenLastProject));

  const uint8_t* pieces[8];
  frame36.clockwise(pieces);
  drawPanel(w, 0, 0, screenWidth, screenHeight, 36, themeColour[0], themeColour[1],
            themeColour[2], 255, 3, pieces);
  fillRect(w, 0, 32, screenWidth, screenHeight - 32, themeColour[0], themeColour[1],
           themeColour[2]);
  // Refills the array the window frame was drawn from, so drawPanel has to come first.
  box8.clockwise(pieces);
  drawBox(w, 14, 41, 648, 488, 8, listFillColour[0], listFillColour[1], listFillColour[2], 1,
          pieces);
  drawPromoPicture(w);
  drawControlImage(w, list, idClose);
  drawCaption(w, list, idTitle, textOf(txt::TrelvanaIsStarting), titleFont);
  invalidateWindowRect(w, 0, 0, screenWidth, screenHeight);
  flushWindow(w);
  // Comes after the start picture has been drawn, because the promotion thread puts its slides
  // into the same promoPicture buffer.
  startScreenPromotion.start();
  notifyWindowShown(DialogKind::StartScreen, w);

  bool buttonsShown = false;
  int32_t answer = 0;
  GuiEvent event;
  // The screen's own window, before any view exists; every event comes back, timer ticks
  // included, so that what the start-up thread reports is shown without waiting for input.
  DialogWait wait;
  wait.window = w;
  wait.quitRequested = dialogQuitRequested;
  wait.everyEvent = true;
  while (answer == 0) {
    // A failed wait ends the screen as StartFailure; StartQuit comes from the close button alone.
    if (!waitForDialogEvent(list, event, wait)) {
      answer = StartFailure;
      break;
    }
    if (!buttonsShown && startScreenReady.load() == 1) {
      buttonsShown = true;
      for (int32_t id : {idNew, idOpen, idLast}) showControl(list, id, 1);
      // The strip covers y 544 to 568 and the buttons 540 to 564, so it is wiped before they are
      // drawn; the other order would cut most of each button away.
      clearStatusStrip(w);
      for (int32_t id : {idNew, idOpen, idLast}) drawControlImage(w, list, id);
      flushWindow(w);
    }
    if (startStatusPending.load() == 1) {
      // Cleared before the text is read: a status reported in between raises the flag again and is
      // drawn on the next pass, whereas clearing afterwards could lose it.
      startStatusPending = 0;
      clearStatusStrip(w);
      if (!buttonsShown) {
        const char16_t* text = startStatusText.load();
        if (text) drawText(w, text, captionFont, 20, 546);
      }
      flushWindow(w);
    }
    // exchange tests and clears in one step, so a slide announced while this one is being drawn is
    // still seen on the next pass.
    if (startScreenPromotion.pictureWaiting && startScreenPromotion.pictureWaiting->exchange(0)) {
      drawPromoPicture(w);
      flushWindow(w);
    }
    // The flag checks stand above this filter because they must run on timer ticks too; from here
    // on just a left release over a control counts.
    if (event.kind != EventLeftUp || event.index < 0) continue;
    const Control& c = list->items[event.index];
    if (c.kind == Button) {
      if (c.id == idNew) answer = StartNewProject;
      else if (c.id == idOpen) answer = StartOpenProject;
      else if (c.id == idLast) answer = StartOpenLastProject;
      else if (c.id == idClose) answer = StartQuit;
    } else if (c.id == idPicture) {
      const std::string link = startScreenPromotion.shownLink();
      if (!link.empty() && isOpenableWebLink(link)) openSlideLink(link);
    }
  }
  // Set before returning, since runStartScreen then joins the promotion and would otherwise wait
  // for a thread that was never told to finish.
  promoStop = 1;
  for (int32_t id : {idNew, idOpen, idLast}) freeButtonImages(list, id);
  startScreenControls = nullptr;
  freeControlList(list);
  return answer;
}

}  // namespace

// Working defaults, because start, shownLink and join are called without a null check. With them a
// click on the picture gets an empty link and opens nothing.
StartScreenPromotion startScreenPromotion = {noPromotion, noLink, &noPictureWaiting, noPromotion};

// Data takes precedence over the path, and with neither the result is null. Bytes from memory are
// decoded as JPEG only, so a PNG that would load from a file fails here.
RgbaImage* loadImageRgba(const std::string* path, const uint8_t* data, size_t size) {
  FIBITMAP* bitmap = nullptr;
  if (data) {
    if (size == 0 || size > 0x7FFFFFFF) return nullptr;
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), DWORD(size));
    if (!memory) return nullptr;
    bitmap = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0);
    FreeImage_CloseMemory(memory);
  } else if (path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path->c_str(), 0);
    if (format == FIF_UNKNOWN) return nullptr;
    bitmap = FreeImage_Load(format, path->c_str(), 0);
  }
  if (!bitmap) return nullptr;
  FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap);
  FreeImage_Unload(bitmap);
  if (!converted) return nullptr;
  const int32_t width = int32_t(FreeImage_GetWidth(converted));
  const int32_t height = int32_t(FreeImage_GetHeight(converted));
  RgbaImage* image = new (std::nothrow) RgbaImage;
  if (image && width > 0 && height > 0)
    image->pixels = new (std::nothrow) uint8_t[size_t(width) * size_t(height) * 4];
  // Covers three failures at once: no image object, no pixel memory, and a width or height of 0,
  // for which pixels was never allocated.
  if (!image || !image->pixels) {
    delete image;
    FreeImage_Unload(converted);
    return nullptr;
  }
  image->width = width;
  image->height = height;
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(image->pixels + size_t(row) * size_t(width) * 4,
                FreeImage_GetScanLine(converted, height - 1 - row), size_t(width) * 4);
  FreeImage_Unload(converted);
  return image;
}

void freeImageRgba(RgbaImage* image) {
  if (!image) return;
  delete[] image->pixels;
  delete image;
}

// The target must hold 640 x 480 x 4 = 1228800 bytes. An empty image changes nothing, so the
// previous picture stays.
void copyIntoPromoPicture(const RgbaImage& image, uint8_t* picture) {
  if (!image.pixels || image.width <= 0 || image.height <= 0) return;
  const int32_t w = promoPictureWidth, h = promoPictureHeight;
  if (image.width == w && image.height == h) {
    std::memcpy(picture, image.pixels, size_t(w) * h * 4);
    return;
  }
  // Nearest-neighbour scaling to the full picture area.
  for (int32_t y = 0; y < h; ++y) {
    // Rounding down keeps the source row inside the image: at 240 rows, y = 479 gives 479 * 240 /
    // 480 = 239, the last one. Width and height scale separately, so proportions are not kept.
    const int32_t sy = int32_t(int64_t(y) * image.height / h);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = int32_t(int64_t(x) * image.width / w);
      std::memcpy(picture + (size_t(y) * w + x) * 4,
                  image.pixels + (size_t(sy) * image.width + sx) * 4, 4);
    }
  }
}

std::string startPictureName(int32_t language, uint16_t systemLanguage) {
  switch (language) {
    case 1: return "startscreen_ger.jpg";
    case 2: return "startscreen_eng.jpg";
    case 3: return "startscreen_fra.jpg";
    case 4: return "startscreen_ita.jpg";
    case 0:
      // The low ten bits of a language id are the primary language, so regional variants share a
      // picture: 0x0407 and 0x0C07 both give 0x007.
      switch (systemLanguage & 0x3FF) {
        case platform::LangGerman: return "startscreen_ger.jpg";
        case platform::LangFrench: return "startscreen_fra.jpg";
        case platform::LangItalian: return "startscreen_ita.jpg";
        default: return "startscreen_eng.jpg";
      }
    default: return std::string();
  }
}

void runStartScreen() {
  const std::string name = startPictureName(activeLanguage, systemLanguageId);
  if (!name.empty()) {
    const std::string path = platform::joinPath(platform::joinPath(platform::executableFolder(), "gfx"), name);
    // A missing or unreadable picture is no failure; the window then opens with whatever
    // promoPicture already holds.
    if (RgbaImage* image = loadImageRgba(&path)) {
      copyIntoPromoPicture(*image, promoPicture);
      freeImageRgba(image);
    }
  }
  // Stays in force when the background or the window cannot be made, so startChoice still leaves 0
  // and the start-up gets an answer.
  int32_t answer = StartFailure;
  uint32_t* background = new (std::nothrow) uint32_t[size_t(screenWidth) * screenHeight];
  GuiWindow* w = nullptr;
  if (background) {
    fillCornerGradient(background, screenWidth, screenHeight);
    // The window's name is the title the start screen shows, in the language in use.
    w = createGuiWindow(textOf(txt::TrelvanaIsStarting), background, screenWidth, screenHeight, 0x10000, 0x10000,
                        WindowBorderless);
  }
  if (w) {
    startScreenWindow = w;
    showGuiWindow(w, true);
    answer = runWindow(w);
    showGuiWindow(w, false);
  }
  {
    ViewLockGuard hold;
    startChoice = answer;
  }
  // The promotion thread may still be loading a slide; the window goes once it has ended.
  startScreenPromotion.join();
  // Withdrawn before the window is destroyed, so other threads cannot pick up a pointer to a freed
  // window.
  startScreenWindow = nullptr;
  if (w) destroyGuiWindow(w);
  // Freed after the window that was created with it.
  delete[] background;
  // Must remain the last statement, because shut-down may go on as soon as it reads 0.
  startScreenRunning = 0;
}

// With a timeout of 0 the flag is checked once and a running screen gives false at once. The
// steady clock keeps changes of the system time out of the wait.
bool waitForStartScreenEnd(int32_t timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (startScreenRunning.load() != 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Call it only when no earlier start screen is running, as both would share the flags,
// promoPicture and startScreenControls.
int32_t launchStartScreen() {
  startScreenReady = 0;
  startChoice = 0;
  promoStop = 0;
  startStatusPending = 0;
  connectPromotionToStartScreen();
  // Set before the thread exists; set inside it, a waitForStartScreenEnd called right after the
  // launch could read 0 and return too early.
  startScreenRunning = 1;
  std::thread(runStartScreen).detach();
  return 0;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(openSlideLink)
