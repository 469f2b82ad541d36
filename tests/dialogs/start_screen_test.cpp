// The start screen on its own thread under Xvfb: the picture by language, status texts that
// replace each other, buttons only once loading is done, each answer, the close button, and
// pictures of any size copied safely into the 640 x 480 picture area.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dialogs.h"
#include "gui/control_access.h"
#include "gui/event_fetch.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "platform/folders.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/gui/image_output.h"

// After the program's headers: Xlib's macros (None, Status, ...) would clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
bool waitFor(F condition, int ms = 8000) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(StartPicture, NameFollowsTheLanguageAndTheSystem) {
  struct Case {
    int32_t language;
    uint16_t system;
    const char* name;
  };
  const Case cases[] = {
      {1, 0x09, "startscreen_ger.jpg"}, {2, 0x07, "startscreen_eng.jpg"},
      {3, 0x09, "startscreen_fra.jpg"}, {4, 0x09, "startscreen_ita.jpg"},
      {0, 0x0C, "startscreen_fra.jpg"},   // automatic on a French system
      {0, 0x0A, "startscreen_eng.jpg"},   // automatic on a Spanish system
      {0, 0x07, "startscreen_ger.jpg"},   {0, 0x10, "startscreen_ita.jpg"},
      {5, 0x07, ""},                      {-1, 0x07, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startPictureName(c.language, c.system), c.name) << c.language << " " << c.system;
}

TEST(StartPicture, PicturesOfAnySizeFillTheAreaWithoutOverrun) {
  static uint8_t picture[promoPictureWidth * promoPictureHeight * 4];
  for (auto size : {std::pair{640, 480}, std::pair{1, 1}, std::pair{20, 10}, std::pair{2000, 1500}}) {
    RgbaImage image;
    image.width = size.first;
    image.height = size.second;
    std::vector<uint8_t> pixels(size_t(image.width) * image.height * 4);
    // Left half blue, right half red.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        uint8_t* p = &pixels[(size_t(y) * image.width + x) * 4];
        const bool left = x * 2 < image.width;
        p[0] = left ? 255 : 0;
        p[2] = left ? 0 : 255;
        p[3] = 255;
      }
    image.pixels = pixels.data();
    std::memset(picture, 0, sizeof picture);
    copyIntoPromoPicture(image, picture);
    const uint8_t* last = picture + (size_t(479) * 640 + 639) * 4;
    if (size.first > 1) {
      EXPECT_EQ(last[2], 255) << size.first;       // red at the bottom right
      EXPECT_EQ(picture[0], 255) << size.first;    // blue at the top left
    }
  }
}

// Writes a 640 x 480 JPEG of one colour (blue, green, red) next to the test program.
void writeStartPicture(const std::string& name, uint8_t b, uint8_t g, uint8_t r) {
  const std::string folder = platform::executableFolder() + "/gfx";
  fs::create_directories(folder);
  FIBITMAP* bitmap = FreeImage_Allocate(640, 480, 24);
  for (int y = 0; y < 480; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, y);
    for (int x = 0; x < 640; ++x) {
      line[x * 3 + FI_RGBA_BLUE] = b;
      line[x * 3 + FI_RGBA_GREEN] = g;
      line[x * 3 + FI_RGBA_RED] = r;
    }
  }
  FreeImage_Save(FIF_JPEG, bitmap, (folder + "/" + name).c_str(), JPEG_QUALITYSUPERB);
  FreeImage_Unload(bitmap);
}

// What the test needs of the start screen, copied on the screen's own thread in its shown hook:
// afterwards the test reads the window only as the X server shows it, never the memory the
// screen's thread goes on drawing into.
struct ShownScreen {
  struct Button {
    int id = 0, x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> image;  // the normal image, RGB
  };
  unsigned long window = 0;
  int width = 0, height = 0;
  std::u16string className;
  std::vector<Button> buttons;
  const Button& button(int id) const {
    for (const Button& b : buttons)
      if (b.id == id) return b;
    return buttons.front();
  }
};

// The window's pixels as the X server has them (0xRRGGBB); empty when it cannot be read.
struct ServerImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool empty() const { return pixels.empty(); }
};

// A window that goes between the check and the read only fails the read.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

