// Frame rendering, the wait for tiles, read-back and the per-frame camera upkeep.
#include "globe/frame_render.h"

#include <osg/GLExtensions>
#include <osg/Light>
#include <osg/Notify>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "globe/postprocess.h"

FrameCapture frameCapture;
bool reuseSettledFrames = true;
bool leaveOutUnseenPasses = true;

namespace {

// False while the wait for tiles renders frames that only serve the pager: they need the
// scene's cull (it asks for the tiles) but not the final composition or a read-back.
bool composeFinalFrame = true;

// Final draw of the capture camera: reads its colour target back into the caller's buffer.
class MyPostDrawCallback : public osg::Camera::DrawCallback {
 public:
  explicit MyPostDrawCallback(osg::Texture2D* target, osg::Camera::DrawCallback* nested = nullptr)
      : texture(target), nestedCallback(nested) {}
  void operator()(osg::RenderInfo& info) const override {
    if (nestedCallback.valid()) (*nestedCallback)(info);
    if (!frameCapture.buffer || !texture.valid() || !composeFinalFrame) return;
    int w = frameCapture.width, h = frameCapture.height;
    if (w <= 0 || h <= 0) return;
    osg::State& state = *info.getState();
    osg::Texture::TextureObject* to = texture->getTextureObject(state.getContextID());
    if (!to) return;
    // The frame is read from the capture camera's own target, so a hidden or partly covered
    // window still gives every pixel.
    int tw = texture->getTextureWidth(), th = texture->getTextureHeight();
    std::vector<uint8_t> rgb(static_cast<size_t>(tw) * th * 3);
    state.applyTextureAttribute(0, texture.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    state.haveAppliedTextureAttribute(0, texture.get());
    if (tw == w && th == h) {
      copyCapturedRows(rgb.data(), w, h, frameCapture.buffer, frameCapture.fieldMode,
                       frameCapture.parity);
    } else {
      // The target has another size than the request (a resize not yet applied): copy the
      // common part, anchored at the top-left corner.
      std::vector<uint8_t> fitted(static_cast<size_t>(w) * h * 3, 0);
      for (int y = 0; y < h && y < th; ++y) {
        int srcRow = th - 1 - y, dstRow = h - 1 - y;
        std::memcpy(&fitted[static_cast<size_t>(dstRow) * w * 3],
                    &rgb[static_cast<size_t>(srcRow) * tw * 3], std::min(w, tw) * 3);
      }
      copyCapturedRows(fitted.data(), w, h, frameCapture.buffer, frameCapture.fieldMode,
                       frameCapture.parity);
    }
  }

 private:
  osg::observer_ptr<osg::Texture2D> texture;
  osg::ref_ptr<osg::Camera::DrawCallback> nestedCallback;
};

// True when the screen-fixed layer holds objects besides its own drop-shadow layer and light.
bool showsScreenFixedObjects(const TLV::Earth& e) {
  if (!e.hudCamera.valid()) return false;
  for (unsigned i = 0; i < e.hudCamera->getNumChildren(); ++i) {
    const osg::Node* n = e.hudCamera->getChild(i);
    if (n != e.staticGroup.get() && n != e.staticLight.get()) return true;
  }
  return false;
}

bool pagerBusy(osgDB::DatabasePager* pager) {
  if (!pager) return false;
  return pager->getRequestsInProgress() || pager->getFileRequestListSize() > 0 ||
         pager->getDataToCompileListSize() > 0 || pager->getDataToMergeListSize() > 0;
}

// The read-back of the last waited render made here, and the viewer's frame number after it:
// a later render may keep that picture only when no frame was drawn in between.
FrameCapture lastReadBack;
unsigned lastReadBackFrame = 0;

bool sameReadBack(const FrameCapture& a, const FrameCapture& b) {
  return a.buffer && a.buffer == b.buffer && a.width == b.width && a.height == b.height &&
         a.fieldMode == b.fieldMode && a.parity == b.parity;
}

unsigned frameNumber(TLV::Earth* scene) { return scene->viewer->getFrameStamp()->getFrameNumber(); }

}  // namespace

void copyCapturedRows(const uint8_t* rgb, int32_t width, int32_t height, uint8_t* buffer,
                      int32_t fieldMode, int32_t parity) {
  if (!rgb || !buffer || width <= 0 || height <= 0) return;
  auto copyRow = [&](int src, int dst) {
    const uint8_t* s = rgb + static_cast<size_t>(src) * width * 3;
    uint8_t* d = buffer + static_cast<size_t>(dst) * width * 3;
    for (int x = 0; x < width; ++x) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      s += 3;
      d += 3;
    }
  };
  if (fieldMode == 0) {
    for (int k = 0; k < height; ++k) copyRow(k, height - 1 - k);
    return;
  }
  int src = fieldMode == 1 ? 1 : 0;
  int dst = parity != 0 ? height - 1 : height - 2;
  int rows = (height + 1) / 2;
  for (int i = 0; i < rows; ++i, src += 2, dst -= 2) {
    // With an odd height one field has a row fewer than the other: stop at the frame's edge.
    if (src >= height || dst < 0) break;
    copyRow(src, dst);
  }
}

