// The modal overlay stack: dimming behind each level, the pictures given back by nested
// closes, the relayout at the last close, the resize path and its allocation failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

#include "globe/editor_view.h"
#include "globe/map_layers.h"
#include "model/preferences.h"
#include "tests/mainwindow/panel_fixture.h"

// Under AddressSanitizer an impossible allocation must give null, as it does without it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> copyPixels(const GuiWindow& w) {
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < w.clientHeight; ++y)
    for (int32_t x = 0; x < w.clientWidth; ++x)
      out.push_back(w.pixels[size_t(y) * size_t(w.stride) + size_t(x)] & 0xFFFFFF);
  return out;
}

uint32_t dim(uint32_t c) {
  auto ch = [](uint32_t v) { return v * 127 / 255; };
  return ch(c >> 16 & 0xFF) << 16 | ch(c >> 8 & 0xFF) << 8 | ch(c & 0xFF);
}

struct Recorded {
  int32_t exitCode = -1;
};
Recorded recorded;

class OverlayStack : public MainWindowFixture {
 protected:
  void SetUp() override {
    recorded = Recorded{};
    saved = mainWindowLinks;
    mainWindowLinks.exitProgram = [](int32_t code) { recorded.exitCode = code; };
    mainLoopRunning = 1;
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    mainWindowLinks = saved;
    mainLoopRunning = 0;
    setPreviewWindowShown(true);
  }
  // Where the 3D view was last placed, as x, y, width, height.
  static std::vector<int32_t> viewPlacement() {
    return {placedViewRect[0], placedViewRect[1], placedViewRect[2], placedViewRect[3]};
  }
  static std::vector<int32_t> viewArea() { return {viewX, viewY, viewWidth, viewHeight}; }
  MainWindowLinks saved;
};

