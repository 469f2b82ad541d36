// The colour requester.
#include "dialogs/colour_requester.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"

// Runs a modal colour dialog whose knobs, step buttons, hue ring and saturation/value square edit
// one set of working values kept in globals. chooseColor loads the caller's colour into them,
// builds the controls, paints the panels and hands over to the dialog loop. An input changes one
// or two components, converts RGB to HSV or back so that both forms agree, and then calls
// redrawColourRequester. The conversions work directly on the globals, so code that borrows them
// to paint many hues or shades must save the values first and restore them afterwards.
ColourRequesterState colourRequester = {0, 0, 0, 255, 0, 0, 0};

namespace {

// Row controls use base + row, so knob 103, minus 113 and plus 123 all serve the hue. Cancel must
// directly follow Ok, because id - idColourOk picks the button images.
constexpr int32_t idKnobs = 100, idMinus = 110, idPlus = 120, idColourOk = 130,
                  idColourCancel = 131, idLetters = 140, idNumbers = 150, idWheel = 160,
                  idColourTitle = 170;

// The requester now on screen; with a null list redrawColourRequester draws nothing. chooseColor
// copies the whole struct aside and puts it back at closing, so one requester can open above
// another.
struct OpenRequester {
  ControlList* list = nullptr;
  int32_t x = 0, y = 0, e = 0, flags = 0;
  bool squareTarget = false;
};
OpenRequester openRequester;

// Static images of the closing buttons and the square; they live as long as the program.
uint8_t buttonImages[2][3][93 * 24 * 3];
uint8_t squareImage[64 * 64 * 3];
// The wheel as drawn: the panel beneath it with the hue ring painted over (made at opening).
uint8_t wheelImage[141 * 141 * 3];

// Paints the hue ring (48 <= distance < 64 from the centre, hue 0 at the top, growing
// clockwise) over what the window shows at (x, y), edges smoothed over one pixel.
void makeWheelImage(int32_t x, int32_t y) {
  ColourRequesterState& s = colourRequester;
  // hsvToRgb reads the hue from the globals and writes red, green and blue there, so the loop
  // overwrites the working colour until this copy is put back.
  const ColourRequesterState saved = s;
  for (int32_t row = 0; row < 141; ++row)
    for (int32_t col = 0; col < 141; ++col) {
      uint8_t* d = wheelImage + (row * 141 + col) * 3;
      const int32_t px = x + col, py = y + row;
      uint32_t under = 0;
      if (mainWindow && px >= 0 && py >= 0 && px < mainWindow->clientWidth && py < mainWindow->clientHeight)
        under = mainWindow->pixels[size_t(py) * mainWindow->stride + px];
      d[0] = uint8_t(under >> 16);
      d[1] = uint8_t(under >> 8);
      d[2] = uint8_t(under);
      const double fx = col + 0.5 - 70.5, fy = row + 0.5 - 70.5;
      const double dist = std::sqrt(fx * fx + fy * fy);
      // Share of the ring's colour in this pixel: 0 at distance 47.5, 0.5 at 48, 1 from 48.5 to
      // 63.5, and 0 again at 64.5.
      const double cover = std::min(std::max(dist - 47.5, 0.0), 1.0) * std::min(std::max(64.5 - dist, 0.0), 1.0);
      if (cover <= 0.0) continue;
      // With x first and y negated, straight up gives 0, right 90 and down 180; the left half
      // comes out negative and needs 360 added.
      double angle = std::atan2(fx, -fy) * 180.0 / 3.14159265358979;
      if (angle < 0) angle += 360.0;
      s.hue = int32_t(angle) % 360;
      hsvToRgb(255, 255);
      d[0] = uint8_t(s.red * cover + d[0] * (1.0 - cover));
      d[1] = uint8_t(s.green * cover + d[1] * (1.0 - cover));
      d[2] = uint8_t(s.blue * cover + d[2] * (1.0 - cover));
    }
  s = saved;
}

const uint8_t markerAlpha[11 * 11] = {
    0,  0,   0,   19,  75,  87,  84,  13,  0,   0,   0,  0,  0,   93,  226, 233, 233, 233, 224,
    98, 0,   0,   0,   89,  231, 226, 155, 104, 145, 233, 232, 95, 0,   11,  221, 232, 72,  0,
    0,  0,   72,  225, 223, 16,  84,  233, 148, 0,   0,   0,   0,  0,   151, 232, 74,  99,  233,
    115, 0,  0,   0,   0,   0,   115, 233, 98,  75,  232, 151, 0,  0,   0,   0,   0,   147, 233,
    83, 17,  223, 225, 72,  0,   0,   0,   72,  232, 221, 10,  0,  95,  232, 233, 145, 104, 155,
    226, 231, 89, 0,   0,   0,   98,  224, 233, 233, 233, 226, 93, 0,   0,   0,   0,   0,   12,
    84, 87,  75,  19,  0,   0,   0};
const uint8_t markerBlack[11 * 11 * 3] = {};

int32_t rows() { return (openRequester.flags & 1) ? 7 : 6; }

// The seven working components by row.
int32_t& component(int32_t row) {
  ColourRequesterState& s = colourRequester;
  switch (row) {
    case 0: return s.red;
    case 1: return s.green;
    case 2: return s.blue;
    case 3: return s.hue;
    case 4: return s.saturation;
    case 5: return s.value;
    default: return s.alpha;
  }
}

int32_t rowMaximum(int32_t row) { return row == 3 ? 359 : 255; }

// Applies a new value of one row as its input does, then redraws.
void applyRow(int32_t row, int32_t value, bool fromStep) {
  ColourRequesterState& s = colourRequester;
  // No clamping happens here: the step buttons test the range before they call, and the knobs are
  // built with 0 and rowMaximum as their limits.
  component(row) = value;
  // The edited side is the source and the other is derived from it. On a grey (saturation 0) a new
  // hue leaves red, green and blue unchanged.
  if (row <= 2 || (row == 6 && !fromStep))
    rgbToHsv(s.red, s.green, s.blue);
  else
    hsvToRgb(s.saturation, s.value);
  redrawColourRequester();
}

void drawSwatch() {
  const ColourRequesterState& s = colourRequester;
  const int32_t sx = openRequester.x + 20, sy = openRequester.y + 221 + openRequester.e;
  uint8_t swatch[93 * 24 * 3];
  const bool withAlpha = (openRequester.flags & 1) != 0;
  const int32_t a = withAlpha ? s.alpha : 255;
  uint8_t board[93 * 24 * 3];
  for (int32_t row = 0; row < 24; ++row)
    for (int32_t col = 0; col < 93; ++col) {
      // Squares of 6 pixels alternate between 0 and 128. Red 255 at alpha 128 over a light square
      // gives (255 * 128 + 128 * 127) / 255 = 191.
      const uint8_t g = ((row / 6 + col / 6) & 1) ? 128 : 0;
      uint8_t* b = board + (row * 93 + col) * 3;
      b[0] = b[1] = b[2] = g;
      uint8_t* d = swatch + (row * 93 + col) * 3;
      d[0] = uint8_t((s.red * a + g * (255 - a)) / 255);
      d[1] = uint8_t((s.green * a + g * (255 - a)) / 255);
      d[2] = uint8_t((s.blue * a + g * (255 - a)) / 255);
    }
  if (withAlpha) drawIntoBackground(mainWindow, board, sx, sy, 93, 24, BlitRgb);
  blitImage(mainWindow, swatch, sx, sy, 93, 24, BlitRgb, nullptr);
  // The frame: left cap, the middle column repeated, right cap, top 24 rows of each. Its
  // inside is opaque in this skin, so the colour is drawn again inside its rim afterwards.
  uint8_t* frame = new (std::nothrow) uint8_t[93 * 24 * 4];
  // The plain swatch is already drawn, so running out of memory costs only its frame.
  if (!frame) return;
  uint8_t inner[85 * 16 * 3];
  for (int32_t row = 0; row < 16; ++row)
    std::memcpy(inner + row * 85 * 3, swatch + ((row + 4) * 93 + 4) * 3, 85 * 3);
  const auto& body = colourRequesterBody;
  for (int32_t row = 0; row < 24; ++row)
    for (int32_t col = 0; col < 93; ++col) {
      // The caps are 16 pixels wide and the middle piece is a single column, repeated 61 times: 16
      // + 61 + 16 = 93.
      const uint8_t* p = col < 16 ? body.left + (row * 16 + col) * 4
                         : col < 77 ? body.middle + row * 4
                                    : body.right + (row * 16 + col - 77) * 4;
      std::memcpy(frame + (row * 93 + col) * 4, p, 4);
    }
  blitImage(mainWindow, frame, sx, sy, 93, 24, BlitRgbaBlend, nullptr);
  blitImage(mainWindow, inner, sx + 4, sy + 4, 85, 16, BlitRgb, nullptr);
  delete[] frame;
}

void drawMarker(int32_t mx, int32_t my) {
  blitImage(mainWindow, markerBlack, mx, my, 11, 11, BlitRgb, markerAlpha);
}

}  // namespace