int createViewContext(TLV::Earth* scene, platform::NativeWindow window, int mode) {
  if (!scene || !window) return 0;
  osg::ref_ptr<osg::GraphicsContext> gc;
  if (mode == 0) {
    gc = platform::createWindowGraphicsContext(window, 0);
  } else if (mode == 1 || mode == 2) {
    for (int s = 4; s >= 1 && !gc.valid(); s /= 2) gc = platform::createWindowGraphicsContext(window, s);
    if (!gc.valid()) gc = platform::createWindowGraphicsContext(window, 0);
  } else {
    return 0;
  }
  if (!gc.valid()) {
    OSG_WARN << "3D view: no OpenGL context for the window" << std::endl;
    return 0;
  }
  if (!gc->realize()) {
    OSG_WARN << "3D view: the OpenGL context could not be realized" << std::endl;
    return 0;
  }
  gc->makeCurrent();
  unsigned id = gc->getState()->getContextID();
  bool programs = osg::isGLExtensionSupported(id, "GL_ARB_vertex_program") &&
                  osg::isGLExtensionSupported(id, "GL_ARB_fragment_program");
  if (!programs) {
    OSG_WARN << "3D view: the OpenGL driver lacks vertex and fragment programs" << std::endl;
    gc->releaseContext();
    return 0;
  }
  int result = scene->buildMainViewScene(gc.get());
  gc->releaseContext();
  return result;
}

int renderFrameToBuffer(TLV::Earth* scene, uint8_t* buffer, int32_t width, int32_t height,
                        int32_t fieldMode, int32_t parity, bool wait) {
  frameCapture = FrameCapture{buffer, width, height, fieldMode, parity};
  if (!scene || !scene->viewer.valid() || scene->viewer->done() || !scene->mainView.valid())
    return 0;
  osg::Camera* capture = scene->captureView->getCamera();
  if (!capture->getFinalDrawCallback())
    capture->setFinalDrawCallback(new MyPostDrawCallback(scene->captureColorTexture.get()));
  double fovy, aspect, zNear, zFar;
  if (scene->nearFarUniform.valid() &&
      scene->mainView->getCamera()->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar))
    scene->nearFarUniform->set(osg::Vec2f(static_cast<float>(zNear), static_cast<float>(zFar)));
  if (scene->focalLengthUniform.valid() && scene->manipulator.valid())
    scene->focalLengthUniform->set(
        static_cast<float>(TLV::dofFocalLength(scene->dofFocus, scene->manipulator->distance)));
  if (scene->depthOfFieldUniform.valid())
    scene->depthOfFieldUniform->set(static_cast<float>(TLV::dofBlurStrength(scene->dofStrength)));
  if (scene->dofOnUniform.valid()) scene->dofOnUniform->set(static_cast<float>(scene->dofEnabled));
  scene->renderFrame(wait);
  lastReadBack = wait ? frameCapture : FrameCapture{};
  lastReadBackFrame = frameNumber(scene);
  // Every render comes through here and arms its own request; a buffer kept armed after the
  // call would be written by a later frame drawn another way, after its owner freed it.
  frameCapture.buffer = nullptr;
  return 1;
}

bool settlingRenderWouldRepeat(TLV::Earth* scene, const uint8_t* buffer, int32_t width, int32_t height,
                               int32_t fieldMode, int32_t parity) {
  if (!reuseSettledFrames || !scene || !scene->viewer.valid() || !buffer) return false;
  FrameCapture wanted{const_cast<uint8_t*>(buffer), width, height, fieldMode, parity};
  return sameReadBack(lastReadBack, wanted) && lastReadBackFrame == frameNumber(scene) &&
         scene->frameWouldRepeat();
}

