#include "mainwindow/panel_frames.h"

#include <algorithm>

#include "gui/pixel_rows.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"

namespace {

constexpr int32_t corner = 24;

// The piece pixel (RGBA) that covers frame position (px, py) of piece k.
const uint8_t* piecePixel(const uint8_t* const pieces[8], int k, int32_t px, int32_t py) {
  const int32_t rowLength = (k == 1 || k == 5) ? 1 : corner;
  return pieces[k] + (size_t(py) * size_t(rowLength) + size_t(px)) * 4;
}

void blendInto(GuiWindow* w, const uint8_t* p, int32_t dx, int32_t dy) {
  if (dx < 0 || dy < 0 || dx >= w->clientWidth || dy >= w->clientHeight) return;
  uint8_t* b = reinterpret_cast<uint8_t*>(w->background + size_t(dy) * size_t(w->clientWidth) + size_t(dx));
  uint8_t* d = reinterpret_cast<uint8_t*>(w->pixels + size_t(dy) * size_t(w->stride) + size_t(dx));
  b[0] = blendChannel(p[2], b[0], p[3]);
  b[1] = blendChannel(p[1], b[1], p[3]);
  b[2] = blendChannel(p[0], b[2], p[3]);
  d[0] = b[0];
  d[1] = b[1];
  d[2] = b[2];
}

// A frame less than two corners wide: its pieces overlap across the columns, and each
// overlapped pixel is blended in the order of this loop, so these frames keep it as it stands.
void drawNarrowPanel(GuiWindow* w, const uint8_t* const pieces[8], uint32_t word, int32_t x,
                    int32_t y, int32_t width, int32_t height) {
  // Inside: at full opacity the tint is the colour itself.
  const int32_t x0 = std::max(x + corner, 0), y0 = std::max(y + corner, 0);
  const int32_t x1 = std::min(x + width - corner, w->clientWidth);
  const int32_t y1 = std::min(y + height - corner, w->clientHeight);
  for (int32_t row = y0; row < y1 && x0 < x1; ++row) {
    std::fill(w->pixels + size_t(row) * size_t(w->stride) + size_t(x0),
              w->pixels + size_t(row) * size_t(w->stride) + size_t(x1), word);
    std::fill(w->background + size_t(row) * size_t(w->clientWidth) + size_t(x0),
              w->background + size_t(row) * size_t(w->clientWidth) + size_t(x1), word);
  }
  // The eight pieces blended over the background, into both buffers.
  for (int32_t py = 0; py < corner; ++py) {
    for (int32_t px = 0; px < corner; ++px) {
      blendInto(w, piecePixel(pieces, 0, px, py), x + px, y + py);
      blendInto(w, piecePixel(pieces, 2, px, py), x + width - corner + px, y + py);
      blendInto(w, piecePixel(pieces, 4, px, py), x + width - corner + px, y + height - corner + py);
      blendInto(w, piecePixel(pieces, 6, px, py), x + px, y + height - corner + py);
    }
  }
  for (int32_t col = corner; col < width - corner; ++col) {
    for (int32_t py = 0; py < corner; ++py) {
      blendInto(w, piecePixel(pieces, 1, 0, py), x + col, y + py);
      blendInto(w, piecePixel(pieces, 5, 0, py), x + col, y + height - corner + py);
    }
  }
  for (int32_t row = corner; row < height - corner; ++row) {
    for (int32_t px = 0; px < corner; ++px) {
      blendInto(w, piecePixel(pieces, 3, px, 0), x + width - corner + px, y + row);
      blendInto(w, piecePixel(pieces, 7, px, 0), x + px, y + row);
    }
  }
}

// A frame at least two corners wide, drawn row by row: a left piece, an edge or the fill, and
// a right piece. In a frame less than two corners high the bottom pieces reach into the rows
// of the top ones; the loop above blends such a pixel's bottom piece first and the top one
// over it, but the top one first when the frame is at most one corner high, and so does this.
void drawWidePanel(GuiWindow* w, const uint8_t* const pieces[8], uint32_t word, int32_t x,
                   int32_t y, int32_t width, int32_t height) {
  const FrameWords f(pieces, corner);
  // A frame less than one corner high has its bottom pieces start above its top and its top
  // pieces end below its bottom.
  const int32_t y0 = std::max(y + std::min(0, height - corner), 0);
  const int32_t y1 = std::min(y + std::max(height, corner), w->clientHeight);
  const int32_t middle = x + corner, right = x + width - corner;
  for (int32_t row = y0; row < y1; ++row) {
    uint32_t* back = w->background + size_t(row) * size_t(w->clientWidth);
    uint32_t* front = w->pixels + size_t(row) * size_t(w->stride);
    auto blend = [&](const uint32_t* words, int32_t step, int32_t from, int32_t to) {
      const int32_t a = std::max(from, 0), b = std::min(to, w->clientWidth);
      if (a < b) blendRow(words + (step ? a - from : 0), step, back + a, back + a, front + a, b - a);
    };
    const int32_t r = row - y, bottomRow = r - (height - corner);
    auto bottomPieces = [&] {
      if (bottomRow < 0 || bottomRow >= corner) return;
      blend(f.cornerRow(6, bottomRow), 1, x, middle);
      blend(f.edge(5) + bottomRow, 0, middle, right);
      blend(f.cornerRow(4, bottomRow), 1, right, x + width);
    };
    auto topPieces = [&] {
      if (r < 0 || r >= corner) return;
      blend(f.cornerRow(0, r), 1, x, middle);
      blend(f.edge(1) + r, 0, middle, right);
      blend(f.cornerRow(2, r), 1, right, x + width);
    };
    if (height > corner) {
      bottomPieces();
      topPieces();
    } else {
      topPieces();
      bottomPieces();
    }
    if (bottomRow < 0 && r >= corner) {
      blend(f.edge(7), 1, x, middle);
      // Inside: at full opacity the tint is the colour itself.
      const int32_t a = std::max(middle, 0), b = std::min(right, w->clientWidth);
      if (a < b) {
        fillRowWhereDifferent(front + a, b - a, word);
        fillRowWhereDifferent(back + a, b - a, word);
      }
      blend(f.edge(3), 1, right, x + width);
    }
  }
}

}  // namespace

void drawOpaquePanel(int32_t x, int32_t y, int32_t width, int32_t height) {
  GuiWindow* w = mainWindow;
  if (!w || !w->pixels || !w->background || width <= 0 || height <= 0) return;
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  const uint8_t* c = panelColour();
  const uint32_t word = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  if (width < 2 * corner) {
    drawNarrowPanel(w, pieces, word, x, y, width, height);
  } else {
    drawWidePanel(w, pieces, word, x, y, width, height);
  }
  invalidateWindowRect(w, x, y, width, height);
}

void drawOpaqueGroupBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  drawOpaquePanel(x, y, width, height);
  drawSeparator(mainWindow, x + 1, y + 21, width - 2);
}

namespace panel {

void caption(int32_t id, int textNumber) {
  drawCaption(mainWindow, mainControls, id, textOf(textNumber), valueFont);
}

void groupBox(int32_t y, int32_t height) {
  drawOpaqueGroupBox(panelX + 8, panelY + y, panelWidth - 16, height);
}

void valueLabel(int32_t id, const char16_t* text) { drawValueLabel(id, text); }

void disableRange(int32_t first, int32_t last, bool disabled) {
  for (int32_t id = first; id <= last; ++id) setControlDisabled(mainControls, id, disabled ? 1 : 0);
}

}  // namespace panel
