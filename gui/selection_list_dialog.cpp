// The selection list dialog.
#include "gui/selection_list_dialog.h"

#include <algorithm>

#include "gui/combo_cells.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/error_box.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/pickers.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "platform/hook_registry.h"

namespace {

// Runs a modal list from which one item of a combo is picked. Opening computes the place, builds
// the controls, paints the frames and then waits for mouse releases until OK, Cancel or a quit
// gives a result. The scroll bar's position is the chosen item's index itself; the arrows and row
// clicks change it, and the row drawing derives the top row from it. The row functions find the
// dialog through one shared record, which is filled before the scroll bar is added and emptied on
// closing.
void nothing() {}
void nothingWith(int32_t) {}
int32_t standInModal = 0;
const int32_t standInQuit = 0;

constexpr int32_t visibleRows = 11;
constexpr int32_t idTitle = 1000, idOk = 100, idCancel = 101, idScroll = 200, idUp = 201,
                  idDown = 202, idRows = 203;

// What the open dialog keeps for its row drawing and click scrolling.
struct OpenDialog {
  // Borrowed from the caller of selectionDialog, so it is valid only until that call returns.
  const Control* combo = nullptr;
  ControlList* list = nullptr;
  int32_t x = 0, y = 0, width = 0, height = 0, cellWidth = 0, cellHeight = 0, listTop = 0;
};
// There is one record, so one such dialog at a time; its default state means closed, and the row
// functions then return at once.
OpenDialog open;

int32_t itemCount() { return open.combo ? std::max(open.combo->rows, 0) : 0; }

// The item on the list's top row while item `selected` is chosen: the chosen item stays in the
// middle row where the list allows, but the rows are filled from the first item down and up to
// the last, so that no empty row shows above the first item or below the last one of a long list.
int32_t firstShownItem(int32_t selected) {
  // With 30 items, item 2 gives top row 0, item 15 gives 10 and item 28 gives 19. The inner max
  // keeps the upper bound from falling below 0 for lists shorter than eleven, as clamp requires.
  return std::clamp(selected - 5, 0, std::max(itemCount() - visibleRows, 0));
}

// Copies cell j of a vertical strip of cells opaque to (x, y) of the main window.
void drawStripCell(const uint8_t* strip, int32_t j, int32_t x, int32_t y) {
  if (!strip || !mainWindow) return;
  const uint8_t* cell = nullptr;
  // A combo that supplies cells on demand sets the pointer itself, possibly to null, which draws
  // nothing. Otherwise the cell is found by offset: in 100 x 20 cells, cell 3 starts at byte
  // 18000.
  if (!onDemandComboCell(*open.combo, strip, j, cell))
    cell = strip + size_t(j) * size_t(open.cellWidth) * size_t(open.cellHeight) * 3;
  if (cell) blitImage(mainWindow, cell, x, y, open.cellWidth, open.cellHeight, BlitRgb, nullptr);
}

}  // namespace

// The links are used without null checks, so whoever replaces them must fill in every one.
SelectionDialogLinks selectionDialogLinks = {nothing, nothingWith, nothing, nothing, nothing,
                                             &standInModal, &standInQuit};

void selectionDialogRect(const Control& combo, int32_t areaWidth, int32_t areaHeight, int32_t& x,
                         int32_t& y, int32_t& width, int32_t& height) {
  const int32_t w = combo.width, h = combo.height;
  width = w + 68;
  height = visibleRows * h + 106;
  // Centred on the combo, then kept inside the area: a combo 100 wide at x 300 gives width 168 and
  // x 266.
  x = std::max(combo.x + w / 2 - (w + 68) / 2, 0);
  if (x + w + 68 >= areaWidth) x = areaWidth - w - 68;
  y = std::max(combo.y + h / 2 - height / 2, 0);
  if (y + height >= areaHeight) y = areaHeight - height;
}

