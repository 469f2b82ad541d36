// Toolkit fonts rendered with FreeType.
//
// Glyphs are rendered as 8-bit coverage and reduced to 65 levels (0..64, then 64 -> 255 and
// v -> 4v) so that every coverage value the toolkit blends is one the drawing code expects.
#include "gui/gui_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "gui/control_list.h"
#include "gui/control_text_observer.h"
#include "gui/pixel_drawing.h"
#include "platform/text.h"

// Turns UTF-16 text into pixels: FreeType renders a font's glyphs, low character codes are cached
// inside the font, and forEachGlyph walks the text and hands each glyph to the code that clips and
// writes it into a window, an RGB image, a coverage plane or labelImage. A font has to go through
// createGuiFontFromFile, directly or by way of createGuiFont, before text is measured or drawn
// with it. Measuring and drawing use the same pen advance, so wrapping, shrinking and shortening
// text agree with what is drawn. One FreeType library serves the fonts, guarded by libraryMutex,
// while a font's glyph cache is guarded by the font's own lock.
GuiFont captionFont, titleFont, valueFont;
uint8_t labelImage[labelImageWidth * labelImageHeight * 4];

namespace {

// The file each font was made from, so that a smaller size of the same face can be made.
std::mutex fontFilesMutex;
// Being a function-local static, the map exists from its first use, whatever the order of static
// initialisation. Hold fontFilesMutex while using the returned reference. The key is the font's
// address, so a copy of a GuiFont is not found here.
std::map<const GuiFont*, std::string>& fontFiles() {
  static std::map<const GuiFont*, std::string> files;
  return files;
}

// FreeType requires opening and closing faces on one library to be serialised, so FT_New_Face and
// FT_Done_Face run under this mutex. It is not recursive: call freeTypeLibrary before taking it,
// since that function locks it too.
std::mutex libraryMutex;
FT_Library library = nullptr;

FT_Library freeTypeLibrary() {
  std::lock_guard<std::mutex> lock(libraryMutex);
  // A failed start leaves the pointer null, so the next call tries again and callers have to check
  // for null.
  if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

std::string lowerAscii(std::string s) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes of UTF-8 text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Tests that the path leads to an existing regular file, without opening it. The error_code
// overload makes a missing folder or a refused lookup give false instead of an exception.
bool readable(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Scans the font folders on the first call and returns the same list afterwards, so fonts
// installed during the run do not appear. If FreeType could not start at that moment, the list
// stays empty for the run. Entries come in directory order, which is unspecified.
const std::vector<SystemFontFile>& systemFontFiles() {
  static std::vector<SystemFontFile> faces;
  static std::once_flag once;
  std::call_once(once, [] {
    FT_Library lib = freeTypeLibrary();
    if (!lib) return;
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts",
                                        "/usr/share/wine/fonts"};
    if (const char* home = std::getenv("HOME")) {
      folders.push_back(std::string(home) + "/.local/share/fonts");
      folders.push_back(std::string(home) + "/.fonts");
    }
    for (const std::string& folder : folders) {
      std::error_code ec;
      // Absent folders are normal here, as not every system has Wine or a per-user font folder.
      if (!std::filesystem::is_directory(folder, ec)) continue;
      for (auto it = std::filesystem::recursive_directory_iterator(
               folder, std::filesystem::directory_options::skip_permission_denied, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string path = it->path().string();
        // Only the extension decides, without case, so "A.TTF" is taken and an .otf file is not.
        // Of each file the face with index 0 is listed.
        if (lowerAscii(it->path().extension().string()) != ".ttf") continue;
        FT_Face face = nullptr;
        // Locked per file rather than for the whole scan, so other threads can open fonts in
        // between. The lock lasts to the end of this iteration and so covers FT_Done_Face as well.
        std::lock_guard<std::mutex> lock(libraryMutex);
        if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) continue;
        faces.push_back({face->family_name ? face->family_name : "",
                         face->style_name ? face->style_name : "", path});
        FT_Done_Face(face);
      }
    }
  });
  return faces;
}

namespace {

// Reduces 256 coverage levels to the 65 the toolkit works with.
inline uint8_t coverageLevel(uint8_t v) {
  uint32_t level = (uint32_t(v) * 64 + 127) / 255;
  return level == 64 ? 255 : static_cast<uint8_t>(level * 4);
}

// A rendered glyph: metrics and, when asked for, its coverage bitmap (rowLength x rows).
struct Glyph {
  GlyphMetrics metrics;
  int32_t rowLength = 0;
  uint8_t* bitmap = nullptr;
  // Tells who owns the bitmap: when true it belongs to the font's cache and must not be freed by
  // the user of this glyph, otherwise releaseGlyph frees it.
  bool cached = false;
};

// Renders character ch; false when the font has no glyph for it (the character is skipped).
bool renderGlyph(GuiFont& font, char16_t ch, Glyph& out, bool wantBitmap) {
  auto face = static_cast<FT_Face>(font.face);
  if (!face) return false;
  // A byte of a file name that is not UTF-8 is drawn as a readable character.
  FT_UInt index = FT_Get_Char_Index(face, platform::shownCharacter(ch));
  // Index 0 is FreeType's answer for a character that is not in the face's character map.
  if (index == 0) return false;
  // Outlines only (Wine's fonts carry small bitmap strikes), hinted as for monochrome so that
  // stems fill whole pixels at the small sizes of the toolkit, then rendered with grey levels.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.metrics.blackBoxX = bm.width;
  out.metrics.blackBoxY = bm.rows;
  out.metrics.originX = face->glyph->bitmap_left;
  out.metrics.originY = face->glyph->bitmap_top;
  // The advance is in 26.6 fixed point, and adding 32 before the shift rounds it to whole pixels:
  // 490 (7.66 pixels) becomes 522 >> 6 = 8.
  out.metrics.cellIncX = static_cast<int16_t>((face->glyph->advance.x + 32) >> 6);
  out.metrics.cellIncY = 0;
  // Rows are padded to a multiple of 4 bytes, so a glyph 5 pixels wide has rows of 8. Readers must
  // step by rowLength, not by blackBoxX.
  out.rowLength = static_cast<int32_t>((bm.width + 3) & ~3u);
  out.bitmap = nullptr;
  // Blank glyphs such as a space succeed with a null bitmap: they have no pixels but still carry
  // an advance.
  if (!wantBitmap || bm.rows == 0 || bm.width == 0) return true;
  size_t size = size_t(out.rowLength) * bm.rows;
  out.bitmap = static_cast<uint8_t*>(std::calloc(size, 1));
  if (!out.bitmap) return true;   // not drawn, but the pen still advances
  for (unsigned r = 0; r < bm.rows; ++r) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    uint8_t* dst = out.bitmap + size_t(r) * size_t(out.rowLength);
    for (unsigned c = 0; c < bm.width; ++c) {
      // A monochrome bitmap holds eight pixels per byte, highest bit first: column 10 is bit 5 of
      // byte 1. Such pixels become full or no coverage.
      uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0)
                                                      : src[c];
      dst[c] = coverageLevel(v);
    }
  }
  return true;
}

// The pen step leaves out the left bearing because forEachGlyph puts the bitmap right at the pen
// without adding originX. With cellIncX 7 and originX 1, the next glyph starts 6 pixels on.
int32_t advanceOf(const GlyphMetrics& m) { return int32_t(m.cellIncX) - m.originX; }

// The glyph of ch with its bitmap, from the cache or rendered (and cached below 1024).
bool glyphOf(GuiFont& font, char16_t ch, Glyph& g) {
  // Only characters with a bitmap count as cached, so a space is rendered again each time it is
  // drawn, while its width comes from font.advance.
  if (ch < glyphCacheSize && font.glyph[ch]) {
    g.metrics = font.metrics[ch];
    g.rowLength = font.rowLength[ch];
    g.bitmap = font.glyph[ch];
    g.cached = true;
    return true;
  }
  if (!renderGlyph(font, ch, g, true)) return false;
  g.cached = false;
  // Row length and row count are stored in single bytes, so a larger glyph is not cached. It stays
  // owned by g and is rendered anew for every use.
  if (ch < glyphCacheSize && g.bitmap && g.rowLength <= 255 && g.metrics.blackBoxY <= 255) {
    font.glyph[ch] = g.bitmap;
    font.rowLength[ch] = static_cast<uint8_t>(g.rowLength);
    font.rows[ch] = static_cast<uint8_t>(g.metrics.blackBoxY);
    font.metrics[ch] = g.metrics;
    font.advance[ch] = static_cast<uint8_t>(advanceOf(g.metrics) & 0xFF);
    g.cached = true;
  } else if (ch < glyphCacheSize) {
    font.advance[ch] = static_cast<uint8_t>(advanceOf(g.metrics) & 0xFF);
  }
  return true;
}

// Call once for each glyph obtained from glyphOf, after its last use, since an uncached bitmap is
// gone afterwards.
void releaseGlyph(Glyph& g) {
  if (!g.cached) std::free(g.bitmap);
  g.bitmap = nullptr;
}

size_t lengthOf(const char16_t* text) {
  size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}

// Runs put(glyph, left, top) for each character with the glyph's top at baseline - origin y.
template <typename Put>
void forEachGlyph(GuiFont& font, const char16_t* text, int32_t x, int32_t baseline, Put put) {
  if (!text) return;
  // Held for the whole text, because the cache is filled while drawing. The glyph passed to put is
  // valid only during that call.
  std::lock_guard<std::recursive_mutex> lock(font.lock);
  int32_t pen = 0;
  for (const char16_t* p = text; *p; ++p) {
    Glyph g;
    // A character without a glyph takes no room: the pen stays where it is, just as textWidthN
    // adds nothing for it.
    if (!glyphOf(font, *p, g)) continue;
    if (g.bitmap) put(g, x + pen, baseline - g.metrics.originY);
    pen += advanceOf(g.metrics);
    releaseGlyph(g);
  }
}

}  // namespace

