// Control image builders.
//
// Sections: allocation; compositions (stretched body, edge body, well, picture, three-layer
// icon, captions); single-image builders; six-state builders; combos; swatches; free functions.
#include "gui/control_images.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/combo_cells.h"
#include "gui/control_text_observer.h"
#include "gui/gui_font.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"

namespace {

// ---- allocation ---------------------------------------------------------------------------

enum Slot : uint32_t {
  // Bit k stands for index k in slotField, so both orders must change together. allocateImages
  // also relies on bit 6 being the alpha plane, which takes one byte per pixel instead of three.
  NormalOff = 0x1, HoverOff = 0x2, PressedOff = 0x4, NormalOn = 0x8, HoverOn = 0x10,
  PressedOn = 0x20, AlphaPlane = 0x40,
  ThreeOff = NormalOff | HoverOff | PressedOff,
  SixStates = ThreeOff | NormalOn | HoverOn | PressedOn
};

// Returns the address of the field, not the image, so allocateImages can store a new buffer
// through it. k must be 0 to 6.
uint8_t** slotField(Control& c, int k) {
  uint8_t** fields[7] = {&c.normalOff, &c.hoverOff, &c.pressedOff, &c.normalOn,
                         &c.hoverOn,   &c.pressedOn, &c.alpha};
  return fields[k];
}

// Allocates the images of the slots that are still missing, in slot order; false when any
// slot is still empty afterwards.
bool allocateImages(Control& c, uint32_t slots, int32_t cells = 1) {
  // Rejected before the casts below: a negative size turned into size_t would become a huge pixel
  // count.
  if (c.width <= 0 || c.height <= 0 || cells <= 0) return false;
  const size_t pixels = size_t(c.width) * size_t(c.height) * size_t(cells);
  for (int k = 0; k < 7; ++k) {
    if (!(slots & (1u << k))) continue;
    uint8_t** field = slotField(c, k);
    // An image that is already attached is kept with its old pixels, and its size is not compared
    // with the present one. A caller that changes the control's size or its cell count must free
    // the images first. New buffers start zeroed.
    if (!*field) *field = static_cast<uint8_t*>(std::calloc(pixels, k == 6 ? 1 : 3));
  }
  // Checked after all the allocations, so a failure does not undo the ones that worked. Those stay
  // attached to the control, where a later call finds them and the free functions release them.
  for (int k = 0; k < 7; ++k)
    if ((slots & (1u << k)) && !*slotField(c, k)) return false;
  return true;
}

// ---- compositions ---------------------------------------------------------------------------

// Columns 0..15 from the left cap, the middle column repeated, the last 16 from the right
// cap; rows past the pieces' 32 repeat their last row.
template <int Bytes>
void stretchedBody(uint8_t* image, int32_t w, int32_t h, const CapSet<16, 32, Bytes>& body) {
  // Every pixel of the image is overwritten, so earlier content does not show through and a
  // rebuild starts clean. Bytes is 3 for colour images and 1 for the alpha plane.
  for (int32_t r = 0; r < h; ++r) {
    const int32_t pr = std::min(r, 31);
    for (int32_t col = 0; col < w; ++col) {
      const uint8_t* src;
      // The right cap is tested first, so it wins where the caps would overlap. At w = 20, columns
      // 0 to 3 come from the left cap and 4 to 19 from the right. At w = 10 the right cap's
      // columns 6 to 15 fill the whole row.
      if (col >= w - 16) {
        src = body.right + (size_t(pr) * 16 + size_t(col - (w - 16))) * Bytes;
      } else if (col < 16) {
        src = body.left + (size_t(pr) * 16 + size_t(col)) * Bytes;
      } else {
        // The middle piece is one pixel wide, so the row alone is its index.
        src = body.middle + size_t(pr) * Bytes;
      }
      std::memcpy(image + (size_t(r) * size_t(w) + size_t(col)) * Bytes, src, Bytes);
    }
  }
}

// Each piece here is a single column of 24 pixels, and rows past the last repeat row 23. An image
// one pixel wide gets the left piece, since that test comes first.
void edgeBody(uint8_t* image, int32_t w, int32_t h, const EdgeBody& body) {
  for (int32_t r = 0; r < h; ++r) {
    const int32_t pr = std::min(r, 23);
    for (int32_t col = 0; col < w; ++col) {
      const uint8_t* src = col == 0 ? body.left : col == w - 1 ? body.right : body.middle;
      std::memcpy(image + (size_t(r) * size_t(w) + size_t(col)) * 3, src + size_t(pr) * 3, 3);
    }
  }
}

// Replaces the top-left 37 x 32 corner, clipped to the image. The well has four bytes per pixel
// but its fourth is skipped, so the copy is opaque and must come after the body and before any
// picture.
void iconWell(uint8_t* image, int32_t w, int32_t h, const uint8_t* well) {
  for (int32_t r = 0; r < h && r < 32; ++r)
    for (int32_t col = 0; col < 37 && col < w; ++col) {
      const uint8_t* s = well + (size_t(r) * 37 + size_t(col)) * 4;
      uint8_t* d = image + (size_t(r) * size_t(w) + size_t(col)) * 3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
}

// Integer blend, rounded down: a = 0 gives under and a = 255 gives over exactly. With under 100,
// over 200 and a = 128 the result is 38300 / 255 = 150.
inline uint8_t layer(uint32_t under, uint32_t over, uint32_t a) {
  return uint8_t(((255 - a) * under + a * over) / 255);
}

// A 28-pixel-wide RGBA picture laid over columns 5..32 of every row.
void pictureAt5(uint8_t* image, int32_t w, int32_t h, const uint8_t* picture) {
  // A null picture leaves the image as it is, so a caller may leave out the picture of a single
  // state.
  if (!picture) return;
  // Unlike iconWell, this has no row limit of its own: the picture must hold at least h rows of 28
  // pixels. Columns that would fall past the right edge are dropped.
  for (int32_t r = 0; r < h; ++r)
    for (int32_t col = 0; col < 28 && col + 5 < w; ++col) {
      const uint8_t* p = picture + (size_t(r) * 28 + size_t(col)) * 4;
      uint8_t* d = image + (size_t(r) * size_t(w) + size_t(col + 5)) * 3;
      for (int k = 0; k < 3; ++k) d[k] = layer(d[k], p[k], p[3]);
    }
}

// The result is the index into the base tables: 1, 2 and 4 give 0, 1 and 2, and every other value,
// 0 included, gives 3.
int styleIndex(int32_t style) { return style == 1 ? 0 : style == 2 ? 1 : style == 4 ? 2 : 3; }

// Base by style, the state's overlay, then the caller's picture of the control's size.
void threeLayerIcon(uint8_t* image, int32_t w, int32_t h, const uint8_t* base, const uint8_t* overlay,
                    int32_t pieceWidth, int32_t pieceHeight, const uint8_t* picture) {
  for (int32_t r = 0; r < h; ++r)
    for (int32_t col = 0; col < w; ++col) {
      uint8_t* d = image + (size_t(r) * size_t(w) + size_t(col)) * 3;
      // Pixels beyond the piece get no base. There the picture is blended over what the image
      // already held, which is zero after a fresh allocation.
      if (r < pieceHeight && col < pieceWidth) {
        const uint8_t* b = base + (size_t(r) * size_t(pieceWidth) + size_t(col)) * 4;
        const uint8_t* o = overlay + (size_t(r) * size_t(pieceWidth) + size_t(col)) * 4;
        // The base is read from the piece, not from the image, so drawing again does not build up
        // layers here. The base's own alpha byte is not used.
        for (int k = 0; k < 3; ++k) d[k] = layer(b[k], o[k], o[3]);
      }
      if (picture) {
        // Rows are w pixels apart here, not pieceWidth, so a picture of any other width would come
        // out skewed.
        const uint8_t* p = picture + (size_t(r) * size_t(w) + size_t(col)) * 4;
        for (int k = 0; k < 3; ++k) d[k] = layer(d[k], p[k], p[3]);
      }
    }
}

// Picks the 28- or 36-pixel pieces by the control's width.
void iconPieces(int32_t w, int32_t style, bool toolbar, int state, const uint8_t*& base,
                const uint8_t*& overlay, int32_t& pw, int32_t& ph) {
  // Any width other than 28 takes the 36 x 33 pieces, and threeLayerIcon clips them to the
  // control. The toolbar flag has no effect at width 28. state must be 0 to 2, for normal, hover
  // and pressed.
  if (w == 28) {
    base = iconBase28[styleIndex(style)];
    overlay = iconOverlay28[state];
    pw = 28;
    ph = 32;
  } else {
    base = toolbar ? toolbarBase[styleIndex(style)] : iconBase36[styleIndex(style)];
    overlay = iconOverlay36[state];
    pw = 36;
    ph = 33;
  }
}

// Red goes to bits 16 to 23, green to 8 to 15 and blue to 0 to 7, so {32, 32, 32} becomes
// 0x202020.
uint32_t packed(const uint8_t* rgb) { return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]; }

int32_t fontHeight() { return captionFont.height; }

// Draws a caption `times` times in the given colour; centred or left at 43.
void caption(uint8_t* image, int32_t w, int32_t h, const char16_t* text, uint32_t colour,
             bool centred, int times = 1, int32_t extraY = 0) {
  if (!text) return;
  // captionFont is shared and keeps this colour after the call, so callers that must not disturb
  // it save the colour first and put it back.
  setFontColour(captionFont, colour);
  int32_t x, y;
  if (centred) {
    // Both halves are rounded down separately: w = 101 and a text 40 wide give 50 - 20 = 30. A
    // text wider than the control gives a negative x.
    x = w / 2 - textWidth(text, captionFont) / 2;
    // With h = 32 and a font height of 15 this is (32 - 15 - 5) / 2 = 6, plus extraY.
    y = (h - fontHeight() - 5) / 2 + extraY;
  } else {
    // The icon well fills columns 0 to 36, so the text starts six pixels to the right of it. It
    // also sits one pixel lower than a centred caption.
    x = 43;
    y = (h - fontHeight() - 5) / 2 + 1;
  }
  for (int i = 0; i < times; ++i) drawTextIntoRgb(image, w, text, captionFont, x, y, h);
}

// Tells the observer which texts a control's images now show.
void observeCaption(const ControlList* list, int32_t id, const char16_t* first,
                    const char16_t* second = nullptr) {
  // Tested before the string is built, so nothing is spent on it when no observer is set.
  if (!controlTextObserver.captionDrawn) return;
  // A null first text is reported as empty. A null second text means there is only one caption,
  // and then no separator is added.
  std::u16string texts = first ? first : u"";
  if (second) texts += std::u16string(u"|") + second;
  controlTextObserver.captionDrawn(list, id, texts);
}

// ---- single-image builders --------------------------------------------------------------------

int32_t buildBodyCaption(ControlList* list, int32_t id, const char16_t* text,
                         const ButtonBody* bodies[3]) {
  Control* c = controlById(list, id);
  // Every failure returns here, before a pixel is drawn or the observer is told.
  if (!c || !allocateImages(*c, ThreeOff | AlphaPlane)) return -1;
  uint8_t* images[3] = {c->normalOff, c->hoverOff, c->pressedOff};
  for (int s = 0; s < 3; ++s) {
    stretchedBody(images[s], c->width, c->height, *bodies[s]);
    caption(images[s], c->width, c->height, text, packed(captionColour()), true);
  }
  // The same stretching is applied to the alpha pieces, so the plane's caps line up with those of
  // the three bodies.
  stretchedBody(c->alpha, c->width, c->height, buttonAlpha);
  // With a null text, caption returns before it sets a colour; this call makes the font end in the
  // caption colour either way. buildWellCaption differs: it puts back the colour it found.
  setFontColour(captionFont, packed(captionColour()));
  observeCaption(list, id, text);
  return 0;
}

int32_t buildWellCaption(ControlList* list, int32_t id, const char16_t* text,
                         const uint8_t* const pictures[3]) {
  Control* c = controlById(list, id);
  if (!c || !allocateImages(*c, ThreeOff | AlphaPlane)) return -1;
  // caption changes the shared font's colour for each image, so the present one is kept here and
  // restored after the loop.
  const uint32_t saved = captionFont.colour;
  const ButtonBody* bodies[3] = {&buttonNormal, &buttonHover, &buttonPressed};
  const uint8_t* wells[3] = {iconWellNormal, iconWellHover, iconWellPressed};
  uint8_t* images[3] = {c->normalOff, c->hoverOff, c->pressedOff};
  // The order matters: the body covers the whole image, the well replaces its left part, the
  // picture is blended into the well, and the caption goes on top. An earlier step moved later
  // would wipe out the ones before it.
  for (int s = 0; s < 3; ++s) {
    stretchedBody(images[s], c->width, c->height, *bodies[s]);
    iconWell(images[s], c->width, c->height, wells[s]);
    if (pictures) pictureAt5(images[s], c->width, c->height, pictures[s]);
    caption(images[s], c->width, c->height, text, packed(captionColour()), false);
  }
  stretchedBody(c->alpha, c->width, c->height, buttonAlpha);
  setFontColour(captionFont, saved);
  observeCaption(list, id, text);
  return 0;
}

int32_t buildThreeLayer(ControlList* list, int32_t id, const uint8_t* const pictures[3],
                        int32_t style, bool toolbar) {
  Control* c = controlById(list, id);
  // No alpha plane is requested here, and as there is no caption, the font and the observer are
  // not involved.
  if (!c || !allocateImages(*c, ThreeOff)) return -1;
  uint8_t* images[3] = {c->normalOff, c->hoverOff, c->pressedOff};
  for (int s = 0; s < 3; ++s) {
    const uint8_t *base, *overlay;
    int32_t pw, ph;
    iconPieces(c->width, style, toolbar, s, base, overlay, pw, ph);
    threeLayerIcon(images[s], c->width, c->height, base, overlay, pw, ph, pictures ? pictures[s] : nullptr);
  }
  return 0;
}

}  // namespace

