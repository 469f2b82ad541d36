// Draws the skin sheet "tlv2plusbuttons.tga": every piece of the toolkit's artwork at the
// place the atlas gives it, in one palette (dark slate, one blue accent), with 1-pixel borders
// and the same corner radius on every control.
//
// Sections: palette; canvas and shape coverage; bodies and frames; glyphs; pictures; main.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/skin_atlas.h"
#include "tools/mapgen/world_image.h"

namespace {

// ---- palette ------------------------------------------------------------------------------

struct Col {
  float r, g, b;
};

Col mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Col theme{40, 46, 54};            // dialog panels, the colour under opaque pieces
const Col field{30, 34, 40};            // list boxes, text fields, scroll tracks
const Col border{84, 94, 106};
const Col borderHover{112, 124, 138};
const Col accent{70, 150, 230};
const Col accentDark{48, 104, 162};
const Col caption{226, 230, 235};
const Col captionSelected{255, 255, 255};
const Col bodyTop{68, 76, 86}, bodyBottom{56, 63, 72};
const Col hoverTop{82, 92, 104}, hoverBottom{68, 77, 88};
const Col pressedTop{40, 46, 54}, pressedBottom{48, 55, 64};
const Col glyphNormal{205, 211, 218}, glyphHover{255, 255, 255}, glyphPressed{140, 196, 246};
const float radius = 4.0f;   // every control's corner radius
// The four background corners, top-left, top-right, bottom-left, bottom-right.
const Col gradientCorners[4] = {{46, 53, 62}, {36, 42, 50}, {28, 33, 40}, {22, 26, 32}};

// ---- canvas and shape coverage --------------------------------------------------------------

struct Rgba {
  float r, g, b, a;
};

struct Canvas {
  int width = skinSheetWidth, height = skinSheetHeight;
  std::vector<uint8_t> bgra = std::vector<uint8_t>(size_t(skinSheetWidth) * skinSheetHeight * 4, 0);

  void put(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
    auto clamp = [](float v) { return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v)))); };
    p[0] = clamp(c.b);
    p[1] = clamp(c.g);
    p[2] = clamp(c.r);
    p[3] = clamp(c.a * 255.0f);
  }
  // Writes a region pixel by pixel from a function of the pixel centre (local coordinates).
  void paint(int x, int y, int w, int h, const std::function<Rgba(float, float)>& f) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) put(x + i, y + j, f(float(i) + 0.5f, float(j) + 0.5f));
  }
  // Writes a grey picture (an alpha plane: the cutter reads the blue byte).
  void paintGrey(int x, int y, int w, int h, const std::function<float(float, float)>& f) {
    paint(x, y, w, h, [&](float px, float py) {
      float v = f(px, py) * 255.0f;
      return Rgba{v, v, v, 1.0f};
    });
  }
};

Canvas sheet;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Signed distance to a box with per-corner radii (top-left, top-right, bottom-right, bottom-left).
float boxDistance(float px, float py, float x0, float y0, float x1, float y1, const float r[4]) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
  float rr = px < cx ? (py < cy ? r[0] : r[3]) : (py < cy ? r[1] : r[2]);
  float qx = std::fabs(px - cx) - hx + rr, qy = std::fabs(py - cy) - hy + rr;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rr;
}

float boxCoverage(float px, float py, float x0, float y0, float x1, float y1, const float r[4]) {
  return clamp01(0.5f - boxDistance(px, py, x0, y0, x1, y1, r));
}

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = clamp01((wx * vx + wy * vy) / std::max(vx * vx + vy * vy, 1e-6f));
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// A filled, bordered box: returns its colour and coverage at a pixel.
struct BoxStyle {
  Col top, bottom, line;
  float radii[4];
};

Rgba boxAt(float px, float py, float x0, float y0, float x1, float y1, const BoxStyle& s) {
  float outer = boxCoverage(px, py, x0, y0, x1, y1, s.radii);
  float inner[4];
  for (int k = 0; k < 4; ++k) inner[k] = std::max(s.radii[k] - 1.0f, 0.0f);
  float in = boxCoverage(px, py, x0 + 1, y0 + 1, x1 - 1, y1 - 1, inner);
  float t = clamp01((py - y0) / std::max(y1 - y0, 1.0f));
  Col fill = mix(s.top, s.bottom, t);
  Col c = mix(s.line, fill, in);
  return {c.r, c.g, c.b, outer};
}

Rgba over(Rgba top, Col under) {
  Col c = mix(under, Col{top.r, top.g, top.b}, top.a);
  return {c.r, c.g, c.b, 1.0f};
}

