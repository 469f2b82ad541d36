// Toolkit fonts: TrueType faces rendered with FreeType into 8-bit coverage glyphs cached per
// character, measured, and blended into window buffers, RGB images and coverage planes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "gui/gui_window.h"

struct ControlList;

// What a font is made from: the face name, the pixel height (negative: character height, as
// the toolkit passes it), the weight (700 bold) and the italic flag.
struct FontDescription {
  int32_t height = -11;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t quality = 0;
  char16_t faceName[32] = {};
};

constexpr uint32_t FontFromOutline = 0x40;
constexpr int glyphCacheSize = 1024;

struct GlyphMetrics {
  uint32_t blackBoxX = 0, blackBoxY = 0;
  int32_t originX = 0, originY = 0;
  int16_t cellIncX = 0, cellIncY = 0;
};

struct GuiFont {
  int32_t height = 0;
  int32_t ascent = 0;
  uint32_t flags = 0;
  uint32_t colour = 0;
  void* face = nullptr;   // the FreeType face
  uint8_t advance[glyphCacheSize] = {};
  uint8_t* glyph[glyphCacheSize] = {};
  uint8_t rowLength[glyphCacheSize] = {};
  uint8_t rows[glyphCacheSize] = {};
  GlyphMetrics metrics[glyphCacheSize] = {};
  // FreeType faces are not thread-safe; the start screen draws while the GUI thread loads.
  std::recursive_mutex lock;
};

extern GuiFont captionFont, titleFont, valueFont;

// The image renderLabelImage writes: 120 x 20 pixels of red, green, blue, coverage.
constexpr int labelImageWidth = 120, labelImageHeight = 20;
extern uint8_t labelImage[labelImageWidth * labelImageHeight * 4];

// The font file a face name and weight stand for: Tahoma is Wine's Tahoma, Arial is
// Liberation Sans, any other name is looked up in the system font folders; "" when none.
std::string fontFileFor(const std::u16string& faceName, int32_t weight, bool italic);

// Fills the record from the description: height, ascent, flags, white colour, the face.
// Returns false (and leaves a font that draws and measures nothing) when no file is found.
bool createGuiFont(GuiFont& font, const FontDescription& description);

// Makes a font straight from a font file at the given pixel height; false when it cannot be read.
bool createGuiFontFromFile(GuiFont& font, const std::string& path, int32_t pixelHeight);

void setFontColour(GuiFont& font, uint32_t colour);

// Pixel width of the text (up to its terminating zero or its end).
int32_t textWidth(const char16_t* text, GuiFont& font);
// Pixel width of the first n characters (fewer when the text ends first).
int32_t textWidthN(const char16_t* text, GuiFont& font, int32_t n);

// The smallest pixel height fontFitting goes down to (and never below three quarters of the
// font's own height): smaller text is no longer easy to read.
constexpr int32_t fittingFontSmallestHeight = 9;
// The font itself when the text fits `width`; else the largest smaller size of the same face
// (same colour) in which it fits, or the smallest allowed size when none does. A font that was
// not made from a file is returned as it is.
GuiFont& fontFitting(GuiFont& font, const char16_t* text, int32_t width);
// The text as it fits `width` in the font: whole, or cut at its end with "..." added.
std::u16string textFitting(const char16_t* text, GuiFont& font, int32_t width);

// Draws the text into the window's buffer, glyph tops at y + height * 3 / 4 - origin y,
// coverage c blending the font colour as (colour * c + (256 - c) * pixel) / 256.
void drawText(GuiWindow* window, const char16_t* text, GuiFont& font, int32_t x, int32_t y);

// Blends the text into an RGB image (3 bytes per pixel, imageWidth per row, imageHeight rows;
// pass 0 for an unknown height to cut only at the row end), glyph tops at y + ascent - origin y.
void drawTextIntoRgb(uint8_t* image, int32_t imageWidth, const char16_t* text, GuiFont& font,
                     int32_t x, int32_t y, int32_t imageHeight = 0);

// Writes the text's coverage into a 1-byte plane (whole glyph boxes, zero bytes included).
void renderTextCoverage(uint8_t* plane, int32_t planeWidth, const char16_t* text, GuiFont& font,
                        int32_t x, int32_t y, int32_t planeHeight = 0);
inline void drawTextMask(uint8_t* mask, int32_t maskWidth, const char16_t* text, GuiFont& font,
                         int32_t x, int32_t y, int32_t maskHeight = 0) {
  renderTextCoverage(mask, maskWidth, text, font, x, y, maskHeight);
}

// Renders the text with captionFont into labelImage (RGBA, the whole glyph boxes written).
void renderLabelImage(int32_t rowWidth, const char16_t* text);

// Draws the text word-wrapped into the main window: lines of height + height / 5, broken at
// line feeds, spaces and hyphens (inside words with hardBreak), while they fit maxHeight.
void drawWrappedText(const char16_t* text, GuiFont& font, int32_t x, int32_t y, int32_t maxWidth,
                     int32_t maxHeight, int32_t hardBreak);

// The colour requester's control list while it is open (set by the requester).
extern ControlList* colorRequesterList;

// Erases the colour requester's control with this identifier to the background and draws the
// number in it with captionFont, aligned by the control's flags; nothing when it is absent.
void drawNumberInControl(int32_t id, int32_t value);

// Family, style and path of every TrueType file of the system font folders (read once).
struct SystemFontFile {
  std::string family, style, path;
};
const std::vector<SystemFontFile>& systemFontFiles();