int32_t buildCaptionButtonImages(ControlList* list, int32_t id, const char16_t* text) {
  const ButtonBody* bodies[3] = {&buttonNormal, &buttonHover, &buttonPressed};
  return buildBodyCaption(list, id, text, bodies);
}

// The looks are shifted by one: the button rests in the hover body and uses the pressed body for
// both other states, so its hover and pressed images are identical.
int32_t buildStartButtonImages(int32_t id, const char16_t* text) {
  const ButtonBody* bodies[3] = {&buttonHover, &buttonPressed, &buttonPressed};
  return buildBodyCaption(startScreenControls, id, text, bodies);
}

// Uses the tab bodies but builds only the three off images, so the control has no separate look
// for being selected.
int32_t buildTopBarButtonImages(int32_t id, const char16_t* text) {
  const ButtonBody* bodies[3] = {&tabNormal, &tabHover, &tabActive};
  return buildBodyCaption(mainControls, id, text, bodies);
}

int32_t buildIconCaptionButtonImages(int32_t id, const char16_t* text,
                                     const uint8_t* const pictures[3]) {
  return buildWellCaption(mainControls, id, text, pictures);
}

// Null pictures leave the well empty, with the caption still starting to the right of it.
int32_t buildSideIconButtonImages(ControlList* list, int32_t id, const char16_t* text) {
  return buildWellCaption(list, id, text, nullptr);
}

