// Settings dialog building blocks.
#include "dialogs/dialog_controls.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "platform/text.h"

namespace {

// Which controls of each open dialog list carry images the dialog built (and frees), as
// opposed to skin pieces it only points at.
enum OwnedKind { OwnedButton, OwnedToggle, OwnedCombo };
std::mutex ownedLock;
// Keyed by the list's address. freeDialogList removes the entry before the list is freed;
// otherwise a later list at the same address would inherit stale ids.
std::map<const ControlList*, std::vector<std::pair<int32_t, OwnedKind>>> owned;

void own(const ControlList* list, int32_t id, OwnedKind kind) {
  std::lock_guard<std::mutex> hold(ownedLock);
  owned[list].emplace_back(id, kind);
}

}  // namespace

// Adding a label takes no text; the matching draw function supplies it later through the same id.
void addRowLabel(ControlList* list, int32_t x, int32_t y, int32_t id) {
  addLabel(list, x, y, 170, 23, TextRight, id);
}

void addGroupCaption(ControlList* list, int32_t x, int32_t y, int32_t id) {
  addLabel(list, x, y, 262, 19, TextLeft, id);
}

void addValueLabel(ControlList* list, int32_t x, int32_t y, int32_t id) {
  addLabel(list, x, y, 93, 23, TextRight, id);
}

void drawRowLabel(ControlList* list, int32_t id, const char16_t* text) {
  drawCaption(mainWindow, list, id, text, valueFont);
}

void drawGroupCaption(ControlList* list, int32_t id, const char16_t* text) {
  drawCaption(mainWindow, list, id, text, captionFont);
}

void drawValueLabel(ControlList* list, int32_t id, const char16_t* text) {
  drawCaption(mainWindow, list, id, text, valueFont);
}

void drawValueNumber(ControlList* list, int32_t id, int32_t textNumber, int32_t value) {
  // The formats are "%d" followed by a unit; they are rendered here without printf so a
  // translated text can never hand printf a conversion it does not expect.
  const std::u16string format = textOf(textNumber);
  std::u16string out;
  const std::u16string number = platform::utf8ToUtf16(std::to_string(value));
  // A percent sign that starts neither "%d" nor "%%", or that ends the text, is copied as it
  // stands. The format "%d %%" with 50 gives "50 %".
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'd') {
        out += number;
        ++i;
        continue;
      }
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  drawValueLabel(list, id, out.c_str());
}

void addItemCombo(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t id,
                  int32_t value, const char16_t* items, int32_t count) {
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  // The control is added first because its images are then built for it by id. They belong to the
  // dialog, so own records them for freeDialogList.
  addCombo(list, x, y, width, 24, Fade, id, value, count, 1, nullptr, nullptr, nullptr, nullptr,
           pieces, 9, nullptr);
  buildComboImages(list, id, items, count);
  own(list, id, OwnedCombo);
}

void addStepKnob(ControlList* list, int32_t x, int32_t y, int32_t id, int32_t minusId,
                 int32_t plusId, int32_t minimum, int32_t maximum, int32_t value,
                 KnobCallback onChange) {
  // Minus, knob and plus sit edge to edge: 18 + 80 + 18 = 116 pixels. Nothing here ties the step
  // buttons to the knob; their ids have to be handled separately, for instance through stepKnob.
  addKnob(list, x + 18, y, 80, 24, 0, id, minimum, maximum, value, 8, 0, knobStrip, knobStrip,
          knobPressedStrip, knobAlpha, onChange);
  // The sheet keeps normal, pressed, hover; a button takes normal, hover, pressed.
  addButton(list, x, y, 18, 24, Fade, minusId, stepLower[0], stepLower[2], stepLower[1], nullptr);
  addButton(list, x + 98, y, 18, 24, Fade, plusId, stepRaise[0], stepRaise[2], stepRaise[1],
            nullptr);
}

void addCaptionToggle(ControlList* list, int32_t x, int32_t y, int32_t width, int32_t id,
                      int32_t value, const char16_t* offCaption, const char16_t* onCaption) {
  uint8_t* none[6] = {};
  addToggle(list, x, y, width, 24, Fade, id, value, none, nullptr);
  // The well shows the toggle's state as the main window's toggles do.
  buildTwoCaptionToggleImages(list, id, offCaption, onCaption, toggleLampPictures());
  own(list, id, OwnedToggle);
}

void addCaptionButton(ControlList* list, int32_t x, int32_t y, int32_t id, const char16_t* caption) {
  // Starts without pictures; they are built around the caption once the control exists.
  addButton(list, x, y, 93, 24, Fade, id, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, id, caption);
  own(list, id, OwnedButton);
}

bool stepKnob(ControlList* list, int32_t knobId, int32_t delta) {
  Control* c = controlById(list, knobId);
  if (!c || c->kind != RotaryKnob) return false;
  // For a knob, page holds the current value, and position and total its limits. A step past a
  // limit is refused, not shortened: 95 + 10 with a maximum of 100 stays at 95 and returns false.
  const int32_t value = c->page + delta;
  if (value < c->position || value > c->total) return false;
  setKnobValue(list, knobId, value);
  // The knob already has its new value when the callback runs. The stored pointer is cast back, so
  // it must really be a KnobCallback.
  if (c->onChange) reinterpret_cast<KnobCallback>(c->onChange)(list->items, knobId, value);
  return true;
}

void freeDialogList(ControlList* list) {
  if (!list) return;
  std::vector<std::pair<int32_t, OwnedKind>> ids;
  {
    std::lock_guard<std::mutex> hold(ownedLock);
    auto it = owned.find(list);
    if (it != owned.end()) {
      // Moving the ids out keeps the lock to the lookup alone, not held while images are freed. A
      // list without an entry leaves ids empty.
      ids = std::move(it->second);
      owned.erase(it);
    }
  }
  // Each kind needs its own free function, and these take the list and an id, so the list must
  // still exist here.
  for (const auto& [id, kind] : ids) {
    if (kind == OwnedButton) freeButtonImages(list, id);
    else if (kind == OwnedToggle) freeToggleImages(list, id);
    else freeControlImages(list, id);
  }
  freeControlList(list);
}
