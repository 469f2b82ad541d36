// An observer of the texts the toolkit puts on controls: the caption each control's images
// were drawn with and each label text with the place it was drawn at (set by the window tests).
#pragma once

#include <cstdint>
#include <string>

struct ControlList;
struct GuiWindow;

struct ControlTextObserver {
  // The images of control `id` of `list` were drawn with these texts: a button's caption, a
  // toggle's off and on caption, a list's items, joined by '|'.
  void (*captionDrawn)(const ControlList* list, int32_t id, const std::u16string& texts) = nullptr;
  // Label `id` of `list` was asked to show `text` and drew `shown` (the text, or its start
  // with "..." when it is too wide even in the smallest size) from x `left`, `width` pixels wide.
  void (*labelDrawn)(const ControlList* list, int32_t id, const char16_t* text,
                     const std::u16string& shown, int32_t left, int32_t width) = nullptr;
  // Any text was drawn straight into a window's buffer (box titles, notices, labels' texts,
  // each line of a wrapped text) from x `left`, `width` pixels wide, its line starting at y `top`
  // and `height` pixels high.
  void (*textDrawn)(const GuiWindow* window, const char16_t* text, int32_t left, int32_t width,
                    int32_t top, int32_t height) = nullptr;
};

// Null members (the default) observe nothing. GUI thread only.
extern ControlTextObserver controlTextObserver;