// The table is static, so the returned pointer stays valid after the call and must not be freed.
// Its order is the one that the picture numbers in buildTwoCaptionToggleImages count on.
const uint8_t* const* toggleLampPictures() {
  static const uint8_t* lamps[6] = {smallIcons[1][0], smallIcons[1][1], smallIcons[1][2],
                                    smallIcons[0][0], smallIcons[0][1], smallIcons[0][2]};
  return lamps;
}

int32_t buildTwoCaptionToggleImages(ControlList* list, int32_t id, const char16_t* offCaption,
                                    const char16_t* onCaption, const uint8_t* const pictures[6]) {
  Control* c = controlById(list, id);
  if (!c || !allocateImages(*c, SixStates | AlphaPlane)) return -1;
  const uint32_t saved = captionFont.colour;
  // One row per image. picture is an index into the caller's six pictures, not the row's own
  // number: with captions "Show" and "Hide", the pressed off image is row 2 but takes picture 5
  // and "Hide".
  struct Recipe {
    uint8_t* image;
    const ButtonBody* body;
    const uint8_t* well;
    int picture;
    const char16_t* text;
  };
  // A pressed toggle shows the picture and caption of the state its release will give it.
  const Recipe recipes[6] = {
      {c->normalOff, &buttonNormal, iconWellNormal, 0, offCaption},
      {c->hoverOff, &buttonHover, iconWellHover, 1, offCaption},
      {c->pressedOff, &buttonPressed, iconWellPressed, 5, onCaption},
      {c->normalOn, &buttonNormal, iconWellNormal, 3, onCaption},
      {c->hoverOn, &buttonHover, iconWellHover, 4, onCaption},
      {c->pressedOn, &buttonPressed, iconWellPressed, 2, offCaption}};
  for (const Recipe& r : recipes) {
    stretchedBody(r.image, c->width, c->height, *r.body);
    iconWell(r.image, c->width, c->height, r.well);
    if (pictures) pictureAt5(r.image, c->width, c->height, pictures[r.picture]);
    caption(r.image, c->width, c->height, r.text, packed(captionColour()), false);
  }
  stretchedBody(c->alpha, c->width, c->height, buttonAlpha);
  setFontColour(captionFont, saved);
  // A null on caption is passed as an empty text, because null would drop the separator. The
  // observer then gets "Off|" and can still tell a toggle from a button.
  observeCaption(list, id, offCaption, onCaption ? onCaption : u"");
  return 0;
}