void hsvToRgb(int32_t s, int32_t v) {
  ColourRequesterState& c = colourRequester;
  c.red = c.green = c.blue = v;
  if (s == 0) return;
  // Only this local copy is folded into 0 to 359. rgbToHsv can yield 360: red 255, green 0, blue 1
  // rounds to 60 + 300.
  int32_t h = c.hue;
  if (h >= 360) h %= 360;
  if (h < 0) h = 0;
  const int32_t sector = h / 60, f = h % 60;
  // Adding half the divisor rounds to nearest; 15300 is 60 * 255. p is the lowest channel, q falls
  // across a sector and t rises. Hue 90 with s = v = 255 is sector 1, f = 30: q = (510 * 7650 +
  // 15300) / 30600 = 128, so the result is 128, 255, 0.
  const int32_t p = (2 * (255 - s) * v + 255) / 510;
  const int32_t q = (2 * v * (15300 - f * s) + 15300) / 30600;
  const int32_t t = (2 * v * (15300 - (60 - f) * s) + 15300) / 30600;
  switch (sector) {
    case 0: c.red = v; c.green = t; c.blue = p; break;
    case 1: c.red = q; c.green = v; c.blue = p; break;
    case 2: c.red = p; c.green = v; c.blue = t; break;
    case 3: c.red = p; c.green = q; c.blue = v; break;
    case 4: c.red = t; c.green = p; c.blue = v; break;
    default: c.red = v; c.green = p; c.blue = q; break;
  }
}