namespace TLV {

int Earth::pendingTileRequests() const {
  if (!databasePager.valid()) return 0;
  return static_cast<int>(databasePager->getFileRequestListSize() +
                          databasePager->getDataToCompileListSize() +
                          databasePager->getDataToMergeListSize()) +
         (databasePager->getRequestsInProgress() ? 1 : 0);
}

bool Earth::renderFrame(bool wait) {
  if (hudCamera.valid()) hudCamera->setNodeMask(hudCamera->getNumChildren() > 0 ? 1 : 0);
  const bool screenFixedObjects = showsScreenFixedObjects(*this);
  if (staticGroup.valid()) {
    bool shadows = false;
    // The drop-shadow layer only ever shows the screen-fixed objects' shadows: without such an
    // object its picture is fully transparent, and drawing it would only clear its target and
    // blend nothing over the frame, in the scene and again in the screen-fixed layer.
    if (screenFixedObjects && staticGroup->getNumChildren() > 0) {
      osg::StateSet* ss = staticGroup->getChild(0)->getStateSet();
      float alpha = 0;
      if (ss && ss->getUniform("alpha") && ss->getUniform("alpha")->get(alpha)) shadows = alpha > 0;
    }
    staticGroup->setNodeMask(shadows ? 1 : 0);
  }
  if (!viewer.valid() || !mainView.valid()) return true;

  // Keep the eye above the terrain: one frame asks for the height under the eye, a later
  // frame with the eye unmoved applies it.
  osg::Vec3d eye = manipulator->eyePosition;
  if (elevationPending && eye == eyeAtRequest) {
    if (eyeGroundElevation.ready()) {
      double e = eyeGroundElevation.value();
      double h = manipulator->getEyeAltitude();
      if (e >= 0 && h - e < 0) manipulator->setEyeAltitude(h + e);
      elevationPending = false;
    }
  } else {
    eyeAtRequest = eye;
    double lat, lon, alt;
    geo::worldToGeo(eye, lat, lon, alt);
    eyeGroundElevation = geo::ElevationPool(map.get()).getElevationAsync(lat, lon, 5);
    elevationPending = true;
  }

  if (sunLight.valid()) {
    osg::Vec4 pos(0, 0, 1, 0);
    if (ellipsoid.valid()) {
      osg::Vec3d p;
      ellipsoid->convertLatLongHeightToXYZ(sunLatitude, sunLongitude, 1.46e11, p.x(), p.y(), p.z());
      pos.set(p.x(), p.y(), p.z(), 0);
    }
    sunLight->getLight()->setPosition(pos);
  }
  if (staticLight.valid()) {
    double a = osg::DegreesToRadians(staticLightAngle);
    staticLight->getLight()->setPosition(osg::Vec4(-std::sin(a), -std::cos(a), 0.5, 0));
  }

  // Near and far for this frame's eye before the frame, so a jump of the camera is drawn
  // with its own planes at once.
  mainView->getCamera()->setViewMatrix(manipulator->getInverseMatrix());
  updateViewCameras();

  // Without a read-back, without screen-fixed objects and with the depth of field off the
  // capture pass would only copy the scene: the window then shows the scene's own target.
  float dofOn = 0;
  if (dofOnUniform.valid()) dofOnUniform->get(dofOn);
  const bool capturePass = frameCapture.buffer || screenFixedObjects || dofOn >= 0.5f;
  if (captureCamera.valid() && displayQuadState.valid()) {
    captureCamera->setNodeMask(capturePass ? 0xFFFFFFFF : 0);
    displayQuadState->setTextureAttributeAndModes(
        0, capturePass ? captureColorTexture.get() : sceneColorTexture.get(), osg::StateAttribute::ON);
    // The composite pass smooths the outline against the sky; without it the window does.
    if (osg::Uniform* smooth = displayQuadState->getUniform("smoothOutlineOn")) smooth->set(!capturePass);
  }

  framesLastRender = 0;
  bool complete = true;
  const double drawnSceneTime = sceneTime;
  if (wait) {
    auto start = std::chrono::steady_clock::now();
    auto elapsedMs = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - start)
          .count();
    };
    // The frames before the last serve the pager only; the last one draws, composes and reads
    // back. The scene of those frames is culled in full (that is where tiles are asked for),
    // but for its terrain surface, and nothing is drawn (Earth::pagerOnlyFrame): each pass of
    // the last frame is drawn from that frame's own state alone.
    osg::Camera* sceneCamera = mainView->getCamera();
    const osg::Node::NodeMask sceneMask = sceneCamera->getCullMask();
    auto composeOnly = [&](bool on) {
      composeFinalFrame = on;
      for (osg::Camera* c : {captureCamera.get(), displayCamera.get()}) {
        if (!c) continue;
        c->setCullMask(on ? 0xFFFFFFFF : 0);
        c->setClearMask(on ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : 0);
      }
      sceneCamera->setCullMask(on ? sceneMask : sceneMask & ~geo::kTerrainSurfaceMask);
      pagerOnlyFrame = !on && leaveOutUnseenPasses;
    };
    composeOnly(false);
    for (;;) {
      viewer->frame(sceneTime);
      ++framesLastRender;
      if (!pagerBusy(databasePager.get())) break;
      if (waitTimeoutMs && elapsedMs() >= waitTimeoutMs) {
        complete = false;
        break;
      }
      // While the pager's threads are still reading and nothing is ready to merge, another
      // frame would only draw the same picture again.
      while (databasePager->getDataToMergeListSize() == 0 &&
             databasePager->getDataToCompileListSize() == 0 && pagerBusy(databasePager.get()) &&
             (!waitTimeoutMs || elapsedMs() < waitTimeoutMs))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    composeOnly(true);
    viewer->frame(sceneTime);
    ++framesLastRender;
    if (!complete) {
      globe_hooks::reportProblem(
          "The map tiles of this view did not all arrive within " +
          std::to_string(waitTimeoutMs / 1000.0).substr(0, 5) +
          " s; the frame was rendered with the tiles that had arrived.");
    }
  } else {
    const bool windowFrame = !frameCapture.buffer;
    bool shownAgain = false;
    if (windowFrame && mayShowLastFrame && lastWindowFrameKept && lastWindowFrameSettled &&
        pendingTileRequests() == 0 && windowFrameInputs(capturePass) == lastWindowFrame) {
      showingLastFrame = true;
      viewer->frame(sceneTime);
      showingLastFrame = false;
      ++framesLastRender;
      // The frame's own traversals could still have moved the camera: then it is drawn anew.
      shownAgain = windowFrameInputs(capturePass) == lastWindowFrame;
      if (shownAgain) ++framesShownAgain;
    }
    if (!shownAgain) {
      viewer->frame(sceneTime);
      ++framesLastRender;
      // Some of what a frame draws follows a change a frame late (state its passes derive in
      // one frame for the next). So only a frame drawn from the inputs of the window frame
      // before it, with nothing changed in between, is shown again.
      const WindowFrameInputs drawn = windowFrameInputs(capturePass);
      lastWindowFrameSettled = windowFrame && mayShowLastFrame && lastWindowFrameKept && drawn == lastWindowFrame;
      lastWindowFrame = drawn;
    }
  }
  // Only a window render leaves the targets with what the window shows: any other render
  // (waited, or read back into a buffer) drew them from its own camera and settings.
  lastWindowFrameKept = !wait && !frameCapture.buffer;

