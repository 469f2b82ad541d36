// Every vehicle of the generated starter packs moves nose first: its model file read as the scene
// reads it, turned by the head object's heading for a route in each direction of the compass
// and by the object's own placement rotation, points where the route goes.
#include <cmath>
#include <memory>
#include <string>

#include <osg/MatrixTransform>

#include "animation_fixture.h"
#include "platform/folders.h"
#include "scene/clw_model.h"
#include "scene/scene_object.h"

namespace {

// A scene object whose screen placement (translation, attitude, scale) the test can run: the
// same rotation the globe placement applies in the local east-north-up frame.
struct PlacedObject : TLV::Object {
  PlacedObject() : TLV::Object(nullptr) { root = new osg::MatrixTransform; }
  osg::Quat rotation() {
    placeOnScreen(1.0);
    return static_cast<osg::MatrixTransform*>(root.get())->getMatrix().getRotate();
  }
};

// A part of a vehicle that marks its front or its back, by its shown colour.
struct Vehicle {
  const char* model;  // below the objects folder
  uint8_t red, green, blue;
  int side;  // +1: the part lies at the front, -1: at the back
};

// The direction (in the model's own frame, x and y) from the middle of the model to its nose,
// found from the faces of the marking part; false when the file cannot be read.
bool noseDirection(const Vehicle& v, osg::Vec2d& nose) {
  TLV::ClwModel model;
  const std::string path =
      std::string(GENERATED_DATA_DIR) + "/3vozer/objects/" + v.model + ".clw";
  if (TLV::readClwModel(path, model) != 1) return false;
  // The scene turns a model by 270 degrees about x: file (x, y, z) becomes (x, z, -y).
  auto inScene = [](const TLV::ClwPoint& p) { return osg::Vec3d(p.x, p.z, -p.y); };
  osg::BoundingBoxd box;
  for (const TLV::ClwPoint& p : model.points) box.expandBy(inScene(p));
  osg::Vec3d sum;
  int faces = 0;
  for (const TLV::ClwPolygon& poly : model.polygons) {
    // The file keeps the complement of the shown colour.
    if (255 - poly.red != v.red || 255 - poly.green != v.green || 255 - poly.blue != v.blue)
      continue;
    for (int k = 0; k < 3; ++k)
      sum += inScene(model.points[size_t(TLV::resolvedVertex(poly, k))]) / 3.0;
    ++faces;
  }
  if (faces == 0) return false;
  const osg::Vec3d offset = sum / faces - box.center();
  nose = osg::Vec2d(offset.x(), offset.y()) * v.side;
  return nose.normalize() > 0;
}

class VehicleHeading : public AnimationTest {
 protected:
  void TearDown() override {
    for (auto& row : headObjects)
      for (auto& o : row) o = nullptr;
    outputRenderActive = 0;
    AnimationTest::TearDown();
  }
  // The head object's rotation half-way along a route of one section from (0, 0) to
  // (lat, lon), as the film evaluates it.
  osg::Quat headRotationAlong(double lat, double lon) {
    clearProject();
    addPoint(0, 0.0, 0.0, 0, 0, 0);
    addPoint(0, lat, lon, 0, 1, 100);
    timeSlot(0);
    Waypoint* w = waypoints[0][0];
    w->headObjectKind = 1;
    w->headBaseSize = 100;
    w->headAutoDirection = 1;
    w->headAutoRotate = 0;
    w->headCalmMovement = 0;
    w->motionMode = 0;
    for (int i = 0; i < 2; ++i) keyTracks[0].tracks[8].keys[i].value = 100;
    PlacedObject head;
    headObjects[0][0] = &head;
    projectSettings.currentSlot = 0;
    projectSettings.displayToggles[2] = 1;
    projectSettings.lineCalculation = 0;
    outputRenderActive = 1;
    routePhase = phaseMoving;
    phaseWaypointIndex = 0;
    arrivalFadeKind = departureFadeKind = 0;
    routeTimes[0] = keyTime(0, 1) / 2;
    updateHeadObject();
    EXPECT_EQ(activeHeadObjectIndex, 0);
    headObjects[0][0] = nullptr;
    return head.rotation();
  }
};

TEST_F(VehicleHeading, EveryStarterVehicleMovesNoseFirstInEveryDirection) {
  if (!platform::fileExists(std::string(GENERATED_DATA_DIR) + "/3vozer/objects/system/747/747.clw"))
    GTEST_SKIP() << "no generated data folder";
  const uint8_t lamp[3] = {255, 240, 150}, glass[3] = {70, 110, 150}, red[3] = {200, 30, 35},
                grey[3] = {120, 124, 130}, green[3] = {40, 120, 60};
  auto vehicle = [](const char* model, const uint8_t c[3], int side) {
    return Vehicle{model, c[0], c[1], c[2], side};
  };
  const Vehicle vehicles[] = {
      vehicle("system/747/747", glass, 1),             // the cockpit windows
      vehicle("system/car/car", lamp, 1),              // the headlights
      vehicle("Travel/car/car", lamp, 1),
      vehicle("Travel/bus/bus", glass, 1),             // the windscreen outweighs the sides
      vehicle("system/train/train", red, 1),           // the locomotive
      vehicle("Travel/train/train", red, 1),
      vehicle("Travel/plane/plane", glass, 1),
      vehicle("system/ship/ship", red, -1),            // the funnel stands aft
      vehicle("Travel/ship/ship", red, -1),
      vehicle("system/bicycle/bicycle", grey, 1),      // fork and handlebar
      vehicle("Travel/bicycle/bicycle", grey, 1),
      vehicle("system/walker/walker", green, -1),      // the backpack
      vehicle("Travel/walker/walker", green, -1),
  };
  // Directions of travel: (latitude, longitude) of the route's end, and east and north of the
  // local frame the rotation applies in.
  const struct {
    const char* name;
    double lat, lon;
    osg::Vec2d travel;
  } routes[] = {{"north", 1, 0, {0, 1}}, {"east", 0, 1, {1, 0}}, {"south", -1, 0, {0, -1}},
                {"west", 0, -1, {-1, 0}}, {"north-west", 1, -1, {-1, 1}}};
  for (const auto& r : routes) {
    const osg::Quat q = headRotationAlong(r.lat, r.lon);
    osg::Vec2d travel = r.travel;
    travel.normalize();
    for (const Vehicle& v : vehicles) {
      SCOPED_TRACE(std::string(v.model) + " moving " + r.name);
      osg::Vec2d nose;
      ASSERT_TRUE(noseDirection(v, nose)) << "model or its marking part missing";
      const osg::Vec3d turned = q * osg::Vec3d(nose.x(), nose.y(), 0);
      const osg::Vec2d flat(turned.x(), turned.y());
      // Within 20 degrees of the direction of travel.
      EXPECT_GT(flat * travel, std::cos(20.0 * M_PI / 180.0))
          << "nose points to (" << flat.x() << ", " << flat.y() << ")";
    }
  }
}

}  // namespace
