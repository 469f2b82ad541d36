// The shared pieces of the Objects tab's pages.
#include "mainwindow/pages/object_page_parts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "catalogues/object_page.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/gui_font.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/thumbnail_drawing.h"
#include "gui/value_format.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_gallery_panel.h"
#include "mainwindow/panel_frames.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "scene/image_object.h"

namespace object_pages {

// The offsets are relative to the panel's origin, and the id moves from the first argument here to
// the last one in moveControl.
void at(int32_t id, int32_t x, int32_t y) { moveControl(panelX + x, panelY + y, id); }

void groupBox(int32_t y, int32_t height, int titleText) {
  drawOpaqueGroupBox(panelX + 8, panelY + y, panelWidth - 16, height);
  drawText(mainWindow, textOf(titleText), captionFont, panelX + 20, panelY + y + 7);
}

void separator(int32_t y) { drawSeparator(mainWindow, panelX + 9, panelY + y, 332); }

void captions(std::initializer_list<std::pair<int32_t, int>> labels) {
  for (const auto& l : labels) drawCaption(mainWindow, mainControls, l.first, textOf(l.second), valueFont);
}

// The formatter leaves its text in the shared buffer labelText, so the label has to be drawn
// before anything else formats a value.
void intLabel(int32_t label, int textNumber, int32_t value) {
  formatLabelInt(textNumber, value);
  drawValueLabel(label, labelText);
}

// The value is in hundredths of a percent: 250 is divided to 2.5 and shown as 2.50%.
void hundredthsLabel(int32_t label, double value) {
  formatLabelDouble(txt::FormatFixed2Percent, value / 100.0);
  drawValueLabel(label, labelText);
}

void timecodeLabel(int32_t label, int32_t frames) {
  // A local buffer keeps the shared labelText untouched.
  char16_t text[32] = {};
  formatTimecode(frames, text);
  drawValueLabel(label, text);
}

void drawImages(std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) drawControlImage(mainWindow, mainControls, id);
}

void grey(std::initializer_list<int32_t> ids, bool greyed) {
  for (int32_t id : ids) setControlDisabled(mainControls, id, greyed ? 1 : 0);
}

// Both ends are included, so 521 to 524 sets four controls, and every id in between takes the same
// state.
void greyRange(int32_t first, int32_t last, bool greyed) {
  for (int32_t id = first; id <= last; ++id) setControlDisabled(mainControls, id, greyed ? 1 : 0);
}

// For example -2.7 gives -2, and 5e12 gives 1073741823, half the int32 range. NaN and both
// infinities give 0; they are tested first because clamp would let a NaN through to the integer
// cast, whose result is then undefined.
int32_t truncated(double value) {
  // Values from a file may be anything; a knob shows what fits.
  if (!std::isfinite(value)) return 0;
  return int32_t(std::clamp(std::trunc(value), double(INT_MIN / 2), double(INT_MAX / 2)));
}

void thumbnailCell(int32_t y, bool present, const TLV::Object* node, bool picture,
                   const PoolObjectRef* ref) {
  // The strip is 98 by 73, the content sits one pixel inside it at 96 by 71, and the frame reaches
  // two pixels beyond it on every side, giving 102 by 77.
  const int32_t x = panelX + 16, top = panelY + y;
  drawShadedStrip(x, top, 98, 73);
  if (!present) {
    blitImage(mainWindow, thumbnailCellPictures[0], x + 1, top + 1, 96, 71, BlitRgbaBlend, nullptr);
  } else if (picture) {
    // The cast gives null for a null node and for a node that is no image; the cell then keeps the
    // bare strip. The const is removed only to call the getters.
    auto* image = dynamic_cast<TLV::Image*>(const_cast<TLV::Object*>(node));
    if (image && image->getPixelData() && image->getPixelWidth() > 0 && image->getPixelHeight() > 0) {
      const int format = image->getPixelFormat();
      // Stays 0 for any other pixel format, which skips the drawing instead of reading the pixels
      // with a wrong layout.
      uint32_t layout = 0;
      if (format == 0x1907) layout = BlitRgb;          // GL_RGB
      else if (format == 0x1908) layout = BlitRgba;    // GL_RGBA
      else if (format == 0x1909) layout = BlitGrey;    // GL_LUMINANCE
      if (layout)
        drawThumbnail(image->getPixelData(), x + 1, top + 1, image->getPixelWidth(),
                      image->getPixelHeight(), layout);
    }
  } else if (ref) {
    // A catalogue object without a thumbnail also leaves the bare strip, not the empty piece.
    if (const uint8_t* thumbnail = packObjectThumbnail(*ref)) drawObjectThumbnail(thumbnail, x + 1, top + 1);
  }
  blitImage(mainWindow, sidePanelPicture, panelX + 14, top - 2, 102, 77, BlitRgbaBlend, nullptr);
}

