// Thumbnail drawing.
#include "gui/thumbnail_drawing.h"

#include <new>
#include <vector>

#include "gui/pixel_drawing.h"
#include "imaging/resize.h"

namespace {

// Shared by the fit, the centring and the exact-size test in drawThumbnail, so the three have to
// agree on one cell size.
constexpr int32_t cellWidth = 96, cellHeight = 71;

// Any layout other than BlitRgb and BlitGrey counts as four bytes per pixel, so the image passed
// with it must hold width * height * 4 bytes.
int32_t channelsOf(uint32_t layout) {
  if (layout == BlitRgb) return 3;
  if (layout == BlitGrey) return 1;
  return 4;
}

}  // namespace

void drawScaledImage(GuiWindow* window, const void* image, int32_t width, int32_t height,
                     int32_t x, int32_t y, uint32_t layout, bool bottomUp) {
  if (!window || !image || width <= 0 || height <= 0) return;
  // Fits to the full width first and falls back to the full height if that is too tall: 112 x 84
  // gives 84 * 96 / 112 = 72 rows, over 71, so the width becomes 112 * 71 / 84 = 94.
  int32_t targetHeight = height * cellWidth / width, targetWidth = cellWidth;
  if (targetHeight >= cellHeight + 1) {
    targetWidth = width * cellHeight / height;
    targetHeight = cellHeight;
  }
  // Integer division can reduce a very elongated image to nothing: 1000 x 5 gives 0 rows.
  if (targetWidth <= 0 || targetHeight <= 0) return;
  const int32_t channels = channelsOf(layout);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(size_t(targetWidth) * size_t(targetHeight) * size_t(channels));
  } catch (const std::bad_alloc&) {
    return;
  }
  // Taken from the truncated target size, so the two factors can differ slightly (94 / 112 and 71
  // / 84).
  const double xFactor = double(targetWidth) / width, yFactor = double(targetHeight) / height;
  // Super-sampling is used only when both axes shrink; a 48 x 30 image growing to 96 x 60 is
  // interpolated linearly.
  const int32_t method = xFactor < 1 && yFactor < 1 ? imaging::SuperSample : imaging::Linear;
  const auto* src = static_cast<const uint8_t*>(image);
  const imaging::ImageSize srcSize{width, height}, dstSize{targetWidth, targetHeight};
  const imaging::ImageRect roi{0, 0, width, height};
  imaging::ImagingStatus status;
  if (channels == 4) {
    // Row strides are width times channels, so source rows must be packed without padding.
    status = imaging::resizeImageC4(src, srcSize, width * 4, roi, buffer.data(), targetWidth * 4,
                                    dstSize, xFactor, yFactor, method);
  } else if (channels == 3) {
    status = imaging::resizeImageC3(src, srcSize, width * 3, roi, buffer.data(), targetWidth * 3,
                                    dstSize, xFactor, yFactor, method);
  } else {
    status = imaging::resizeImageC1(src, srcSize, width, roi, buffer.data(), targetWidth, dstSize,
                                    xFactor, yFactor, method);
  }
  if (status < 0) return;
  // An odd remainder leaves the extra pixel at the right or bottom.
  const int32_t left = x + (cellWidth - targetWidth) / 2, top = y + (cellHeight - targetHeight) / 2;
  // Resizing is the same for both row orders; only the blit tells them apart.
  if (bottomUp) {
    blitImageBottomUp(window, buffer.data(), left, top, targetWidth, targetHeight, layout);
  } else {
    blitImage(window, buffer.data(), left, top, targetWidth, targetHeight, layout, nullptr);
  }
}

void drawObjectThumbnail(const uint8_t* image, int32_t x, int32_t y) {
  drawScaledImage(mainWindow, image, 112, 84, x, y, BlitRgbaBlend, false);
}

void drawThumbnail(const uint8_t* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   uint32_t layout) {
  if (width == cellWidth && height == cellHeight) {
    blitImageBottomUp(mainWindow, image, x, y, width, height, layout);
    return;
  }
  drawScaledImage(mainWindow, image, width, height, x, y, layout, true);
}
