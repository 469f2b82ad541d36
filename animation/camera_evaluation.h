// The camera track as a view: the viewpoint, the camera panel's values and the sun at the
// camera time; the editor's camera view; continuous longitudes, flights and view switching.
#pragma once

#include <cstdint>

// 1 while the view must show the animation camera (set by whoever renders from the camera).
// It is the view's own flag (cameraViewRender): the players, the exporters, the camera-point
// previews and the camera commands raise that one around their renders.
extern int32_t& renderFromCameraTrack;
// Set just before a viewpoint taken from the camera track is applied; the manipulator clears it.
extern uint8_t cameraTrackViewpointPending;

// One animated camera flight; the main loop blends from start to target over 1,000 ms.
struct FlyToState {
  int32_t flyToActive;
  int32_t flyToStartTime;
  double startLatitude, startLongitude, startDistance, startHeading, startPitchPlus90, startRoll;
  double targetLatitude, targetLongitude, targetDistance, targetHeading, targetPitchPlus90,
      targetRoll;
  double startFrame, targetFrame;
};
extern FlyToState flyTo;

// Sets the view, the camera values and the sun from the camera track at routeTimes[10].
// `cameraPoint` is the camera point arriving at this frame or -1; `exact` shows it unsmoothed.
// routeTimes[10] is left as found.
void evaluateCameraAt(int32_t cameraPoint, int32_t exact);
// The editor's camera: on the Camera tab or in camera view the camera at playPosition, else the
// current camera point. Nothing without camera points.
void evaluateCameraNow();
// cameraLatitude := latitude; cameraLongitude := longitude moved by whole turns to within half a
// turn of the previous cameraLongitude.
void setCameraLonLat(double longitude, double latitude);
// Starts a 1,000 ms flight to (longitude, latitude) (mode 1) or to the current waypoint.
void startFlyTo(int32_t mode, double longitude, double latitude);
// Sets the view for projectSettings.mainTab after a tab change.
void switchViewForTab();
// Puts the view into its neutral state before a full-window catalogue dialog.
void leavePlayback();
// After a project was opened: every route but the current one drawn at the play position (a
// route with line fade-off from its start), then the camera at the play position in camera
// view, else the project's saved editor view.
void showOpenedProject();

// Services of the main window that view switching needs.
struct CameraViewHooks {
  // Lays the main window out for the current tab and camera mode and repaints it.
  void (*layoutForCurrentTab)();
  void (*refreshSidePanel)();
  // The themed message box (information, one Ok button) with a UI text number.
  void (*showInformation)(int32_t textNumber);
  // Selects the Route tab button after the Camera tab was refused.
  void (*selectRouteTab)();
  void (*highlightRoute)(int32_t slot);
  // Places the 3D view at its current rectangle (mode 0).
  void (*placeView)();
};
extern CameraViewHooks cameraViewHooks;
void resetCameraViewHooks();

// The editor's camera in the terms of setViewpoint: latitude, longitude, internal distance,
// heading, pitch plus 90 and roll (degrees); a camera closer than range 500 is lifted to 500.
// Before the globe exists (early in the start-up) the project's saved editor view is read, so
// that the engine never works from undefined values.
void readViewpoint(double& latitude, double& longitude, double& distance, double& heading,
                   double& pitchPlus90, double& roll);
// Marks the 3D view out of date and renders it at once.
void redrawEditorView();
