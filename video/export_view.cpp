// The view services of the export, on the globe scene, the animation's flags and the routes.

#include "video/export_view.h"

#include <osg/DisplaySettings>

#include "animation/field_evaluation.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/frame_render.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "model/project_settings.h"
#include "routes/route_objects.h"

namespace video {

// Forwards the export's view requests to state shared by the globe, the animation and the routes,
// and keeps nothing of its own. Whatever is set here stays until another call changes it, so
// callers bracket their work: saveViewImage and renderCameraPointPreview set the three flags to 1
// before rendering and to 0 afterwards.
void setExportRenderFlags(int32_t outputRender, int32_t forceCamera, int32_t exportRender) {
  outputRenderActive = outputRender;
  cameraViewRender = forceCamera;
  exportRenderActive = exportRender;
}

// The second argument is true only for flatMapMode 1.
void setViewQuality(int32_t level) { applyQualityLevel(level, projectSettings.flatMapMode == 1); }

void placeExportView(int32_t width, int32_t height) { placeView(0, 0, width, height, 0); }

void placeEditorView() {
  int32_t x = 0, y = 0, width = 0, height = 0;
  editorViewLinks.viewArea(x, y, width, height);
  placeView(x, y, width, height, 0);
}

void clearHighlights() {
  highlightAllRoutes(0);
  clearViewInteraction();
}

void highlightCurrentRoute() { highlightRoute(projectSettings.currentSlot); }

void setGlobeSceneTime(double seconds) {
  if (globeScene) globeScene->sceneTime = seconds;
}

// The number is cast unchecked to OSG's enum, where LEFT_EYE is 4 and RIGHT_EYE is 5.
void setStereoEye(int32_t eye) {
  if (globeScene && globeScene->displaySettings.valid())
    globeScene->displaySettings->setStereoMode(static_cast<osg::DisplaySettings::StereoMode>(eye));
}

// The preview reads this before it sets 0.5 and puts it back afterwards. Without the uniform it
// gets 0, and setting that back does nothing either.
float starPointSize() {
  float size = 0;
  if (globeScene && globeScene->starPointSizeUniform.valid()) globeScene->starPointSizeUniform->get(size);
  return size;
}

void setStarPointSize(float size) {
  if (globeScene && globeScene->starPointSizeUniform.valid()) globeScene->starPointSizeUniform->set(size);
}

int32_t renderGlobeFrame(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode, int32_t parity,
                         bool wait) {
  return renderFrameToBuffer(globeScene, buffer, width, height, fieldMode, parity, wait);
}

bool settlingRenderRepeats(const uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                           int32_t parity) {
  return settlingRenderWouldRepeat(globeScene, buffer, width, height, fieldMode, parity);
}

}  // namespace video
