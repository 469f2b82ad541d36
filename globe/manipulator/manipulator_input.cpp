// The manipulator's input side: the binding table, the event handler the viewer calls for the
// main view, the timed tasks of keys and the wheel, the repeat of continuous drags, and the four
// navigation operations pan, rotate, recenter and zoom.
#include <osg/Math>
#include <osg/Timer>
#include <osg/View>
#include <osgGA/GUIEventAdapter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "globe/manipulator/earth_manipulator.h"

namespace {

using GEA = osgGA::GUIEventAdapter;

// Maps the one-way kinds to the direction code that boundAction turns into a sign. Kinds moved by
// a pointer, such as ActionPan or ActionRotate, give 0, so binding one of them to a key starts a
// task whose deltas are both zero.
int32_t directionOf(int32_t kind) {
  using M = TLVEarthManipulator;
  switch (kind) {
    case M::ActionPanLeft:
    case M::ActionRotateLeft:
      return 1;
    case M::ActionPanRight:
    case M::ActionRotateRight:
      return 2;
    case M::ActionPanUp:
    case M::ActionRotateUp:
    case M::ActionZoomIn:
      return 3;
    case M::ActionPanDown:
    case M::ActionRotateDown:
    case M::ActionZoomOut:
      return 4;
    default:
      return 0;
  }
}

// Zeroes the smaller delta (dx on a tie) for single-axis movements.
void keepLargerAxis(double& dx, double& dy) {
  if (std::fabs(dx) > std::fabs(dy)) dy = 0;
  else dx = 0;
}

// The rotation that takes the direction of `from` to the direction of `to`.
osg::Quat rotationBetween(const osg::Vec3d& from, const osg::Vec3d& to) {
  osg::Vec3d a = from, b = to;
  a.normalize();
  b.normalize();
  osg::Quat q;
  q.makeRotate(a, b);
  return q;
}

// An exact comparison with no tolerance: the smallest turn still counts as movement, and pan
// returns early just when from and to coincide.
bool isIdentity(const osg::Quat& q) { return q.zeroRotation(); }

}  // namespace

// ---- actions and bindings -------------------------------------------------------------------

TLVEarthManipulator::Action::Action(int32_t k, std::vector<ActionOption> o)
    : kind(k), direction(directionOf(k)), options(std::move(o)) {}

double TLVEarthManipulator::Action::option(int32_t optionKind, double fallback) const {
  for (const ActionOption& o : options)
    if (o.kind == optionKind) return o.value;
  return fallback;
}

// Recursive split, so that a binding on "either Ctrl" also matches one Ctrl key. A mask of 12 (4
// and 8) adds 8, then 4, then 12 itself. With two pairs, 15 adds 10, 9, 11, 6, 5, 7 and 15. The
// mask with neither side is not added.
void TLVEarthManipulator::Settings::bind(const InputSpec& input, const Action& action) {
  // Pairs in the order they are split: Ctrl, Alt, Shift, Meta, Hyper (left bit, right bit).
  static const int32_t pairs[5][2] = {{4, 8}, {16, 32}, {1, 2}, {64, 128}, {1024, 2048}};
  for (const auto& pair : pairs) {
    if ((input.modifiers & pair[0]) && (input.modifiers & pair[1])) {
      InputSpec withoutLeft = input, withoutRight = input;
      withoutLeft.modifiers &= ~pair[0];
      withoutRight.modifiers &= ~pair[1];
      bind(withoutLeft, action);
      bind(withoutRight, action);
      // The recursive calls have already split the remaining pairs. Going on with the loop would
      // split them again at this level and add duplicate bindings.
      break;
    }
  }
  bindings.push_back(Binding{input, action});
}

// Modifiers are compared for equality, so an additional bit in the mask means no match. The
// returned reference points into the binding table or at the shared empty action; a reference into
// the table lasts until the table is changed.
const TLVEarthManipulator::Action& TLVEarthManipulator::Settings::actionFor(
    int32_t eventType, int32_t input, int32_t modifiers) const {
  static const Action none;
  for (const Binding& b : bindings)
    if (b.input.eventType == eventType && b.input.input == input &&
        b.input.modifiers == modifiers)
      return b.action;
  return none;
}

