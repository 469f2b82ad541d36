// The scene-object base: field access, masks, build, bounds, globe placement, and the shared
// callbacks (update, horizon culling, screen facing, reflection).
#include "scene/scene_object.h"

#include <osg/AlphaFunc>
#include <osg/Camera>
#include <osg/ComputeBoundsVisitor>
#include <osg/CullFace>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/Polytope>
#include <osg/View>
#include <osgDB/ReadFile>
#include <osgUtil/CullVisitor>

#include <algorithm>
#include <cmath>
#include <map>

#include "globe/earth.h"
#include "globe/globe.h"
#include "platform/text.h"

// Holds an object's position, attitude, colour and mask bits and turns them into matrices, culling
// data and mirror images on its root node. build() prepares the root and hangs the callbacks on
// it; in the update traversal ObjectCallback calls the virtual update(), and the protected
// placement functions write the root matrix and feed the horizon test. The cull callbacks then
// read those values, so placement has to precede cull. Position, attitude and scale setters drop
// the cached bounds, which computeBounds() rebuilds on demand. Highlight colours, shared shader
// programs and file-name conversion live here too.
uint32_t& shadowNodeMasks = activeShadowMask;
bool drawInstancedSupported = true;

namespace TLV {

HighlightColour hoverHighlightColor = {1, 1, 0};
HighlightColour selectionHighlightColor = {1, 0, 0};
HighlightColour controlPointColor = {1, 0, 0};
HighlightColour selectedControlPointColor = {0, 1, 0};
osg::Vec3f objectSpecularColor(1.0f, 1.0f, 0.8f);
osg::Vec3f objectEmissionColor(0.0f, 0.0f, 0.0f);

void setHoverHighlightColor(float r, float g, float b) { hoverHighlightColor = {r, g, b}; }
void setSelectionHighlightColor(float r, float g, float b) { selectionHighlightColor = {r, g, b}; }
void setControlPointColor(float r, float g, float b) { controlPointColor = {r, g, b}; }
void setSelectedControlPointColor(float r, float g, float b) {
  selectedControlPointColor = {r, g, b};
}

namespace {

constexpr double degToRad = M_PI / 180.0;
constexpr double radToDeg = 180.0 / M_PI;

// Turns by h about x, then p about y, then r about z; the order matters because rotations do not
// commute.
osg::Quat attitude(double h, double p, double r) {
  return osg::Quat(h, osg::Vec3d(1, 0, 0), p, osg::Vec3d(0, 1, 0), r, osg::Vec3d(0, 0, 1));
}

// Detaches a node from every parent and drops its callbacks.
void detachNode(osg::ref_ptr<osg::Node>& node) {
  if (!node.valid()) return;
  // Callbacks can hold a bare pointer to the object, and the node may live on if someone else
  // references it, so they are removed before the reference is dropped.
  node->setCullCallback(nullptr);
  node->setUpdateCallback(nullptr);
  // Works on a copy of the parent list, because each removeChild() takes an entry out of the
  // node's own list.
  osg::Node::ParentList parents = node->getParents();
  for (osg::Group* p : parents) p->removeChild(node.get());
  node = nullptr;
}

// Deviation of the horizon test for an object of height extent d (metres) above the surface.
float horizonDeviation(double d) {
  // A cosine limit for horizonCulls(), zero or below: the root is roughly the distance from height
  // d to the horizon. With d = 0 the limit is 0, so the object is culled once the eye drops below
  // its tangent plane. With d = 1000 it is about -112759 / 6379137 = -0.0177, which keeps the
  // object until the eye direction is about one degree below that plane.
  return static_cast<float>(-std::sqrt(2.0 * d * 6356752.3142 + d * d) / (d + 6378137.0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Object

Object::Object(Earth* g) : globe(g) {}

Object::~Object() {
  detachNode(root);
  detachNode(secondaryNode);
}

void Object::setHighlightState(int state) { highlightState = state; }

double Object::getLongitude() { return globe ? longitude * radToDeg : longitude; }
double Object::getLatitude() { return globe ? latitude * radToDeg : latitude; }
double Object::getAltitude() { return altitude; }
double Object::getHeading() { return heading * radToDeg; }
double Object::getPitch() { return pitch * radToDeg; }
double Object::getRoll() { return roll * radToDeg; }
double Object::getScale() { return scale; }
double Object::getRed() { return red; }
double Object::getGreen() { return green; }
double Object::getBlue() { return blue; }
double Object::getAlpha() { return alpha; }

void Object::setLongitude(double value) {
  // On the globe 180 is stored as about 3.14159; without a globe the value passes unchanged. The
  // cached box is dropped because it includes the root's own matrix.
  longitude = globe ? value * degToRad : value;
  invalidateBounds();
}
void Object::setLatitude(double value) {
  latitude = globe ? value * degToRad : value;
  invalidateBounds();
}
void Object::setAltitude(double value) {
  altitude = value;
  invalidateBounds();
}
void Object::setHeading(double degrees) {
  heading = degrees * degToRad;
  invalidateBounds();
}
void Object::setPitch(double degrees) {
  pitch = degrees * degToRad;
  invalidateBounds();
}
void Object::setRoll(double degrees) {
  roll = degrees * degToRad;
  invalidateBounds();
}
void Object::setScale(double value) {
  scale = value;
  invalidateBounds();
}

// Goes through the virtual setColor(), so a subclass that overrides it also receives opacity
// changes, and the clamping stays in one place.
void Object::setAlpha(double a) { setColor(getRed(), getGreen(), getBlue(), a); }

void Object::setColor(double r, double g, double b, double a) {
  // std::clamp keeps NaN as NaN; a NaN colour would poison every shader value, so it counts 0.
  auto clampTo = [](double v, double lo, double hi) { return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi); };
  red = clampTo(r, -1.0, 1.0);
  green = clampTo(g, -1.0, 1.0);
  blue = clampTo(b, -1.0, 1.0);
  alpha = clampTo(a, 0.0, 1.0);
}

void Object::setPickable(bool on) { setNodeMaskBits(node_mask::pickable, on); }
bool Object::isPickable() { return hasNodeMaskBits(node_mask::pickable); }
void Object::setVisible(bool on) { setNodeMaskBits(node_mask::visible, on); }
bool Object::isVisible() { return hasNodeMaskBits(node_mask::visible); }
void Object::setCastsShadow(bool on) { setNodeMaskBits(node_mask::castBase, on); }
bool Object::castsShadow() { return hasNodeMaskBits(node_mask::castBase); }
void Object::setReceivesShadow(bool on) {
  // The two bits are kept opposite: switching on sets 0x10000 and clears 0x40, switching off does
  // the reverse.
  setNodeMaskBits(node_mask::receiveBase, on);
  setNodeMaskBits(node_mask::noShadowReceive, !on);
}
bool Object::receivesShadow() { return hasNodeMaskBits(node_mask::receiveBase); }

void Object::setAlphaCutoff(float value) {
  if (!root.valid() || !root->getStateSet()) return;
  auto* af = dynamic_cast<osg::AlphaFunc*>(
      root->getStateSet()->getAttribute(osg::StateAttribute::ALPHAFUNC));
  if (af) af->setReferenceValue(value);
}

float Object::getAlphaCutoff() {
  if (!root.valid() || !root->getStateSet()) return 0;
  auto* af = dynamic_cast<osg::AlphaFunc*>(
      root->getStateSet()->getAttribute(osg::StateAttribute::ALPHAFUNC));
  return af ? af->getReferenceValue() : 0.0f;
}

void Object::setAutoRotateMode(int mode) {
  // Only a root that is an AutoRotateMatrixTransform can hold a mode; with any other root the call
  // does nothing and getAutoRotateMode() returns 0.
  auto* t = dynamic_cast<AutoRotateMatrixTransform*>(root.get());
  if (!t) return;
  t->mode = mode;
  invalidateBounds();
}

int Object::getAutoRotateMode() {
  auto* t = dynamic_cast<AutoRotateMatrixTransform*>(root.get());
  return t ? t->mode : 0;
}

void Object::setDepthTest(bool on) {
  if (!globe) return;
  osg::StateAttribute::GLModeValue v = on ? osg::StateAttribute::ON : osg::StateAttribute::OFF;
  if (root.valid()) root->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, v);
  if (secondaryNode.valid()) secondaryNode->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, v);
  invalidateBounds();
}

bool Object::getDepthTest() {
  if (!globe || !root.valid() || !root->getStateSet()) return false;
  return root->getStateSet()->getMode(GL_DEPTH_TEST) == osg::StateAttribute::ON;
}

// Without a globe, having a root is enough. Otherwise the horizon limit used in cull is compared
// with the cosine from distanceToCamera(), and then the root's bounding sphere is tested against
// the main camera's frustum. A root without the cluster culling callback is judged with limit 0.
bool Object::isInView() {
  if (!root.valid()) return false;
  if (!globe) return true;
  if (!globe->mainView.valid() || !globe->mainView->getCamera()) return false;
  float dev = 0;
  if (auto* cc = dynamic_cast<ObjectClusterCullingCallback*>(root->getCullCallback()))
    dev = cc->getDeviation();
  double distance = 0, cosine = 1;
  globe->distanceToCamera(getLatitude(), getLongitude(), getAltitude(), distance, cosine);
  if (dev > cosine) return false;
  osg::Camera* cam = globe->mainView->getCamera();
  osg::Polytope frustum;
  frustum.setToUnitFrustum(true, true);
  frustum.transformProvidingInverse(cam->getViewMatrix() * cam->getProjectionMatrix());
  return frustum.contains(root->getBound());
}

bool Object::hasInvalidBounds() { return !bounds.valid(); }
double Object::getTerrainOffset() { return terrainOffset; }
void Object::update() {}

bool Object::build() {
  if (!root.valid()) return false;
  // A new node has all mask bits set, which the globe cull callback takes as a sign to traverse
  // without tests, so the mask restarts from 0. With the setters of this class it ends as 0x2 +
  // 0x4 + 0x100 + 0x10000 = 0x10106.
  root->setNodeMask(0);
  if (secondaryNode.valid() && secondaryNode->getNodeMask() == 0xffffffffu)
    secondaryNode->setNodeMask(0);
  setPickable(true);
  setVisible(true);
  setCastsShadow(true);
  setReceivesShadow(true);
  root->setUpdateCallback(new ObjectCallback(this));
  root->setUserData(new ObjectAdapter(this));
  osg::StateSet* ss = root->getOrCreateStateSet();
  ss->setMode(GL_ALPHA_TEST, osg::StateAttribute::ON);
  ss->setAttributeAndModes(new osg::AlphaFunc(osg::AlphaFunc::GREATER, 0.0f),
                           osg::StateAttribute::ON);
  ss->setMode(GL_DEPTH_TEST, osg::StateAttribute::ON);
  if (!globe) {
    root->setCullCallback(new StaticObjectVisibleCullingCallback);
  } else if (!clusterCulling) {
    clusterCulling = new ObjectClusterCullingCallback;
    // The root's callback slot holds the counted reference, while clusterCulling is a bare
    // pointer. The callback must therefore stay referenced for as long as placement code uses the
    // field.
    root->setCullCallback(clusterCulling);
    // Turns off the scene graph's own bounding-sphere culling for this node; the callback makes
    // its own frustum test and checks this flag before doing so.
    root->setCullingActive(false);
  }
  return true;
}

Earth* Object::syncBoundsGeneration(osg::Node*) {
  if (!globe) return nullptr;
  // Each object remembers the generation it last took, so a raised globe counter drops its box
  // once. An object at 3 under a globe at 5 jumps straight to 5.
  if (globe->boundsGeneration > boundsGeneration) {
    boundsGeneration = globe->boundsGeneration;
    invalidateBounds();
  }
  return globe;
}

void Object::resetBoundsGeneration() { boundsGeneration = 0; }

osg::BoundingBox Object::computeBounds() {
  // A valid box is returned as it stands, so a change to the subtree shows only after
  // invalidateBounds().
  if (!root.valid() || bounds.valid()) return bounds;
  osg::ComputeBoundsVisitor cbv;
  root->accept(cbv);
  bounds = cbv.getBoundingBox();
  return bounds;
}

void Object::setNodeMaskBits(int mask, bool on) {
  if (!root.valid()) return;
  uint32_t m = root->getNodeMask();
  root->setNodeMask(on ? (m | static_cast<uint32_t>(mask)) : (m & ~static_cast<uint32_t>(mask)));
}

bool Object::hasNodeMaskBits(int mask) {
  return root.valid() && (root->getNodeMask() & static_cast<uint32_t>(mask)) != 0;
}

void Object::highlightColour(float& r, float& g, float& b) const {
  const HighlightColour& c =
      highlightState > HighlightSelected ? hoverHighlightColor : selectionHighlightColor;
  r = c.r;
  g = c.g;
  b = c.b;
}

void Object::placeOnScreen(double s) {
  auto* mt = dynamic_cast<osg::MatrixTransform*>(root.get());
  if (!mt) return;
  // The scene graph multiplies row vectors from the left, so each pre-multiplied step acts earlier
  // on a point: it is scaled, then rotated, then moved.
  osg::Matrixd m = osg::Matrixd::translate(longitude, latitude, altitude);
  m.preMultRotate(attitude(heading, pitch, roll));
  m.preMultScale(osg::Vec3d(s, s, s));
  mt->setMatrix(m);
}

void Object::placeOnGlobeOrScreen(double s, bool needTerrain, bool textMirror) {
  auto* mt = dynamic_cast<osg::MatrixTransform*>(root.get());
  if (!mt) return;
  osg::EllipsoidModel* em = globe ? globe->ellipsoid.get() : nullptr;
  // Without the needed ellipsoid or terrain the object falls back to screen placement, and none of
  // the mirror or horizon data below is refreshed.
  if (!em || (needTerrain && !globe->terrain.valid())) {
    placeOnScreen(s);
    return;
  }
  osg::BoundingBox b = computeBounds();
  osg::Quat q = attitude(heading, pitch, roll);
  osg::Vec3d p;
  em->convertLatLongHeightToXYZ(latitude, longitude, 0, p.x(), p.y(), p.z());
  double vscale = globe->verticalScale.valid() ? globe->verticalScale->getScale() : 1.0;
  // The terrain query is repeated only when longitude, latitude or vertical scale differs from the
  // last placement. Clearing placementValid forces a new query for an object that has not moved.
  if (placementValid && longitude == placedLongitude && latitude == placedLatitude &&
      vscale == placedVerticalScale) {
    p = placedPoint;
  } else {
    placedLongitude = longitude;
    placedLatitude = latitude;
    placedVerticalScale = vscale;
    placementValid = false;
    globe->placeOnTerrain(p, osg::Vec3d(0, 0, 0));
    placedPoint = p;
    placementValid = true;
  }
  double lat, lon, h;
  em->convertXYZToLatLongHeight(p.x(), p.y(), p.z(), lat, lon, h);
  // The base height plus the later lift by altitude comes to the larger of ground height and
  // altitude. Ground 500 with altitude 100 gives 400 + 100 = 500; ground 50 with altitude 100
  // gives 0 + 100 = 100.
  double h0 = h > altitude ? h - altitude : 0.0;
  osg::Matrixd m;
  em->computeLocalToWorldTransformFromLatLongHeight(lat, lon, h0, m);
  terrainOffset = 0;
  osg::Vec3d up = em->computeLocalUpVector(p.x(), p.y(), p.z());
  up.normalize();
  m.preMultRotate(q);
  m.preMultScale(osg::Vec3d(s, s, s));
  if (textMirror) {
    // Both copies are taken before the lift. The surface matrix stays at the base point, the
    // object goes up by altitude and the mirror matrix goes down by the same amount, so altitude
    // 100 puts object and mirror 200 apart.
    surfaceMatrix = m;
    mirrorMatrix = m;
  }
  m.postMultTranslate(up * altitude);
  mt->setMatrix(m);
  if (textMirror) {
    mirrorMatrix.postMultTranslate(-up * altitude);
    useReflectionState = false;
  }
  if (clusterCulling) {
    // Control point and normal are set again in world coordinates at every placement, because
    // transform() below overwrites them with local ones. setWorldFrame() keeps the world pair for
    // nodes whose matrix changes during cull. While no valid box has been seen, the deviation
    // stays at its initial -1, which disables horizon culling.
    clusterCulling->setControlPoint(osg::Vec3(p));
    if (b.valid()) {
      double d = std::fabs((b.xMax() - b.xMin()) * up.x() + (b.yMax() - b.yMin()) * up.y() +
                           (b.zMax() - b.zMin()) * up.z()) +
                 altitude;
      clusterCulling->setDeviation(horizonDeviation(d));
    }
    clusterCulling->setNormal(osg::Vec3(up));
    clusterCulling->setWorldFrame(p, up);
    clusterCulling->transform(osg::Matrixd::inverse(m));
  }
}

// ---------------------------------------------------------------------------------------------
// Callbacks

void ObjectCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  if (!object) return;
  if (nv && nv->getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR && nv->getFrameStamp()) {
    int32_t frame = static_cast<int32_t>(nv->getFrameStamp()->getFrameNumber());
    // A root can be reached more than once in a frame, for instance through several parents;
    // comparing frame numbers keeps update() to one call per frame, while the subtree is still
    // traversed each time.
    if (frame != lastFrameNumber) {
      lastFrameNumber = frame;
      object->update();
    }
  }
  traverse(node, nv);
}

void StaticObjectVisibleCullingCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  if (node && nv && (node->getNodeMask() & node_mask::visible)) traverse(node, nv);
}

