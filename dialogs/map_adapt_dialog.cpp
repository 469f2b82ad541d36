// The adapt-map dialog. The world preview is composed from the tiles of the installed
// "BlueMarble" and "CBLM" packages only when the level, the scroll (at the end of a pan) or a
// mask switch changes; while the mouse drags, the finished preview is blitted again and only
// the image and its rectangle are drawn over it.
//
// Sections: the dialog's state; the world preview; the image and its rectangle; labels and
// coordinate fields; mouse, knobs and typed edges; rectangle geometry and the image's soft
// edge; the dialog.
#include "dialogs/map_adapt_dialog.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "imaging/fill_copy.h"
#include "imaging/resize.h"
#include "mainwindow/mainwindow.h"
#include "maps/map_folders.h"
#include "maps/mb_tiles.h"
#include "maps/own_map_import.h"
#include "platform/text.h"

namespace {

// ---- the dialog's state -------------------------------------------------------------------------

constexpr int32_t kTile = 512;
// The deepest level zoom() allows. The world is then 262,144 by 131,072 pixels, or 512 by 256
// tiles.
constexpr int32_t kMaxLevel = 8;
// Characters without the terminator, so the field buffers are one longer and addTextField is given
// kFieldCapacity + 1.
constexpr int32_t kFieldCapacity = 30;

enum : int32_t {
  idAdaptOk = 100, idAdaptCancel = 101, idAdaptTitle = 102, idWest = 103, idEast = 104,
  idNorth = 105, idSouth = 106, idPreview = 107, idZoomIn = 108, idZoomOut = 109,
  idTransparency = 110, idTransparencyMinus = 111, idTransparencyPlus = 112, idBoundaries = 113,
  idAlphaEdge = 114, idAlphaArea = 115, idAlphaAreaMinus = 116, idAlphaAreaPlus = 117,
  idCityNames = 118, idTransparencyLabel = 200, idLevel = 201, idBoundariesLabel = 202,
  idAlphaEdgeLabel = 203, idAlphaAreaValue = 204, idCityNamesLabel = 205, idTransparencyValue = 206,
  idAlphaAreaLabel = 207, idZoomLabel = 208
};

// Settings that outlive the dialog (for the rest of the run).
int32_t alphaArea = 20;
// The switches here are changed as soon as they are released, so a cancelled dialog leaves its
// choices behind as well.
int32_t alphaEdge = 0;
int32_t boundariesOn = 0;
int32_t cityNamesOn = 0;

// The open dialog.
struct Adapt {
  // Stays null until the controls exist; drawNumberLabel checks for that.
  ControlList* list = nullptr;
  // The working copy in degrees. It does not depend on the zoom level, so rect is rebuilt from it
  // after a zoom or a typed edge; the caller's bounds change only on OK.
  MapImportBounds bounds{};
  int32_t x0 = 0, y0 = 0;   // the dialog's origin in the main window
  int32_t w = 0, h = 0;     // preview size
  // Zoom level, 0 to kMaxLevel. Change it through setLevel so that the world size below follows.
  int32_t z = 0;
  // World size in pixels at level z. Level 0 is two tiles wide and one high.
  double worldW = 1024, worldH = 512;
  // Scroll: the world pixel shown at the preview's top left corner.
  int32_t sx = 0, sy = 0;
  // In world pixels at level z, not preview pixels. Subtract sx and sy to draw it, and rebuild it
  // whenever z changes.
  AdaptRectangle rect{};
  // The composed world without the import image, w * h * 4 bytes. Being free of the overlay, it
  // can be blitted again to wipe the previous image and rectangle.
  uint8_t* preview = nullptr;
  MbTiles marble, cblm;
  bool marbleOpen = false, cblmOpen = false;
  // Percent, 0 to 100; turned into a blend value of 0 to 255 when the image is drawn.
  int32_t transparency = 50;
  // Mouse state from the press.
  bool panning = false;
  // The grabbed part as numbered by adaptGrabbedPart; 0 leaves the rectangle alone.
  int32_t part = 0;
  // Press position relative to the preview, and the scroll at that moment. Drags are measured from
  // these and not from the previous event.
  int32_t pressX = 0, pressY = 0, sx0 = 0, sy0 = 0;
  // The rectangle at the press. Each drag step starts from it again, so limits hit on the way do
  // not add up.
  AdaptRectangle start{};
  char16_t west[kFieldCapacity + 1] = {}, east[kFieldCapacity + 1] = {},
           north[kFieldCapacity + 1] = {}, south[kFieldCapacity + 1] = {};
  // The alpha-edge setting last written into the import image (-1: none yet).
  int32_t appliedEdge = -1, appliedArea = -1;
};
// Points to the local Adapt in adaptMapDialog and is null outside it. The control callbacks return
// early on null; the other helpers expect it to be set.
Adapt* current = nullptr;

// These offsets must match the mouse area added in adaptMapDialog, or the pointer and the drawn
// rectangle would drift apart.
int32_t previewX() { return current->x0 + 16; }
int32_t previewY() { return current->y0 + 47; }

// Level 2 gives a height of 2,048 and a width of 4,096. Scroll and rectangle are not converted
// here, so a caller that changes the level has to redo both.
void setLevel(int32_t z) {
  current->z = z;
  current->worldH = kTile * std::pow(2.0, z);
  current->worldW = 2 * current->worldH;
}

// A world of 1,024 pixels in a view of 800 allows 0 to 224. When the world is smaller than the
// view, the upper limit would be negative and is raised to 0, so the result is 0.
int32_t limitScroll(int32_t v, double world, int32_t view) {
  const int32_t most = static_cast<int32_t>(world) - view;
  return std::clamp(v, 0, std::max(most, 0));
}

// ---- the world preview --------------------------------------------------------------------------

// One tile of a database at level z, column i, row j from the north: 512 x 512 BGRA, rows from
// the top. False for a missing tile or one that is not 512 x 512 of 24 or 32 bits.
bool loadPreviewTile(MbTiles& db, bool isOpen, int32_t i, int32_t j, uint8_t* tile) {
  // A package that was not opened counts as a missing tile, so callers need no test of their own.
  if (!isOpen) return false;
  uint64_t size = 0;
  const int32_t rows = 1 << current->z;
  // MBTiles numbers its rows from the south, while j counts from the north. At level 2 there are 4
  // rows, so j = 0 asks for row 3.
  uint8_t* blob = readMbTilesTile(&db, size, current->z, i, rows - 1 - j);
  if (!blob) return false;
  // The memory stream reads from the blob without copying it, so the blob has to stay allocated
  // until the stream is closed.
  FIMEMORY* stream = FreeImage_OpenMemory(blob, static_cast<DWORD>(size));
  const FREE_IMAGE_FORMAT format = stream ? FreeImage_GetFileTypeFromMemory(stream, 0) : FIF_UNKNOWN;
  FIBITMAP* image = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, stream, 0);
  bool ok = false;
  if (image && FreeImage_GetWidth(image) == kTile && FreeImage_GetHeight(image) == kTile) {
    const unsigned bpp = FreeImage_GetBPP(image);
    if (bpp == 24 || bpp == 32) {
      for (int32_t r = 0; r < kTile; ++r) {
        // FreeImage keeps rows from the bottom.
        const BYTE* in = FreeImage_GetScanLine(image, kTile - 1 - r);
        uint8_t* out = tile + static_cast<size_t>(r) * kTile * 4;
        for (int32_t x = 0; x < kTile; ++x) {
          // The step is 3 or 4 bytes by depth. The FI_RGBA constants give the channel positions of
          // the platform's FreeImage, and the output is blue, green, red, alpha.
          const BYTE* p = in + x * (bpp / 8);
          out[4 * x + 0] = p[FI_RGBA_BLUE];
          out[4 * x + 1] = p[FI_RGBA_GREEN];
          out[4 * x + 2] = p[FI_RGBA_RED];
          out[4 * x + 3] = bpp == 32 ? p[FI_RGBA_ALPHA] : 255;
        }
      }
      ok = true;
    }
  }
  // Reached on success and on failure alike once a blob was read. The blob goes last because the
  // stream refers to it.
  if (image) FreeImage_Unload(image);
  if (stream) FreeImage_CloseMemory(stream);
  std::free(blob);
  return ok;
}