void drawSelectionRows() {
  if (!open.list || !mainWindow) return;
  const int32_t rowsX = open.x + 18, rowsY = open.listTop + 4;
  const uint8_t* fill = listFillColour;
  // Clears all eleven rows first, since a list with fewer items leaves the lower ones undrawn.
  fillRect(mainWindow, rowsX, rowsY, open.cellWidth, visibleRows * open.cellHeight, fill[0],
           fill[1], fill[2]);
  const int32_t p = scrollPositionOf(open.list, idScroll);
  const int32_t first = firstShownItem(p);
  for (int32_t k = 0, j = first; k < visibleRows && j < itemCount(); ++k, ++j)
    drawStripCell(j == p ? open.combo->pressedOn : open.combo->normalOn, j, rowsX,
                  rowsY + k * open.cellHeight);
}

void scrollSelectionToClick(int32_t mx, int32_t my) {
  if (!open.list) return;
  const int32_t rowsX = open.x + 18, rowsY = open.listTop + 4;
  if (mx < rowsX || mx >= rowsX + open.cellWidth || my < rowsY ||
      my >= rowsY + visibleRows * open.cellHeight || open.cellHeight <= 0)
    return;
  const int32_t r = (my - rowsY) / open.cellHeight;
  const int32_t total = scrollTotalOf(open.list, idScroll);
  // The click counts from the top row, not from the chosen item: with 30 items and item 15 chosen,
  // the top is 10, so row 2 selects item 12.
  int32_t position = std::max(firstShownItem(scrollPositionOf(open.list, idScroll)) + r, 0);
  // The total is the item count plus 10, so total - 11 is the last item. In a list of 4, a click
  // on empty row 8 selects item 3.
  if (position + 10 >= total) position = total - 11;
  setScrollPosition(open.list, idScroll, position);
  drawSelectionRows();
}

