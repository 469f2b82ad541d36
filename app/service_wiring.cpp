// Where the program connects every subsystem's hooks to the real services: a reader finds here
// which service stands behind each hook of the project data model, the globe, the maps, the
// animation engine, the catalogues, the video writers and the toolkit. Only the services of the
// scene objects, the animation engine and the route editor are set in app/wiring/ (small
// libraries, so that the tests of those layers wire them the same way), called from here. The
// start-up check of app/wiring_check.cpp reports a hook that is left at its stand-in.
#include "app/service_wiring.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <string>

#include "animation/animation.h"
#include "animation/object_updates.h"
#include "animation/overlays.h"
#include "animation/route_timing.h"
#include "app/app.h"
#include "app/text_command_parts.h"
#include "app/ui_services.h"
#include "app/view_mouse.h"
#include "app/wiring/layer_wiring.h"
#include "catalogues/catalogues.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/pack_object_preview.h"
#include "dialogs/font_requester.h"
#include "dialogs/gallery_drag.h"
#include "dialogs/gps_import_dialog.h"
#include "dialogs/knob_handlers.h"
#include "dialogs/map_adapt_dialog.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/place_search_dialog.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_settings.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "globe/visual_settings.h"
#include "gui/gui_font.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/camera_strip.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/overview_map.h"
#include "mainwindow/pages/pages.h"
#include "maps/map_descriptions.h"
#include "maps/maps.h"
#include "model/model.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "gui/text_format.h"
#include "routes/gps_import.h"
#include "routes/gps_route_import.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "routes/view_picking.h"
#include "scene/itinerary.h"
#include "scene/object3d.h"
#include "video/export_commands.h"
#include "video/export_loop.h"
#include "video/exporters.h"
#include "video/export_hooks.h"
#include "video/video_writer.h"

int32_t viewContextKind = 0;