// The part of tile (i, j) inside the visible window, as a preview rectangle and tile offset.
struct TilePart {
  // The offset in the tile, the matching offset in the preview, and the size shared by both.
  int32_t tileX, tileY, previewX, previewY, width, height;
};
// Intersects the tile with the window in world pixels. With sx = 300 and w = 700, tile 0 gives
// tileX 300, previewX 0, width 212, and tile 1 gives tileX 0, previewX 212, width 488, which
// together fill the 700. Tiles that only touch the window return false.
bool visiblePart(int32_t i, int32_t j, TilePart& part) {
  const int32_t left = std::max(i * kTile, current->sx), top = std::max(j * kTile, current->sy);
  const int32_t right = std::min((i + 1) * kTile, current->sx + current->w);
  const int32_t bottom = std::min((j + 1) * kTile, current->sy + current->h);
  if (right <= left || bottom <= top) return false;
  part = {left - i * kTile, top - j * kTile, left - current->sx, top - current->sy, right - left,
          bottom - top};
  return true;
}

// Does no bounds checks: the part must come from visiblePart. Preview rows are w pixels long and
// tile rows kTile, hence the two different strides.
void copyTileToPreview(const uint8_t* tile, const TilePart& p) {
  for (int32_t r = 0; r < p.height; ++r)
    std::memcpy(current->preview + (static_cast<size_t>(p.previewY + r) * current->w + p.previewX) * 4,
                tile + (static_cast<size_t>(p.tileY + r) * kTile + p.tileX) * 4,
                static_cast<size_t>(p.width) * 4);
}

// Darkens the preview where the overlay tile marks boundaries (green) and city names (blue).
void applyCblmMasks(const uint8_t* tile, const TilePart& p) {
  // Has to run after the ground tile was copied, since it scales the pixels already in the
  // preview.
  for (int32_t r = 0; r < p.height; ++r) {
    uint8_t* out = current->preview + (static_cast<size_t>(p.previewY + r) * current->w + p.previewX) * 4;
    const uint8_t* in = tile + (static_cast<size_t>(p.tileY + r) * kTile + p.tileX) * 4;
    for (int32_t x = 0; x < p.width; ++x) {
      // Channel 1 is green and channel 0 is blue in BGRA order. With both switches on, a pixel
      // marked in both is darkened twice.
      for (int32_t channel : {1, 0}) {
        if (channel == 1 && !boundariesOn) continue;
        if (channel == 0 && !cityNamesOn) continue;
        // A mask of 0 keeps the colour and 255 makes it black. In between it scales: mask 85 on a
        // value of 120 gives 170 * 120 / 255 = 80. Alpha is left as it was.
        const uint32_t m = in[4 * x + channel];
        for (int k = 0; k < 3; ++k)
          out[4 * x + k] = static_cast<uint8_t>((255 - m) * out[4 * x + k] / 255);
      }
    }
  }
}

// Also removes the image and rectangle drawn earlier, so callers follow it with drawAdaptOverlay.
void blitPreview() {
  blitImage(mainWindow, current->preview, previewX(), previewY(), current->w, current->h, BlitBgra, nullptr);
}

