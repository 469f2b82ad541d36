// A toolkit window record without a native window: a pixel buffer and a background image in
// memory, for tests of the drawing code.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/gui_window.h"

struct MemoryWindow {
  GuiWindow window;
  std::vector<uint32_t> pixels, background;

  MemoryWindow(int width, int height, uint32_t fill = 0, uint32_t backgroundFill = 0)
      : pixels(size_t(width) * size_t(height), fill),
        background(size_t(width) * size_t(height), backgroundFill) {
    window.clientWidth = width;
    window.clientHeight = height;
    window.stride = width;
    window.pixels = pixels.data();
    window.background = background.data();
    mainWindow = &window;
  }
  ~MemoryWindow() {
    if (mainWindow == &window) mainWindow = nullptr;
  }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(window.stride) + size_t(x)] & 0xFFFFFF; }
  uint32_t backgroundAt(int x, int y) const {
    return background[size_t(y) * size_t(window.clientWidth) + size_t(x)] & 0xFFFFFF;
  }
};
