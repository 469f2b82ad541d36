// What the dialog tests share: the skin and fonts of the program, a 1024 x 720 main window,
// clicks on dialog controls through xdotool once a dialog is drawn, and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "gui/control_list.h"
#include "tests/gui/ui_driver.h"

// Loads the generated skin sheet and makes caption, title and value fonts (once).
void loadDialogSkinAndFonts();

// The dialogs folder of the test output (created on first use).
std::string dialogOutputFolder();

// Saves a toolkit window's pixels as a PNG in the dialogs output folder.
struct GuiWindow;
void saveWindow(GuiWindow* window, const std::string& name);

// Saves the main window's pixels as a PNG in the dialogs output folder.
void saveMainWindow(const std::string& name);

// The pixels of a title separator (a black row over a 0x57 grey row, `length` pixels from
// (x, y)) in the window's buffer that show any other colour: 0 when the line is whole.
int separatorGaps(const GuiWindow* window, int x, int y, int length);

// Command lines for xdotool: a click at (x, y) of the window, a key.
std::string clickAt(const std::string& windowId, int x, int y);

// Starts the commands on a driver thread (kept until the next call or reset).
void startCommands(const std::vector<std::string>& commands);
void finishCommands();

// Centre of a control of the list in window coordinates.
void controlCentre(ControlList* list, int id, int& x, int& y);

// Loads the skin and fonts and makes the 1024 x 720 main window the dialogs draw into; its X id
// is kept for the steps below (a null window when none could be made).
std::unique_ptr<TestWindow> openDialogMainWindow();
// The X id of the window openDialogMainWindow made last.
const std::string& dialogWindowId();

// The xdotool lines for steps on a shown dialog, whose controls are in `list`:
//   "click ID"      a click at the centre of control ID
//   "at ID DX DY"   a click DX, DY inside control ID
//   "pick ID K"     opens combo ID and clicks its item K
//   anything else   an xdotool line as it stands, with WIN for the window ("sync WIN" waits until
//                   the dialog has handled the steps before it)
// A step on a control the dialog lacks fails the test instead of clicking elsewhere.
std::vector<std::string> dialogStepCommands(ControlList* list,
                                            const std::vector<std::string>& steps);

// For a dialog's shown hook: starts the steps on the driver thread at once. The dialog is drawn
// and its controls are placed when the hook runs, and the input the steps make waits in the
// window's queue until the dialog's loop reads it, so no time has to pass first.
void runStepsWhenShown(ControlList* list, const std::vector<std::string>& steps);
// The same for controls clicked one after another.
void clickWhenShown(ControlList* list, const std::vector<int>& ids);

// Runs a modal dialog (`call` opens it and answers when it closes) under a watchdog that ends
// its loop after `ms`, waits for the steps to finish, and fails the test when the watchdog had
// to end it. Answers what `call` answers.
template <typename Call>
auto runDialogWithin(int ms, Call&& call) -> decltype(call()) {
  Watchdog watchdog(ms);
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    finishCommands();
    EXPECT_FALSE(watchdog.fired()) << "the dialog was still open after " << ms << " ms";
  } else {
    auto result = call();
    finishCommands();
    EXPECT_FALSE(watchdog.fired()) << "the dialog was still open after " << ms << " ms";
    return result;
  }
}
