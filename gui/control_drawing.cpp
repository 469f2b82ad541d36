// Control drawing.
#include "gui/control_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/combo_cells.h"
#include "gui/control_access.h"
#include "gui/control_text_observer.h"
#include "gui/pixel_drawing.h"
#include "gui/pixel_rows.h"
#include "gui/skin_atlas.h"
#include "gui/skin_sheet.h"
#include "platform/hook_registry.h"

// Paints GUI controls into a window's 32-bit pixel buffer and marks the rectangles for repaint.
// drawControl picks a painter by kind: text fields, scroll bars and knobs have their own, and
// other drawn kinds go through crossFade, which mixes two state images. The window also holds a
// background image that erasing copies back, so a control that moves must be erased before its
// position fields change. Labels and text fields share alignedLeft and hold the font's lock while
// they align and draw. The drag image instead saves the pixels it covers, so showing and hiding it
// must be paired.
ControlTextObserver controlTextObserver;
// The default returns the label's own x, which leaves the full width as room. A null pointer is
// also accepted: drawLabelText then uses the same x itself.
int32_t (*labelTextLeftLimit)(const ControlList* list, const Control& label) =
    [](const ControlList*, const Control& label) { return label.x; };

namespace {

// Rows of the pixel buffer are stride words apart. The coordinates are not checked here, so
// callers test inside first. Bytes 0, 1 and 2 of the result are blue, green and red.
uint8_t* pixelBytes(GuiWindow* w, int32_t x, int32_t y) {
  return reinterpret_cast<uint8_t*>(w->pixels + size_t(y) * size_t(w->stride) + size_t(x));
}
// Background rows are clientWidth words apart, not stride, so an offset computed for one buffer
// cannot be reused for the other.
const uint8_t* backgroundBytes(GuiWindow* w, int32_t x, int32_t y) {
  return reinterpret_cast<const uint8_t*>(w->background + size_t(y) * size_t(w->clientWidth) +
                                          size_t(x));
}
bool inside(GuiWindow* w, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < w->clientWidth && y < w->clientHeight;
}

// The listed kinds lie among the others but have no image of their own to draw. A kind added
// between Button and Tab counts as drawn unless it is listed here, and drawControl then sends it
// to crossFade.
bool drawnKind(int32_t kind) {
  switch (kind) {
    case Area: case MouseArea: case DragSource: case Label: case DragArea: return false;
    default: return kind >= Button && kind <= Tab;
  }
}

// The two images and the fade level of the control's state.
struct FadeImages {
  const uint8_t* from;
  const uint8_t* to;
  // Weight of `to` in percent, 0 to 100; `from` gets the remainder.
  int32_t level;
};

// One highlight value covers two fades: 0 to 100 goes from normal to hover, 101 to 200 from hover
// to pressed. A highlight of 150 gives the hover and pressed images at level 50. A non-zero value
// selects the On set of images.
FadeImages fadeOf(const Control& c) {
  int32_t level = std::clamp(c.highlight, 0, 200);
  if (c.value == 0) {
    if (level <= 100) return {c.normalOff, c.hoverOff, level};
    return {c.hoverOff, c.pressedOff, level - 100};
  }
  if (level <= 100) return {c.normalOn, c.hoverOn, level};
  return {c.hoverOn, c.pressedOn, level - 100};
}

// Where the image of a cross-fade control is drawn (a Slider at its knob).
void imagePlace(const Control& c, int32_t& x, int32_t& y) {
  x = c.x;
  y = c.y;
  // For a Slider, page is the knob's offset in pixels along its orientation. eraseControl uses
  // this same place, so it must run before page changes, or the knob's old picture stays behind.
  if (c.kind != Slider) return;
  if (isHorizontal(c.orientation)) x += c.page;
  if (isVertical(c.orientation)) y += c.page;
}

// Draws a control as the blend of its two images at its hover or press level (the greyed form of
// the first image when disabled). For a grid picture or combo it takes the selected cell, for a
// long combo list the cells made on demand; the alpha plane blends over the window's background
// for tabs, else over what is drawn.
void crossFade(GuiWindow* w, const Control& c) {
  FadeImages f = fadeOf(c);
  bool disabled = (c.flags & Disabled) != 0;
  // Greying needs only the first image. An enabled control needs both, even at level 0 where the
  // second one is not read.
  if (!f.from || (!disabled && !f.to)) return;
  int32_t ox, oy;
  imagePlace(c, ox, oy);
  // Grid images: the selected cell of a sheet whose rows hold `columns` cells.
  int32_t rowLength = c.width, firstRow = 0, firstColumn = 0;
  if ((c.kind == Combo || c.kind == GridPicker) && c.columns > 0) {
    // A selection beyond the grid would read past the sheet: it shows the last cell instead.
    int32_t s = std::max(c.selected, 0);
    // With 3 rows of 4 columns the last cell is 11. A selection of 7 gives row 7 / 4 = 1 and
    // column 7 % 4 = 3, so the cell starts one cell height down and three cell widths across.
    if (c.rows > 0) s = std::min(s, c.rows * c.columns - 1);
    rowLength = c.columns * c.width;
    firstRow = (s / c.columns) * c.height;
    firstColumn = (s % c.columns) * c.width;
  }
  if (c.kind == Combo) {
    // A long list draws the selected item's cells now (the selection clamped to the list).
    const uint8_t *from = nullptr, *to = nullptr;
    const int32_t item = std::max(c.selected, 0);
    // When this returns true the control is a long list and the pointer it sets replaces the
    // sheet; a null pointer then means there is no cell to draw. The cell stands alone, so its
    // rows are c.width pixels apart and the sheet offsets go back to zero.
    if (onDemandComboCell(c, f.from, item, from)) {
      if (!from) return;
      if (f.to && (!onDemandComboCell(c, f.to, item, to) || !to)) return;
      f.from = from;
      f.to = to;
      rowLength = c.width;
      firstRow = firstColumn = 0;
    }
  }
  // Blending a tab's alpha over the untouched background gives the same result however often it is
  // drawn. Blending over the window's own pixels would build up with each redraw.
  const bool overBackground = c.kind == Tab && w->background;
  // A control at rest (level 0) shows its first image unchanged.
  const bool atRest = !disabled && f.level == 0;
  // Columns are clipped once for all rows. At ox = -5 the first column is 5; a control 40 wide at
  // ox = 780 in a client area 800 wide ends at column 20.
  const int32_t firstCol = std::max(0, -ox), endCol = std::min(c.width, w->clientWidth - ox);
  if (firstCol < endCol) {
    // Each row is made as piece words (colour and the alpha plane's value, full without a
    // plane) and blended in one pass: at full alpha the blend is the colour itself.
    thread_local std::vector<uint32_t> words;
    words.resize(size_t(endCol - firstCol));
    for (int32_t row = 0; row < c.height; ++row) {
      int32_t py = oy + row;
      if (py < 0 || py >= w->clientHeight) continue;
      for (int32_t col = firstCol; col < endCol; ++col) {
        // Sheet colours take three bytes per pixel in the order red, green, blue. The sheet
        // offsets choose the cell, and row and col move inside it.
        size_t at = (size_t(firstRow + row) * size_t(rowLength) + size_t(firstColumn + col)) * 3;
        uint8_t rgb[3];
        if (atRest) {
          rgb[0] = f.from[at];
          rgb[1] = f.from[at + 1];
          rgb[2] = f.from[at + 2];
        } else {
          for (int k = 0; k < 3; ++k) {
            uint32_t a = f.from[at + k];
            if (disabled) {
              // Greying keeps three tenths of the colour and adds 49, so it squeezes the range: 0
              // becomes 49 and 255 becomes 125.
              rgb[k] = uint8_t((3 * a + 490) / 10);
            } else {
              uint32_t b = f.to[at + k];
              rgb[k] = uint8_t((uint32_t(f.level) * b + uint32_t(100 - f.level) * a) / 100);
            }
          }
        }
        // The alpha plane covers one cell and is indexed without the sheet offsets, so all cells
        // of a grid share the same shape.
        const uint32_t a = c.alpha ? c.alpha[size_t(row) * size_t(c.width) + size_t(col)] : 255;
        words[size_t(col - firstCol)] =
            uint32_t(rgb[2]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[0]) << 16 | a << 24;
      }
      uint32_t* d = w->pixels + size_t(py) * size_t(w->stride) + size_t(ox + firstCol);
      const uint32_t* under =
          c.alpha && overBackground
              ? w->background + size_t(py) * size_t(w->clientWidth) + size_t(ox + firstCol)
              : d;
      blendRow(words.data(), 1, under, d, nullptr, endCol - firstCol);
    }
  }
  invalidateWindowRect(w, ox, oy, c.width, c.height);
}

// Blends one red, green, blue pixel into the window and skips it when it lies outside the client
// area, so callers need no clipping. `halve` darkens the colour but leaves the alpha alone, and
// the fourth byte of the destination is not touched.
void blendRgbPixel(GuiWindow* w, int32_t px, int32_t py, const uint8_t* rgb, uint32_t alpha,
                   bool halve) {
  if (!inside(w, px, py)) return;
  uint8_t* d = pixelBytes(w, px, py);
  uint32_t r = rgb[0], g = rgb[1], b = rgb[2];
  if (halve) {
    r /= 2;
    g /= 2;
    b /= 2;
  }
  d[0] = blendChannel(b, d[0], alpha);
  d[1] = blendChannel(g, d[1], alpha);
  d[2] = blendChannel(r, d[2], alpha);
}

// Draws a scroll bar: the frame box around a bar of the two main orientations, then the thumb
// from its three pictures (start cap, a middle stretched along the bar, end cap) at the thumb's
// place, greyed when the bar is disabled.
void drawScrollBar(GuiWindow* w, const Control& c) {
  const bool horizontal = isHorizontal(c.orientation), vertical = isVertical(c.orientation);
  if (!horizontal && !vertical) return;
  const bool disabled = (c.flags & Disabled) != 0;
  const int32_t e = std::max(c.extent, 0);
  // The thumb length n comes from outside the pictures: e is the length of each cap, and whatever
  // n leaves between the two caps is filled by the middle.
  const int32_t n = scrollThumbLength(c);
  if (!disabled && (c.orientation == 0 || c.orientation == 1)) {
    const uint8_t* pieces[8];
    box14.clockwise(pieces);
    const uint8_t* fill = frameBoxColour();
    // The margins swap with the orientation: 5 pixels on both sides one way, and 8 before and 10
    // after the other way, which is why 8 is subtracted but 18 added.
    if (c.orientation == 0) {
      drawBox(w, c.x - 5, c.y - 8, c.width + 10, c.height + 18, 14, fill[0], fill[1], fill[2], 3,
              pieces);
    } else {
      drawBox(w, c.x - 8, c.y - 5, c.width + 18, c.height + 10, 14, fill[0], fill[1], fill[2], 3,
              pieces);
    }
  }
  // The six image pointers have other roles here: the Off ones hold the colours of start cap,
  // middle and end cap, and the On ones hold their alpha, one byte per pixel. The thumb is drawn
  // only when all six are present.
  if (c.normalOff && c.normalOn && c.hoverOff && c.hoverOn && c.pressedOff && c.pressedOn) {
    // Along the bar: start cap, middle, end cap; across it: the bar's thickness.
    const int32_t thickness = horizontal ? c.height : c.width;
    for (int32_t along = 0; along < n; ++along) {
      for (int32_t across = 0; across < thickness; ++across) {
        const uint8_t* rgb;
        uint32_t alpha;
        // With n = 40 and e = 6, steps 0 to 5 are the start cap, 6 to 33 the middle and 34 to 39
        // the end cap. The start cap is tested first, so in a thumb shorter than two caps it stays
        // whole and the end cap loses its first pixels.
        if (along < e) {
          // A cap is stored as an upright picture: its rows are e pixels long on a horizontal bar
          // and `thickness` pixels long on a vertical one.
          size_t i = horizontal ? size_t(across) * size_t(e) + size_t(along)
                                : size_t(along) * size_t(thickness) + size_t(across);
          rgb = c.normalOff + i * 3;
          alpha = c.normalOn[i];
        } else if (along >= n - e) {
          int32_t k = along - (n - e);
          size_t i = horizontal ? size_t(across) * size_t(e) + size_t(k)
                                : size_t(k) * size_t(thickness) + size_t(across);
          rgb = c.pressedOff + i * 3;
          alpha = c.pressedOn[i];
        } else {
          // The middle is a single line of `thickness` pixels, repeated for each step along the
          // bar.
          rgb = c.hoverOff + size_t(across) * 3;
          alpha = c.hoverOn[across];
        }
        int32_t px = horizontal ? c.x + c.thumb + along : c.x + across;
        int32_t py = horizontal ? c.y + across : c.y + c.thumb + along;
        blendRgbPixel(w, px, py, rgb, alpha, disabled);
      }
    }
  }
  invalidateWindowRect(w, c.x, c.y, c.width, c.height);
}

void drawKnob(GuiWindow* w, const Control& c) {
  const uint8_t* strip = c.value ? c.pressedOff : c.normalOff;
  if (!strip) return;
  int32_t frames = std::max(c.extent, 1);
  // Frames are stored in reverse order of page. With 64 frames, page 0 shows frame 63 and page 10
  // or -10 shows frame 53; larger values wrap around. The 64-bit abs keeps the smallest int32_t
  // from overflowing.
  int32_t k = frames - 1 - int32_t(std::abs(int64_t(c.page)) % frames);
  size_t frameStart = size_t(k) * size_t(c.width) * size_t(c.height);
  for (int32_t row = 0; row < c.height; ++row) {
    for (int32_t col = 0; col < c.width; ++col) {
      size_t i = frameStart + size_t(row) * size_t(c.width) + size_t(col);
      // Unlike the grid images, a knob's alpha plane has values for every frame, so it is indexed
      // with the frame offset included.
      uint32_t a = c.alpha ? c.alpha[i] : 255;
      blendRgbPixel(w, c.x + col, c.y + row, strip + i * 3, a, false);
    }
  }
  invalidateWindowRect(w, c.x, c.y, c.width, c.height);
}

// The disabled look of a knob: its first frame, greyed.
void drawDisabledKnob(GuiWindow* w, const Control& c) {
  if (!c.normalOff) return;
  for (int32_t row = 0; row < c.height; ++row) {
    for (int32_t col = 0; col < c.width; ++col) {
      size_t i = size_t(row) * size_t(c.width) + size_t(col);
      const uint8_t* s = c.normalOff + i * 3;
      uint8_t grey[3];
      // The same greying as in crossFade, so disabled knobs match other disabled controls.
      for (int k = 0; k < 3; ++k) grey[k] = uint8_t((3 * uint32_t(s[k]) + 490) / 10);
      uint32_t a = c.alpha ? c.alpha[i] : 255;
      blendRgbPixel(w, c.x + col, c.y + row, grey, a, false);
    }
  }
  invalidateWindowRect(w, c.x, c.y, c.width, c.height);
}

void drawTextFieldControl(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  int32_t m = c.extent;
  uint8_t r = uint8_t(c.backgroundColour >> 16), g = uint8_t(c.backgroundColour >> 8),
          b = uint8_t(c.backgroundColour);
  bool havePieces = true;
  // The frame pieces are used all together or not at all: one null piece makes drawBox get none.
  for (const uint8_t* p : c.framePieces) havePieces = havePieces && p;
  drawBox(w, c.x - m, c.y - m + 2, c.width + m, c.height + m, m, r, g, b, 1,
          havePieces ? c.framePieces : nullptr);
  if (c.font) drawTextFieldContent(w, controls, index, *c.font);
}

// Finds the x at which the text starts for the control's alignment flag. TextLeft wins over
// TextCentre, and that over TextRight, when several are set. With none set, `draw` becomes false
// and the returned 0 must not be used.
int32_t alignedLeft(const Control& c, const char16_t* text, GuiFont& font, int32_t width,
                    bool& draw) {
  draw = true;
  if (c.flags & TextLeft) return c.x;
  if (c.flags & TextCentre) return c.x + width / 2 - textWidth(text, font) / 2;
  if (c.flags & TextRight) return c.x + width - textWidth(text, font);
  draw = false;
  return 0;
}

// A label's text aligned in its rectangle. A text wider than its room is drawn in a smaller
// size of the same font, and cut at its end only when even the smallest size is too wide: a
// right-aligned label would otherwise run over the frame or out of the panel at its left.
void drawLabelText(GuiWindow* window, const ControlList* list, const Control& c,
                   const char16_t* text, GuiFont& font) {
  const int32_t limit = labelTextLeftLimit ? labelTextLeftLimit(list, c) : c.x;
  // A label at x = 10 with width 100 and a limit of 40 has room for 70 pixels; a limit left of the
  // label gives the full 100, and one past its right edge gives 0. The width must not be negative,
  // since std::clamp needs its bounds in order.
  const int32_t room = c.x + c.width - std::clamp(limit, c.x, c.x + c.width);
  GuiFont& fitting = fontFitting(font, text, room);
  const std::u16string shown = textFitting(text, fitting, room);
  // Held to the end of the method, so the alignment, the drawing and the observer call see the
  // same font state. The lock is that of the fitted size, which may be a different font object
  // from the one passed in.
  std::lock_guard<std::recursive_mutex> hold(fitting.lock);
  bool draw;
  const int32_t left = alignedLeft(c, shown.c_str(), fitting, c.width, draw);
  if (!draw) return;
  drawText(window, shown.c_str(), fitting, left, c.y + (c.height - fitting.height) / 2);
  // The observer gets both the full text and the possibly cut one, and is called only for labels
  // that were drawn.
  if (controlTextObserver.labelDrawn)
    controlTextObserver.labelDrawn(list, c.id, text, shown, left,
                                   textWidth(shown.c_str(), fitting));
}

// Stops at the capacity as well as at the zero, so a buffer filled to its end is not read past it.
int32_t textLength(const char16_t* text, int32_t capacity) {
  int32_t n = 0;
  while (n < capacity && text[n]) ++n;
  return n;
}

}  // namespace