void rgbToHsv(int32_t r, int32_t g, int32_t b) {
  ColourRequesterState& c = colourRequester;
  int32_t maximum = r, which = 0;
  if (g > maximum) {
    maximum = g;
    which = 1;
  }
  if (b > maximum) {
    maximum = b;
    which = 2;
  }
  const int32_t minimum = std::min(r, std::min(g, b));
  const int32_t d = maximum - minimum;
  c.value = maximum;
  c.saturation = maximum == 0 ? 0 : (510 * d + maximum) / (2 * maximum);
  // A grey has no hue, so the last one stays. The return also protects the divisions below:
  // saturation is 0 only when d is 0, since d = 1 already gives at least 1.
  if (c.saturation == 0) return;
  const int32_t twoD = 2 * d;
  // Each maximum covers 120 degrees, split where the other two channels are equal; the second form
  // adds d so the numerator cannot go negative. Red 255, green 0, blue 128 gives (120 * 127 + 255)
  // / 510 + 300 = 330.
  if (which == 0)
    c.hue = g >= b ? (120 * (g - b) + d) / twoD : (120 * (d + g - b) + d) / twoD + 300;
  else if (which == 1)
    c.hue = b > r ? (120 * (b - r) + d) / twoD + 120 : (120 * (d + b - r) + d) / twoD + 60;
  else
    c.hue = r > g ? (120 * (r - g) + d) / twoD + 240 : (120 * (d + r - g) + d) / twoD + 180;
}

