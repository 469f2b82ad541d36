// Selection, hover and picking in the 3D view through the main view's intersections.
#include "globe/view_picks.h"

#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cmath>

#include "platform/hook_registry.h"

ViewPickHooks viewPickHooks;

void selectOnlyInView(TLV::Object* object) {
  if (!globeScene || !globeScene->getInteraction()) return;
  TLV::ViewInteraction& view = *globeScene->getInteraction();
  TLV::hoverObject(view, nullptr);
  TLV::selectObject(view, object);
}

void clearViewInteraction() { selectOnlyInView(nullptr); }

namespace {

TLV::Object* noObject(osg::Node*) { return nullptr; }
void noHighlight(TLV::Object*, int) {}
bool never(TLV::Object*) { return false; }
void noPosition(TLV::Object*, double&, double&, double&) {}
bool noControlPoint(TLV::Object*, uint32_t, double&, double&) { return false; }

// The stand-ins are in place before any caller can reach the hooks.
const bool hooksReady = (resetViewPickHooks(), true);

// Pickable bit of the scene objects' root nodes.
constexpr unsigned pickableMask = 0x4;
// Pixels from a control point within which a press lands on its marker.
constexpr double markerPickRadius = 8.0;

// Intersections of the main view at a window point (y from the bottom) with the subtree
// `under`, through nodes with the node-mask bits `mask`; the nearest first. The manipulator's
// current eye is used: the camera itself only takes it over at the next frame.
osgUtil::LineSegmentIntersector::Intersections viewIntersections(TLV::Earth* e, osg::Node* under,
                                                                 int x, int y, unsigned mask) {
  if (!under) return {};
  osg::Camera* cam = e->mainView->getCamera();
  if (!cam->getViewport()) return {};
  osg::ref_ptr<osgUtil::LineSegmentIntersector> li = new osgUtil::LineSegmentIntersector(
      osgUtil::Intersector::WINDOW, static_cast<double>(x), static_cast<double>(y));
  osgUtil::IntersectionVisitor iv(li.get());
  iv.setTraversalMask(mask);
  iv.pushWindowMatrix(cam->getViewport());
  iv.pushProjectionMatrix(new osg::RefMatrix(cam->getProjectionMatrix()));
  iv.pushViewMatrix(new osg::RefMatrix(
      e->manipulator.valid() ? e->manipulator->getInverseMatrix() : cam->getViewMatrix()));
  iv.pushModelMatrix(new osg::RefMatrix());
  under->accept(iv);
  return li->getIntersections();
}

// True when the geographic point lies on the side of the globe that faces the camera.
bool facesCamera(TLV::Earth* e, double latitude, double longitude, double altitude) {
  double distance = 0, facing = -1;
  e->distanceToCamera(latitude, longitude, altitude, distance, facing);
  return facing >= 0;
}

}  // namespace

void resetViewPickHooks() {
  viewPickHooks.objectOfNode = noObject;
  viewPickHooks.setHighlight = noHighlight;
  viewPickHooks.isPickable = never;
  viewPickHooks.isRoute = never;
  viewPickHooks.position = noPosition;
  viewPickHooks.routeControlPoint = noControlPoint;
}

