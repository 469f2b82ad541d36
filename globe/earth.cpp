// The globe scene: construction, map rebuild, the scene-object registry and destruction.
#include "globe/earth.h"

#include "globe/ocean.h"
#include "globe/sky/atmosphere.h"
#include "globe/sky/sky_layers.h"

#include <osg/Depth>
#include <osgDB/Registry>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <cmath>
#include <mutex>

TLV::Earth* globeScene = nullptr;
std::string sceneDataPath;

namespace TLV {

namespace {

std::mutex problemMutex;
std::vector<std::string> problemQueue;

void queueMapProblem(const std::string& text) {
  std::lock_guard<std::mutex> lock(problemMutex);
  problemQueue.push_back(text);
}

// Draws a screen-fixed object's drop shadow: offset by the static light's direction, and not
// at all when the object casts no shadow.
class StaticObjectOffsetCallback : public osg::NodeCallback {
 public:
  explicit StaticObjectOffsetCallback(Earth* e) : earth(e) {}
  void operator()(osg::Node* node, osg::NodeVisitor* nv) override {
    osg::Group* wrapper = node->asGroup();
    if (wrapper && wrapper->getNumChildren() > 0 &&
        (wrapper->getChild(0)->getNodeMask() & 0xFF00) == 0)
      return;
    auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
    if (!cv) {
      traverse(node, nv);
      return;
    }
    double a = osg::DegreesToRadians(earth->staticLightAngle), d = earth->staticOffset;
    osg::ref_ptr<osg::RefMatrix> m =
        new osg::RefMatrix(osg::Matrix::translate(std::sin(a) * d, std::cos(a) * d, 0));
    cv->pushModelViewMatrix(m.get(), osg::Transform::ABSOLUTE_RF);
    traverse(node, nv);
    cv->popModelViewMatrix();
  }