void drawControl(GuiWindow* window, Control* controls, int32_t index) {
  // Only a negative index is refused, such as the -1 of a failed lookup; the caller must keep it
  // below the number of controls.
  if (!window || !window->pixels || !controls || index < 0) return;
  Control& c = controls[index];
  if (!c.shown || !drawnKind(c.kind)) return;
  switch (c.kind) {
    case TextField:
      drawTextFieldControl(window, controls, index);
      return;
    case ScrollBar:
      drawScrollBar(window, c);
      return;
    case RotaryKnob:
      if (c.flags & Disabled) {
        drawDisabledKnob(window, c);
      } else {
        drawKnob(window, c);
      }
      return;
    default:
      crossFade(window, c);
      return;
  }
}

void drawControls(ControlList* list) {
  if (!list || !mainWindow) return;
  // Later controls are painted over earlier ones where they overlap. Bounding by capacity too
  // keeps the loop inside the array if count is larger.
  for (int32_t i = 0; i < list->count && i < list->capacity; ++i)
    drawControl(mainWindow, list->items, i);
}

void eraseControl(GuiWindow* window, Control* controls, int32_t index) {
  if (!window || !controls || index < 0) return;
  const Control& c = controls[index];
  if (!c.shown) return;
  int32_t x, y;
  imagePlace(c, x, y);
  if (window->background && window->pixels) {
    int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    int32_t x1 = std::min(x + c.width, window->clientWidth);
    int32_t y1 = std::min(y + c.height, window->clientHeight);
    for (int32_t py = y0; py < y1; ++py) {
      // Leaves before a negative width could be turned into a huge unsigned byte count, as for a
      // control wholly outside the left or right edge.
      if (x1 <= x0) break;
      std::memcpy(window->pixels + size_t(py) * size_t(window->stride) + size_t(x0),
                  window->background + size_t(py) * size_t(window->clientWidth) + size_t(x0),
                  size_t(x1 - x0) * sizeof(uint32_t));
    }
  }
  invalidateWindowRect(window, x, y, c.width, c.height);
}

