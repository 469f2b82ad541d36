// Reading the skin sheet "tlv2plusbuttons.tga" from the "gfx" folder next to the executable
// and cutting it, by the atlas, into the piece buffers and the theme colours.
#pragma once

#include <cstdint>
#include <string>

#include "gui/skin_atlas.h"

// A 32-bit image while the sheet is cut: bytes blue, green, red, alpha; rows from the top.
struct SkinImage {
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0;
};

// The fill colour of the scroll-bar boxes and many dialog boxes: the sheet pixel (322, 157),
// red, green, blue (the same pixel as listFillColour).
inline const uint8_t* frameBoxColour() { return listFillColour; }

// "<folder of the executable>/gfx/tlv2plusbuttons.tga".
std::string skinSheetPath();

// Reads any image format FreeImage recognises by content, as 32 bits with rows from the top;
// null when the type is unknown, the file cannot be read or converted, or memory is short.
SkinImage* loadSkinImage(const std::string& path);
void freeSkinImage(SkinImage* image);

// Cuts every atlas row out of the image. Returns -1 (and changes nothing) when the image is
// smaller than the sheet size the atlas needs, else 0.
int32_t cutSkinSheet(const SkinImage& image);

// Loads the sheet from skinSheetPath() and cuts it; -1 when it could not be loaded (every
// piece and colour stays as it was: black at start-up), 0 on success.
int32_t loadSkinSheet();
// The same from a given file.
int32_t loadSkinSheetFrom(const std::string& path);
