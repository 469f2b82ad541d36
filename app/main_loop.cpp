// The main loop: one event per pass, the loop head (inactive window, deferred view refresh,
// camera flight, resize, tooltip), the dispatch by event kind, control kind and id, and the loop
// tail that renders the view when it is out of date and flushes the window at most ten times a
// second.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "animation/animation.h"
#include "app/app.h"
#include "app/preview_commands.h"
#include "app/tab_commands.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "app/view_mouse.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"
#include "gui/dialog_observer.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "model/model.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/x11_window.h"


namespace {

constexpr int32_t stateNormal = 0x1, stateMinimised = 0x8, stateInactive = 0x10;
constexpr double flatMapMaximumDistance = 355716;

double secondsSince(uint64_t start) {
  const int64_t now = platform::highResolutionTicks();
  return double(now - int64_t(start)) / double(platform::highResolutionFrequency());
}

// The window was deactivated: show the routes as the camera or the editor sees them.
void onWindowInactive() {
  ProjectSettings& p = projectSettings;
  if (p.cameraViewOn == 1 || p.mainTab == 3) {
    highlightAllRoutes(false);
    TLV::ViewInteraction* vi = interaction();
    if (p.mainTab == 3 && vi) {
      vi->selected = nullptr;
      vi->hovered = nullptr;
    }
  } else if (TLV::Object* route = routeObjectOf(p.currentSlot)) {
    (void)route;
    highlightRoute(p.currentSlot);
  }
  blitView();
  flushWindow(mainWindow);
}

void applyViewForTab() {
  if (projectSettings.mainTab == 3 || projectSettings.cameraViewOn) {
    evaluateCameraNow();
  } else {
    const ProjectSettings& p = projectSettings;
    setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                        p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
  }
}

// The window's size changed: new buffers at no less than 1024 x 720, a new layout, the view
// placed again.
void handleResize() {
  GuiWindow* w = mainWindow;
  resizePending = 0;
  cameraFlight.active = 0;
  cameraFlightActive = 0;
  ViewLockGuard hold;
  windowWidth() = std::max(w->outerWidth - frameExtraWidth, minimumClientWidth);
  windowHeight() = std::max(w->outerHeight - frameExtraHeight, minimumClientHeight);
  if (!allocateMainBuffers(w)) {
    showErrorBox(mainWindow, textOf(txt::ErrorNotEnoughtMemory_9), textOf(txt::CaNotCreateBackground), textOf(txt::FreeSomeMemoryAndTryAgain_11), textOf(txt::EmptyLine));
    savePreferences();
    endProgram(0);
  }
  fillCornerGradient(mainBackground, windowWidth(), windowHeight());
  w->outerWidth = windowWidth() + frameExtraWidth;
  w->outerHeight = windowHeight() + frameExtraHeight;
  computeLayout(windowWidth(), windowHeight());
  platform::resizeNativeWindow(w->nativeWindow, windowWidth(), windowHeight());
  layoutControls();
  forgetViewPlacement();
  repaintMainWindow();
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  applyViewForTab();
  drawOtherRoutesInFull();
  invalidateView();
  refreshView(0);
  w->fullRepaint = 1;
  flushWindow(w);
}

bool resizeWanted() {
  const GuiWindow* w = mainWindow;
  return w->outerWidth - frameExtraWidth != w->clientWidth ||
         w->outerHeight - frameExtraHeight != w->clientHeight;
}

// The tooltip strip over the logo in the bottom bar.
int32_t tooltipStripX() { return bottomBarX + 349; }

// Puts the bottom bar back under a tooltip: the strip, then the logo over it.
void restoreTooltipStrip() {
  loopState.tooltipShown = false;
  drawShadedStrip(tooltipStripX(), areaHeight() - 42, areaWidth() - 565, 42);
  blitImage(mainWindow, bottomBarPicture, logoX(), logoY(), 269, 38, BlitRgb, nullptr);
}

void showTooltipOf(int32_t index) {
  if (index < 0 || !mainControls || index >= mainControls->count) return;
  const Control& c = mainControls->items[index];
  if (c.tooltip < 0 || !preferences.quickHelpOn) return;
  loopState.tooltipShown = true;
  drawShadedStrip(tooltipStripX(), areaHeight() - 42, areaWidth() - 565, 42);
  drawText(mainWindow, textOf(c.tooltip), captionFont, tooltipStripX() + 5, areaHeight() - 26);
}

// Dispatch of a left press or release on a control by its kind and id: a press carries the final
// values of Combos and RotaryKnobs, a release Buttons, Toggles, OptionButtons, Areas, TextFields
// and Tabs; any other pair does nothing.
void dispatchControl(const GuiEvent& e) {
  if (e.index < 0 || !mainControls || e.index >= mainControls->count) return;
  const Control& c = mainControls->items[e.index];
  const bool pressKind = c.kind == Combo || c.kind == RotaryKnob;
  const bool releaseKind = c.kind == Button || c.kind == Toggle || c.kind == OptionButton ||
                           c.kind == Area || c.kind == TextField || c.kind == Tab;
  if (e.kind == EventLeftDown ? !pressKind : !releaseKind) return;
  if (onProjectCommand(c.kind, c.id)) return;
  if (onFrameControl(c.kind, c.id)) return;
  if (onPreviewCommand(c.kind, c.id)) return;
  for (auto handler : {onRouteToolsCommand, onObjectCommand, onTextCommand, onCameraFxCommand,
                       onEasyAssistCommand})
    if (handler(c.kind, c.id)) return;
}

// The editor's zoom read-out: knob 229 and label 1201 from the viewpoint.
void updateZoomReadout() {
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  ProjectSettings& p = projectSettings;
  p.savedViewLatitude = v[0];
  p.savedViewLongitude = v[1];
  p.savedViewDistance = v[2];
  p.savedViewHeading = v[3];
  p.savedViewPitch = v[4];
  p.savedViewRoll = v[5];
  setKnobValue(mainControls, ctl::ZoomKnob, 4645 - zoomStepOfDistance(v[2], rangeCurveFactor));
  if (!(p.mainTab == 1 && p.objectsPage == 3)) {
    char16_t label[32];
    formatZoomLabel(v[2], rangeCurveFactor, label, 32);
    const int32_t index = findControl(mainControls, ctl::ZoomLabel);
    if (index >= 0) {
      Control& c = mainControls->items[index];
      fillRect(mainWindow, c.x, c.y, c.width, c.height, 0, 0, 0);
      drawCaption(mainWindow, mainControls, ctl::ZoomLabel, label, valueFont);
    }
    drawOverviewMap();
  }
}

void clampFlatMapView() {
  const ProjectSettings& p = projectSettings;
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  const double minLon = std::min(p.flatMapMinX, p.flatMapMaxX), maxLon = std::max(p.flatMapMinX, p.flatMapMaxX);
  const double minLat = std::min(p.flatMapMinY, p.flatMapMaxY), maxLat = std::max(p.flatMapMinY, p.flatMapMaxY);
  v[1] = std::clamp(v[1], minLon, maxLon);
  v[0] = std::clamp(v[0], minLat, maxLat);
  v[2] = std::min(v[2], flatMapMaximumDistance);
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
}

// Tells the measurement hook once that the view showed a frame with every tile in it.
void noteCompleteFrame() {
  static bool reported = false, firstFrameReported = false;
  if (!firstFrameReported && viewUpToDate && mainLoopRunning && dialogObserver()) {
    firstFrameReported = true;
    notifyStartupStageDone("first view frame");
  }
  if (reported || !dialogObserver() || !viewUpToDate || !mainLoopRunning) return;
  if (!globeScene || globeScene->pendingTileRequests() != 0) return;
  reported = true;
  notifyFirstCompleteFrame();
}

// On the Camera tab the view is the camera: its values go to the tab's knobs, the longitude and
// the heading kept within half a turn of their previous values so that they never jump.
void readCameraValuesFromView() {
  double v[6];
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  cameraLatitude = v[0];
  cameraLongitude = unwrapDegrees(v[1], cameraLongitude);
  cameraDistance = v[2];
  cameraHeading = unwrapDegrees(v[3], cameraHeading);
  cameraPitch = v[4];
  cameraRoll = v[5];
}

// When the view's render was first put off for the events waiting behind it (0: not put off).
uint64_t renderDeferredSince = 0;

// The render of an out-of-date view waits while further window messages wait: a burst of input
// (the pointer moves of a drag, a click behind them) is taken in whole and shown in one frame,
// rather than one frame per message, so a slow view never builds up a queue of renders ahead of
// a click. A stream that never pauses still gets a frame every quarter of a second.
bool viewRenderMayWait() {
  if (viewUpToDate || !windowMessageWaiting()) return false;
  return !renderDeferredSince || secondsSince(renderDeferredSince) < 0.25;
}

void loopTail() {
  const int32_t state = preferences.windowState;
  if (!(state & stateMinimised) && !(state & stateInactive)) {
    if (!loopState.dragPanActive) {
      if (projectSettings.flatMapMode == 1) clampFlatMapView();
      if (projectSettings.mainTab != 3) {
        if (secondsSince(loopState.zoomStopwatchStart) >= 0.2) {
          updateZoomReadout();
          loopState.zoomStopwatchStart = platform::highResolutionTicks();
        }
      } else if (slotPointCount(cameraTrackSlot) >= 1) {
        readCameraValuesFromView();
        drawOverviewMap();
        refreshCameraPanel();
      }
    }
    if (viewRenderMayWait()) {
      if (!renderDeferredSince) renderDeferredSince = platform::highResolutionTicks();
    } else {
      renderDeferredSince = 0;
      refreshView(0);
      noteCompleteFrame();
    }
  }
  if (secondsSince(loopState.redrawStopwatchStart) >= 0.1) {
    flushWindow(mainWindow);
    loopState.redrawStopwatchStart = platform::highResolutionTicks();
  }
}

}  // namespace

