// The bridge between the 3D view's window coordinates and the globe scene: mouse events handed
// to the camera manipulator through the main view's event queue, and the conversions between
// window points, world points and geographic points.
#include <osgGA/EventQueue>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

#include <cmath>

#include "globe/earth.h"

namespace TLV {

namespace {

// The main view's window transform: view x projection x window matrix of its viewport, with
// the manipulator's current eye (the camera itself only takes it over at the next frame).
bool windowTransform(Earth* e, osg::Matrixd& m) {
  if (!e || !e->viewer.valid() || !e->mainView.valid()) return false;
  osg::Camera* cam = e->mainView->getCamera();
  if (!cam || !cam->getViewport()) return false;
  const osg::Matrixd view =
      e->manipulator.valid() ? e->manipulator->getInverseMatrix() : cam->getViewMatrix();
  m = view * cam->getProjectionMatrix() * cam->getViewport()->computeWindowMatrix();
  return true;
}

int contextHeight(Earth* e) {
  osg::GraphicsContext* gc = e->mainView->getCamera()->getGraphicsContext();
  if (gc && gc->getTraits()) return gc->getTraits()->height;
  const osg::Viewport* vp = e->mainView->getCamera()->getViewport();
  return vp ? static_cast<int>(vp->height()) : 0;
}

bool intersectMap(Earth* e, const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec3d& hit) {
  if (!e->mapNode.valid()) return false;
  osg::ref_ptr<osgUtil::LineSegmentIntersector> li = new osgUtil::LineSegmentIntersector(start, end);
  osgUtil::IntersectionVisitor iv(li.get());
  e->mapNode->accept(iv);
  if (!li->containsIntersections()) return false;
  hit = li->getIntersections().begin()->getWorldIntersectPoint();
  return true;
}

// Posts one pointer event with y turned to count upwards, as the manipulator expects.
osgGA::EventQueue* eventQueueOf(Earth* e) {
  if (!e || !e->viewer.valid() || !e->mainView.valid()) return nullptr;
  osgGA::EventQueue* q = e->mainView->getEventQueue();
  q->getCurrentEventState()->setMouseYOrientation(osgGA::GUIEventAdapter::Y_INCREASING_UPWARDS);
  return q;
}

}  // namespace

void ViewInteraction::mousePress(int x, int y, int button) {
  if (osgGA::EventQueue* q = eventQueueOf(scene))
    q->mouseButtonPress(static_cast<float>(x), static_cast<float>(contextHeight(scene) - y),
                        static_cast<unsigned>(button));
}

void ViewInteraction::mouseMove(int x, int y) {
  if (osgGA::EventQueue* q = eventQueueOf(scene))
    q->mouseMotion(static_cast<float>(x), static_cast<float>(contextHeight(scene) - y));
}

void ViewInteraction::mouseRelease(int x, int y, int button) {
  if (osgGA::EventQueue* q = eventQueueOf(scene))
    q->mouseButtonRelease(static_cast<float>(x), static_cast<float>(contextHeight(scene) - y),
                          static_cast<unsigned>(button));
}

bool ViewInteraction::pickGeo(int x, int y, double& latitude, double& longitude) {
  osg::Matrixd m;
  if (!windowTransform(scene, m) || !scene->ellipsoid.valid()) return false;
  const osg::Matrixd n = osg::Matrixd::inverse(m);
  osg::Vec3d hit;
  bool found = intersectMap(scene, osg::Vec3d(x, y, -1) * n, osg::Vec3d(x, y, 1) * n, hit);
  if (!found) {
    // Beside the globe: the globe point in the direction of its centre.
    const double z = (osg::Vec3d(0, 0, 0) * m).z();
    found = intersectMap(scene, osg::Vec3d(x, y, z) * n, osg::Vec3d(0, 0, 0), hit);
  }
  if (!found) return false;
  double lat, lon, alt;
  scene->ellipsoid->convertXYZToLatLongHeight(hit.x(), hit.y(), hit.z(), lat, lon, alt);
  latitude = osg::RadiansToDegrees(lat);
  longitude = osg::RadiansToDegrees(lon);
  return true;
}

bool ViewInteraction::windowToGeo(int x, int y, double& latitude, double& longitude) {
  return pickGeo(x, y, latitude, longitude);
}

bool ViewInteraction::worldToWindow(const osg::Vec3d& point, int& x, int& y) {
  osg::Matrixd m;
  if (!windowTransform(scene, m)) return false;
  const osg::Vec3d w = point * m;
  x = static_cast<int>(w.x());
  y = static_cast<int>(w.y());
  return true;
}

bool ViewInteraction::geoToWindow(double latitude, double longitude, double altitude, int& x,
                                  int& y) {
  if (!scene || !scene->ellipsoid.valid()) return false;
  osg::Vec3d p;
  scene->ellipsoid->convertLatLongHeightToXYZ(osg::DegreesToRadians(latitude),
                                              osg::DegreesToRadians(longitude), altitude, p.x(),
                                              p.y(), p.z());
  return worldToWindow(p, x, y);
}

}  // namespace TLV
