// The font requester.
#include "dialogs/font_requester.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <vector>

#include "dialogs/colour_requester.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/paths.h"
#include "platform/text.h"

// The size at which drawFontPreview last drew its sample, 36 at most; 0 when the font could not be
// opened.
int32_t lastFontPreviewSize = 0;

namespace {

// Eleven rows of 20 fill the list's height of 220.
constexpr int32_t fontDialogWidth = 388, fontListWidth = 328, fontRowHeight = 20;
// The three colour labels use idColourLabels + 0 to 2, so 300 to 302 are taken.
enum : int32_t {
  idFontOk = 100, idFontCancel = 101, idTextColour = 102, idBorder = 103, idBorderColour = 104,
  idScroll = 200, idUp = 201, idDown = 202, idRows = 203, idColourLabels = 300, idFontTitle = 1000
};
// The list and preview text colours: light on this skin's dark list background.
constexpr uint32_t fontRowText = 0xE0E0E0, selectedFontRowText = 0x202020;
constexpr uint8_t previewInk[3] = {235, 235, 235};

// State of the open requester, at file scope because drawFontList also serves as the scroll bar's
// callback and takes no arguments. The colours and the border switch are working copies that reach
// the project only on OK. A null list means that no requester is open, and the list and preview
// drawing then return at once.
struct OpenFontRequester {
  ControlList* list = nullptr;
  int32_t x = 0, y = 0, height = 0;
  bool withColours = false;
  uint32_t textColour = 0, borderColour = 0;
  int32_t borderOn = 0;
};
OpenFontRequester openFontRequester;

FT_Library library() {
  static FT_Library lib = nullptr;
  static bool tried = false;
  // Initialisation is tried once; after a failure the null library is remembered and previews stay
  // empty.
  if (!tried) {
    tried = true;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  return lib;
}

const FontFaceEntry* entryAt(int32_t index) {
  const FontFaceEntry* e = fontFaces;
  for (int32_t i = 0; e && i < index; ++i) e = e->next;
  // Without this test a negative index would return the first font, since the loop does not run
  // for it. An index past the end gives null.
  return index >= 0 ? e : nullptr;
}

// Finds the text style of the current point in the current slot, or style 0 when there is no such
// point. The result refers into projectSettings, so writing through it changes the project.
FontStyle& currentTextStyle() {
  const int32_t slot = std::clamp(projectSettings.currentSlot, 0, kSlotCount - 1);
  const int32_t point = projectSettings.currentPoint[slot];
  int32_t style = 0;
  if (point >= 0 && point < kMaxPoints && waypoints[slot][point])
    style = waypoints[slot][point]->stopoverTextStyle;
  return projectSettings.fontStyles[std::clamp(style, 0, 9)];
}

// Blends a coverage bitmap in the preview ink into the main window, cut to the preview box.
void blendGlyph(const FT_Bitmap& bitmap, int32_t left, int32_t top) {
  GuiWindow* w = mainWindow;
  // This box lies 4 pixels inside the preview's frame, which drawFontDialog draws at (14, 279)
  // with 356 x 80.
  const int32_t boxX = openFontRequester.x + 18, boxY = openFontRequester.y + 283, boxW = 348,
                boxH = 72;
  for (int32_t row = 0; row < int32_t(bitmap.rows); ++row)
    for (int32_t col = 0; col < int32_t(bitmap.width); ++col) {
      const int32_t px = left + col, py = top + row;
      if (px < boxX || py < boxY || px >= boxX + boxW || py >= boxY + boxH) continue;
      if (px >= w->clientWidth || py >= w->clientHeight) continue;
      // Rows are pitch bytes apart, which can be more than the bitmap's width. Each byte is a
      // coverage from 0 to 255, and 0 leaves the background as it is.
      const uint32_t a = bitmap.buffer[row * bitmap.pitch + col];
      if (!a) continue;
      uint32_t& d = w->pixels[size_t(py) * w->stride + px];
      const uint32_t r = blendChannel(previewInk[0], d >> 16 & 0xFF, a);
      const uint32_t g = blendChannel(previewInk[1], d >> 8 & 0xFF, a);
      const uint32_t b = blendChannel(previewInk[2], d & 0xFF, a);
      d = r << 16 | g << 8 | b;
    }
}

}  // namespace

// The name only selects among the installed font files and is not joined to a folder itself. The
// comparison is exact, letter case included, and an empty result means that no such font was
// found.
std::string fontFilePath(const std::u16string& fileName) {
  const std::string name = platform::utf16ToUtf8(fileName);
  if (name.empty() || !platform::isSafeChildName(name)) return std::string();
  for (const SystemFontFile& f : systemFontFiles())
    if (platform::fileNameOf(f.path) == name) return f.path;
  return std::string();
}

void drawFontPreview(const char16_t* fileName) {
  if (!openFontRequester.list || !mainWindow) return;
  // Cleared before the font is looked up, so a font that cannot be opened leaves an empty box and
  // not the sample of the one before.
  fillRect(mainWindow, openFontRequester.x + 18, openFontRequester.y + 283, 348, 72,
           listFillColour[0], listFillColour[1], listFillColour[2]);
  invalidateWindowRect(mainWindow, openFontRequester.x + 18, openFontRequester.y + 283, 348, 72);
  lastFontPreviewSize = 0;
  const std::string path = fileName ? fontFilePath(fileName) : std::string();
  FT_Face face = nullptr;
  // The face is opened last in this chain, so there is nothing to free on this return.
  if (path.empty() || !library() || FT_New_Face(library(), path.c_str(), 0, &face) != 0) return;
  const char16_t preview[] = u"ABC abc 123";
  struct Placed {
    FT_Glyph glyph;
    int32_t pen;
  };
  // The sample is laid out at 36 and shrunk by a third until it fits: 36, 24, 16, 10, 6, 4, 2, 1.
  // Size 1 is accepted whatever its extent, because the next step would be 0.
  for (int32_t size = 36;; size = size * 2 / 3) {
    std::vector<Placed> glyphs;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel.
    FT_Set_Char_Size(face, size * 64, size * 64, 72, 72);
    int32_t pen = 0;
    FT_UInt previous = 0;
    for (const char16_t* c = preview; *c; ++c) {
      const FT_UInt index = FT_Get_Char_Index(face, *c);
      // Kerning needs a glyph on both sides; index 0 stands for the first character or one the
      // font lacks.
      if (FT_HAS_KERNING(face) && previous && index) {
        FT_Vector kerning;
        if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
          pen += int32_t(kerning.x >> 6);
      }
      if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
      FT_Glyph glyph;
      if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
      glyphs.push_back({glyph, pen});
      // Advances come in 64ths of a pixel, so the shift keeps whole pixels.
      pen += int32_t(face->glyph->advance.x >> 6);
      previous = index;
    }
    // The bounds start inverted so that the first glyph replaces them all.
    int32_t xMin = 32000, yMin = 32000, xMax = -32000, yMax = -32000;
    for (const Placed& p : glyphs) {
      FT_BBox box;
      FT_Glyph_Get_CBox(p.glyph, FT_GLYPH_BBOX_PIXELS, &box);
      xMin = std::min(xMin, int32_t(box.xMin) + p.pen);
      xMax = std::max(xMax, int32_t(box.xMax) + p.pen);
      yMin = std::min(yMin, int32_t(box.yMin));
      yMax = std::max(yMax, int32_t(box.yMax));
    }
    // With no glyph loaded the extent becomes 0, which counts as fitting, so the loop ends with
    // nothing drawn.
    if (glyphs.empty() || xMax < xMin) xMin = yMin = xMax = yMax = 0;
    const int32_t width = xMax - xMin, height = yMax - yMin;
    const bool fits = (width < fontListWidth + 12 && height < 64) || size <= 1;
    if (fits) {
      lastFontPreviewSize = size;
      for (Placed& p : glyphs) {
        // On success the outline glyph is destroyed and p.glyph becomes the bitmap glyph, hence
        // the loop by reference. The release below then frees whichever of the two is held.
        if (FT_Glyph_To_Bitmap(&p.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
          const FT_BitmapGlyph b = reinterpret_cast<FT_BitmapGlyph>(p.glyph);
          // Centres the sample in the 356 x 80 frame: a width of 200 leaves 78 on the left.
          // FreeType measures upwards from the baseline, so yMax - b->top turns a glyph's top into
          // rows below the highest one.
          blendGlyph(b->bitmap, openFontRequester.x + 14 + (356 - width) / 2 + p.pen + b->left,
                     openFontRequester.y + 279 + (80 - height) / 2 + yMax - b->top);
        }
      }
    }
    // Runs for sizes that did not fit as well, before the next attempt loads its own glyphs.
    for (Placed& p : glyphs) FT_Done_Glyph(p.glyph);
    if (fits) break;
  }
  FT_Done_Face(face);
}

void drawFontList() {
  if (!openFontRequester.list || !mainWindow || fontFaceCount <= 0) return;
  const int32_t x = openFontRequester.x, y = openFontRequester.y;
  fillRect(mainWindow, x + 18, y + 49, 320, 220, listFillColour[0], listFillColour[1],
           listFillColour[2]);
  invalidateWindowRect(mainWindow, x + 18, y + 49, 320, 220);
  // The scroll position is the index of the selected font, which always stands in the middle row,
  // 5; scrolling moves the list beneath it.
  const int32_t p = scrollPositionOf(openFontRequester.list, idScroll);
  int32_t index = std::max(0, p - 5);
  const FontFaceEntry* e = entryAt(index);
  const uint32_t savedColour = captionFont.colour;
  // Near the start the upper rows stay blank: position 2 starts with font 0 in row 3, so font 2
  // lands in row 5. Position 8 starts with font 3 in row 0.
  for (int32_t row = std::max(0, 5 - p); e && row <= 10; ++row, e = e->next) {
    if (row == 5) fillRect(mainWindow, x + 18, y + 149, 320, 20, 154, 151, 152);
    setFontColour(captionFont, row == 5 ? selectedFontRowText : fontRowText);
    drawText(mainWindow, e->displayName, captionFont, x + 28, y + 54 + fontRowHeight * row);
  }
  // captionFont is shared with other captions, so its colour is put back.
  setFontColour(captionFont, savedColour);
  const FontFaceEntry* selected = entryAt(p);
  // The preview follows the selection, so each redraw of the list renders it again.
  drawFontPreview(selected ? selected->fileName : nullptr);
}

namespace {

// Used when the requester opens and again after a colour requester has covered it. Panels and
// frames come first, since the captions, controls and rows lie on top of them.
void drawFontDialog() {
  const int32_t x = openFontRequester.x, y = openFontRequester.y, h = openFontRequester.height;
  drawInnerPanel(x + 10, y + 41, 366, 324);
  drawInnerPanel(x + 177, y + h - 45, 199, 32);
  drawListBox(x + 14, y + 45, 328, 228);
  drawListBox(x + 14, y + 279, 356, 80);
  if (openFontRequester.withColours) {
    const uint8_t* panel = panelColour();
    drawGroupBox(x + 10, y + 369, 366, 108, panel[0], panel[1], panel[2]);
    for (int32_t i = 0; i < 3; ++i)
      drawCaption(mainWindow, openFontRequester.list, idColourLabels + i, textOf(273 + 2 * i),
                  valueFont);
    drawText(mainWindow, textOf(txt::ColorSettings), captionFont, x + 20, y + 376);
  }
  drawCaption(mainWindow, openFontRequester.list, idFontTitle, textOf(txt::ChooseFont), titleFont);
  for (int32_t id : {idFontOk, idFontCancel, idUp, idDown})
    drawControlImage(mainWindow, openFontRequester.list, id);
  drawControls(openFontRequester.list);
  drawFontList();
}

}  // namespace

const FontFaceEntry* chooseFont(const char16_t* currentFontFile, int32_t withColours,
                                int32_t areaWidth, int32_t areaHeight) {
  pushOverlay();
  hidePreviewWindow();
  // Kept before the flag is set below, so that closing restores the state of a dialog underneath.
  const int32_t savedModal = modalDialogOpen;
  const int32_t count = fontFaceCount;
  openFontRequester = OpenFontRequester();
  openFontRequester.withColours = withColours == 1;
  openFontRequester.height = openFontRequester.withColours ? 526 : 414;
  int32_t x = std::max(dialogX(areaWidth, fontDialogWidth), 0);
  int32_t y = std::max(dialogY(areaHeight, openFontRequester.height), 0);
  // dialogX adds the layout origin, which can push a centred dialog over the right edge. With an
  // area of 400 and an origin of 20, x is 26 and is pulled back to 12.
  if (x + fontDialogWidth >= areaWidth) x = areaWidth - fontDialogWidth;
  if (y + openFontRequester.height >= areaHeight) y = areaHeight - openFontRequester.height;
  openFontRequester.x = x;
  openFontRequester.y = y;
  const int32_t h = openFontRequester.height;

  ControlList* list = mainWindow ? newControlList(20) : nullptr;
  int32_t result = -2;
  // The one way out, also when no list could be made, so that the overlay pushed above is popped
  // again. The scroll position is read before the list is freed.
  auto close = [&]() -> const FontFaceEntry* {
    if (list) {
      // Only images built for this dialog are freed; the arrow buttons show the skin's shared
      // pictures.
      freeButtonImages(list, idFontOk);
      freeButtonImages(list, idFontCancel);
      if (openFontRequester.withColours) {
        freeToggleImages(list, idBorder);
        freeButtonImages(list, idTextColour);
        freeButtonImages(list, idBorderColour);
      }
    }
    const int32_t selected = list && result == 0 ? scrollPositionOf(list, idScroll) : -1;
    freeControlList(list);
    openFontRequester = OpenFontRequester();
    showPreviewWindow();
    modalDialogOpen = savedModal;
    popDialogOverlay(0);
    // Points into the fontFaces list and is no copy. Cancel, a quit and a failed start all give
    // null.
    return result == 0 && selected < count ? entryAt(selected) : nullptr;
  };
  if (!list) {
    showButtonInitError();
    return close();
  }
  openFontRequester.list = list;
  addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idFontTitle);
  addButton(list, x + 183, y + h - 41, 93, 24, Fade, idFontOk, nullptr, nullptr, nullptr, nullptr);
  addButton(list, x + 277, y + h - 41, 93, 24, Fade, idFontCancel, nullptr, nullptr, nullptr,
            nullptr);
  // The first font is selected when no current file is given or it is not in the list.
  int32_t selected = 0;
  if (currentFontFile) {
    const FontFaceEntry* e = fontFaces;
    for (int32_t i = 0; e && i < count; ++i, e = e->next)
      if (std::u16string(e->fileName) == currentFontFile) {
        selected = i;
        break;
      }
  }
  uint8_t* thumb[6] = {scrollThumbTop,      scrollThumbMiddle,      scrollThumbBottom,
                       scrollThumbTopAlpha, scrollThumbMiddleAlpha, scrollThumbBottomAlpha};
  // The total is count + 10 because ten of the eleven visible rows surround the selected one. The
  // highest position, total - 11, is then the last font: 30 fonts give a total of 40 and a last
  // position of 29.
  addScrollBar(list, x + 350, y + 68, 10, 182, 0, idScroll, selected, count + 10, 11, 12, 1, thumb,
               drawFontList);
  addButton(list, x + 342, y + 45, 28, 18, Fade, idUp, arrowUp[0], arrowUp[1], arrowUp[2], nullptr);
  addButton(list, x + 342, y + 255, 28, 18, Fade, idDown, arrowDown[0], arrowDown[1], arrowDown[2],
            nullptr);
  addArea(list, x + 18, y + 49, fontListWidth, 220, 0, idRows);
  // The caption images are built for a control found by its id, so the button has to be in the
  // list first.
  buildCaptionButtonImages(list, idFontOk, textOf(txt::Ok_64));
  buildCaptionButtonImages(list, idFontCancel, textOf(txt::Cancel_65));
  if (openFontRequester.withColours) {
    const FontStyle& style = currentTextStyle();
    openFontRequester.textColour = style.fontColor;
    openFontRequester.borderColour = style.borderColor;
    openFontRequester.borderOn = style.borderOn;
    addButton(list, x + 155, y + 393, 215, 24, Fade, idTextColour, nullptr, nullptr, nullptr, nullptr);
    uint8_t* none[6] = {};
    addToggle(list, x + 155, y + 421, 215, 24, Fade, idBorder, openFontRequester.borderOn == 1 ? 1 : 0, none, nullptr);
    addButton(list, x + 155, y + 449, 215, 24, Fade, idBorderColour, nullptr, nullptr, nullptr,
              nullptr);
    for (int32_t i = 0; i < 3; ++i)
      addLabel(list, x, y + 395 + 28 * i, 150, 23, TextRight, idColourLabels + i);
    buildTwoCaptionToggleImages(list, idBorder, textOf(txt::Off_83), textOf(txt::On_82), nullptr);
    buildSideIconButtonImages(list, idTextColour, textOf(txt::ChooseColor));
    buildSideIconButtonImages(list, idBorderColour, textOf(txt::ChooseColor));
    setColourSwatch(list, idTextColour, openFontRequester.textColour, 0);
    setColourSwatch(list, idBorderColour, openFontRequester.borderColour, 1);
    // The border colour can be chosen only while the border is on; the toggle's release below
    // keeps this in step.
    if (openFontRequester.borderOn != 1) setControlDisabled(list, idBorderColour, 1);
    for (int32_t id : {idTextColour, idBorder, idBorderColour}) showControl(list, id, 1);
  }
  for (int32_t id : {idFontOk, idFontCancel, idScroll, idUp, idDown, idRows})
    showControl(list, id, 1);
  drawDialogPanel(x, y, fontDialogWidth, h);
  modalDialogOpen = 1;
  drawFontDialog();
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::FontRequester, list);

