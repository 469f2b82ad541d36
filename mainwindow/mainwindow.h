// The shell of the main window around the 3D view: layout metrics and control placement, the
// control set and its captions, repaint, the side panel, the band below the view with the time
// bar, the bar button states and the modal overlay stack that every dialog opens and closes.
#pragma once

#include <cstdint>

#include "edition/edition.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"  // ctl:: names of the control ids
#include "model/project_settings.h"

// ---- identifiers, tabs, pages, build setting ----------------------------------------------

// The identifier of a control of mainControls (unique within the list by convention).
using ControlId = int32_t;

enum MainTab : int16_t {
  TabRoute = 0, TabObjects = 1, TabTexts = 2, TabCamera = 3, TabOpticalFx = 4, TabTools = 5
};
enum RoutePage : int16_t { PageWaypoint = 0, PageLineSection = 1, PageLineGlobal = 2 };
enum ObjectsPage : int16_t {
  PageHeadObject = 0, PageStopoverObject = 1, PageFreeObjects = 2, PageDragAndDrop = 3
};
enum TextsPage : int16_t { PageStopoverText = 0, PageFreeTexts = 1, PageTextStyles = 2 };
enum CameraPage : int16_t { PageCameraPoint = 0, PageCameraGlobal = 1 };
enum OpticalFxPage : int16_t {
  PageObjectSizes = 0, PageLightShadow = 1, PageOrientationGuide = 2, PageEffects = 3,
  PageOcean = 4, PageClouds = 5
};
enum ToolsPage : int32_t { PageInvertRoute = 0, PageCopyShiftRoute = 1 };

// The panel mode and the tab live in the project settings, so undo and loading restore them.
inline int16_t& mainTab = projectSettings.mainTab;
inline uint8_t& easyAssistMode = projectSettings.easyAssistMode;

// Whether the "Expert mode" button 417 exists (every edition but Basinor).
inline bool expertModeAvailable() { return currentEdition().expertModeAvailable != 0; }

constexpr int32_t mainControlCapacity = 1500;
constexpr int32_t minimumClientWidth = 1024, minimumClientHeight = 720;

// ---- layout metrics (written only by computeLayout) ----------------------------------------

extern int32_t layoutWidth, layoutHeight, layoutX;
extern int32_t topBarX, topBarY, bottomBarX, bottomBarY;
extern int32_t panelX, panelY, panelWidth, panelHeight;
extern int32_t viewAreaWidth, viewAreaHeight;
extern int32_t viewX, viewY, viewWidth, viewHeight;
extern int32_t belowViewX, belowViewY, belowViewWidth, belowViewHeight;
extern int32_t objectStripWidth;

// A copy of every metric, for callers that keep one (and for tests).
struct LayoutMetrics {
  int32_t layoutWidth, layoutHeight, layoutX, topBarX, topBarY, bottomBarX, bottomBarY;
  int32_t panelX, panelY, panelWidth, panelHeight, viewAreaWidth, viewAreaHeight;
  int32_t viewX, viewY, viewWidth, viewHeight;
  int32_t belowViewX, belowViewY, belowViewWidth, belowViewHeight, objectStripWidth;
};
LayoutMetrics currentLayoutMetrics();

// Recomputes every metric from a client size and the project's output format. Never fails.
void computeLayout(int32_t width, int32_t height);

// Shows the top-bar buttons of the current panel mode (Expert or Rovi Zidizo); draws nothing.
void showModeTabs();

// Places every control that has a fixed place in the window from the metrics; shows nothing.
void layoutControls();

// Repaints the whole client area (background, strips, logo, side panel, every control).
void repaintMainWindow();
// The same over the laid-out area (layoutX, 0, layoutWidth, layoutHeight).
void repaintLayoutArea();

// The relayout sequence: computeLayout with the preferences' window size, placeView,
// layoutControls, then repaintMainWindow (or repaintLayoutArea with wholeWindow false).
void relayoutMainWindow(bool wholeWindow = true);