double unwrapDegrees(double value, double previous) {
  return value + 360.0 * std::round((previous - value) / 360.0);
}

// ---------------------------------------------------------------------------------------------
// Camera flight

void flightValuesAt(const CameraFlight& f, uint32_t t, double out[6], int32_t& frame) {
  const double a = double(cameraFlightMs - t), b = double(t);
  for (int i = 0; i < 6; ++i) out[i] = (f.from[i] * a + f.to[i] * b) / double(cameraFlightMs);
  frame = static_cast<int32_t>((int64_t(f.fromFrame) * (cameraFlightMs - t) + int64_t(f.toFrame) * t) /
                               int64_t(cameraFlightMs));
}

void updatePlayBar() {
  drawPlayBar();
  drawPlayTimecode();
}

namespace {

void showFlightFrame() {
  updatePlayBar();
  invalidateView();
  const bool camera = projectSettings.cameraViewOn || projectSettings.mainTab == 3;
  if (camera) cameraViewRender = 1;
  refreshView(0);
  cameraViewRender = 0;
}

void storeEditorViewpoint(const double v[6]) {
  if (projectSettings.cameraViewOn) return;
  ProjectSettings& p = projectSettings;
  p.savedViewLatitude = v[0];
  p.savedViewLongitude = v[1];
  p.savedViewDistance = v[2];
  p.savedViewHeading = v[3];
  p.savedViewPitch = v[4];
  p.savedViewRoll = v[5];
}

}  // namespace

