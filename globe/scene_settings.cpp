// Scene settings and geometric services of the globe scene.
#include "globe/scene_settings.h"

#include <osg/AutoTransform>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cmath>

#include "globe/ocean.h"
#include "maps/elevation.h"
#include "platform/text.h"

namespace {
// Applies single settings to the one globe scene and answers geometric questions about it. Code
// that works on the scene first tests for it and for the node, uniform or manipulator it needs,
// and does nothing when that is missing, so a setting made before the scene exists is not kept.
// Cloud rotation and scale are stored in the scene, then combined into one matrix for both cloud
// layers. The geometric functions convert between latitude, longitude and height and world
// positions.
TLV::Earth* scene() { return globeScene; }
}  // namespace

void setWaterSpecular(float r, float g, float b) {
  if (scene() && scene()->waterSpecularUniform.valid())
    scene()->waterSpecularUniform->set(osg::Vec3f(r, g, b));
}

void setWaterShininess(float x) {
  if (scene() && scene()->waterShininessUniform.valid()) scene()->waterShininessUniform->set(x);
}

void setOceanSpecularStrength(float x) {
  if (TLV::Ocean* o = TLV::oceanOf(scene())) o->setSpecularStrength(x);
}

void setStarPointSize(float x) {
  if (scene() && scene()->starPointSizeUniform.valid()) scene()->starPointSizeUniform->set(x);
}

void setMoonScale(float x) {
  if (scene() && scene()->moonScaleUniform.valid()) scene()->moonScaleUniform->set(x);
}

void setSunScale(double x) {
  if (!scene()) return;
  auto* t = dynamic_cast<osg::AutoTransform*>(scene()->sunTransform.get());
  // Leaves before sunScale is written, so the stored scale and the transform change together or
  // not at all.
  if (!t || t->getNumChildren() == 0) return;
  scene()->sunScale = static_cast<float>(x);
  t->setScale(static_cast<double>(scene()->sunScale) * 696342000.0);
}

void setCloudsVisible(bool on) {
  if (scene() && scene()->outerCloudLayer.valid())
    scene()->outerCloudLayer->setNodeMask(on ? 0x8001 : 0);
}

void setCloudUndersideVisible(bool on) {
  if (scene() && scene()->innerCloudLayer.valid())
    scene()->innerCloudLayer->setNodeMask(on ? 1 : 0);
}

namespace {
// Turns the stored scale and angles (in radians) into one matrix: scale first, then the turns
// about x, y and z. Both layers get the same matrix so that they stay together; the inner one is
// optional, since a cast of null gives null.
void rebuildCloudMatrices() {
  TLV::Earth* e = scene();
  if (!e || !e->outerCloudLayer.valid()) return;
  auto* outer = dynamic_cast<osg::MatrixTransform*>(e->outerCloudLayer.get());
  if (!outer) return;
  double s = e->cloudScale;
  osg::Matrixd m = osg::Matrixd::scale(s, s, s) *
                   osg::Matrixd::rotate(e->cloudRotation[0], osg::Vec3d(1, 0, 0),
                                        e->cloudRotation[1], osg::Vec3d(0, 1, 0),
                                        e->cloudRotation[2], osg::Vec3d(0, 0, 1));
  outer->setMatrix(m);
  if (auto* inner = dynamic_cast<osg::MatrixTransform*>(e->innerCloudLayer.get())) inner->setMatrix(m);
}
}  // namespace

void setCloudRotation(double a, double b, double c) {
  if (!scene()) return;
  scene()->cloudRotation[0] = static_cast<float>(a);
  scene()->cloudRotation[1] = static_cast<float>(b);
  scene()->cloudRotation[2] = static_cast<float>(c);
  rebuildCloudMatrices();
}

void setCloudScale(double s) {
  if (!scene()) return;
  scene()->cloudScale = s;
  rebuildCloudMatrices();
}

void setDofEnabled(int16_t v) { if (scene()) scene()->dofEnabled = v; }
void setDofStrength(int16_t v) { if (scene()) scene()->dofStrength = v; }
void setDofFocus(int16_t v) { if (scene()) scene()->dofFocus = v; }
void stopSceneClock() { if (scene()) scene()->clockRunning = false; }
void startSceneClock() { if (scene()) scene()->clockRunning = true; }

void setPixelAspect(float a) {
  TLV::Earth* e = scene();
  if (!e || a == 0) return;
  // Stored before the camera is looked at, so the value is kept even when there is no viewer or
  // view to apply it to.
  e->pixelAspect = a;
  if (!e->viewer.valid() || !e->mainView.valid()) return;
  osg::Camera* cam = e->mainView->getCamera();
  osg::GraphicsContext* gc = cam->getGraphicsContext();
  if (!gc || !gc->getTraits()) return;
  double fovy, aspect, zn, zf;
  // Fails for a projection that is not a perspective, and such a camera is left alone.
  if (!cam->getProjectionMatrixAsPerspective(fovy, aspect, zn, zf)) return;
  // A 1920 x 1080 context with a = 1.5 gives 1.7778 / 1.5 = 1.185. The vertical field of view and
  // the depth range are kept.
  float ratio = static_cast<float>(gc->getTraits()->width) /
                static_cast<float>(gc->getTraits()->height) / a;
  cam->setProjectionMatrixAsPerspective(fovy, ratio, zn, zf);
}