namespace {

// The frustum of a view camera in world coordinates. Every globe object tests itself against
// the main view's frustum in each cull, thousands of route markers among them: the frustum is
// made once for the camera's current matrices and kept until they change.
osg::Polytope& viewFrustumOf(const osg::Camera* camera) {
  struct Cached {
    osg::Matrixd view, projection;
    osg::Polytope frustum;
    bool valid = false;
  };
  // One copy per thread, because cull traversals may run in parallel and Polytope::contains()
  // writes into the polytope. The cache has a single entry keyed by the matrices, so the returned
  // reference changes content when the next call brings different ones.
  static thread_local Cached cached;
  const osg::Matrixd& view = camera->getViewMatrix();
  const osg::Matrixd& projection = camera->getProjectionMatrix();
  if (!cached.valid || cached.view != view || cached.projection != projection) {
    cached.view = view;
    cached.projection = projection;
    cached.frustum.setToUnitFrustum(true, true);
    cached.frustum.transformProvidingInverse(view * projection);
    cached.valid = true;
  }
  return cached.frustum;
}

}  // namespace

bool ObjectClusterCullingCallback::horizonCulls(osg::Node* node, osg::NodeVisitor* nv) const {
  // Compares the cosine between the surface normal and the direction from control point to eye
  // with the limit. At limit -0.0177 a cosine of -0.01 keeps the object and -0.05 culls it. A
  // limit of -1 can never be undercut, hence the early exit.
  if (_deviation <= -1.0f) return false;
  auto* mt = dynamic_cast<osg::MatrixTransform*>(node);
  if (worldFrameValid && mt) {
    // The visitor's eye point is in the node's local coordinates, so the node's current matrix
    // takes it to world space, where the stored control point and normal live.
    osg::Vec3d eyeWorld = osg::Vec3d(nv->getEyePoint()) * mt->getMatrix();
    osg::Vec3d eyeCp = eyeWorld - worldControlPoint;
    double r = eyeCp.length();
    // The radius is in the object's own units; the node's scale takes it to world units.
    if (r < _radius * mt->getMatrix().getScale().x() || r == 0) return false;
    return (eyeCp * worldNormal) / r < _deviation;
  }
  osg::Vec3 eyeCp = nv->getEyePoint() - _controlPoint;
  float r = eyeCp.length();
  if (r < _radius) return false;
  float deviation = (eyeCp * _normal) / r;
  return deviation < _deviation;
}

void ObjectClusterCullingCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  if (!node || !nv || !(node->getNodeMask() & node_mask::visible)) return;
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  uint32_t mask = node->getNodeMask();
  // Horizon and frustum tests apply only to nodes with a cast bit enabled in shadowNodeMasks. With
  // 0x7e7e00 the tested part is 0x7e00: a mask with only castBase (0x100) is traversed untested,
  // one with castObject3D (0x200) goes on.
  if (!cv || mask == 0xffffffffu || (mask & (shadowNodeMasks & 0xff00u)) == 0) {
    traverse(node, nv);
    return;
  }
  // The marker means an earlier traversal already passed the tests. This one uses it up by
  // clearing the bit, so the traversal after it tests again: 0x10306 becomes 0x10386 after a
  // passed test and 0x10306 again here.
  if (mask & node_mask::horizonMarker) {
    traverse(node, nv);
    node->setNodeMask(node->getNodeMask() & ~node_mask::horizonMarker);
    return;
  }
  // A traversal that asks for marked nodes only gets nothing from an unmarked one. This has to
  // follow the marker branch above, which serves the marked nodes.
  if (cv->getTraversalMask() == node_mask::horizonMarker) return;
  osg::Camera* cam = cv->getCurrentCamera();
  if (cam && cam->getName() == "Reflection") {
    traverse(node, nv);
    return;
  }
  if (horizonCulls(node, nv)) return;
  // Borrows the shared member for a second test with limit 0, which asks whether the eye is below
  // the object's own tangent plane. It must be restored at once, since later traversals and
  // isInView() read it. Such an object is drawn near the horizon but gets no marker.
  float saved = _deviation;
  _deviation = 0;
  bool belowOwnPlane = horizonCulls(node, nv);
  _deviation = saved;
  if (belowOwnPlane) {
    traverse(node, nv);
    return;
  }
  auto* adapter = dynamic_cast<ObjectAdapter*>(node->getUserData());
  TLV::Object* object = adapter ? adapter->object : nullptr;
  if (!node->getCullingActive() && object && object->globe && object->globe->mainView.valid() &&
      cv->getRenderInfo().getView() == object->globe->mainView.get()) {
    osg::Camera* vc = object->globe->mainView->getCamera();
    osg::BoundingSphere bs = node->getBound();
    // tan(1.5) is about 14.1, so a sphere of radius 10 is tested as 141. The wide margin keeps
    // objects just outside the view, and only those far from the frustum are dropped. An invalid
    // sphere keeps its negative radius and skips the test.
    bs.radius() *= static_cast<float>(std::tan(1.5));
    if (bs.valid() && !viewFrustumOf(vc).contains(bs)) return;
  }
  // Reached only by objects that passed the tests, so bounds of culled objects are not refreshed
  // until they come back into view.
  if (object) object->syncBoundsGeneration(node);
  traverse(node, nv);
  node->setNodeMask(node->getNodeMask() | node_mask::horizonMarker);
}