namespace {

int32_t areaWidth() { return mainWindow ? mainWindow->clientWidth : 1024; }
int32_t areaHeight() { return mainWindow ? mainWindow->clientHeight : 720; }

const char16_t* emptyLine() { return textOf(txt::EmptyLine); }

// --- project data model --------------------------------------------------------------------------

int32_t modelMessageBox(int32_t textNumber, int32_t flags) {
  return showMessageBox(textOf(textNumber), flags, areaWidth(), areaHeight());
}

void modelErrorBox(int32_t textNumber) {
  showErrorBox(mainWindow, textOf(textNumber), emptyLine(), emptyLine(), emptyLine());
}

// The model ends the program only for a desktop below 1,024 x 720: a failed start, so the exit
// code says so.
void modelExit(int32_t) { endProgram(1); }

int32_t modelOpenProgress(int32_t titleText) {
  return openProgress(textOf(titleText), 0, areaWidth(), areaHeight());
}

int32_t modelFileDialog(int32_t kind, std::u16string& path, int32_t filterText) {
  char16_t buffer[fileDialogPathSize] = {};
  platform::u16ToArray(buffer, fileDialogPathSize, path);
  const int32_t chosen = fileDialog(mainWindow, buffer, textOf(filterText),
                                    kind == 1 ? FileDialogOpen : FileDialogSave, nullptr);
  if (chosen) path = platform::u16FromArray(buffer, fileDialogPathSize);
  return chosen;
}

std::u16string modelText(int32_t textNumber) { return textOf(textNumber); }

void modelLanguage(int32_t language) { activeLanguage = language; }

void applySavedView() {
  const ProjectSettings& p = projectSettings;
  setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                      p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
}

// Selects `object` in the 3D view (null: nothing) and clears the hover, through the view's
// selection so that the old selection and hover lose their highlight.
void selectOnlyInView(TLV::Object* object) {
  if (!globeScene || !globeScene->getInteraction()) return;
  TLV::ViewInteraction& view = *globeScene->getInteraction();
  TLV::hoverObject(view, nullptr);
  TLV::selectObject(view, object);
}

void clearViewInteraction() { selectOnlyInView(nullptr); }

// The view's selection follows the current free object (kind 4) or free text (kind 8); an item
// without a scene node leaves the selection and hover as they are.
void selectCurrentFreeItem(int32_t kind) {
  const ProjectSettings& p = projectSettings;
  TLV::Object* node = nullptr;
  if (kind == 4 && p.currentFreeObject >= 0 && p.currentFreeObject < kMaxFreeObjects)
    node = freeObjectNodes[p.currentFreeObject];
  else if (kind == 8 && p.currentFreeText >= 0 && p.currentFreeText < kMaxFreeTexts)
    node = freeTextNodes[p.currentFreeText];
  if (!node) return;
  selectOnlyInView(classifyPick(node, 0) == kind ? node : nullptr);
}

int32_t modelMapConfigChanged() { return mapConfigChanged(); }

void relinkReference(PoolObjectRef& ref) { relinkPoolObjectRef(&ref); }

// After the open command loaded a file: the panel, the layout, the view.
void afterProjectOpened() {
  if (!mainWindow || !mainControls) return;
  const ProjectSettings& p = projectSettings;
  selectOption(mainWindow, mainControls, 410 + p.mainTab);
  computeLayout(areaWidth(), areaHeight());
  layoutControls();
  showModeTabs();
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  drawOtherRoutesInFull();
  applySavedView();
  refreshSidePanel();
  repaintMainWindow();
  invalidateView();
  refreshView(0);
  loopState.deferredViewRefresh = 20;
}

void wireModel() {
  modelHooks.showMessageBox = modelMessageBox;
  modelHooks.showErrorBox = modelErrorBox;
  modelHooks.exitProgram = modelExit;
  modelHooks.openProgress = modelOpenProgress;
  modelHooks.updateProgress = updateProgress;
  modelHooks.closeProgress = closeProgress;
  modelHooks.fileDialog = modelFileDialog;
  modelHooks.textOf = modelText;
  modelHooks.setUiLanguage = modelLanguage;
  modelHooks.dropElevationCache = emptyElevationCache;
  modelHooks.applySavedView = applySavedView;
  modelHooks.clearViewInteraction = clearViewInteraction;
  modelHooks.applyCloudImage = applyCloudImage;
  modelHooks.mapConfigChanged = modelMapConfigChanged;
  modelHooks.detachMapLayers = detachMapLayers;
  modelHooks.rebuildMapLayers = rebuildMapLayers;
  modelHooks.resetWaypointDefaults = resetWaypointDefaults;
  modelHooks.relinkPoolObjectRef = relinkReference;
  modelHooks.afterProjectOpened = afterProjectOpened;
  // Re-timing, camera-track regeneration, the play-position clamp, the camera start state and
  // the camera engine's services of the undo history (app/wiring/animation_wiring.cpp); the
  // scene objects behind the globe's, the project code's and the animation's hooks; the route
  // editor's services of the undo history, the project code and the scene objects. Each hook
  // has one of them as its only writer.
  registerAnimationHooks();
  TLV::registerSceneHooks();
  registerRouteEditingServices();
}

// --- globe ------------------------------------------------------------------------------------------

std::string mapPackageFolder(const std::string& name) {
  if (readMapDir(platform::utf8ToUtf16(name)) != 0) return std::string();
  return platform::utf16ToUtf8(mapDirPath);
}

int globeWriteTmsXml(const std::string& folder, const std::string& extension, int tileSize,
                     int modeFlags) {
  return writeTmsXml(folder, extension, tileSize, modeFlags) ? 0 : -1;
}

void reportGlobeProblem(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!mainWindow) return;
  const std::u16string wide = platform::utf8ToUtf16(text);
  showMessageBox(wide.c_str(), 10, areaWidth(), areaHeight());
}

// The manipulator takes the focal height from the camera track once the camera evaluation
// or a camera flight asked for it (cameraTrackViewpointPending).
bool readCameraTrack(std::vector<CameraTrackPoint>& points, double& cameraTime) {
  if (!cameraTrackViewpointPending) return false;
  const KeyTrack& longitudes = keyTracks[cameraTrackSlot].tracks[2];
  const KeyTrack& latitudes = keyTracks[cameraTrackSlot].tracks[3];
  const int32_t count = std::max(0, std::min({longitudes.count, latitudes.count, kMaxPoints}));
  points.clear();
  for (int32_t i = 0; i < count; ++i)
    points.push_back({longitudes.keys[i].time, longitudes.keys[i].value, latitudes.keys[i].value});
  cameraTime = routeTimes[cameraTrackSlot];
  return true;
}

// A project's own map whose folder moved is found again by its name among the own-map
// descriptions.
std::u16string ownMapCachePath(const std::u16string& name) {
  for (int32_t i = 0; i < std::min(imageLayerCount, kImageLayerCapacity); ++i)
    if (platform::u16FromArray(imageLayers[i].Name, 32) == name)
      return platform::u16FromArray(imageLayers[i].CachePath, 260);
  return std::u16string();
}

