// Plain dialog parts.
#include "gui/plain_dialog_parts.h"

#include <cstring>

#include "gui/control_access.h"

namespace {

// Chooses a font for plain dialogs, paints caption buttons into pixel buffers and supplies a flat
// grey frame. The button builder asks for the font on each call, so a caption font that gains its
// face later is used from then on. The fallback font and its flag last for the whole run.
GuiFont fallbackFont;
bool fallbackTried = false;

const uint8_t framePixel[3] = {0x7A, 0x7A, 0x7A};
const uint8_t* const framePieces[8] = {framePixel, framePixel, framePixel, framePixel,
                                       framePixel, framePixel, framePixel, framePixel};

}  // namespace

GuiFont& dialogFont() {
  if (captionFont.face) return captionFont;
  if (!fallbackTried) {
    // Set before the attempt, so a failed creation is not repeated on later calls.
    fallbackTried = true;
    FontDescription d;
    d.height = -13;
    const char16_t name[] = u"Tahoma";
    std::memcpy(d.faceName, name, sizeof name);
    createGuiFont(fallbackFont, d);
  }
  return fallbackFont;
}

void addFlatButton(ControlList* list, FlatButtonImages& store, int32_t id, int32_t x, int32_t y,
                   int32_t width, int32_t height, const char16_t* caption) {
  if (!list || list->count >= list->capacity || width <= 0 || height <= 0) return;
  GuiFont& font = dialogFont();
  const uint8_t fills[3][3] = {{0xD8, 0xD8, 0xD8}, {0xE8, 0xE8, 0xF0}, {0xB0, 0xB4, 0xC0}};
  uint8_t* made[3] = {};
  const size_t size = size_t(width) * size_t(height) * 3;
  for (int k = 0; k < 3; ++k) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[size]);
    for (int32_t row = 0; row < height; ++row) {
      for (int32_t col = 0; col < width; ++col) {
        bool edge = row == 0 || col == 0 || row == height - 1 || col == width - 1;
        uint8_t* p = image.get() + (size_t(row) * size_t(width) + size_t(col)) * 3;
        for (int c = 0; c < 3; ++c) p[c] = edge ? 0x60 : fills[k][c];
      }
    }
    // The colour belongs to the shared font, so it is changed, used and put back under one lock.
    std::lock_guard<std::recursive_mutex> hold(font.lock);
    const uint32_t saved = font.colour;
    setFontColour(font, 0x101010);
    // A 43-pixel caption on a 93-pixel button starts at column 25.
    int32_t textX = (width - textWidth(caption, font)) / 2;
    int32_t textY = (height - font.height) / 2;
    drawTextIntoRgb(image.get(), width, caption, font, textX, textY, height);
    font.colour = saved;
    // Moving the owner into the store leaves the pixel array where it is, so this pointer stays
    // valid even when the vector grows.
    made[k] = image.get();
    store.images.push_back(std::move(image));
  }
  addImageControl(list, PlainButton, x, y, width, height, Fade, id, made[0], made[1], made[2],
                  nullptr);
  showControl(list, id, 1);
}

const uint8_t* const* plainFramePieces() { return framePieces; }
