// The main view's scene graph: viewer and views, the scene camera with its render targets,
// the capture camera that composes the final frame and reads it back, the camera that shows
// it in the window, the group hierarchy, lights and the shared render state.
#include <osg/AlphaFunc>
#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/Depth>
#include <osg/GLExtensions>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/Notify>
#include <osgDB/ReadFile>
#include <osgShadow/ShadowedScene>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgViewer/Renderer>

#include <algorithm>
#include <cctype>
#include <thread>
#include <vector>

#include "globe/earth.h"
#include "globe/geo/mipmap_chain.h"
#include "globe/ocean.h"
#include "globe/postprocess.h"
#include "globe/shadow_map.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/ephemeris_model.h"
#include "globe/sky/sky_layers.h"
#include "globe/sky/sky_resources.h"
#include "globe/sky/sun_flares.h"

uint32_t activeShadowMask = 0xFFFFFFFF;
uint8_t instancingSupported = 1;

namespace TLV {

namespace {

// Keeps the main camera's render targets at the size of its context and the follower
// cameras in step, in the main camera's cull traversal; in a frame that draws nothing, empties
// what that cull gave the camera to draw. (The stage takes the camera's clear mask anew in
// every frame's cull, so the cleared mask holds for that frame only.)
class ResizeAttachmentsCameraCallback : public osg::NodeCallback {
 public:
  explicit ResizeAttachmentsCameraCallback(Earth* e) : earth(e) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    auto* camera = static_cast<osg::Camera*>(node);
    auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
    osg::GraphicsContext* gc = camera->getGraphicsContext();
    if (cv && gc && gc->getTraits() && cv->getCurrentRenderStage()->getCamera() == camera) {
      int w = gc->getTraits()->width, h = gc->getTraits()->height;
      bool resized = false;
      for (osg::Texture2D* t : {earth->sceneColorTexture.get(), earth->sceneDepthTexture.get()}) {
        if (t && (t->getTextureWidth() != w || t->getTextureHeight() != h)) {
          t->setTextureSize(w, h);
          t->dirtyTextureObject();
          resized = true;
        }
      }
      if (resized) {
        camera->dirtyAttachmentMap();
        cv->getCurrentRenderStage()->setCameraRequiresSetUp(true);
        double fovy, aspect, zn, zf;
        if (camera->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf))
          camera->setProjectionMatrixAsPerspective(fovy, static_cast<double>(w) / h, zn, zf);
      }
      osg::Texture2D* c = earth->captureColorTexture.get();
      if (c && (c->getTextureWidth() != w || c->getTextureHeight() != h)) {
        c->setTextureSize(w, h);
        c->dirtyTextureObject();
        earth->captureCamera->dirtyAttachmentMap();
        earth->captureCamera->setViewport(0, 0, w, h);
      }
      if (Ocean* o = oceanOf(earth)) o->resize(w, h);
      earth->updateViewCameras();
    }
    traverse(node, nv);
    // A frame drawn for the pager only (Earth::pagerOnlyFrame) or one that shows the last frame
    // again (Earth::mayShowLastFrame): the cull above asked for the tiles and kept those in use,
    // and every pass's cull kept its state from one frame to the next; nothing is drawn or
    // cleared, so the targets keep the last frame drawn.
    if ((earth->pagerOnlyFrame || earth->showingLastFrame) && cv &&
        cv->getCurrentRenderStage()->getCamera() == camera) {
      osgUtil::RenderStage* stage = cv->getCurrentRenderStage();
      stage->reset();
      stage->setClearMask(0);
    }
  }

 private:
  Earth* earth;
};

osg::ref_ptr<osg::Texture2D> makeTarget(int w, int h, GLenum internalFormat, GLenum format,
                                        GLenum type) {
  osg::ref_ptr<osg::Texture2D> t = new osg::Texture2D;
  t->setTextureSize(w, h);
  t->setInternalFormat(internalFormat);
  t->setSourceFormat(format);
  t->setSourceType(type);
  t->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
  t->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  t->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  t->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  t->setResizeNonPowerOfTwoHint(false);
  return t;
}

