// The program's own modal message box: information, warning and error boxes with one, two or
// three answers and an optional "Do not show again" box, drawn over the main window.
#pragma once

#include <cstdint>
#include <string>

// Bits of the message box's flags.
enum MessageBoxFlags : int32_t {
  MessageInformation = 0x1,   // information icon and title; else 0x2 warning, else error
  MessageWarning = 0x2,
  MessageOk = 0x8,            // the single button reads "Ok" (without it: "Retry")
  MessageTwoButtons = 0x10,
  MessageYesNo = 0x40,        // two buttons read "Yes"/"No" (without it: "Ok"/"Cancel")
  MessageDoNotShowAgain = 0x80,
  MessageThreeButtons = 0x100,  // "Yes", "No", "Cancel"
  MessageRepaintAll = 0x400,    // sets the main window's full repaint mark on closing
  MessageKeepOverlay = 0x1000   // only counts the overlay level down on closing
};

// Results: a bit set tested bit by bit after checking for -1.
enum MessageBoxResult : int32_t {
  MessageFailed = -1,        // the box could not be built, or the program is quitting
  MessageFirst = 1,          // Ok, Yes or Retry
  MessageDoNotAskAgain = 8,  // with the first button: the check box was ticked
  MessageSecond = 2,         // No or Cancel
  MessageThird = 4           // Cancel of the three-button box
};

// Shows the text (line feeds start new lines) in a box centred in the area (the main
// window's client size) and returns when a button ends it: 1, 9, 2 or 4; -1 when its
// control list cannot be made (the system error box says so) or the program is quitting.
// Keys do nothing; the 3D view keeps rendering behind the box.
int32_t showMessageBox(const char16_t* text, int32_t flags, int32_t areaWidth, int32_t areaHeight);

// The box's rectangle for the text in the area (for layout and tests).
void messageBoxRect(const char16_t* text, int32_t areaWidth, int32_t areaHeight, int32_t& x,
                    int32_t& y, int32_t& width, int32_t& height);

// The text of the box shown last (tests and the program's own test hooks read it).
extern std::u16string lastMessageBoxText;
