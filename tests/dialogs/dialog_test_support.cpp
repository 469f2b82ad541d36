// Dialog test support.
#include "tests/dialogs/dialog_test_support.h"

#include <filesystem>

#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"

namespace {
std::unique_ptr<UiDriver> driver;
}

void loadDialogSkinAndFonts() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga");
  FontDescription d;
  d.weight = 700;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  d.height = -11;
  if (!captionFont.face) createGuiFont(captionFont, d);
  d.height = -16;
  if (!titleFont.face) createGuiFont(titleFont, d);
  d.weight = 400;
  d.height = -13;
  if (!valueFont.face) createGuiFont(valueFont, d);
}

std::string dialogOutputFolder() {
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  std::string folder = std::string(env && *env ? env : TLV_TEST_OUTPUT_DIR) + "/dialogs";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void saveWindow(GuiWindow* window, const std::string& name) {
  if (!window) return;
  saveBgrxPng(dialogOutputFolder() + "/" + name, window->pixels, window->clientWidth,
              window->clientHeight, window->stride);
}

void saveMainWindow(const std::string& name) { saveWindow(mainWindow, name); }

std::string clickAt(const std::string& windowId, int x, int y) {
  return "mousemove --window " + windowId + " " + std::to_string(x) + " " + std::to_string(y) +
         " click 1";
}

void startCommands(const std::vector<std::string>& commands) {
  driver.reset();
  driver = std::make_unique<UiDriver>(commands, 60);
}

void finishCommands() { driver.reset(); }

void controlCentre(ControlList* list, int id, int& x, int& y) {
  x = y = -1;
  Control* c = controlById(list, id);
  if (!c) return;
  x = c->x + c->width / 2;
  y = c->y + c->height / 2;
}