ServerImage readServerImage(unsigned long window) {
  ServerImage image;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return image;
  XErrorHandler previous = XSetErrorHandler(ignoreXError);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    XImage* x = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                          unsigned(attributes.height), AllPlanes, ZPixmap);
    if (x) {
      image.width = attributes.width;
      image.height = attributes.height;
      image.pixels.resize(size_t(image.width) * size_t(image.height));
      for (int y = 0; y < image.height; ++y)
        for (int px = 0; px < image.width; ++px)
          image.pixels[size_t(y) * size_t(image.width) + size_t(px)] =
              uint32_t(XGetPixel(x, px, y)) & 0xFFFFFF;
      XDestroyImage(x);
    }
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return image;
}

// Whether the server shows the button's normal image at its place.
bool showsButton(const ServerImage& image, const ShownScreen::Button& b) {
  if (image.empty() || b.image.empty()) return false;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* rgb = &b.image[(size_t(y) * size_t(b.width) + size_t(x)) * 3];
      const uint32_t expected = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
      if (image.at(b.x + x, b.y + y) != expected) return false;
    }
  return true;
}

// The status strip under the picture (where the buttons appear later).
bool sameStatusStrip(const ServerImage& a, const ServerImage& b) {
  if (a.empty() || b.empty()) return false;
  for (int y = 544; y < 568; ++y)
    for (int x = 20; x < 660; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

void saveServerImage(const ServerImage& image, const std::string& name) {
  if (image.empty()) return;
  saveBgrxPng(dialogOutputFolder() + "/" + name, image.pixels.data(), image.width, image.height,
              image.width);
}

class StartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    loadDialogSkinAndFonts();
    shown = false;
    dialogHooks().onWindow(DialogKind::StartScreen, [](GuiWindow* w) {
      screen = ShownScreen();
      screen.window = platform::nativeWindowId(w->nativeWindow);
      screen.width = w->clientWidth;
      screen.height = w->clientHeight;
      screen.className = w->windowClassName;
      for (int id : {100, 101, 102, 105}) {
        const Control* c = controlById(startScreenControls, id);
        if (!c || !c->normalOff) continue;
        ShownScreen::Button b;
        b.id = id;
        b.x = c->x;
        b.y = c->y;
        b.width = c->width;
        b.height = c->height;
        b.image.assign(c->normalOff, c->normalOff + size_t(c->width) * size_t(c->height) * 3);
        screen.buttons.push_back(std::move(b));
      }
      shown = true;
    });
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onWindow(DialogKind::StartScreen, nullptr);
    clearToolkitQuit();
    // The thread ends by itself once answered; wait until it has released everything.
    EXPECT_TRUE(waitForStartScreenEnd(8000));
  }
  // Starts the screen and waits until the server shows it with its close button drawn.
  void launch() {
    shown = false;
    ASSERT_EQ(launchStartScreen(), 0);
    ASSERT_TRUE(waitFor([] { return shown.load(); }));
    ASSERT_EQ(screen.buttons.size(), 4u);
    ASSERT_TRUE(waitFor([] { return showsButton(readServerImage(screen.window), screen.button(105)); }))
        << "the close button is never shown";
  }
  // Waits until the server shows the three start buttons (true) or none of them (false).
  static bool waitForButtons(bool drawn) {
    return waitFor([drawn] {
      const ServerImage image = readServerImage(screen.window);
      for (int id : {100, 101, 102})
        if (showsButton(image, screen.button(id)) != drawn) return false;
      return !image.empty();
    });
  }
  static std::string windowId() { return std::to_string(screen.window); }
  static std::atomic<bool> shown;
  static ShownScreen screen;  // written by the screen's thread before `shown`
};
std::atomic<bool> StartScreen::shown{false};
ShownScreen StartScreen::screen;