namespace {

// ---- six-state builders -------------------------------------------------------------------

// Tabs, page tabs and wide options: off images in captionColour, on images in
// selectedCaptionColour; the caption once into normal, twice into hover, three times into
// pressed images.
template <typename Body>
int32_t buildSixStateCaption(int32_t id, const char16_t* text, Body body, int32_t extraY) {
  // body is called with an image, its size and a look from 0 to 2, and paints the background.
  // extraY is the caption's full y position here, not an addition to a computed one.
  Control* c = controlById(mainControls, id);
  if (!c || !allocateImages(*c, SixStates)) return -1;
  const uint32_t saved = captionFont.colour;
  uint8_t* images[6] = {c->normalOff, c->hoverOff, c->pressedOff, c->normalOn, c->hoverOn, c->pressedOn};
  // The pressed off image and all three on images share look 2. The on images therefore differ
  // from one another only in how often the caption is drawn.
  const int looks[6] = {0, 1, 2, 2, 2, 2};
  const int times[6] = {1, 2, 3, 1, 2, 3};
  for (int s = 0; s < 6; ++s) {
    body(images[s], c->width, c->height, looks[s]);
    const uint8_t* colour = s < 3 ? captionColour() : selectedCaptionColour();
    // Skips the caption but not the body, which is already drawn, so a control without text still
    // gets all six backgrounds.
    if (!text) continue;
    setFontColour(captionFont, packed(colour));
    const int32_t x = c->width / 2 - textWidth(text, captionFont) / 2;
    const int32_t y = extraY;
    for (int i = 0; i < times[s]; ++i) drawTextIntoRgb(images[s], c->width, text, captionFont, x, y, c->height);
  }
  setFontColour(captionFont, saved);
  observeCaption(mainControls, id, text);
  return 0;
}

}  // namespace

int32_t buildTabImages(int32_t id, const char16_t* text) {
  Control* c = controlById(mainControls, id);
  // The height is needed for the caption's position before buildSixStateCaption does its own
  // lookup, so a missing control has to be caught here.
  if (!c) return -1;
  const ButtonBody* bodies[3] = {&tabNormal, &tabHover, &tabActive};
  // The lambda refers to the local bodies array. That holds because it is called only while
  // buildSixStateCaption runs.
  return buildSixStateCaption(id, text, [&](uint8_t* img, int32_t w, int32_t h, int look) {
    stretchedBody(img, w, h, *bodies[look]);
  }, (c->height - fontHeight() - 5) / 2);
}

int32_t buildPageTabImages(int32_t id, const char16_t* text) {
  Control* c = controlById(mainControls, id);
  if (!c) return -1;
  // The same scheme as buildTabImages, but with one-pixel edges instead of 16-pixel caps.
  const EdgeBody* bodies[3] = {&pageTabNormal, &pageTabHover, &pageTabActive};
  return buildSixStateCaption(id, text, [&](uint8_t* img, int32_t w, int32_t h, int look) {
    edgeBody(img, w, h, *bodies[look]);
  }, (c->height - fontHeight() - 5) / 2);
}

int32_t buildWideOptionImages(int32_t id, const char16_t* text) {
  Control* c = controlById(mainControls, id);
  if (!c) return -1;
  // Pixels outside the 73 x 26 piece are not written, so they stay zero in a fresh image. The
  // caption sits lower than on the tabs: with h = 26 and a font height of 15 its y is (26 - 15 -
  // 1) / 2 = 5, where the tab formula gives 3.
  const uint8_t* pieces[3] = {wideOptionNormal, wideOptionHover, wideOptionActive};
  return buildSixStateCaption(id, text, [&](uint8_t* img, int32_t w, int32_t h, int look) {
    // The top-left w x h of the 73 x 26 piece, row by row.
    for (int32_t r = 0; r < h && r < 26; ++r)
      std::memcpy(img + size_t(r) * size_t(w) * 3, pieces[look] + size_t(r) * 73 * 3,
                  size_t(std::min(w, 73)) * 3);
  }, (c->height - fontHeight() - 1) / 2);
}