void TLVEarthManipulator::installDefaultSettings() {
  Settings& s = *settingsRecord;
  // Bindings made before this call are dropped. The sensitivities, limits and flags of the
  // settings stay as they are.
  s.bindings.clear();
  const ActionOption continuousOn{OptionContinuous, 1};
  const int32_t bothCtrl = GEA::MODKEY_LEFT_CTRL | GEA::MODKEY_RIGHT_CTRL;
  s.bind({GEA::KEYDOWN, GEA::KEY_Space, 0}, Action(ActionHome));
  s.bind({GEA::DRAG, GEA::LEFT_MOUSE_BUTTON, 0}, Action(ActionPan));
  s.bind({GEA::DRAG, GEA::RIGHT_MOUSE_BUTTON, 0}, Action(ActionRotate, {continuousOn}));
  s.bind({GEA::DRAG, GEA::LEFT_MOUSE_BUTTON, bothCtrl}, Action(ActionRotate, {continuousOn}));
  s.bind({GEA::SCROLL, GEA::SCROLL_DOWN, 0}, Action(ActionZoomIn));
  s.bind({GEA::SCROLL, GEA::SCROLL_UP, 0}, Action(ActionZoomOut));
  s.bind({GEA::KEYDOWN, GEA::KEY_Left, 0}, Action(ActionPanLeft));
  s.bind({GEA::KEYDOWN, GEA::KEY_Right, 0}, Action(ActionPanRight));
  s.bind({GEA::KEYDOWN, GEA::KEY_Up, 0}, Action(ActionPanUp));
  s.bind({GEA::KEYDOWN, GEA::KEY_Down, 0}, Action(ActionPanDown));
  // The factor multiplies the current range: 10000 m becomes 4000 m here and 25000 m with 2.5. The
  // two undo each other, since 0.4 * 2.5 is 1.
  s.bind({GEA::DOUBLECLICK, GEA::LEFT_MOUSE_BUTTON, 0},
         Action(ActionGoTo, {{OptionGoToRangeFactor, 0.4}}));
  s.bind({GEA::DOUBLECLICK, GEA::RIGHT_MOUSE_BUTTON, 0},
         Action(ActionGoTo, {{OptionGoToRangeFactor, 2.5}}));
  s.bind({GEA::DOUBLECLICK, GEA::LEFT_MOUSE_BUTTON, bothCtrl},
         Action(ActionGoTo, {{OptionGoToRangeFactor, 2.5}}));
}

// ---- event handling -------------------------------------------------------------------------

void TLVEarthManipulator::pushEvent(const osgGA::GUIEventAdapter& ea) {
  previousEvent = currentEvent;
  currentEvent = new GEA(ea, osg::CopyOp::SHALLOW_COPY);
}

// Ends a drag, a throw and a continuous repeat together. A zero grabPoint means that no terrain
// point is held. mouseDownEvent and lastAction are left alone, because a later double click or
// frame still reads them.
void TLVEarthManipulator::releaseMouse(osgGA::GUIActionAdapter& aa) {
  currentEvent = nullptr;
  previousEvent = nullptr;
  grabPoint.set(0, 0, 0);
  aa.requestContinuousUpdate(false);
  thrown = false;
  continuous = false;
}

void TLVEarthManipulator::init(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter&) {
  currentEvent = nullptr;
  previousEvent = nullptr;
  grabPoint.set(0, 0, 0);
}

