// The desktop clipboard for text: the X11 CLIPBOARD selection, served by a small connection of
// its own while this program owns it, and read from whichever program owns it otherwise.
#pragma once

#include <string>

namespace platform {

// Makes the text the clipboard's content (UTF-8 and Latin-1 targets); false without a display.
bool setClipboardText(const std::u16string& text);

// The clipboard's text; false when there is no display, no owner, no text, or the owner does
// not answer within a second.
bool clipboardText(std::u16string& text);

}  // namespace platform
