// The editor's 3D view: the child window the globe renders into inside the main window, its
// placement, the up-to-date flag that makes a refresh render only when something changed, and
// the copy of the view into the main window's pixel buffer.
#pragma once

#include <cstdint>


// The 3D child window of the main window: its X window id, 0 until the start-up creates it.
extern uint64_t previewWindow;

// 1 after refreshView rendered; 0 means the next refreshView must render.
extern int32_t viewUpToDate;
// The last placement of previewWindow (x, y, width, height); 65536 each means not yet placed.
extern int32_t placedViewRect[4];
// The current size of previewWindow.
extern int32_t previewWidth, previewHeight;
// The mode of the last placeView: 0 the view sits in the editor's view area; any other value
// stops blitView.
extern int32_t viewPlacementMode;
// The frame the view last showed.
extern int32_t shownFrame;
// 1 while a render goes through the animation camera with the output's render settings.
extern int32_t cameraViewRender;
// 1 during an export: renders happen even while the main window is minimised.
extern int32_t exportRenderActive;
// 1 while a render shows the output (refreshView raises it around its render).
extern int32_t outputRenderActive;
// 1 while refreshView evaluates and renders the editor's own view (outputRenderActive is 1 then
// too, though no output is rendered).
extern int32_t editorViewRefreshActive;
// 1 while the right mouse button steers a Drones camera in the view: the view's own renders
// (refresh, copy into the main window) pause, and the drag renders each of its steps itself.
// Exports render all the same.
extern int32_t droneViewDragging;

// What the view needs of the layers above it (the layout, the animation, route editing and the
// main window). The program sets these at start-up; the stand-ins give an empty view area and
// do nothing.
struct EditorViewLinks {
  // The 3D view rectangle inside the main window.
  void (*viewArea)(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
  // The part of the main window left of the side panel and above the bottom bar.
  void (*workArea)(int32_t& width, int32_t& height);
  // 1 while a dialog's event loop runs (the view is then not copied into the main window).
  const int32_t* modalDialogOpen;
  // 1 when the main window is minimised.
  bool (*windowMinimised)();
  // The current frame of the editor.
  int32_t (*playPosition)();
  // Sets the whole animation to a field (two per frame).
  void (*setAnimationFrame)(int32_t field, int32_t flags);
  // The route editing markers: shown (scaled to the view, current route highlighted) outside
  // the camera view, hidden in it.
  void (*showRouteMarkers)(bool shown);
  // Copies a rendered view (blue, green, red, top row first) into the main window's pixels, or
  // paints the area black when `bgr` is null.
  void (*drawIntoMainWindow)(const uint8_t* bgr, int32_t x, int32_t y, int32_t width,
                             int32_t height);
  // Marks the rectangle of the main window as painted: the child window lies over it.
  void (*validateMainWindowRect)(int32_t x, int32_t y, int32_t width, int32_t height);
  // Takes (true) or releases (false) the program's view lock.
  void (*holdViewLock)(bool take);
  // Route 1's head object at the field last evaluated: its turn about the vertical (yaw) and its
  // bank (roll), in degrees. A Drones camera sways by them in every render.
  void (*headRotation)(double& yaw, double& roll);
};
extern EditorViewLinks editorViewLinks;

// Creates previewWindow as a child of the window `parentWindowId` (an X window id), at (x, y) in
// the given size; false when it cannot be made.
bool createPreviewWindow(uint64_t parentWindowId, int32_t x, int32_t y, int32_t width,
                         int32_t height);
// Makes the OpenGL context of globeScene's view on previewWindow (multisampling mode as
// createViewContext takes it): 0 none, 1 ready, 2 a Radeon renderer, 3 an Intel renderer.
int32_t createPreviewViewContext(int32_t multisampleMode);
// Destroys previewWindow (nothing when there is none).
void destroyPreviewWindow();
// Maps or unmaps previewWindow; previewWindowShown keeps what was last asked (also without
// a window), true at start.
void setPreviewWindowShown(bool shown);
extern bool previewWindowShown;

// Marks the 3D view out of date, so that the next refreshView renders it.
void invalidateView();

// Marks the 3D view out of date for a frame that is only due (the timer's, the deferred refresh
// after a load): nothing the view shows was changed for it, and when nothing else changed either
// the next refreshView may show the last frame again instead of drawing the scene anew.
void markViewFrameDue();

// Tells the view that input arrived: whatever it changed, refreshView's next render is drawn
// anew.
void noteViewInput();

// Renders the editor view at the play position when it is out of date (flags: 0); otherwise
// does nothing.
void refreshView(int32_t flags);

// Renders one frame of the globe into the 3D window, or into `buffer` (width x height x 3 bytes,
// blue, green, red, top row first) when one is given; with `wait` until every tile has arrived.
// Renders nothing while the main window is minimised or a drone camera is dragged, unless an
// export runs.
void renderViewFrame(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                     int32_t parity, bool wait);

// Renders one frame of the globe into the 3D window even while the view's renders pause: each
// step of a drone drag shows itself this way.
void renderPastPause();

// Moves and sizes previewWindow to the rectangle when it differs from the last placement and
// tells the scene the new size; remembers the mode. Always 0.
int32_t placeView(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode);

// Forgets the last placement, so that the next placeView moves the window in any case.
void forgetViewPlacement();

// Copies the view into the main window's pixel buffer under the view lock (or paints its area
// black before the main loop runs); nothing while a dialog runs or the view is placed elsewhere,
// and nothing while the view's renders pause (the main window keeps its last copy).
void blitView();
