// The globe's camera manipulator: the camera as an orbit around a focal point on the terrain
// and, derived from it, as a free eye; viewpoints, timed flights and the eye operations the
// scene uses to keep the camera above the terrain and across a terrain rebuild.
#pragma once

#include <osg/CoordinateSystemNode>
#include <osg/Quat>
#include <osg/observer_ptr>
#include <osgGA/CameraManipulator>

#include <string>

// A viewpoint: focal point (degrees, metres), heading and pitch (degrees; pitch -90 looks
// straight down, 0 horizontally) and range (metres from the eye to the focal point).
struct CameraViewpoint {
  std::string name;
  double longitude = 0;
  double latitude = 0;
  double altitude = 0;
  double heading = 0;
  double pitch = 0;
  double range = 1.0;
  bool valid = false;
};

class TLVEarthManipulator : public osgGA::CameraManipulator {
 public:
  struct Settings : osg::Referenced {
    bool singleAxisRotation = false;
    bool throwingEnabled = true;
    double mouseSensitivity = 1.0;
    double keyboardSensitivity = 1.0;
    double scrollSensitivity = 1.0;
    double minPitch = -90.0;
    double maxPitch = 0.0;
    double minDistance = 500.0;
    double maxDistance = 21576525.0;
  };
  struct Task : osg::Referenced {
    int kind = 0;  // 0 none, 1 pan, 2 rotate, 3 zoom
    double dx = 0, dy = 0, remaining = 0;
  };

  TLVEarthManipulator();
  const char* className() const override { return "TLVEarthManipulator"; }

  // -- camera-manipulator protocol --
  void setByMatrix(const osg::Matrixd& m) override;
  void setByInverseMatrix(const osg::Matrixd& m) override { setByMatrix(osg::Matrixd::inverse(m)); }
  osg::Matrixd getMatrix() const override;
  osg::Matrixd getInverseMatrix() const override;
  osgUtil::SceneView::FusionDistanceMode getFusionDistanceMode() const override {
    return osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE;
  }
  float getFusionDistanceValue() const override { return static_cast<float>(distance); }
  void setNode(osg::Node* node) override;
  osg::Node* getNode() override { return node.get(); }
  const osg::Node* getNode() const override { return node.get(); }
  void home(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
  void home(double) override;
  void init(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
  bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;
  void getUsage(osg::ApplicationUsage&) const override {}
  void computeHomeFromBound();

  // -- state --
  void resetState();
  // True once the coordinate-system node is known (finds it first when needed).
  bool coordinateSystemReady();
  Settings* settings() const { return settingsRecord.get(); }

  // -- viewpoints (immediate or a timed flight) --
  virtual void setViewpoint(const CameraViewpoint& vp, double rollDeg, double duration,
                            bool rederiveFrame);
  CameraViewpoint getViewpoint() const;
  void storeHomeViewpoint(const CameraViewpoint& vp, double duration);
  bool isFlying() const { return flightActive; }
  double flightShapeExponent() const { return flightExponent; }
  // The eased flight fraction at time fraction t (0 ... 1) with exponent k.
  static double flightFraction(double t, double k);
  // Advances a running flight to `time` (seconds, the frame clock); what frame events do.
  void stepFlight(double time);

  // -- eye operations --
  void getEye(double& lat, double& lon, double& alt, double& tilt, double& heading,
              double& roll) const;
  void setEyePosition(double lat, double lon, double alt);
  void setEyeAttitude(double tilt, double heading, double roll);
  void getCameraLatLonAltHpr(double& lat, double& lon, double& alt, double& h, double& p,
                             double& r) const;
  void setCameraLatLonAltHpr(double lat, double lon, double alt, double h, double p, double r);
  void computeEyeAttitude();
  double getEyeAltitude() const;
  void setEyeAltitude(double altitude);
  void setByLookAt(const osg::Vec3d& eye, const osg::Vec3d& centre, const osg::Vec3d& up);
  // Intersects the terrain from `start` to `end`; the first hit (lifted to altitude 0 when below).
  bool intersectTerrain(const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec3d& hit,
                        double preferredAltitude = 0) const;
  void placeFocusOnTerrain();

  // Public state the scene reads directly.
  double eyeHeading = 0, eyeTilt = 0, eyeRoll = 0;
  osg::Vec3d eyePosition{16000000.0, 0, 0};
  osg::Quat eyeRotation;
  osg::Vec3d focalPoint;
  osg::Quat localRotation;
  osg::Quat frameRotation;
  double distance = 1.0;
  double pitch = 0, heading = 0, roll = 0;  // radians
  bool modifierActive = false;

 protected:
  ~TLVEarthManipulator() override = default;

 private:
  bool findCoordinateSystem();
  const osg::EllipsoidModel* ellipsoid() const;
  osg::Vec3d localUp(const osg::Vec3d& p) const;
  osg::Quat computeFrameRotation(const osg::Vec3d& p) const;
  void syncEyeFromOrbit();
  void syncOrbitFromEye();
  void decomposeRotation(const osg::Quat& q, double& p, double& h, double& r) const;
  void setDistance(double d);
  osg::Vec3d worldOf(double lat, double lon, double alt) const;
  void geoOf(const osg::Vec3d& p, double& lat, double& lon, double& alt) const;

  osg::ref_ptr<osg::Node> node;
  osg::observer_ptr<osg::CoordinateSystemNode> coordinateSystem;
  double lastFrameTime = 0, frameTime = 0, deltaTime = 0, timeFactor = 1.0;
  bool thrown = false;
  osg::ref_ptr<Task> task;
  bool pendingViewpointSet = false;
  CameraViewpoint pendingViewpoint;
  double pendingDuration = 0;
  bool flightActive = false;
  CameraViewpoint flightStart;
  double flightDelta[6] = {0, 0, 0, 0, 0, 0};  // lon, lat, alt, heading, pitch, range
  double flightStartTime = 0, flightDuration = 0, flightExponent = 0;
  osg::ref_ptr<Settings> settingsRecord;
  bool homeViewpointSet = false;
  CameraViewpoint homeViewpoint;
  double homeDuration = 0;
};