// Tries fixed paths for Tahoma and Arial first, then the scanned list by family and style. Without
// an exact style it settles for the first file of the family, and it returns an empty path when
// the family is unknown, which createGuiFontFromFile refuses.
std::string fontFileFor(const std::u16string& faceName, int32_t weight, bool italic) {
  std::string name = lowerAscii(platform::utf16ToUtf8(faceName));
  // Weights count as bold from 600 up, so 400 and 500 both select the regular style.
  bool bold = weight >= 600;
  if (name == "tahoma") {
    std::string path = bold ? "/usr/share/wine/fonts/tahomabd.ttf" : "/usr/share/wine/fonts/tahoma.ttf";
    if (readable(path)) return path;
  }
  if (name == "arial") {
    std::string style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    for (const char* folder : {"/usr/share/fonts/truetype/liberation2/",
                               "/usr/share/fonts/truetype/liberation/"}) {
      std::string path = std::string(folder) + "LiberationSans-" + style + ".ttf";
      if (readable(path)) return path;
    }
    // Arial is replaced by Liberation Sans, whose glyphs have the same widths. If neither fixed
    // folder has it, the search below looks for it under its own family name.
    name = "liberation sans";
  }
  std::string wantedStyle = bold ? (italic ? "bold italic" : "bold") : (italic ? "italic" : "regular");
  std::string fallback;
  for (const SystemFontFile& f : systemFontFiles()) {
    if (lowerAscii(f.family) != name) continue;
    if (lowerAscii(f.style) == wantedStyle) return f.path;
    if (fallback.empty()) fallback = f.path;
  }
  return fallback;
}