void drawHighlightFrame(GuiWindow* window, Control* controls, int32_t index) {
  if (!window || !window->pixels || !controls || index < 0) return;
  const Control& c = controls[index];
  uint32_t level = uint32_t(std::clamp(c.highlight, 0, 100));
  uint32_t h = window->highlightColour;
  const uint32_t hc[3] = {h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF};  // blue, green, red
  auto put = [&](int32_t px, int32_t py) {
    if (!inside(window, px, py)) return;
    uint8_t* d = pixelBytes(window, px, py);
    // Mixing from the background makes the ring depend on the level alone, so repeated draws do
    // not add up and level 0 removes it. Without a background the current pixel is the base. At
    // level 25, a highlight of 200 over 100 gives (5000 + 7500) / 100 = 125.
    const uint8_t* b = window->background ? backgroundBytes(window, px, py) : d;
    for (int k = 0; k < 3; ++k) d[k] = uint8_t((level * hc[k] + (100 - level) * b[k]) / 100);
  };
  // These two lines include the corners, and the side lines below leave them out, so no pixel of
  // the ring is mixed twice.
  for (int32_t px = c.x - 1; px <= c.x + c.width; ++px) {
    put(px, c.y - 1);
    put(px, c.y + c.height);
  }
  for (int32_t py = c.y; py < c.y + c.height; ++py) {
    put(c.x - 1, py);
    put(c.x + c.width, py);
  }
  invalidateWindowRect(window, c.x - 1, c.y - 1, c.width + 2, c.height + 2);
}