void wireGlobe() {
  globe_hooks::readCameraTrack = readCameraTrack;
  globe_hooks::clearCameraFocusFromTrack = [] { cameraTrackViewpointPending = 0; };
  globe_hooks::ownMapCachePath = ownMapCachePath;
  globe_hooks::elevationAt = elevationAt;
  globe_hooks::applyRouteLineLook = TLV::applyRouteLineLook;
  globe_hooks::mapPackageFolder = mapPackageFolder;
  globe_hooks::scanTileFolderLevels = scanTileFolderLevels;
  globe_hooks::writeTmsXml = globeWriteTmsXml;
  globe_hooks::isOwnMapCachePath = isKnownOwnMapCachePath;
  globe_hooks::reportProblem = reportGlobeProblem;
  // The clouds drift by the fields the current route has played at the field last evaluated.
  globe_hooks::fieldsPlayed = [] {
    return unitsPerField > 0 ? rawRouteTimes[currentSlotIndex()] / unitsPerField : 0.0;
  };
}

// --- the editor view -------------------------------------------------------------------------------

void viewArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = viewX;
  y = viewY;
  width = viewWidth;
  height = viewHeight;
}

void workArea(int32_t& width, int32_t& height) {
  width = areaWidth() - 350;
  height = areaHeight() - 40;
}

bool windowMinimised() { return (preferences.windowState & 0x8) != 0; }
int32_t currentPlayPosition() { return playPosition; }
void showRouteMarkers(bool shown) {
  const ProjectSettings& p = projectSettings;
  if (!shown) {
    // The camera's view (the Camera tab's too) shows no route markers and picks no route,
    // whatever the routes were left with: a project opened on the Camera tab has its current
    // route's markers shown from the load. On the Camera tab nothing stays selected or hovered.
    highlightAllRoutes(false);
    if (p.mainTab == 3 && globeScene && globeScene->getInteraction()) {
      TLV::selectObject(*globeScene->getInteraction(), nullptr);
      TLV::hoverObject(*globeScene->getInteraction(), nullptr);
    }
    return;
  }
  // The current route's markers keep their size on the screen: scaled with the view's range.
  if (p.currentSlot >= 0 && p.currentSlot < 10)
    if (TLV::Itinerary* route = routeObjectOf(p.currentSlot))
      route->setScale(p.routeMarkerSizeEditor * currentRange() / 62500.0);
  highlightRoute(p.currentSlot);
}

void drawViewIntoMainWindow(const uint8_t* bgr, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!mainWindow) return;
  if (bgr) blitImage(mainWindow, bgr, x, y, width, height, BlitBgr, nullptr);
  else fillRect(mainWindow, x, y, width, height, 0, 0, 0);
}

void validateMainWindowRect(int32_t, int32_t, int32_t, int32_t) { validateViewArea(); }

void holdViewLock(bool take) {
  if (take) lockView();
  else unlockView();
}

// The route editor's calls into the main window: a stage added, deleted or
// chosen shows in the stage list at once, before the side panel's next rebuild.
void wireRouteEditing() {
  routeEditingHooks.refillStageList = refillStageList;
  routeEditingHooks.selectStageListEntry = selectStageListEntry;
  routeEditingHooks.refreshSidePanel = refreshSidePanel;
  routeEditingHooks.redrawTimeBar = redrawTimeBar;
}

void wireEditorView() {
  wireRouteEditing();
  registerViewMouseServices();
  editorViewLinks.viewArea = viewArea;
  editorViewLinks.workArea = workArea;
  editorViewLinks.modalDialogOpen = &modalDialogOpen;
  editorViewLinks.windowMinimised = windowMinimised;
  editorViewLinks.playPosition = currentPlayPosition;
  editorViewLinks.setAnimationFrame = setAnimationFrame;
  editorViewLinks.updateScene = updateScene;
  editorViewLinks.showRouteMarkers = showRouteMarkers;
  editorViewLinks.drawIntoMainWindow = drawViewIntoMainWindow;
  editorViewLinks.validateMainWindowRect = validateMainWindowRect;
  editorViewLinks.holdViewLock = holdViewLock;
  editorViewLinks.headRotation = [](double& yaw, double& roll) {
    yaw = headObjectYaw;
    roll = headObjectRoll;
  };
}

// --- animation: view switching and the scene objects' view ----------------------------------------