void stepCameraFlight(uint32_t now) {
  if (!cameraFlight.active) return;
  const uint32_t t = now - cameraFlight.startTime;
  if (t < cameraFlightMs) {
    double v[6];
    int32_t frame = 0;
    flightValuesAt(cameraFlight, t, v, frame);
    // A flight along the film puts the focal point on the terrain under the camera track.
    if (cameraFlight.fromFrame != cameraFlight.toFrame) cameraTrackViewpointPending = 1;
    setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
    storeEditorViewpoint(v);
    if (cameraFlight.fromFrame != cameraFlight.toFrame) {
      playPosition = frame;
      showFlightFrame();
    }
    return;
  }
  cameraFlight.active = 0;
  const double* to = cameraFlight.to;
  setViewpointClamped(to[0], to[1], to[2], to[3], to[4], to[5], true);
  storeEditorViewpoint(to);
  if (cameraFlight.fromFrame != cameraFlight.toFrame) {
    playPosition = cameraFlight.toFrame;
    showFlightFrame();
  }
}

void startAttitudeFlight(const double to[6]) {
  cameraFlight.startTime = platform::millisecondClock();
  double* f = cameraFlight.from;
  getViewpointClamped(f[0], f[1], f[2], f[3], f[4], f[5]);
  std::memcpy(cameraFlight.to, to, sizeof cameraFlight.to);
  cameraFlight.fromFrame = cameraFlight.toFrame = playPosition;
  cameraFlight.active = 1;
}

// The animation engine starts flights to a waypoint (startFlyTo) in a record of its own: the
// loop takes each over into cameraFlight, which it animates.
void takeOverEngineFlight() {
  if (!flyTo.flyToActive) return;
  flyTo.flyToActive = 0;
  cameraFlight.startTime = static_cast<uint32_t>(flyTo.flyToStartTime);
  // The flight starts from the editor's real view and keeps its range and attitude: only the
  // centre moves to the target (the engine's record starts from a view of its own).
  double from[6];
  getViewpointClamped(from[0], from[1], from[2], from[3], from[4], from[5]);
  from[1] = unwrapDegrees(from[1], flyTo.targetLongitude);
  const double to[6] = {flyTo.targetLatitude, flyTo.targetLongitude, from[2],
                        from[3],              from[4],               from[5]};
  std::memcpy(cameraFlight.from, from, sizeof from);
  std::memcpy(cameraFlight.to, to, sizeof to);
  cameraFlight.fromFrame = static_cast<int32_t>(flyTo.startFrame);
  cameraFlight.toFrame = static_cast<int32_t>(flyTo.targetFrame);
  cameraFlight.active = 1;
}

// ---------------------------------------------------------------------------------------------
// Timer, close question

