// Where the program connects every subsystem's hooks to the real services: a reader finds here
// which service stands behind each hook of the project data model, the globe, the maps, the
// animation engine, the catalogues, the video writers and the toolkit. Only the services of the
// scene objects, the animation engine and the route editor are set in app/wiring/ (small
// libraries, so that the tests of those layers wire them the same way), called from here. The
// start-up check of app/wiring_check.cpp reports a hook that is left at its stand-in. A layer
// calls the layers below it directly: the hooks here are its calls up into a higher layer.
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
#include "app/view_area.h"
#include "app/view_mouse.h"
#include "app/wiring/layer_wiring.h"
#include "catalogues/catalogues.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/pack_object_preview.h"
#include "dialogs/font_requester.h"
#include "dialogs/gallery_drag.h"
#include "dialogs/gps_import_dialog.h"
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
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/overview_map.h"
#include "mainwindow/pages/object_gallery_panel.h"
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

void wireGlobe() {
  globe_hooks::readCameraTrack = readCameraTrack;
  globe_hooks::clearCameraFocusFromTrack = [] { cameraTrackViewpointPending = 0; };
  globe_hooks::applyRouteLineLook = TLV::applyRouteLineLook;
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
    TLV::ViewInteraction* vi = interaction();
    if (p.mainTab == 3 && vi) {
      TLV::selectObject(*vi, nullptr);
      TLV::hoverObject(*vi, nullptr);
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
void placeViewInCurrentLayout() { placeView(viewX, viewY, viewWidth, viewHeight, 0); }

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
  cameraViewHooks.placeView = placeViewInCurrentLayout;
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

void catalogueErrorBox(const std::vector<std::u16string>& lines) {
  const char16_t* text[4] = {emptyLine(), emptyLine(), emptyLine(), emptyLine()};
  for (size_t i = 0; i < lines.size() && i < 4; ++i) text[i] = lines[i].c_str();
  showErrorBox(mainWindow, text[0], text[1], text[2], text[3]);
}

void wireCatalogues() {
  catalogueErrorBoxHook = catalogueErrorBox;
  placeSearchProgressHook = drawPlaceSearchProgress;
}

// --- video writers ---------------------------------------------------------------------------------

void exportMessage(int32_t textNumber, const char*) {
  showMessageBox(textOf(textNumber), 10, areaWidth(), areaHeight());
}
void exportErrorBox(int32_t textNumber, const char*) { modelErrorBox(textNumber); }

int32_t exportOpenProgress(int32_t titleText, const char*, int32_t flags) {
  return openProgress(textOf(titleText), flags, areaWidth(), areaHeight());
}
void exportInformation(int32_t textNumber, const char*) {
  showMessageBox(textOf(textNumber), 9, areaWidth(), areaHeight());
}
int32_t exportVideoSettings() {
  return editVideoOutputSettings(preferences, 0, areaWidth(), areaHeight());
}
void returnToEditor() {
  if (projectSettings.mainTab == 3) {
    evaluateCameraNow();
    invalidateView();
    cameraViewRender = 1;
    refreshView(0);
    cameraViewRender = 0;
  } else {
    // The export left the scene at a film frame: the editor's view is drawn anew (its route
    // line, markers and viewpoint).
    applySavedView();
    invalidateView();
    refreshView(0);
  }
  refreshSidePanel();
}

// The single-image save hides the 3D window and renders offscreen without handling repaints:
// the main window keeps the editor view's last picture in its own pixels and shows them.
void keepEditorPicture() { blitView(); }
void showMainWindowNow() {
  if (!mainWindow) return;
  paintWindow(mainWindow);
  platform::syncWindowSystem();
}

void wireVideo() {
  video::showExportMessage = exportMessage;
  video::showExportErrorBox = exportErrorBox;
  video::exportHooks.openProgress = exportOpenProgress;
  video::exportHooks.updateProgress = updateProgress;
  video::exportHooks.closeProgress = closeProgress;
  video::exportHooks.keepEditorPicture = keepEditorPicture;
  video::exportHooks.showMainWindow = showMainWindowNow;
  video::exportCommandHooks.showInformation = exportInformation;
  video::exportCommandHooks.editVideoOutputSettings = exportVideoSettings;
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

void exitAfterFatalError(int32_t code) { endProgram(code); }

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
  // The view's picked object is its selection: forgetting it is clearing the selection.
  h.selectInView = [](TLV::Object* object, bool) { selectOnlyInView(object); };
}

void wireMainWindow() {
  // The preview render stays a hook: the strip's tests draw previews without OpenGL.
  cameraStripServices.renderPreview = video::renderCameraPointPreview;
  cameraStripServices.openProgress = openStripProgress;
  cameraStripServices.updateProgress = updateStripProgress;
  cameraStripServices.closeProgress = closeStripProgress;
  mainWindowLinks.exitProgram = exitAfterFatalError;
  mainControlCallbacks.knobHandler = panelKnobHandler;
  mainControlCallbacks.timelineScroll = onTimelineScroll;
  wireUndoView();
  undoHooks.setKnobValue = restoreKnobValue;
  undoHooks.setEasyAssistLineSize = setEasyAssistLineSize;
  undoHooks.setEasyAssistTextHeight = setEasyAssistTextHeight;
  registerAllSidePanelPages();
  mainControlCallbacks.galleryPress = onObjectGalleryEvent;
  mainControlCallbacks.galleryIdle = onObjectGalleryIdle;
  editedPoolObjectRef = &catalogueSelection;
  overviewFlyTo = [](double longitude, double latitude) { startFlyTo(1, longitude, latitude); };
}

// --- dialogs ------------------------------------------------------------------------------------------

// A warning with one "Ok" button.
void showWarning(int32_t textNumber) {
  showMessageBox(textOf(textNumber), MessageWarning | MessageOk, areaWidth(), areaHeight());
}

void wireDialogs() {
  dialogLinks.renderViewFrame = renderViewForDialog;
  dialogLinks.quitRequested = &quitRequested;
  dialogLinks.expertModeAvailable = &currentEdition().expertModeAvailable;
  gpsImportDialogHook = gpsImportDialog;
  gpsWarningHook = [](int textNumber) { showWarning(textNumber); };
  gpsLimitWarningHook = [](int textNumber, int limit) {
    showMessageBox(formatToString(textOf(textNumber), limit).c_str(), MessageWarning | MessageOk,
                   areaWidth(), areaHeight());
  };
  previewWarningHook = showWarning;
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
