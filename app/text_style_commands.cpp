// Text styles: the font settings half of the stopover text and free texts pages, which edit
// the style of the current text, and the Text styles page, which loads and saves one style.
#include <algorithm>
#include <cstring>

#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "dialogs/colour_requester.h"
#include "dialogs/font_requester.h"
#include "globe/editor_view.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/font_style_file.h"
#include "model/undo_actions.h"

namespace {

// The style the font settings of page base 4350 (stopover text) or 4150 (free text) edit: its
// index, or -1 when the page has no current text.
int32_t editedStyle(int32_t base) {
  if (base == 4350) {
    const Waypoint* w = currentTextWaypoint();
    return w ? w->stopoverTextStyle : -1;
  }
  const FreeText* t = currentFreeTextRecord();
  return t ? t->fontStyle : -1;
}

FontStyle* styleAt(int32_t index) {
  return index >= 0 && index < 10 ? &projectSettings.fontStyles[index] : nullptr;
}

void chooseStyleFont(int32_t styleIndex) {
  FontStyle* style = styleAt(styleIndex);
  if (!style) return;
  const FontFaceEntry* entry = chooseFont(style->fontFile, 0, areaWidth(), areaHeight());
  if (!entry) return;
  // The whole-style undo step keeps the style of currentFontStyle: the edited one becomes it,
  // so that undo puts back this style and not another. Recorded only for a real choice.
  projectSettings.currentFontStyle = int16_t(styleIndex);
  pushUndo(undo::TextStyleReplaced);
  std::memset(style->fontFile, 0, sizeof style->fontFile);
  for (int32_t k = 0; k < 79 && entry->fileName[k]; ++k) style->fontFile[k] = entry->fileName[k];
  refreshTextsOfFontStyle(styleIndex);
  invalidateView();
}

void chooseStyleColour(uint32_t& colour, int32_t undoCode, int32_t flags) {
  uint32_t chosen = colour;
  const int32_t result = chooseColor(&chosen, flags, areaWidth(), areaHeight());
  if (result == 0 && chosen != colour) {
    pushUndo(undoCode);
    colour = chosen;
  }
  if (mainWindow) mainWindow->fullRepaint = 1;
  refreshSidePanel();
  invalidateView();
}

void setStyleSize(int32_t base, FontStyle& style, int32_t size) {
  const bool stopover = base == 4350;
  const int32_t knob = base + 14;
  setKnobValue(mainControls, knob, size);
  // The knob's own handler when the control set gave it one, else the same steps here.
  Control* c = controlById(mainControls, knob);
  if (c && c->onChange) {
    reinterpret_cast<KnobCallback>(c->onChange)(mainControls->items, knob, size);
    return;
  }
  pushUndo(stopover ? undo::StopTextStyleFontSize : undo::FreeTextStyleFontSize);
  style.fontSize = int16_t(size);
  formatLabelInt(463, size);
  drawValueLabel(base + 24, labelText);
  invalidateView();
  refreshView(0);
}

// The font settings of a text page (base 4350 stopover texts, 4150 free texts): font, colours,
// border and static size switches and the size steps of the edited style; false for a control
// that is not one of them.
bool fontSettingCommand(int32_t kind, int32_t id, int32_t base) {
  const int32_t offset = id - base;
  if (offset != 8 && (offset < 11 || offset > 17)) return false;
  const bool stopover = base == 4350;
  const int32_t index = editedStyle(base);
  FontStyle* style = styleAt(index);
  if (!style) return true;
  switch (offset) {
    case 8:
      if (kind == Button) chooseStyleFont(index);
      return true;
    case 11:
      if (kind == Button) chooseStyleColour(style->fontColor, stopover ? 259 : 263, 0);
      return true;
    case 13:
      if (kind == Button) chooseStyleColour(style->borderColor, stopover ? 260 : 264, 1);
      return true;
    case 12:
      if (kind != Toggle) return true;
      pushUndo(stopover ? undo::StopTextStyleBorder : undo::FreeTextStyleBorder);
      style->borderOn = uint8_t(controlValueOf(mainControls, id) ? 1 : 0);
      refreshSidePanel();
      invalidateView();
      return true;
    case 17:
      if (kind != Toggle) return true;
      pushUndo(stopover ? undo::StopTextStyleSizeStatic : undo::FreeTextStyleSizeStatic);
      style->sizeStatic = int16_t(controlValueOf(mainControls, id) ? 1 : 0);
      refreshSidePanel();
      invalidateView();
      return true;
    case 15:
    case 16: {
      if (kind != Button) return true;
      // One step is one undo step; at 1% and 1000% nothing happens.
      const int32_t size = style->fontSize;
      if (offset == 15 ? size <= 1 : size >= 1000) return true;
      setStyleSize(base, *style, offset == 15 ? size - 1 : size + 1);
      return true;
    }
    default:
      return false;
  }
}

void loadStyle() {
  const int32_t index = projectSettings.currentFontStyle;
  FontStyle* style = styleAt(index);
  if (!style) return;
  const FontStyle before = *style;
  if (loadFontStyleFile() != 0) return;
  // The undo step is recorded only when the file changed the style: a cancelled, refused or
  // unreadable file leaves no step behind and the project unmodified.
  if (std::memcmp(&before, style, sizeof before) == 0) return;
  const FontStyle loaded = *style;
  *style = before;
  pushUndo(undo::TextStyleReplaced);
  *style = loaded;
  refreshTextsOfFontStyle(index);
  invalidateView();
  refreshSidePanel();
}

}  // namespace

bool onTextStyleCommand(int32_t kind, int32_t id) {
  switch (id) {
    case 715:
      if (kind == Combo) {
        projectSettings.currentFontStyle = int16_t(selectedValueOf(mainControls, ctl::SelectedFontStyleCombo));
        refreshSidePanel();
      }
      return true;
    case 716:
      if (kind == Button) loadStyle();
      return true;
    case 717:
      if (kind == Button && styleAt(projectSettings.currentFontStyle)) saveFontStyleFile();
      return true;
    default:
      break;
  }
  return fontSettingCommand(kind, id, 4350) || fontSettingCommand(kind, id, 4150);
}