void layoutForCurrentTab() {
  computeLayout(areaWidth(), areaHeight());
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  layoutControls();
  repaintMainWindow();
}
void cameraInformation(int32_t textNumber) {
  showMessageBox(textOf(textNumber), 9, areaWidth(), areaHeight());
}
void selectRouteTab() {
  if (mainWindow && mainControls) selectOption(mainWindow, mainControls, ctl::FirstMainTab);
}
void placeViewInLayout() { placeView(viewX, viewY, viewWidth, viewHeight, 0); }

// A text style names its font by file name; on Linux the file lies somewhere under the font
// folders, and the Windows fonts that new projects name are replaced by installed look-alikes.
std::string installedFontFile(const std::string& name) {
  std::string path = fontFilePath(platform::utf8ToUtf16(name));
  if (!path.empty()) return path;
  static const char* const lookAlikes[][2] = {
      {"arial.ttf", "LiberationSans-Regular.ttf"}, {"times.ttf", "LiberationSerif-Regular.ttf"},
      {"cour.ttf", "LiberationMono-Regular.ttf"},  {"tahoma.ttf", "DejaVuSans.ttf"},
      {"verdana.ttf", "DejaVuSans.ttf"},           {"pala.ttf", "DejaVuSerif.ttf"}};
  std::string lower = name;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& pair : lookAlikes) {
    if (lower != pair[0]) continue;
    path = fontFilePath(platform::utf8ToUtf16(pair[1]));
    if (!path.empty()) return path;
  }
  // Any installed font draws the text rather than none.
  for (const char* fallback : {"DejaVuSans.ttf", "LiberationSans-Regular.ttf"}) {
    path = fontFilePath(platform::utf8ToUtf16(fallback));
    if (!path.empty()) return path;
  }
  return systemFontFiles().empty() ? std::string() : systemFontFiles().front().path;
}

void wireAnimation() {
  cameraViewHooks.layoutForCurrentTab = layoutForCurrentTab;
  cameraViewHooks.refreshSidePanel = refreshSidePanel;
  cameraViewHooks.showInformation = cameraInformation;
  cameraViewHooks.selectRouteTab = selectRouteTab;
  cameraViewHooks.highlightRoute = highlightRoute;
  cameraViewHooks.placeView = placeViewInLayout;
  sceneObjectHooks.fontFile = installedFontFile;
  // Undoing a whole text style gives its texts the style's font again.
  undoHooks.refreshTextsOfFontStyle = refreshTextsOfFontStyle;
}

// --- maps -------------------------------------------------------------------------------------------

void mapsProblem(const std::string& text) { reportGlobeProblem(text); }
void mapsMessage(int textNumber) { showMessageBox(textOf(textNumber), 10, areaWidth(), areaHeight()); }
int32_t currentViewContextKind() { return viewContextKind; }
void blitMapPreviewRow(const uint8_t* pixels, int32_t x, int32_t y, int32_t width) {
  // The decoded picture's rows are blue, green, red in memory: copied as they are.
  if (mainWindow) blitImage(mainWindow, pixels, x, y, width, 1, BlitBgr, nullptr);
}

// The own-map import's questions and progress box (icon 1 information, 2 warning; Yes is 1).
int mapsQuestion(int textNumber, int icon) {
  const int32_t answer =
      showMessageBox(textOf(textNumber), icon == 2 ? 0x5A : 0x59, areaWidth(), areaHeight());
  return answer != -1 && (answer & 1) ? 1 : 0;
}
bool mapsProgressOpen = false;
void mapsProgressStart(int textNumber) {
  mapsProgressOpen = openProgress(textOf(textNumber), 0, areaWidth(), areaHeight()) == 0;
}
void mapsProgressStep(int percent) {
  if (mapsProgressOpen) updateProgress(static_cast<float>(percent));
}
void mapsProgressEnd() {
  if (mapsProgressOpen) closeProgress(0);
  mapsProgressOpen = false;
}
void mapsRenderOnce() { renderViewFrame(nullptr, 0, 0, 0, 0, false); }
int mapsAdaptDialog(MapImportBounds* bounds, int width, int height, int haveBounds) {
  return adaptMapDialog(bounds, width, height, haveBounds);
}

void wireMaps() {
  mapsAskYesNo = mapsQuestion;
  mapsOpenProgress = mapsProgressStart;
  mapsUpdateProgress = mapsProgressStep;
  mapsCloseProgress = mapsProgressEnd;
  mapsRenderView = mapsRenderOnce;
  mapsAdaptMapDialog = mapsAdaptDialog;
  mapsReportProblem = mapsProblem;
  mapsShowMessageText = mapsMessage;
  mapsViewContextKind = currentViewContextKind;
  mapsBlitPreviewRow = blitMapPreviewRow;
  mapsDialogDetachLayers = detachMapLayers;
}

