// Loading and cutting the skin sheet.
#include "gui/skin_sheet.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>

#include "gui/pixel_drawing.h"
#include "platform/folders.h"
#include "platform/paths.h"

// Loads the sheet through FreeImage into a top-down 32-bit copy, then walks the atlas table and
// copies each rectangle into its global piece buffer or colour. The copy lives only while the
// sheet is cut, since the pieces hold their own bytes. A failed load or a sheet that is too small
// gives -1 before any global is written.
std::string skinSheetPath() {
  return platform::joinPath(platform::joinPath(platform::executableFolder(), "gfx"),
                            "tlv2plusbuttons.tga");
}

SkinImage* loadSkinImage(const std::string& path) {
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) return nullptr;
  FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
  if (!loaded) return nullptr;
  FIBITMAP* converted = FreeImage_ConvertTo32Bits(loaded);
  // The conversion returns a separate bitmap, so the loaded one can go before the result is
  // checked.
  FreeImage_Unload(loaded);
  if (!converted) return nullptr;
  const int32_t width = static_cast<int32_t>(FreeImage_GetWidth(converted));
  const int32_t height = static_cast<int32_t>(FreeImage_GetHeight(converted));
  auto* image = static_cast<SkinImage*>(std::calloc(1, sizeof(SkinImage)));
  auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(width) * size_t(height) * 4));
  // Either allocation may have failed alone; free accepts null, so one path covers both.
  if (!image || !pixels) {
    std::free(image);
    std::free(pixels);
    FreeImage_Unload(converted);
    return nullptr;
  }
  // FreeImage's scan lines run from the bottom; on little-endian machines its 32-bit pixels
  // are blue, green, red, alpha, the order the atlas reads.
  for (int32_t i = 0; i < height; ++i) {
    std::memcpy(pixels + size_t(i) * size_t(width) * 4,
                FreeImage_GetScanLine(converted, height - 1 - i), size_t(width) * 4);
  }
  FreeImage_Unload(converted);
  image->pixels = pixels;
  image->width = width;
  image->height = height;
  return image;
}

// Pairs with the calloc and malloc in loadSkinImage, so neither block may come from new.
void freeSkinImage(SkinImage* image) {
  if (!image) return;
  std::free(image->pixels);
  std::free(image);
}

int32_t cutSkinSheet(const SkinImage& image) {
  // Every atlas row must lie inside the image: a smaller sheet is refused rather than read
  // past its end.
  if (!image.pixels || image.width < skinSheetWidth || image.height < skinSheetHeight) return -1;
  // Colour rows write to globals instead of their piece, yet need a non-null piece too, because
  // null stops the loop.
  for (const SkinAtlasEntry* row = skinAtlas; row->piece; ++row) {
    // The stride is the image's own width, so a wider sheet still cuts correctly. At width 1233,
    // pixel (322, 157) starts at byte (157 * 1233 + 322) * 4 = 775612.
    auto pixel = [&](int32_t x, int32_t y) {
      return image.pixels + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    };
    switch (row->kind) {
      case SkinThemeColour: {
        const uint8_t* p = pixel(row->x, row->y);
        themeColour[0] = p[0];
        themeColour[1] = p[1];
        themeColour[2] = p[2];
        break;
      }
      case SkinBackgroundGradient:
        for (int k = 0; k < 4; ++k) {
          const uint8_t* p = pixel(row->x + k, row->y);
          // Packs blue highest and red lowest: bytes 1, 2, 3 give 0x010203.
          backgroundGradient[k] = uint32_t(p[0]) * 65536 + uint32_t(p[1]) * 256 + p[2];
        }
        break;
      default: {
        // Output is packed without row padding, so a 16 x 32 SkinRgb piece fills exactly 1536
        // bytes.
        uint8_t* out = row->piece;
        for (int32_t r = 0; r < row->height; ++r) {
          for (int32_t c = 0; c < row->width; ++c) {
            const uint8_t* p = pixel(row->x + c, row->y + r);
            if (row->kind == SkinRgb) {
              *out++ = p[2];
              *out++ = p[1];
              *out++ = p[0];
            } else if (row->kind == SkinRgba) {
              *out++ = p[2];
              *out++ = p[1];
              *out++ = p[0];
              *out++ = p[3];
            } else if (row->kind == SkinAlpha) {
              *out++ = p[0];
            }
          }
        }
        break;
      }
    }
  }
  return 0;
}

int32_t loadSkinSheetFrom(const std::string& path) {
  SkinImage* image = loadSkinImage(path);
  if (!image) return -1;
  int32_t result = cutSkinSheet(*image);
  freeSkinImage(image);
  return result;
}

int32_t loadSkinSheet() { return loadSkinSheetFrom(skinSheetPath()); }
