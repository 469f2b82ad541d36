// The system error box: up to four lines under the caption "Request:" with one OK button, for
// failures outside the toolkit's own message box; without a display the lines go to stderr.
#pragma once

#include <string>

#include "gui/gui_window.h"

// The box's text: the four texts joined by line feeds, cut to the box's 2,536 characters.
std::u16string errorBoxText(const char16_t* first, const char16_t* second, const char16_t* third,
                            const char16_t* fourth);

// Shows the four texts (null counts as empty) and returns when the user closes the box
// (OK, Enter, Esc or the window's close button). The owner window is not needed here.
void showErrorBox(GuiWindow* owner, const char16_t* first, const char16_t* second,
                  const char16_t* third, const char16_t* fourth);
