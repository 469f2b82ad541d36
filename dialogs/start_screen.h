// The start screen: the first window the user sees, on a thread of its own while the program
// loads, with a picture, a status line that follows the loading stages, and three buttons to
// begin (new, existing or last project) once loading is done; its close button quits.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

struct GuiWindow;

// The answers of the start screen.
enum StartChoice : int32_t {
  StartNone = 0,
  StartNewProject = 1,
  StartOpenProject = 2,
  StartOpenLastProject = 4,
  StartQuit = 8,
  StartFailure = -1
};

// Shared between the start-up, the start screen thread and the promotion thread.
extern std::atomic<int32_t> startChoice;          // written once, under the view lock
extern std::atomic<int32_t> startScreenReady;     // 1: a choice may be made
extern std::atomic<const char16_t*> startStatusText;
extern std::atomic<int32_t> startStatusPending;   // 1: startStatusText changed
extern std::atomic<int32_t> promoStop;            // 1: the promotion thread is to finish
extern std::atomic<GuiWindow*> startScreenWindow;
constexpr int32_t promoPictureWidth = 640, promoPictureHeight = 480;
// Bytes blue, green, red, alpha; rows from the top.
extern uint8_t promoPicture[promoPictureWidth * promoPictureHeight * 4];

// A decoded 32-bit picture: bytes blue, green, red, alpha, rows from the top.
struct RgbaImage {
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  int32_t reserved = 0;
};

// Decodes a JPEG from memory when data is given, else the file (type found from its
// content); null when anything fails (nothing stays allocated then).
RgbaImage* loadImageRgba(const std::string* path, const uint8_t* data = nullptr, size_t size = 0);
void freeImageRgba(RgbaImage* image);

// Copies an image of any size into a 640 x 480 picture, scaled to fit when it is another size
// (a smaller or larger picture never reads or writes past either buffer).
void copyIntoPromoPicture(const RgbaImage& image, uint8_t* picture);

// The start picture's file name for a UI language (1 German, 2 English, 3 French, 4 Italian;
// 0 follows the system's primary language); "" for any other value.
std::string startPictureName(int32_t language, uint16_t systemLanguage);

// Resets the shared flags and starts the start screen on a thread nobody waits for; 0.
int32_t launchStartScreen();

// The start screen thread's body (launchStartScreen runs it).
void runStartScreen();

// Waits up to timeoutMs until the start screen thread has released everything (its window
// and buffers) and ended; true when it has (or never ran). Shut-down calls it so no window
// work outlives the program's statics.
bool waitForStartScreenEnd(int32_t timeoutMs);

// What the start screen calls of the promotion slideshow (set by it; stand-ins do nothing):
// start it once the window is drawn; the link of the slide shown ("" when none); the slide
// picture waiting to be shown (copied into promoPicture by the promotion thread).
struct StartScreenPromotion {
  void (*start)();
  std::string (*shownLink)();
  std::atomic<int32_t>* pictureWaiting;
  void (*join)();
};
extern StartScreenPromotion startScreenPromotion;

// Opens an http or https address in the user's browser (xdg-open with an argument vector,
// no shell); false for anything else: other schemes, control characters, a leading '-'.
bool openWebLink(const std::string& link);
// Whether a link is one openWebLink would open.
bool isOpenableWebLink(const std::string& link);

// What a click on a shown slide calls with its link (openWebLink; tests record instead).
extern bool (*openSlideLink)(const std::string& link);