bool createGuiFontFromFile(GuiFont& font, const std::string& path, int32_t pixelHeight) {
  std::lock_guard<std::recursive_mutex> lock(font.lock);
  {
    std::lock_guard<std::mutex> files(fontFilesMutex);
    // Recorded before the file is opened, so that fontFitting can later find the path by the
    // font's address.
    fontFiles()[&font] = path;
  }
  font.height = pixelHeight;
  font.ascent = pixelHeight;
  font.flags = FontFromOutline;
  font.colour = 0xFFFFFF;
  // 255 marks an advance as not yet measured, and textWidthN fills it in on first need.
  std::memset(font.advance, 255, sizeof font.advance);
  FT_Library lib = freeTypeLibrary();
  // The height, ascent and colour are already set at this point, so after a failure they hold the
  // requested values although the font has no new face.
  if (!lib || path.empty() || pixelHeight <= 0) return false;
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> libLock(libraryMutex);
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    std::lock_guard<std::mutex> libLock(libraryMutex);
    FT_Done_Face(face);
    return false;
  }
  font.face = face;
  return true;
}

bool createGuiFont(GuiFont& font, const FontDescription& d) {
  std::u16string name = platform::u16FromArray(d.faceName, 32);
  // The sign is ignored, so heights of -13 and 13 both give 13 pixels.
  int32_t height = d.height < 0 ? -d.height : d.height;
  return createGuiFontFromFile(font, fontFileFor(name, d.weight, d.italic != 0), height);
}