int32_t buildIconButtonImages(ControlList* list, int32_t id, const uint8_t* const pictures[3],
                              int32_t style) {
  return buildThreeLayer(list, id, pictures, style, false);
}

// Differs from buildIconButtonImages only in the base pieces, and only for controls that are not
// 28 pixels wide.
int32_t buildToolbarIconImages(int32_t id, const uint8_t* const pictures[3], int32_t style) {
  return buildThreeLayer(mainControls, id, pictures, style, true);
}

int32_t buildIconToggleImages(ControlList* list, int32_t id, const uint8_t* const pictures[6],
                              int32_t style) {
  Control* c = controlById(list, id);
  if (!c) return -1;
  // Nothing is allocated here: the caller must have attached all six images, each with width x
  // height x 3 bytes. They are all checked before the first is drawn, so a missing one leaves the
  // others unchanged.
  uint8_t* images[6] = {c->normalOff, c->hoverOff, c->pressedOff, c->normalOn, c->hoverOn, c->pressedOn};
  for (uint8_t* image : images)
    if (!image) return -1;
  for (int s = 0; s < 6; ++s) {
    const uint8_t *base, *overlay;
    int32_t pw, ph;
    // The on images reuse the overlays of the off images: s = 4, on hover, takes overlay 1. Only
    // the caller's six pictures tell on from off.
    iconPieces(c->width, style, false, s % 3, base, overlay, pw, ph);
    threeLayerIcon(images[s], c->width, c->height, base, overlay, pw, ph, pictures ? pictures[s] : nullptr);
  }
  return 0;
}

int32_t buildSearchToggleImages(int32_t id, const uint8_t* const pictures[3]) {
  Control* c = controlById(placeSearchControls, id);
  if (!c || !allocateImages(*c, SixStates)) return -1;
  uint8_t* images[6] = {c->normalOff, c->hoverOff, c->pressedOff, c->normalOn, c->hoverOn, c->pressedOn};
  // Off normal normal; off hover, on normal and on hover hover; both pressed images pressed.
  const int states[6] = {0, 1, 2, 1, 1, 2};
  for (int s = 0; s < 6; ++s) {
    const uint8_t *base, *overlay;
    int32_t pw, ph;
    // Style 8 is none of the values that styleIndex singles out, so it selects the last base, the
    // one for a button standing alone.
    iconPieces(c->width, 8, false, states[s], base, overlay, pw, ph);
    threeLayerIcon(images[s], c->width, c->height, base, overlay, pw, ph,
                   pictures ? pictures[states[s]] : nullptr);
  }
  return 0;
}

namespace {

// ---- combos -------------------------------------------------------------------------------

// Item j of a "|"-separated list, at most 255 characters; empty when the list is shorter.
std::u16string itemOf(const char16_t* items, int32_t j) {
  std::u16string out;
  if (!items) return out;
  const char16_t* p = items;
  // Each round passes one separator. For "a|b|c" and j = 2 the pointer ends on "c"; for j = 3 the
  // text runs out first and the result is empty.
  for (int32_t k = 0; k < j; ++k) {
    while (*p && *p != u'|') ++p;
    if (!*p) return out;
    ++p;
  }
  while (*p && *p != u'|' && out.size() < 255) out += *p++;
  return out;
}

// The text as it fits the limit (w itself below 20): a text that is too wide loses its last
// characters and ends with "...", so that a cut item never reads as a whole one.
std::u16string shortened(std::u16string text, int32_t w, int32_t margin) {
  // With w = 100 and margin 40 the limit is 60. With w = 50 only 10 would be left, so the full 50
  // is used.
  const int32_t limit = w - margin < 20 ? w : w - margin;
  if (textWidth(text.c_str(), captionFont) <= limit) return text;
  while (!text.empty() && textWidth((text + u"...").c_str(), captionFont) > limit) text.pop_back();
  while (!text.empty() && text.back() == u' ') text.pop_back();
  // Trailing spaces are gone by now, so "Open file" cut after "Open " reads "Open...". If not even
  // the dots fit, the result is the dots alone.
  return text + u"...";
}

// The bare bodies of one cell: the closed normal and hover looks with the arrow well, the
// closed pressed look, the three list looks (normalOff, hoverOff, pressedOff, normalOn, hoverOn,
// pressedOn) and the alpha plane.
void comboCellBodies(uint8_t* const images[6], uint8_t* alpha, int32_t w, int32_t h) {
  // Each closed look is built as body, well, arrow, in that order, because the body covers the
  // whole cell and the well replaces its left part.
  stretchedBody(images[0], w, h, buttonNormal);
  iconWell(images[0], w, h, iconWellNormal);
  pictureAt5(images[0], w, h, comboArrowNormal);
  stretchedBody(images[1], w, h, buttonHover);
  iconWell(images[1], w, h, iconWellHover);
  pictureAt5(images[1], w, h, comboArrowHover);
  // The pressed look gets neither well nor arrow: comboCellTexts starts its caption at x 10,
  // inside the area the well would fill.
  stretchedBody(images[2], w, h, buttonPressed);
  stretchedBody(alpha, w, h, buttonAlpha);
  stretchedBody(images[3], w, h, listCellNormal);
  stretchedBody(images[4], w, h, listCellHover);
  stretchedBody(images[5], w, h, listCellSelected);
}

// The cells are stacked downwards, so cell j starts cell3 * j bytes into each state image and
// cell1 * j bytes into the alpha plane. All seven buffers must have been allocated for count
// cells.
void comboBodies(Control& c, int32_t count) {
  const int32_t w = c.width, h = c.height;
  const size_t cell3 = size_t(w) * size_t(h) * 3, cell1 = size_t(w) * size_t(h);
  uint8_t* const images3[6] = {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn};
  comboCellBodies(images3, c.alpha, w, h);
  // Every cell starts as the same body: the first one is copied into the others.
  for (int32_t j = 1; j < count; ++j) {
    // This must run before any caption is drawn, or the text of cell 0 would be copied into every
    // other cell. j starts at 1, so source and target do not overlap.
    for (uint8_t* image : images3) std::memcpy(image + cell3 * size_t(j), image, cell3);
    std::memcpy(c.alpha + cell1 * size_t(j), c.alpha, cell1);
  }
}

const uint8_t darkCaption[3] = {32, 32, 32};

// Blends a text into cell j of several images of cells w x h through a coverage mask; draws it
// directly when the mask cannot be had.
void cellText(int32_t w, int32_t h, int32_t j, const std::u16string& text, int32_t x, int32_t y,
              uint8_t* const images[], const uint8_t* const colours[], int n) {
  const size_t cell3 = size_t(w) * size_t(h) * 3;
  // The text is drawn once into a one-cell mask and then blended into each image in that image's
  // colour, which saves drawing it n times. The mask has to start at zero, meaning no coverage.
  auto* mask = static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h), 1));
  if (mask) {
    drawTextMask(mask, w, text.c_str(), captionFont, x, y, h);
    // The mask covers one cell, so the target row is moved down by whole cells: with h = 24, cell
    // 3 starts at row 72.
    for (int i = 0; i < n; ++i)
      blendMaskIntoRgb(mask, images[i], w, j * h, w, h, colours[i][0], colours[i][1], colours[i][2]);
    std::free(mask);
    return;
  }
  // Here the image pointer is moved to the cell instead, so y stays relative to it. This path
  // changes the shared font's colour, which is why the combo builders restore it.
  for (int i = 0; i < n; ++i) {
    setFontColour(captionFont, packed(colours[i]));
    drawTextIntoRgb(images[i] + cell3 * size_t(j), w, text.c_str(), captionFont, x, y, h);
  }
}