// --- catalogues ----------------------------------------------------------------------------------

std::u16string catalogueText(int textNumber) { return textOf(textNumber); }
void catalogueErrorBox(const std::vector<std::u16string>& lines) {
  const char16_t* text[4] = {emptyLine(), emptyLine(), emptyLine(), emptyLine()};
  for (size_t i = 0; i < lines.size() && i < 4; ++i) text[i] = lines[i].c_str();
  showErrorBox(mainWindow, text[0], text[1], text[2], text[3]);
}

void wireCatalogues() {
  catalogueTextHook = catalogueText;
  catalogueErrorBoxHook = catalogueErrorBox;
  placeSearchProgressHook = drawPlaceSearchProgress;
}

// --- video writers ---------------------------------------------------------------------------------

void exportMessage(int32_t textNumber, const char*) {
  showMessageBox(textOf(textNumber), 10, areaWidth(), areaHeight());
}
void exportErrorBox(int32_t textNumber, const char*) { modelErrorBox(textNumber); }

void exportRenderFlags(int32_t outputRender, int32_t forceCamera, int32_t exportRender) {
  outputRenderActive = outputRender;
  cameraViewRender = forceCamera;
  exportRenderActive = exportRender;
}
void placeExportView(int32_t width, int32_t height) { placeView(0, 0, width, height, 0); }
void placeEditorView() { placeView(viewX, viewY, viewWidth, viewHeight, 0); }
void clearHighlights() {
  highlightAllRoutes(false);
  clearViewInteraction();
}
void highlightCurrentRoute() { highlightRoute(projectSettings.currentSlot); }
int32_t exportOpenProgress(int32_t titleText, const char*, int32_t flags) {
  return openProgress(textOf(titleText), flags, areaWidth(), areaHeight());
}
void exportInformation(int32_t textNumber, const char*) {
  showMessageBox(textOf(textNumber), 9, areaWidth(), areaHeight());
}
int32_t exportVideoSettings() {
  return editVideoOutputSettings(preferences, 0, areaWidth(), areaHeight());
}
bool chooseSaveFile(std::u16string& path, int32_t filterText, int32_t* filterIndex) {
  char16_t buffer[fileDialogPathSize] = {};
  platform::u16ToArray(buffer, fileDialogPathSize, path);
  if (!fileDialog(mainWindow, buffer, textOf(filterText), FileDialogSave, filterIndex)) return false;
  path = platform::u16FromArray(buffer, fileDialogPathSize);
  return true;
}
void returnToEditor() {
  if (projectSettings.mainTab == 3) {
    evaluateCameraNow();
    invalidateView();
    cameraViewRender = 1;
    refreshView(0);
    cameraViewRender = 0;
  } else {
    applySavedView();
  }
  refreshSidePanel();
}

void wireVideo() {
  video::showExportMessage = exportMessage;
  video::showExportErrorBox = exportErrorBox;
  video::exportHooks.setAnimationFrame = setAnimationFrame;
  video::exportHooks.setRenderFlags = exportRenderFlags;
  video::exportHooks.setManipulatorMode = setManipulatorMode;
  video::exportHooks.placeExportView = placeExportView;
  video::exportHooks.placeEditorView = placeEditorView;
  video::exportHooks.showPreviewWindow = setPreviewWindowShown;
  video::exportHooks.clearHighlights = clearHighlights;
  video::exportHooks.highlightCurrentRoute = highlightCurrentRoute;
  video::exportHooks.openProgress = exportOpenProgress;
  video::exportHooks.updateProgress = updateProgress;
  video::exportHooks.closeProgress = closeProgress;
  video::exportCommandHooks.recomputeTiming = recomputeTiming;
  video::exportCommandHooks.showInformation = exportInformation;
  video::exportCommandHooks.editVideoOutputSettings = exportVideoSettings;
  video::exportCommandHooks.chooseSaveFile = chooseSaveFile;
  video::exportCommandHooks.stopSceneClock = stopSceneClock;
  video::exportCommandHooks.startSceneClock = startSceneClock;
  video::exportCommandHooks.returnToEditor = returnToEditor;
}

// --- toolkit -----------------------------------------------------------------------------------------