void drawControlImage(GuiWindow* window, ControlList* list, int32_t id) {
  int32_t i = findControl(list, id);
  if (i < 0 || !window) return;
  const Control& c = list->items[i];
  if (!c.normalOff) return;
  switch (c.kind) {
    case ScrollBar: {
      // A scroll bar's images are the thumb's caps and one middle column, far smaller than
      // the bar: the bar is erased and its thumb drawn at its place as drawControl draws it.
      Control probe = c;
      // eraseControl skips hidden controls, so a shown copy is used and the real flag stays as it
      // is. The copy counts as an array of one, hence index 0.
      probe.shown = 1;
      eraseControl(window, &probe, 0);
      if (window->pixels) drawScrollBar(window, probe);
      return;
    }
    case Combo:
    case GridPicker:
      if (c.kind == Combo) {
        // A long list keeps only its drawn cells: the first item's, when it has one.
        const uint8_t* cell = nullptr;
        if (onDemandComboCell(c, c.normalOff, 0, cell)) {
          if (cell) blitImage(window, cell, c.x, c.y, c.width, c.height, BlitRgb, nullptr);
          return;
        }
      }
      if (c.columns > 0) {
        // The first cell of a sheet whose rows hold `columns` cells.
        const size_t rowBytes = size_t(c.columns) * size_t(c.width) * 3;
        // Rows of one cell are not adjacent in the sheet: with 4 columns of 20 pixels they are 240
        // bytes apart. Each row is therefore copied by itself without a repaint, and one repaint
        // for the whole cell follows.
        for (int32_t row = 0; row < c.height; ++row)
          blitImage(window, c.normalOff + size_t(row) * rowBytes, c.x, c.y + row, c.width, 1,
                    BlitRgb | BlitNoRepaint, nullptr);
        invalidateWindowRect(window, c.x, c.y, c.width, c.height);
        return;
      }
      break;
    default:
      break;
  }
  blitImage(window, c.normalOff, c.x, c.y, c.width, c.height, BlitRgb, nullptr);
}

