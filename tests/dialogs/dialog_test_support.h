// What the dialog tests share: the skin and fonts of the program, a 1024 x 720 main window,
// clicks on dialog controls through xdotool once a dialog is drawn, and screenshots.
#pragma once

#include <memory>
#include <string>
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

// Command lines for xdotool: a click at (x, y) of the window, a key.
std::string clickAt(const std::string& windowId, int x, int y);

// Starts the commands on a driver thread (kept until the next call or reset).
void startCommands(const std::vector<std::string>& commands);
void finishCommands();

// Centre of a control of the list in window coordinates.
void controlCentre(ControlList* list, int id, int& x, int& y);