void redrawColourRequester() {
  if (!openRequester.list || !mainWindow) return;
  ColourRequesterState& s = colourRequester;
  const int32_t x = openRequester.x, y = openRequester.y;
  // Repainting the whole wheel first wipes the old markers.
  blitImage(mainWindow, wheelImage, x + 15, y + 41, 141, 141, BlitRgb, nullptr);
  drawSwatch();
  // The square at the current hue: rows lose value, columns lose saturation, 4 per pixel.
  const ColourRequesterState saved = s;
  for (int32_t r = 0; r < 64; ++r)
    for (int32_t c = 0; c < 64; ++c) {
      hsvToRgb(255 - 4 * c, 255 - 4 * r);
      uint8_t* d = squareImage + (r * 64 + c) * 3;
      d[0] = uint8_t(s.red);
      d[1] = uint8_t(s.green);
      d[2] = uint8_t(s.blue);
    }
  s = saved;
  blitImage(mainWindow, squareImage, x + 53, y + 79, 64, 64, BlitRgb, nullptr);
  // The square starts at 53, 79 and the marker's centre lies 5 pixels in, hence 48 and 74.
  // Saturation 255 gives offset 0, saturation 0 gives 63.
  drawMarker(x + 48 + (255 - s.saturation) / 4, y + 74 + (255 - s.value) / 4);
  // Hue 0 points up while angle 0 of cos and sin points right, so a quarter turn is taken off; y
  // grows downwards, which makes the turn clockwise.
  const float a = float(s.hue - 90) * 6.2831855f / 360.0f;
  drawMarker(x + 10 + int32_t(std::cos(a) * 55.0f + 70.5f), y + 36 + int32_t(std::sin(a) * 55.0f + 70.5f));
  for (int32_t row = 0; row < rows(); ++row)
    setKnobValue(openRequester.list, idKnobs + row, component(row));
  setFontColour(captionFont, uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 |
                                 captionColour()[2]);
  for (int32_t row = 0; row < rows(); ++row) drawNumberInControl(idNumbers + row, component(row));
}

void pressColourWheel(Control* controls, int32_t index, int32_t code, intptr_t px, int32_t py,
                      int32_t cx, int32_t cy, int32_t kind) {
  const int32_t dx = int32_t(px) - cx, dy = py - cy;
  // The square begins 53 - 15 = 38 pixels inside the wheel's area and is 64 wide. The target is
  // fixed at the press, so a drag that starts on the square cannot slip over to the ring, or the
  // reverse.
  openRequester.squareTarget = dx >= 38 && dx <= 101 && dy >= 38 && dy <= 101;
  trackColourWheel(controls, index, code, px, py, cx, cy, kind);
}

void trackColourWheel(Control*, int32_t, int32_t, intptr_t px, int32_t py, int32_t cx, int32_t cy,
                      int32_t) {
  ColourRequesterState& s = colourRequester;
  const int32_t dx = int32_t(px) - cx, dy = py - cy;
  if (openRequester.squareTarget) {
    if (dx < 38 || dx > 101 || dy < 38 || dy > 101) return;
    // Inverse of the square's drawing: 407 - 4 * 38 = 255 at the left edge and 407 - 4 * 101 = 3
    // at the right. Positions outside the square were dropped above, so the last values stay.
    s.saturation = 407 - 4 * dx;
    s.value = 407 - 4 * dy;
  } else {
    const float fx = float(dx) - 70.5f, fy = float(dy) - 70.5f;
    const float dist = std::sqrt(fx * fx + fy * fy);
    // This limit also rules out a division by a distance of 0.
    if (dist < 48.0f || dist >= 64.0f) return;
    // asin gives only -90 to 90 degrees, so the sign of fy settles the half: 30 stays 30 in the
    // upper right but becomes 150 in the lower right; -30 becomes 330 in the upper left and 210 in
    // the lower left.
    float a = std::asin(fx / dist) * 360.0f / 6.2831855f;
    if (a >= 0 && fy >= 0) a = 180 - a;
    else if (a < 0 && fy <= 0) a = a + 360;
    else if (a < 0 && fy > 0) a = 180 - a;
    s.hue = int32_t(a);
  }
  hsvToRgb(s.saturation, s.value);
  redrawColourRequester();
  flushWindow(mainWindow);
}