void onTimerEvent(int32_t ticks) {
  updateWindowTitle();
  // Starting from 300, the backup is written on every 302nd tick (about 7.55 s), whether or
  // not the project changed. A slow view makes each loop pass long and the platform folds the
  // ticks missed meanwhile into one event: each of them counts, and the backup is written once.
  // The countdown repeats every 302 ticks, so a long run of ticks is stepped modulo that.
  constexpr int32_t cycle = 302;
  const int32_t n = std::max(ticks, 1);
  const int32_t steps = n >= cycle ? cycle + n % cycle : n;
  bool due = false;
  for (int32_t tick = 0; tick < steps; ++tick) {
    if (loopState.autosaveCountdown < 0) {
      loopState.autosaveCountdown = 300;
      due = true;
    } else {
      --loopState.autosaveCountdown;
    }
  }
  if (due) writeBackupProject();
  if (timerViewFrameDue(n)) markViewFrameDue();
}

std::atomic<int32_t> timerPeriodsPerViewFrame{1};

bool timerViewFrameDue(int32_t periods) {
  static int32_t periodsSinceFrame = 0;
  periodsSinceFrame += std::max(periods, 1);
  const bool loading = globeScene && globeScene->pendingTileRequests() != 0;
  if (!loading && periodsSinceFrame < timerPeriodsPerViewFrame.load()) return false;
  periodsSinceFrame = 0;
  return true;
}

void askToQuit() {
  if (preferences.windowState & stateMinimised) showGuiWindow(mainWindow, true);
  if (projectModified) {
    const int32_t answer = showMessageBox(textOf(txt::SaveProjectBeforeExit), 0x102, areaWidth(), areaHeight());
    if (answer == 1 || answer == 9) {
      if (saveProjectAs() == 0) quitRequested = 1;
    } else if (answer == 4) {
      // Cancel: the program stays.
    } else {
      deleteBackupProject();
      quitRequested = 1;
    }
    return;
  }
  const int32_t answer = showMessageBox(textOf(txt::ConfirmQuit), 0x5A, areaWidth(), areaHeight());
  if (answer == 1 || answer == 9) {
    deleteBackupProject();
    quitRequested = 1;
  }
}

// ---------------------------------------------------------------------------------------------
// The loop

void runLoopPass(const GuiEvent& event) {
  GuiWindow* w = mainWindow;
  // Whatever an input changes, the view's next render draws the scene anew.
  if (event.kind != EventTimer && event.kind != EventNone) noteViewInput();
  // 1. Loop head.
  if (preferences.windowState & stateInactive) {
    if (!loopState.windowInactiveSeen) {
      loopState.windowInactiveSeen = true;
      onWindowInactive();
    }
  } else {
    loopState.windowInactiveSeen = false;
  }
  if (loopState.deferredViewRefresh > 0) {
    --loopState.deferredViewRefresh;
    double v[6];
    getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
    setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
    // A re-derived frame that moved shows as a changed camera; one that did not may show the
    // last frame again.
    markViewFrameDue();
  }
  takeOverEngineFlight();
  if (cameraFlight.active) stepCameraFlight(platform::millisecondClock());
  if (w && (resizePending == 1 || resizeWanted())) handleResize();
  if (loopState.tooltipShown && event.kind != EventTimer && event.kind != EventNone)
    restoreTooltipStrip();

  // 2. Dispatch. A press that began outside the 3D view is never the view's: a control that
  // tracks its press (the gallery's drag, a slider) returns it only after the release, when the
  // pointer may stand over the view, and the view mouse reads the pointer where it is now.
  const bool press = event.kind == EventLeftDown || event.kind == EventRightDown;
  const bool pressInView = event.x >= viewX && event.y >= viewY && event.x < viewX + viewWidth &&
                           event.y < viewY + viewHeight;
  if ((!press || pressInView) && handleViewMouse(event)) {
    loopTail();
    return;
  }
  switch (event.kind) {
    case EventMouseMove:
      if (!(w->inputBits & (InputLeftButton | InputRightButton))) showTooltipOf(event.index);
      break;
    case EventLeftDown:
    case EventLeftUp:
      dispatchControl(event);
      break;
    case EventClose:
      askToQuit();
      break;
    case EventKeyDown:
      onKeyDown(event.value);
      break;
    case EventTimer:
      onTimerEvent(event.value);
      break;
    case EventChar:
      onCharacter(event.value);
      break;
    default:
      break;
  }

  // A list that a command showed outside the side panel's build gets its caption images (the
  // side panel makes those of its pages as it shows them).
  buildShownListCaptions(true);

  // 3. Loop tail.
  loopTail();
}

void runMainLoop() {
  GuiEvent event;
  while (quitRequested != 1) {
    nextEvent(event, mainWindow, mainControls, 0);
    runLoopPass(event);
  }
}