void AutoRotateMatrixTransform::accept(osg::NodeVisitor& nv) {
  if (mode != AutoRotateOff && nv.validNodeMask(*this) &&
      nv.getVisitorType() == osg::NodeVisitor::CULL_VISITOR) {
    auto* cv = dynamic_cast<osgUtil::CullVisitor*>(&nv);
    // Returning here skips the whole subtree: an invisible node is neither turned nor drawn.
    if (!(getNodeMask() & node_mask::visible) || !cv) return;
    osg::View* view = cv->getRenderInfo().getView();
    osg::Camera* camera = view ? view->getCamera() : cv->getCurrentCamera();
    if (camera) {
      // The inverse of the view rotation cancels the camera's turn, which leaves the subtree
      // facing the screen. Scale and translation are read from the present matrix and put back, so
      // repeated culls do not accumulate rotation.
      osg::Quat r = camera->getViewMatrix().getRotate();
      const osg::Matrixd& m = getMatrix();
      osg::Matrixd n;
      n.preMultScale(m.getScale());
      n.preMultRotate(r.inverse());
      osg::Vec3d t = m.getTrans();
      if (mode == AutoRotateUpright) {
        osg::Vec3d eye, center, up;
        camera->getViewMatrixAsLookAt(eye, center, up, 1.0);
        osg::Vec3d dir = center - eye;
        dir.normalize();
        osg::Vec3d u1 = up;
        u1.normalize();
        // Without an ellipsoid the position vector itself serves as the vertical, which points
        // away from the world origin.
        osg::Vec3d u2 = ellipsoid.valid() ? ellipsoid->computeLocalUpVector(t.x(), t.y(), t.z()) : t;
        u2.normalize();
        // Both up vectors lose their part along the view direction, so the rotation between them
        // is a roll about the line of sight and the subtree keeps facing the screen.
        u1 = u1 - dir * (u1 * dir);
        u2 = u2 - dir * (u2 * dir);
        u1.normalize();
        u2.normalize();
        osg::Quat turn;
        turn.makeRotate(u1, u2);
        n.postMultRotate(turn);
      }
      n.postMultTranslate(t);
      if (auto* adapter = dynamic_cast<ObjectAdapter*>(getUserData())) {
        if (TLV::Object* o = adapter->object)
          n.preMultRotate(attitude(o->getHeading(), o->getPitch(), o->getRoll()));
      }
      setMatrix(n);
    }
  }
  osg::MatrixTransform::accept(nv);
}