bool TLVEarthManipulator::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) {
  // Stored before anything else, since pan and pointAction read the camera and viewport through
  // this view and do nothing without it.
  eventView = aa.asView();
  if (!coordinateSystemReady()) return false;

  const int32_t type = ea.getEventType();
  // Frames come before the handled check, so flights, repeats and tasks go on even when another
  // handler has claimed the event. Returning false leaves the frame event to others.
  if (type == GEA::FRAME) {
    frameStep(aa);
    return false;
  }
  if (ea.getHandled()) return false;

  const Settings& s = *settingsRecord;
  const Action* action = nullptr;
  switch (type) {
    case GEA::PUSH:
      recenter();
      // Clearing before pushing leaves the press as the only event in the history. The first drag
      // event then forms a pair with it, and its delta is measured from the press.
      releaseMouse(aa);
      pushEvent(ea);
      mouseDownEvent = new GEA(ea, osg::CopyOp::SHALLOW_COPY);
      return true;

    case GEA::RELEASE: {
      // Must be cleared before dragAction below, which would otherwise add to the repeat speed
      // instead of moving.
      continuous = false;
      bool moving = false;
      if (currentEvent.valid() && previousEvent.valid()) {
        const float ddx = currentEvent->getXnormalized() - previousEvent->getXnormalized();
        const float ddy = currentEvent->getYnormalized() - previousEvent->getYnormalized();
        const float dist = std::sqrt(ddx * ddx + ddy * ddy);
        const float dt = static_cast<float>(currentEvent->getTime() - previousEvent->getTime());
        // The release itself has not been pushed, so this measures the last two recorded events.
        // They count as a throw above one normalized unit per second: 0.02 units in 0.016 s
        // qualifies, 0.01 does not.
        moving = dist > dt;
      }
      if (s.throwingEnabled && moving) {
        if (dragAction(lastAction)) {
          aa.requestRedraw();
          aa.requestContinuousUpdate(true);
          thrown = true;
        }
      } else if (mouseDownEvent.valid()) {
        const float ddx = ea.getXnormalized() - mouseDownEvent->getXnormalized();
        const float ddy = ea.getYnormalized() - mouseDownEvent->getYnormalized();
        const double sincePress = ea.getTime() - mouseDownEvent->getTime();
        // The allowed movement grows with the time held: a 0.3 s press may shift by up to 0.03
        // normalized units and still be a click. A longer shift ends the drag without an action.
        if (std::sqrt(ddx * ddx + ddy * ddy) < 0.1 * sincePress) {
          pushEvent(ea);
          // The button and modifiers come from the press, because the mask of a release no longer
          // contains the released button.
          action = &s.actionFor(kClickEvent, mouseDownEvent->getButtonMask(),
                                mouseDownEvent->getModKeyMask());
          if (pointAction(*action, ea.getX(), ea.getY(), aa)) aa.requestRedraw();
          releaseMouse(aa);
        } else {
          releaseMouse(aa);
          pushEvent(ea);
        }
      } else {
        releaseMouse(aa);
        pushEvent(ea);
      }
      break;
    }

    case GEA::DOUBLECLICK:
      continuous = false;
      pushEvent(ea);
      if (!mouseDownEvent.valid()) return false;
      action = &s.actionFor(GEA::DOUBLECLICK, mouseDownEvent->getButtonMask(),
                            mouseDownEvent->getModKeyMask());
      if (pointAction(*action, ea.getX(), ea.getY(), aa)) aa.requestRedraw();
      releaseMouse(aa);
      break;

    case GEA::DRAG:
      action = &s.actionFor(GEA::DRAG, ea.getButtonMask(), ea.getModKeyMask());
      pushEvent(ea);
      if (dragAction(*action)) aa.requestRedraw();
      aa.requestContinuousUpdate(false);
      // Set after dragAction, so the first event of a continuous drag moves the camera at once.
      // Later events find the flag set and change the repeat speed instead.
      continuous = action->option(OptionContinuous, 0) != 0;
      thrown = false;
      break;

    case GEA::KEYDOWN:
      action = &s.actionFor(GEA::KEYDOWN, ea.getKey(), ea.getModKeyMask());
      // The huge duration keeps the task running until a key release sets its kind to 0; the frame
      // time subtracted from it makes no difference to a value that large.
      if (boundAction(*action, 0, 0, std::numeric_limits<double>::max())) {
        aa.requestRedraw();
        // Clearing currentEvent matters for panning by key: with an event still recorded, pan
        // would take its grab branch instead of the slide.
        releaseMouse(aa);
      }
      break;

    case GEA::KEYUP:
      action = &s.actionFor(GEA::KEYUP, ea.getKey(), ea.getModKeyMask());
      task->kind = 0;
      break;

    case GEA::SCROLL: {
      releaseMouse(aa);
      pushEvent(ea);
      action = &s.actionFor(GEA::SCROLL, ea.getScrollingMotion(), ea.getModKeyMask());
      // The 0.2 must stay equal to the value boundAction compares with, or the wheel gets the
      // keyboard sensitivity. With default settings a zoom-out step runs at 1.5 per second, about
      // 12 frames of 0.025 at 60 Hz, which lengthens the distance by a factor of about 1.34.
      if (boundAction(*action, 0, 0, 0.2)) aa.requestRedraw();
      break;
    }

    default:
      return false;
  }
  // Throws and frame repeats run lastAction. Inputs without a binding leave it unchanged, and so
  // does a throwing release, where action is still null.
  if (action && action->kind != ActionNone) lastAction = *action;
  return true;
}