// The colour is 0xRRGGBB with the top byte dropped. Cached glyphs hold coverage only, so a new
// colour needs no rendering.
void setFontColour(GuiFont& font, uint32_t colour) { font.colour = colour & 0xFFFFFF; }

// Adds up the pen advances of at most n characters and stops early at the terminator. Widths come
// from font.advance where known, and other characters are rendered for their metrics without
// keeping a bitmap.
int32_t textWidthN(const char16_t* text, GuiFont& font, int32_t n) {
  if (!text) return 0;
  std::lock_guard<std::recursive_mutex> lock(font.lock);
  int32_t width = 0;
  for (int32_t i = 0; i < n && text[i]; ++i) {
    char16_t ch = text[i];
    if (ch < glyphCacheSize && font.advance[ch] != 255) {
      width += font.advance[ch];
      continue;
    }
    Glyph g;
    if (!renderGlyph(font, ch, g, false)) continue;
    int32_t a = advanceOf(g.metrics);
    if (ch < glyphCacheSize) font.advance[ch] = static_cast<uint8_t>(a & 0xFF);
    width += a;
  }
  return width;
}

int32_t textWidth(const char16_t* text, GuiFont& font) {
  return textWidthN(text, font, static_cast<int32_t>(std::min<size_t>(lengthOf(text), INT32_MAX)));
}

void drawText(GuiWindow* window, const char16_t* text, GuiFont& font, int32_t x, int32_t y) {
  if (!window || !window->pixels) return;
  if (controlTextObserver.textDrawn && text)
    controlTextObserver.textDrawn(window, text, x, textWidth(text, font), y, font.height);
  const uint32_t cr = (font.colour >> 16) & 0xFF, cg = (font.colour >> 8) & 0xFF, cb = font.colour & 0xFF;
  const int32_t bw = window->clientWidth, bh = window->clientHeight;
  // The baseline lies three quarters of the font height below y, so y is roughly the top of the
  // text: 12 pixels down for a height of 16. The two image functions below use the full ascent
  // instead.
  forEachGlyph(font, text, x, y + (font.height * 3) / 4, [&](const Glyph& g, int32_t left, int32_t top) {
    for (uint32_t r = 0; r < g.metrics.blackBoxY; ++r) {
      int32_t py = top + int32_t(r);
      if (py < 0 || py >= bh) continue;
      const uint8_t* src = g.bitmap + size_t(r) * size_t(g.rowLength);
      for (uint32_t c = 0; c < g.metrics.blackBoxX; ++c) {
        uint32_t m = src[c];
        int32_t px = left + int32_t(c);
        if (!m || px < 0 || px >= bw) continue;
        // Stride counts pixels, not bytes. The bytes of a pixel are blue, green, red, and the
        // fourth is left as it was.
        auto* d = reinterpret_cast<uint8_t*>(window->pixels + size_t(py) * size_t(window->stride) + size_t(px));
        // Blends with weights out of 256: white at coverage 128 over black gives 255 * 128 / 256 =
        // 127. Full coverage is 255, so 1/256 of the old pixel still counts.
        d[0] = uint8_t((cb * m + (256 - m) * d[0]) / 256);
        d[1] = uint8_t((cg * m + (256 - m) * d[1]) / 256);
        d[2] = uint8_t((cr * m + (256 - m) * d[2]) / 256);
      }
    }
  });
}