// The captions of item cell j: cut to the list's width at x 10 in the pressed and list looks,
// cut further to the closed look's width at x 43 in its normal and hover looks.
void comboCellTexts(int32_t w, int32_t h, int32_t j, const std::u16string& item,
                    uint8_t* const images[6], const uint8_t* caption) {
  const int32_t y = (h - fontHeight() - 5) / 2 + 1;
  // The margin of 14 is the 10 pixels on the left plus 4 on the right: at w = 120 the text may be
  // 106 wide and ends by column 115.
  std::u16string text = shortened(item, w, 14);
  // Images and colours are paired by position, so the dark colour belongs to images[3], the normal
  // list look. Reordering one array means reordering the other.
  uint8_t* const listImages[4] = {images[2], images[4], images[5], images[3]};
  const uint8_t* const listColours[4] = {caption, caption, caption, darkCaption};
  cellText(w, h, j, text, 10, y, listImages, listColours, 4);
  // Shortened again from the full item, not from the text already cut, which could end up with a
  // second set of dots.
  text = shortened(item, w, 40);
  uint8_t* const closedImages[2] = {images[0], images[1]};
  const uint8_t* const closedColours[2] = {caption, caption};
  cellText(w, h, j, text, 43, y, closedImages, closedColours, 2);
}

// A long list: its state images shrink to one cell, and each cell is drawn from the item
// when a window shows it. The bodies and the caption colour are taken now, as a strip built
// now would have them.
bool buildOnDemandCells(Control& c, std::vector<std::u16string> items) {
  const int32_t w = c.width, h = c.height;
  const size_t cell3 = size_t(w) * size_t(h) * 3;
  // Holds the six bare bodies one after another, cell3 bytes each, so that one buffer can be moved
  // into the drawing function.
  std::vector<uint8_t> bodies(cell3 * 6);
  uint8_t* const bodyCells[6] = {&bodies[0],         &bodies[cell3],     &bodies[cell3 * 2],
                                 &bodies[cell3 * 3], &bodies[cell3 * 4], &bodies[cell3 * 5]};
  // The alpha plane does not depend on the item, so it is written straight into the control and
  // needs no redrawing later.
  comboCellBodies(bodyCells, c.alpha, w, h);
  uint8_t* const images[6] = {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn};
  for (int s = 0; s < 6; ++s) std::memcpy(images[s], bodyCells[s], cell3);
  // Copied by value, because the drawing function runs after this one has returned.
  std::array<uint8_t, 3> caption = {captionColour()[0], captionColour()[1], captionColour()[2]};
  // Must be read before the items are moved into the lambda below.
  const int32_t count = int32_t(items.size());
  return drawComboCellsOnDemand(
      c, count,
      [w, h, cell3, caption, bodies = std::move(bodies), items = std::move(items)](
          int32_t item, uint8_t* const cells[6]) {
        // The bare body is put back first, so the text of an item drawn earlier in the same cell
        // disappears.
        for (int s = 0; s < 6; ++s) std::memcpy(cells[s], bodies.data() + cell3 * size_t(s), cell3);
        const uint32_t saved = captionFont.colour;
        // The cell index is 0 because each pointer in cells already leads to a single cell; item
        // only selects the text.
        comboCellTexts(w, h, 0, items[size_t(item)], cells, caption.data());
        setFontColour(captionFont, saved);
      });
}

