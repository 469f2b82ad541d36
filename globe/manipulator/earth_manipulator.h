// The globe's camera manipulator: the camera as an orbit around a focal point on the terrain
// and, derived from it, as a free eye; viewpoints, timed flights and the eye operations the
// scene uses to keep the camera above the terrain and across a terrain rebuild.
#pragma once

#include <osg/CoordinateSystemNode>
#include <osg/Quat>
#include <osg/observer_ptr>
#include <osgGA/CameraManipulator>

#include <cstdint>
#include <string>
#include <vector>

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
  // An input: the event type (the adapter's type bits, plus kClickEvent), the input (button
  // mask, key code or scroll motion) and the modifier mask.
  struct InputSpec {
    int32_t eventType = 0, input = 0, modifiers = 0;
  };
  enum ActionKind : int32_t {
    ActionNone, ActionHome, ActionGoTo, ActionPan, ActionPanLeft, ActionPanRight, ActionPanUp,
    ActionPanDown, ActionRotate, ActionRotateLeft, ActionRotateRight, ActionRotateUp,
    ActionRotateDown, ActionZoom, ActionZoomIn, ActionZoomOut
  };
  enum OptionKind : int32_t {
    OptionScaleX, OptionScaleY, OptionContinuous, OptionSingleAxis, OptionGoToRangeFactor,
    OptionGoToDuration
  };
  struct ActionOption {
    int32_t kind = 0;
    double value = 0;  // a bool option holds 0 or 1
  };
  struct Action {
    int32_t kind = ActionNone;
    int32_t direction = 0;  // 1 left, 2 right, 3 up, 4 down, 0 none (derived from the kind)
    std::vector<ActionOption> options;
    Action() = default;
    explicit Action(int32_t k, std::vector<ActionOption> o = {});
    // The first option of the kind, else `fallback`.
    double option(int32_t optionKind, double fallback) const;
  };
  struct Binding {
    InputSpec input;
    Action action;
  };
  // The type the handler gives a press and release at one place.
  static constexpr int32_t kClickEvent = 0x20000;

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
    // Searched from the front; the first binding whose three values match wins.
    std::vector<Binding> bindings;
    // Adds a binding; a modifier mask holding both sides of a pair adds the one-sided variants
    // first.
    void bind(const InputSpec& input, const Action& action);
    // The action bound to the input; the action of kind none when nothing is bound.
    const Action& actionFor(int32_t eventType, int32_t input, int32_t modifiers) const;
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
  // Fills the settings' binding table with the default mouse, wheel and key bindings.
  void installDefaultSettings();

  // -- navigation (called by the event handler, its timed tasks and its repeats) --
  virtual void pan(double dx, double dy);
  virtual void rotate(double dx, double dy);
  virtual void recenter();
  virtual void zoom(double dx, double dy);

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

  // -- input handling (manipulator_input.cpp) --
  void pushEvent(const osgGA::GUIEventAdapter& ea);
  void releaseMouse(osgGA::GUIActionAdapter& aa);
  bool dragAction(const Action& action);
  void runMovement(const Action& action, double dx, double dy);
  bool boundAction(const Action& action, double dx, double dy, double duration);
  bool pointAction(const Action& action, float x, float y, osgGA::GUIActionAdapter& aa);
  void frameStep(osgGA::GUIActionAdapter& aa);
  void placeFromEyeDirection();

  osg::ref_ptr<osg::Node> node;
  osg::observer_ptr<osg::CoordinateSystemNode> coordinateSystem;
  osg::ref_ptr<const osgGA::GUIEventAdapter> currentEvent, previousEvent, mouseDownEvent;
  osg::observer_ptr<osg::View> eventView;
  osg::Vec3d grabPoint;
  Action lastAction;
  bool continuous = false;
  double continuousDx = 0, continuousDy = 0;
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
