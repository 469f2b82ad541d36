/*
 * Builds the main window in a plain GuiWindow record in memory, so that layout and drawing can be
 * tested without a display. Opening it resets the project, allocates the pixel buffers, creates
 * the controls and paints. A test then changes global settings, calls repaint() and inspects
 * pixels, controls or a saved picture. Since the window pointer, control list and overlay counters
 * are global, closing must clear them before the next window opens.
 */
#include "tests/mainwindow/panel_fixture.h"

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>

#include "animation/route_timing.h"
#include "globe/earth.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "platform/text.h"
#include "app/wiring/layer_wiring.h"

std::string mainWindowOutputFolder() {
  const char* root = std::getenv("TLV_TEST_OUTPUT_DIR");
  // The environment variable wins over the folder compiled in under the same name.
  std::string folder = std::string(root ? root : TLV_TEST_OUTPUT_DIR) + "/mainwindow";
  std::filesystem::create_directories(folder);
  return folder;
}

void MainWindowFixture::SetUpTestSuite() {
  ASSERT_EQ(loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga"), 0);
  FontDescription d;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  d.height = -11;
  d.weight = 700;
  ASSERT_TRUE(createGuiFont(captionFont, d));
  ASSERT_TRUE(createGuiFont(titleFont, d));
  ASSERT_TRUE(createGuiFont(valueFont, d));
  setFontColour(captionFont, 0xFFFFFF);
  setFontColour(valueFont, 0xAAA7A8);
  initMainWindowArt();
}

void MainWindowFixture::open(int32_t width, int32_t height) {
  resetProjectDefaults();
  projectSettings.frameWidth = 1920;
  projectSettings.frameHeight = 1080;
  projectSettings.pixelAspectKind = 0;
  playPosition = 0;
  preferences.windowState = 1;
  preferences.overlayBackdrop = 1;
  windowWidth() = width;
  windowHeight() = height;
  // There is no native frame here, so the outer size set below equals the client size.
  frameExtraWidth = frameExtraHeight = 0;
  record = GuiWindow{};
  mainWindow = &record;
  ASSERT_TRUE(allocateMainBuffers(&record));
  record.outerWidth = width;
  record.outerHeight = height;
  computeLayout(width, height);
  ASSERT_GT(createMainControls(), 0);
  repaint();
}

void MainWindowFixture::repaint() {
  computeLayout(windowWidth(), windowHeight());
  layoutControls();
  repaintMainWindow();
}

// Pointers are nulled after freeing because the globals outlive this window and a second close
// would otherwise free them again.
void MainWindowFixture::close() {
  freeMainControls();
  std::free(record.pixels);
  std::free(mainBackground);
  mainBackground = nullptr;
  record.pixels = nullptr;
  record.background = nullptr;
  mainWindow = nullptr;
  overlayLevel = 0;
  previewHideDepth = 0;
  resizePending = 0;
}

uint32_t MainWindowFixture::pixel(int32_t x, int32_t y) const {
  return record.pixels[size_t(y) * size_t(record.stride) + size_t(x)] & 0xFFFFFF;
}

void MainWindowFixture::savePng(const std::string& name) const {
  const int w = record.clientWidth, h = record.clientHeight;
  FIBITMAP* image = FreeImage_Allocate(w, h, 24);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up by FreeImage, and the source is stepped by stride, which need not
    // equal the client width.
    BYTE* line = FreeImage_GetScanLine(image, h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = record.pixels[size_t(y) * size_t(record.stride) + size_t(x)];
      line[x * 3 + FI_RGBA_RED] = BYTE(c >> 16);
      line[x * 3 + FI_RGBA_GREEN] = BYTE(c >> 8);
      line[x * 3 + FI_RGBA_BLUE] = BYTE(c);
    }
  }
  FreeImage_Save(FIF_PNG, image, (mainWindowOutputFolder() + "/" + name + ".png").c_str(), 0);
  FreeImage_Unload(image);
}

const Control& MainWindowFixture::control(ControlId id) const {
  // After a failed lookup the test goes on with this zeroed control instead of following a null
  // pointer.
  static Control none{};
  Control* c = controlById(mainControls, id);
  EXPECT_NE(c, nullptr) << "no control " << id;
  return c ? *c : none;
}

// The hooks are registered before the scene is constructed. The global owns the scene until
// closeGlobeWithoutViewer deletes it.
TLV::Earth* openGlobeWithoutViewer() {
  TLV::registerSceneHooks();
  globeScene = new TLV::Earth(geo::MapNodeOptions{});
  return globeScene;
}

void closeGlobeWithoutViewer() {
  delete globeScene;
  globeScene = nullptr;
}
