// The frame every modal dialog shares: what it needs of the application (view frame, quit
// flag, Expert mode), the closing of its overlay level, the centred placement, and the
// wrapped-text measure of the message texts.
#pragma once

#include <cstdint>

#include "gui/control_list.h"

// What the dialogs need of the application above them; the overlay stack, the preview
// window and the modal flag are the main window's own (mainwindow/mainwindow.h). The
// application sets these at start-up; until then the view is not rendered behind a dialog, no
// quit is requested and the current edition's Expert mode holds.
struct DialogLinks {
  // Renders one frame of the 3D view behind a dialog (on its timer events).
  void (*renderViewFrame)();
  const int32_t* quitRequested;
  // On where the edition has the Expert mode (the mode choice asks for it).
  const uint8_t* expertModeAvailable;
};
extern DialogLinks dialogLinks;

// Whether the program is quitting: the application's flag or a toolkit quit request.
bool dialogQuitRequested();

// Closes a dialog's level of the overlay stack (keep 1: only lowers the count, see popOverlay)
// and tells the dialog observer first that the dialog has ended.
void popDialogOverlay(int32_t keep);

// The x of a dialog of this width centred in the area (the laid-out origin added), and its y.
int32_t dialogX(int32_t areaWidth, int32_t width);
int32_t dialogY(int32_t areaHeight, int32_t height);

// Height of a message text in valueFont wrapped to lines narrower than 295 pixels: the line
// count times the line height (font height + font height / 5). Lines break as drawWrappedText
// breaks them (line feeds, the last blank or hyphen, inside a word too long for a line), so
// the measured text always fits what is drawn. An empty or null text counts as one line.
int32_t wrappedTextHeight(const char16_t* text);
// The same for any font and width.
int32_t wrappedTextLines(const char16_t* text, struct GuiFont& font, int32_t maxWidth);

// Draws the outer 36-pixel panel of a dialog in the theme colour.
void drawDialogPanel(int32_t x, int32_t y, int32_t width, int32_t height);
// Draws an inner 24-pixel panel in the panel colour.
void drawInnerPanel(int32_t x, int32_t y, int32_t width, int32_t height);
// Draws an 8-pixel framed box in the list background colour.
void drawListBox(int32_t x, int32_t y, int32_t width, int32_t height);

// Shows the system error box of a control list that could not be made.
void showButtonInitError();