void drawTextIntoRgb(uint8_t* image, int32_t imageWidth, const char16_t* text, GuiFont& font,
                     int32_t x, int32_t y, int32_t imageHeight) {
  if (!image || imageWidth <= 0) return;
  const uint32_t cr = (font.colour >> 16) & 0xFF, cg = (font.colour >> 8) & 0xFF, cb = font.colour & 0xFF;
  forEachGlyph(font, text, x, y + font.ascent, [&](const Glyph& g, int32_t left, int32_t top) {
    for (uint32_t r = 0; r < g.metrics.blackBoxY; ++r) {
      int32_t py = top + int32_t(r);
      // An imageHeight of 0 or less turns off the lower limit, and the caller must then make sure
      // that the text ends inside the image.
      if (py < 0 || (imageHeight > 0 && py >= imageHeight)) continue;
      const uint8_t* src = g.bitmap + size_t(r) * size_t(g.rowLength);
      for (uint32_t c = 0; c < g.metrics.blackBoxX; ++c) {
        uint32_t m = src[c];
        int32_t px = left + int32_t(c);
        if (!m || px < 0 || px >= imageWidth) continue;
        // Pixels are three bytes, red first, with no padding between rows.
        uint8_t* d = image + (size_t(py) * size_t(imageWidth) + size_t(px)) * 3;
        d[0] = uint8_t((cr * m + (256 - m) * d[0]) / 256);
        d[1] = uint8_t((cg * m + (256 - m) * d[1]) / 256);
        d[2] = uint8_t((cb * m + (256 - m) * d[2]) / 256);
      }
    }
  });
}

void renderTextCoverage(uint8_t* plane, int32_t planeWidth, const char16_t* text, GuiFont& font,
                        int32_t x, int32_t y, int32_t planeHeight) {
  if (!plane || planeWidth <= 0) return;
  forEachGlyph(font, text, x, y + font.ascent, [&](const Glyph& g, int32_t left, int32_t top) {
    for (uint32_t r = 0; r < g.metrics.blackBoxY; ++r) {
      int32_t py = top + int32_t(r);
      if (py < 0 || (planeHeight > 0 && py >= planeHeight)) continue;
      const uint8_t* src = g.bitmap + size_t(r) * size_t(g.rowLength);
      for (uint32_t c = 0; c < g.metrics.blackBoxX; ++c) {
        int32_t px = left + int32_t(c);
        if (px < 0 || px >= planeWidth) continue;
        // Coverage is stored, not blended, and zeros are written too, so where glyph boxes overlap
        // the later glyph replaces the earlier one. A planeHeight of 0 or less means no lower
        // limit.
        plane[size_t(py) * size_t(planeWidth) + size_t(px)] = src[c];
      }
    }
  });
}