// A quad over the whole viewport showing `texture`, drawn without depth.
osg::ref_ptr<osg::Geode> screenQuad(osg::Texture2D* texture) {
  osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
      osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0), osg::Vec3(0, 1, 0), 0, 0, 1, 1);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(quad.get());
  osg::StateSet* ss = geode->getOrCreateStateSet();
  ss->setTextureAttributeAndModes(0, texture, osg::StateAttribute::ON);
  ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
  ss->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
  ss->setMode(GL_BLEND, osg::StateAttribute::OFF);
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::ALWAYS, 0, 1, false));
  return geode;
}

void setOrthoScreen(osg::Camera* c) {
  c->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  c->setProjectionMatrixAsOrtho2D(0, 1, 0, 1);
  c->setViewMatrix(osg::Matrix::identity());
  // The unit square always fills the viewport: a resized context must not rescale it by the
  // change of aspect, as it does for perspective cameras.
  c->setProjectionResizePolicy(osg::Camera::FIXED);
}

}  // namespace

void Earth::buildOcean(osg::Camera* cam, int w, int h) {
  osg::ref_ptr<Ocean> o = new Ocean;
  o->build(this, cam, w, h);
  o->setupReflection(this, sceneGroup.get(), reflectionGroup.get(), cam);
  o->setManipulator(manipulator.get());
  o->setMapNode(mapNode.get());
  // The surface knows whether its mirror image is on.
  o->oceanNode->getOrCreateStateSet()->addUniform(reflectionUniform.get());
  osg::StateSet* cs = cam->getOrCreateStateSet();
  cs->setTextureAttributeAndModes(12, o->oceanTexture.get(), osg::StateAttribute::ON);
  cs->setTextureAttributeAndModes(13, o->oceanDisplacementTexture.get(), osg::StateAttribute::ON);
  // The samplers also hold their units in the mirror pass, where the terrain program runs too
  // (a sampler left at unit 0 would clash with the map layer there).
  osg::StateSet* gs = sceneGroup->getOrCreateStateSet();
  gs->addUniform(new osg::Uniform("oceanTexture", 12));
  gs->addUniform(new osg::Uniform("oceanDispTexture", 13));
  gs->addUniform(o->oceanNode->getStateSet()->getUniform("oceanScreenSize"));
  o->setNodeMask(o->getNodeMask() & ~0x80u);
  // Drawn with the scene, after the map.
  shadowedScene->insertChild(shadowedScene->getChildIndex(rootGroup.get()) + 1, o.get());
  ocean = o;
}