  DialogLoop loop;
  // Timer ticks still render the view but do not flush the window; the release handler flushes it
  // after each event.
  loop.wait.flushOnTimer = false;
  DialogEvents events;
  events.released = [&](const Control& c, const GuiEvent& event) {
    const int32_t position = scrollPositionOf(list, idScroll);
    const int32_t total = scrollTotalOf(list, idScroll);
    if (c.kind == Button) {
      switch (c.id) {
        case idFontOk:
          if (openFontRequester.withColours) {
            // The style is looked up again and the working copies are written to it; on Cancel the
            // project keeps its old values.
            FontStyle& style = currentTextStyle();
            style.borderOn = uint8_t(openFontRequester.borderOn);
            style.borderColor = openFontRequester.borderColour;
            style.fontColor = openFontRequester.textColour;
          }
          result = 0;
          break;
        case idFontCancel: result = 1; break;
        case idTextColour:
        case idBorderColour: {
          const bool text = c.id == idTextColour;
          // Refers to the working copy, so the colour requester changes it in place.
          uint32_t& colour = text ? openFontRequester.textColour : openFontRequester.borderColour;
          const OpenFontRequester mine = openFontRequester;
          chooseColor(&colour, text ? 0 : 1, mainWindow->clientWidth, mainWindow->clientHeight);
          // drawFontList draws nothing while this pointer is null, so it is put back before the
          // redraw.
          openFontRequester.list = mine.list;
          setColourSwatch(list, c.id, colour, text ? 0 : 1);
          drawFontDialog();
          break;
        }
        case idUp:
          if (position > 0) setScrollPosition(list, idScroll, position - 1);
          drawFontList();
          break;
        case idDown:
          // Stops at the last font: with 30 fonts and a total of 40, position 28 may still step
          // and 29 may not.
          if (position + 11 < total) setScrollPosition(list, idScroll, position + 1);
          drawFontList();
          break;
        default: break;
      }
    } else if (c.kind == Toggle && c.id == idBorder) {
      openFontRequester.borderOn = controlValueOf(list, idBorder);
      setControlDisabled(list, idBorderColour, openFontRequester.borderOn == 1 ? 0 : 1);
    } else if (c.id == idRows) {
      const int32_t dx = event.x - x, dy = event.y - y;
      if (dx >= 18 && dx <= 345 && dy >= 49 && dy <= 268) {
        // The distance of the clicked row from the middle row moves the selection: at position 10,
        // a click 170 below the dialog's top hits row 6 and selects font 11.
        int32_t next = position + (dy - 49) / fontRowHeight - 5;
        if (next < 0) next = 0;
        // A click on a blank row below the last font selects the last font: with a total of 40, 31
        // becomes 29.
        if (next + 10 >= total) next = total - 11;
        setScrollPosition(list, idScroll, next);
      }
      drawFontList();
    }
    flushWindow(mainWindow);
  };
  // Returns with 0 for OK, 1 for Cancel or the loop's quit result; close gives a font only for 0.
  runDialogLoop(list, result, loop, events);
  return close();
}