void renderLabelImage(int32_t rowWidth, const char16_t* text) {
  if (rowWidth <= 0) return;
  // The fixed buffer is treated as rows of rowWidth pixels, so a wider row leaves fewer rows, and
  // glyph rows beyond them are dropped.
  const int32_t rowsAvailable = int32_t(sizeof labelImage / 4) / rowWidth;
  const uint8_t cr = (captionFont.colour >> 16) & 0xFF, cg = (captionFont.colour >> 8) & 0xFF,
                cb = captionFont.colour & 0xFF;
  forEachGlyph(captionFont, text, 0, captionFont.ascent, [&](const Glyph& g, int32_t left, int32_t top) {
    for (uint32_t r = 0; r < g.metrics.blackBoxY; ++r) {
      int32_t py = top + int32_t(r);
      if (py < 0 || py >= rowsAvailable) continue;
      const uint8_t* src = g.bitmap + size_t(r) * size_t(g.rowLength);
      for (uint32_t c = 0; c < g.metrics.blackBoxX; ++c) {
        int32_t px = left + int32_t(c);
        if (px < 0 || px >= rowWidth) continue;
        // The colour goes in unchanged and coverage becomes the fourth byte. Pixels outside the
        // glyph boxes keep their contents, so labelImage has to be cleared beforehand if an
        // earlier label should not show through.
        uint8_t* d = labelImage + (size_t(py) * size_t(rowWidth) + size_t(px)) * 4;
        d[0] = cr;
        d[1] = cg;
        d[2] = cb;
        d[3] = src[c];
      }
    }
  });
}

void drawWrappedText(const char16_t* text, GuiFont& font, int32_t x, int32_t y, int32_t maxWidth,
                     int32_t maxHeight, int32_t hardBreak) {
  if (!text) return;
  // Lines are assembled in a buffer of this many characters; a longer line is broken there.
  constexpr int32_t lineCapacity = 1024;
  // Lines are spaced by the font height plus a fifth: 24 pixels for a height of 20.
  const int32_t lineHeight = font.height + font.height / 5;
  auto isBreak = [](char16_t c) { return c == u'\n' || c == u' ' || c == u'-'; };
  const char16_t* start = text;
  int32_t linesDrawn = 0;
  char16_t line[lineCapacity];
  for (;;) {
    int32_t lineLength = 0;
    const char16_t* next = nullptr;   // null: the text is done after this line
    for (int32_t k = 1;; ++k) {
      char16_t ch = start[k - 1];
      if (ch == 0) {
        lineLength = k - 1;
        break;
      }
      if (ch == u'\n') {
        lineLength = k - 1;
        next = start + k;
        break;
      }
      // The line grows by one character until its width reaches maxWidth. Stopping at lineCapacity
      // - 1 characters leaves room for the terminator in the buffer.
      if (k < lineCapacity - 1 && textWidthN(start, font, k) < maxWidth) continue;
      char16_t c = start[k];
      if (c == 0 || c == u'\n' || c == u' ' || c == u'-') {
        lineLength = k;
        next = start + k;
        if (c == u' ')
          while (*next == u' ') ++next;
        break;
      }
      // Goes back to the last break character, which is dropped. If "ab cd" reaches the limit at
      // "ab c", found is 2, "ab" is drawn and the next line starts at "cd". With hardBreak set, or
      // without a break character, "abcde" stopped at "abcd" is cut into "abc" and "de".
      int32_t found = -1;
      if (!hardBreak)
        for (int32_t j = k - 1; j >= 0; --j)
          if (isBreak(start[j])) {
            found = j;
            break;
          }
      if (found >= 0) {
        lineLength = found;
        next = start + found + 1;
      } else {
        // Break inside the word; at least one character per line so the text always advances.
        lineLength = std::max(k - 1, 1);
        next = start + lineLength;
      }
      break;
    }
    std::memcpy(line, start, size_t(lineLength) * sizeof(char16_t));
    line[lineLength] = 0;
    drawText(mainWindow, line, font, x, y);
    ++linesDrawn;
    y += lineHeight;
    if (!next) break;
    // Stops when one more line would exceed maxHeight. With 24-pixel lines and a maxHeight of 60,
    // two lines are drawn, as 3 * 24 = 72. The check follows the drawing, so the first line
    // appears whatever maxHeight is.
    if ((linesDrawn + 1) * lineHeight > maxHeight) break;
    start = next;
  }
}

ControlList* colorRequesterList = nullptr;