Rgba over(Rgba top, Rgba under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

const float allRound[4] = {radius, radius, radius, radius};
const float topRound[4] = {radius, radius, 0, 0};

BoxStyle buttonStyle(int state) {
  if (state == 1) return {hoverTop, hoverBottom, borderHover, {radius, radius, radius, radius}};
  if (state == 2) return {pressedTop, pressedBottom, accent, {radius, radius, radius, radius}};
  return {bodyTop, bodyBottom, border, {radius, radius, radius, radius}};
}

// ---- bodies and frames ------------------------------------------------------------------------

// A cap-and-middle body of 35 columns: the controls take its top rows, so the rounded shape
// is drawn 24 rows high (the common control height); the rows below lie outside the button's
// alpha plane and only carry the panel colour.
void drawButtonBody(int x, int y, int state, bool opaque) {
  BoxStyle s = buttonStyle(state);
  sheet.paint(x, y, 35, 32, [&](float px, float py) {
    if (py > 24) return opaque ? Rgba{theme.r, theme.g, theme.b, 1} : Rgba{theme.r, theme.g, theme.b, 0};
    Rgba c = boxAt(px, py, 0, 0, 35, 24, s);
    return opaque ? over(c, theme) : c;
  });
}

void drawButtonAlpha(int x, int y) {
  sheet.paintGrey(x, y, 35, 32, [&](float px, float py) {
    return py > 24 ? 0.0f : boxCoverage(px, py, 0, 0, 35, 24, allRound);
  });
}

// Tabs: rounded top corners, open at the bottom; the active tab carries the accent line.
void drawTabBody(int x, int y, int state) {
  Col fills[3][2] = {{{50, 56, 64}, {44, 50, 58}}, {{64, 72, 82}, {54, 61, 70}}, {{70, 79, 90}, {60, 68, 78}}};
  BoxStyle s{fills[state][0], fills[state][1], state == 1 ? borderHover : border, {radius, radius, 0, 0}};
  sheet.paint(x, y, 35, 32, [&](float px, float py) {
    Rgba c = boxAt(px, py, 0, 0, 35, 40, s);
    if (state == 2 && py < 3 && py > 1) c = over(Rgba{accent.r, accent.g, accent.b, boxCoverage(px, py, 0, 0, 35, 40, topRound)}, c);
    return over(c, theme);
  });
}

// Drop-down cells: light cells with a dark caption, the hovered cell dark with a light one,
// the selected cell in the accent colour.
void drawListCell(int x, int y, int state) {
  Col fill = state == 0 ? Col{218, 222, 228} : state == 1 ? Col{58, 66, 76} : accentDark;
  Col topLine = state == 0 ? Col{236, 239, 243} : state == 1 ? Col{72, 81, 92} : accent;
  sheet.paint(x, y, 35, 32, [&](float, float py) {
    Col c = py < 1 ? topLine : fill;
    return Rgba{c.r, c.g, c.b, 1.0f};
  });
}

void drawWideOption(int x, int y, int state) {
  BoxStyle s = buttonStyle(state == 2 ? 0 : state);
  if (state == 2) s = {{62, 96, 136}, {52, 82, 118}, accent, {radius, radius, radius, radius}};
  sheet.paint(x, y, 73, 26, [&](float px, float py) { return over(boxAt(px, py, 0, 0, 73, 26, s), theme); });
}

// A framed picture of (2C + 3) columns and rows, its corners, middle row and middle column cut
// as the eight pieces.
void drawFramePicture(int x, int y, int c, float r, Col line, Col fill, bool withAlpha, Col backdrop,
                      Col highlight = Col{-1, 0, 0}) {
  int size = 2 * c + 3;
  float radii[4] = {r, r, r, r};
  BoxStyle s{fill, fill, line, {r, r, r, r}};
  sheet.paint(x, y, size, size, [&](float px, float py) {
    Rgba v = boxAt(px, py, 0, 0, float(size), float(size), s);
    if (highlight.r >= 0) {
      float inner[4] = {r - 1, r - 1, r - 1, r - 1};
      float ring = boxCoverage(px, py, 1, 1, size - 1.0f, size - 1.0f, inner) -
                   boxCoverage(px, py, 2, 2, size - 2.0f, size - 2.0f, radii);
      v = over(Rgba{highlight.r, highlight.g, highlight.b, clamp01(ring) * 0.5f}, v);
    }
    return withAlpha ? v : over(v, backdrop);
  });
}

// ---- glyphs -------------------------------------------------------------------------------

// Coverage of a glyph drawn with round-ended strokes of the given width; shapes in a 0..1 box.
struct Stroke {
  float ax, ay, bx, by;
};

float strokesCoverage(float px, float py, const std::vector<Stroke>& strokes, float width,
                      float ox, float oy, float scale) {
  float best = 1e9f;
  for (const Stroke& s : strokes)
    best = std::min(best, segmentDistance(px, py, ox + s.ax * scale, oy + s.ay * scale,
                                          ox + s.bx * scale, oy + s.by * scale));
  return clamp01(width * 0.5f + 0.5f - best);
}

std::vector<Stroke> circleStrokes(float cx, float cy, float r, int segments = 24) {
  std::vector<Stroke> out;
  for (int i = 0; i < segments; ++i) {
    float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
    out.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
  }
  return out;
}

// Sixteen line symbols; the icon pictures of the buttons cycle through them.
std::vector<Stroke> symbolStrokes(int kind) {
  std::vector<Stroke> s;
  auto add = [&](std::vector<Stroke> more) { s.insert(s.end(), more.begin(), more.end()); };
  switch (kind % 16) {
    case 0: add({{0.5f, 0.15f, 0.5f, 0.85f}, {0.15f, 0.5f, 0.85f, 0.5f}}); break;           // plus
    case 1: add({{0.15f, 0.5f, 0.85f, 0.5f}}); break;                                          // minus
    case 2: add({{0.2f, 0.2f, 0.8f, 0.8f}, {0.8f, 0.2f, 0.2f, 0.8f}}); break;                // cross
    case 3: add({{0.15f, 0.55f, 0.4f, 0.8f}, {0.4f, 0.8f, 0.85f, 0.25f}}); break;            // check
    case 4: add(circleStrokes(0.5f, 0.5f, 0.35f)); break;                                     // circle
    case 5: add({{0.2f, 0.2f, 0.8f, 0.2f}, {0.8f, 0.2f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.2f, 0.8f}, {0.2f, 0.8f, 0.2f, 0.2f}}); break;
    case 6: add({{0.3f, 0.15f, 0.3f, 0.85f}, {0.3f, 0.15f, 0.8f, 0.5f}, {0.3f, 0.85f, 0.8f, 0.5f}}); break;  // play
    case 7: add({{0.5f, 0.15f, 0.5f, 0.85f}, {0.5f, 0.15f, 0.2f, 0.45f}, {0.5f, 0.15f, 0.8f, 0.45f}}); break; // up
    case 8: add({{0.5f, 0.15f, 0.5f, 0.85f}, {0.5f, 0.85f, 0.2f, 0.55f}, {0.5f, 0.85f, 0.8f, 0.55f}}); break; // down
    case 9: add({{0.15f, 0.5f, 0.85f, 0.5f}, {0.15f, 0.5f, 0.45f, 0.2f}, {0.15f, 0.5f, 0.45f, 0.8f}}); break; // left
    case 10: add({{0.15f, 0.5f, 0.85f, 0.5f}, {0.85f, 0.5f, 0.55f, 0.2f}, {0.85f, 0.5f, 0.55f, 0.8f}}); break; // right
    case 11:  // map pin
      add(circleStrokes(0.5f, 0.38f, 0.22f));
      add({{0.3f, 0.5f, 0.5f, 0.88f}, {0.7f, 0.5f, 0.5f, 0.88f}});
      break;
    case 12:  // globe
      add(circleStrokes(0.5f, 0.5f, 0.36f));
      add({{0.14f, 0.5f, 0.86f, 0.5f}, {0.5f, 0.14f, 0.5f, 0.86f}});
      add({{0.22f, 0.3f, 0.78f, 0.3f}, {0.22f, 0.7f, 0.78f, 0.7f}});
      break;
    case 13:  // camera
      add({{0.15f, 0.32f, 0.85f, 0.32f}, {0.85f, 0.32f, 0.85f, 0.8f}, {0.85f, 0.8f, 0.15f, 0.8f}, {0.15f, 0.8f, 0.15f, 0.32f},
           {0.35f, 0.32f, 0.42f, 0.2f}, {0.42f, 0.2f, 0.58f, 0.2f}, {0.58f, 0.2f, 0.65f, 0.32f}});
      add(circleStrokes(0.5f, 0.56f, 0.14f, 16));
      break;
    case 14: add({{0.2f, 0.2f, 0.8f, 0.2f}, {0.5f, 0.2f, 0.5f, 0.85f}}); break;              // text T
    default:  // star
      for (int i = 0; i < 5; ++i) {
        float a0 = -1.5708f + 6.2831853f * i / 5, a1 = -1.5708f + 6.2831853f * ((i + 2) % 5) / 5;
        s.push_back({0.5f + 0.38f * std::cos(a0), 0.52f + 0.38f * std::sin(a0), 0.5f + 0.38f * std::cos(a1),
                     0.52f + 0.38f * std::sin(a1)});
      }
      break;
  }
  return s;
}

Col glyphColour(int state) { return state == 0 ? glyphNormal : state == 1 ? glyphHover : glyphPressed; }

// A transparent picture with one symbol in the middle (the pictures of icon buttons).
void drawSymbolPicture(int x, int y, int w, int h, int kind, int state, float glyphSize, float centreY) {
  std::vector<Stroke> strokes = symbolStrokes(kind);
  Col c = glyphColour(state);
  float ox = w * 0.5f - glyphSize * 0.5f, oy = centreY - glyphSize * 0.5f;
  sheet.paint(x, y, w, h, [&](float px, float py) {
    return Rgba{c.r, c.g, c.b, strokesCoverage(px, py, strokes, 1.6f, ox, oy, glyphSize)};
  });
}

// ---- pictures -------------------------------------------------------------------------------

void drawIconBase(int x, int y, int w, int h, int style) {
  // Segmented groups: style 1 rounds the left corners, 2 none, 4 the right ones, any other all.
  float r[4] = {radius, radius, radius, radius};
  if (style == 1) r[1] = r[2] = 0;
  if (style == 2) r[0] = r[1] = r[2] = r[3] = 0;
  if (style == 4) r[0] = r[3] = 0;
  BoxStyle s{bodyTop, bodyBottom, border, {r[0], r[1], r[2], r[3]}};
  sheet.paint(x, y, w, h, [&](float px, float py) { return over(boxAt(px, py, 0, 0, float(w), float(h), s), theme); });
}

void drawIconOverlay(int x, int y, int w, int h, int state) {
  Col c = state == 2 ? accent : Col{255, 255, 255};
  float strength = state == 0 ? 0.0f : state == 1 ? 0.12f : 0.30f;
  float r[4] = {radius - 1, radius - 1, radius - 1, radius - 1};
  sheet.paint(x, y, w, h, [&](float px, float py) {
    return Rgba{c.r, c.g, c.b, strength * boxCoverage(px, py, 1, 1, w - 1.0f, h - 1.0f, r)};
  });
}

void drawIconWell(int x, int y, int state) {
  Col fills[3] = {{52, 58, 67}, {38, 43, 50}, {64, 72, 82}};   // normal, pressed, hover
  BoxStyle s{fills[state], fills[state], state == 1 ? accent : state == 2 ? borderHover : border,
             {radius, 0, 0, radius}};
  sheet.paint(x, y, 37, 32, [&](float px, float py) {
    if (py > 24) return Rgba{theme.r, theme.g, theme.b, 1};
    Rgba c = boxAt(px, py, 0, 0, 40, 24, s);
    if (px > 36) c = Rgba{s.line.r, s.line.g, s.line.b, 1};   // the divider to the caption part
    return over(c, theme);
  });
}

void drawChevronPicture(int x, int y, int w, int h, bool down, Col c, float centreY) {
  std::vector<Stroke> strokes = down ? std::vector<Stroke>{{0.2f, 0.35f, 0.5f, 0.65f}, {0.5f, 0.65f, 0.8f, 0.35f}}
                                     : std::vector<Stroke>{{0.2f, 0.65f, 0.5f, 0.35f}, {0.5f, 0.35f, 0.8f, 0.65f}};
  float size = 12;
  sheet.paint(x, y, w, h, [&](float px, float py) {
    return Rgba{c.r, c.g, c.b, strokesCoverage(px, py, strokes, 1.6f, w * 0.5f - size / 2, centreY - size / 2, size)};
  });
}

void drawSideChevron(int x, int y, int w, int h, bool left, int state) {
  BoxStyle s = buttonStyle(state);
  std::vector<Stroke> strokes = left ? std::vector<Stroke>{{0.62f, 0.2f, 0.35f, 0.5f}, {0.35f, 0.5f, 0.62f, 0.8f}}
                                     : std::vector<Stroke>{{0.38f, 0.2f, 0.65f, 0.5f}, {0.65f, 0.5f, 0.38f, 0.8f}};
  Col g = glyphColour(state);
  sheet.paint(x, y, w, h, [&](float px, float py) {
    if (py > 24) return Rgba{theme.r, theme.g, theme.b, 1};
    Rgba c = over(boxAt(px, py, 0, 0, float(w), 24, s), theme);
    float cov = strokesCoverage(px, py, strokes, 1.6f, w * 0.5f - 5, 12 - 5, 10);
    return over(Rgba{g.r, g.g, g.b, cov}, Col{c.r, c.g, c.b});
  });
}

void drawScrollArrow(int x, int y, bool up, int state) {
  BoxStyle s{state == 1 ? Col{58, 66, 76} : Col{44, 50, 58}, state == 1 ? Col{52, 59, 68} : Col{38, 43, 50},
             state == 2 ? accent : border, {radius, radius, radius, radius}};
  Col g = glyphColour(state);
  std::vector<Stroke> strokes = up ? std::vector<Stroke>{{0.25f, 0.62f, 0.5f, 0.36f}, {0.5f, 0.36f, 0.75f, 0.62f}}
                                   : std::vector<Stroke>{{0.25f, 0.38f, 0.5f, 0.64f}, {0.5f, 0.64f, 0.75f, 0.38f}};
  sheet.paint(x, y, 28, 18, [&](float px, float py) {
    Rgba c = over(boxAt(px, py, 0, 0, 28, 18, s), theme);
    float cov = strokesCoverage(px, py, strokes, 1.6f, 14 - 6, 9 - 6, 12);
    return over(Rgba{g.r, g.g, g.b, cov}, Col{c.r, c.g, c.b});
  });
}

// The knob: a horizontal roller 80 x 24 whose ridges move by a fraction of their spacing from
// frame to frame, so that stepping through the eight frames looks like turning it.
void drawKnobStrip(int x, int y, bool pressed) {
  for (int frame = 0; frame < 8; ++frame) {
    BoxStyle s = buttonStyle(pressed ? 2 : 0);
    s.radii[0] = s.radii[1] = s.radii[2] = s.radii[3] = 11.5f;
    float shift = frame * 1.25f;
    sheet.paint(x, y + 24 * frame, 80, 24, [&](float px, float py) {
      Rgba c = over(boxAt(px, py, 0, 0, 80, 24, s), theme);
      float inside = boxCoverage(px, py, 10, 5, 70, 19, s.radii);
      float phase = std::fmod(px + 80 - shift, 10.0f);
      float ridge = clamp01(1.0f - std::fabs(phase - 5.0f) * 0.9f) * inside;
      // Ridges shade toward the edges, as on a cylinder seen from the front.
      float light = 1.0f - std::fabs(px - 40.0f) / 40.0f;
      Col rc = pressed ? mix(accentDark, accent, light) : mix(Col{90, 100, 112}, Col{150, 160, 172}, light);
      return over(Rgba{rc.r, rc.g, rc.b, ridge}, Col{c.r, c.g, c.b});
    });
  }
}

void drawKnobAlpha(int x, int y) {
  float r[4] = {11.5f, 11.5f, 11.5f, 11.5f};
  for (int frame = 0; frame < 8; ++frame)
    sheet.paintGrey(x, y + 24 * frame, 80, 24, [&](float px, float py) { return boxCoverage(px, py, 0, 0, 80, 24, r); });
}

void drawCheckSwitch(int x, int y, bool on, int state) {
  float r[4] = {7, 7, 7, 7};
  Col track = on ? (state == 1 ? Col{90, 170, 245} : accent) : (state == 1 ? Col{80, 90, 102} : Col{64, 72, 82});
  if (state == 2) track = on ? accentDark : Col{56, 63, 72};
  float knobX = on ? 15.0f : 8.0f;
  sheet.paint(x, y, 23, 20, [&](float px, float py) {
    Rgba c = over(Rgba{track.r, track.g, track.b, boxCoverage(px, py, 1, 3, 22, 17, r)}, theme);
    float d = std::sqrt((px - knobX) * (px - knobX) + (py - 10) * (py - 10));
    float knob = clamp01(5.5f - d);
    return over(Rgba{240, 243, 246, knob}, Col{c.r, c.g, c.b});
  });
}

void drawTransportButton(int x, int y, int kind, int state) {
  BoxStyle s = buttonStyle(state);
  Col g = glyphColour(state);
  // In the order of the preview's transport row, so that picture n belongs to button 120 + n:
  // to the first frame, 10 frames back, one frame back, play, one frame forward, 10 frames
  // forward, to the last frame, in mark, play the marked range, out mark.
  std::vector<Stroke> strokes;
  switch (kind) {
    case 0: strokes = {{0.2f, 0.2f, 0.2f, 0.8f}, {0.76f, 0.2f, 0.44f, 0.5f}, {0.76f, 0.8f, 0.44f, 0.5f}}; break;
    case 1: strokes = {{0.52f, 0.25f, 0.27f, 0.5f}, {0.27f, 0.5f, 0.52f, 0.75f}, {0.78f, 0.25f, 0.53f, 0.5f}, {0.53f, 0.5f, 0.78f, 0.75f}}; break;
    case 2: strokes = {{0.62f, 0.2f, 0.32f, 0.5f}, {0.32f, 0.5f, 0.62f, 0.8f}}; break;
    case 3: strokes = {{0.32f, 0.2f, 0.32f, 0.8f}, {0.32f, 0.2f, 0.78f, 0.5f}, {0.32f, 0.8f, 0.78f, 0.5f}}; break;
    case 4: strokes = {{0.38f, 0.2f, 0.68f, 0.5f}, {0.68f, 0.5f, 0.38f, 0.8f}}; break;
    case 5: strokes = {{0.48f, 0.25f, 0.73f, 0.5f}, {0.73f, 0.5f, 0.48f, 0.75f}, {0.22f, 0.25f, 0.47f, 0.5f}, {0.47f, 0.5f, 0.22f, 0.75f}}; break;
    case 6: strokes = {{0.8f, 0.2f, 0.8f, 0.8f}, {0.24f, 0.2f, 0.56f, 0.5f}, {0.24f, 0.8f, 0.56f, 0.5f}}; break;
    case 7: strokes = {{0.35f, 0.2f, 0.35f, 0.8f}, {0.35f, 0.2f, 0.65f, 0.2f}, {0.35f, 0.8f, 0.65f, 0.8f}}; break;
    case 8:
      // The play triangle between the two marks.
      strokes = {{0.15f, 0.2f, 0.15f, 0.8f}, {0.15f, 0.2f, 0.27f, 0.2f}, {0.15f, 0.8f, 0.27f, 0.8f},
                 {0.85f, 0.2f, 0.85f, 0.8f}, {0.85f, 0.2f, 0.73f, 0.2f}, {0.85f, 0.8f, 0.73f, 0.8f},
                 {0.4f, 0.32f, 0.4f, 0.68f}, {0.4f, 0.32f, 0.64f, 0.5f}, {0.4f, 0.68f, 0.64f, 0.5f}};
      break;
    default: strokes = {{0.65f, 0.2f, 0.65f, 0.8f}, {0.65f, 0.2f, 0.35f, 0.2f}, {0.65f, 0.8f, 0.35f, 0.8f}}; break;
  }
  sheet.paint(x, y, 28, 32, [&](float px, float py) {
    Rgba c = over(boxAt(px, py, 0, 0, 28, 32, s), theme);
    float cov = strokesCoverage(px, py, strokes, 1.8f, 14 - 7, 16 - 7, 14);
    return over(Rgba{g.r, g.g, g.b, cov}, Col{c.r, c.g, c.b});
  });
}

void drawMessageIcon(int x, int y, int kind) {
  Col colours[3] = {accent, {236, 172, 52}, {222, 74, 66}};
  Col c = colours[kind];
  sheet.paint(x, y, 68, 73, [&](float px, float py) {
    float cx = 34, cy = 36.5f;
    float shape;
    if (kind == 1) {
      // A rounded triangle: distance to the three sides.
      float ax = 34, ay = 10, bx = 62, by = 60, ex = 6, ey = 60;
      auto side = [&](float x0, float y0, float x1, float y1) {
        float nx = y1 - y0, ny = x0 - x1, len = std::sqrt(nx * nx + ny * ny);
        return ((px - x0) * nx + (py - y0) * ny) / len;
      };
      float d = std::max({side(ax, ay, bx, by), side(bx, by, ex, ey), side(ex, ey, ax, ay)});
      shape = clamp01(0.5f - d);
      cy = 42;
    } else {
      shape = clamp01(26.5f - std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)));
    }
    std::vector<Stroke> mark;
    if (kind == 0) mark = {{0.5f, 0.42f, 0.5f, 0.8f}, {0.5f, 0.2f, 0.5f, 0.21f}};
    if (kind == 1) mark = {{0.5f, 0.2f, 0.5f, 0.6f}, {0.5f, 0.8f, 0.5f, 0.81f}};
    if (kind == 2) mark = {{0.25f, 0.25f, 0.75f, 0.75f}, {0.75f, 0.25f, 0.25f, 0.75f}};
    float markCov = strokesCoverage(px, py, mark, 4.0f, cx - 13, cy - 13, 26);
    Rgba v = over(Rgba{c.r, c.g, c.b, shape}, theme);
    return over(Rgba{255, 255, 255, markCov * shape}, Col{v.r, v.g, v.b});
  });
}

