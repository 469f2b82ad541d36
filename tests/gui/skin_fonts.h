// The program's look for tests that draw controls: the skin sheet the build generates and the
// Tahoma fonts the toolkit's captions, titles and values use.
#pragma once

#include <cstdint>
#include <string>

#include "gui/gui_font.h"
#include "gui/skin_sheet.h"
#include "platform/text.h"

// Loads the generated skin sheet of this build; 0 on success, as loadSkinSheetFrom answers.
inline int32_t loadBuiltSkinSheet() {
  return loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga");
}

// Tahoma at `height` (negative: the characters' height in pixels) and `weight` (400 regular,
// 700 bold).
inline FontDescription tahoma(int32_t height, int32_t weight) {
  FontDescription d;
  d.height = height;
  d.weight = weight;
  platform::u16ToArray(d.faceName, 32, u"Tahoma");
  return d;
}
