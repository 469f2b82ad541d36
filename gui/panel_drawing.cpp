// Panel decorations from skin pieces.
#include "gui/panel_drawing.h"

#include <cstdlib>

#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"

namespace {

// Writes one pixel's colour bytes (the fourth byte stays) and requests its repaint.
void putPixel(GuiWindow* window, int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue) {
  if (!window || !window->pixels) return;
  // A point outside the client area writes nothing, yet the repaint request below still goes out
  // with its coordinates.
  if (x >= 0 && y >= 0 && x < window->clientWidth && y < window->clientHeight) {
    auto* p = reinterpret_cast<uint8_t*>(window->pixels + size_t(y) * size_t(window->stride) + size_t(x));
    p[0] = blue;
    p[1] = green;
    p[2] = red;
  }
  invalidateWindowRect(window, x, y, 1, 1);
}

}  // namespace

void drawSeparator(GuiWindow* window, int32_t x, int32_t y, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    putPixel(window, x + i, y, 0, 0, 0);
    putPixel(window, x + i, y + 1, 0x57, 0x57, 0x57);
  }
}

void drawGroupBox(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red, uint8_t green,
                  uint8_t blue) {
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  // Target mask 3 draws the panel into both the pixels and the background. The separator that
  // follows reaches just the pixels, so it has to be copied to the background afterwards.
  drawPanel(mainWindow, x, y, width, height, 24, red, green, blue, 255, 3, pieces);
  drawSeparator(mainWindow, x + 1, y + 21, width - 2);
  // A title label that reaches down over the line erases itself from the background: the line
  // must be there too, or the label cuts it.
  saveToBackground(x + 1, y + 21, width - 2, 2);
}

void drawNavigationBox(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue) {
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  drawPanel(mainWindow, x, y, 334, 190, 24, red, green, blue, 255, 3, pieces);
  drawSeparator(mainWindow, x + 1, y + 27, 332);
  saveToBackground(x + 1, y + 27, 332, 2);
}

void drawTrackBackground(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The two ends take 9 columns each, so width 20 leaves 2 for the gradient. At height 2 there are
  // no rows between the outer ones, and just the four end pixels below are drawn.
  if (width < 20 || height < 2) return;
  for (int32_t row = y + 1; row <= y + height - 2; ++row) {
    blitImage(mainWindow, trackLeftEnd, x, row, 9, 1, BlitRgbaBlend, nullptr);
    blitImage(mainWindow, trackRightEnd, x + width - 9, row, 9, 1, BlitRgbaBlend, nullptr);
  }
  const uint8_t* a = panelColour();
  const uint8_t* b = panelGradientEnd();
  fillHorizontalGradient(mainWindow, x + 9, y + 1, width - 18, height - 2, a[0], a[1], a[2], b[0],
                         b[1], b[2]);
  // The outer rows y and y + height - 1 get one pixel near each end. Column width - 7 mirrors
  // column 6: both lie six columns in from their edge.
  putPixel(mainWindow, x + 6, y, a[0], a[1], a[2]);
  putPixel(mainWindow, x + 6, y + height - 1, a[0], a[1], a[2]);
  putPixel(mainWindow, x + width - 7, y, b[0], b[1], b[2]);
  putPixel(mainWindow, x + width - 7, y + height - 1, b[0], b[1], b[2]);
}

int32_t shadedStripGrey(int32_t row, int32_t height) {
  if (row == 0) return 118;
  // The upper part takes the odd row. For height 5, top is 3 and lower is 2, and rows 1 to 4 give
  // 67, 56, 31 and 27. A row above 0 needs a height of at least 2, or lower is 0 and the last
  // division fails.
  const int32_t top = height - height / 2, lower = height / 2;
  if (row < top) return (top * 79 - row * 34) / top;
  const int32_t i = row - top;
  return (lower * 31 - i * 7) / lower;
}

void drawShadedStrip(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height < 3) return;
  auto* image = static_cast<uint32_t*>(std::malloc(size_t(width) * size_t(height) * 4));
  if (!image) return;
  for (int32_t row = 0; row < height; ++row) {
    uint32_t g = uint32_t(shadedStripGrey(row, height));
    uint32_t word = g << 16 | g << 8 | g;
    for (int32_t col = 0; col < width; ++col) image[size_t(row) * size_t(width) + size_t(col)] = word;
  }
  // The blit copies the words into the window before it returns, so the image can be freed right
  // after it.
  blitImage(mainWindow, image, x, y, width, height, BlitBgra, nullptr);
  std::free(image);
}
