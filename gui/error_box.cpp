// The system error box.
#include "gui/error_box.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"
#include "gui/pixel_drawing.h"
#include "gui/plain_dialog_parts.h"
#include "gui/text_tables.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/x11_window.h"

namespace {

// The box's text buffer: 2,536 characters with the terminator.
constexpr size_t errorBoxCapacity = 2536;
constexpr int32_t okId = 1;

// Starts with one empty line, so even an empty text gives one entry, and a line feed at the end
// gives an empty last line: "a\n\nb" becomes "a", "", "b".
std::vector<std::u16string> linesOf(const std::u16string& text) {
  std::vector<std::u16string> lines(1);
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

std::u16string errorBoxText(const char16_t* first, const char16_t* second, const char16_t* third,
                            const char16_t* fourth) {
  std::u16string text;
  const char16_t* parts[4] = {first, second, third, fourth};
  for (int i = 0; i < 4; ++i) {
    // The separator goes in even when the part is null, which keeps each text on its own line:
    // ("A", null, "B", null) becomes "A\n\nB\n", four lines with the second and fourth empty.
    if (i > 0) text += u'\n';
    if (parts[i]) text += parts[i];
  }
  // One place is kept for the terminator, so at most 2,535 characters remain; the cut falls on the
  // end of the joined text, so the later parts lose first.
  if (text.size() > errorBoxCapacity - 1) text.resize(errorBoxCapacity - 1);
  return text;
}

void showErrorBox(GuiWindow*, const char16_t* first, const char16_t* second, const char16_t* third,
                  const char16_t* fourth) {
  const std::u16string text = errorBoxText(first, second, third, fourth);
  GuiFont& font = dialogFont();
  const std::vector<std::u16string> lines = linesOf(text);
  int32_t widest = 0;
  for (const std::u16string& line : lines) widest = std::max(widest, textWidth(line.c_str(), font));
  const int32_t lineHeight = std::max(font.height, 13) + 4;
  // 48 is the left margin of 24 twice. Text wider than 852 pixels no longer widens the box.
  const int32_t width = std::clamp(widest + 48, 280, 900);
  // With a font height of 13 a line takes 17 pixels, and four lines give 4 * 17 + 84 = 152. The
  // extra 84 hold the top margin of 20 and the button row.
  const int32_t height = int32_t(lines.size()) * lineHeight + 84;
  GuiWindow* box = platform::windowSystemAvailable()
                       ? createGuiWindow(u"Request:", nullptr, width, height, 0, 0, WindowFramed)
                       : nullptr;
  // Covers both a missing display and a window that could not be created, so the message is put
  // out either way.
  if (!box) {
    std::fprintf(stderr, "Request:\n%s\n", platform::utf16ToUtf8(text).c_str());
    return;
  }
  fillRect(box, 0, 0, width, height, 0xF0, 0xF0, 0xF0);
  // A red stripe marks the box as an error.
  fillRect(box, 0, 0, 6, height, 0xC0, 0x20, 0x20);
  {
    // The colour is part of the shared font, so the lock is held from the change until the old
    // colour is back; otherwise another thread could draw in this box's colour.
    std::lock_guard<std::recursive_mutex> hold(font.lock);
    const uint32_t saved = font.colour;
    setFontColour(font, 0x101010);
    for (size_t i = 0; i < lines.size(); ++i)
      drawText(box, lines[i].c_str(), font, 24, 20 + int32_t(i) * lineHeight);
    font.colour = saved;
  }
  ControlList* list = newControlList(1);
  FlatButtonImages images;
  if (list) addFlatButton(list, images, okId, width - 104, height - 44, 88, 28, textOf(txt::Ok_64));
  if (list)
    for (int32_t i = 0; i < list->count; ++i) drawControl(box, list->items, i);
  showGuiWindow(box, true);
  paintWindow(box);
  notifyWindowShown(DialogKind::ErrorBox, box);
  GuiEvent event;
  // The box's own window (there may be no main window yet); keys and a close request count.
  DialogWait wait;
  wait.window = box;
  wait.everyEvent = true;
  while (waitForDialogEvent(list, event, wait)) {
    if (event.kind == EventClose) break;
    if (event.kind == EventKeyDown &&
        (event.value == platform::VkReturn || event.value == platform::VkEscape ||
         event.value == platform::VkSpace))
      break;
    // The index is tested before it is used, since a release outside the controls reports -1.
    if (event.kind == EventLeftUp && event.index >= 0 && list && list->items[event.index].id == okId)
      break;
  }
  freeControlList(list);
  destroyGuiWindow(box);
}
