// The program itself: start-up, the main loop with its dispatch, the keyboard, frame and
// project commands, and the shut-down. trelvanaMain is the whole run of the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "gui/event_fetch.h"
#include "mainwindow/view_services.h"

// 1 once the user has asked to quit (Close or the exit button); the main loop ends at its tail.
extern int32_t quitRequested;

// The animated camera flight of one second between two viewpoints (latitude, longitude,
// distance, heading, pitch + 90, roll), optionally moving the play position with it.
struct CameraFlight {
  int32_t active = 0;
  uint32_t startTime = 0;
  double from[6] = {};
  double to[6] = {};
  int32_t fromFrame = 0;
  int32_t toFrame = 0;
};
extern CameraFlight cameraFlight;

// The length of a camera flight in milliseconds.
constexpr uint32_t cameraFlightMs = 1000;

// State the main loop keeps between passes (started by the start-up).
struct LoopState {
  int32_t autosaveCountdown = 300;
  bool windowInactiveSeen = false;
  bool tooltipShown = false;
  bool dragPanActive = false;
  int32_t deferredViewRefresh = 0;
  uint64_t zoomStopwatchStart = 0;    // high-resolution ticks
  uint64_t redrawStopwatchStart = 0;
};
extern LoopState loopState;

// The route slot that was current when the Camera tab was opened.
extern int32_t slotBeforeCameraTab;
// The editor viewpoint saved when the camera view is switched on.
extern double editorViewBeforeCameraView[6];

// The whole program: start-up, main loop, shut-down. Returns (or exits with) the exit code.
int trelvanaMain();

// --- start-up and shut-down ---------------------------------------------------------------------

// Ends the process with the exit code (through the C runtime's exit).
[[noreturn]] void endProgram(int code);

// The shut-down after the main loop: frees the scene, the captions and the window, stores the
// window position and writes the preferences; then ends the process with code 0.
[[noreturn]] void shutDownProgram();

// Places the first camera of a project: the centre of the flat map, or the project's saved
// view on the globe.
void placeInitialCamera();

// Builds the font requester's list from the "*.ttf" files of the system font folders.
void collectFontList();

// --- main loop ------------------------------------------------------------------------------------

// Runs the main loop until quitRequested is 1.
void runMainLoop();

// One pass of the main loop for an event already fetched: loop head, dispatch, loop tail.
void runLoopPass(const GuiEvent& event);

// The Timer work: window title, crash backup countdown, the view out of date. `ticks` is the
// number of 25 ms timer periods the event stands for (a late loop's ticks come folded into one):
// the countdown runs by all of them, so the backup keeps its period in time at any frame rate.
void onTimerEvent(int32_t ticks = 1);

// How many timer periods pass between the view frames that only the timer asks for: 1 renders
// the view at the timer rate, as the program does. A test runner that only waits for the screen
// to settle may render an unchanged view less often: every edit, pointer move and flight still
// asks for its own frame, and while map tiles are loading the view renders at the timer rate.
// Read by the loop at every period; a test runner may change it from another thread.
extern std::atomic<int32_t> timerPeriodsPerViewFrame;

// Whether the timer's own frame of the view is due now (each call is one timer period): the main
// loop's Timer work and the modal dialogs' timer renders ask it.
bool timerViewFrameDue(int32_t periods = 1);

// The close question (window close and the exit button): asks to save a modified project or
// confirms the quit, and sets quitRequested when the program is to end.
void askToQuit();

// The angle that names the same direction as `value` within half a turn of `previous`
// (degrees): 170 then -179 gives 181.
double unwrapDegrees(double value, double previous);

// Starts a flight from the current view to `to`, leaving the play position where it is.
void startAttitudeFlight(const double to[6]);

// One step of a running camera flight at `now` (milliseconds of the program's clock).
void stepCameraFlight(uint32_t now);

// The six values of a flight at t milliseconds after its start (t < 1000), and the play
// position between its frames.
void flightValuesAt(const CameraFlight& flight, uint32_t t, double out[6], int32_t& frame);

// Takes a flight the animation engine started (startFlyTo) over into cameraFlight.
void takeOverEngineFlight();

// Redraws the play bar and the time code of the play position.
void updatePlayBar();

// --- commands ------------------------------------------------------------------------------------

// Makes a waypoint of the current route current: selected on the route, flown to, its stage
// and page shown.
void moveToWaypoint(int32_t index, int32_t startFlag);
// Makes a camera point current with the play position on its frame (optionally scrolling the
// camera strip to it).
void moveToCameraPoint(int32_t index, bool scrollStrip);

// Keys and typed characters of the main window.
void onKeyDown(int32_t virtualKey);
void onCharacter(int32_t character);

// Tabs, page selectors, display toggles, navigation buttons and the view bar; true when the
// control is one of them.
bool onFrameControl(int32_t kind, int32_t id);

// The project and program commands of the top and bottom bars; true when handled.
bool onProjectCommand(int32_t kind, int32_t id);

// The undo command (Ctrl+Z and button 464).
void undoCommand();
// What the editor derives from a project that was just read (opened, or brought back by undo):
// the waypoint markers or the Rovi Zidizo rewrite of the route, the line bodies, the view's
// manipulator.
void rebuildAfterProjectRead();

// The zoom knob's step of a distance: round(sqrt((distance - 500) * rangeCurveFactor)).
int32_t zoomStepOfDistance(double distance, double rangeFactor);
// The text of the zoom read-out (label 1201) for a distance.
void formatZoomLabel(double distance, double rangeFactor, char16_t* out, int capacity);

// The path of the manual in the language in use, next to the executable.
std::u16string helpFilePath();
// Makes `language` (a UiLanguage value) the active one: the window title, every caption of the
// main window and the side panel are made again in it. Never fails.
void switchUiLanguage(int32_t language);