void drawNumberInControl(int32_t id, int32_t value) {
  Control* c = controlById(colorRequesterList, id);
  if (!c || !mainWindow) return;
  // Erase the control to what lies beneath it.
  if (mainWindow->background) {
    // Clipped to the window, so a control partly outside it does not copy beyond the buffers. Rows
    // of background are clientWidth pixels long, while those of pixels are stride long, hence the
    // two different offsets.
    for (int32_t row = std::max(c->y, 0); row < std::min(c->y + c->height, mainWindow->clientHeight); ++row) {
      const int32_t x0 = std::max(c->x, 0), x1 = std::min(c->x + c->width, mainWindow->clientWidth);
      if (x1 > x0)
        std::memcpy(mainWindow->pixels + size_t(row) * size_t(mainWindow->stride) + size_t(x0),
                    mainWindow->background + size_t(row) * size_t(mainWindow->clientWidth) + size_t(x0),
                    size_t(x1 - x0) * 4);
    }
  }
  invalidateWindowRect(mainWindow, c->x, c->y, c->width, c->height);
  const std::u16string text = platform::utf8ToUtf16(std::to_string(value));
  const int32_t width = textWidth(text.c_str(), captionFont);
  int32_t x;
  if (c->flags & TextLeft) {
    x = c->x;
  } else if (c->flags & TextCentre) {
    x = c->x + c->width / 2 - width / 2;
  } else if (c->flags & TextRight) {
    x = c->x + c->width - width;
  } else {
    // Without an alignment flag the control is erased and no number is drawn.
    return;
  }
  drawText(mainWindow, text.c_str(), captionFont, x, c->y + (c->height - captionFont.height) / 2);
}

// Returns the font itself if the text fits, otherwise the largest smaller size that does. Below
// three quarters of the height, or fittingFontSmallestHeight if larger, it gives up and returns
// the smallest size made, so the text may still be too wide. For a height of 20 with a limit of
// 15, it tries 19 down to 15.
GuiFont& fontFitting(GuiFont& font, const char16_t* text, int32_t width) {
  if (!text || textWidth(text, font) <= width) return font;
  std::string path;
  {
    // Released before any size is made, because createGuiFontFromFile locks this non-recursive
    // mutex itself.
    std::lock_guard<std::mutex> files(fontFilesMutex);
    auto it = fontFiles().find(&font);
    if (it == fontFiles().end()) return font;
    path = it->second;
  }
  // Sizes of one face, made once and kept for the run (labels are redrawn with every page).
  static std::mutex sizesMutex;
  static std::map<std::pair<std::string, int32_t>, GuiFont*> sizes;
  const int32_t smallest = std::max(fittingFontSmallestHeight, font.height * 3 / 4);
  GuiFont* best = &font;
  for (int32_t height = font.height - 1; height >= smallest; --height) {
    GuiFont* smaller = nullptr;
    {
      std::lock_guard<std::mutex> lock(sizesMutex);
      GuiFont*& slot = sizes[{path, height}];
      if (!slot) {
        slot = new GuiFont;
        if (!createGuiFontFromFile(*slot, path, height)) {
          delete slot;
          slot = nullptr;
        }
      }
      smaller = slot;
    }
    if (!smaller) break;
    // One font per path and height is shared by the callers, so the colour is set on every request
    // and lasts until the next one.
    smaller->colour = font.colour;
    best = smaller;
    if (textWidth(text, *smaller) <= width) break;
  }
  return *best;
}

// Drops characters from the end until the rest fits together with "...", then removes trailing
// spaces, so "Save file" may become "Save..." rather than "Save ...". If even the dots are too
// wide, they are returned alone.
std::u16string textFitting(const char16_t* text, GuiFont& font, int32_t width) {
  std::u16string shown = text ? text : u"";
  if (textWidth(shown.c_str(), font) <= width) return shown;
  while (!shown.empty() && textWidth((shown + u"...").c_str(), font) > width) shown.pop_back();
  while (!shown.empty() && shown.back() == u' ') shown.pop_back();
  return shown + u"...";
}