// A translucent rounded frame for the picture places of the panels.
void drawPlaceholderPicture(int x, int y, int w, int h) {
  BoxStyle s{{255, 255, 255}, {255, 255, 255}, border, {radius, radius, radius, radius}};
  sheet.paint(x, y, w, h, [&](float px, float py) {
    Rgba v = boxAt(px, py, 0, 0, float(w), float(h), s);
    float inside = boxCoverage(px, py, 1, 1, w - 1.0f, h - 1.0f, s.radii);
    v.a = v.a * (1 - inside) + inside * 0.06f;
    return v;
  });
}

// The camera strip's frame of the current and selected camera points: the placeholder frame
// with a two-pixel accent border, so the chosen cells stand out from the others.
void drawHighlightedPicture(int x, int y, int w, int h) {
  BoxStyle s{{255, 255, 255}, {255, 255, 255}, accent, {radius, radius, radius, radius}};
  sheet.paint(x, y, w, h, [&](float px, float py) {
    Rgba v = boxAt(px, py, 0, 0, float(w), float(h), s);
    const float ring = boxCoverage(px, py, 1, 1, w - 1.0f, h - 1.0f, s.radii) -
                       boxCoverage(px, py, 2, 2, w - 2.0f, h - 2.0f, s.radii);
    v = over(Rgba{accent.r, accent.g, accent.b, std::max(ring, 0.0f)}, v);
    const float inside = boxCoverage(px, py, 2, 2, w - 2.0f, h - 2.0f, s.radii);
    v.a = v.a * (1 - inside) + inside * 0.06f;
    return v;
  });
}