 private:
  Earth* earth;
};

osg::Uniform* makeUniform(std::vector<osg::ref_ptr<osg::Uniform>>& keep, osg::Uniform* u) {
  keep.push_back(u);
  return u;
}

}  // namespace

Earth::Earth(const geo::MapNodeOptions& options, void*) {
  boundariesLandUniform = makeUniform(ownUniforms, new osg::Uniform("Boundaries_land", 1));
  boundariesSeaUniform = makeUniform(ownUniforms, new osg::Uniform("Boundaries_meer", 0));
  boundariesLayerUniform = makeUniform(ownUniforms, new osg::Uniform("Boundaries_layer", -1));
  cityNamesLayerUniform = makeUniform(ownUniforms, new osg::Uniform("Citynames_layer", -1));
  cityLightsLayerUniform = makeUniform(ownUniforms, new osg::Uniform("Citylights_layer", -1));
  boundariesColorUniform =
      makeUniform(ownUniforms, new osg::Uniform("Boundaries_color", osg::Vec4f(0, 0, 0, 0)));
  cityNamesColorUniform =
      makeUniform(ownUniforms, new osg::Uniform("Citynames_color", osg::Vec4f(0, 0, 0, 0)));
  cityLightsColorUniform =
      makeUniform(ownUniforms, new osg::Uniform("Citylights_color", osg::Vec4f(1, 1, 1, 1)));
  waterSpecularUniform =
      makeUniform(ownUniforms, new osg::Uniform("WaterSpecular", osg::Vec3f(1, 1, 1)));
  waterShininessUniform = makeUniform(ownUniforms, new osg::Uniform("WaterShininess", 100.0f));

  // Problems of map packages are found on the pager's threads; they wait in a queue and
  // reach the user from the rendering thread (see deliverMapProblems).
  geo::setProblemReporter(queueMapProblem);
  interaction = new ViewInteraction;
  interaction->scene = this;
  rootGroup = new osg::Group;
  rootGroup->setName("Map root");
  // The object groups exist from the start, so objects can be registered before the view
  // is built; the view build hangs them into its graph.
  routeMarkerGroup = new osg::Group;
  objectGroup = new osg::Group;
  routeGroup = new osg::Group;
  mapNodeOptions = options;
  map = new geo::Map;
  setMap(options, true);
  GraphicsSettings::addListener(this);
}

Earth::~Earth() {
  // Stop the pagers' threads first: they traverse the paged tiles, and everything below tears
  // down the scene they traverse.
  if (databasePager.valid()) databasePager->cancel();
  if (captureView.valid() && captureView->getDatabasePager() &&
      captureView->getDatabasePager() != databasePager.get())
    captureView->getDatabasePager()->cancel();
  std::vector<Object*> objects;
  objects.swap(ownedObjects);
  for (Object* o : objects) globe_hooks::deleteSceneObject(o);
  delete interaction;
  interaction = nullptr;
  globe_hooks::clearObjectCaches();
  osgDB::Registry::instance()->clearObjectCache();
  if (mainView.valid()) {
    mainView->getCamera()->setFinalDrawCallback(nullptr);
    if (captureView.valid()) captureView->getCamera()->setFinalDrawCallback(nullptr);
  }
  GraphicsSettings::removeListener(this);
  if (viewer.valid()) viewer->setDone(true);
}

void deliverMapProblems() {
  std::vector<std::string> pending;
  {
    std::lock_guard<std::mutex> lock(problemMutex);
    pending.swap(problemQueue);
  }
  for (const std::string& text : pending) globe_hooks::reportProblem(text);
}

void Earth::setMap(const geo::MapNodeOptions& options, bool replace) {
  if (!map.valid()) return;
  if (replace) mapNodeOptions = options;
  const osg::ref_ptr<osg::Node> previousMapNode = mapNode;
  rootGroup->removeChildren(0, rootGroup->getNumChildren());
  mapNode = nullptr;
  if (mainView.valid()) {
    mainView->getCamera()->setFinalDrawCallback(nullptr);
    if (captureView.valid()) captureView->getCamera()->setFinalDrawCallback(nullptr);
  }
  mapNode = new geo::MapNode(map.get(), mapNodeOptions);
  // Terrain shaders: the vertical-scale effect, always at factor 1 here.
  verticalScale = new geo::VerticalScaleRex;
  verticalScale->onInstall(mapNode->getTerrainEngine());
  coordinateSystemNode = mapNode.get();
  ellipsoid = mapNode->getEllipsoidModel();
  terrain = mapNode->getTerrainEngine();
  mapNode->setNodeMask(mapNode->getNodeMask() & ~0x8080u);
  rootGroup->addChild(mapNode.get());
  createAtmosphere();
  installTerrainShaders();
  mapNode->addChild(atmosphereNode.get());
  // The cloud shells see the air through the atmosphere's uniforms: the new ones.
  sky::refreshCloudShellAtmosphere(this);
  manipulator = new TLVEarthManipulator;
  manipulator->settings()->throwingEnabled = false;
  manipulator->setNode(mapNode.get());
  if (mainView.valid()) {
    mainView->setCameraManipulator(manipulator.get(), true);
    mainView->home();
    mapNode->setCullCallback(new UpdateAtmoCallback(this, mainView->getCamera(), manipulator.get()));
  }
  if (reflectionGroup.valid()) {
    if (reflectionGroup->getNumChildren() > 0) reflectionGroup->setChild(0, atmosphereNode.get());
    else reflectionGroup->addChild(atmosphereNode.get());
    // The ocean's mirror pass and its callbacks follow the new map node and manipulator.
    const unsigned at = previousMapNode.valid() ? reflectionGroup->getChildIndex(previousMapNode.get()) : 0u;
    if (previousMapNode.valid() && at < reflectionGroup->getNumChildren()) reflectionGroup->setChild(at, mapNode.get());
  }
  if (Ocean* o = oceanOf(this)) {
    o->setManipulator(manipulator.get());
    o->setMapNode(mapNode.get());
  }
}

void Earth::graphicsSettingsChanged(uint8_t flag) {
  if (!mapNode.valid()) return;
  double lat, lon, alt, h, p, r;
  manipulator->getCameraLatLonAltHpr(lat, lon, alt, h, p, r);
  mapNodeOptions.terrain = terrainOptionsForQuality(flag);
  setMap(mapNodeOptions, false);
  manipulator->setCameraLatLonAltHpr(lat, lon, alt, h, p, r);
}

void Earth::addObject(Object* object) {
  if (!object) return;
  SceneObjectNodes n = globe_hooks::sceneObjectNodes(object);
  if (!n.rootNode) return;
  ownedObjects.push_back(object);
  if (n.globeContext) {
    if (n.isRoute) {
      osg::ref_ptr<osg::Group> a = new osg::Group;
      a->addChild(n.rootNode);
      routeGroup->addChild(a.get());
      osg::ref_ptr<osg::Group> b = new osg::Group;
      if (n.secondNode) b->addChild(n.secondNode);
      routeMarkerGroup->addChild(b.get());
    } else {
      osg::ref_ptr<osg::Group> g = new osg::Group;
      g->addChild(n.rootNode);
      if (n.secondNode) g->addChild(n.secondNode);
      g->setStateSet(n.rootNode->getOrCreateStateSet());
      objectGroup->addChild(g.get());
    }
    return;
  }
  auto wrapperFor = [&]() {
    osg::ref_ptr<osg::Group> g = new osg::Group;
    g->addChild(n.rootNode);
    if (n.secondNode) g->addChild(n.secondNode);
    // Shared with the root node so the object's own state applies to its second node too;
    // depth testing is switched on in that shared state.
    osg::StateSet* ss = n.rootNode->getOrCreateStateSet();
    ss->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
    g->setStateSet(ss);
    return g;
  };
  if (hudCamera.valid()) hudCamera->addChild(wrapperFor().get());
  if (staticCamera.valid()) {
    osg::ref_ptr<osg::Group> g = wrapperFor();
    g->setCullCallback(new StaticObjectOffsetCallback(this));
    staticCamera->addChild(g.get());
  }
}

bool Earth::removeObject(Object* object) {
  auto it = std::find(ownedObjects.begin(), ownedObjects.end(), object);
  if (it == ownedObjects.end()) return false;
  SceneObjectNodes n = globe_hooks::sceneObjectNodes(object);
  for (osg::Node* node : {n.rootNode, n.secondNode}) {
    if (!node) continue;
    osg::Node::ParentList wrappers = node->getParents();
    for (osg::Group* wrapper : wrappers) {
      osg::ref_ptr<osg::Group> keep = wrapper;
      osg::Node::ParentList holders = wrapper->getParents();
      for (osg::Group* h : holders) h->removeChild(wrapper);
      wrapper->removeChild(node);
    }
  }
  ownedObjects.erase(std::find(ownedObjects.begin(), ownedObjects.end(), object));
  return true;
}

}  // namespace TLV