  settledRender = wait && complete;
  settledView = manipulator->getInverseMatrix();
  settledSceneTime = drawnSceneTime;
  deliverMapProblems();
  double r = viewer->getFrameStamp()->getReferenceTime();
  if (clockRunning) sceneTime += r - lastReferenceTime;
  lastReferenceTime = r;
  return complete;
}

bool Earth::WindowFrameInputs::operator==(const WindowFrameInputs& o) const {
  return view == o.view && projection == o.projection && width == o.width && height == o.height &&
         sceneTime == o.sceneTime && sunLatitude == o.sunLatitude && sunLongitude == o.sunLongitude &&
         staticLightAngle == o.staticLightAngle && dofFocus == o.dofFocus && dofStrength == o.dofStrength &&
         dofEnabled == o.dofEnabled && pixelAspect == o.pixelAspect && capturePass == o.capturePass &&
         hudMask == o.hudMask && staticMask == o.staticMask;
}

Earth::WindowFrameInputs Earth::windowFrameInputs(bool capturePass) const {
  WindowFrameInputs in;
  const osg::Camera* cam = mainView->getCamera();
  in.view = cam->getViewMatrix();
  in.projection = cam->getProjectionMatrix();
  if (const osg::GraphicsContext* gc = cam->getGraphicsContext(); gc && gc->getTraits()) {
    in.width = gc->getTraits()->width;
    in.height = gc->getTraits()->height;
  }
  in.sceneTime = sceneTime;
  in.sunLatitude = sunLatitude;
  in.sunLongitude = sunLongitude;
  in.staticLightAngle = staticLightAngle;
  in.dofFocus = dofFocus;
  in.dofStrength = dofStrength;
  in.dofEnabled = dofEnabled;
  in.pixelAspect = pixelAspect;
  in.capturePass = capturePass;
  in.hudMask = hudCamera.valid() ? hudCamera->getNodeMask() : 0;
  in.staticMask = staticGroup.valid() ? staticGroup->getNodeMask() : 0;
  return in;
}

