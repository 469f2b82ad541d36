// Dialog test support.
#include "tests/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"
#include "tests/gui/skin_fonts.h"

namespace {
// Holds the one set of commands in flight. Only startCommands and finishCommands replace or
// destroy it, so two sets never run side by side.
std::unique_ptr<UiDriver> driver;
// Filled by openDialogMainWindow and read while step lines are built, so the window has to be
// opened before the steps are translated.
std::string mainWindowId;
}

void loadDialogSkinAndFonts() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  loadSkinSheetAndFonts();
  // A value font that already has a face is kept; making it again would replace it.
  if (!valueFont.face) createGuiFont(valueFont, tahoma(-13, 400));
}

std::string dialogOutputFolder() {
  // The environment variable wins over the folder compiled in, and an empty value counts as unset.
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  std::string folder = std::string(env && *env ? env : TLV_TEST_OUTPUT_DIR) + "/dialogs";
  std::error_code ec;
  // With an error code the call does not throw. A failure is not reported here, and the path is
  // returned all the same.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void saveWindow(GuiWindow* window, const std::string& name) {
  if (!window) return;
  saveBgrxPng(dialogOutputFolder() + "/" + name, window->pixels, window->clientWidth,
              window->clientHeight, window->stride);
}

void saveMainWindow(const std::string& name) { saveWindow(mainWindow, name); }

// The answer runs from 0 to 2 * length, as each of the two rows is compared pixel by pixel.
int separatorGaps(const GuiWindow* window, int x, int y, int length) {
  int gaps = 0;
  for (int row = 0; row < 2; ++row) {
    const uint32_t expected = row == 0 ? 0x000000u : 0x575757u;
    for (int i = 0; i < length; ++i) {
      const int px = x + i, py = y + row;
      // A position outside the client area counts as a gap. It must be skipped before the index
      // below is formed, because a negative coordinate would wrap to a huge size_t.
      if (px < 0 || py < 0 || px >= window->clientWidth || py >= window->clientHeight) {
        ++gaps;
        continue;
      }
      // The stride is counted in pixels here, not bytes, and the mask drops the top byte, which is
      // no part of the colour.
      const uint32_t p = window->pixels[size_t(py) * size_t(window->stride) + size_t(px)] & 0xFFFFFFu;
      if (p != expected) ++gaps;
    }
  }
  return gaps;
}

std::string clickAt(const std::string& windowId, int x, int y) {
  return "mousemove --window " + windowId + " " + std::to_string(x) + " " + std::to_string(y) +
         " click 1";
}

void startCommands(const std::vector<std::string>& commands) {
  // The old driver is destroyed before the new one is built. A plain assignment would build the
  // new one first, and both would exist for a moment.
  driver.reset();
  driver = std::make_unique<UiDriver>(commands, 60);
}

void finishCommands() { driver.reset(); }

void controlCentre(ControlList* list, int id, int& x, int& y) {
  // A control missing from the list leaves both at -1.
  x = y = -1;
  Control* c = controlById(list, id);
  if (!c) return;
  x = c->x + c->width / 2;
  y = c->y + c->height / 2;
}

std::unique_ptr<TestWindow> openDialogMainWindow() {
  loadDialogSkinAndFonts();
  auto window = std::make_unique<TestWindow>(1024, 720);
  mainWindowId = window->id();
  return window;
}

const std::string& dialogWindowId() { return mainWindowId; }

std::vector<std::string> dialogStepCommands(ControlList* list,
                                            const std::vector<std::string>& steps) {
  std::vector<std::string> commands;
  for (std::string step : steps) {
    std::istringstream in(step);
    std::string verb;
    // Numbers a step leaves out stay 0, so one parse serves every verb; a plain xdotool line
    // ignores them.
    int id = 0, a = 0, b = 0;
    in >> verb >> id >> a >> b;
    const bool onControl = verb == "click" || verb == "at" || verb == "pick";
    Control* c = onControl ? controlById(list, id) : nullptr;
    if (onControl && !c) {
      // A step on a control the dialog lacks would click wherever the pointer is.
      ADD_FAILURE() << "the shown dialog has no control " << id << " for \"" << step << "\"";
    } else if (verb == "click") {
      commands.push_back(clickAt(mainWindowId, c->x + c->width / 2, c->y + c->height / 2));
    } else if (verb == "at") {
      commands.push_back(clickAt(mainWindowId, c->x + a, c->y + b));
    } else if (verb == "pick") {
      // The drop-down puts the selected item over the combo.
      const int x = c->x + c->width / 2, y = c->y + c->height / 2;
      commands.push_back(clickAt(mainWindowId, x, y));
      // With item 1 selected and a height of 20, picking item 3 clicks 40 pixels below the first
      // click; picking item 0 clicks 20 above it.
      commands.push_back(clickAt(mainWindowId, x, y + c->height * (a - c->selected)));
    } else {
      // Replaces every WIN in the copied step. The loop ends only if the id itself does not
      // contain WIN.
      for (size_t p; (p = step.find("WIN")) != std::string::npos;)
        step.replace(p, 3, mainWindowId);
      commands.push_back(step);
    }
  }
  return commands;
}

void runStepsWhenShown(ControlList* list, const std::vector<std::string>& steps) {
  startCommands(dialogStepCommands(list, steps));
}

void clickWhenShown(ControlList* list, const std::vector<int>& ids) {
  std::vector<std::string> steps;
  for (int id : ids) steps.push_back("click " + std::to_string(id));
  runStepsWhenShown(list, steps);
}