// The preferences' client size that every layout uses (int32 at +0x1c20 and +0x1c24).
int32_t& windowWidth();
int32_t& windowHeight();

// The logo's place in the bottom bar.
int32_t logoX();
int32_t logoY();

// ---- the control set and its captions ---------------------------------------------------------

// Makes mainControls (capacity 1500) when it does not exist yet and fills it with every
// control of the main window, hidden, at its first place; then captions them, sets the
// caption font's colour, shows the bottom tool bar and sets the tooltips. Returns the number
// of controls, or -1 when the list cannot be allocated.
int32_t createMainControls();

// The callbacks the control set attaches at creation, owned by other subsystems (set them
// before createMainControls; a null one leaves the control without it).
struct MainControlCallbacks {
  KnobCallback (*knobHandler)(ControlId knob);   // the value-changed handler of each knob
  ChangeCallback timelineScroll;                 // scroll bar 218
  DropCallback galleryIdle;                      // drag callback of the object gallery 3704
  DragAreaCallback galleryPress;                 // press callback of the object gallery 3704
};
extern MainControlCallbacks mainControlCallbacks;

// Gives every text field of the main window its own buffer back. A page binds a field to a
// record's text (a waypoint's line, a free object's name); the side panel detaches them all
// before each build, so no field keeps editing a record that was deleted or moved since.
void detachTextFields();

// Frees the caption images, the images the control set built itself, and mainControls.
void freeMainControls();

// Builds the captioned images of every captioned control in the current UI language. The
// lists of pages that are not shown get their images when they are first shown (see
// buildShownListCaptions): most pages are never opened in a session.
void setControlCaptions();
// Releases them again (the next setControlCaptions allocates afresh).
void freeControlCaptions();
// Builds, in the current UI language, the captions of the controls whose images the control
// set owns (the particle, coordinate and size toggles, the colour button, the Tools switches,
// the pack chooser); createMainControls runs it, and so does every change of the language.
void setOwnControlCaptions();
// Builds the caption images of the lists that are shown now and have none yet, and draws them
// when `drawBuilt` is set; returns how many it built. The side panel runs it before it draws
// the controls, and the main loop after each command, for a list that a command showed on its
// own.
int32_t buildShownListCaptions(bool drawBuilt);

// The number of controls setControlCaptions captions (210; 209 without the Expert button).
int32_t captionedControlCount();

// ---- side panel -------------------------------------------------------------------------------

// Rebuilds the side panel for the current mode, tab and page, repaints the frames left of it
// and the band below the view, and draws every shown control. Never fails.
void refreshSidePanel();

// Sets the shown state of every member of the panel group with this key; draws nothing.
void showPanelGroup(int32_t key, int32_t shown);

// The keys of the 79 panel groups and the members of one group (empty for an unknown key).
const int32_t* panelGroupKeys(int32_t& count);
const int32_t* panelGroupMembers(int32_t key, int32_t& count);

// The page builders that later subsystems register: one per (tab, page); tab -1 is the Rovi
// Zidizo panel. A page without a builder shows its notice (when its item is missing) or stays
// empty. A builder draws inside the panel and shows its groups; the final step follows it.
using SidePanelPageBuilder = void (*)();
void registerSidePanelPage(int32_t tab, int32_t page, SidePanelPageBuilder builder);
// Registers the builders of every tab's pages and of the Rovi Zidizo panel.
void registerAllSidePanelPages();

// The shared steps the page builders end with.
void drawValueLabel(ControlId label, const char16_t* text);
void showNoWaypointNotice();
void showSupportingPointNotice();

// The shared buffer every value-label text is formatted into (31 characters and a zero).
extern char16_t labelText[32];
// Formats into labelText with a UI text's format, cut to fit; the value-label helpers.
void formatLabelInt(int textNumber, int32_t value);
void formatLabelDouble(int textNumber, double value);

// ---- the band below the 3D view, the time bar and the bar button states -------------------

