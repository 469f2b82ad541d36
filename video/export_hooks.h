// What the export loop takes from above the video layer: the progress window of the program's
// dialogs, the main window's picture kept on the screen during a single-image save, and the
// render of one frame into a buffer. The program sets these at start-up; the defaults show no
// progress window, keep nothing on the screen and render the globe scene.
#pragma once

#include <cstdint>

namespace video {

struct ExportHooks {
  // Renders the view into `buffer` (width x height x 3, blue-green-red, top row first) with a
  // field mode, parity and tile wait; 1 when a frame was rendered. The globe's own render; the
  // export's tests draw numbered fields here to follow every field into the written file.
  int32_t (*renderViewFrame)(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                             int32_t parity, bool wait);
  // The progress window: open (0 when it opened), update (1 when Cancel was clicked), close.
  int32_t (*openProgress)(int32_t titleText, const char* englishTitle, int32_t flags);
  int32_t (*updateProgress)(float percent);
  void (*closeProgress)(int32_t keep);
  // The single-image save renders offscreen on the user-interface thread with the 3D window
  // hidden, and no repaint is handled until it ends. Before the render state changes, the
  // editor view's picture is copied into the main window; then, after the window was hidden and
  // after each render, the main window's picture is put on the screen again, so that neither
  // the view area nor what the closed file dialog uncovered is left empty (black).
  void (*keepEditorPicture)();
  void (*showMainWindow)();
};

extern ExportHooks exportHooks;

// Puts every hook back to its default.
void resetExportHooks();

}  // namespace video