double projectFrameRate() { return projectSettings.frameRate; }
int coordinateFormat() { return preferences.coordinateFormat; }
const char16_t* lastProjectPath() { return preferences.lastProjectPath; }
bool modifiedProject() { return projectModified != 0; }
void setTitle(const char16_t* title) {
  if (mainWindow) setGuiWindowTitle(mainWindow, title);
}
// Modal dialogs render the view behind them on their timer events.
void renderViewForDialog() {
  if (timerViewFrameDue()) renderViewFrame(nullptr, 0, 0, 0, 0, false);
}

void wireToolkit() {
  windowHostLinks.windowState = &preferences.windowState;
  windowHostLinks.windowRect = preferences.mainWindowRect;
  windowHostLinks.normalWindowRect = preferences.restoredWindowRect;
  windowHostLinks.mainLoopRunning = &mainLoopRunning;
  windowHostLinks.viewArea = viewArea;
  windowHostLinks.overlayLevel = &overlayLevel;
  // The start screen's window is published atomically; the toolkit reads the plain pointer.
  static_assert(sizeof(std::atomic<GuiWindow*>) == sizeof(GuiWindow*), "");
  windowHostLinks.startScreenWindow = reinterpret_cast<GuiWindow* const*>(&startScreenWindow);
  layoutOriginXSource = &layoutX;
  layoutWidthSource = &layoutWidth;
  rotaryControlModeSource = &preferences.rotaryControlMode;
  selectionDialogLinks.pushOverlay = pushOverlay;
  selectionDialogLinks.popOverlay = popOverlay;
  selectionDialogLinks.hidePreviewWindow = hidePreviewWindow;
  selectionDialogLinks.showPreviewWindow = showPreviewWindow;
  selectionDialogLinks.renderViewFrame = renderViewForDialog;
  selectionDialogLinks.modalDialogOpen = &modalDialogOpen;
  selectionDialogLinks.quitRequested = &quitRequested;
  frameRateSource = projectFrameRate;
  coordinateFormatSource = coordinateFormat;
  lastProjectPathSource = lastProjectPath;
  projectModifiedSource = modifiedProject;
  setMainWindowTitle = setTitle;
}

// --- main window -----------------------------------------------------------------------------------

void placeViewForWindow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
  placeView(x, y, width, height, mode);
}
void showViewWindow(bool shown) { setPreviewWindowShown(shown); }
void refreshViewForWindow(int32_t) { refreshView(0); }
void restoreEditorViewpoint() {
  if (projectSettings.mainTab == 3) evaluateCameraNow();
  else applySavedView();
}
void resizeMainNativeWindow(int32_t outerWidth, int32_t outerHeight) {
  if (mainWindow)
    platform::resizeNativeWindow(mainWindow->nativeWindow, outerWidth - frameExtraWidth,
                                 outerHeight - frameExtraHeight);
}
int32_t countCameraPoints() { return slotPointCount(cameraTrackSlot); }
void cameraValuesNow(double& distance, double& azimuth, double& pitch, double& horizon) {
  distance = cameraDistance;
  azimuth = cameraHeading;
  pitch = cameraPitch;
  horizon = cameraRoll;
}
void rebuildCurrentRouteTiming() {
  if (projectSettings.easyAssistMode) applyEasyAssistStages();
  else rebuildWaypointMarkers();
}
void setFilmFrameFlag(int32_t on) { cameraViewRender = on; }
int32_t clipboardHoldsCameraPoint() { return pointClipboard.kind == 1 ? 1 : 0; }
int32_t currentWaypointIsStopover() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot > 9) return 0;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || !waypoints[slot][index]) return 0;
  return waypoints[slot][index]->stopover ? 1 : 0;
}
void exitAfterFatalError(int32_t code) { endProgram(code); }
int32_t undoSteps() { return undoCount; }
void selectOnlyCameraPoint(int32_t point) {
  for (uint8_t& selected : cameraPointSelection) selected = 0;
  if (point >= 0 && point < kMaxPoints) cameraPointSelection[point] = 1;
}

// The camera strip's previews: offscreen renders of the video layer behind the progress panel.
bool openStripProgress(int32_t textNumber) {
  return openProgress(textOf(textNumber), 0, areaWidth(), areaHeight()) == 0;
}
void updateStripProgress(float percent) { updateProgress(percent); }
void closeStripProgress() { closeProgress(0); }

