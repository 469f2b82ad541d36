// The font requester: the system's TrueType fonts in a scrolling list with the chosen one in
// the middle row, a preview of it, and (for stopover texts) the text and border colours.
#pragma once

#include <cstdint>
#include <string>

#include "gui/control_list.h"
#include "gui/string_lists.h"

// Lets the user pick a font over the main window's client area, opening on the entry whose
// file name equals currentFontFile. With withColours 1 the text colour, border flag and
// border colour of the current waypoint's text style are edited too and written on Ok. The
// chosen entry, or null after Cancel, a quit request, with no control list or no fonts.
const FontFaceEntry* chooseFont(const char16_t* currentFontFile, int32_t withColours,
                                int32_t areaWidth, int32_t areaHeight);

// Draws the list rows and the preview of the selected font (the scroll bar's callback too).
void drawFontList();

// Draws the preview of one font file into the open requester.
void drawFontPreview(const char16_t* fileName);

// The full path of a font file named in a project: only a plain file name (no folder part,
// no "..") that one of the system font folders holds; "" for anything else, so a project can
// never make the program open a file outside the font folders.
std::string fontFilePath(const std::u16string& fileName);

// The point size the last preview was drawn at (36, 24, 16, ...; 0 when none was drawn).
extern int32_t lastFontPreviewSize;
