// Parts of the toolkit's own plain dialogs (the file dialogs and the error box): their font,
// flat caption buttons built in code, and the text fields' frame, none of which need the skin.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/control_list.h"
#include "gui/gui_font.h"

// captionFont when it has a face, else a 13-pixel Tahoma made on first use.
GuiFont& dialogFont();

// The images of the flat buttons of one dialog; they live as long as this record.
struct FlatButtonImages {
  std::vector<std::unique_ptr<uint8_t[]>> images;
};

// Appends a shown PlainButton with a caption centred on grey normal, hover and pressed images.
void addFlatButton(ControlList* list, FlatButtonImages& store, int32_t id, int32_t x, int32_t y,
                   int32_t width, int32_t height, const char16_t* caption);

// Frame pieces of one pixel (grey) for text fields and list boxes: eight 1 x 1 RGB pieces.
const uint8_t* const* plainFramePieces();
