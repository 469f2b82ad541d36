// Defaults of the export hooks: the real globe scene where it lies below the export, harmless
// stand-ins for what the program's windows provide.

#include "video/export_hooks.h"

#include <osg/DisplaySettings>

#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/frame_render.h"
#include "globe/scene_settings.h"

namespace video {
namespace {

int32_t filmLength() { return animationLength(); }
void noAnimation(int32_t, int32_t) {}
void setGlobeSceneTime(double seconds) {
  if (globeScene) globeScene->sceneTime = seconds;
}
int32_t renderGlobe(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode, int32_t parity, bool wait) {
  return renderFrameToBuffer(globeScene, buffer, width, height, fieldMode, parity, wait);
}

bool globeSettlingRenderRepeats(const uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                                int32_t parity) {
  return settlingRenderWouldRepeat(globeScene, buffer, width, height, fieldMode, parity);
}
void setGlobeEye(int32_t eye) {
  if (globeScene && globeScene->displaySettings.valid())
    globeScene->displaySettings->setStereoMode(static_cast<osg::DisplaySettings::StereoMode>(eye));
}
void setGlobePixelAspect(float factor) { setPixelAspect(factor); }
void noFlags(int32_t, int32_t, int32_t) {}
void nothing() {}
void noLevel(int32_t) {}
void noPlacement(int32_t, int32_t) {}
void noShow(bool) {}
int32_t noProgressWindow(int32_t, const char*, int32_t) { return -1; }
int32_t neverCancelled(float) { return 0; }
void noClose(int32_t) {}
float globeStarPointSize() {
  float size = 0;
  if (globeScene && globeScene->starPointSizeUniform.valid()) globeScene->starPointSizeUniform->get(size);
  return size;
}
void setGlobeStarPointSize(float size) {
  if (globeScene && globeScene->starPointSizeUniform.valid()) globeScene->starPointSizeUniform->set(size);
}

}  // namespace

ExportHooks exportHooks;

void resetExportHooks() {
  exportHooks = ExportHooks{filmLength,       noAnimation,    setGlobeSceneTime, renderGlobe,
                            setGlobeEye,      setGlobePixelAspect, noFlags,      noLevel,
                            noPlacement,      nothing,        noShow,            nothing,
                            nothing,          noProgressWindow, neverCancelled,
                            noClose,          globeStarPointSize, setGlobeStarPointSize,
                            globeSettlingRenderRepeats};
}

namespace {
// The hooks hold their defaults from the start.
const bool hooksReady = (resetExportHooks(), true);
}  // namespace

}  // namespace video