// Frees the state images and the alpha plane of a combo that drew its cells on demand (they
// are one cell large, too small for a strip).
void dropOnDemandImages(Control& c) {
  // A negative result means the combo keeps no cells on demand. Its images then stay attached for
  // allocateImages to reuse.
  if (comboCellsKept(c) < 0) return;
  uint8_t** images[6] = {&c.normalOff, &c.hoverOff, &c.pressedOff, &c.normalOn, &c.hoverOn, &c.pressedOn};
  for (uint8_t** image : images) {
    // Done before the free, so that no record of the image outlives its memory.
    forgetComboCellImage(*image);
    std::free(*image);
    *image = nullptr;
  }
  std::free(c.alpha);
  c.alpha = nullptr;
}

}  // namespace

namespace {

// Tells the observer a list's items, joined by '|'.
template <typename ItemOf>
void observeItems(const ControlList* list, int32_t id, int32_t count, ItemOf item) {
  if (!controlTextObserver.captionDrawn) return;
  std::u16string texts;
  // The separator goes before every item but the first. The observer gets the items as passed in,
  // not as shortened for the cells.
  for (int32_t j = 0; j < count; ++j) texts += (j ? u"|" : u"") + std::u16string(item(j));
  controlTextObserver.captionDrawn(list, id, texts);
}

// The combo's cells from item(j) for j < count (the closed and the open list images). Lists
// longer than kComboCellsDrawnAhead items draw their cells on demand.
template <typename ItemOf>
int32_t buildComboCells(ControlList* list, int32_t id, int32_t count, ItemOf item) {
  Control* c = controlById(list, id);
  // A count of zero or less returns before anything is dropped, so the combo's earlier images
  // remain.
  if (!c || count <= 0) return -1;
  // Must come before allocateImages, which keeps any image it finds: a one-cell image left over
  // from an on-demand list would be too small for the strip written below.
  dropOnDemandImages(*c);
  // A long list also needs a single column and a cell of at least 16 bytes. A 2 x 2 control has
  // only 12 and gets a full strip at any length.
  const bool onDemand = count > kComboCellsDrawnAhead && c->columns <= 1 &&
                        size_t(c->width) * size_t(c->height) * 3 >= 16;
  if (!allocateImages(*c, SixStates | AlphaPlane, onDemand ? 1 : count)) return -1;
  if (onDemand) {
    std::vector<std::u16string> items;
    // Running out of memory while copying the items is turned into the same -1 as a failed image
    // allocation.
    try {
      items.reserve(size_t(count));
      for (int32_t j = 0; j < count; ++j) items.push_back(item(j));
    } catch (const std::bad_alloc&) {
      return -1;
    }
    // Reported now, with every item, although the cells themselves are drawn later.
    observeItems(list, id, count, item);
    return buildOnDemandCells(*c, std::move(items)) ? 0 : -1;
  }
  const uint32_t saved = captionFont.colour;
  comboBodies(*c, count);
  uint8_t* const images[6] = {c->normalOff, c->hoverOff, c->pressedOff, c->normalOn, c->hoverOn, c->pressedOn};
  for (int32_t j = 0; j < count; ++j) comboCellTexts(c->width, c->height, j, item(j), images, captionColour());
  setFontColour(captionFont, saved);
  observeItems(list, id, count, item);
  return 0;
}

// The items of a "|"-separated list, each at most 255 characters; items past the list's end
// are empty.
std::vector<std::u16string> itemsOf(const char16_t* items, int32_t count) {
  // A negative count is raised to zero first, since as a size_t it would ask for an enormous list.
  std::vector<std::u16string> out(size_t(std::max(count, 0)));
  const char16_t* p = items;
  for (int32_t j = 0; p && j < count; ++j) {
    while (*p && *p != u'|') {
      // Characters past the 255th are dropped but still passed over, so the next item starts at
      // its own separator. "a||b" with a count of 4 gives "a", an empty item, "b" and another
      // empty item.
      if (out[size_t(j)].size() < 255) out[size_t(j)] += *p;
      ++p;
    }
    if (!*p) break;
    ++p;
  }
  return out;
}

}  // namespace

int32_t buildComboImages(ControlList* list, int32_t id, const char16_t* items, int32_t count) {
  if (count > kComboCellsDrawnAhead) {
    // Split once: a long list read item by item from its start would take quadratic time.
    const std::vector<std::u16string> split = itemsOf(items, count);
    return buildComboCells(list, id, count, [&split](int32_t j) { return split[size_t(j)]; });
  }
  // The lambda rereads the list from its start for each item, which is acceptable only because the
  // count is small here.
  return buildComboCells(list, id, count, [items](int32_t j) { return itemOf(items, j); });
}

int32_t buildComboImages(ControlList* list, int32_t id, const std::vector<std::u16string>& items) {
  // An empty vector gives a count of 0, which buildComboCells answers with -1. Longer items are
  // cut to 255 characters, the same limit as in the other overload.
  return buildComboCells(list, id, int32_t(items.size()), [&items](int32_t j) {
    return items[size_t(j)].size() > 255 ? items[size_t(j)].substr(0, 255) : items[size_t(j)];
  });
}