void TLVEarthManipulator::frameStep(osgGA::GUIActionAdapter& aa) {
  lastFrameTime = frameTime;
  frameTime = osg::Timer::instance()->time_s();
  deltaTime = frameTime - lastFrameTime;
  // Frame length in units of a sixtieth of a second, so a 33 ms frame gives about 2. It scales the
  // continuous speed to make the movement independent of the frame rate.
  timeFactor = deltaTime / 0.01666666666;
  if (pendingViewpointSet && node.valid()) {
    pendingViewpointSet = false;
    setViewpoint(pendingViewpoint, 0.0, pendingDuration, true);
  }
  if (flightActive) stepFlight(frameTime);

  bool repeat = false;
  if (thrown) {
    grabPoint.set(0, 0, 0);
    repeat = true;
  } else if (!continuous) {
    // A frame with neither a throw nor a continuous drag resets the speed that dragAction has
    // built up.
    continuousDx = continuousDy = 0;
  } else {
    repeat = true;
  }
  if (repeat) {
    // A continuous action repeats its accumulated speed. Any other thrown action goes through
    // dragAction again, which finds the same two events and so runs the same delta once per frame.
    if (lastAction.option(OptionContinuous, 0) != 0) {
      runMovement(lastAction, timeFactor * continuousDx, timeFactor * continuousDy);
    } else if (!dragAction(lastAction)) {
      runMovement(lastAction, timeFactor * continuousDx, timeFactor * continuousDy);
    }
    aa.requestRedraw();
  }

  if (task->kind != 0) {
    // The task's dx and dy are rates per second, scaled here by the frame time. The movement is
    // run before the remaining time is checked, so a timed task can overrun by part of a frame.
    const double dx = deltaTime * task->dx, dy = deltaTime * task->dy;
    if (task->kind == 1) pan(dx, dy);
    else if (task->kind == 2) rotate(dx, dy);
    else if (task->kind == 3) zoom(dx, dy);
    task->remaining -= deltaTime;
    if (task->remaining <= 0) task->kind = 0;
    aa.requestRedraw();
  }
}

// Returns false when there is no event pair or the pointer did not move, which tells release not
// to start a throw and frameStep to fall back on the stored speed.
bool TLVEarthManipulator::dragAction(const Action& action) {
  if (!currentEvent.valid() || !previousEvent.valid()) return false;
  double dx = currentEvent->getXnormalized() - previousEvent->getXnormalized();
  double dy = currentEvent->getYnormalized() - previousEvent->getYnormalized();
  if (dx == 0 && dy == 0) return false;
  const Settings& s = *settingsRecord;
  dx *= s.mouseSensitivity * action.option(OptionScaleX, 1.0);
  dy *= s.mouseSensitivity * action.option(OptionScaleY, 1.0);
  if (action.option(OptionSingleAxis, 0) != 0) keepLargerAxis(dx, dy);
  // In continuous mode the pointer offset sets a speed. Dragging by 0.1 at sensitivity 1 adds
  // 0.001 per sixtieth of a second, which for a rotation is 0.06 radians per second. Dragging back
  // reduces it again.
  if (continuous) {
    continuousDx += 0.01 * dx;
    continuousDy += 0.01 * dy;
  } else {
    runMovement(action, dx, dy);
  }
  return true;
}