// What taking an edit back shows beyond the project data: the undo button, the strips, the
// knobs, the globe's look and the view's selection.
void setWaterLook(double shininess, double specular, double oceanSpecularStrength) {
  setWaterShininess(static_cast<float>(shininess));
  setWaterSpecular(static_cast<float>(specular), static_cast<float>(specular),
                   static_cast<float>(specular));
  setOceanSpecularStrength(static_cast<float>(oceanSpecularStrength));
}

void setUndoButtonEnabled(bool enabled) {
  if (!mainWindow || !mainControls) return;
  setControlDisabled(mainControls, ctl::UndoButton, enabled ? 0 : 1);
}

// The simple mode's text panel: effect, fade and the alignment button of the stopover text.
void setEasyTextPanelChoices(int32_t effect, int32_t transition, int32_t align) {
  if (!mainWindow || !mainControls) return;
  selectComboValue(mainControls, ctl::EasyTextEffectCombo, effect);
  selectComboValue(mainControls, ctl::EasyTextTransitionCombo, transition);
  if (align >= 0 && align <= 2) selectOption(mainWindow, mainControls, 5301 + align);
}

void wireUndoView() {
  UndoHooks& h = undoHooks;
  h.setUndoButtonEnabled = setUndoButtonEnabled;
  h.updateToolbarState = updateToolbarState;
  h.drawCameraStrip = drawCameraStrip;
  h.scrollCameraStrip = scrollCameraStrip;
  h.redrawTimeBar = redrawTimeBar;
  h.setEasyTextPanelChoices = setEasyTextPanelChoices;
  h.setDofEnabled = [](bool on) { setDofEnabled(on ? 1 : 0); };
  h.setDofStrength = [](int32_t value) { setDofStrength(static_cast<int16_t>(value)); };
  h.setDofFocus = [](int32_t value) { setDofFocus(static_cast<int16_t>(value)); };
  h.setWaterLook = setWaterLook;
  h.allocLineStyleSlot = allocLineStyleSlot;
  h.freeLineStyleSlot = freeLineStyleSlot;
  // The view's picked object is its selection: forgetting it is clearing the selection.
  h.selectInView = [](TLV::Object* object, bool) { selectOnlyInView(object); };
}

void wireMainWindow() {
  cameraStripServices.beginPreviewRender = video::beginPreviewRender;
  cameraStripServices.endPreviewRender = video::endExportRender;
  cameraStripServices.renderPreview = video::renderCameraPointPreview;
  cameraStripServices.openProgress = openStripProgress;
  cameraStripServices.updateProgress = updateStripProgress;
  cameraStripServices.closeProgress = closeStripProgress;
  mainWindowLinks.placeView = placeViewForWindow;
  mainWindowLinks.forgetViewPlacement = forgetViewPlacement;
  mainWindowLinks.showViewWindow = showViewWindow;
  mainWindowLinks.refreshView = refreshViewForWindow;
  mainWindowLinks.invalidateView = invalidateView;
  mainWindowLinks.restoreEditorViewpoint = restoreEditorViewpoint;
  mainWindowLinks.resizeNativeWindow = resizeMainNativeWindow;
  mainWindowLinks.redrawOtherRoutes = drawOtherRoutesInFull;
  mainWindowLinks.cameraPointCount = countCameraPoints;
  mainWindowLinks.generateCameraTrack = generateCameraTrack;
  mainWindowLinks.cameraValues = cameraValuesNow;
  mainWindowLinks.rebuildCurrentRouteTiming = rebuildCurrentRouteTiming;
  mainWindowLinks.setFilmFrameFlag = setFilmFrameFlag;
  mainWindowLinks.pointClipboardHoldsCameraPoint = clipboardHoldsCameraPoint;
  mainWindowLinks.currentWaypointIsStopover = currentWaypointIsStopover;
  mainWindowLinks.exitProgram = exitAfterFatalError;
  mainWindowLinks.undoCount = undoSteps;
  mainWindowLinks.selectOnlyCameraPoint = selectOnlyCameraPoint;
  mainControlCallbacks.knobHandler = panelKnobHandler;
  mainControlCallbacks.timelineScroll = onTimelineScroll;
  mainWindowLinks.selectCurrentFreeItem = selectCurrentFreeItem;
  mainWindowLinks.clearViewSelection = clearViewInteraction;
  wireUndoView();
  undoHooks.setKnobValue = restoreKnobValue;
  undoHooks.setEasyAssistLineSize = setEasyAssistLineSize;
  undoHooks.setEasyAssistTextHeight = setEasyAssistTextHeight;
  registerAllSidePanelPages();
  mainControlCallbacks.overviewMapClick = onOverviewMapClick;
  mainControlCallbacks.galleryPress = onObjectGalleryEvent;
  mainControlCallbacks.galleryIdle = onObjectGalleryIdle;
  mainControlCallbacks.objectListScroll = onObjectStripScroll;
  editedPoolObjectRef = &catalogueSelection;
  galleryLinks.blitView = blitView;
  galleryLinks.refreshSidePanel = refreshSidePanel;
  galleryLinks.invalidateView = invalidateView;
  galleryLinks.refreshView = refreshView;
  // The placed object follows the pointer as a drag of it in the view moves it: the position
  // knobs and labels follow, Ctrl changes its size, and the view scrolls at its edges. The
  // view's own drag state is put back afterwards, so no pointer to the node outlives the step.
  galleryLinks.dragCurrentObject = [](int32_t x, int32_t y, int32_t stepX) {
    const ProjectSettings& p = projectSettings;
    const int32_t c = p.currentFreeObject;
    if (c < 0 || c >= p.freeObjectCount || c >= kMaxFreeObjects || !freeObjectNodes[c]) return;
    const ViewDragState before = viewDrag;
    viewDrag.draggedObject = freeObjectNodes[c];
    viewDrag.dragKind = 4;  // a free object
    viewDrag.dragGrabOffsetX = viewDrag.dragGrabOffsetY = 0;
    dragWaypoint(x, y, stepX);
    viewDrag = before;
  };
  galleryLinks.viewRect = [](int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    x = viewX;
    y = viewY;
    w = viewWidth;
    h = viewHeight;
  };
  overviewFlyTo = [](double longitude, double latitude) { startFlyTo(1, longitude, latitude); };
}

