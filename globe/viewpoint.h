// The editor's viewpoint operations: latitude, longitude, internal distance, heading,
// pitch + 90 and roll in degrees, always placed at once; and the quality switch that keeps
// the view.
#pragma once

#include "globe/distance_mapping.h"

// Places the camera at once, keeping the current focal altitude.
void setViewpoint(double lat, double lon, double distance, double heading, double pitchPlus90,
                  double roll, bool rederiveFrame);
// Reads the camera (first lifting a camera nearer than range 500 to 500); returns the distance.
double getViewpoint(double& lat, double& lon, double& distance, double& heading,
                    double& pitchPlus90, double& roll);
// The viewpoint's range, at least 500.
double currentRange();
// As `setViewpoint` with the distance raised to 500 first.
void setViewpointClamped(double lat, double lon, double distance, double heading,
                         double pitchPlus90, double roll, bool rederiveFrame);
// As `getViewpoint`, the out distance raised to 500 afterwards.
void getViewpointClamped(double& lat, double& lon, double& distance, double& heading,
                         double& pitchPlus90, double& roll);
// Quality setting 0 Performance, 1 Balanced, 2 Quality -> graphics level 1, 0, 2, keeping the
// view; `flatMap` passes the flat-map flag to the listeners.
void applyQualityLevel(int quality, bool flatMap = false);