namespace TLV {

void selectObject(ViewInteraction& view, Object* object) {
  if (view.selected && view.selected != object) {
    viewPickHooks.setHighlight(view.selected, 0);
    if (view.hovered == view.selected) view.hovered = nullptr;
  }
  view.selected = object;
  if (object) viewPickHooks.setHighlight(object, 1);
}

void hoverObject(ViewInteraction& view, Object* object) {
  if (object != view.hovered && view.hovered)
    viewPickHooks.setHighlight(view.hovered, view.hovered == view.selected ? 1 : 0);
  view.hovered = object;
  if (object) viewPickHooks.setHighlight(object, 2);
}

Object* pickObject(ViewInteraction& view, int x, int y) {
  Earth* e = view.scene;
  if (!e || !e->hudCamera.valid() || !e->viewer.valid() || !e->mainView.valid()) return nullptr;
  // Screen-fixed objects lie in front of everything on the globe.
  if (e->hudCamera->getNodeMask() != 0) {
    osg::ref_ptr<osgUtil::LineSegmentIntersector> li = new osgUtil::LineSegmentIntersector(
        osgUtil::Intersector::WINDOW, static_cast<double>(x), static_cast<double>(y));
    osgUtil::IntersectionVisitor iv(li.get());
    e->hudCamera->accept(iv);
    for (const auto& hit : li->getIntersections())
      for (osg::Node* node : hit.nodePath) {
        Object* o = viewPickHooks.objectOfNode(node);
        if (o && viewPickHooks.isPickable(o)) return o;
      }
  }
  if (e->mainView->getCamera()->getNodeMask() == 0) return nullptr;
  for (const auto& hit : viewIntersections(e, e->objectGroup.get(), x, y, pickableMask))
    for (osg::Node* node : hit.nodePath) {
      Object* o = viewPickHooks.objectOfNode(node);
      if (!o) continue;
      double lat = 0, lon = 0, alt = 0;
      viewPickHooks.position(o, lat, lon, alt);
      if (facesCamera(e, lat, lon, alt)) return o;
    }
  return nullptr;
}

Object* pickItinerary(ViewInteraction& view, int x, int y, int32_t& index) {
  Earth* e = view.scene;
  if (!e || !e->viewer.valid() || !e->mainView.valid() ||
      e->mainView->getCamera()->getNodeMask() == 0)
    return nullptr;
  for (const auto& hit : viewIntersections(e, e->routeGroup.get(), x, y, pickableMask))
    for (osg::Node* node : hit.nodePath) {
      Object* route = viewPickHooks.objectOfNode(node);
      // A control-point marker: a transform whose place among its parent's children is the
      // control point's index.
      if (!route || !viewPickHooks.isRoute(route) || !node->asTransform() ||
          !node->asTransform()->asMatrixTransform() || node->getNumParents() == 0)
        continue;
      const unsigned child = node->getParent(0)->getChildIndex(node);
      double lat = 0, lon = 0, alt = 0, unusedLat = 0, unusedLon = 0;
      if (!viewPickHooks.routeControlPoint(route, child, lat, lon)) continue;
      viewPickHooks.position(route, unusedLat, unusedLon, alt);
      if (facesCamera(e, lat, lon, alt)) {
        index = static_cast<int32_t>(child);
        return route;
      }
    }
  // The markers keep their bounds to themselves (they are placed on the terrain every frame),
  // so a marker the ray misses is found on the screen: the nearest control point of a pickable
  // route within the marker's drawn radius.
  Object* nearest = nullptr;
  double best = markerPickRadius;
  for (unsigned i = 0; e->routeGroup.valid() && i < e->routeGroup->getNumChildren(); ++i) {
    osg::Group* wrapper = e->routeGroup->getChild(i)->asGroup();
    if (!wrapper || wrapper->getNumChildren() == 0) continue;
    osg::Node* root = wrapper->getChild(0);
    Object* route = viewPickHooks.objectOfNode(root);
    if (!route || !viewPickHooks.isRoute(route) || !(root->getNodeMask() & pickableMask)) continue;
    double unusedLat = 0, unusedLon = 0, alt = 0;
    viewPickHooks.position(route, unusedLat, unusedLon, alt);
    double lat = 0, lon = 0;
    for (uint32_t k = 0; viewPickHooks.routeControlPoint(route, k, lat, lon); ++k) {
      int sx = 0, sy = 0;
      if (!view.geoToWindow(lat, lon, alt, sx, sy) || !facesCamera(e, lat, lon, alt)) continue;
      const double d = std::hypot(double(sx - x), double(sy - y));
      if (d <= best) {
        best = d;
        nearest = route;
        index = static_cast<int32_t>(k);
      }
    }
  }
  if (!nearest) index = -1;
  return nearest;
}

}  // namespace TLV

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(viewPickHooks)
