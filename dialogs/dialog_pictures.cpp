// Check-box pictures drawn in code.
#include "dialogs/dialog_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int32_t pictureWidth = 28, pictureHeight = 32;
uint8_t pictures[6][pictureWidth * pictureHeight * 4];
const uint8_t* picturePointers[6];

void put(uint8_t* p, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight) return;
  uint8_t* d = p + (size_t(y) * pictureWidth + x) * 4;
  d[0] = r;
  d[1] = g;
  d[2] = b;
  d[3] = a;
}

// A 14 x 14 box in the visible 28 x 24 part, lighter when hovered, darker when pressed, with a tick when on.
void drawCheckBox(uint8_t* p, int state, bool on) {
  const uint8_t fill = state == 1 ? 250 : state == 2 ? 200 : 232;
  const int32_t left = 7, top = 5, size = 14;   // centred in the 28 x 24 control
  for (int32_t y = top; y < top + size; ++y)
    for (int32_t x = left; x < left + size; ++x) {
      const bool edge = x == left || y == top || x == left + size - 1 || y == top + size - 1;
      const uint8_t v = edge ? 70 : fill;
      put(p, x, y, v, v, v, 255);
    }
  if (!on) return;
  // The tick: a short stroke down to the right, then a long one up to the right, 2 px thick.
  for (int32_t i = 0; i <= 3; ++i)
    for (int32_t t = 0; t < 2; ++t) put(p, left + 3 + i, top + 6 + i + t, 30, 30, 30, 255);
  for (int32_t i = 0; i <= 6; ++i)
    for (int32_t t = 0; t < 2; ++t) put(p, left + 6 + i, top + 9 - i + t, 30, 30, 30, 255);
}

}  // namespace

const uint8_t* const* checkBoxPictures() {
  static std::once_flag made;
  std::call_once(made, [] {
    for (int s = 0; s < 6; ++s) {
      drawCheckBox(pictures[s], s % 3, s >= 3);
      picturePointers[s] = pictures[s];
    }
  });
  return picturePointers;
}

namespace {

constexpr int32_t modeSize = 116;

struct Canvas {
  uint8_t* p;
  void put(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) const {
    if (x < 0 || y < 0 || x >= modeSize || y >= modeSize) return;
    uint8_t* d = p + (size_t(y) * modeSize + x) * 3;
    d[0] = r;
    d[1] = g;
    d[2] = b;
  }
  void fill(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) const {
    for (int32_t y = y0; y < y0 + h; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) put(x, y, r, g, b);
  }
};

// A round globe: blue sea shaded to the right, green land patches, a grid of meridians.
void paintGlobe(const Canvas& c) {
  const double cx = 58, cy = 58, radius = 40;
  for (int32_t y = 0; y < modeSize; ++y)
    for (int32_t x = 0; x < modeSize; ++x) {
      const double dx = (x - cx) / radius, dy = (y - cy) / radius, d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      const double shade = 0.55 + 0.45 * (1.0 - (dx + 1.0) / 2.0 * 0.8);
      const bool land = (dx > -0.6 && dx < 0.1 && dy > -0.7 && dy < 0.2 && dx + dy < 0.0) ||
                        (dx > 0.2 && dx < 0.7 && dy > 0.0 && dy < 0.6);
      const bool grid = std::abs(std::fmod(dx * 4.0 + 8.0, 1.0)) < 0.06 ||
                        std::abs(std::fmod(dy * 4.0 + 8.0, 1.0)) < 0.06;
      uint8_t r = land ? 70 : 30, g = land ? 150 : 90, b = land ? 60 : 190;
      if (grid) r = g = b = 200;
      c.put(x, y, uint8_t(r * shade), uint8_t(g * shade), uint8_t(b * shade));
    }
}

// A flat map: a rectangle of sea and land with a grid.
void paintFlatMap(const Canvas& c) {
  for (int32_t y = 28; y < 88; ++y)
    for (int32_t x = 14; x < 102; ++x) {
      const bool land = (x > 24 && x < 52 && y > 36 && y < 70) || (x > 62 && x < 92 && y > 44 && y < 82);
      const bool grid = (x - 14) % 22 == 0 || (y - 28) % 15 == 0;
      if (grid)
        c.put(x, y, 200, 200, 200);
      else if (land)
        c.put(x, y, 70, 150, 60);
      else
        c.put(x, y, 30, 90, 190);
    }
}

// The guided mode: a route of dots with a star at its end.
void paintGuided(const Canvas& c) {
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t x = 20 + i * 9, y = 84 - int32_t(40.0 * std::sin(i * 0.45));
    c.fill(x - 2, y - 2, 5, 5, 240, 200, 60);
  }
  const int32_t sx = 92, sy = 36;
  for (int32_t k = -10; k <= 10; ++k) {
    c.put(sx + k, sy, 255, 230, 90);
    c.put(sx, sy + k, 255, 230, 90);
    if (std::abs(k) <= 6) {
      c.put(sx + k, sy + k, 255, 230, 90);
      c.put(sx + k, sy - k, 255, 230, 90);
    }
  }
}

