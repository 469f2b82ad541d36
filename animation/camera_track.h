// Camera track generation: in every camera mode but Manual the camera track is rebuilt from
// route 1 after every edit (Automatic presets, Static, Simple/Drones, Extended).
#pragma once

#include <cstdint>

enum CameraMode : int32_t {
  cameraAutomatic = 0,
  cameraManual = 1,
  cameraStatic = 2,
  cameraSimple = 3,
  cameraDrones = 4,
  cameraExtended = 5,
};

// Rebuilds the camera track for projectSettings.cameraMode; the editor view is read on entry
// and set back on exit, so it does not move.
void generateCameraTrack();

// Rewrites cameraPresetCurves with the fixed keys of the nine perspective presets.
void fillCameraPresetCurves();

// The shortest arc of the circle of longitudes that holds every key value: its span in degrees
// (0 for one point) and its middle in -180 .. 180. Non-finite values are skipped; nothing is
// written when no value is left.
struct TrackKey;
void shortestLongitudeArc(const TrackKey* keys, int32_t count, double& centre, double& span);

// The pixel aspect factor of a pixel aspect kind (1.0 for unknown kinds).
double pixelAspectFactor(int32_t kind);