void onRedKnob(Control*, int32_t, int32_t v) { applyRow(0, v, false); }
void onGreenKnob(Control*, int32_t, int32_t v) { applyRow(1, v, false); }
void onBlueKnob(Control*, int32_t, int32_t v) { applyRow(2, v, false); }
void onHueKnob(Control*, int32_t, int32_t v) { applyRow(3, v, false); }
void onSaturationKnob(Control*, int32_t, int32_t v) { applyRow(4, v, false); }
void onValueKnob(Control*, int32_t, int32_t v) { applyRow(5, v, false); }
void onAlphaKnob(Control*, int32_t, int32_t v) { applyRow(6, v, false); }

void buildRequesterButtonImages(int32_t id, const char16_t* caption) {
  if (id != idColourOk && id != idColourCancel) return;
  const ButtonBody* bodies[3] = {&buttonNormal, &buttonHover, &buttonPressed};
  const uint32_t colour = uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 |
                          captionColour()[2];
  // captionFont is shared, so its colour is put back once the captions are drawn.
  const uint32_t savedColour = captionFont.colour;
  setFontColour(captionFont, colour);
  for (int32_t state = 0; state < 3; ++state) {
    uint8_t* image = buttonImages[id - idColourOk][state];
    const ButtonBody& body = *bodies[state];
    for (int32_t row = 0; row < 24; ++row)
      for (int32_t col = 0; col < 93; ++col) {
        const uint8_t* p = col < 16 ? body.left + (row * 16 + col) * 3
                           : col < 77 ? body.middle + row * 3
                                      : body.right + (row * 16 + col - 77) * 3;
        std::memcpy(image + (row * 93 + col) * 3, p, 3);
      }
    if (caption)
      drawTextIntoRgb(image, 93, caption, captionFont, 46 - textWidth(caption, captionFont) / 2,
                      (24 - captionFont.height - 1) / 2, 24);
  }
  setFontColour(captionFont, savedColour);
}

