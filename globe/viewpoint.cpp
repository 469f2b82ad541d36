// Viewpoint operations of the editor.
#include "globe/viewpoint.h"

#include <algorithm>

#include "globe/earth.h"

void setViewpoint(double lat, double lon, double distance, double heading, double pitchPlus90,
                  double roll, bool rederiveFrame) {
  if (!globeScene || !globeScene->manipulator.valid()) return;
  TLVEarthManipulator* m = globeScene->manipulator.get();
  // Read back from the manipulator because the caller passes no altitude; a default here would
  // shift the focal point vertically on every call.
  double altitude = m->getViewpoint().altitude;
  CameraViewpoint vp;
  vp.longitude = lon;
  vp.latitude = lat;
  vp.altitude = altitude;
  vp.heading = heading;
  // Callers count pitch from 0, the manipulator from -90: 30 in becomes -60.
  vp.pitch = pitchPlus90 - 90.0;
  vp.range = internalDistanceToRange(distance);
  vp.valid = true;
  m->setViewpoint(vp, roll, 0.0, rederiveFrame);
}

double getViewpoint(double& lat, double& lon, double& distance, double& heading,
                    double& pitchPlus90, double& roll) {
  // Without a manipulator the out parameters keep the caller's values, so callers must initialise
  // them first.
  if (!globeScene || !globeScene->manipulator.valid()) return distance;
  double range = 0;
  globeScene->currentViewpoint(lat, lon, range, heading, pitchPlus90, roll);
  // This read can move the camera: at range 300 it is placed again with the angles just read, and
  // `range` is set by hand as nothing is read back.
  if (range < 500.0) {
    setViewpoint(lat, lon, 500.0, heading, pitchPlus90, roll, false);
    range = 500.0;
  }
  distance = rangeToInternalDistance(range);
  return distance;
}

// Unlike `getViewpoint`, this leaves a camera below 500 where it is and returns the range
// unconverted.
double currentRange() {
  if (!globeScene || !globeScene->manipulator.valid()) return 500.0;
  return std::max(500.0, globeScene->manipulator->getViewpoint().range);
}

void setViewpointClamped(double lat, double lon, double distance, double heading,
                         double pitchPlus90, double roll, bool rederiveFrame) {
  setViewpoint(lat, lon, std::max(distance, 500.0), heading, pitchPlus90, roll, rederiveFrame);
}

void getViewpointClamped(double& lat, double& lon, double& distance, double& heading,
                         double& pitchPlus90, double& roll) {
  getViewpoint(lat, lon, distance, heading, pitchPlus90, roll);
  // Also covers the early return without a globe, where a passed-in 0 becomes 500.
  distance = std::max(distance, 500.0);
}

void applyQualityLevel(int quality, bool flatMap) {
  double lat = 0, lon = 0, d = 500, h = 0, p = 0, r = 0;
  getViewpoint(lat, lon, d, h, p, r);
  // Any other quality keeps -1, which skips the switch but still places the view again.
  int level = -1;
  if (quality == 0) level = 1;
  else if (quality == 1) level = 0;
  else if (quality == 2) level = 2;
  if (level >= 0) TLV::GraphicsSettings::setQuality(level, flatMap ? 1 : 0);
  setViewpoint(lat, lon, d, h, p, r, true);
}
