// Software drawing into the pixel buffers of toolkit windows: image blits in several source
// layouts, blends, fills, gradients, inverted lines, and framed boxes and panels from pieces.
#pragma once

#include <cstdint>

#include "gui/gui_window.h"

// Source layouts and write modes of the blit operations; each operation acts on the first bit
// it handles, in the order its description gives.
enum BlitFormat : uint32_t {
  BlitRgb = 0x1,
  BlitRgba = 0x2,
  BlitBgr = 0x4,
  BlitBgra = 0x8,
  BlitGrey = 0x40,
  BlitCoverage = 0x80,
  BlitNoRepaint = 0x100,
  BlitArgbBlend = 0x200,
  BlitRgbaBlend = 0x400
};

// The four corners (top-left, top-right, bottom-left, bottom-right) of every window
// background: bits 16-23 red, 8-15 green, 0-7 blue.
extern uint32_t backgroundGradient[4];

// Size of the own-map import dialog's preview area; the inverting operations stay inside it.
extern int32_t mapPreviewWidth, mapPreviewHeight;

// The blend of one channel: source s over destination d at alpha a (0..255), truncating.
inline uint8_t blendChannel(uint32_t s, uint32_t d, uint32_t a) {
  return static_cast<uint8_t>((s * a + d * (255 - a)) / 255);
}

// Every operation below cuts what it writes to its window's buffer (or the image it is given),
// so no rectangle, however placed, writes outside memory; the repaint request keeps the
// rectangle as passed.

// Draws a width x height image at (x, y): BlitRgb or BlitBgr copy 3-byte pixels, BlitArgbBlend
// and BlitRgbaBlend blend 4-byte pixels by their alpha, BlitCoverage blends the window's tint
// through a 1-byte plane, BlitBgra copies 4 bytes. With an alpha plane only BlitRgb is used,
// blended through the plane. BlitNoRepaint skips the repaint request.
void blitImage(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
               int32_t height, uint32_t bits, const uint8_t* alpha);

// As blitImage with the source rows read last row first: BlitGrey, BlitRgb, BlitRgba (blended).
void blitImageBottomUp(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
                       int32_t height, uint32_t bits);

// Draws the width x height rectangle at (sourceX, sourceY) of a 4-byte image with rows of
// rowLength pixels at (x, y): BlitBgra copies, BlitRgbaBlend blends by alpha.
void blitSubImage(GuiWindow* window, const void* pixels, int32_t sourceX, int32_t sourceY,
                  int32_t rowLength, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t bits);

// Draws a 4-byte image into the main window cut to the clip rectangle; nothing (and no
// repaint) when no part of it lies inside.
void blitClipped(const void* pixels, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t bits, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight);

// Blends a whole image into the main window at an overall opacity (BlitBgr 3-byte, BlitBgra
// 4-byte with its own alpha scaled by the opacity).
void blendImageIntoMainWindow(const void* pixels, int32_t x, int32_t y, int32_t width,
                              int32_t height, uint32_t bits, uint8_t opacity);

void fillRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red,
              uint8_t green, uint8_t blue);

// Pixel buffer := the colour at alpha over the background image (so repeating it changes nothing).
void tintRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red,
              uint8_t green, uint8_t blue, uint8_t alpha);

// Mixes the colour into the main window's pixels 128:127.
void shadeRect(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t red, uint8_t green,
               uint8_t blue);

// One main-window pixel: the colour at alpha over it.
void blendPixel(int32_t x, int32_t y, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// Horizontal two-colour gradient, the same in every row.
void gradientRect(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint8_t leftRed, uint8_t leftGreen, uint8_t leftBlue, uint8_t rightRed,
                  uint8_t rightGreen, uint8_t rightBlue);
inline void fillHorizontalGradient(GuiWindow* window, int32_t x, int32_t y, int32_t width,
                                   int32_t height, uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1,
                                   uint8_t g1, uint8_t b1) {
  gradientRect(window, x, y, width, height, r0, g0, b0, r1, g1, b1);
}

// Blends a colour through a width x height coverage plane into rows firstRow.. of an RGB
// image of imageWidth pixels per row (first byte takes red); no window involved.
void blendCoverageIntoRgb(const uint8_t* coverage, uint8_t* image, int32_t imageWidth,
                          int32_t firstRow, int32_t width, int32_t height, uint8_t red,
                          uint8_t green, uint8_t blue);
// The same blend by its other name: the mask is width bytes per row.
void blendMaskIntoRgb(const uint8_t* mask, uint8_t* image, int32_t imageWidth, int32_t row,
                      int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue);

// Writes an image into the window's background image (BlitRgb 3-byte or BlitBgra 4-byte); no repaint.
void drawIntoBackground(GuiWindow* window, const void* pixels, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint32_t bits);

// Copies a rectangle of the main window's pixel buffer into its background image.
void saveToBackground(int32_t x, int32_t y, int32_t width, int32_t height);

// Fills the main window's pixel buffer with the four-corner background gradient.
void paintMainBackground();

// Fills an image (row length = width) with the four-corner gradient of backgroundGradient.
void fillCornerGradient(uint32_t* image, int32_t width, int32_t height);
// The same from four given corners.
void fillCornerGradient(uint32_t* image, int32_t width, int32_t height, const uint32_t corners[4]);

// Inverts a one-pixel line of the main window inside the preview area at (originX, originY):
// width 1 a vertical line at column x of the given height, else a horizontal one at row y.
void invertPreviewLine(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                       int32_t height);
void invertPreviewPixel(int32_t originX, int32_t originY, int32_t x, int32_t y);

// A framed box: fill with the colour, then eight RGB pieces (clockwise from the top-left
// corner; corners pieceSize square, edges one pixel wide or high). Target bit 1 pixel buffer,
// bit 2 background image.
void drawBox(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
             int32_t pieceSize, uint8_t red, uint8_t green, uint8_t blue, uint32_t targets,
             const uint8_t* const pieces[8]);

// A translucent framed panel: the inside is the colour at alpha over the background image,
// the eight RGBA pieces are blended by their alpha over the background image.
void drawPanel(GuiWindow* window, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t pieceSize, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
               uint32_t targets, const uint8_t* const pieces[8]);
