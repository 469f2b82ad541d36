// Services of higher layers and of the view that the export loop calls: the animation at a
// field, the globe render into a buffer, the 3D window's placement, the progress window. The
// program sets them at start-up; the defaults render the globe scene and show nothing.
#pragma once

#include <cstdint>

namespace video {

struct ExportHooks {
  // The film length in frames (an export runs twice as many fields).
  int32_t (*animationLength)();
  // Sets every route, object, text and the camera to a field (flags 0 export, 1 preview).
  void (*setAnimationFrame)(int32_t field, int32_t flags);
  // Sets the globe's scene clock (seconds).
  void (*setSceneTime)(double seconds);
  // Renders the view into `buffer` (width x height x 3, blue-green-red, top row first) with a
  // field mode, parity and tile wait; 1 when a frame was rendered.
  int32_t (*renderViewFrame)(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                             int32_t parity, bool wait);
  // The eye of a stereo pass: 4 left, 5 right (the display settings' stereo mode).
  void (*setStereoEye)(int32_t eye);
  // The output's pixel aspect factor (projection aspect = width / height / factor).
  void (*setPixelAspect)(float factor);
  // The render-state flags outputRenderActive, forceCameraView and exportRenderActive.
  void (*setRenderFlags)(int32_t outputRender, int32_t forceCamera, int32_t exportRender);
  // Graphics quality level of the view (0..2), keeping the viewpoint.
  void (*setManipulatorMode)(int32_t level);
  // Places the 3D child window at 0, 0 with the output size, or back at its editor place.
  void (*placeExportView)(int32_t width, int32_t height);
  void (*placeEditorView)();
  // Hides or shows the 3D child window.
  void (*showPreviewWindow)(bool shown);
  // Takes every route's highlight and pickability away and clears the view's selected and
  // hovered objects; and gives the current route its highlight back.
  void (*clearHighlights)();
  void (*highlightCurrentRoute)();
  // The progress window: open (0 when it opened), update (1 when Cancel was clicked), close.
  int32_t (*openProgress)(int32_t titleText, const char* englishTitle, int32_t flags);
  int32_t (*updateProgress)(float percent);
  void (*closeProgress)(int32_t keep);
  // The stars' point size, saved and changed while a camera-point preview renders.
  float (*starPointSize)();
  void (*setStarPointSize)(float size);
  // True when the settling render after a waited one would write what the buffer already
  // holds (none: every settling render is drawn).
  bool (*settlingRenderRepeats)(const uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                                int32_t parity) = nullptr;
};

extern ExportHooks exportHooks;

// Puts every hook back to its default.
void resetExportHooks();

}  // namespace video