void drawLabel(ControlList* list, int32_t id, const char16_t* text, GuiFont& font, uint8_t red,
               uint8_t green, uint8_t blue) {
  int32_t i = findControl(list, id);
  if (i < 0 || !mainWindow || !text) return;
  const Control& c = list->items[i];
  // The fill removes the previous text, so a shorter new text leaves no remains of the old one.
  fillRect(mainWindow, c.x, c.y, c.width, c.height, red, green, blue);
  drawLabelText(mainWindow, list, c, text, font);
}

void drawCaption(GuiWindow* window, ControlList* list, int32_t id, const char16_t* text,
                 GuiFont& font) {
  int32_t i = findControl(list, id);
  if (i < 0 || !window || !text) return;
  const Control& c = list->items[i];
  // A label starts hidden; its caption area is erased whatever its shown flag says.
  Control probe = c;
  probe.shown = 1;
  eraseControl(window, &probe, 0);
  drawLabelText(window, list, c, text, font);
}

void drawTextFieldContent(GuiWindow* window, Control* controls, int32_t index, GuiFont& font) {
  if (!window || !controls || index < 0) return;
  Control& c = controls[index];
  if (!c.text || c.capacity <= 0) return;
  const int32_t m = c.extent, inner = c.width - 2 * m;
  fillRect(window, c.x + m, c.y + m, inner, c.height - 2 * m, uint8_t(c.backgroundColour >> 16),
           uint8_t(c.backgroundColour >> 8), uint8_t(c.backgroundColour));
  const int32_t length = textLength(c.text, c.capacity);
  int32_t s = c.position;
  // Here total is the caret's place in the text and position the first visible character. Both are
  // brought into the text's range first, because the text may be shorter than at the last draw.
  const int32_t caret = std::clamp(c.total, 0, length);
  if (s > length || s < 0) s = 0;
  if (caret < s) s = caret;
  int32_t shown = length - s;
  bool scrolled = false;
  if (textWidthN(c.text + s, font, length - s) > inner) {
    scrolled = true;
    // Moves the start forward one character at a time until the caret fits. With characters 10
    // wide, inner = 45 and the caret at 12 in a text of 20, five characters are counted (50 > 45),
    // so s goes from 0 to 7, where 7 + 5 reaches the caret. The loop ends because s never passes
    // the caret.
    for (;;) {
      // The smallest count from s whose width exceeds the field (or that reaches the end).
      int32_t n = 0, width = 0;
      while (s + n < length && width <= inner) width += textWidthN(c.text + s + n++, font, 1);
      shown = n;
      if (caret >= s && s + n >= caret) break;
      if (caret > s + n) {
        ++s;
      } else if (caret < s) {
        s = caret;
      } else {
        break;
      }
    }
  }
  // Stored for the next draw, so the visible part stays still while the caret moves inside it.
  c.position = s;
  uint32_t colour = c.textColour;
  if (c.flags & Disabled) {
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      uint32_t bg = (c.backgroundColour >> shift) & 0xFF, fg = (c.textColour >> shift) & 0xFF;
      // Disabled text keeps one eighth of its own colour: black on a 255 background becomes 1785 /
      // 8 = 223 in each channel.
      mixed |= ((7 * bg + fg) / 8) << shift;
    }
    colour = mixed;
  }
  // The extra zeroed element ends the string even when the copied part fills the whole capacity.
  std::vector<char16_t> visible(size_t(c.capacity) + 1, 0);
  int32_t count = scrolled ? shown : length - s;
  count = std::clamp(count, 0, c.capacity);
  std::copy(c.text + s, c.text + s + count, visible.begin());
  std::lock_guard<std::recursive_mutex> hold(font.lock);
  uint32_t saved = font.colour;
  // The colour belongs to the font object, which other drawing may share, so it is changed and put
  // back while the lock is held.
  font.colour = colour;
  bool draw;
  int32_t left = alignedLeft(c, visible.data(), font, inner, draw);
  if (draw) drawText(window, visible.data(), font, left, c.y + (c.height - font.height) / 2);
  font.colour = saved;
}

void drawProgressBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t skip,
                     const ProgressBarStyle& style, float percent) {
  GuiWindow* w = mainWindow;
  if (!w || !w->pixels) return;
  if (skip == 0) {
    float product = float(width) * percent;
    // The fraction is cut off: a width of 200 at 37.5 percent gives 75, so columns 0 to 74 are
    // filled. A negative percentage fills nothing, and one above 100 fills the whole width.
    int32_t filled = int32_t(double(product) / 100.0);
    for (int32_t row = 0; row < height; ++row) {
      for (int32_t col = 0; col < width; ++col) {
        int32_t px = x + col, py = y + row;
        if (!inside(w, px, py)) continue;
        uint8_t* d = pixelBytes(w, px, py);
        const uint8_t* rgb = style.rest;
        // Bar rows beyond the strip's rows take the rest colour even in the filled part, which
        // keeps the read inside the strip.
        if (col < filled && style.strip && row < style.stripRows) rgb = style.strip + size_t(row) * 3;
        d[0] = rgb[2];
        d[1] = rgb[1];
        d[2] = rgb[0];
      }
    }
  }
  invalidateWindowRect(w, x, y, width, height);
}

void showDragImage(GuiWindow* window, const DragImage& image, uint32_t* save, int32_t cx,
                   int32_t cy, int32_t opacity) {
  if (!window || !window->pixels || !image.pixels || !save) return;
  int32_t left = cx - image.width / 2, top = cy - image.height / 2;
  invalidateWindowRect(window, left, top, image.width, image.height);
  uint32_t q = uint32_t(std::clamp(opacity, 0, 100));
  for (int32_t row = 0; row < image.height; ++row) {
    for (int32_t col = 0; col < image.width; ++col) {
      int32_t px = left + col, py = top + row;
      if (!inside(window, px, py)) continue;
      size_t i = size_t(row) * size_t(image.width) + size_t(col);
      uint32_t& d = window->pixels[size_t(py) * size_t(window->stride) + size_t(px)];
      // The old pixel must be saved before it is overwritten. Showing the image again with the
      // same buffer before hiding it would save the image's own pixels. Entries for skipped pixels
      // keep their former content.
      save[i] = d;
      uint32_t s = image.pixels[i];
      // Opacity 0 copies the whole word, top byte included; other values keep the window's top
      // byte and mix the three colours. At 25, a window value of 200 and an image value of 100
      // give (15000 + 2500) / 100 = 175.
      if (q == 0) {
        d = s;
        continue;
      }
      uint32_t out = d & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
        out |= ((dc * (100 - q) + sc * q) / 100) << shift;
      }
      d = out;
    }
  }
}