void drawColourWheel(int x, int y) {
  sheet.paint(x, y, 141, 141, [&](float px, float py) {
    float dx = px - 70.5f, dy = py - 70.5f, d = std::sqrt(dx * dx + dy * dy);
    float hue = (std::atan2(dy, dx) / 6.2831853f + 0.5f) * 6.0f, sat = std::min(d / 70.0f, 1.0f);
    auto channel = [&](float offset) {
      float k = std::fmod(offset + hue, 6.0f);
      return 1.0f - clamp01(std::min(k, 4.0f - k));
    };
    Col full{channel(5) * 255, channel(3) * 255, channel(1) * 255};
    Col c = mix(Col{255, 255, 255}, full, sat);
    return over(Rgba{c.r, c.g, c.b, clamp01(70.5f - d)}, theme);
  });
}

// The overview map's picture: the whole world, equirectangular, from a world image that is
// first reduced to the map's 330 x 165 cells by averaging. The picture lies two pixels left of
// and one pixel below the map's click area, so cell (i, j) is drawn at (i + 2, j - 1): the dots
// and the camera marker, projected onto the click area, land on the place they stand for. The
// two extra columns at the left repeat the far east, the extra row at the bottom the south.
bool drawOverviewPicture(int x, int y, const std::string& worldImage) {
  mapgen::Bitmap world = mapgen::loadRgb(worldImage);
  if (!world) return false;
  const int cellsX = 330, cellsY = 165;
  mapgen::Bitmap cells(FreeImage_Rescale(world.get(), cellsX, cellsY, FILTER_BOX));
  if (!cells) return false;
  sheet.paint(x, y, 333, 166, [&](float px, float py) {
    const int i = ((int(px) - 2) % cellsX + cellsX) % cellsX;
    const int j = std::min(cellsY - 1, std::max(0, int(py) + 1));
    // FreeImage keeps the rows bottom up.
    const BYTE* pixel = FreeImage_GetScanLine(cells.get(), cellsY - 1 - j) + 3 * i;
    return Rgba{float(pixel[FI_RGBA_RED]), float(pixel[FI_RGBA_GREEN]), float(pixel[FI_RGBA_BLUE]), 1};
  });
  return true;
}