// Only moves controls, never shows or hides them. The six effects with settings share the same
// rows, so their controls overlap if more than one effect is visible. With b = 3400 and firstRow =
// 400, row 2 lies at 456: knob 3402 goes to (138, 456), its buttons 3403 and 3404 to x 120 and
// 218, and the value label 4403 to (240, 458).
void placeEffectGroup(int32_t b, int32_t firstRow) {
  auto row = [firstRow](int32_t r) { return firstRow + 28 * r; };
  auto captionAt = [&](std::initializer_list<int32_t> ids, int32_t r) {
    for (int32_t id : ids) at(id, 0, row(r) + 2);
  };
  auto control = [&](std::initializer_list<int32_t> ids, int32_t r) {
    for (int32_t id : ids) at(id, 120, row(r));
  };
  auto knob = [&](int32_t k, int32_t lower, int32_t raise, int32_t r) {
    at(k, 138, row(r));
    at(lower, 120, row(r));
    at(raise, 218, row(r));
  };
  auto value = [&](std::initializer_list<int32_t> ids, int32_t r) {
    for (int32_t id : ids) at(id, 240, row(r) + 2);
  };
  captionAt({b + 1000}, 0);
  control({b}, 0);
  captionAt({b + 1001, b + 1004, b + 1007, b + 1020, b + 1030, b + 1040}, 1);
  control({b + 1, b + 5, b + 9, b + 20, b + 30, b + 40}, 1);
  captionAt({b + 1002, b + 1005, b + 1008, b + 1021, b + 1031, b + 1041}, 2);
  knob(b + 2, b + 3, b + 4, 2);
  // In this effect the knob's id follows those of its two buttons; in the other calls it comes
  // before them.
  knob(b + 8, b + 6, b + 7, 2);
  knob(b + 10, b + 11, b + 12, 2);
  knob(b + 21, b + 22, b + 23, 2);
  knob(b + 31, b + 32, b + 33, 2);
  knob(b + 41, b + 42, b + 43, 2);
  value({b + 1003, b + 1006, b + 1009, b + 1022, b + 1032, b + 1042}, 2);
  // Only the effects starting at b + 20, b + 30 and b + 40 have a second knob, and only the one at
  // b + 30 has a caption in a further row.
  captionAt({b + 1023, b + 1033, b + 1043}, 3);
  knob(b + 24, b + 25, b + 26, 3);
  knob(b + 34, b + 35, b + 36, 3);
  knob(b + 44, b + 45, b + 46, 3);
  value({b + 1024, b + 1034, b + 1044}, 3);
  captionAt({b + 1035}, 4);
}

}  // namespace object_pages

namespace {

// What list 900 was last built from, so an unchanged list keeps its images.
struct BuiltList {
  std::vector<std::u16string> entries;
  // True while the combo holds the single dashes row of an empty list.
  bool placeholder = false;
};
BuiltList builtList;

// Remembered entries say nothing about the control itself, so its pictures and its value table are
// checked before a rebuild is skipped.
bool listImagesPresent() {
  const Control* c = controlById(mainControls, ctl::CurrentFreeObjectCombo);
  return c && c->normalOff && c->valueTable;
}

}  // namespace

// Collects the names in record order, compares them with those last built, and rebuilds the combo
// only on a difference. Selection values are positions in that unsorted collection; the value
// table translates them to sorted rows.
int32_t rebuildFreeObjectList(bool droppedOnly) {
  const ProjectSettings& p = projectSettings;
  const int32_t count = std::clamp<int32_t>(p.freeObjectCount, 0, kMaxFreeObjects);
  std::vector<std::u16string> entries;
  std::vector<int32_t> records;
  entries.reserve(size_t(count));
  int32_t selected = 0;
  for (int32_t i = 0; i < count; ++i) {
    const FreeObject& o = freeObjects[i];
    if (droppedOnly && (o.kind != 0 || o.screenFixed != 0)) continue;
    // Taken before the entry is added, so the size is the position it is about to get. If records
    // 0, 2 and 5 pass the filter and 5 is current, the value is 2. When the current object is
    // filtered out, it stays 0.
    if (i == p.currentFreeObject) selected = int32_t(entries.size());
    // Stops after 20 characters, so a name that fills its field needs no terminator.
    size_t length = 0;
    while (length < 20 && o.object.displayName[length]) ++length;
    entries.emplace_back(o.object.displayName, length);
    records.push_back(i);
  }
  const int32_t n = int32_t(entries.size());
  // Without the filter, positions equal record indices, so the current index serves directly.
  if (!droppedOnly) selected = p.currentFreeObject >= 0 ? p.currentFreeObject : -1;
  if (n == 0) {
    const Control* list = controlById(mainControls, ctl::CurrentFreeObjectCombo);
    // An empty list is rebuilt only when the dashes row is not already there or its picture is
    // gone.
    if (!builtList.placeholder || !list || !list->normalOff) {
      freeControlImages(mainControls, ctl::CurrentFreeObjectCombo);
      resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::CurrentFreeObjectCombo, 0, 1, -1, keepSetting<uint8_t>(),
                 keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
                 keepSetting<const uint8_t* const>(), -1, nullptr);
      buildComboImages(mainControls, ctl::CurrentFreeObjectCombo, textOf(txt::Dashes), 1);
      builtList.entries.clear();
      builtList.placeholder = true;
    }
    selectComboValue(mainControls, ctl::CurrentFreeObjectCombo, 0);
    return 0;
  }
  // The entries cannot be empty here, so a cleared builtList always differs and forces a build.
  if (builtList.placeholder || builtList.entries != entries || !listImagesPresent()) {
    if (!setSortedCombo(ctl::CurrentFreeObjectCombo, entries, std::max(selected, 0))) {
      // Forgetting the entries after a failed build makes the next call try again.
      builtList.entries.clear();
      builtList.placeholder = false;
      return n;
    }
    // The move empties the local list, which is why the count was taken earlier.
    builtList.entries = std::move(entries);
    builtList.placeholder = false;
  }
  // A value of -1 keeps the previous selection.
  if (selected >= 0) selectComboValue(mainControls, ctl::CurrentFreeObjectCombo, selected);
  return n;
}