// --- dialogs ------------------------------------------------------------------------------------------

// A warning with one "Ok" button.
void showWarning(int32_t textNumber) {
  showMessageBox(textOf(textNumber), MessageWarning | MessageOk, areaWidth(), areaHeight());
}

// The compass rose and the navigation globe, when the project shows them.
void showSceneOverlays(bool shown) {
  const ProjectSettings& p = projectSettings;
  if (p.compassRoseMode != 0 && compassRoseOverlay) compassRoseOverlay->setVisible(shown);
  if (p.navigationGlobeMode != 0) {
    if (navigationGlobeOverlay) navigationGlobeOverlay->setVisible(shown);
    if (navigationGlobePointer) navigationGlobePointer->setVisible(shown);
  }
}

void wireDialogs() {
  dialogLinks.pushOverlay = pushOverlay;
  dialogLinks.popOverlay = popOverlay;
  dialogLinks.hidePreviewWindow = hidePreviewWindow;
  dialogLinks.showPreviewWindow = showPreviewWindow;
  dialogLinks.renderViewFrame = renderViewForDialog;
  dialogLinks.overlayLevel = &overlayLevel;
  dialogLinks.modalDialogOpen = &modalDialogOpen;
  dialogLinks.quitRequested = &quitRequested;
  dialogLinks.layoutOriginX = &layoutX;
  dialogLinks.expertModeAvailable = &currentEdition().expertModeAvailable;
  dialogLinks.resizePending = &resizePending;
  dialogLinks.mainLoopRunning = &mainLoopRunning;
  gpsImportDialogHook = gpsImportDialog;
  gpsWarningHook = [](int textNumber) { showWarning(textNumber); };
  gpsLimitWarningHook = [](int textNumber, int limit) {
    showMessageBox(formatToString(textOf(textNumber), limit).c_str(), MessageWarning | MessageOk,
                   areaWidth(), areaHeight());
  };
  previewWarningHook = showWarning;
  // The object selection dialog renders its preview without the screen overlays and the
  // routes' highlight.
  objectSelectionLinks.hideSceneOverlays = [] { showSceneOverlays(false); };
  objectSelectionLinks.showSceneOverlays = [] { showSceneOverlays(true); };
  objectSelectionLinks.highlightAllRoutes = [](bool on) { highlightAllRoutes(on ? 1 : 0); };
}

// A lost connection to the X server ends the program; what the user set up is kept.
void onDisplayLost() { savePreferences(); }

}  // namespace


void wireServices() {
  wireModel();
  wireGlobe();
  wireEditorView();
  wireAnimation();
  wireMaps();
  wireCatalogues();
  wireVideo();
  wireToolkit();
  wireMainWindow();
  wireDialogs();
  platform::setDisplayLostHandler(onDisplayLost, 1);
}