// Handles the three pointer-driven kinds; a drag bound to a one-way kind such as ActionPanLeft
// moves nothing.
void TLVEarthManipulator::runMovement(const Action& action, double dx, double dy) {
  switch (action.kind) {
    case ActionPan:
      pan(dx, dy);
      break;
    case ActionRotate:
      if (continuous && settingsRecord->singleAxisRotation) keepLargerAxis(dx, dy);
      rotate(dx, dy);
      break;
    case ActionZoom:
      zoom(dx, dy);
      break;
    default:
      break;
  }
}

bool TLVEarthManipulator::boundAction(const Action& action, double dx, double dy,
                                      double duration) {
  (void)dx;
  (void)dy;
  double x = 0, y = 0;
  // The signs suit the operations that use them: zoom multiplies the distance by 1 + dy, so
  // zooming in needs a negative y, and pan moves the focal point against its delta, so panning
  // left needs a positive x.
  switch (action.direction) {
    case 1: x = 1; break;
    case 2: x = -1; break;
    case 3: y = -1; break;
    case 4: y = 1; break;
    default: break;
  }
  const Settings& s = *settingsRecord;
  // Scroll actions run with a duration of 0.2 s, key actions without a limit.
  const double sensitivity =
      duration == 0.2 ? s.scrollSensitivity * 1.5 : s.keyboardSensitivity;
  x *= sensitivity * action.option(OptionScaleX, 1.0);
  y *= sensitivity * action.option(OptionScaleY, 1.0);
  if (action.option(OptionSingleAxis, 0) != 0) keepLargerAxis(x, y);

  int taskKind = 0;
  switch (action.kind) {
    case ActionHome:
      // Returns true even when no home viewpoint is stored, so the key still ends a drag and
      // requests a redraw.
      if (homeViewpointSet) setViewpoint(homeViewpoint, 0.0, homeDuration, true);
      return true;
    case ActionPan:
    case ActionPanLeft:
    case ActionPanRight:
    case ActionPanUp:
    case ActionPanDown:
      taskKind = 1;
      break;
    case ActionRotate:
    case ActionRotateLeft:
    case ActionRotateRight:
    case ActionRotateUp:
    case ActionRotateDown:
      taskKind = 2;
      break;
    case ActionZoom:
    case ActionZoomIn:
    case ActionZoomOut:
      taskKind = 3;
      break;
    default:
      return false;
  }
  // There is a single task, so a new key or wheel step replaces the one that is running.
  task->kind = taskKind;
  task->dx = x;
  task->dy = y;
  task->remaining = duration;
  return true;
}

bool TLVEarthManipulator::pointAction(const Action& action, float x, float y,
                                      osgGA::GUIActionAdapter&) {
  if (action.kind != ActionGoTo) return true;
  osg::View* view = eventView.get();
  if (!view || !view->getCamera() || !view->getCamera()->getViewport()) return true;
  osg::Camera* cam = view->getCamera();
  // The manipulator's own eye: the camera takes it only at the next frame.
  osg::Matrixd m = getInverseMatrix() * cam->getProjectionMatrix() *
                   cam->getViewport()->computeWindowMatrix();
  osg::Matrixd inv = osg::Matrixd::inverse(m);
  osg::Vec3d hit;
  // In OSG's window matrix the near plane has depth 0 and the far plane depth 1, so the segment
  // starts in front of the near plane and ends on the far one. A miss leaves the camera alone.
  if (!intersectTerrain(osg::Vec3d(x, y, -1) * inv, osg::Vec3d(x, y, 1) * inv, hit)) return true;
  // Starting from the current viewpoint keeps heading and pitch; the focal point and range are
  // replaced.
  CameraViewpoint vp = getViewpoint();
  geoOf(hit, vp.latitude, vp.longitude, vp.altitude);
  vp.range *= action.option(OptionGoToRangeFactor, 1.0);
  setViewpoint(vp, 0.0, action.option(OptionGoToDuration, 1.0), true);
  return true;
}