// Both ways out go through the close lambda, which undoes the overlay, the hidden preview, the
// modal flag and the replaced globals. A new early return must use it too, or the dialog beneath
// is left with the wrong state.
int32_t chooseColor(uint32_t* colour, int32_t flags, int32_t areaWidth, int32_t areaHeight) {
  ColourRequesterState& s = colourRequester;
  pushOverlay();
  hidePreviewWindow();
  const int32_t savedModal = modalDialogOpen;
  const OpenRequester outer = openRequester;   // the font requester may have one open beneath
  openRequester = OpenRequester();
  openRequester.flags = flags;
  openRequester.e = (flags & 1) ? 28 : 0;
  const int32_t height = (flags & 1) ? 288 : 262;
  openRequester.x = dialogX(areaWidth, 360);
  openRequester.y = dialogY(areaHeight, height);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(colour);
  // On a little-endian machine 0x80FF4000 gives blue 0, green 64, red 255 and alpha 128. A null
  // colour loads opaque black, but then no list is made and the call ends with -1.
  s.blue = bytes ? bytes[0] : 0;
  s.green = bytes ? bytes[1] : 0;
  s.red = bytes ? bytes[2] : 0;
  s.alpha = bytes ? bytes[3] : 255;

  ControlList* const outerRequesterList = colorRequesterList;
  ControlList* list = (mainWindow && colour) ? newControlList(100) : nullptr;
  auto close = [&](int32_t result) {
    freeControlList(list);
    colorRequesterList = outerRequesterList;
    openRequester = outer;
    showPreviewWindow();
    modalDialogOpen = savedModal;
    popDialogOverlay(0);
    return result;
  };
  if (!list) {
    showButtonInitError();
    return close(-1);
  }
  openRequester.list = list;
  colorRequesterList = list;
  const int32_t x = openRequester.x, y = openRequester.y, e = openRequester.e;
  addLabel(list, x + 20, y + 8, 320, 26, TextLeft, idColourTitle);
  const KnobCallback callbacks[7] = {onRedKnob,        onGreenKnob, onBlueKnob, onHueKnob,
                                     onSaturationKnob, onValueKnob, onAlphaKnob};
  for (int32_t row = 0; row < rows(); ++row) {
    const int32_t ry = y + 45 + 28 * row;
    // Hue, saturation and value still hold earlier numbers here; redrawColourRequester sets the
    // knobs again once rgbToHsv has run.
    addKnob(list, x + 205, ry, 80, 24, 0, idKnobs + row, 0, rowMaximum(row), component(row), 8, 0,
            knobStrip, knobStrip, knobPressedStrip, knobAlpha, callbacks[row]);
    addButton(list, x + 187, ry, 18, 24, Fade, idMinus + row, stepLower[0], stepLower[2],
              stepLower[1], nullptr);
    addButton(list, x + 285, ry, 18, 24, Fade, idPlus + row, stepRaise[0], stepRaise[2],
              stepRaise[1], nullptr);
  }
  buildRequesterButtonImages(idColourOk, textOf(txt::Ok_50));
  buildRequesterButtonImages(idColourCancel, textOf(txt::Cancel_51));
  addButton(list, x + 154, y + 221 + e, 93, 24, Fade, idColourOk, buttonImages[0][0],
            buttonImages[0][1], buttonImages[0][2], nullptr);
  addButton(list, x + 248, y + 221 + e, 93, 24, Fade, idColourCancel, buttonImages[1][0],
            buttonImages[1][1], buttonImages[1][2], nullptr);
  for (int32_t row = 0; row < rows(); ++row)
    addLabel(list, x + 163, y + 47 + 28 * row, 18, 23, TextRight, idLetters + row);
  for (int32_t row = 0; row < rows(); ++row)
    addLabel(list, x + 303, y + 47 + 28 * row, 32, 23, TextRight, idNumbers + row);
  addMouseArea(list, x + 15, y + 41, 141, 141, 0, idWheel, trackColourWheel, pressColourWheel,
               trackColourWheel);
  for (int32_t i = 0; i < list->count; ++i)
    if (list->items[i].kind != Label) list->items[i].shown = 1;

  drawDialogPanel(x, y, 360, height);
  drawInnerPanel(x + 10, y + 41, 338, 172 + e);
  drawInnerPanel(x + 10, y + 217 + e, 338, 32);
  // Must follow the panels, whose pixels it copies from the window as the wheel's background, and
  // precede the first redraw, which draws the finished image.
  makeWheelImage(x + 15, y + 41);
  rgbToHsv(s.red, s.green, s.blue);
  redrawColourRequester();
  setFontColour(captionFont, uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 |
                                 captionColour()[2]);
  drawCaption(mainWindow, list, idColourTitle, textOf(txt::ColorRequester), titleFont);
  for (int32_t row = 0; row < rows(); ++row)
    drawCaption(mainWindow, list, idLetters + row, textOf(row == 6 ? txt::Transparency_58 : 52 + row), captionFont);
  modalDialogOpen = 1;
  drawControls(list);
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::ColourRequester, list);

  // Neither button gives -2, so it can stand for no choice made yet; the handler replaces it with
  // 0 or 1.
  int32_t result = -2;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent&) {
    const int32_t id = c.id;
    if (c.kind == RotaryKnob && id >= idKnobs && id < idKnobs + rows()) {
      applyRow(id - idKnobs, knobValueOf(list, id), false);
    } else if (c.kind == Button) {
      if (id >= idMinus && id < idMinus + rows()) {
        const int32_t row = id - idMinus;
        // Steps stop at the ends instead of wrapping: hue 0 has no lower step and 359 no higher
        // one.
        if (component(row) >= 1) applyRow(row, component(row) - 1, true);
      } else if (id >= idPlus && id < idPlus + rows()) {
        const int32_t row = id - idPlus;
        if (component(row) <= rowMaximum(row) - 1) applyRow(row, component(row) + 1, true);
      } else if (id == idColourOk) {
        // The caller's colour is first written here, so Cancel has nothing to undo.
        uint8_t* out = reinterpret_cast<uint8_t*>(colour);
        out[0] = uint8_t(s.blue);
        out[1] = uint8_t(s.green);
        out[2] = uint8_t(s.red);
        if (flags & 1) out[3] = uint8_t(s.alpha);
        result = 0;
      } else if (id == idColourCancel) {
        result = 1;
      }
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, DialogLoop(), events);
  return close(result);
}
