// The services of the main window, the dialogs, route editing, the scene objects and the undo
// history that the commands call by their names. Those whose subsystem is not part of the
// program yet are defined in service_stand_ins.cpp, each doing nothing visible.
#pragma once

#include <cstdint>

namespace TLV {
class Object;
}

// --- main window layout, side panel, overlays ---------------------------------------------------
struct ViewRect {
  int32_t x, y, width, height;
};
extern ViewRect viewRect;
extern int32_t modalDialogOpen;
extern uint32_t* mainBackground;

void createMainControls();
void computeLayout(int32_t width, int32_t height);
void layoutControls();
void setControlCaptions();
void freeControlCaptions();
void refreshSidePanel();
void repaintMainWindow();
void repaintLayoutArea();
void showModeTabs();
void updateToolbarState();
void drawPlayTimecode();
void redrawTimeBar();
void drawPlayBar();
void drawOverviewMap();
void drawCameraStrip(int32_t mode);
void scrollCameraStrip();
void refreshCameraPanel();
void pushOverlay();
void popOverlay(int32_t keep);
void hidePreviewWindow();
void showPreviewWindow();

// --- dialogs -----------------------------------------------------------------------------------
int32_t showMessageBox(const char16_t* text, int32_t flags, int32_t areaWidth, int32_t areaHeight);
int32_t openProgress(const char16_t* title, int32_t flags, int32_t areaWidth, int32_t areaHeight);
int32_t updateProgress(float percent);
void closeProgress(int32_t keep);
void launchStartScreen();
int32_t selectProjectMode(int32_t unused, int32_t areaWidth, int32_t areaHeight);
int32_t editProjectSettings(int32_t keepTiming, int32_t areaWidth, int32_t areaHeight);
int32_t editVideoOutputSettings(int32_t areaWidth, int32_t areaHeight);
int32_t editProgramSettings(int32_t areaWidth, int32_t areaHeight);
int32_t editCameraPasteOptions(int32_t areaWidth, int32_t areaHeight);
int32_t mapsDialog(int32_t areaWidth, int32_t areaHeight);

// --- start-screen hand-over ----------------------------------------------------------------------
// startChoice: 0 none yet, 1 NewProject, 2 OpenProject, 4 OpenLastProject, 8 Quit, -1 the start
// screen ended without an answer.
int32_t readStartChoice();
void setStartScreenReady();
// Hands a status text to the start screen; returns when it has been drawn or a choice is made.
void handOverStartStatus(const char16_t* text);

// --- undo ------------------------------------------------------------------------------------------
void pushUndo(int32_t actionCode);
void undoLastStep();

// --- route editing and scene objects -----------------------------------------------------------
TLV::Object* routeObjectOf(int32_t slot);
void highlightRoute(int32_t slot);
void highlightAllRoutes(bool on);
void highlightRouteByObject(TLV::Object* route);
void selectControlPoint(TLV::Object* route, int32_t index);
void clearRouteCurve(TLV::Object* route);
void drawRouteAt(int32_t slot, double routeTime);
void clearCurrentRouteSamples();
void resetRouteSamplesBuilt();
void deleteWaypoint();
void deleteEasyAssistWaypoint();
void copyWaypoint();
int32_t waypointIndexOfId(int32_t pointId);
int32_t selectStageOfCurrentWaypoint(int32_t startInclusive);
void rebuildWaypointMarkers();
void applyEasyAssistStages();
void rebuildAllLineBodies();
void rebuildLineStyleSlot(int32_t slot);
void deleteAllRoutes();
void clearWaypointTable();
void resetWaypointDefaults();
void removeStopoverObject(int32_t slot, int32_t index);
void restartObjectAnimations();
void invalidateGroundCache();
int32_t firstUnusedFreeObject();

// --- animation, camera and view ------------------------------------------------------------------
void evaluateCameraNow();
void evaluateCameraAt(int32_t cameraPoint, int32_t exact);
void setAnimationFrame(int32_t field, int32_t flags);
void openRealtimePreview(int32_t key, int32_t areaWidth, int32_t areaHeight);
void releaseOverlays();
void setManipulatorMode(int32_t quality);

// --- export ------------------------------------------------------------------------------------------
void exportVideo(int32_t format, const char16_t* fileName);
void saveViewImage(const char16_t* fileName, int32_t format);