int Earth::buildMainViewScene(osg::GraphicsContext* gc) {
  if (!mapNode.valid() || !gc || mainView.valid() || !gc->getTraits()) return 0;
  const int w = gc->getTraits()->width, h = gc->getTraits()->height;
  if (w == 0 || h == 0) return 0;

  manipulator = new TLVEarthManipulator;
  manipulator->settings()->throwingEnabled = false;

  viewer = new osgViewer::CompositeViewer;
  // One rendering thread: every frame is drawn by the thread that holds the view lock.
  viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
  viewer->setKeyEventSetsDone(0);
  viewer->setQuitEventSetsDone(false);
  samples = static_cast<int32_t>(gc->getTraits()->samples);
  captureView = new osgViewer::View;
  viewer->addView(captureView.get());
  mainView = new osgViewer::View;
  viewer->addView(mainView.get());

  // Scene camera: renders into colour and depth textures.
  osg::Camera* cam = mainView->getCamera();
  double fovy, aspect, zn, zf;
  cam->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf);
  cam->setGraphicsContext(gc);
  cam->setViewport(0, 0, w, h);
  cam->setProjectionMatrixAsPerspective(fovy, static_cast<float>(w) / static_cast<float>(h), zn, zf);
  cam->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  cam->setClearColor(osg::Vec4(0, 0, 0, 0));
  cam->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  cam->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  sceneColorTexture = makeTarget(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  sceneDepthTexture = makeTarget(w, h, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT);
  cam->attach(osg::Camera::COLOR_BUFFER, sceneColorTexture.get());
  cam->attach(osg::Camera::DEPTH_BUFFER, sceneDepthTexture.get());
  cam->setCullCallback(new ResizeAttachmentsCameraCallback(this));

  // Capture camera: composes the frame (scene texture, then the screen-fixed layer) into its
  // own target, which the read-back copies from.
  captureCamera = captureView->getCamera();
  captureCamera->setGraphicsContext(gc);
  captureCamera->setViewport(0, 0, w, h);
  captureCamera->setRenderOrder(osg::Camera::POST_RENDER, 0);
  captureCamera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  captureCamera->setClearColor(osg::Vec4(0, 0, 0, 1));
  setOrthoScreen(captureCamera.get());
  captureCamera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  captureColorTexture = makeTarget(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  captureCamera->attach(osg::Camera::COLOR_BUFFER, captureColorTexture.get());
  captureCamera->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
  osg::ref_ptr<osg::Group> postProcessGroup = new osg::Group;
  postProcessGroup->setName("Post-processing");
  {
    // The composite pass: the scene colour through the depth-of-field program, which passes
    // it unchanged while the effect is off.
    osg::ref_ptr<osg::Geode> composite = screenQuad(sceneColorTexture.get());
    osg::StateSet* cs = composite->getStateSet();
    cs->setTextureAttributeAndModes(1, sceneDepthTexture.get(), osg::StateAttribute::ON);
    cs->setAttributeAndModes(depthOfFieldProgram().get(), osg::StateAttribute::ON);
    cs->addUniform(new osg::Uniform("colorTex", 0));
    cs->addUniform(new osg::Uniform("depthTex", 1));
    compositeQuadState = cs;
    postProcessGroup->addChild(composite.get());
  }

  // The window shows the composed frame.
  displayCamera = new osg::Camera;
  displayCamera->setGraphicsContext(gc);
  displayCamera->setViewport(0, 0, w, h);
  displayCamera->setRenderOrder(osg::Camera::POST_RENDER, 100);
  displayCamera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  setOrthoScreen(displayCamera.get());
  osg::ref_ptr<osg::Geode> displayQuad = screenQuad(captureColorTexture.get());
  displayQuadState = displayQuad->getStateSet();
  displayQuadState->setTextureAttributeAndModes(1, sceneDepthTexture.get(), osg::StateAttribute::ON);
  displayQuadState->setAttributeAndModes(outlineProgram().get(), osg::StateAttribute::ON);
  displayQuadState->addUniform(new osg::Uniform("colorTex", 0));
  displayQuadState->addUniform(new osg::Uniform("depthTex", 1));
  displayQuadState->addUniform(new osg::Uniform("smoothOutlineOn", false));
  displayCamera->addChild(displayQuad.get());
  captureView->addSlave(displayCamera.get(), false);

  databasePager = mainView->getDatabasePager();
  // Tiles are built on the pager's threads: give it several, so a cold view fills quickly.
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  databasePager->setUpThreads(1 + std::clamp(cores / 2, 1u, 4u), 1);
  displaySettings = osg::DisplaySettings::instance();
  displaySettings->setStereo(false);
  mainView->setDisplaySettings(displaySettings.get());
  mainView->setCameraManipulator(manipulator.get(), true);
  mainView->setName("MainView");

  sceneGroup = new osg::Group;
  sceneGroup->setName("Scene");
  oceanEnabledUniform = new osg::Uniform("oceanEnabled", true);
  sceneGroup->getOrCreateStateSet()->addUniform(oceanEnabledUniform.get());
  if (!routeMarkerGroup.valid()) routeMarkerGroup = new osg::Group;
  if (!objectGroup.valid()) objectGroup = new osg::Group;
  if (!routeGroup.valid()) routeGroup = new osg::Group;

  // The shadowed scene: the objects, routes and map, with the sun's shadow technique. Its
  // masks name the casts-shadow and receives-shadow bits of the scene objects.
  {
    osg::ref_ptr<osgShadow::ShadowedScene> shadowed = new osgShadow::ShadowedScene;
    shadowed->setReceivesShadowTraversalMask(0xFF0000);
    shadowed->setCastsShadowTraversalMask(0xFF00);
    osg::ref_ptr<osgShadow::ShadowMapEx> technique = new osgShadow::ShadowMapEx;
    const int16_t size = gc->getTraits()->sampleBuffers == 1 ? 4096 : 1024;
    technique->setTextureSize(size, size);
    shadowed->setShadowTechnique(technique.get());
    shadowedScene = shadowed;
  }
  shadowedScene->setName("Shadowed scene");
  shadowedScene->addChild(routeGroup.get());
  shadowedScene->addChild(objectGroup.get());
  shadowedScene->addChild(routeMarkerGroup.get());
  shadowedScene->addChild(rootGroup.get());

  reflectionGroup = new osg::Group;
  reflectionGroup->addChild(atmosphereNode.get());
  reflectionGroup->addChild(objectGroup.get());
  reflectionGroup->addChild(mapNode.get());
  reflectionGroup->getOrCreateStateSet()->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
  reflectionUniform = new osg::Uniform("reflection", true);
  reflectionGroup->getOrCreateStateSet()->addUniform(reflectionUniform.get());
  sceneGroup->addChild(shadowedScene.get());
  buildOcean(cam, w, h);

  auto makeLight = [&](const char* name) {
    osg::ref_ptr<osg::LightSource> ls = new osg::LightSource;
    ls->setName(name);
    osg::Light* l = ls->getLight();
    l->setLightNum(0);
    l->setAmbient(osg::Vec4(sunAmbient[0], sunAmbient[1], sunAmbient[2], sunAmbient[3]));
    l->setDiffuse(osg::Vec4(sunDiffuse[0], sunDiffuse[1], sunDiffuse[2], sunDiffuse[3]));
    l->setSpecular(osg::Vec4(sunSpecular[0], sunSpecular[1], sunSpecular[2], sunSpecular[3]));
    l->setPosition(osg::Vec4(0, 0, 1, 0));
    ls->setNodeMask(ls->getNodeMask() & ~0x80u);
    return ls;
  };
  sunLight = makeLight("Dynamic Sun Light");
  // Only the sun casts the objects' shadows.
  if (osgShadow::ShadowMapEx* t = shadowMapOf(this)) t->setLight(sunLight->getLight());
  shadowedScene->addChild(sunLight.get());

  // Cloud shells: one picture for both; without one they are built bare.
  {
    osg::ref_ptr<osg::Image> clouds;
    if (!cloudImagePath.empty()) clouds = osgDB::readRefImageFile(sky::installationFile(cloudImagePath));
    innerCloudLayer = sky::buildInnerCloudLayer(this, clouds.get());
    shadowedScene->addChild(innerCloudLayer.get());
    reflectionGroup->addChild(innerCloudLayer.get());
    outerCloudLayer = sky::buildOuterCloudLayer(this, clouds.get());
    shadowedScene->addChild(outerCloudLayer.get());
  }

  // Screen-fixed layer, drawn over the scene inside the capture camera's frame.
  hudCamera = new osg::Camera;
  hudCamera->setRenderOrder(osg::Camera::NESTED_RENDER);
  hudCamera->setClearMask(GL_DEPTH_BUFFER_BIT);
  hudCamera->setViewport(0, 0, w, h);
  hudCamera->setProjectionMatrixAsOrtho(0, w, 0, h / 1.422222, 0, 10000);
  hudCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  hudCamera->setViewMatrix(osg::Matrix::identity());
  hudCamera->getOrCreateStateSet()->setRenderBinDetails(1000, "DepthSortedBin");
  hudCamera->setAllowEventFocus(false);
  staticGroup = sky::buildStaticLayer(this);
  if (staticGroup->getNumChildren() > 1) staticCamera = staticGroup->getChild(1)->asCamera();
  hudCamera->addChild(staticGroup.get());
  staticLight = makeLight("Static Sun Light");
  hudCamera->addChild(staticLight.get());

  // The sky model: the moon only, at today's noon until the animation sets the project's time.
  {
    osg::ref_ptr<osgEphemeris::EphemerisModel> model = new osgEphemeris::EphemerisModel;
    model->setMemberMask(osgEphemeris::EphemerisModel::MemberMoon);
    model->getOrCreateStateSet()->setRenderBinDetails(-1, "DepthSortedBin");
    model->setFollowEye(false);
    osgEphemeris::CalendarTime noon;
    osgEphemeris::calendarNow(noon);
    osgEphemeris::setCalendarHour(noon, 12);
    osgEphemeris::setCalendarMinute(noon, 0);
    osgEphemeris::setCalendarSecond(noon, 0);
    model->setCalendarTime(noon);
    starPointSizeUniform = new osg::Uniform("pointSize", 1.0f);
    starAlphaUniform = new osg::Uniform("starAlpha", 1.0f);
    moonScaleUniform = new osg::Uniform("moonScale", 1.0f);
    for (osg::Uniform* u : {starPointSizeUniform.get(), starAlphaUniform.get(), moonScaleUniform.get()})
      model->getOrCreateStateSet()->addUniform(u, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    skyModel = model;
  }
  {
    osg::ref_ptr<osg::Image> sunImage = osgDB::readRefImageFile(sky::installationFile(sunTexturePath));
    if (!sunImage.valid()) sky::reportMissingOnce("Sun picture \"" + sky::installationFile(sunTexturePath) + "\" is missing.");
    sunTransform = sky::buildSun(this, ellipsoid.get(), sunImage.get());
    sunTransform->setNodeMask(sunImage.valid() ? 1 : 0);
  }

  // Sky camera behind the globe: the sky model, Milky Way and sun hang here.
  farCamera = new osg::Camera;
  farCamera->setRenderOrder(osg::Camera::NESTED_RENDER, -10);
  farCamera->setClearMask(GL_DEPTH_BUFFER_BIT);
  farCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  farCamera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  farCamera->setViewMatrix(osg::Matrix::identity());
  farCamera->getOrCreateStateSet()->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, false));
  farCamera->setAllowEventFocus(false);
  {
    osg::ref_ptr<osg::MatrixTransform> skyFrame = new osg::MatrixTransform;
    farCamera->addChild(skyFrame.get());
    milkyWaySphere = sky::buildMilkyWay();
    farCamera->addChild(milkyWaySphere.get());
    auto* model = dynamic_cast<osgEphemeris::EphemerisModel*>(skyModel.get());
    if (model) {
      // The sky model works in the observer's horizon frame (x east, y north, z up): turn it
      // to the observer's place on the globe, without moving it there.
      double lat = 0, lon = 0, alt = 0;
      model->getObserverPosition(lat, lon, alt);
      osg::Matrixd frame;
      if (ellipsoid.valid())
        ellipsoid->computeLocalToWorldTransformFromLatLongHeight(osg::DegreesToRadians(lat),
                                                                 osg::DegreesToRadians(lon), alt, frame);
      frame.setTrans(0, 0, 0);
      skyFrame->addChild(model);
      skyFrame->setMatrix(frame);
    }
  }
  farCamera->addChild(sunTransform.get());
  sceneGroup->insertChild(0, farCamera.get());

  flareCamera = new osg::Camera;
  sky::setUpFlareCamera(this, flareCamera.get());
  addLensFlares();
  shadowedScene->addChild(flareCamera.get());
  flareCamera->setNodeMask(lensFlaresVisible ? 0x800000 : 0);

  viewRoot = new osg::Group;
  viewRoot->setName("View root");
  viewRoot->addChild(sceneGroup.get());
  viewRoot->addChild(staticGroup.get());
  postProcessGroup->addChild(hudCamera.get());
  captureView->setSceneData(postProcessGroup.get());
  // Mipmaps of the scene's pictures are made now rather than by the driver at the first draw.
  geo::giveTexturesMipmapChains(*viewRoot);
  geo::giveTexturesMipmapChains(*postProcessGroup);
  mainView->setSceneData(viewRoot.get());
  // Setting the scene asks the view's renderer to compile every texture and program of the
  // scene before the first frame's cull, and the cull is where the terrain asks for its tiles:
  // the pager would start reading only once all of that is done. Without it the cull comes
  // first, the tiles are read while the draw compiles what it draws, and what is out of sight
  // is compiled when it first shows.
  if (auto* renderer = dynamic_cast<osgViewer::Renderer*>(mainView->getCamera()->getRenderer()))
    renderer->setCompileOnNextDraw(false);

  osg::StateSet* ss = viewRoot->getOrCreateStateSet();
  ss->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0, 1, true), osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::AlphaFunc(osg::AlphaFunc::GREATER, 0), osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::Material, osg::StateAttribute::ON);
  ss->addUniform(new osg::Uniform("u_minDepthOffset", 300.0f));
  ss->addUniform(new osg::Uniform("shadow_pass", 0));
  ss->addUniform(new osg::Uniform("lighting", true));
  // The programs shared with the ocean's mirror pass must not keep its "reflection" value.
  ss->addUniform(new osg::Uniform("reflection", false));
  ss->addUniform(new osg::Uniform("osgShadow_shadowTextureD", 7));
  ss->addUniform(new osg::Uniform("osgShadow_ambientBias", osg::Vec2f(0, 0)));
  ss->addUniform(new osg::Uniform("cloudsShadowTextureD", 9));
  for (osg::Uniform* u : ownUniforms) ss->addUniform(u);
  {
    // No shadow outside the shadow technique: a 1 x 1 depth texture that reads "lit".
    osg::ref_ptr<osg::Image> texel = new osg::Image;
    texel->allocateImage(1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT);
    *reinterpret_cast<float*>(texel->data()) = 0.0f;
    osg::ref_ptr<osg::Texture2D> none = new osg::Texture2D(texel.get());
    none->setInternalFormat(GL_DEPTH_COMPONENT);
    none->setShadowComparison(true);
    none->setShadowTextureMode(osg::Texture::LUMINANCE);
    none->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_BORDER);
    none->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_BORDER);
    none->setBorderColor(osg::Vec4(0, 0, 0, 0));
    none->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    none->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    ss->setTextureAttributeAndModes(7, none.get(), osg::StateAttribute::ON);
  }
  nearFarUniform = new osg::Uniform("nearfar", osg::Vec2f(1, 1));
  focalLengthUniform = new osg::Uniform("focalLength", 0.0f);
  depthOfFieldUniform = new osg::Uniform("depthOfField", 0.0f);
  dofOnUniform = new osg::Uniform("dofOn", 0.0f);
  for (osg::Uniform* u : {nearFarUniform.get(), focalLengthUniform.get(), depthOfFieldUniform.get(),
                          dofOnUniform.get()})
    postProcessGroup->getOrCreateStateSet()->addUniform(u);

  manipulator->setNode(mapNode.get());
  mainView->home();
  mapNode->setCullCallback(new UpdateAtmoCallback(this, mainView->getCamera(), manipulator.get()));

  activeShadowMask = 0x7E7E00;
  unsigned id = gc->getState()->getContextID();
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  std::string extensions = ext ? ext : "";
  if (!ext) {
    // A core-profile context lists its extensions one by one.
    (void)id;
  }
  bool instanced = osg::isGLExtensionSupported(id, "GL_ARB_draw_instanced") ||
                   osg::isGLExtensionSupported(id, "GL_EXT_draw_instanced") ||
                   extensions.find("GL_ARB_draw_instanced") != std::string::npos ||
                   extensions.find("GL_EXT_draw_instanced") != std::string::npos;
  if (!instanced) instancingSupported = 0;

  const char* rend = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer;
  for (const char* p = rend; p && *p; ++p)
    renderer += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  setPrimaryDisplayDevice(renderer);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  OSG_ALWAYS << "Renderer name: " << renderer << std::endl;
  OSG_ALWAYS << "OpenGL version: " << (version ? version : "") << std::endl;
  if (renderer.find("radeon") != std::string::npos) return 2;
  if (renderer.find("intel") != std::string::npos) return 3;
  return 1;
}

}  // namespace TLV