void hideDragImage(GuiWindow* window, const DragImage& image, const uint32_t* save, int32_t cx,
                   int32_t cy) {
  if (!window || !window->pixels || !save) return;
  // The corner and the clipping must match those of showDragImage, so the centre, the image size
  // and the client size have to be unchanged since then. Only then does each restored pixel have a
  // saved value.
  int32_t left = cx - image.width / 2, top = cy - image.height / 2;
  invalidateWindowRect(window, left, top, image.width, image.height);
  for (int32_t row = 0; row < image.height; ++row) {
    for (int32_t col = 0; col < image.width; ++col) {
      int32_t px = left + col, py = top + row;
      if (!inside(window, px, py)) continue;
      window->pixels[size_t(py) * size_t(window->stride) + size_t(px)] =
          save[size_t(row) * size_t(image.width) + size_t(col)];
    }
  }
}

bool labelBoxVisible(int32_t x, int32_t y, int32_t areaX, int32_t areaY, int32_t areaWidth) {
  int32_t boxWidth = 116, boxHeight = 20;
  // A box starting 100 pixels left of the area keeps 116 - 100 = 16 visible columns; at 116 pixels
  // left nothing remains and it only touches the edge, which does not count as visible.
  if (x < areaX) {
    boxWidth = x - areaX + 116;
    x = areaX;
    if (boxWidth <= 0) return false;
  }
  if (x + boxWidth >= areaX + areaWidth && areaX + areaWidth - x <= 0) return false;
  if (y < areaY) {
    boxHeight = y - areaY + 20;
    y = areaY;
    if (boxHeight <= 0) return false;
  }
  // The box may start as low as areaY + 114 and still show one row; at areaY + 115 it is outside.
  if (y + boxHeight >= areaY + 115 && areaY + 115 - y <= 0) return false;
  return true;
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(labelTextLeftLimit)
TLV_REGISTER_HOOK(controlTextObserver)