TEST_F(StartScreen, FollowsTheLoadingAndAnswersNewProject) {
  writeStartPicture("startscreen_eng.jpg", 40, 160, 220);   // an orange picture
  activeLanguage = 2;
  ASSERT_NO_FATAL_FAILURE(launch());
  EXPECT_EQ(screen.width, 680);
  EXPECT_EQ(screen.height, 578);
  EXPECT_EQ(screen.className, u"Trelvana is starting...");
  // The English start picture fills the picture area.
  uint32_t centre = 0;
  EXPECT_TRUE(waitFor([&] {
    const ServerImage image = readServerImage(screen.window);
    if (image.empty()) return false;
    centre = image.at(18 + 320, 45 + 240);
    return std::abs(int(centre >> 16 & 0xFF) - 220) <= 6 &&
           std::abs(int(centre >> 8 & 0xFF) - 160) <= 6 && std::abs(int(centre & 0xFF) - 40) <= 6;
  })) << std::hex << centre;

  // Centred on the 1920 x 1200 screen of the test server.
  FILE* geometry = popen(("xdotool getwindowgeometry " + windowId()).c_str(), "r");
  char text[256] = {};
  if (geometry) {
    size_t n = fread(text, 1, sizeof text - 1, geometry);
    text[n] = 0;
    pclose(geometry);
  }
  EXPECT_NE(std::string(text).find("Position: 620,311"), std::string::npos) << text;

  // Two status texts, one after the other, in the same strip: each changes what it shows.
  ServerImage before = readServerImage(screen.window);
  for (int number : {912, 913}) {
    startStatusText = textOf(number);
    startStatusPending = 1;
    ASSERT_TRUE(waitFor([] { return startStatusPending.load() == 0 || startChoice.load() != 0; }));
    ServerImage now;
    EXPECT_TRUE(waitFor([&] {
      now = readServerImage(screen.window);
      return !now.empty() && !sameStatusStrip(now, before);
    })) << "status text " << number << " is never shown";
    before = now;
  }
  saveServerImage(before, "start_screen_loading.png");
  EXPECT_TRUE(waitForButtons(false)) << "no button before loading is done";

  // Clicking where a button will appear does nothing before loading is done.
  startCommands({"sync " + windowId(), clickAt(windowId(), 562, 552), "sync " + windowId()});
  finishCommands();
  EXPECT_EQ(startChoice.load(), 0);

  // The pointer leaves the buttons, so that each shows its normal image.
  startCommands({"mousemove --window " + windowId() + " 300 200"});
  finishCommands();
  startScreenReady = 1;
  ASSERT_TRUE(waitForButtons(true)) << "the buttons are never shown";
  struct Place {
    int id, x;
  };
  for (Place p : {Place{100, 462}, Place{101, 239}, Place{102, 16}}) {
    EXPECT_EQ(screen.button(p.id).x, p.x);
    EXPECT_EQ(screen.button(p.id).y, 540);
  }
  saveServerImage(readServerImage(screen.window), "start_screen_ready.png");
  startCommands({"sync " + windowId(), clickAt(windowId(), 562, 552)});
  EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
  EXPECT_EQ(startChoice.load(), StartNewProject);
  EXPECT_EQ(promoStop.load(), 1);
}

TEST_F(StartScreen, EachButtonGivesItsAnswer) {
  struct Case {
    int x, y, answer;
    bool ready;
  };
  // The close button works from the first moment, before loading is done.
  const Case cases[] = {{655, 16, StartQuit, false}, {339, 552, StartOpenProject, true},
                        {116, 552, StartOpenLastProject, true}};
  activeLanguage = 5;   // no picture for this value
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(launch());
    if (c.ready) {
      startCommands({"mousemove --window " + windowId() + " 300 200"});
      finishCommands();
      startScreenReady = 1;
      ASSERT_TRUE(waitForButtons(true));
    }
    startCommands({"sync " + windowId(), clickAt(windowId(), c.x, c.y)});
    EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
    EXPECT_EQ(startChoice.load(), c.answer);
    finishCommands();
    EXPECT_TRUE(waitForStartScreenEnd(8000));
  }
}

TEST_F(StartScreen, QuitRequestEndsItWithFailure) {
  // A quit the toolkit is asked for while the screen is shown.
  ASSERT_NO_FATAL_FAILURE(launch());
  requestToolkitQuit();
  EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
  EXPECT_EQ(startChoice.load(), StartFailure);
  EXPECT_TRUE(waitForStartScreenEnd(8000));
  clearToolkitQuit();

  // The program's own quit flag, already set when the screen starts.
  int32_t quit = 1;
  const int32_t* saved = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &quit;
  ASSERT_EQ(launchStartScreen(), 0);
  EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
  EXPECT_EQ(startChoice.load(), StartFailure);
  EXPECT_TRUE(waitForStartScreenEnd(8000));
  dialogLinks.quitRequested = saved;
}

}  // namespace
