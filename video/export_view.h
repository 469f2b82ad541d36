// The view's state around an export and a camera-point preview, set directly on the globe, the
// animation and the routes: render flags, graphics quality, the 3D window's place and
// visibility, route highlights, the stereo eye, the scene clock and the stars.
#pragma once

#include <cstdint>

namespace video {

// The render-state flags outputRenderActive, cameraViewRender (the camera's view forced) and
// exportRenderActive.
void setExportRenderFlags(int32_t outputRender, int32_t forceCamera, int32_t exportRender);
// Graphics quality level of the view (0..2), keeping the viewpoint.
void setViewQuality(int32_t level);
// Places the 3D window at 0, 0 with the output size, or back in the editor's view area.
void placeExportView(int32_t width, int32_t height);
void placeEditorView();
// Takes every route's highlight and pickability away and clears the view's selected and
// hovered objects; and gives the current route its highlight back.
void clearHighlights();
void highlightCurrentRoute();
// The globe's scene clock (seconds); nothing without a globe scene.
void setGlobeSceneTime(double seconds);
// The eye of a stereo pass: 4 left, 5 right (the display settings' stereo mode).
void setStereoEye(int32_t eye);
// The stars' point size (0 without a globe scene).
float starPointSize();
void setStarPointSize(float size);
// Renders the globe scene into `buffer` (see ExportHooks::renderViewFrame).
int32_t renderGlobeFrame(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                         int32_t parity, bool wait);
// True when the settling render after a waited one would write what the buffer already holds.
bool settlingRenderRepeats(const uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                           int32_t parity);

}  // namespace video