// The expert mode: four sliders with their knobs at different places.
void paintExpert(const Canvas& c) {
  const int32_t knobs[4] = {30, 70, 50, 84};
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t y = 28 + i * 20;
    c.fill(18, y, 80, 3, 170, 170, 170);
    c.fill(knobs[i] - 4, y - 5, 9, 13, 230, 230, 230);
  }
}

}  // namespace

void drawModePictureStates(int32_t picture, uint8_t* const images[6]) {
  for (int s = 0; s < 6; ++s) {
    if (!images[s]) continue;
    const Canvas c{images[s]};
    const int state = s % 3;
    const uint8_t ground = state == 1 ? 70 : state == 2 ? 40 : 54;
    c.fill(0, 0, modeSize, modeSize, ground, ground, uint8_t(ground + 6));
    switch (picture) {
      case PictureGuided: paintGuided(c); break;
      case PictureExpert: paintExpert(c); break;
      case PictureGlobe: paintGlobe(c); break;
      default: paintFlatMap(c); break;
    }
    if (s >= 3) {
      // Chosen: a three-pixel frame in a warm highlight.
      for (int32_t k = 0; k < 3; ++k) {
        c.fill(k, k, modeSize - 2 * k, 1, 255, 170, 30);
        c.fill(k, modeSize - 1 - k, modeSize - 2 * k, 1, 255, 170, 30);
        c.fill(k, k, 1, modeSize - 2 * k, 255, 170, 30);
        c.fill(modeSize - 1 - k, k, 1, modeSize - 2 * k, 255, 170, 30);
      }
    }
  }
}

#include "gui/skin_atlas.h"

uint8_t* const* closeButtonPictures() {
  static uint8_t images[3][23 * 20 * 3];
  static uint8_t* pointers[3];
  static std::once_flag made;
  std::call_once(made, [] {
    for (int s = 0; s < 3; ++s) {
      uint8_t* p = images[s];
      // Ground: the theme colour, lighter when hovered, darker when pressed.
      const int shift = s == 1 ? 40 : s == 2 ? -20 : 0;
      for (int i = 0; i < 23 * 20; ++i)
        for (int c = 0; c < 3; ++c) p[i * 3 + c] = uint8_t(std::clamp(themeColour[c] + shift, 0, 255));
      const uint8_t ink = s == 1 ? 255 : 215;
      for (int k = 0; k < 10; ++k)
        for (int t = 0; t < 2; ++t) {
          const int y = 5 + k, x1 = 6 + k + t, x2 = 16 - k + t;
          for (int x : {x1, x2}) {
            uint8_t* d = p + (size_t(y) * 23 + x) * 3;
            d[0] = d[1] = d[2] = ink;
          }
        }
      pointers[s] = images[s];
    }
  });
  return pointers;
}
