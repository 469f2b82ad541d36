// The shared dialog frame.
#include "dialogs/dialog_frame.h"

#include "edition/edition.h"
#include "gui/dialog_observer.h"
#include "gui/error_box.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "platform/hook_registry.h"

namespace {

// Stays 0, so dialogQuitRequested finds no quit through the link until the application points it
// at its own flag.
const int32_t standInQuit = 0;

void nothing() {}

}  // namespace

// Until the program wires its own, the dialogs follow the current edition's Expert mode.
DialogLinks dialogLinks = {nothing, &standInQuit, &currentEdition().expertModeAvailable};

// Only the exact value 1 in the linked flag counts as a quit. A null link is skipped and the
// toolkit alone decides.
bool dialogQuitRequested() {
  return (dialogLinks.quitRequested && *dialogLinks.quitRequested == 1) || toolkitQuitRequested();
}

void popDialogOverlay(int32_t keep) {
  notifyDialogClosed();
  popOverlay(keep);
}

// The margin is halved in whole pixels: an area of 1000 and a width of 388 give layoutX + 306. A
// dialog wider than its area gets a negative offset, so a caller that must stay on screen has to
// clamp.
int32_t dialogX(int32_t areaWidth, int32_t width) { return layoutX + (areaWidth - width) / 2; }

int32_t dialogY(int32_t areaHeight, int32_t height) { return (areaHeight - height) / 2; }

// Each turn of the outer loop measures one line and leaves next at the start of the following one,
// or null at the end of the text. A closing line feed therefore counts one more, empty line: "a\n"
// gives 2.
int32_t wrappedTextLines(const char16_t* text, GuiFont& font, int32_t maxWidth) {
  if (!text || !*text) return 1;
  // The same walk as drawWrappedText without a height limit.
  constexpr int32_t lineCapacity = 1024;
  auto isBreak = [](char16_t c) { return c == u'\n' || c == u' ' || c == u'-'; };
  const char16_t* start = text;
  int32_t lines = 0;
  for (;;) {
    const char16_t* next = nullptr;
    for (int32_t k = 1;; ++k) {
      const char16_t ch = start[k - 1];
      if (ch == 0) break;
      if (ch == u'\n') {
        next = start + k;
        break;
      }
      // k is the number of characters tried for this line. It grows while they stay narrower than
      // maxWidth and below the line capacity.
      if (k < lineCapacity - 1 && textWidthN(start, font, k) < maxWidth) continue;
      const char16_t c = start[k];
      if (c == 0 || c == u'\n' || c == u' ' || c == u'-') {
        next = start + k;
        if (c == u' ')
          while (*next == u' ') ++next;
        break;
      }
      // The line must break inside the tried characters. With k = 12 and the last blank at index
      // 7, the next line starts at index 8. Without a break the word is cut before its last tried
      // character, but at least one character is taken, or the outer loop would never advance.
      int32_t found = -1;
      for (int32_t j = k - 1; j >= 0; --j)
        if (isBreak(start[j])) {
          found = j;
          break;
        }
      next = found >= 0 ? start + found + 1 : start + (k - 1 > 1 ? k - 1 : 1);
      break;
    }
    ++lines;
    if (!next) break;
    start = next;
  }
  return lines;
}

int32_t wrappedTextHeight(const char16_t* text) {
  const int32_t h = valueFont.height;
  // The fifth is a whole-number division: a font height of 16 gives 19 a line, so three lines take
  // 57.
  return wrappedTextLines(text, valueFont, 295) * (h + h / 5);
}

void drawDialogPanel(int32_t x, int32_t y, int32_t width, int32_t height) {
  const uint8_t* pieces[8];
  frame36.clockwise(pieces);
  drawPanel(mainWindow, x, y, width, height, 36, themeColour[0], themeColour[1], themeColour[2],
            255, 3, pieces);
}

void drawInnerPanel(int32_t x, int32_t y, int32_t width, int32_t height) {
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  const uint8_t* panel = panelColour();
  drawPanel(mainWindow, x, y, width, height, 24, panel[0], panel[1], panel[2], panel[3], 3, pieces);
}

void drawListBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  drawBox(mainWindow, x, y, width, height, 8, listFillColour[0], listFillColour[1],
          listFillColour[2], 1, pieces);
}

void showButtonInitError() {
  showErrorBox(mainWindow, textOf(txt::ErrorCannotInitButtons), textOf(txt::FreeSomeMemoryAndTryAgain_4), textOf(txt::EmptyLine), textOf(txt::EmptyLine));
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(dialogLinks)