// ---- navigation -----------------------------------------------------------------------------

// The first steps of recenter and rotate: the focal point follows the eye's view direction
// (or, when that direction meets the terrain, the eye is put back behind the focal point).
void TLVEarthManipulator::placeFromEyeDirection() {
  // The camera looks along its own negative Z axis. Both outcomes below leave the focal point
  // exactly distance away from the eye along this direction; the hit point itself is not used.
  const osg::Vec3d d = eyeRotation * osg::Vec3d(0, 0, -1);
  osg::Vec3d hit;
  if (intersectTerrain(eyePosition, eyePosition + d * 100000000000.0, hit))
    eyePosition = focalPoint - d * distance;
  else
    focalPoint = eyePosition + d * distance;
}

void TLVEarthManipulator::recenter() {
  // The eye itself stays where it is: looking straight down, the heading and roll of its
  // attitude are not unique, and taking them apart and back together must not turn the picture.
  const osg::Vec3d keptPosition = eyePosition;
  const osg::Quat keptRotation = eyeRotation;
  placeFromEyeDirection();
  frameRotation = computeFrameRotation(focalPoint);
  // With OSG's row-vector matrices the left factor acts first, so eyeRotation is localRotation
  // followed by frameRotation. Whenever the frame changes while the eye keeps its attitude,
  // localRotation has to be derived again like this.
  localRotation = (osg::Matrixd::rotate(eyeRotation) *
                   osg::Matrixd::inverse(osg::Matrixd::rotate(frameRotation)))
                      .getRotate();
  double p, h, r;
  decomposeRotation(localRotation, p, h, r);
  heading = h;
  if (ellipsoid()) {
    double lat, lon, alt, tilt, eh, er;
    getEye(lat, lon, alt, tilt, eh, er);
    setEyePosition(lat, lon, alt);
    setEyeAttitude(tilt, eh, er);
  }
  eyePosition = keptPosition;
  eyeRotation = keptRotation;
  // Must follow the restore, so that the attitude is computed from the kept eye and not from the
  // one put together above.
  computeEyeAttitude();
}

void TLVEarthManipulator::rotate(double dx, double dy) {
  placeFromEyeDirection();
  if (modifierActive) {
    // The free eye turns in place: about its own X axis and about the vertical through it.
    osg::Vec3d up = eyePosition;
    up.normalize();
    // The turn is multiplied on the left and so acts in camera space, which is why the vertical
    // must be expressed in camera axes first.
    const osg::Vec3d upInCamera = eyeRotation.inverse() * up;
    osg::Quat turn(dy, osg::Vec3d(1, 0, 0), -dx, upInCamera, 0, osg::Vec3d(0, 0, 1));
    eyeRotation = turn * eyeRotation;
    syncOrbitFromEye();
    computeEyeAttitude();
    return;
  }
  const double upper = osg::DegreesToRadians(settingsRecord->maxPitch);
  // Held just short of -90 because heading and roll cannot be told apart when looking straight
  // down.
  const double lower = osg::DegreesToRadians(std::max(-89.9, settingsRecord->minPitch));
  // A step past a limit is dropped, not clamped.
  if (pitch + dy > upper || pitch + dy < lower) dy = 0;
  heading += dx;
  pitch += dy;
  CameraViewpoint vp = getViewpoint();
  vp.heading = osg::RadiansToDegrees(heading);
  vp.pitch = osg::RadiansToDegrees(pitch);
  setViewpoint(vp, osg::RadiansToDegrees(roll), 0.0, true);
}