ObjectReflectionCallback::ObjectReflectionCallback(TLV::Object* o) : object(o) {
  reflectionState = new osg::StateSet;
  reflectionState->addUniform(new osg::Uniform("reflection", true));
  reflectionState->setAttribute(new osg::CullFace(osg::CullFace::BACK));
  // OVERRIDE makes back-face culling win over what the subtree sets for itself. The uniform named
  // reflection tells the shaders which of the two images they are drawing.
  reflectionState->setMode(GL_CULL_FACE, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  normalState = new osg::StateSet;
  normalState->addUniform(new osg::Uniform("reflection", false));
}

void ObjectReflectionCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  osg::Camera* cam = cv ? cv->getCurrentCamera() : nullptr;
  auto* mt = dynamic_cast<osg::MatrixTransform*>(node);
  // Every camera but the one named Reflection, and any node without a matrix or object, draws
  // normally with the reflection uniform set to false.
  if (!cv || !cam || cam->getName() != "Reflection" || !mt || !object) {
    if (cv) cv->pushStateSet(normalState.get());
    traverse(node, nv);
    if (cv) cv->popStateSet();
    return;
  }
  osg::Matrixd v = cam->getViewMatrix();
  osg::Vec3d e, c, u;
  v.getLookAt(e, c, u, 1.0);
  osg::Vec3d t = object->surfaceMatrix.getTrans();
  osg::Matrixd s;
  double el = e.length(), tl = t.length();
  // The comparison keeps the asin argument within 1, so an eye nearer the centre than the surface
  // point skips the horizon correction.
  if (el > 0 && tl > 0 && tl <= el) {
    // Finds the horizon point q on a sphere of radius tl, on the object's side of the eye. With tl
    // = 1 and el = 2 theta is 30 degrees, so the eye direction is turned by 60 degrees, where the
    // line of sight touches the sphere.
    double theta = std::asin(tl / el);
    osg::Vec3d d = t - e;
    d.normalize();
    osg::Vec3d n = e;
    n.normalize();
    osg::Vec3d axis = d ^ (-n);
    if (axis.length2() > 0) {
      osg::Quat rq(M_PI / 2 - theta, axis);
      osg::Vec3d q = rq * (n * tl);
      osg::Vec3d a = q * v, b = t * v;
      // View space looks along -z, so the larger a.z means the horizon point is nearer than the
      // object. The shift then mirrors the object's projected position about the horizon point:
      // for b = (3, 0, -10) and a.x / -a.z = 0.1, x moves by -4 to -1, so the projection goes from
      // 0.3 to -0.1.
      if (a.z() > b.z() && b.z() < 0 && a.z() != 0) {
        s = osg::Matrixd::translate(2 * (b.x() / b.z() - a.x() / a.z()) * (-b.z()),
                                    2 * (b.y() / b.z() - a.y() / a.z()) * (-b.z()), 0);
      }
    }
  }
  osg::Matrixd m = object->mirrorMatrix;
  auto* art = dynamic_cast<AutoRotateMatrixTransform*>(node);
  if (art && art->mode != AutoRotateOff) {
    osg::View* view = cv->getRenderInfo().getView();
    osg::Camera* vc = view ? view->getCamera() : cam;
    osg::Matrixd n;
    n.preMultScale(m.getScale());
    n.preMultRotate(vc->getViewMatrix().getRotate().inverse());
    // Flips the image vertically in screen-aligned axes, because a subtree turned to the screen
    // has to appear upside down in the mirror.
    n.preMultScale(osg::Vec3d(1, -1, 1));
    osg::Vec3d tr = m.getTrans();
    if (art->mode == AutoRotateUpright) {
      osg::Vec3d eye, center, up;
      vc->getViewMatrixAsLookAt(eye, center, up, 1.0);
      osg::Vec3d dir = center - eye;
      if (dir.length() > 0) dir.normalize();
      osg::Vec3d u1 = up;
      if (u1.length() > 0) u1.normalize();
      osg::Vec3d u2 = tr;
      // The vertical is taken from geodetic latitude and longitude; without an ellipsoid the
      // direction from the world origin stands in for it.
      if (object->globe && object->globe->ellipsoid.valid()) {
        double lat, lon, h;
        object->globe->ellipsoid->convertXYZToLatLongHeight(tr.x(), tr.y(), tr.z(), lat, lon, h);
        u2 = osg::Vec3d(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
      }
      if (u2.length() > 0) u2.normalize();
      u1 = u1 - dir * (u1 * dir);
      u2 = u2 - dir * (u2 * dir);
      if (u1.length() > 0) u1.normalize();
      if (u2.length() > 0) u2.normalize();
      osg::Quat turn;
      turn.makeRotate(u1, u2);
      n.postMultRotate(turn);
    }
    n.postMultTranslate(tr);
    n.preMultRotate(attitude(object->getHeading(), object->getPitch(), object->getRoll()));
    m = n;
  }
  // The cull visitor pushed this transform's model-view already; replace it.
  cv->popModelViewMatrix();
  // The shift s is expressed in view space and so comes after the view matrix. One pop is matched
  // by one push, which keeps the stack level for the transform's own pop afterwards.
  cv->pushModelViewMatrix(new osg::RefMatrix(m * v * s), osg::Transform::ABSOLUTE_RF);
  cv->pushStateSet(object->useReflectionState ? reflectionState.get() : normalState.get());
  traverse(node, nv);
  cv->popStateSet();
}

void ReflectionCullCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
  auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
  if (cv && cv->getCurrentCamera() && cv->getCurrentCamera()->getName() == "Reflection")
    traverse(node, nv);
}

