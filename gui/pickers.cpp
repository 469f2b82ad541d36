// Pop-up pickers and text editing.
#include "gui/pickers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/combo_cells.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/pixel_drawing.h"
#include "gui/selection_list_dialog.h"
#include "platform/clipboard.h"
#include "platform/hook_registry.h"
#include "platform/keys.h"
#include "platform/x11_window.h"

// Runs the modal pop-ups and the text editor of a window: each entry point takes window messages
// in its own loop and returns when the user has finished or no more messages come. The three grid
// pop-ups share one sequence: save the covered pixels, show the overlay, draw, let pickCell follow
// the pointer, close the overlay, restore and flush. The result is left in the control (selected,
// or text and total) or in the owner's PickerDescription. The editor also reports through the
// window's pendingFocus, pressedControl and replayPress. This undo buffer is shared by all fields,
// so it holds the text of the latest edit.
char16_t textFieldUndo[textFieldUndoSize] = {};

namespace {


// The pixels (and optionally the background) of a rectangle, cut to the window, kept while a
// pop-up covers them.
struct SavedPixels {
  // x1 and y1 are exclusive. The rectangle is stored already cut to the window, so copy needs no
  // bounds checks.
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<uint32_t> pixels, background;
  // Returns false when memory runs out. The callers then return before they have drawn anything,
  // since without the copy the pop-up could not be removed again.
  bool save(GuiWindow* w, int32_t x, int32_t y, int32_t width, int32_t height, bool withBackground) {
    x0 = std::max(x, 0);
    y0 = std::max(y, 0);
    // The outer max keeps the size from going negative. In a window 800 wide, x = 900 with width
    // 50 gives x0 = 900 and x1 = max(800, 900) = 900, so nothing is saved.
    x1 = std::max(std::min(x + width, w->clientWidth), x0);
    y1 = std::max(std::min(y + height, w->clientHeight), y0);
    size_t n = size_t(x1 - x0) * size_t(y1 - y0);
    try {
      pixels.resize(n);
      // An empty background vector is the sign for copy to leave the window's background alone.
      if (withBackground && w->background) background.resize(n);
    } catch (...) {
      return false;
    }
    copy(w, false);
    return true;
  }
  // false: window -> saved copy; true: saved copy -> window.
  void copy(GuiWindow* w, bool restore) {
    // k runs through both vectors in the same row order for saving and restoring, so an entry goes
    // back to the pixel it came from.
    size_t k = 0;
    for (int32_t y = y0; y < y1; ++y) {
      for (int32_t x = x0; x < x1; ++x, ++k) {
        uint32_t& p = w->pixels[size_t(y) * size_t(w->stride) + size_t(x)];
        // Pixel rows are stride words apart but background rows are clientWidth words apart, so
        // the two buffers need separate indexes.
        uint32_t* b = w->background && !background.empty()
                          ? &w->background[size_t(y) * size_t(w->clientWidth) + size_t(x)]
                          : nullptr;
        if (restore) {
          p = pixels[k];
          if (b) *b = background[k];
        } else {
          pixels[k] = p;
          if (b) background[k] = *b;
        }
      }
    }
  }
  void restore(GuiWindow* w) {
    copy(w, true);
    invalidateWindowRect(w, x0, y0, x1 - x0, y1 - y0);
  }
};

// While a pop-up is open, its rectangle is also shown above the window's child windows: the
// 3D view is a child window and would hide every part of the pop-up that lies over it.
struct PopupOverlay {
  GuiWindow* window;
  PopupOverlay(GuiWindow* w, const SavedPixels& area) : window(w) {
    // Takes the rectangle as SavedPixels cut it, so save must have run before the overlay is made.
    platform::showNativeOverlay(w->nativeWindow, area.x0, area.y0, area.x1 - area.x0,
                                area.y1 - area.y0);
  }
  void close() {
    if (window) platform::hideNativeOverlay(window->nativeWindow);
    // Clearing the pointer makes a second close do nothing: the pop-ups close by hand before they
    // restore the pixels, and the destructor then calls close again.
    window = nullptr;
  }
  ~PopupOverlay() { close(); }
  // A copy's destructor would hide the overlay while the original still needs it.
  PopupOverlay(const PopupOverlay&) = delete;
  PopupOverlay& operator=(const PopupOverlay&) = delete;
};

// Copies cell `cell` of a sheet of columns x rows cells (each width x height, RGB) opaque to
// (x, y) of the window.
void drawCell(GuiWindow* w, const uint8_t* sheet, int32_t columns, int32_t cell, int32_t width,
              int32_t height, int32_t x, int32_t y) {
  if (!sheet || columns <= 0) return;
  const int32_t rowLength = columns * width;
  // Cells are numbered row by row. In a sheet of 4 columns, cell 6 is in column 2 of row 1, so it
  // starts at sx = 2 * width, sy = height.
  const int32_t sx = (cell % columns) * width, sy = (cell / columns) * height;
  for (int32_t row = 0; row < height; ++row) {
    int32_t py = y + row;
    if (py < 0 || py >= w->clientHeight) continue;
    for (int32_t col = 0; col < width; ++col) {
      int32_t px = x + col;
      if (px < 0 || px >= w->clientWidth) continue;
      // Sheet rows are packed, 3 bytes per pixel with no padding. The bytes are swapped from RGB
      // to the window's blue, green, red order, and the fourth byte is left as it is.
      const uint8_t* s = sheet + (size_t(sy + row) * size_t(rowLength) + size_t(sx + col)) * 3;
      auto* d = reinterpret_cast<uint8_t*>(&w->pixels[size_t(py) * size_t(w->stride) + size_t(px)]);
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  }
}

// The cell of a grid at (left, top) under the pointer, -1 outside.
int32_t cellUnder(GuiWindow* w, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t columns, int32_t rows) {
  int32_t px = w->pointerX, py = w->pointerY;
  if (width <= 0 || height <= 0) return -1;
  // The right and bottom edges are exclusive, which keeps the column below columns and the row
  // below rows in the division that follows.
  if (px < left || py < top || px >= left + columns * width || py >= top + rows * height) return -1;
  // For a grid at (10, 10) with 20 x 10 cells in 3 columns, a pointer at (35, 25) is in row 1,
  // column 1, which is cell 4.
  return ((py - top) / height) * columns + (px - left) / width;
}

bool pointerUnset(GuiWindow* w) { return w->pointerX == -1 && w->pointerY == -1; }

// The hit tests read pointerX and pointerY, so the message loops call this after each message and
// before any test.
void copyPointerPosition(GuiWindow* w) {
  w->pointerX = w->pointerX16;
  w->pointerY = w->pointerY16;
}

// Places a grid so that cell `selected` lies over (x, y), inside the client area.
void placeGrid(GuiWindow* w, int32_t x, int32_t y, int32_t width, int32_t height, int32_t columns,
               int32_t selected, int32_t frame, int32_t gridWidth, int32_t gridHeight,
               int32_t& left, int32_t& top) {
  // A negative selection is placed as cell 0. columns must be at least 1, because it divides here.
  int32_t s = std::max(selected, 0);
  // With x = 100, cells 40 wide, 3 columns and cell 4 selected, the cell is in column 1, so left
  // is 60. The max leaves room for the frame at the near edge; the far edge is applied afterwards
  // and wins if both cannot hold.
  left = std::max(x - width * (s % columns), frame);
  top = std::max(y - height * (s / columns), frame);
  if (top + frame + gridHeight >= w->clientHeight) top = w->clientHeight - frame - gridHeight;
  if (left + frame + gridWidth >= w->clientWidth) left = w->clientWidth - frame - gridWidth;
}

// True when all eight frame pieces are there; a frame is drawn only from a full set.
bool allPieces(const uint8_t* const pieces[8]) {
  bool all = true;
  for (int i = 0; i < 8; ++i) all = all && pieces[i];
  return all;
}

// Where a pop-up grid of cells lies on the window.
struct GridPlace {
  // left and top are the corner of the first cell, inside any frame.
  int32_t left, top, cellWidth, cellHeight, columns, rows;
};

// Differs from -1 so that openCombo can tell a cancel from a release outside the grid; cell
// numbers start at 0.
const int32_t pickCancelled = -2;

// Follows the pointer over a shown grid until the left button is released: the cell under the
// pointer then, -1 outside the grid, or pickCancelled when the right button ends the pick.
// `hovered` follows the pointer and drawCells shows it each time the pointer moves. With
// skipOpeningRelease, the release of the click that opened the grid does not pick.
template <typename DrawCells>
int32_t pickCell(GuiWindow* w, const GridPlace& g, int32_t& hovered, DrawCells drawCells,
                 bool skipOpeningRelease, bool rightCancels) {
  auto under = [&] {
    return cellUnder(w, g.left, g.top, g.cellWidth, g.cellHeight, g.columns, g.rows);
  };
  // With no known pointer position the first drawing of the cells waits for a mouse move.
  if (!pointerUnset(w)) {
    hovered = under();
    drawCells();
  }
  // Remembering the position avoids a redraw of the whole grid for a move message that does not
  // change it.
  int32_t lastX = w->pointerX, lastY = w->pointerY;
  bool openingReleaseSeen = !skipOpeningRelease;
  while (takeWindowMessage(w)) {
    copyPointerPosition(w);
    if (w->lastKind == EventMouseMove && (w->pointerX != lastX || w->pointerY != lastY)) {
      lastX = w->pointerX;
      lastY = w->pointerY;
      hovered = under();
      drawCells();
    } else if (w->lastKind == EventLeftUp) {
      // The first left release is swallowed wherever the pointer is, so the pop-up stays open
      // after the opening click and a later click picks.
      if (!openingReleaseSeen) {
        openingReleaseSeen = true;
        continue;
      }
      hovered = under();
      return hovered;
    } else if (rightCancels && w->lastKind == EventRightUp) {
      return pickCancelled;
    }
  }
  // Messages ran out: this reads as a release outside the grid, so the callers keep the old
  // selection.
  return -1;
}

// ---- text editing --------------------------------------------------------------------------

int32_t fieldLength(const Control& c) {
  // The scan stops at the capacity too, so a text without a terminator is not read past its array.
  int32_t n = 0;
  while (n < c.capacity && c.text[n]) ++n;
  return n;
}

void placeCaret(GuiWindow* w, Control& c) {
  int32_t caret = 0, width = 0;
  for (int32_t k = 0; k < c.capacity && c.text[k]; ++k) {
    int32_t charWidth = textWidthN(c.text + k, *c.font, 1);
    // The caret goes before the first character whose middle lies right of the pointer. With three
    // characters 10 wide from x = 100, a pointer at 116 is past the middles 105 and 115 but not
    // 125, so the caret becomes 2. A pointer beyond the text gives the end.
    if (w->pointerX < c.x + width + charWidth / 2) break;
    width += charWidth;
    caret = k + 1;
  }
  // In a text field, total holds the caret's index into the text.
  c.total = caret;
}

bool passesFilter(const Control& c, char16_t ch) {
  // DigitsOnly is tested first, so it wins over DigitsAndPoint when both flags are set.
  if (c.flags & DigitsOnly) return ch >= u'0' && ch <= u'9';
  if (c.flags & DigitsAndPoint) return (ch >= u'0' && ch <= u'9') || ch == u'.';
  return true;
}

struct Caret {
  bool shown = false;
  // Timer messages since the last toggle. The toggle comes when the count has reached 10, so on
  // the eleventh message.
  int32_t ticks = 0;
};

void toggleCaret(GuiWindow* w, const Control& c, Caret& caret) {
  // The caret's x is measured from the character at position. The clamp keeps the count passed to
  // textWidthN from going negative when position lies beyond the caret.
  int32_t from = std::clamp(c.position, 0, c.total);
  int32_t x = c.x + textWidthN(c.text + from, *c.font, c.total - from);
  int32_t y = c.y + (c.height - c.font->height) / 2;
  for (int32_t column = x; column <= x + 1; ++column) {
    if (column < 0 || column >= w->clientWidth) continue;
    for (int32_t row = y; row < y + c.font->height; ++row) {
      if (row < 0 || row >= w->clientHeight) continue;
      // Inverting the colour bits is its own undo: a second toggle at the same place removes the
      // caret. The text and caret index must therefore not change between toggles without a redraw
      // of the field.
      w->pixels[size_t(row) * size_t(w->stride) + size_t(column)] ^= 0x00FFFFFFu;
    }
    invalidateWindowRect(w, column, y, 1, c.font->height);
  }
  flushWindow(w);
  caret.shown = !caret.shown;
}

}  // namespace

// A replacement returns the chosen item's index, or a negative value to leave the selection
// unchanged.
int32_t (*selectionDialogHook)(const Control& combo, int32_t areaWidth,
                               int32_t areaHeight) = selectionDialog;

void openCombo(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  const int32_t columns = std::max(c.columns, 1), rows = std::max(c.rows, 0);
  const int32_t gridWidth = columns * c.width, gridHeight = rows * c.height, f = c.extent;
  const int32_t s0 = c.selected;
  // The grid and its frame do not fit the window's height, so the list dialog takes over. The loop
  // first uses up the release of the opening click, so that it is not left over for the dialog.
  if (w->clientHeight < gridHeight + 2 * f) {
    while (takeWindowMessage(w)) {
      if (w->lastKind == EventLeftUp || w->lastKind == EventRightUp) break;
    }
    // The wait may also have ended because the toolkit is quitting; no dialog is opened then.
    if (toolkitQuitRequested()) return;
    int32_t r = selectionDialogHook(c, w->clientWidth, w->clientHeight);
    if (r >= 0) c.selected = r;
    return;
  }
  if (!c.normalOn || !c.hoverOn || !c.pressedOn || rows == 0) return;
  int32_t left, top;
  placeGrid(w, c.x, c.y, c.width, c.height, columns, s0, f, gridWidth, gridHeight, left, top);
  const int32_t boxX = left - f, boxY = top - f, boxW = gridWidth + 2 * f, boxH = gridHeight + 2 * f;
  SavedPixels saved;
  // The background is saved as well, because the step below overwrites it with what the screen
  // shows; restore puts both back.
  if (!saved.save(w, boxX, boxY, boxW, boxH, true)) return;
  // The panel blends over what the screen showed there, not over the plain background.
  if (w->background) {
    for (int32_t y = saved.y0; y < saved.y1; ++y)
      std::memcpy(w->background + size_t(y) * size_t(w->clientWidth) + size_t(saved.x0),
                  w->pixels + size_t(y) * size_t(w->stride) + size_t(saved.x0),
                  size_t(saved.x1 - saved.x0) * sizeof(uint32_t));
  }
  PopupOverlay overlay(w, saved);
  const bool havePieces = allPieces(c.framePieces);
  int32_t hovered = -1;
  auto drawCells = [&]() {
    for (int32_t cell = 0; cell < columns * rows; ++cell) {
      // The selected cell keeps its pressed look even while the pointer is over it.
      const uint8_t* sheet = cell == c.selected ? c.pressedOn : cell == hovered ? c.hoverOn : c.normalOn;
      const int32_t x = left + (cell % columns) * c.width, y = top + (cell / columns) * c.height;
      const uint8_t* drawn = nullptr;
      // Such a cell comes as a picture of its own, so it is drawn as a sheet of one column and one
      // cell. If drawn is still null, drawCell leaves the panel showing there.
      if (onDemandComboCell(c, sheet, cell, drawn)) {
        drawCell(w, drawn, 1, 0, c.width, c.height, x, y);
        continue;
      }
      drawCell(w, sheet, columns, cell, c.width, c.height, x, y);
    }
    invalidateWindowRect(w, boxX, boxY, boxW, boxH);
    flushWindow(w);
  };
  // Target 1 draws into the pixels alone, so the background keeps the screen copy that the panel
  // blends over. The frame appears with the first cells, since drawCells invalidates the whole box
  // and flushes.
  drawPanel(w, boxX, boxY, boxW, boxH, f, 0, 0, 0, 0, 1, havePieces ? c.framePieces : nullptr);
  // The opening release is skipped and the right button cancels, unlike in the other two pickers.
  const int32_t picked = pickCell(w, {left, top, c.width, c.height, columns, rows}, hovered,
                                  drawCells, true, true);
  if (picked == pickCancelled) {
    c.selected = s0;
  } else if (picked != -1) {
    c.selected = picked;
  }
  overlay.close();
  saved.restore(w);
  flushWindow(w);
}

void openGridPicker(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  const int32_t columns = std::max(c.columns, 1), rows = std::max(c.rows, 0);
  const int32_t gridWidth = columns * c.width, gridHeight = rows * c.height;
  if (!c.hoverOff || !c.pressedOff || rows == 0) return;
  int32_t left = c.x, top = c.y;
  // The grid starts at the control's corner and moves back only as far as needed: left 700 with a
  // grid 200 wide in an 800 wide window becomes 600.
  if (left + gridWidth >= w->clientWidth) left = w->clientWidth - gridWidth;
  if (top + gridHeight >= w->clientHeight) top = w->clientHeight - gridHeight;
  SavedPixels saved;
  // The background is not saved, because drawCell writes just the pixels.
  if (!saved.save(w, left, top, gridWidth, gridHeight, false)) return;
  PopupOverlay overlay(w, saved);
  int32_t hovered = -1;
  auto drawCells = [&]() {
    for (int32_t cell = 0; cell < columns * rows; ++cell)
      drawCell(w, cell == hovered ? c.hoverOff : c.pressedOff, columns, cell, c.width, c.height,
               left + (cell % columns) * c.width, top + (cell / columns) * c.height);
    invalidateWindowRect(w, left, top, gridWidth, gridHeight);
    flushWindow(w);
  };
  // The first left release picks, so the user can press, drag to a cell and let go. The right
  // button does not cancel here.
  const int32_t picked = pickCell(w, {left, top, c.width, c.height, columns, rows}, hovered,
                                  drawCells, false, false);
  if (picked != -1) c.selected = picked;
  overlay.close();
  saved.restore(w);
  flushWindow(w);
}

void openCallbackPicker(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  auto onChange = reinterpret_cast<AreaCallback>(c.onChange);
  if (!onChange) return;
  PickerDescription d;
  // Zeroing makes every field the owner leaves out read as null or 0, and the check below then
  // rejects an incomplete description.
  std::memset(&d, 0, sizeof d);
  underViewLock([&] {
    // The owner receives the address of d as an integer. d lives on this function's stack, so the
    // address must not be used after this function returns.
    onChange(controls, index, 64, reinterpret_cast<intptr_t>(&d), 0, 0, 0, EventRightDown);
  });
  // On this return nothing has been drawn and onRelease is not called.
  if (!d.normalSheet || !d.highlightedSheet || d.columns <= 0 || d.rows <= 0 ||
      d.cellWidth <= 0 || d.cellHeight <= 0)
    return;
  const int32_t gridWidth = d.columns * d.cellWidth, gridHeight = d.rows * d.cellHeight;
  const int32_t f = d.frameSize;
  int32_t left, top;
  placeGrid(w, d.x, d.y, d.cellWidth, d.cellHeight, d.columns, d.selected, f, gridWidth,
            gridHeight, left, top);
  const int32_t boxX = left - f, boxY = top - f, boxW = gridWidth + 2 * f, boxH = gridHeight + 2 * f;
  SavedPixels saved;
  if (!saved.save(w, boxX, boxY, boxW, boxH, false)) return;
  PopupOverlay overlay(w, saved);
  const bool havePieces = allPieces(d.framePieces);
  drawBox(w, boxX, boxY, boxW, boxH, f, 0, 0, 0, 1, havePieces ? d.framePieces : nullptr);
  int32_t hovered = -1;
  auto drawCells = [&]() {
    for (int32_t cell = 0; cell < d.columns * d.rows; ++cell)
      drawCell(w, cell == hovered ? d.highlightedSheet : d.normalSheet, d.columns, cell,
               d.cellWidth, d.cellHeight, left + (cell % d.columns) * d.cellWidth,
               top + (cell / d.columns) * d.cellHeight);
    invalidateWindowRect(w, boxX, boxY, boxW, boxH);
    flushWindow(w);
  };
  const int32_t picked = pickCell(w, {left, top, d.cellWidth, d.cellHeight, d.columns, d.rows},
                                  hovered, drawCells, false, false);
  if (picked != -1) d.selected = picked;
  overlay.close();
  saved.restore(w);
  // Called after a release outside the grid too; selected then still holds what the owner put
  // there. The covered pixels are back by now, so drawing done by the owner is not overwritten by
  // the restore.
  if (auto onRelease = reinterpret_cast<AreaCallback>(c.onRelease)) {
    underViewLock([&] {
      onRelease(controls, index, 64, reinterpret_cast<intptr_t>(&d), 0, 0, 0, EventRightDown);
    });
  }
  flushWindow(w);
}

void editTextField(GuiWindow* w, Control* controls, int32_t index) {
  Control& c = controls[index];
  w->pendingFocus = -1;
  if (!c.text || c.capacity <= 0 || !c.font) {
    w->pressedControl = -1;
    return;
  }
  // Forces a terminator, so that scans of the text stop even if the owner filled the whole array.
  c.text[c.capacity - 1] = 0;
  // The smaller size bounds the copies in both directions, so neither array is overrun.
  const int32_t undoLength = std::min(c.capacity, textFieldUndoSize);
  std::copy(c.text, c.text + undoLength, textFieldUndo);
  textFieldUndo[undoLength - 1] = 0;
  placeCaret(w, c);
  Caret caret;
  // Drawing the control again also wipes an inverted caret, so the edits below end with this call.
  auto redraw = [&]() {
    drawControl(w, controls, index);
    flushWindow(w);
    caret.shown = false;
  };
  redraw();
  bool endedByClick = false;
  while (takeWindowMessage(w)) {
    copyPointerPosition(w);
    const int32_t kind = w->lastKind;
    // Measured again for each message, as the previous one may have changed the text.
    const int32_t length = fieldLength(c);
    if (kind == EventLeftDown) {
      redraw();
      int32_t hit = hitTestControls(controls, w->controlCount, w->pointerX, w->pointerY);
      if (hit == index) {
        placeCaret(w, c);
        redraw();
        continue;
      }
      w->pressedControl = -1;
      // The added 0x100000 tells a field chosen by a click from the plain index that Tab stores.
      if (hit >= 0 && controls[hit].kind == TextField) w->pendingFocus = hit + 0x100000;
      // A list opens at that click too (a toggle or button only ends the editing: the caller
      // still gets its release, and a toggle does not flip).
      else if (hit >= 0 && (controls[hit].kind == Combo || controls[hit].kind == GridPicker))
        w->replayPress = true;
      endedByClick = true;
      break;
    }
    if (kind == EventKeyDown) {
      const int32_t key = w->lastValue;
      if (key == platform::VkTab) {
        // Tab stores this field's own index, not that of the next one.
        w->pendingFocus = index;
        break;
      }
      if (key == platform::VkReturn) break;
      if (key == platform::VkEscape) {
        std::copy(textFieldUndo, textFieldUndo + undoLength, c.text);
        c.text[c.capacity - 1] = 0;
        // The restored text may be shorter than the edited one, so the caret is pulled back to its
        // end.
        c.total = std::min(c.total, fieldLength(c));
        break;
      }
      if (key == platform::VkEnd) {
        const int32_t from = std::clamp(c.position, 0, length);
        const int32_t available = c.width - 2 * c.extent;
        if (textWidthN(c.text + from, *c.font, length - from) <= available) {
          c.total = length;
        } else {
          // When the rest of the text is too wide, End works in two steps. With 50 available and
          // 20 characters 10 wide from index 0, the loop stops at k = 6, the first count wider
          // than the field. If the caret is already at 6, it goes to the end of the text, 20.
          int32_t k = 0, width = 0;
          while (from + k < length && width <= available)
            width += textWidthN(c.text + from + k++, *c.font, 1);
          c.total = from + k != c.total ? from + k : length;
        }
        redraw();
      } else if (key == platform::VkHome) {
        // Home has two steps too: first to the character at position, then, if already there, to
        // the start of the text.
        c.total = c.total == c.position ? 0 : c.position;
        redraw();
      } else if (key == platform::VkLeft) {
        if (c.total > 0) --c.total;
        redraw();
      } else if (key == platform::VkRight) {
        if (c.total < length) ++c.total;
        redraw();
      } else if (key == platform::VkDelete) {
        if (c.total < c.capacity) {
          for (int32_t k = c.total; k < c.capacity - 1; ++k) c.text[k] = c.text[k + 1];
          c.text[c.capacity - 1] = 0;
        }
        redraw();
      }
      continue;
    }
    if (kind == EventChar) {
      const char16_t ch = char16_t(w->lastValue);
      // 3, 8 and 22 are the control codes of Ctrl+C, Backspace and Ctrl+V. Ctrl+C copies the whole
      // text, as the editor has no selection.
      if (ch == 3) {
        if (length > 0) platform::setClipboardText(std::u16string(c.text, size_t(length)));
      } else if (ch == 8) {
        if (c.total > 0) {
          for (int32_t k = c.total - 1; k < c.capacity - 1; ++k) c.text[k] = c.text[k + 1];
          c.text[c.capacity - 1] = 0;
          --c.total;
          redraw();
        }
      } else if (ch == 22) {
        std::u16string pasted;
        if (platform::clipboardText(pasted)) {
          // The pasted text replaces the whole field rather than going in at the caret, cut to
          // leave one place for the terminator.
          size_t n = std::min(pasted.size(), size_t(c.capacity - 1));
          std::copy(pasted.begin(), pasted.begin() + long(n), c.text);
          c.text[n] = 0;
          // The length is measured rather than taken from n, because a zero inside the pasted text
          // ends it earlier.
          c.total = fieldLength(c);
          redraw();
        }
      } else if (ch >= 0x20 && ch != 0x7F) {
        // Control characters (Tab, Enter, Esc and the other Ctrl letters) never enter a text.
        if (c.total < c.capacity - 1 && passesFilter(c, ch)) {
          // Moves from the end backwards, so that no character is overwritten before it has been
          // moved. In a full field the last one drops out: with capacity 5, typing x at caret 1 of
          // "abcd" gives "axbc".
          for (int32_t k = c.capacity - 1; k > c.total; --k) c.text[k] = c.text[k - 1];
          c.text[c.total] = ch;
          ++c.total;
          c.text[c.capacity - 1] = 0;
          redraw();
        }
      }
      continue;
    }
    if (kind == EventTimer) {
      if (caret.ticks >= 10) {
        caret.ticks = 0;
        toggleCaret(w, c, caret);
      } else {
        ++caret.ticks;
      }
    }
  }
  // Reached after Tab, Enter, Esc or the end of messages, when a caret may still be on the screen;
  // a click elsewhere has already redrawn the field and cleared pressedControl.
  if (!endedByClick) {
    drawControl(w, controls, index);
    flushWindow(w);
    w->pressedControl = -1;
  } else {
    flushWindow(w);
  }
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(selectionDialogHook)