void composeAdaptPreview() {
  Adapt& a = *current;
  // A world that fits into the view is not scrolled; it starts at the left or top edge.
  if (a.w >= a.worldW) a.sx = 0;
  if (a.h >= a.worldH) a.sy = 0;
  uint8_t* tile = new (std::nothrow) uint8_t[static_cast<size_t>(kTile) * kTile * 4];
  // Without the tile buffer the old preview stays and nothing is blitted.
  if (!tile) return;
  // Places without a tile, including the area beyond the world's edge, stay zero.
  std::memset(a.preview, 0, static_cast<size_t>(a.w) * a.h * 4);
  const int32_t columns = static_cast<int32_t>(a.worldW) / kTile;
  const int32_t rows = static_cast<int32_t>(a.worldH) / kTile;
  // The end is rounded up to take in a partly visible tile, then held to the tiles that exist.
  // With sy = 0 and h = 600 it is (600 + 511) / 512 = 2, but level 0 has just 1 row.
  for (int32_t j = a.sy / kTile; j < std::min((a.sy + a.h + kTile - 1) / kTile, rows); ++j) {
    for (int32_t i = a.sx / kTile; i < std::min((a.sx + a.w + kTile - 1) / kTile, columns); ++i) {
      TilePart part;
      if (!visiblePart(i, j, part)) continue;
      std::memset(tile, 0, static_cast<size_t>(kTile) * kTile * 4);
      if (loadPreviewTile(a.marble, a.marbleOpen, i, j, tile)) copyTileToPreview(tile, part);
      // Overlay tiles are read and decoded only while at least one of the two switches is on.
      if ((boundariesOn || cityNamesOn) && loadPreviewTile(a.cblm, a.cblmOpen, i, j, tile))
        applyCblmMasks(tile, part);
    }
  }
  delete[] tile;
  blitPreview();
}

// ---- the image and its rectangle ----------------------------------------------------------------