void TLVEarthManipulator::zoom(double, double dy) {
  if (modifierActive) {
    double h = getEyeAltitude();
    // Written as a negation so that NaN is caught as well as zero and negative altitudes; the step
    // below would otherwise vanish or turn round.
    if (!(h > 0)) h = 1;
    osg::Vec3d up = eyePosition;
    up.normalize();
    eyePosition += up * (dy * 0.30000001192092896 * h);
    osg::Vec3d hit;
    osg::Vec3d dir = eyePosition;
    dir.normalize();
    // The segment comes in from far outside the globe and ends 500 m below the eye, so a hit means
    // less than 500 m of clearance or an eye under the terrain. An eye 300 m above the ground is
    // lifted to 500 m.
    if (intersectTerrain(eyePosition * 100.0, eyePosition - dir * 500.0, hit)) {
      osg::Vec3d hu = hit;
      hu.normalize();
      eyePosition = hit + hu * 500.0;
    }
    distance = (focalPoint - eyePosition).length();
    double lat, lon, alt;
    geoOf(eyePosition, lat, lon, alt);
    const osg::Vec3d geodeticUp(
        std::cos(osg::DegreesToRadians(lat)) * std::cos(osg::DegreesToRadians(lon)),
        std::cos(osg::DegreesToRadians(lat)) * std::sin(osg::DegreesToRadians(lon)),
        std::sin(osg::DegreesToRadians(lat)));
    // lookAt gives a world-to-camera matrix, while eyeRotation goes from camera to world, hence
    // the inverse.
    eyeRotation = osg::Matrixd::lookAt(eyePosition, focalPoint, geodeticUp).getRotate().inverse();
    localRotation = (osg::Matrixd::rotate(eyeRotation) *
                     osg::Matrixd::inverse(osg::Matrixd::rotate(frameRotation)))
                        .getRotate();
    decomposeRotation(localRotation, pitch, heading, roll);
    computeEyeAttitude();
    return;
  }
  const osg::Vec3d d = eyeRotation * osg::Vec3d(0, 0, -1);
  osg::Vec3d hit;
  if (intersectTerrain(eyePosition, eyePosition + d * 100000000000.0, hit)) {
    // A distance of 1000 with dy -0.6 would give 400 and is held at the default minimum of 500.
    // std::clamp requires minDistance not to exceed maxDistance. When the view ray misses the
    // terrain, the distance and the eye stay unchanged.
    distance = std::clamp((1 + dy) * distance, settingsRecord->minDistance,
                          settingsRecord->maxDistance);
    focalPoint = hit;
    eyePosition = hit - d * distance;
  } else {
    focalPoint = eyePosition + d * distance;
  }
  frameRotation = computeFrameRotation(focalPoint);
  localRotation = (osg::Matrixd::rotate(eyeRotation) *
                   osg::Matrixd::inverse(osg::Matrixd::rotate(frameRotation)))
                      .getRotate();
  double p, h, r;
  decomposeRotation(localRotation, p, h, r);
  heading = h;
  roll = r;
  computeEyeAttitude();
}

