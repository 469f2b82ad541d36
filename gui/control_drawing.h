// Drawing controls into toolkit windows: the cross-faded state images of every drawn kind,
// scroll bars, knobs, text fields, labels and captions, highlight frames and the drag image.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"

// The picture that follows the pointer during drag and drop: width x height words in the
// pixel buffer's layout.
struct DragImage {
  int32_t width = 0, height = 0;
  uint32_t* pixels = nullptr;
};

// How a progress bar is drawn: one RGB pixel per bar row for the filled part, a rest colour.
struct ProgressBarStyle {
  const uint8_t* strip = nullptr;
  int32_t stripRows = 0;
  uint8_t rest[3] = {37, 37, 37};
};

// Draws one shown control of a drawn kind at its state (value, highlight, Disabled) and asks
// for its repaint; hidden controls, kinds that are not drawn and a missing image draw nothing.
void drawControl(GuiWindow* window, Control* controls, int32_t index);

// drawControl into the main window for every control of the list, in index order.
void drawControls(ControlList* list);

// Copies the background image back under a shown control (a Slider: under its knob) and asks
// for its repaint.
void eraseControl(GuiWindow* window, Control* controls, int32_t index);

// The one-pixel ring just outside the control, at its highlight level over the background.
void drawHighlightFrame(GuiWindow* window, Control* controls, int32_t index);

// Copies the control's normal-off image opaque to its place (a grid's first cell); a scroll
// bar, whose images are only its thumb's pieces, is erased and its thumb drawn instead.
// Nothing for an unknown id.
void drawControlImage(GuiWindow* window, ControlList* list, int32_t id);

// Main window: fills the control's rectangle with the colour and draws the text aligned in
// it (TextLeft, TextCentre, TextRight; none draws no text).
void drawLabel(ControlList* list, int32_t id, const char16_t* text, GuiFont& font, uint8_t red,
               uint8_t green, uint8_t blue);

// Erases the control and draws the text aligned in it into the window.
void drawCaption(GuiWindow* window, ControlList* list, int32_t id, const char16_t* text,
                 GuiFont& font);

// drawLabel and drawCaption draw a text wider than its room in a smaller size of the same font
// (cut at its end with "..." only when even the smallest size is too wide). The room is the
// rectangle from the x this function gives to its right edge; the default gives the label's
// own x. The main window sets it for its side panel, whose caption labels reach under the
// frames of the panel's boxes.
extern int32_t (*labelTextLeftLimit)(const ControlList* list, const Control& label);

// Draws a TextField's visible text and keeps its first visible character where the caret
// can be seen; nothing for index -1.
void drawTextFieldContent(GuiWindow* window, Control* controls, int32_t index, GuiFont& font);

// Main window: the style's strip up to the percentage, the rest colour after it; with skip
// non-zero only the repaint.
void drawProgressBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t skip,
                     const ProgressBarStyle& style, float percent);

// Draws the drag image centred on (cx, cy) at the opacity (0: opaque copy), saving the pixels
// under it into `save` (same size as the image); pixels outside the client area are skipped.
void showDragImage(GuiWindow* window, const DragImage& image, uint32_t* save, int32_t cx,
                   int32_t cy, int32_t opacity);
// Puts back the pixels saved by showDragImage at the same centre.
void hideDragImage(GuiWindow* window, const DragImage& image, const uint32_t* save, int32_t cx,
                   int32_t cy);

// Whether a 116 x 20 name box at (x, y) overlaps a list area 115 rows high.
bool labelBoxVisible(int32_t x, int32_t y, int32_t areaX, int32_t areaY, int32_t areaWidth);