bool Earth::frameWouldRepeat() const {
  if (!settledRender || !viewer.valid() || !manipulator.valid() || pendingTileRequests() != 0 ||
      sceneTime != settledSceneTime || manipulator->getInverseMatrix() != settledView)
    return false;
  if (!elevationPending) return true;
  // The next frame would apply the ground height asked for this eye: only a height above the
  // eye moves it.
  if (manipulator->eyePosition != eyeAtRequest || !eyeGroundElevation.ready()) return false;
  const double e = eyeGroundElevation.value();
  return !(e >= 0 && manipulator->getEyeAltitude() - e < 0);
}

void Earth::updateViewCameras() {
  if (!mainView.valid()) return;
  osg::Camera* cam = mainView->getCamera();
  const osg::Viewport* vp = cam->getViewport();
  if (vp) {
    double x = vp->x(), y = vp->y(), w = vp->width(), h = vp->height();
    if (staticCamera.valid()) staticCamera->setProjectionMatrixAsOrtho(0, w, 0, pixelAspect * h, 0, 10000);
    if (hudCamera.valid()) {
      hudCamera->setProjectionMatrixAsOrtho(0, w, 0, pixelAspect * h, 0, 10000);
      hudCamera->setViewport(x, y, w, h);
    }
    if (farCamera.valid()) farCamera->setViewport(x, y, w, h);
    if (flareCamera.valid()) flareCamera->setViewport(x, y, w, h);
  }
  if (!ellipsoid.valid()) return;
  osg::Vec3d eye = osg::Matrixd::inverse(cam->getViewMatrix()).getTrans();
  double d = eye.length();
  double r = ellipsoid->getRadiusPolar();
  double fovy, aspect, zn, zf;
  cam->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf);
  cam->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  if (d > r) {
    double t = std::sqrt(d * d - r * r);
    double zNear = std::max(1.0, ((d - r) / d * 0.049 + 0.00001) * t);
    double zFar = (t + 6537590.425) * zNear / 104.0;
    cam->setProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar);
  }
  if (farCamera.valid()) {
    farCamera->setProjectionMatrixAsPerspective(fovy, aspect, d, d + 2.92e11);
    farCamera->setViewMatrix(cam->getViewMatrix());
  }
  if (flareCamera.valid()) {
    flareCamera->setProjectionMatrixAsPerspective(fovy, aspect, 100000.0, 2.92e11);
    flareCamera->setViewMatrix(cam->getViewMatrix());
  }
}

void ViewInteraction::resize(int width, int height) {
  Earth* e = scene;
  if (!e || !e->viewer.valid() || !e->mainView.valid() || width <= 0 || height <= 0) return;
  for (osgViewer::View* v : {e->mainView.get(), e->captureView.get()}) {
    osg::GraphicsContext* gc = v->getCamera()->getGraphicsContext();
    if (gc && gc->getTraits() &&
        (gc->getTraits()->width != width || gc->getTraits()->height != height))
      gc->resized(0, 0, width, height);
  }
  osg::Camera* cam = e->mainView->getCamera();
  const osgGA::GUIEventAdapter* state = e->mainView->getEventQueue()->getCurrentEventState();
  if (state->getWindowWidth() != width || state->getWindowHeight() != height) {
    e->mainView->getEventQueue()->windowResize(0, 0, width, height);
  }
  cam->setViewport(0, 0, width, height);
  double fovy, aspect, zn, zf;
  if (cam->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf))
    cam->setProjectionMatrixAsPerspective(fovy, static_cast<double>(width) / height, zn, zf);
  const osgGA::GUIEventAdapter* cs = e->captureView->getEventQueue()->getCurrentEventState();
  if (cs->getWindowWidth() != width || cs->getWindowHeight() != height)
    e->captureView->getEventQueue()->windowResize(0, 0, width, height);
  if (e->captureCamera.valid()) e->captureCamera->setViewport(0, 0, width, height);
  if (e->displayCamera.valid()) e->displayCamera->setViewport(0, 0, width, height);
}

}  // namespace TLV
