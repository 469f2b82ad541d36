// The start screen on its own thread under Xvfb: the picture by language, status texts that
// replace each other, buttons only once loading is done, each answer, the close button, and
// pictures of any size copied safely into the 640 x 480 picture area.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include <filesystem>
#include <thread>

#include "dialogs/dialogs.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "platform/folders.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"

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

class StartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    loadDialogSkinAndFonts();
    shown = nullptr;
    startScreenShownHook = [](GuiWindow* w) { shown = w; };
  }
  void TearDown() override {
    finishCommands();
    startScreenShownHook = nullptr;
    // The thread ends by itself once answered; wait until it has released everything.
    EXPECT_TRUE(waitForStartScreenEnd(8000));
  }
  std::string windowId() const {
    return std::to_string(platform::nativeWindowId(shown.load()->nativeWindow));
  }
  uint32_t pixel(int x, int y) const {
    GuiWindow* w = shown.load();
    return w->pixels[size_t(y) * w->stride + x] & 0xFFFFFF;
  }
  static std::atomic<GuiWindow*> shown;
};
std::atomic<GuiWindow*> StartScreen::shown{nullptr};

TEST_F(StartScreen, FollowsTheLoadingAndAnswersNewProject) {
  writeStartPicture("startscreen_eng.jpg", 40, 160, 220);   // an orange picture
  activeLanguage = 2;
  ASSERT_EQ(launchStartScreen(), 0);
  ASSERT_TRUE(waitFor([&] { return shown.load() != nullptr; }));
  GuiWindow* w = shown.load();
  EXPECT_EQ(w->clientWidth, 680);
  EXPECT_EQ(w->clientHeight, 578);
  // The window system gets the start screen's title in the language in use (English here).
  EXPECT_EQ(w->windowClassName, u"Trelvana is starting...");
  // The English start picture fills the picture area.
  const uint32_t centre = pixel(18 + 320, 45 + 240);
  EXPECT_NEAR(int(centre >> 16 & 0xFF), 220, 6);
  EXPECT_NEAR(int(centre >> 8 & 0xFF), 160, 6);
  EXPECT_NEAR(int(centre & 0xFF), 40, 6);

  // Centred on the 1920 x 1200 screen of the test server.
  FILE* geometry = popen(("xdotool getwindowgeometry " + windowId()).c_str(), "r");
  char text[256] = {};
  if (geometry) {
    size_t n = fread(text, 1, sizeof text - 1, geometry);
    text[n] = 0;
    pclose(geometry);
  }
  EXPECT_NE(std::string(text).find("Position: 620,311"), std::string::npos) << text;

  // Two status texts, one after the other, in the same strip.
  for (int number : {912, 913}) {
    startStatusText = textOf(number);
    startStatusPending = 1;
    ASSERT_TRUE(waitFor([] { return startStatusPending.load() == 0 || startChoice.load() != 0; }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ControlList* list = startScreenControls;
  ASSERT_NE(list, nullptr);
  for (int id : {100, 101, 102}) EXPECT_EQ(controlById(list, id)->shown, 0) << id;
  saveWindow(w, "start_screen_loading.png");

  // Clicking where a button will appear does nothing before loading is done.
  startCommands({"sleep 50", clickAt(windowId(), 562, 552), "sleep 200"});
  finishCommands();
  EXPECT_EQ(startChoice.load(), 0);

  startScreenReady = 1;
  ASSERT_TRUE(waitFor([&] { return controlById(list, 100)->shown == 1; }));
  struct Place {
    int id, x;
  };
  for (Place p : {Place{100, 462}, Place{101, 239}, Place{102, 16}}) {
    EXPECT_EQ(controlById(list, p.id)->x, p.x);
    EXPECT_EQ(controlById(list, p.id)->y, 540);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  saveWindow(w, "start_screen_ready.png");
  startCommands({"sleep 50", clickAt(windowId(), 562, 552)});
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
    shown = nullptr;
    launchStartScreen();
    ASSERT_TRUE(waitFor([&] { return shown.load() != nullptr; }));
    if (c.ready) {
      startScreenReady = 1;
      ASSERT_TRUE(waitFor([] {
        ControlList* list = startScreenControls;
        return list && controlById(list, 100)->shown == 1;
      }));
    }
    startCommands({"sleep 100", clickAt(windowId(), c.x, c.y)});
    EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
    EXPECT_EQ(startChoice.load(), c.answer);
    finishCommands();
    EXPECT_TRUE(waitForStartScreenEnd(8000));
  }
}

TEST_F(StartScreen, QuitRequestEndsItWithFailure) {
  launchStartScreen();
  ASSERT_TRUE(waitFor([&] { return shown.load() != nullptr; }));
  int32_t quit = 1;
  const int32_t* saved = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &quit;
  EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }));
  EXPECT_EQ(startChoice.load(), StartFailure);
  EXPECT_TRUE(waitForStartScreenEnd(8000));
  dialogLinks.quitRequested = saved;
}

}  // namespace