void TLVEarthManipulator::pan(double dx, double dy) {
  osg::View* view = eventView.get();
  if (!view || !view->getCamera() || !view->getCamera()->getViewport()) return;
  osg::Camera* cam = view->getCamera();
  // The manipulator's own eye, not the camera's: the camera takes the eye only at the next
  // frame, and every drag event that comes before it must see the pan of the one before, or a
  // drag whose moves arrive between two frames turns the globe by each of them again.
  const osg::Matrixd m = getInverseMatrix() * cam->getProjectionMatrix() *
                         cam->getViewport()->computeWindowMatrix();
  const osg::Matrixd inv = osg::Matrixd::inverse(m);

  if (!thrown && currentEvent.valid()) {
    // Grab drag: the terrain point under the pointer at the start of the drag stays under it.
    if (grabPoint == osg::Vec3d(0, 0, 0) && previousEvent.valid()) {
      const double px = previousEvent->getX(), py = previousEvent->getY();
      osg::Vec3d hit;
      if (intersectTerrain(osg::Vec3d(px, py, -1) * inv, osg::Vec3d(px, py, 1) * inv, hit))
        grabPoint = hit;
    }
    // No terrain was under the pointer. The point stays zero, so the next drag event tries again
    // and takes hold once the pointer reaches the globe.
    if (grabPoint == osg::Vec3d(0, 0, 0)) return;
    // From here the globe is treated as a sphere through the grabbed point, so the pointer needs
    // no further terrain hit during the drag.
    const double r = grabPoint.length();
    const double cx = currentEvent->getX(), cy = currentEvent->getY();
    const osg::Vec3d p0 = osg::Vec3d(cx, cy, -1) * inv;
    osg::Vec3d d = osg::Vec3d(cx, cy, 1) * inv - p0;
    d.normalize();
    osg::Vec3d toCentre = -p0;
    toCentre.normalize();
    const double alpha = std::acos(std::clamp(d * toCentre, -1.0, 1.0));
    // Law of sines in the triangle of p0, globe centre and sphere point, with alpha at p0 and beta
    // at the sphere point. The clamp handles rays that miss the sphere: beta becomes 90 degrees
    // and the drag continues past the globe's edge.
    double beta = std::asin(std::clamp(p0.length() / r * std::sin(alpha), -1.0, 1.0));
    // asin cannot tell beta from its supplement; the nearer crossing needs the obtuse one when
    // alpha is acute. With r 1, p0 at 2 and alpha 20 degrees, beta changes from 43.2 to 136.8 and
    // along is 1.15, not 2.61 on the far side.
    if ((beta < osg::PI / 2) == (alpha < osg::PI / 2)) beta = osg::PI - beta;
    const double along = std::sin(osg::PI - alpha - beta) * r / std::sin(alpha);
    // The negated test also rejects NaN, which arises as 0/0 when the ray points exactly at the
    // centre.
    if (!(along > 0)) return;
    const osg::Vec3d p = p0 + d * along;
    // The globe stays fixed and the camera turns around its centre: the rotation that brings the
    // pointer's point onto the grabbed one is applied to frame, focal point and eye alike.
    const osg::Quat q = rotationBetween(p, grabPoint);
    if (isIdentity(q)) return;
    const double eyeToFocal = (focalPoint - eyePosition).length();
    frameRotation = frameRotation * q;
    focalPoint = q * focalPoint;
    eyeRotation = eyeRotation * q;
    eyePosition = q * eyePosition;
    osg::Vec3d toFocal = focalPoint - eyePosition;
    toFocal.normalize();
    eyePosition = focalPoint - toFocal * eyeToFocal;
    distance = (focalPoint - eyePosition).length();
    const double keptRoll = roll;
    localRotation = (osg::Matrixd::rotate(eyeRotation) *
                     osg::Matrixd::inverse(osg::Matrixd::rotate(frameRotation)))
                        .getRotate();
    double pp, hh, rr;
    decomposeRotation(localRotation, pp, hh, rr);
    // Roll alone is taken from the decomposition; the heading field is brought up to date by
    // recenter at the next press.
    roll = std::isfinite(rr) ? rr : keptRoll;
    computeEyeAttitude();
    return;
  }

  // Slide: keys, tasks and thrown drags move the focal point across the globe.
  const osg::Vec3d u(0, 0, 1);
  const osg::Vec3d side = eyeRotation * osg::Vec3d(1, 0, 0);
  osg::Vec3d a = u ^ side;
  a.normalize();
  osg::Vec3d b = a ^ u;
  b.normalize();
  const double factor = thrown ? 0.05 : 0.1;
  // The step grows with distance, so panning looks equally fast at any range. At 10000 m a key's
  // rate of 1 per second shifts by about 16.7 m in a 60 Hz frame; a throw uses half the factor.
  const osg::Vec3d target = focalPoint + (a * dy + b * dx) * factor * distance;
  // Rotating from the target to the focal point moves the focal point away from the target, so it
  // travels against the given delta.
  const osg::Quat q = rotationBetween(target, focalPoint);
  if (isIdentity(q)) return;
  frameRotation = frameRotation * q;
  focalPoint = q * focalPoint;
  // Only the frame and focal point have been turned so far, so the eye must be rebuilt from them,
  // with localRotation and distance unchanged.
  syncEyeFromOrbit();
}