// Draws the import image scaled into the rectangle, cut to the preview.
void drawAdaptedImage() {
  Adapt& a = *current;
  const int32_t wi = importImageWidth, hi = importImageHeight;
  if (!importImage || wi <= 0 || hi <= 0) return;
  // Rewriting the alpha touches every pixel of the import image, so it is done only when a setting
  // differs from the last one applied. The initial -1 forces it on the first draw.
  if (a.appliedEdge != alphaEdge || a.appliedArea != alphaArea) {
    applyAdaptAlphaEdge(alphaEdge != 0, alphaArea);
    a.appliedEdge = alphaEdge;
    a.appliedArea = alphaArea;
  }
  int32_t px = static_cast<int32_t>(std::floor(a.rect.x1)) - a.sx;
  int32_t py = static_cast<int32_t>(std::floor(a.rect.y1)) - a.sy;
  // Both end pixels count, so edges at 10 and 19 give a width of 10. The absolute value also
  // covers a rectangle whose first edge lies beyond its second.
  const int32_t rw = static_cast<int32_t>(std::floor(std::fabs(a.rect.x2 - a.rect.x1) + 1));
  const int32_t rh = static_cast<int32_t>(std::floor(std::fabs(a.rect.y2 - a.rect.y1) + 1));
  if (rw <= 0 || rh <= 0) return;
  int32_t ox = 0, oy = 0, vw = rw, vh = rh;
  if (px < 0) {
    if (px + rw < 0) return;
    // Converts the hidden screen pixels into image pixels. With px = -50, rw = 200 and an image
    // 1,000 wide, ox is 250 and 150 columns remain visible. The product is taken in 64 bits
    // because rw grows very large at deep levels.
    ox = static_cast<int32_t>(-(static_cast<int64_t>(px) * wi / rw));
    vw = rw + px;
    px = 0;
  }
  if (py < 0) {
    if (py + rh < 0) return;
    oy = static_cast<int32_t>(-(static_cast<int64_t>(py) * hi / rh));
    vh = rh + py;
    py = 0;
  }
  // Cuts the right and lower sides. This follows the left and upper cuts, which have already moved
  // px and py to 0.
  vw = std::min(vw, a.w - px);
  vh = std::min(vh, a.h - py);
  if (vw <= 0 || vh <= 0 || ox >= wi || oy >= hi) return;
  std::vector<uint8_t> buffer;
  try {
    // The buffer covers just the visible part, so its size is bounded by the preview even when the
    // rectangle is far larger. Pixels the scaling does not reach stay fully zero.
    buffer.assign(static_cast<size_t>(vw) * vh * 4, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  const imaging::ImageRect roi{ox, oy, std::min(wi - ox, wi), std::min(hi - oy, hi)};
  // The scale comes from the whole rectangle and not from the visible part, so cutting does not
  // stretch the image.
  imaging::resizeImageC4(importImage, {wi, hi}, importImagePitch, roi, buffer.data(), vw * 4,
                         {vw, vh}, static_cast<double>(rw) / wi, static_cast<double>(rh) / hi,
                         imaging::Nearest);
  // Percent becomes 0 to 255 by whole-number division: 50 gives 127 and 100 gives 255.
  blendImageIntoMainWindow(buffer.data(), previewX() + px, previewY() + py, vw, vh, BlitBgra,
                           static_cast<uint8_t>(a.transparency * 255 / 100));
}

// Drops empty runs, which arise when the rectangle is only a pixel or so wide or high.
void invertLine(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  invertPreviewLine(previewX(), previewY(), x, y, width, height);
}

// A grip: short runs of inverted pixels just outside and just inside the line at (gx, gy).
void drawGrip(int32_t gx, int32_t gy) {
  // Twelve different pixels around the point. None repeats within a grip, as inverting one twice
  // would restore it.
  for (int32_t d : {-2, 2}) {
    for (int32_t k = -1; k <= 1; ++k) {
      invertPreviewPixel(previewX(), previewY(), gx + k, gy + d);
      invertPreviewPixel(previewX(), previewY(), gx + d, gy + k);
    }
  }
}

void drawAdaptOverlay() {
  Adapt& a = *current;
  // The image goes first so that the lines invert its pixels and stay visible on it.
  drawAdaptedImage();
  // Rounded exactly as in drawAdaptedImage, so the frame sits on the image's border.
  const int32_t px = static_cast<int32_t>(std::floor(a.rect.x1)) - a.sx;
  const int32_t py = static_cast<int32_t>(std::floor(a.rect.y1)) - a.sy;
  const int32_t rw = static_cast<int32_t>(std::floor(std::fabs(a.rect.x2 - a.rect.x1) + 1));
  const int32_t rh = static_cast<int32_t>(std::floor(std::fabs(a.rect.y2 - a.rect.y1) + 1));
  // Horizontal runs are at least 2 long so that invertPreviewLine never reads them as columns.
  invertLine(px, py, 1, rh);
  // The four runs share no corner: the left one takes both its corners, the top one the upper
  // right, the right one the lower right, and the bottom one neither. A corner inverted twice
  // would vanish.
  if (rw - 1 >= 2) invertLine(px + 1, py, rw - 1, 1);
  invertLine(px + rw - 1, py + 1, 1, rh - 1);
  if (rw - 2 >= 2) invertLine(px + 1, py + rh - 1, rw - 2, 1);
  const int32_t right = px + rw - 1, bottom = py + rh - 1;
  const int32_t midX = px + rw / 2, midY = py + rh / 2;
  // Three positions each way give nine points; leaving out the centre makes eight grips.
  for (int32_t gx : {px, midX, right})
    for (int32_t gy : {py, midY, bottom})
      if (gx != midX || gy != midY) drawGrip(gx, gy);
}

// ---- labels and coordinate fields ---------------------------------------------------------------

void drawNumberLabel(int32_t id, int32_t textNumber, int32_t value) {
  if (current && current->list) drawValueNumber(current->list, id, textNumber, value);
}

void redrawAdaptField(int32_t id) {
  const int32_t index = findControl(current->list, id);
  if (index < 0) return;
  eraseControl(mainWindow, current->list->items, index);
  drawControl(mainWindow, current->list->items, index);
}

// Writes into the buffers that the text fields edit in place. The fields still have to be redrawn
// to show the change.
void writeCoordinateTexts() {
  Adapt& a = *current;
  char16_t text[64];
  auto put = [&](char16_t* field, void (*format)(char16_t*, double), double value) {
    format(text, value);
    std::u16string s(text);
    // Cut to the capacity so that the terminator below stays inside the buffer.
    if (s.size() > kFieldCapacity) s.resize(kFieldCapacity);
    std::memcpy(field, s.data(), s.size() * sizeof(char16_t));
    field[s.size()] = 0;
  };
  put(a.west, formatLongitude, a.bounds.west);
  put(a.east, formatLongitude, a.bounds.east);
  put(a.north, formatLatitude, a.bounds.north);
  put(a.south, formatLatitude, a.bounds.south);
}

void redrawCoordinateFields() {
  for (int32_t id : {idWest, idEast, idNorth, idSouth}) redrawAdaptField(id);
}

void drawLevelLabel() { drawNumberLabel(idLevel, 466, current->z); }

// After a change of the rectangle: bounds, texts, preview and overlay.
void rectangleChanged() {
  // Here the rectangle leads and the bounds follow, the reverse of edgeTyped. The clean preview
  // must be blitted before the overlay, which blends and inverts what is already in the window.
  adaptBoundsOf(current->rect, current->z, current->bounds);
  writeCoordinateTexts();
  redrawCoordinateFields();
  blitPreview();
  drawAdaptOverlay();
}

// ---- mouse, knobs and typed edges ---------------------------------------------------------------

void onPreviewPress(Control*, int32_t, int32_t, intptr_t x, int32_t y, int32_t controlX,
                    int32_t controlY, int32_t kind) {
  if (!current) return;
  Adapt& a = *current;
  // The right button pans; a press with another kind takes hold of the rectangle.
  a.panning = kind == EventRightDown;
  a.pressX = static_cast<int32_t>(x) - controlX;
  a.pressY = y - controlY;
  a.sx0 = a.sx;
  a.sy0 = a.sy;
  // Rebuilt from the bounds so that a drag starts from the values the fields show.
  a.rect = adaptRectangleOf(a.bounds, a.z);
  a.start = a.rect;
  // Adding the scroll turns the preview position into world pixels, the unit of the rectangle.
  a.part = a.panning ? 0 : adaptGrabbedPart(a.rect, a.sx + a.pressX, a.sy + a.pressY);
}

// A drag in the preview: panning shows the finished preview shifted until the release reads the
// world again; otherwise the grabbed edge, corner or middle of the rectangle moves (Ctrl keeps
// its proportions).
void dragTo(int32_t x, int32_t y, int32_t controlX, int32_t controlY, bool released) {
  Adapt& a = *current;
  // The whole way since the press, not the step since the last event.
  const int32_t dx = x - controlX - a.pressX, dy = y - controlY - a.pressY;
  if (a.panning) {
    // Moving right lowers the scroll so that the world follows the pointer: from 300, a drag of 40
    // gives 260. An axis on which the world fits into the view does not pan.
    const int32_t nx = a.worldW > a.w ? limitScroll(a.sx0 - dx, a.worldW, a.w) : a.sx;
    const int32_t ny = a.worldH > a.h ? limitScroll(a.sy0 - dy, a.worldH, a.h) : a.sy;
    if (released) {
      // Only the release makes the new scroll permanent and reads tiles again. The window is
      // flushed by onPreviewRelease.
      a.sx = nx;
      a.sy = ny;
      composeAdaptPreview();
      drawAdaptOverlay();
      return;
    }
    // While panning the finished preview is shown shifted; the world is read again at release.
    const int32_t f = nx - a.sx, g = ny - a.sy;
    std::vector<uint8_t> shifted(static_cast<size_t>(a.w) * a.h * 4);
    const uint32_t fillValue = 0x404040FF;
    uint8_t fill[4];
    std::memcpy(fill, &fillValue, 4);
    imaging::fillImageC4(fill, shifted.data(), a.w * 4, {a.w, a.h});
    // Copies the part that overlaps after the shift. For f = 30 it reads from column 30 and writes
    // at column 0; for f = -30 it reads from 0 and writes at 30. The test skips the copy when the
    // shift is as large as the preview.
    if (a.w - std::abs(f) > 0 && a.h - std::abs(g) > 0)
      imaging::copyImageC4(a.preview + (static_cast<size_t>(std::max(g, 0)) * a.w + std::max(f, 0)) * 4,
                           a.w * 4,
                           shifted.data() + (static_cast<size_t>(std::max(-g, 0)) * a.w + std::max(-f, 0)) * 4,
                           a.w * 4, {a.w - std::abs(f), a.h - std::abs(g)});
    blitImage(mainWindow, shifted.data(), previewX(), previewY(), a.w, a.h, BlitBgra, nullptr);
    // The overlay is placed by sx and sy, so they take the shifted scroll just for this drawing.
    // They are put back because the preview buffer still shows the world at the old scroll.
    const int32_t keepX = a.sx, keepY = a.sy;
    a.sx = nx;
    a.sy = ny;
    drawAdaptOverlay();
    a.sx = keepX;
    a.sy = keepY;
    flushWindow(mainWindow);
    return;
  }
  if (a.part == 0) return;
  // Read anew at each movement, so Ctrl can be pressed or let go in the middle of a drag.
  const bool ctrl = mainWindow && (mainWindow->inputBits & InputCtrl) != 0;
  a.rect = adaptDragged(a.start, a.part, dx, dy, a.worldW, a.worldH, ctrl);
  rectangleChanged();
  flushWindow(mainWindow);
}

void onPreviewDrag(Control*, int32_t, int32_t, intptr_t x, int32_t y, int32_t controlX,
                   int32_t controlY, int32_t) {
  if (current) dragTo(static_cast<int32_t>(x), y, controlX, controlY, false);
}

void onPreviewRelease(Control*, int32_t, int32_t, intptr_t x, int32_t y, int32_t controlX,
                      int32_t controlY, int32_t) {
  if (!current) return;
  dragTo(static_cast<int32_t>(x), y, controlX, controlY, true);
  flushWindow(mainWindow);
}

// Transparency affects only the blending of the image, so the finished preview is reused and no
// tile is read.
void onTransparencyKnob(Control*, int32_t, int32_t value) {
  if (!current) return;
  current->transparency = value;
  blitPreview();
  drawAdaptOverlay();
  drawNumberLabel(idTransparencyValue, 463, value);
}

void onAlphaAreaKnob(Control*, int32_t, int32_t value) {
  if (!current) return;
  // drawAdaptedImage notices that the area differs from the applied one and rewrites the alpha
  // before drawing.
  alphaArea = value;
  blitPreview();
  drawAdaptOverlay();
  drawNumberLabel(idAlphaAreaValue, 463, value);
}

void zoom(int32_t step) {
  Adapt& a = *current;
  if (step > 0) {
    // At the deepest level nothing happens, not even a redraw; the same holds at level 0 when
    // zooming out.
    if (a.z > kMaxLevel - 1) return;
    setLevel(a.z + 1);
    // Keeps the middle of the view in place. With w = 800 and sx = 100 the middle is world pixel
    // 500, which becomes 1,000, and the new scroll of 600 puts it at 600 + 400. setLevel has to
    // come first because the limit uses the new world size.
    a.sx = limitScroll(2 * a.sx + a.w / 2, a.worldW, a.w);
    a.sy = limitScroll(2 * a.sy + a.h / 2, a.worldH, a.h);
  } else {
    if (a.z < 1) return;
    setLevel(a.z - 1);
    // The inverse step: a scroll of 600 with w = 800 gives 300 - 200 = 100. Near the west or north
    // edge the result is held at 0, so the middle can move.
    a.sx = limitScroll(std::max(a.sx / 2 - a.w / 4, 0), a.worldW, a.w);
    a.sy = limitScroll(std::max(a.sy / 2 - a.h / 4, 0), a.worldH, a.h);
  }
  // The old rectangle was in pixels of the previous level; the bounds in degrees still hold.
  a.rect = adaptRectangleOf(a.bounds, a.z);
  drawLevelLabel();
  composeAdaptPreview();
  drawAdaptOverlay();
}

// A typed edge: parsed, written back in the program's format and shown.
void edgeTyped(int32_t id) {
  Adapt& a = *current;
  // Only the edge that was typed is parsed, so the other three do not lose digits through their
  // shortened texts.
  switch (id) {
    case idWest: a.bounds.west = parseLongitude(a.west); break;
    case idEast: a.bounds.east = parseLongitude(a.east); break;
    case idNorth: a.bounds.north = parseLatitude(a.north); break;
    case idSouth: a.bounds.south = parseLatitude(a.south); break;
    default: return;
  }
  a.rect = adaptRectangleOf(a.bounds, a.z);
  writeCoordinateTexts();
  // The other three fields kept their values, so one redraw is enough.
  redrawAdaptField(id);
  blitPreview();
  drawAdaptOverlay();
}

}  // namespace

// ---- rectangle geometry and the image's soft edge -----------------------------------------------

AdaptRectangle adaptRectangleOf(const MapImportBounds& b, int32_t level) {
  // Degrees map linearly to pixels, 360 across the width and 180 down the height, with y growing
  // southwards. At level 0, longitude 0 and latitude 45 give x = 512 and y = 128.
  const double h = kTile * std::pow(2.0, level), w = 2 * h;
  return {(b.west + 180) * w / 360, (90 - b.north) * h / 180, (b.east + 180) * w / 360,
          (90 - b.south) * h / 180};
}

// The inverse of adaptRectangleOf, valid only with the level the rectangle was made for. At level
// 0, x = 256 gives -90 degrees.
void adaptBoundsOf(const AdaptRectangle& r, int32_t level, MapImportBounds& b) {
  const double h = kTile * std::pow(2.0, level), w = 2 * h;
  b.west = r.x1 * 360 / w - 180;
  b.north = 90 - r.y1 * 180 / h;
  b.east = r.x2 * 360 / w - 180;
  b.south = 90 - r.y2 * 180 / h;
}

// 1 is the top left corner, 2 the bottom left, 3 the left edge, 4 the top right corner, 5 the
// bottom right, 6 the right edge, 7 the top, 8 the bottom, 9 the inside and 0 nothing.
// adaptDragged relies on the same numbers.
int32_t adaptGrabbedPart(const AdaptRectangle& r, double u, double v) {
  // A band of six pixels that excludes its upper end: an edge at 100 is caught from 97 up to, but
  // not including, 103. The left edge is tested first and wins on a very narrow rectangle.
  auto near = [](double p, double edge) { return p >= edge - 3 && p < edge + 3; };
  if (near(u, r.x1)) return near(v, r.y1) ? 1 : near(v, r.y2) ? 2 : 3;
  if (near(u, r.x2)) return near(v, r.y1) ? 4 : near(v, r.y2) ? 5 : 6;
  if (near(v, r.y1)) return 7;
  if (near(v, r.y2)) return 8;
  if (r.x1 <= u && u < r.x2 && r.y1 <= v && v < r.y2) return 9;
  return 0;
}

AdaptRectangle adaptDragged(const AdaptRectangle& s, int32_t part, double dx, double dy,
                            double worldW, double worldH, bool proportional) {
  AdaptRectangle r = s;
  // Applies to the corners alone. A width of zero is excluded because the ratio below divides by
  // it.
  if (proportional && (part == 1 || part == 2 || part == 4 || part == 5) && s.x2 != s.x1) {
    // The corner moves along the diagonal: the vertical change follows the horizontal one, with
    // the sign that grows the height when the width grows.
    const double k = (s.y2 - s.y1) / (s.x2 - s.x1);
    // The mouse's own vertical movement is replaced. For a rectangle of 200 by 100, k is 0.5:
    // pulling the bottom right corner by 40 gives dy = 20 and a size of 240 by 120, while the top
    // right corner needs dy = -20 to grow alike.
    dy = part == 1 || part == 5 ? k * dx : -k * dx;
  }
  if (part == 9) {
    r = {s.x1 + dx, s.y1 + dy, s.x2 + dx, s.y2 + dy};
    // The edges can be in either order, for instance after typing a west value east of the other
    // edge, so the outer limits are found first.
    const double lowX = std::min(r.x1, r.x2), highX = std::max(r.x1, r.x2);
    const double lowY = std::min(r.y1, r.y2), highY = std::max(r.y1, r.y2);
    double shiftX = 0, shiftY = 0;
    // Moves the whole rectangle back instead of cutting it, so its size is kept. In a world 1,024
    // wide, 960 to 1,060 is shifted by -36 to 924 to 1,024.
    if (lowX < 0) shiftX = -lowX;
    else if (highX > worldW) shiftX = worldW - highX;
    if (lowY < 0) shiftY = -lowY;
    else if (highY > worldH) shiftY = worldH - highY;
    r.x1 += shiftX;
    r.x2 += shiftX;
    r.y1 += shiftY;
    r.y2 += shiftY;
    return r;
  }
  // A corner belongs to two sides, so it passes through two of the blocks below.
  const bool left = part == 1 || part == 2 || part == 3;
  const bool right = part == 4 || part == 5 || part == 6;
  const bool top = part == 1 || part == 4 || part == 7;
  const bool bottom = part == 2 || part == 5 || part == 8;
  if (left) {
    r.x1 = s.x1 + dx;
    // A dragged edge stops one pixel short of the opposite one instead of crossing it: with x2 at
    // 300, x1 goes no further than 299.
    if (r.x1 >= r.x2) r.x1 = r.x2 - 1;
  }
  if (right) {
    r.x2 = s.x2 + dx;
    if (r.x2 <= r.x1) r.x2 = r.x1 + 1;
  }
  if (top) {
    r.y1 = s.y1 + dy;
    if (r.y1 >= r.y2) r.y1 = r.y2 - 1;
  }
  if (bottom) {
    r.y2 = s.y2 + dy;
    if (r.y2 <= r.y1) r.y2 = r.y1 + 1;
  }
  // Runs after the crossing checks and covers the edges that were not dragged as well.
  r.x1 = std::clamp(r.x1, 0.0, worldW);
  r.x2 = std::clamp(r.x2, 0.0, worldW);
  r.y1 = std::clamp(r.y1, 0.0, worldH);
  r.y2 = std::clamp(r.y2, 0.0, worldH);
  return r;
}

// Reads the separate alpha plane and writes only the image's fourth byte. Repeated calls therefore
// do not fade an already faded image, and calling with edge off brings the plane's values back.
void applyAdaptAlphaEdge(bool edge, int32_t area) {
  const int32_t wi = importImageWidth, hi = importImageHeight;
  if (!importImage || !importImageAlpha || importImageBits != 32 || wi <= 0 || hi <= 0) return;
  // Width of the fade in pixels. An area of 20 on a shorter side of 1,000 gives 100, and an area
  // of 100 gives half the shorter side. With 0 the alpha is copied unchanged.
  const int64_t fade = edge ? static_cast<int64_t>(area) * std::min(wi, hi) / 200 : 0;
  for (int32_t y = 0; y < hi; ++y) {
    // The image rows are spaced by the pitch, while the alpha plane has one byte per pixel and no
    // padding.
    uint8_t* row = importImage + static_cast<size_t>(y) * importImagePitch;
    const uint8_t* alpha = importImageAlpha + static_cast<size_t>(y) * wi;
    for (int32_t x = 0; x < wi; ++x) {
      uint32_t a = alpha[x];
      if (fade > 0) {
        // The distance to the nearest border decides, so the corners fade with the closer of their
        // two sides.
        const int64_t d = std::min({static_cast<int64_t>(x), static_cast<int64_t>(wi - x),
                                    static_cast<int64_t>(y), static_cast<int64_t>(hi - 1 - y)});
        // Rises linearly from the border: alpha 200 at distance 25 in a fade of 100 becomes 50.
        if (d < fade) a = static_cast<uint32_t>(a * d / fade);
      }
      row[4 * x + 3] = static_cast<uint8_t>(a);
    }
  }
}

// In world pixels at the current level, or all zeros when no dialog is open.
AdaptRectangle adaptCurrentRectangle() { return current ? current->rect : AdaptRectangle{}; }

// ---- the dialog ---------------------------------------------------------------------------------

int32_t adaptMapDialog(MapImportBounds* bounds, int32_t areaWidth, int32_t areaHeight,
                       int32_t haveBounds) {
  // Tested before the overlay is pushed, so there is nothing to undo on this return.
  if (!bounds) return 1;
  pushOverlay();
  hidePreviewWindow();
  const int32_t savedModal = modalDialogOpen;
  Adapt a;
  // Must be set before setLevel and the other helpers below, which work through this pointer.
  current = &a;
  for (const char16_t* name : {u"BlueMarble", u"CBLM"}) {
    // A package that cannot be found is skipped, and the dialog opens without its tiles.
    if (readMapDir(name) != 0) continue;
    const std::u16string path = mapDatabasePath(mapDirPath, name);
    if (path.empty()) continue;
    const bool marble = name[0] == u'B';
    openMbTiles(marble ? &a.marble : &a.cblm, path, u"", 0, 0, 0, 0, 0, 0);
    (marble ? a.marbleOpen : a.cblmOpen) = true;
  }
  a.transparency = 50;
  setLevel(0);
  a.bounds = *bounds;
  // Bounds are proposed from the image's size only when the caller has none of its own.
  if (haveBounds == 0) proposeImportBounds(a.bounds, importImageWidth, importImageHeight);
  a.rect = adaptRectangleOf(a.bounds, a.z);
  writeCoordinateTexts();
  a.x0 = dialogX(areaWidth, areaWidth);
  a.y0 = 0;
  // What is taken off leaves room for the frame, the title and the control rows. The rows below
  // are placed from h, so they move with the preview's height.
  a.w = areaWidth - 36;
  a.h = areaHeight - 220;
  const int32_t wd = areaWidth, hd = areaHeight, h = a.h;
  // The switches are the skin's check switch, as the side panel's: shared, never freed here.
  uint8_t* switchImages[6] = {checkSwitch[0], checkSwitch[1], checkSwitch[2],
                              checkSwitch[3], checkSwitch[4], checkSwitch[5]};
  ControlList* list = nullptr;
  // Every return after pushOverlay goes through here. It copes with a null list and a null
  // preview, since early failures arrive before either exists.
  auto close = [&](int32_t result) {
    if (list) {
      for (int32_t id : {idZoomIn, idZoomOut}) freeButtonImages(list, id);
      freeDialogList(list);
    }
    showPreviewWindow();
    modalDialogOpen = savedModal;
    if (mainWindow) mainWindow->fullRepaint = 1;
    popDialogOverlay(0);
    delete[] a.preview;
    if (a.marbleOpen) closeMbTiles(&a.marble);
    if (a.cblmOpen) closeMbTiles(&a.cblm);
    mapPreviewWidth = mapPreviewHeight = 0;
    // The Adapt it points to ends with the function, so the callbacks must not find it afterwards.
    current = nullptr;
    return result;
  };
  // A window too small for the margins ends like a cancel, before a size of zero or less reaches
  // the allocation.
  if (a.w <= 0 || a.h <= 0 || !mainWindow) return close(1);
  a.preview = new (std::nothrow) uint8_t[static_cast<size_t>(a.w) * a.h * 4];
  if (!a.preview) return close(1);
  mapPreviewWidth = a.w;
  mapPreviewHeight = a.h;
  list = newControlList(50);
  if (!list) {
    showButtonInitError();
    return close(1);
  }
  // From here on drawNumberLabel and the field redraws can find their controls.
  a.list = list;
  const int32_t x = a.x0, y = a.y0;
  addLabel(list, x + 20, y + 5, 262, 24, TextLeft, idAdaptTitle);
  addMouseArea(list, x + 16, y + 47, a.w, a.h, 0, idPreview, onPreviewDrag, onPreviewPress,
               onPreviewRelease);
  addLabel(list, x + 20, y + h + 63, 110, 24, TextLeft, idTransparencyLabel);
  addStepKnob(list, x + 140, y + h + 63, idTransparency, idTransparencyMinus, idTransparencyPlus,
              0, 100, a.transparency, onTransparencyKnob);
  addLabel(list, x + 260, y + h + 63, 50, 20, TextRight, idTransparencyValue);
  addLabel(list, x + 20, y + h + 91, 110, 24, TextLeft, idCityNamesLabel);
  addToggle(list, x + 142, y + h + 93, 23, 20, Fade, idCityNames, cityNamesOn, switchImages,
            nullptr);
  addLabel(list, x + 20, y + h + 119, 110, 24, TextLeft, idBoundariesLabel);
  addToggle(list, x + 142, y + h + 121, 23, 20, Fade, idBoundaries, boundariesOn, switchImages,
            nullptr);
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  const uint32_t fieldColour = uint32_t(listFillColour[0]) << 16 |
                               uint32_t(listFillColour[1]) << 8 | listFillColour[2];
  constexpr uint32_t fieldText = 0xE8E8E8;
  struct Field {
    int32_t id, fx, fy;
    char16_t* text;
  };
  // Laid out like a compass: north above, west and east side by side, south below.
  const Field fields[4] = {{idNorth, wd / 2 - 53, h + 71, a.north},
                           {idWest, wd / 2 - 138, h + 99, a.west},
                           {idEast, wd / 2 + 32, h + 99, a.east},
                           {idSouth, wd / 2 - 53, h + 127, a.south}};
  // The fields edit the buffers inside a directly, which is why edgeTyped can parse them without
  // fetching any text.
  for (const Field& f : fields)
    addTextField(list, x + f.fx, y + f.fy, 110, 16, TextLeft, f.id, f.text, kFieldCapacity + 1,
                 &captionFont, fieldText, fieldColour, pieces, 8);
  addLabel(list, x + wd - 320, y + h + 63, 110, 24, TextLeft, idZoomLabel);
  addButton(list, x + wd - 200, y + h + 63, 28, 24, Fade, idZoomOut, nullptr, nullptr, nullptr,
            nullptr);
  // These images are built for this button alone and are released in close, unlike the shared
  // switch images.
  buildCaptionButtonImages(list, idZoomOut, u"-");
  addButton(list, x + wd - 172, y + h + 63, 28, 24, Fade, idZoomIn, nullptr, nullptr, nullptr,
            nullptr);
  buildCaptionButtonImages(list, idZoomIn, u"+");
  addLabel(list, x + wd - 130, y + h + 63, 100, 24, TextRight, idLevel);
  addLabel(list, x + wd - 320, y + h + 91, 110, 24, TextLeft, idAlphaEdgeLabel);
  addToggle(list, x + wd - 198, y + h + 93, 23, 20, Fade, idAlphaEdge, alphaEdge, switchImages,
            nullptr);
  addLabel(list, x + wd - 320, y + h + 119, 110, 24, TextLeft, idAlphaAreaLabel);
  addStepKnob(list, x + wd - 200, y + h + 119, idAlphaArea, idAlphaAreaMinus, idAlphaAreaPlus, 0,
              100, alphaArea, onAlphaAreaKnob);
  addLabel(list, x + wd - 80, y + h + 119, 50, 24, TextRight, idAlphaAreaValue);
  addCaptionButton(list, x + wd - 208, y + hd - 48, idAdaptOk, textOf(txt::Ok_64));
  addCaptionButton(list, x + wd - 114, y + hd - 48, idAdaptCancel, textOf(txt::Cancel_65));
  for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);

  // Background first, then the frames, the captions and the controls, and last the preview with
  // its overlay.
  drawDialogPanel(x, y, wd, hd);
  drawListBox(x + 8, y + 39, a.w + 16, a.h + 16);
  for (int32_t px : {8, wd / 2 - 162, wd - 332}) drawInnerPanel(x + px, y + h + 59, 320, 92);
  drawInnerPanel(x + wd - 216, y + hd - 54, 204, 36);
  drawCaption(mainWindow, list, idAdaptTitle, textOf(txt::AdaptMap), titleFont);
  drawRowLabel(list, idTransparencyLabel, textOf(txt::Transparency_590));
  drawRowLabel(list, idCityNamesLabel, textOf(txt::CityNames_587));
  drawRowLabel(list, idBoundariesLabel, textOf(txt::Boundaries_586));
  drawRowLabel(list, idZoomLabel, textOf(txt::MapZoom));
  drawRowLabel(list, idAlphaEdgeLabel, textOf(txt::AlphaEdge));
  drawRowLabel(list, idAlphaAreaLabel, textOf(txt::AlphaArea));
  drawLevelLabel();
  drawNumberLabel(idTransparencyValue, 463, a.transparency);
  drawNumberLabel(idAlphaAreaValue, 463, alphaArea);
  drawControls(list);
  composeAdaptPreview();
  drawAdaptOverlay();
  modalDialogOpen = 1;
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::AdaptMap, list);

  int32_t result = -2;
  DialogLoop loop;
  // Quitting the program counts as Cancel, so the caller's bounds stay as they were.
  loop.quitResult = 1;
  DialogEvents events;
  // Passes the knob's present value to the same handlers that serve as its callbacks; they ignore
  // the control argument, so null will do.
  events.pressed = [&](const Control& c) {
    if (c.kind != RotaryKnob) return;
    const int32_t value = knobValueOf(list, c.id);
    if (c.id == idTransparency) onTransparencyKnob(nullptr, c.id, value);
    if (c.id == idAlphaArea) onAlphaAreaKnob(nullptr, c.id, value);
    flushWindow(mainWindow);
  };
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.kind == TextField) {
      // The only text fields here are the four edges, so no test of the id is needed at this
      // point.
      edgeTyped(c.id);
      flushWindow(mainWindow);
      return;
    }
    if (c.kind == Toggle) {
      const int32_t value = controlValueOf(list, c.id);
      if (c.id == idBoundaries) boundariesOn = value;
      else if (c.id == idCityNames) cityNamesOn = value;
      else if (c.id == idAlphaEdge) alphaEdge = value;
      // The two mask switches need the world composed again. The alpha edge is picked up in the
      // overlay, which compares it with the setting last applied.
      composeAdaptPreview();
      drawAdaptOverlay();
      flushWindow(mainWindow);
      return;
    }
    if (c.kind != Button) return;
    switch (c.id) {
      case idTransparencyMinus: stepKnob(list, idTransparency, -1); break;
      case idTransparencyPlus: stepKnob(list, idTransparency, 1); break;
      case idAlphaAreaMinus: stepKnob(list, idAlphaArea, -1); break;
      case idAlphaAreaPlus: stepKnob(list, idAlphaArea, 1); break;
      case idZoomIn: zoom(1); break;
      case idZoomOut: zoom(-1); break;
      case idAdaptOk:
        // Taken from the rectangle on screen, so OK returns what is shown. The work is done on the
        // copy, and the caller's bounds are written only after finishImportBounds has adjusted it.
        adaptBoundsOf(a.rect, a.z, a.bounds);
        finishImportBounds(a.bounds, importImageWidth, importImageHeight);
        // The alpha the import cuts into tiles is the one the dialog shows.
        applyAdaptAlphaEdge(alphaEdge != 0, alphaArea);
        *bounds = a.bounds;
        result = 0;
        break;
      case idAdaptCancel: result = 1; break;
      default: break;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, loop, events);
  return close(result);
}