int32_t buildIconComboImages(int32_t id, const uint8_t* strip, int32_t count) {
  Control* c = controlById(mainControls, id);
  // Allocates a full strip whatever the count. The caller's strip, if given, must hold width x
  // height x count RGBA pixels in the same stacked layout.
  if (!c || count <= 0 || !allocateImages(*c, SixStates | AlphaPlane, count)) return -1;
  const uint32_t saved = captionFont.colour;
  comboBodies(*c, count);
  const int32_t w = c->width, h = c->height;
  const size_t cell3 = size_t(w) * size_t(h) * 3;
  const int32_t y = (h - fontHeight() - 5) / 2 + 1;
  for (int32_t j = 0; j < count; ++j) {
    char ascii[16];
    // Numbering starts at 1. The longest possible result, ten digits and a dot, fits the 16
    // characters with its end mark.
    std::snprintf(ascii, sizeof ascii, "%d.", j + 1);
    char16_t label[16] = {};
    for (int k = 0; ascii[k]; ++k) label[k] = char16_t(ascii[k]);
    // Right-aligned at column 30, so the dots of "9." and "10." line up: a label 12 pixels wide
    // starts at 18.
    const int32_t x = 30 - textWidth(label, captionFont);
    // Only the three list looks get a number; the closed looks in the off images show just the
    // strip's picture.
    const struct {
      uint8_t* image;
      const uint8_t* colour;
    } targets[3] = {{c->hoverOn, captionColour()}, {c->pressedOn, captionColour()}, {c->normalOn, darkCaption}};
    for (const auto& t : targets) {
      setFontColour(captionFont, packed(t.colour));
      drawTextIntoRgb(t.image + cell3 * size_t(j), w, label, captionFont, x, y, h);
    }
  }
  // Blended after the numbers, so an opaque strip pixel hides any part of a number beneath it.
  if (strip) {
    uint8_t* images[6] = {c->normalOff, c->hoverOff, c->pressedOff, c->normalOn, c->hoverOn, c->pressedOn};
    const size_t pixels = size_t(w) * size_t(h) * size_t(count);
    for (uint8_t* image : images)
      for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* s = strip + i * 4;
        for (int k = 0; k < 3; ++k) image[i * 3 + k] = layer(image[i * 3 + k], s[k], s[3]);
      }
  }
  setFontColour(captionFont, saved);
  return 0;
}

void setColourSwatch(ControlList* list, int32_t id, uint32_t colour, uint32_t flags) {
  Control* c = controlById(list, id);
  // Nothing is allocated here: with any of the three images missing, the call does nothing and
  // reports nothing.
  if (!c || !c->normalOff || !c->hoverOff || !c->pressedOff) return;
  const uint32_t a = colour >> 24, red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF,
                 blue = colour & 0xFF;
  uint8_t* images[3] = {c->normalOff, c->hoverOff, c->pressedOff};
  const uint8_t* frames[3] = {swatchFrameNormal, swatchFrameHover, swatchFramePressed};
  // Limited to 37 x 24, the part the frame and gloss are read for. Anything beyond it in a larger
  // control keeps its pixels.
  const int32_t w = c->width, areaW = std::min(37, w), areaH = std::min(24, c->height);
  for (int s = 0; s < 3; ++s) {
    for (int32_t r = 0; r < areaH; ++r)
      for (int32_t col = 0; col < areaW; ++col) {
        uint8_t* d = images[s] + (size_t(r) * size_t(w) + size_t(col)) * 3;
        if (flags & 1) {
          // Squares of 6 x 6 pixels alternate between 0 and 128: row 0, column 0 is 0, column 6 is
          // 128, and row 6, column 6 is 0 again.
          const uint8_t square = ((r / 6) + (col / 6)) % 2 ? 128 : 0;
          // Red 255 at alpha 128 over a 128 square gives (32640 + 16256) / 255 = 191. At alpha 0
          // only the checkerboard remains.
          d[0] = uint8_t((red * a + square * (255 - a)) / 255);
          d[1] = uint8_t((green * a + square * (255 - a)) / 255);
          d[2] = uint8_t((blue * a + square * (255 - a)) / 255);
        } else {
          // Without the flag the alpha is ignored, so even a fully transparent colour is shown
          // solid.
          d[0] = uint8_t(red);
          d[1] = uint8_t(green);
          d[2] = uint8_t(blue);
        }
        // The frame is blended first and the gloss over it. The cast gives both entries the same
        // pointer type, which a braced list in a range loop requires.
        for (const uint8_t* piece : {frames[s], static_cast<const uint8_t*>(swatchGloss)}) {
          const uint8_t* p = piece + (size_t(r) * 37 + size_t(col)) * 4;
          for (int k = 0; k < 3; ++k) d[k] = layer(d[k], p[k], p[3]);
        }
      }
  }
}

// ---- free functions -------------------------------------------------------------------------

namespace {

// Takes the field by reference so that it can be cleared: a later build then allocates afresh, and
// a repeated call cannot free the same memory twice.
void release(uint8_t*& image) {
  forgetComboCellImage(image);
  std::free(image);
  image = nullptr;
}

}  // namespace

// Releases the off images and the alpha plane only. A control that also has on images needs
// freeToggleImages, or they stay allocated.
void freeButtonImages(ControlList* list, int32_t id) {
  Control* c = controlById(list, id);
  if (!c) return;
  release(c->normalOff);
  release(c->hoverOff);
  release(c->pressedOff);
  release(c->alpha);
}

void freeToggleImages(ControlList* list, int32_t id) {
  Control* c = controlById(list, id);
  if (!c) return;
  freeButtonImages(list, id);
  release(c->normalOn);
  release(c->hoverOn);
  release(c->pressedOn);
}

void freeControlImages(ControlList* list, int32_t id) {
  Control* c = controlById(list, id);
  if (!c) return;
  freeToggleImages(list, id);
  // Released with std::free, so the table must come from malloc or calloc, not from new. The
  // control itself stays in the list and can have its images built again.
  std::free(c->valueTable);
  c->valueTable = nullptr;
}
