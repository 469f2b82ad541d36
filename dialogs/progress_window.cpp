// The progress window.
#include "dialogs/progress_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "dialogs/dialog_frame.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"

// Keeps a single progress panel on the screen while a long operation runs on the same thread.
// openProgress builds the controls and fills the state record, updateProgress draws and polls
// input from inside the caller's work, and closeProgress undoes what opening did. There is no
// event loop here, so the panel reacts to Cancel only as often as the caller reports progress. The
// state's list is non-null exactly while the panel is open, which makes updating or closing
// without a panel do nothing.
int32_t progressRedrawIntervalMs = 100;

namespace {

constexpr int32_t progressPanelWidth = 480, barWidth = 362, barHeight = 10;
constexpr int32_t idProgressCancel = 100, idProgressTitle = 101, idPercent = 102;

struct ProgressState {
  ControlList* list = nullptr;
  int32_t x = 0, y = 0, height = 0;
  bool withCancel = false;
  // The modal flag as it was before opening, so a panel opened over another dialog gives that
  // dialog's flag back.
  int32_t savedModal = 0;
  std::chrono::steady_clock::time_point lastRedraw;
};
ProgressState state;

}  // namespace

void progressRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = state.x;
  y = state.y;
  width = state.list ? progressPanelWidth : 0;
  height = state.list ? state.height : 0;
}

int32_t openProgress(const char16_t* title, int32_t flags, int32_t areaWidth, int32_t areaHeight) {
  // The old panel must be closed before modalDialogOpen is saved below, or the saved value would
  // be the old panel's own 1.
  if (state.list) closeProgress(0);   // one panel at a time
  pushOverlay();
  hidePreviewWindow();
  // Counts as a redraw: the first percentage appears only when a full interval has passed since
  // opening.
  state.lastRedraw = std::chrono::steady_clock::now();
  state.savedModal = modalDialogOpen;
  state.withCancel = (flags & 1) != 0;
  state.height = state.withCancel ? 155 : 120;
  state.x = dialogX(areaWidth, progressPanelWidth);
  state.y = dialogY(areaHeight, state.height);
  ControlList* list = mainWindow ? newControlList(10) : nullptr;
  if (!list) {
    showPreviewWindow();
    popDialogOverlay(0);
    // Position, height and the saved flag are already set by now, so the whole record is reset.
    // modalDialogOpen needs no restoring because it is changed only after this point.
    state = ProgressState();
    return -1;
  }
  state.list = list;
  const int32_t x = state.x, y = state.y;
  addLabel(list, x + 20, y + 9, 262, 26, TextLeft, idProgressTitle);
  addLabel(list, x + 396, state.withCancel ? y + 71 : y + 67, 50, 18, TextRight, idPercent);
  showControl(list, idPercent, 1);
  if (state.withCancel) {
    addButton(list, x + 369, y + 117, 93, 24, Fade, idProgressCancel, nullptr, nullptr, nullptr,
              nullptr);
    showControl(list, idProgressCancel, 1);
    buildCaptionButtonImages(list, idProgressCancel, textOf(txt::Cancel_65));
  }
  drawDialogPanel(x, y, progressPanelWidth, state.height);
  drawInnerPanel(x + 10, y + 41, 458, 68);
  drawListBox(x + 16, y + 65, 370, 19);
  drawCaption(mainWindow, list, idProgressTitle, title ? title : u"", titleFont);
  if (state.withCancel) {
    drawInnerPanel(x + 362, y + 113, 106, 32);
    drawControlImage(mainWindow, list, idProgressCancel);
  }
  modalDialogOpen = 1;
  drawControls(list);
  flushWindow(mainWindow);
  return 0;
}

// Calls that come too early return 0 without reading input, so a click on Cancel is reported by a
// later call that gets past the interval test.
int32_t updateProgress(float percent) {
  if (!state.list || !mainWindow) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - state.lastRedraw < std::chrono::milliseconds(progressRedrawIntervalMs)) return 0;
  state.lastRedraw = now;
  // The fill never leaves the bar, whatever the caller reports.
  if (!(percent >= 0.0f)) percent = 0.0f;
  // A NaN is already 0 here, as it fails the comparison above. This caps the other end: 130 is
  // drawn as 100.
  percent = std::min(percent, 100.0f);
  ProgressBarStyle style;
  style.strip = progressRamp;
  style.stripRows = barHeight;
  std::copy(listFillColour, listFillColour + 3, style.rest);
  drawProgressBar(state.x + 20, state.y + 70, barWidth, barHeight, 0, style, percent);
  windowDirty = 1;
  char text[32];
  // One decimal is kept: 33.333 gives "33.3%" and 100 gives "100.0%".
  std::snprintf(text, sizeof text, "%3.1f%%", double(percent));
  char16_t wide[32];
  size_t n = 0;
  for (; text[n] && n + 1 < 32; ++n) wide[n] = char16_t(text[n]);
  wide[n] = 0;
  drawCaption(mainWindow, state.list, idPercent, wide, captionFont);
  flushWindow(mainWindow);

  // Only the messages already waiting are taken: the caller's work goes on at once.
  DialogWait wait;
  wait.quitRequested = dialogQuitRequested;
  wait.everyEvent = true;
  wait.poll = true;
  GuiEvent event;
  while (waitForDialogEvent(state.list, event, wait)) {
    if (event.kind == EventNone) return 0;
    // The index is tested before it is used on the items, as a release outside the controls has
    // none.
    if (event.kind == EventLeftUp && event.index >= 0 && state.withCancel) {
      const Control& c = state.list->items[event.index];
      // The panel stays open after Cancel; the caller still has to call closeProgress.
      if (c.kind == Button && c.id == idProgressCancel) return 1;
    }
  }
  return 0;
}

void closeProgress(int32_t keep) {
  if (!state.list) return;
  // The images are found through the list by id, so they go before the list does.
  if (state.withCancel) freeButtonImages(state.list, idProgressCancel);
  freeControlList(state.list);
  showPreviewWindow();
  modalDialogOpen = state.savedModal;
  if (mainWindow) mainWindow->fullRepaint = 1;
  // Only now may the record be cleared: the lines above still read the list and the saved flag.
  state = ProgressState();
  popDialogOverlay(keep);
}