// No separator is added here, and the shadow shaders' folder is made by appending "shadow/"
// directly, so the path has to end with one.
void setSceneDataPath(const std::u16string& path) { sceneDataPath = platform::utf16ToUtf8(path); }

void setManipulatorModifier(bool held) {
  if (scene() && scene()->manipulator.valid()) scene()->manipulator->modifierActive = held;
}

void addMapLayer(geo::Layer* layer) {
  if (scene() && scene()->mapNode.valid() && layer) scene()->mapNode->addLayer(layer);
}

void setLayerOpacity(int index, float opacity) {
  TLV::Earth* e = scene();
  if (!e || !e->mapNode.valid() || index < 0) return;
  auto layers = e->mapNode->getMap()->layers();
  if (index >= static_cast<int>(layers.size())) return;
  // The index counts map layers of all kinds, not just the images, so it can land on a layer that
  // must be skipped.
  if (layers[index]->kind() != geo::Layer::Kind::Image) return;
  layers[index]->setOpacity(opacity);
}

double viewpointRange() {
  if (!scene() || !scene()->manipulator.valid()) return 0;
  return scene()->manipulator->getViewpoint().range;
}

void intersectTerrainAt(double latDeg, double lonDeg, osg::Vec3d& out, const osg::Vec3d& offset) {
  TLV::Earth* e = scene();
  if (!e || !e->mapNode.valid()) return;
  // The segment runs from far above to far below the surface, so the first hit is the uppermost
  // one. The offset moves both ends alike and keeps the direction.
  osg::Vec3d a = geo::geoToWorld(latDeg, lonDeg, 1000000.0) + offset;
  osg::Vec3d b = geo::geoToWorld(latDeg, lonDeg, -1000000.0) + offset;
  osg::ref_ptr<osgUtil::LineSegmentIntersector> li = new osgUtil::LineSegmentIntersector(a, b);
  osgUtil::IntersectionVisitor iv(li.get());
  // All bits are set so that a node's mask hides it from the test only when that mask is 0.
  iv.setTraversalMask(0xFFFFFFFF);
  e->mapNode->accept(iv);
  if (li->containsIntersections()) out = li->getFirstIntersection().getWorldIntersectPoint();
}

void setCameraEye(double lat, double lon, double alt, double tilt, double heading, double roll) {
  if (!scene() || !scene()->manipulator.valid()) return;
  scene()->manipulator->setEyePosition(lat, lon, alt);
  scene()->manipulator->setEyeAttitude(tilt, heading, roll);
}

namespace TLV {

void Earth::setLensFlaresVisible(bool on) {
  // The flag is kept even without a flare camera; only the node mask needs one.
  lensFlaresVisible = on;
  if (flareCamera.valid()) flareCamera->setNodeMask(on ? 0x800000 : 0);
}

void Earth::placeOnTerrain(osg::Vec3d& point, const osg::Vec3d& offset) {
  osg::Vec3d p = point + offset;
  double lat, lon, h;
  geo::worldToGeo(p, lat, lon, h);
  double scale = verticalScale.valid() ? verticalScale->getScale() : 1.0;
  // The height of the shifted point is discarded: only its latitude and longitude count, and the
  // new height is the terrain's, times the vertical scale. elevationAt() takes the longitude
  // first, unlike the geo functions.
  h = elevationAt(lon, lat) * scale;
  point = geo::geoToWorld(lat, lon, h);
}

void Earth::distanceToCamera(double lat, double lon, double alt, double& distance,
                             double& facing) {
  if (!manipulator.valid()) return;
  osg::Vec3d p = geo::geoToWorld(lat, lon, alt);
  CameraViewpoint vp = manipulator->getViewpoint();
  osg::Vec3d c = geo::geoToWorld(vp.latitude, vp.longitude, vp.range);
  osg::Vec3d d = c - p;
  distance = d.length();
  // Avoids a division by zero; a camera at the point itself counts as fully facing it.
  if (distance == 0) {
    facing = 1;
    return;
  }
  double la = osg::DegreesToRadians(lat), lo = osg::DegreesToRadians(lon);
  osg::Vec3d up(std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la));
  // Cosine of the angle between the local vertical and the direction to the camera: 1 with the
  // camera overhead, 0 with it on the horizon, negative below that.
  facing = (up * d) / distance;
}

void Earth::currentViewpoint(double& lat, double& lon, double& range, double& heading,
                             double& pitchPlus90, double& roll) {
  if (!manipulator.valid()) return;
  CameraViewpoint vp = manipulator->getViewpoint();
  lat = vp.latitude;
  lon = vp.longitude;
  range = vp.range;
  heading = vp.heading;
  // Shifts the zero of the pitch: -90 comes out as 0 and -30 as 60.
  pitchPlus90 = vp.pitch + 90.0;
  roll = osg::RadiansToDegrees(manipulator->roll);
}

void Earth::getCameraEye(double& lat, double& lon, double& alt, double& tilt, double& heading,
                         double& roll) {
  // Without a manipulator or an ellipsoid the six outputs keep the caller's values, so they need
  // initialising beforehand.
  if (!manipulator.valid() || !coordinateSystemNode.valid() ||
      !coordinateSystemNode->getEllipsoidModel())
    return;
  manipulator->getEye(lat, lon, alt, tilt, heading, roll);
}

}  // namespace TLV