TEST_F(OverlayStack, EachLevelDimsAndEachCloseGivesThePictureBack) {
  const std::vector<uint32_t> before = copyPixels(record);
  pushOverlay();
  EXPECT_EQ(overlayLevel, 1);
  const std::vector<uint32_t> dimmed = copyPixels(record);
  for (size_t i = 0; i < before.size(); i += 97) ASSERT_EQ(dimmed[i], dim(before[i])) << i;
  savePng("overlay_dimmed");
  // A dialog draws; then a message box opens over it and dims again.
  fillRect(mainWindow, 300, 200, 400, 200, 200, 100, 37);
  const std::vector<uint32_t> withDialog = copyPixels(record);
  pushOverlay();
  const std::vector<uint32_t> twice = copyPixels(record);
  for (size_t i = 0; i < before.size(); i += 89) ASSERT_EQ(twice[i], dim(withDialog[i])) << i;
  EXPECT_EQ(pixel(400, 300), dim(0xC86425));
  EXPECT_EQ(dim(255), 127u);
  EXPECT_EQ(dim(127), 63u);
  savePng("overlay_dimmed_twice");
  // Closing the message box gives back the picture from before the dialog drew itself.
  popOverlay(0);
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_EQ(copyPixels(record), dimmed);
  // The last close lays out and repaints the whole window and puts the 3D view back in place.
  forgetViewPlacement();
  popOverlay(0);
  EXPECT_EQ(overlayLevel, 0);
  const std::vector<uint32_t> after = copyPixels(record);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < before.size(); ++i)
    if (after[i] != before[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at x " << first % 1024 << " y " << first / 1024;
  EXPECT_EQ(viewPlacement(), viewArea());
}

TEST_F(OverlayStack, NoDimmingWhenThePreferencesSaySo) {
  preferences.overlayBackdrop = 0;
  const std::vector<uint32_t> before = copyPixels(record);
  pushOverlay();
  EXPECT_EQ(copyPixels(record), before);
  popOverlay(0);
}

TEST_F(OverlayStack, UnpairedPopAndKeepChangeOnlyTheCount) {
  popOverlay(0);
  EXPECT_EQ(overlayLevel, 0);
  pushOverlay();
  fillRect(mainWindow, 10, 10, 20, 20, 1, 2, 3);
  popOverlay(1);
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(pixel(15, 15), 0x010203u);
}

TEST_F(OverlayStack, LevelsBeyondTheTableAreCountedButNotSaved) {
  for (int i = 0; i < 14; ++i) pushOverlay();
  EXPECT_EQ(overlayLevel, 14);
  for (int i = 0; i < 14; ++i) popOverlay(0);
  EXPECT_EQ(overlayLevel, 0);
  for (uint32_t* save : overlaySaves) EXPECT_EQ(save, nullptr);
}

TEST_F(OverlayStack, PreviewWindowIsShownOnlyWhenEveryHideIsUndone) {
  hidePreviewWindow();
  EXPECT_FALSE(previewWindowShown);
  hidePreviewWindow();
  showPreviewWindow();
  EXPECT_EQ(previewHideDepth, 1);
  EXPECT_FALSE(previewWindowShown);
  showPreviewWindow();
  EXPECT_EQ(previewHideDepth, 0);
  EXPECT_TRUE(previewWindowShown);
}

// Reads the client size stored in the preferences file.
void storedSize(int32_t& width, int32_t& height) {
  std::ifstream in(preferencesFilePath(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 0x1c28u);
  std::memcpy(&width, bytes.data() + 0x1c20, 4);
  std::memcpy(&height, bytes.data() + 0x1c24, 4);
}

class ResizePath : public OverlayStack {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tlv_mw_prefs_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    OverlayStack::SetUp();
  }
  void TearDown() override {
    OverlayStack::TearDown();
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(ResizePath, TooSmallWindowComesBackAtTheMinimumSize) {
  pushOverlay();
  record.outerWidth = 800;
  record.outerHeight = 600;
  popOverlay(0);
  EXPECT_EQ(record.clientWidth, 1024);
  EXPECT_EQ(record.clientHeight, 720);
  // The native window is given the minimum size with its frame, and the view its new place.
  EXPECT_EQ(record.outerWidth, 1024 + frameExtraWidth);
  EXPECT_EQ(record.outerHeight, 720 + frameExtraHeight);
  EXPECT_EQ(layoutWidth, 1024);
  EXPECT_EQ(viewPlacement(), viewArea());
  ASSERT_TRUE(savePreferences());
  int32_t w = 0, h = 0;
  storedSize(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 720);
}

TEST_F(ResizePath, LargerWindowIsLaidOutAtItsNewSize) {
  pushOverlay();
  pushOverlay();
  record.outerWidth = 1280;
  record.outerHeight = 800;
  popOverlay(0);  // the nested close re-creates the buffers at once
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_EQ(record.clientWidth, 1280);
  EXPECT_EQ(panelX, 930);
  EXPECT_EQ(viewPlacement(), viewArea()) << "the 3D view moves to the new layout";
  popOverlay(0);  // the outer close finds no size change
  EXPECT_EQ(record.clientWidth, 1280);
  savePng("resized_1280x800");
  ASSERT_TRUE(savePreferences());
  int32_t w = 0, h = 0;
  storedSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 800);
}

TEST_F(ResizePath, BufferFailureShowsTheErrorBoxSavesAndEndsWithAFailureCode) {
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display ? display : "";
  unsetenv("DISPLAY");  // the error box then writes its lines to stderr
  fs::remove(preferencesFilePath());
  pushOverlay();
  record.outerWidth = 400000;  // no machine gives 400000 x 400000 x 4 bytes twice
  record.outerHeight = 400000;
  testing::internal::CaptureStderr();
  popOverlay(0);
  const std::string text = testing::internal::GetCapturedStderr();
  if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
  EXPECT_NE(text.find("Request:"), std::string::npos);
  EXPECT_NE(text.find("Error, not enought memory!"), std::string::npos);
  EXPECT_NE(text.find("Can't create background!"), std::string::npos);
  EXPECT_NE(text.find("Free some memory and try again!"), std::string::npos);
  EXPECT_TRUE(fs::exists(preferencesFilePath()));
  EXPECT_EQ(recorded.exitCode, 1);
  // The fixture's close frees nothing twice.
  record.pixels = nullptr;
}

}  // namespace