void drawLineShapes(int x, int y) {
  // 36 line styles: six widths, each solid, dashed, dotted, double, dash-dot and arrowed.
  for (int k = 0; k < 36; ++k) {
    float width = 1.0f + (k % 6) * 0.8f;
    int pattern = k / 6;
    sheet.paint(x, y + 24 * k, 215, 24, [&](float px, float py) {
      float on = 1.0f;
      if (pattern == 1) on = std::fmod(px, 16.0f) < 10.0f ? 1.0f : 0.0f;
      if (pattern == 2) on = std::fmod(px, 8.0f) < 3.0f ? 1.0f : 0.0f;
      if (pattern == 4) on = std::fmod(px, 20.0f) < 10.0f || (std::fmod(px, 20.0f) > 13 && std::fmod(px, 20.0f) < 16) ? 1.0f : 0.0f;
      float d = std::fabs(py - 12.0f);
      float cov = clamp01(width * 0.5f + 0.5f - d);
      if (pattern == 3) cov = std::max(clamp01(width * 0.4f + 0.5f - std::fabs(py - 12 + width)),
                                       clamp01(width * 0.4f + 0.5f - std::fabs(py - 12 - width)));
      if (pattern == 5 && px > 195) cov = clamp01(0.5f + (1.0f - (px - 195) / 16.0f) * 6 - d);
      if (px < 8 || px > 211) cov = 0;
      return Rgba{caption.r, caption.g, caption.b, cov * on};
    });
  }
}