int32_t selectionDialog(const Control& combo, int32_t areaWidth, int32_t areaHeight) {
  SelectionDialogLinks& links = selectionDialogLinks;
  links.pushOverlay();
  links.hidePreviewWindow();
  // Kept so that closing restores the flag of a dialog that was already open, rather than clearing
  // it.
  const int32_t savedModal = *links.modalDialogOpen;
  // Every way out after this point goes through here, so that the overlay, preview window and
  // modal flag are put back. The button images go before the list, because they are reached
  // through it.
  auto close = [&](ControlList* list, int32_t result) {
    if (list) {
      freeButtonImages(list, idOk);
      freeButtonImages(list, idCancel);
      freeControlList(list);
    }
    // Drops the pointers to the freed list and the caller's combo, so a later row call does
    // nothing.
    open = OpenDialog();
    *links.modalDialogOpen = savedModal;
    links.showPreviewWindow();
    links.popOverlay(0);
    return result;
  };
  int32_t x, y, width, height;
  selectionDialogRect(combo, areaWidth, areaHeight, x, y, width, height);
  ControlList* list = newControlList(10);
  if (!list || !mainWindow) {
    showErrorBox(mainWindow, textOf(txt::ErrorCannotInitButtons), textOf(txt::FreeSomeMemoryAndTryAgain_4), textOf(txt::EmptyLine), textOf(txt::EmptyLine));
    return close(list, -1);
  }
  const int32_t w = combo.width, h = combo.height, listTop = y + 45;
  // Must precede the scroll bar, whose callback reads this record.
  open = {&combo, list, x, y, width, height, w, h, listTop};
  addLabel(list, x + 20, y + 5, 262, 26, TextLeft, idTitle);
  // Both caption buttons start without images; buildCaptionButtonImages fills them in below, by
  // id.
  addButton(list, x + w - 137, y + height - 40, 93, 24, Fade, idOk, nullptr, nullptr, nullptr, nullptr);
  addButton(list, x + w - 43, y + height - 40, 93, 24, Fade, idCancel, nullptr, nullptr, nullptr,
            nullptr);
  // Start cap, middle, end cap, then their alpha planes (the order of the six image slots).
  uint8_t* thumb[6] = {scrollThumbTop,      scrollThumbMiddle,      scrollThumbBottom,
                       scrollThumbTopAlpha, scrollThumbMiddleAlpha, scrollThumbBottomAlpha};
  // Ten extra units make the last position of an eleven-unit page equal the last item: 30 items
  // give total 40 and positions 0 to 29.
  addScrollBar(list, x + w + 32, listTop + 23, 10, visibleRows * h - 38, 0, idScroll,
               combo.selected, std::max(combo.rows + 10, 1), visibleRows, 12, 1, thumb,
               drawSelectionRows);
  addButton(list, x + w + 24, listTop, 28, 18, Fade, idUp, arrowUp[0], arrowUp[1], arrowUp[2], nullptr);
  addButton(list, x + w + 24, listTop + visibleRows * h - 10, 28, 18, Fade, idDown, arrowDown[0],
            arrowDown[1], arrowDown[2], nullptr);
  // Covers the same rectangle that scrollSelectionToClick tests, so clicks on the rows arrive as
  // idRows.
  addArea(list, x + 18, listTop + 4, w, visibleRows * h, 0, idRows);
  buildCaptionButtonImages(list, idOk, textOf(txt::Ok_64));
  buildCaptionButtonImages(list, idCancel, textOf(txt::Cancel_65));
  for (int32_t id : {idOk, idCancel, idScroll, idUp, idDown, idRows}) showControl(list, id, 1);

  // Refilled before each frame below. The order matters too: the outer panel is painted first and
  // the inner ones over it.
  const uint8_t* pieces[8];
  frame36.clockwise(pieces);
  drawPanel(mainWindow, x, y, width, height, 36, themeColour[0], themeColour[1], themeColour[2],
            255, 3, pieces);
  frame24.clockwise(pieces);
  const uint8_t* panel = panelColour();
  drawPanel(mainWindow, x + 10, y + 41, width - 22, visibleRows * h + 18, 24, panel[0], panel[1],
            panel[2], panel[3], 3, pieces);
  drawPanel(mainWindow, x + width - 211, y + visibleRows * h + 63, 199, 32, 24, panel[0], panel[1],
            panel[2], panel[3], 3, pieces);
  box8.clockwise(pieces);
  // Starts 4 pixels left of and above the rows and is 8 larger each way, leaving a 4-pixel border
  // around them.
  drawBox(mainWindow, x + 14, listTop, w + 8, visibleRows * h + 8, 8, listFillColour[0],
          listFillColour[1], listFillColour[2], 1, pieces);
  box14.clockwise(pieces);
  drawBox(mainWindow, x + w + 22, listTop + 18, 28, visibleRows * h - 28, 14, listFillColour[0],
          listFillColour[1], listFillColour[2], 3, pieces);
  drawCaption(mainWindow, list, idTitle, textOf(txt::Selection), titleFont);
  for (int32_t id : {idOk, idCancel, idUp, idDown}) drawControlImage(mainWindow, list, id);
  *links.modalDialogOpen = 1;
  drawControls(list);
  drawSelectionRows();
  flushWindow(mainWindow);
  notifyDialogShown(DialogKind::SelectionList, list);

  // Means undecided; it cannot clash with an item index or with -1 for cancelled.
  int32_t result = -2;
  GuiEvent event;
  // The program's quit or the toolkit's ends the list; the ticks draw the view behind it.
  DialogWait wait;
  wait.quitRequested = [] {
    return *selectionDialogLinks.quitRequested == 1 || toolkitQuitRequested();
  };
  wait.onTimer = [] { selectionDialogLinks.renderViewFrame(); };
  while (result == -2) {
    if (!waitForDialogEvent(list, event, wait)) {
      result = -1;
      break;
    }
    if (event.kind != EventLeftUp) continue;
    const int32_t id = list->items[event.index].id;
    const int32_t position = scrollPositionOf(list, idScroll);
    if (id == idOk) {
      result = position;
    } else if (id == idCancel) {
      result = -1;
    } else if (id == idUp) {
      if (position > 0) setScrollPosition(list, idScroll, position - 1);
      drawSelectionRows();
    } else if (id == idDown) {
      // With 30 items the total is 40, so position 28 may still advance (39 < 40) and 29 may not.
      if (position + visibleRows < scrollTotalOf(list, idScroll))
        setScrollPosition(list, idScroll, position + 1);
      drawSelectionRows();
    } else if (id == idRows) {
      scrollSelectionToClick(event.x, event.y);
    }
    flushWindow(mainWindow);
  }
  return close(list, result);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(selectionDialogLinks)
