// Per-frame geometry of the ocean: the sea sphere under the camera, the local ocean frame
// tangent to it, the horizon conics of the projected grid, and the wave clock.
#pragma once

#include <osg/Matrixd>
#include <osg/Vec3d>
#include <osg/Vec3f>

namespace TLV {

// Radius of the sea sphere: the sea-level radius `r0` below the focal point, but at least
// 100 m below an eye at distance `eyeDistance` from the Earth's centre.
double oceanSeaRadius(double r0, double eyeDistance);

// Metres by which the sea is lifted to the terrain under the eye: the terrain elevation,
// never closer than 1000 m below the eye's altitude and never below 0.
double oceanTerrainLift(double elevation, double eyeAltitude);

// The world-to-ocean matrix (row-vector convention) of the frame tangent to a sphere of
// `radius` below `eye`: z up, x taken from the previous frame's y axis when there is one
// (keeps the waves' direction steady as the camera moves), else from the reference direction
// (0, 0, 1) turned by `referenceDegrees` about (0, 1, 0).
osg::Matrixd oceanFrame(const osg::Vec3d& eye, double radius, const osg::Matrixd& previous,
                        double referenceDegrees);

// Horizon conics of the projected grid for a camera `cameraToOcean` and projection inverse
// `screenToCamera`, sea radius `radius`: returns the flip sign (1 or -1) and sets the two
// uniform values.
float oceanHorizon(const osg::Matrixd& cameraToOcean, const osg::Matrixd& screenToCamera, double radius,
                   osg::Vec3f& horizon1, osg::Vec3f& horizon2);

// The wave time of a frame: the scene time, or, while the scene clock stands at exactly 0,
// an idle clock that advances by 0.02 per frame so the sea keeps moving.
double oceanWaveTime(double sceneTime);

}  // namespace TLV