// ---- main --------------------------------------------------------------------------------

void putSwapped(int x, int y, Col c) {
  // Colour pixels whose bytes the program reads as blue-green-red: theme and gradient.
  sheet.put(x, y, Rgba{c.b, c.g, c.r, 1});
}

// Draws the whole sheet: the colour cells the toolkit reads its palette from, then each control
// body, frame, thumb, step button, icon and picture at its place in the atlas. The places are
// the toolkit's, so a piece drawn elsewhere shows as another control's artwork.
void drawSheet() {
  // Colour settings.
  putSwapped(192, 10, theme);
  for (int k = 0; k < 4; ++k) putSwapped(199 + k, 10, gradientCorners[k]);
  sheet.put(199, 12, Rgba{caption.r, caption.g, caption.b, 1});
  sheet.put(200, 12, Rgba{captionSelected.r, captionSelected.g, captionSelected.b, 1});
  sheet.put(192, 23, Rgba{52, 58, 66, 1});
  sheet.put(193, 23, Rgba{40, 45, 52, 1});
  for (int i = 0; i < 9; ++i) {
    Col leftEnd = i < 1 ? border : Col{52, 58, 66};
    Col rightEnd = i > 7 ? border : Col{40, 45, 52};
    sheet.put(192 + i, 19, Rgba{leftEnd.r, leftEnd.g, leftEnd.b, i < 1 ? 0.8f : 1.0f});
    sheet.put(192 + i, 21, Rgba{rightEnd.r, rightEnd.g, rightEnd.b, i > 7 ? 0.8f : 1.0f});
  }
  for (int r = 0; r < 10; ++r) {
    Col c = mix(Col{110, 186, 255}, accentDark, r / 9.0f);
    sheet.put(333, 148 + r, Rgba{c.r, c.g, c.b, 1});
  }

  // Bodies.
  drawButtonBody(206, 1, 0, true);
  drawButtonBody(242, 1, 2, true);
  drawButtonBody(278, 1, 1, true);
  drawButtonAlpha(314, 1);
  drawListCell(386, 1, 0);
  drawListCell(422, 1, 1);
  drawListCell(350, 1, 2);
  for (int k = 0; k < 3; ++k) drawTabBody(724, 537 + 33 * k, k);
  for (int k = 0; k < 3; ++k) drawWideOption(313, 67 + 27 * k, k);
  drawIconWell(800, 143, 0);
  drawIconWell(800, 176, 1);
  drawIconWell(800, 209, 2);
  drawChevronPicture(463, 768, 28, 32, true, caption, 12);
  drawChevronPicture(521, 768, 28, 32, true, glyphHover, 12);
  {
    // The colour requester's body: a button with alpha (its sides are translucent pieces).
    BoxStyle s = buttonStyle(0);
    sheet.paint(366, 34, 35, 32, [&](float px, float py) {
      return py > 24 ? Rgba{0, 0, 0, 0} : boxAt(px, py, 0, 0, 35, 24, s);
    });
  }

  // Frames and boxes.
  drawFramePicture(387, 67, 36, 8, border, theme, true, theme, Col{255, 255, 255});
  // The 24-pixel frame of side-panel boxes: its inside matches the panel colour (192, 23) that
  // the boxes are filled with, so a box reads as one surface.
  drawFramePicture(387, 143, 24, 6, border, Col{52, 58, 66}, true, theme);
  drawFramePicture(390, 195, 24, 6, border, theme, true, theme);
  drawFramePicture(313, 148, 8, 3, Col{70, 78, 88}, field, false, theme);
  drawFramePicture(341, 175, 9, radius, border, Col{36, 41, 48}, true, theme);
  {
    BoxStyle s{field, field, Col{62, 70, 80}, {5, 5, 5, 5}};
    sheet.paint(274, 154, 28, 86, [&](float px, float py) { return over(boxAt(px, py, 0, 0, 28, 86, s), theme); });
  }
  // Swatch frames: a border around the 37 x 24 colour area, and a soft gloss on its upper half.
  for (int k = 0; k < 3; ++k) {
    const int xs[3] = {112, 328, 290};
    Col line = k == 0 ? border : k == 1 ? borderHover : accent;
    float r[4] = {radius, radius, radius, radius}, ri[4] = {radius - 1, radius - 1, radius - 1, radius - 1};
    sheet.paint(xs[k], k == 0 ? 35 : 34, 37, 28, [&](float px, float py) {
      float ring = boxCoverage(px, py, 0, 0, 37, 24, r) - boxCoverage(px, py, 1, 1, 36, 23, ri);
      float outside = 1.0f - boxCoverage(px, py, 0, 0, 37, 24, r);
      Rgba v{line.r, line.g, line.b, clamp01(ring)};
      return over(v, Rgba{theme.r, theme.g, theme.b, py < 24 ? outside : 0.0f});
    });
  }
  sheet.paint(150, 35, 37, 28, [&](float px, float py) {
    float r[4] = {radius - 1, radius - 1, radius - 1, radius - 1};
    float a = py < 11 ? 0.16f * (1.0f - py / 11.0f) : 0.0f;
    return Rgba{255, 255, 255, a * boxCoverage(px, py, 1, 1, 36, 23, r)};
  });

  // Scroll thumbs and their alpha planes.
  auto pill = [](float px, float py, float x0, float y0, float x1, float y1) {
    float r = std::min(x1 - x0, y1 - y0) * 0.5f;
    float rr[4] = {r, r, r, r};
    return boxCoverage(px, py, x0, y0, x1, y1, rr);
  };
  Col thumb{118, 128, 140};
  sheet.paint(365, 148, 10, 12, [&](float, float) { return Rgba{thumb.r, thumb.g, thumb.b, 1}; });
  sheet.paint(365, 161, 10, 1, [&](float, float) { return Rgba{thumb.r, thumb.g, thumb.b, 1}; });
  sheet.paint(365, 163, 10, 12, [&](float, float) { return Rgba{thumb.r, thumb.g, thumb.b, 1}; });
  sheet.paintGrey(376, 148, 10, 12, [&](float px, float py) { return pill(px, py, 1, 1, 9, 30); });
  sheet.paintGrey(376, 161, 10, 1, [&](float px, float) { return pill(px, 10, 1, -20, 9, 40); });
  sheet.paintGrey(376, 163, 10, 12, [&](float px, float py) { return pill(px, py, 1, -20, 9, 11); });
  for (int k = 0; k < 3; ++k) {
    const int xs[3] = {337, 350, 352}, ws[3] = {12, 1, 12};
    sheet.paint(xs[k], 148, ws[k], 10, [&](float, float) { return Rgba{thumb.r, thumb.g, thumb.b, 1}; });
    sheet.paintGrey(xs[k], 159, ws[k], 10, [&](float px, float py) {
      if (k == 0) return pill(px, py, 1, 1, 30, 9);
      if (k == 1) return pill(10, py, -20, 1, 40, 9);
      return pill(px, py, -20, 1, 11, 9);
    });
  }
  for (int k = 0; k < 3; ++k) {
    const int ups[3] = {336, 298, 317}, downs[3] = {279, 241, 260};
    drawScrollArrow(274, ups[k], true, k);
    drawScrollArrow(274, downs[k], false, k);
  }
  // Step buttons: normal at x 112, pressed at 131, hover at 150.
  const int stepStates[3] = {0, 2, 1};
  for (int k = 0; k < 3; ++k) {
    drawSideChevron(112 + 19 * k, 98, 18, 28, true, stepStates[k]);
    drawSideChevron(112 + 19 * k, 127, 18, 28, false, stepStates[k]);
  }
  drawKnobStrip(112, 156, false);
  drawKnobStrip(840, 34, true);
  drawKnobAlpha(193, 156);
  drawCheckSwitch(386, 312, false, 0);
  drawCheckSwitch(410, 312, false, 1);
  drawCheckSwitch(434, 291, false, 2);
  drawCheckSwitch(386, 291, true, 0);
  drawCheckSwitch(410, 291, true, 1);
  drawCheckSwitch(434, 312, true, 2);

  // Icon bases, overlays and the icon pictures.
  const int styles[4] = {1, 2, 4, 8};
  for (int k = 0; k < 4; ++k) {
    drawIconBase(1 + 37 * k, 1, 36, 33, styles[k]);
    drawIconBase(724, 636 + 34 * k, 36, 33, styles[k]);
  }
  drawIconBase(402, 34, 28, 32, 1);
  drawIconBase(431, 34, 28, 32, 2);
  drawIconBase(460, 34, 28, 32, 4);
  drawIconBase(458, 1, 28, 32, 8);
  for (int k = 0; k < 3; ++k) {
    drawIconOverlay(1 + 37 * k, 35, 36, 33, k);
    drawIconOverlay(463 + 29 * k, 75, 28, 32, k);
  }
  for (int i = 0; i < skinAtlasRowCount; ++i) {
    const SkinAtlasEntry& e = skinAtlas[i];
    for (int n = 0; n < 69; ++n)
      for (int k = 0; k < 3; ++k) {
        if (e.piece == toolIcons36[n][k]) drawSymbolPicture(e.x, e.y, 36, 33, n, k, 18, 16.5f);
        if (e.piece == icons28[n][k]) drawSymbolPicture(e.x, e.y, 28, 32, n + 7, k, 16, 12);
      }
    for (int n = 0; n < 5; ++n)
      for (int k = 0; k < 3; ++k)
        if (e.piece == smallIcons[n][k]) drawSymbolPicture(e.x, e.y, 28, 24, n + 3, k, 14, 12);
    for (int n = 0; n < 10; ++n)
      for (int k = 0; k < 3; ++k)
        if (e.piece == transportButtons[n][k]) drawTransportButton(e.x, e.y, n, k);
  }

  // Pictures.
  for (int k = 0; k < 3; ++k) drawMessageIcon(k == 0 ? 491 : k == 1 ? 600 : 669, 1, k);
  drawColourWheel(1018, 866);
  drawLineShapes(1018, 1);
  drawPlaceholderPicture(800, 259, 102, 77);
  drawPlaceholderPicture(848, 744, 96, 71);
  drawPlaceholderPicture(848, 816, 96, 71);
  drawPlaceholderPicture(637, 143, 162, 110);
  drawHighlightedPicture(637, 254, 162, 110);
  drawPlaceholderPicture(848, 532, 116, 105);
  drawPlaceholderPicture(848, 638, 116, 105);
  drawSymbolPicture(386, 248, 42, 42, 13, 0, 30, 21);
  sheet.paint(189, 49, 17, 17, [&](float px, float py) {
    float d = std::sqrt((px - 8.5f) * (px - 8.5f) + (py - 8.5f) * (py - 8.5f));
    Rgba ring{255, 255, 255, clamp01(7.5f - d)};
    return over(Rgba{222, 74, 66, clamp01(5.5f - d)}, ring);
  });
  for (int k = 0; k < 2; ++k) {
    // In and out marks: small flags pointing into the marked range.
    sheet.paint(333, 170 + 9 * k, 6, 8, [&](float px, float py) {
      float edge = k == 0 ? px : 6 - px;
      float inside = edge < 2 || py > 6 ? 1.0f : 0.0f;
      return Rgba{accent.r, accent.g, accent.b, inside};
    });
    sheet.paint(429 + 9 * k, 256, 8, 8, [&](float px, float py) {
      float d = std::sqrt((px - 4) * (px - 4) + (py - 4) * (py - 4));
      return Rgba{caption.r, caption.g, caption.b, clamp01(3.5f - d) * (k == 0 ? 1.0f : 0.6f)};
    });
  }
  sheet.paint(112, 985, 269, 38, [&](float px, float py) {
    Col c = mix(Col{44, 50, 58}, Col{30, 34, 40}, py / 38.0f);
    if (py > 18 && py < 20 && px > 20 && px < 249) c = mix(c, accent, 0.6f * (1 - std::fabs(px - 134.5f) / 115.0f));
    return Rgba{c.r, c.g, c.b, 1};
  });
  sheet.paintGrey(283, 407, 18, 18, [&](float px, float py) {
    return clamp01(8.5f - std::sqrt((px - 9) * (px - 9) + (py - 9) * (py - 9)));
  });
}

bool writeTga(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint8_t header[18] = {0};
  header[2] = 2;   // uncompressed true-colour
  header[12] = uint8_t(skinSheetWidth & 0xFF);
  header[13] = uint8_t(skinSheetWidth >> 8);
  header[14] = uint8_t(skinSheetHeight & 0xFF);
  header[15] = uint8_t(skinSheetHeight >> 8);
  header[16] = 32;
  header[17] = 0x28;   // 8 alpha bits, rows from the top
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header &&
            std::fwrite(sheet.bgra.data(), 1, sheet.bgra.size(), f) == sheet.bgra.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output.tga> <world image>\n", argv[0]);
    return 2;
  }
  drawSheet();
  FreeImage_Initialise(FALSE);
  const bool world = drawOverviewPicture(637, 365, argv[2]);
  FreeImage_DeInitialise();
  if (!world) {
    std::fprintf(stderr, "skin_sheet_generator: cannot read the world image %s\n", argv[2]);
    return 1;
  }
  std::string temporary = std::string(argv[1]) + ".part";
  if (!writeTga(temporary) || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "skin_sheet_generator: cannot write %s\n", argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