// Lays out, fills and draws the band below the 3D view for the panel mode and page (the
// side panel's last-but-one step); shows, moves and sets its controls. Never fails.
void refreshViewControls();

// Draws the time bar at a percentage (the fill rule in single precision), then the timecode.
void drawTimeBarPercent(double percent);
// The number of filled columns of a bar w columns wide at position/length.
int32_t timeBarFilledColumns(uint32_t position, int32_t length, int32_t width);
// The play position a pointer offset from the bar's left edge gives on a bar `width` wide
// for an animation of `length` frames (left of the bar 0, right of it the length).
uint32_t timeBarPositionAt(int32_t offset, int32_t width, int32_t length);
// Rebuilds the current route's timing, clamps playPosition and redraws bar and timecode.
void redrawTimeBar();
// Draws the time bar at playPosition of the animation length (no clamp) and the timecode.
void drawPlayBar();
// Draws the timecode box and label 1400 from playPosition.
void drawPlayTimecode();
// The time bar's mouse callbacks (control 400).
void onTimeBarPress(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                    int32_t controlX, int32_t controlY, int32_t eventKind);
void onTimeBarDrag(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                   int32_t controlX, int32_t controlY, int32_t eventKind);
void onTimeBarRelease(Control* controls, int32_t index, int32_t code, intptr_t x, int32_t y,
                      int32_t controlX, int32_t controlY, int32_t eventKind);

// The overview map in the "Aid to navigation" box, the camera timeline strip (flags bit 0:
// highlight the current point, bit 5: the play position lies on no camera point) and its
// scrolling, and the Camera tab's refill after the play position moved.
void drawOverviewMap();
void drawCameraStrip(int32_t flags);
void scrollCameraStrip();
void refreshCameraPanel();

// Enabled states (and navigation tooltips) of the undo button, display switches, navigation
// buttons and view knobs; the camera-point buttons by camera mode and strip position.
void updateToolbarState();
void updateCameraButtons(int32_t pointBetween);

// The time bar's fill and box style, and the timecode's font (made by initMainWindowArt).
extern ProgressBarStyle timeBarSkin;
extern GuiFont timecodeFont;
// Builds timeBarSkin and timecodeFont from the cut skin sheet; call once after the sheet is cut.
void initMainWindowArt();

// ---- the modal overlay stack ----------------------------------------------------------------

constexpr int32_t overlaySaveSlots = 10;
extern int32_t overlayLevel;
extern uint32_t* overlaySaves[overlaySaveSlots];
extern int32_t previewHideDepth;
// 1 while a dialog's event loop runs (each dialog saves and restores it).
extern int32_t modalDialogOpen;
// Set when the frame buffers must be re-created (size or language changed); cleared by the
// next popOverlay or pass of the main loop.
extern int32_t resizePending;
// 1 while the main loop runs a timed camera flight; the resize path stops it.
extern int32_t cameraFlightActive;
// The buffer that serves as the main window's background image.
extern uint32_t* mainBackground;

// Opens one level: the first freezes the picture with a still of the 3D view, deeper ones save
// the picture under the new dialog; dims behind the dialog when the preferences ask for it.
// An eleventh nested level is refused (the count still rises so pops stay paired).
void pushOverlay();
// Closes one level (keep 1: only lowers the count). The last close lays out and repaints the
// whole window; a size change while dialogs were open re-creates the frame buffers first.
void popOverlay(int32_t keep);
// Hide and show the 3D child window with a nesting count.
void hidePreviewWindow();
void showPreviewWindow();

// Allocates the main window's pixel and background buffers at the preferences' size and
// hands them to the window record; false when memory runs out.
bool allocateMainBuffers(GuiWindow* window);

// ---- services of the program above the main window, wired by the application at start-up ----

// Each has a harmless stand-in until the application sets it.
struct MainWindowLinks {
  // Ends the process after a fatal error (writes nothing itself).
  void (*exitProgram)(int32_t code);
};
extern MainWindowLinks mainWindowLinks;