void StripTexturesVisitor::apply(osg::Geode& geode) {
  for (unsigned i = 0; i < geode.getNumDrawables(); ++i) {
    osg::Geometry* g = geode.getDrawable(i)->asGeometry();
    if (!g || !g->getStateSet()) continue;
    // Acts on the state set, so every other geometry sharing it loses the texture of unit 0 as
    // well.
    g->getStateSet()->removeTextureAttribute(0, osg::StateAttribute::TEXTURE);
    g->getStateSet()->releaseGLObjects();
  }
  traverse(geode);
}

bool setObjectShininess(TLV::Object* object, float shininess) {
  if (!object || !object->root.valid() || !object->root->getStateSet()) return false;
  auto* m = dynamic_cast<osg::Material*>(
      object->root->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
  if (!m) return false;
  // Changes the Material in place, so anything else that shares it changes too.
  m->setShininess(osg::Material::FRONT_AND_BACK, shininess);
  return true;
}

bool setObjectSpecular(TLV::Object* object, float r, float g, float b) {
  if (!object || !object->root.valid() || !object->root->getStateSet()) return false;
  auto* m = dynamic_cast<osg::Material*>(
      object->root->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
  if (!m) return false;
  m->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(r, g, b, 1));
  return true;
}

osg::Program* sharedObjectProgram(const std::string& vertexFile, const std::string& fragmentFile) {
  static std::map<std::pair<std::string, std::string>, osg::ref_ptr<osg::Program>> programs;
  // The data path is part of the key, so a changed sceneDataPath yields a separate program. The
  // map holds a reference to each program, which keeps the returned bare pointer valid after all
  // objects using it are gone.
  osg::ref_ptr<osg::Program>& program = programs[{sceneDataPath + vertexFile, sceneDataPath + fragmentFile}];
  if (program.valid()) return program.get();
  // The program is stored before its shaders are read, so a file that fails to load is not tried
  // again on later calls.
  program = new osg::Program;
  for (auto [type, name] : {std::pair<osg::Shader::Type, std::string>{osg::Shader::FRAGMENT, fragmentFile},
                            {osg::Shader::VERTEX, vertexFile}}) {
    osg::ref_ptr<osg::Shader> sh = osgDB::readShaderFile(type, sceneDataPath + name);
    if (sh.valid()) program->addShader(sh.get());
  }
  return program.get();
}

std::string wideToAnsi(const std::u16string& wide) {
  std::string s = platform::utf16ToUtf8(wide);
  if (s.size() <= 259) return s;
  // Steps back while the first byte to be dropped is a UTF-8 continuation byte. If a three-byte
  // character fills bytes 258 to 260, the cut moves from 259 to 258 and the whole character is
  // left out.
  std::size_t cut = 259;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return s.substr(0, cut);
}

std::u16string ansiToWide(const std::string& narrow) {
  std::u16string w = platform::utf8ToUtf16(narrow);
  if (w.size() <= 259) return w;
  std::size_t cut = 259;
  // A low surrogate at the cut means its high half sits just before it, so one more unit is
  // dropped, giving 258, to avoid leaving half a pair.
  if (cut > 0 && w[cut] >= 0xDC00 && w[cut] <= 0xDFFF) --cut;
  return w.substr(0, cut);
}

}  // namespace TLV
