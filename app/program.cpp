// The program's run: the start-up sequence behind the start screen, the main loop, the
// shut-down.
//
// Sections: 1. shared state  2. fatal errors  3. start-up steps  4. crash backup and start
// choice  5. loading the chosen project  6. shut-down  7. trelvanaMain
#include "app/app.h"

#include <osg/DisplaySettings>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation.h"
#include "animation/object_updates.h"
#include "app/new_project.h"
#include "app/program_icon.h"
#include "app/service_wiring.h"
#include "app/wiring_check.h"
#include "app/ui_services.h"
#include "catalogues/catalogues.h"
#include "dialogs/file_enumeration.h"
#include "gui/dialog_observer.h"
#include "gui/font_list.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/ocean_fft.h"
#include "globe/scene_settings.h"
#include "globe/sky/sky_resources.h"
#include "globe/viewpoint.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "maps/maps.h"
#include "model/live_copies.h"
#include "model/model.h"
#include "model/project_snapshot.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/gl_display_preparation.h"
#include "platform/settings.h"
#include "platform/system_language.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "routes/route_objects.h"

// ---------------------------------------------------------------------------------------------
// 1. Shared state

int32_t quitRequested = 0;
CameraFlight cameraFlight;
LoopState loopState;
int32_t slotBeforeCameraTab = 0;
double editorViewBeforeCameraView[6] = {};

namespace {

void stageDone(const char* stage) {
  notifyStartupStageDone(stage);
}

constexpr int32_t neverPlaced = 65536;
constexpr double flatMapRangeFactor = 60.7405775641;
constexpr double flatMapStartDistance = 294243.9305902387;

// The project file the start-up loads from, and the open and save dialogs use.
char16_t projectPathBuffer[fileDialogPathSize] = {};
bool restoringBackup = false;
std::u16string packTitleList;

int32_t clientWidth() { return mainWindow ? mainWindow->clientWidth : preferences.mainWindowRect[2]; }
int32_t clientHeight() { return mainWindow ? mainWindow->clientHeight : preferences.mainWindowRect[3]; }

// ---------------------------------------------------------------------------------------------
// 2. Fatal errors

// The system error box with up to four UI texts (48, the empty line, where none is given).
void errorBoxOfTexts(int first, int second = 48, int third = 48, int fourth = 48) {
  showErrorBox(mainWindow, textOf(first), textOf(second), textOf(third), textOf(fourth));
}

// The main background and the window buffers could not be allocated.
[[noreturn]] void failOutOfMemory() {
  errorBoxOfTexts(9, 10, 11, 48);
  savePreferences();
  endProgram(0);
}

// ---------------------------------------------------------------------------------------------
// 3. Start-up steps

// Reads the data folder from the machine settings; ends the program when it is not there.
// An empty value is refused as well, and so is a folder that does not exist or holds nothing:
// every later step needs the folder's content, and without it the program would open a globe
// with no maps, objects or places and no word why.
void readDataFolder() {
  std::u16string folder;
  if (!platform::readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR",
                                   folder) ||
      folder.empty() || !platform::folderExists(platform::utf16ToUtf8(folder)) ||
      !platform::folderHasEntries(platform::utf16ToUtf8(folder))) {
    showErrorBox(nullptr, u"Error, can't read RegOpenKeyEx DataBaseDir!", textOf(txt::EmptyLine), textOf(txt::EmptyLine),
                 textOf(txt::EmptyLine));
    // A missing data folder is a failed start: the exit code says so.
    endProgram(1);
  }
  if (folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  databaseDir = folder;
}

// The colour depth of the screen; below 24 bits the program cannot show its pictures.
void checkDisplayDepth() {
  int depth = 0;
  if (platform::desktopDepth(depth) && depth < 24) {
    errorBoxOfTexts(20, 48, 48, 48);
    endProgram(1);
  }
}

// Keeps a saved window rectangle on the virtual screen (a position of 65536 means never placed).
void clampSavedWindowRect() {
  int32_t* rect = preferences.mainWindowRect;
  if (rect[0] == neverPlaced || rect[1] == neverPlaced) return;
  int screenWidth = 0, screenHeight = 0;
  if (!platform::desktopSize(screenWidth, screenHeight)) return;
  // The position must lie inside the screen, not merely left of its width.
  if (rect[0] < 0 || rect[0] >= screenWidth) rect[0] = 0;
  if (rect[1] < 0 || rect[1] >= screenHeight) rect[1] = 0;
  if (rect[2] > screenWidth) rect[2] = screenWidth;
  if (rect[3] > screenHeight) rect[3] = screenHeight;
  if (rect[2] < 1024) rect[2] = 1024;
  if (rect[3] < 720) rect[3] = 720;
}

// Hands a status text to the start screen and waits until it is drawn or a choice is made; Quit
// ends the program at once (nothing is saved), any other choice lets the remaining hand-overs
// pass.
void handOverStartStatus(const char16_t* text) {
  if (startChoice.load() != 0) {
    if (startChoice.load() == 8) endProgram(0);
    return;
  }
  startStatusText = text;
  startStatusPending = 1;
  while (startStatusPending.load() != 0 && startChoice.load() == 0) platform::sleepMilliseconds(1);
  if (startChoice.load() == 8) endProgram(0);
}

// Loads the object packs, the fonts, the globe scene, the places and the map descriptions while
// the start screen shows what is being loaded.
void loadDataBehindStartScreen() {
  const std::string dataFolder = platform::utf16ToUtf8(databaseDir);
  launchStartScreen();
  handOverStartStatus(textOf(txt::Text3DModelingResourcesBeingLoaded));
  stageDone("start screen up");
  packTitleList = loadObjectCatalogue(dataFolder);
  stageDone("object packs");

  handOverStartStatus(textOf(txt::FontsBeingLoaded));
  stageDone("hand-over");
  systemFontFiles();
  collectFontList();
  stageDone("font list");

  handOverStartStatus(textOf(txt::Text3DEngineBeingInitialized));
  stageDone("hand-over");
  graphicsQuality = 2;
  routeGraphicsFolder = platform::executableFolder() + "/gfx/";
  setSceneDataPath(platform::utf8ToUtf16(routeGraphicsFolder));
  globeScene = new TLV::Earth(geo::MapNodeOptions{terrainOptionsForQuality(0), true});
  clearWaypointTable();
  clearFreeObjectsAndTexts();
  stageDone("globe scene");

  handOverStartStatus(textOf(txt::GPSDatabaseBeingLoading));
  stageDone("hand-over");
  loadPlaceDatabase();
  stageDone("place database");
  scanMapDescriptions();
  stageDone("map descriptions");
}

// Allocates the main background and opens the main window with its 3D child window and the
// control set; any failure is fatal.
void openMainWindow() {
  const int32_t width = preferences.mainWindowRect[2];
  const int32_t height = preferences.mainWindowRect[3];
  mainBackground = static_cast<uint32_t*>(
      std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
  if (!mainBackground) failOutOfMemory();
  fillCornerGradient(mainBackground, width, height);
  setFontColour(valueFont, 0xAAA7A8);
  modalDialogOpen = 0;

  mainWindow = createGuiWindow(u"Trelvana 15", mainBackground, width, height,
                               preferences.mainWindowRect[0], preferences.mainWindowRect[1],
                               WindowFramed);
  if (!mainWindow) {
    errorBoxOfTexts(1, 2, 48, 48);
    std::free(mainBackground);
    mainBackground = nullptr;
    savePreferences();
    endProgram(0);
  }
  if (preferences.mainWindowRect[0] != neverPlaced && preferences.mainWindowRect[1] != neverPlaced)
    platform::moveNativeWindow(mainWindow->nativeWindow, preferences.mainWindowRect[0],
                               preferences.mainWindowRect[1]);
  showGuiWindow(mainWindow, true);
  stageDone("main window");

  createPreviewWindow(platform::nativeWindowId(mainWindow->nativeWindow), viewX, viewY,
                      840, 180);

  mainControls = newControlList(mainControlCapacity);
  if (!mainControls || createMainControls() < 0) {
    errorBoxOfTexts(5, 6, 7, 48);
    destroyGuiWindow(mainWindow);
    std::free(mainBackground);
    mainBackground = nullptr;
    savePreferences();
    endProgram(0);
  }
  quitRequested = 0;
  stageDone("control set");
}

// Makes the OpenGL context of the 3D view. Without one the program has nothing to show: it says
// so and ends.
void makeViewContext() {
  // The sky pictures decoded since the start are ready before the view is built with them.
  sky::finishDecodingSkyPictures();
  const int result = createPreviewViewContext(1);
  sky::dropDecodedSkyPictures();
  viewContextKind = result;
  if (result == 0) {
    errorBoxOfTexts(0, 48, 48, 48);
    savePreferences();
    endProgram(1);
  }
  if (result == 3) errorBoxOfTexts(47, 48, 48, 48);
  stageDone("view context");
  setManipulatorMode(preferences.previewQuality);
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  // The controls go to their places before the window is first painted: the crash-backup
  // question and a start without a project show this picture, and a control still at the
  // place it was made at would show in the wrong box.
  layoutControls();
  repaintMainWindow();
  flushWindow(mainWindow);
  stageDone("main window painted");
}

// ---------------------------------------------------------------------------------------------
// 4. Crash backup and start choice

// The folder part of lastProjectPath followed by "LastSavePoint.prj".
void pointLastProjectAtSavePoint() {
  std::u16string last = platform::u16FromArray(preferences.lastProjectPath);
  const size_t cut = last.find_last_of(u"/\\");
  last = cut == std::u16string::npos ? std::u16string() : last.substr(0, cut + 1);
  last += u"LastSavePoint.prj";
  platform::u16ToArray(preferences.lastProjectPath, last);
}

// Offers the crash backup of a run that did not end normally.
// A backup that cannot be read says so once (the settings read shows the message) and counts
// as not restored: the start choice goes on as after "No", and no project is named after it.
void offerCrashBackup() {
  if (backupProjectExists() != 1) return;
  if (showMessageBox(textOf(txt::ProgrammeWasNotCorrectlyTerminatedLast), 0x5A, clientWidth(), clientHeight()) != 1) return;
  const std::u16string path = backupProjectPath();
  if (loadProjectSettingsOnly(path) != 0) return;
  platform::u16ToArray(projectPathBuffer, path);
  pointLastProjectAtSavePoint();
  restoringBackup = true;
  if (projectSettings.easyAssistMode) applyEasyAssistStages();
  else rebuildWaypointMarkers();
  rebuildAllLineBodies();
}

// Every page selector and the tab on its first value, with their buttons selected.
void resetPagesToFirst() {
  ProjectSettings& p = projectSettings;
  p.routePage = 0;
  p.objectsPage = 0;
  p.textsPage = 0;
  p.cameraPage = 0;
  p.opticalFxPage = 0;
  p.toolsPage = 0;
  p.mainTab = 0;
  for (int32_t id : {420, 422, 426, 442, 432, 440}) selectOption(mainWindow, mainControls, id);
  selectOption(mainWindow, mainControls, ctl::FirstMainTab);
}

// The new project of the start screen: mode and settings dialogs, then a fresh project.
void makeNewProjectAtStart() {
  if (chooseNewProjectSettings(clientWidth(), clientHeight()) == 1) {
    resetToNewProject(clientWidth(), clientHeight());
    computeLayout(clientWidth(), clientHeight());
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    layoutControls();
    showModeTabs();
    placeInitialCamera();
    placeSun(1, 0);
    repaintMainWindow();
    mainWindow->fullRepaint = 1;
  }
  rebuildMapLayers();
}

// Opens the project file named in projectPathBuffer far enough to build its map layers. A file
// that is refused here (with its message) is not loaded again afterwards: the start goes on
// with the defaults.
void readChosenSettings(bool rememberPath) {
  const std::u16string path = platform::u16FromArray(projectPathBuffer);
  if (loadProjectSettingsOnly(path) != 0) {
    // A file that cannot be opened at all (the last project moved or deleted) is reported
    // here; the reader reports every other refusal itself. The start never falls back to the
    // defaults without a word.
    if (!platform::fileExists(platform::utf16ToUtf8(path)))
      showMessageBox(textOf(txt::ErrorCouldNotOpenFile), 10, clientWidth(), clientHeight());
    preferences.lastProjectPath[0] = 0;
    projectPathBuffer[0] = 0;
  } else {
    if (rememberPath) platform::u16ToArray(preferences.lastProjectPath, path);
    if (projectSettings.easyAssistMode) applyEasyAssistStages();
    else rebuildWaypointMarkers();
    rebuildAllLineBodies();
  }
  rebuildMapLayers();
}

// Acts on the start screen's choice; returns the choice.
int32_t actOnStartChoice(int32_t choice) {
  switch (choice) {
    case 1:
      makeNewProjectAtStart();
      break;
    case 2:
      rebuildAllLineBodies();
      if (fileDialog(mainWindow, projectPathBuffer, textOf(txt::ProjectFilter), FileDialogOpen, nullptr)) {
        readChosenSettings(true);
      } else {
        rebuildMapLayers();
      }
      break;
    case 4:
      platform::u16ToArray(projectPathBuffer, platform::u16FromArray(preferences.lastProjectPath));
      readChosenSettings(false);
      break;
    default:
      // The start screen ended without an answer: the defaults and the scene's own map layers.
      break;
  }
  return choice;
}

// ---------------------------------------------------------------------------------------------
// 5. Loading the chosen project

void loadChosenProject(int32_t choice) {
  const bool load = choice == 2 || choice == 4 || restoringBackup;
  if (!load) {
    rebuildAllLineBodies();
    placeInitialCamera();
    return;
  }
  hidePreviewWindow();
  const std::u16string path = platform::u16FromArray(projectPathBuffer);
  if (!path.empty() && loadProject(path, restoringBackup ? 1 : 0) == 0) {
    mainWindow->fullRepaint = 1;
    resetPagesToFirst();
    computeLayout(clientWidth(), clientHeight());
    layoutControls();
    showModeTabs();
    recomputeTiming();
    repaintMainWindow();
    drawPlayTimecode();
    rebuildAllLineBodies();
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    flushWindow(mainWindow);
    drawOtherRoutesInFull();
    if (projectSettings.mainTab == 3 || projectSettings.cameraViewOn) {
      evaluateCameraNow();
    } else {
      const ProjectSettings& p = projectSettings;
      setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                          p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
    }
    if (projectSettings.easyAssistMode) applyEasyAssistStages();
    else rebuildWaypointMarkers();
    invalidateView();
    refreshView(0);
    loopState.deferredViewRefresh = 20;
  } else {
    rebuildAllLineBodies();
    placeInitialCamera();
  }
  showPreviewWindow();
}

}  // namespace

void placeInitialCamera() {
  ProjectSettings& p = projectSettings;
  if (p.flatMapMode == 1) {
    rangeCurveFactor = flatMapRangeFactor;
    setViewpointClamped((p.flatMapMaxY - p.flatMapMinY) / 2, (p.flatMapMaxX - p.flatMapMinX) / 2,
                        flatMapStartDistance, 0, 0, 0, true);
  } else {
    rangeCurveFactor = 1;
    setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                        p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
  }
}

// ---------------------------------------------------------------------------------------------
// 6. Shut-down

void endProgram(int code) {
  // A start screen still up (a fatal error during the start-up) is asked to end first: its
  // threads must not outlive the program's statics.
  quitRequested = 1;
  promoStop = 1;
  waitForStartScreenEnd(3000);
  sky::finishDecodingSkyPictures();
  TLV::finishPreparingWaveTransform();
  platform::finishPreparingGlDisplay();
  std::exit(code);
}

void shutDownProgram() {
  mainLoopRunning = 0;
  releaseOverlays();
  delete globeScene;
  globeScene = nullptr;
  freeControlCaptions();
  freeCameraPreviews();
  if (mainWindow) {
    int x = 0, y = 0;
    if (platform::nativeWindowPosition(mainWindow->nativeWindow, x, y)) {
      preferences.mainWindowRect[0] = x;
      preferences.mainWindowRect[1] = y;
    }
  }
  freeControlList(mainControls);
  mainControls = nullptr;
  destroyPreviewWindow();
  destroyGuiWindow(mainWindow);
  std::free(mainBackground);
  mainBackground = nullptr;
  savePreferences();
  endProgram(0);
}

// ---------------------------------------------------------------------------------------------
// 7. trelvanaMain

int trelvanaMain() {
  loopState = LoopState();
  loopState.zoomStopwatchStart = platform::highResolutionTicks();
  loopState.redrawStopwatchStart = loopState.zoomStopwatchStart;
  // The scene graph must not use immutable texture storage (some drivers draw black with it).
  setenv("OSG_GL_TEXTURE_STORAGE", "OFF", 1);
  initViewLock();
  // The adapter probe runs first of all; the start-up then sets the detail level itself
  // before the globe is built.
  detectIntelGraphics();
  const WiringSnapshot defaults = takeWiringSnapshot();
  wireServices();
  checkWiring(defaults);
  // Every window from the start screen on carries the edition's icon.
  installProgramIcon();
  // The Milky Way panorama and the moon maps take long to make and are needed only when the
  // view is built: they are made on a thread of their own meanwhile.
  sky::startDecodingSkyPictures({sky::installationFile("gfx/MilkyWayPanorama8KFlip.jpg")});
  // So is the ocean's wave transform, which the view's ocean needs.
  TLV::startPreparingWaveTransform(TLV::OceanWaveParameters{});
  // And the OpenGL driver, which the 3D view's window loads otherwise.
  platform::startPreparingGlDisplay();
  stageDone("services");

  FontDescription caption;
  caption.height = -11;
  caption.weight = 700;
  std::memcpy(caption.faceName, u"Tahoma", 7 * sizeof(char16_t));
  createGuiFont(captionFont, caption);
  createGuiFont(valueFont, caption);
  FontDescription title = caption;
  title.height = -19;
  title.weight = 400;
  createGuiFont(titleFont, title);
  setFontColour(valueFont, 0xAAA7A8);
  stageDone("fonts");

  readDataFolder();
  // The project, export and image dialogs start in the program's own folders: make sure they
  // exist.
  makeDefaultFolders();
  // A run that was killed could not remove the copy of its project kept for undo.
  removeStaleProjectSnapshots();
  // Nor the temporary file of a crash backup it was writing. A copy that runs now owns the
  // folder's backup (and may be writing one): this copy then leaves both alone.
  if (claimProgramFolder()) removeStaleBackupFiles();
  stageDone("data folder");
  emptyElevationCache();
  openElevationDatabase();
  stageDone("elevation database");

  projectSettings.easyAssistMode = 1;
  projectSettings.frameRate = 25;
  loadSkinSheet();
  initMainWindowArt();
  stageDone("skin");
  loadPreferences();
  activeLanguage = preferences.uiLanguage;
  osg::DisplaySettings::instance()->setNumOfDatabaseThreadsHint(1);
  osg::DisplaySettings::instance()->setNumOfHttpDatabaseThreadsHint(1);
  resetRouteSamplesBuilt();
  programStartTime = platform::millisecondClock();
  systemLanguageId = platform::systemLanguageId();
  catalogueLanguage = preferences.uiLanguage;
  catalogueSystemLanguageId = systemLanguageId;
  stageDone("preferences");

  loadDataBehindStartScreen();
  checkDisplayDepth();
  resetProjectDefaults();
  clampSavedWindowRect();
  quitRequested = 0;
  computeLayout(preferences.mainWindowRect[2], preferences.mainWindowRect[3]);
  stageDone("project defaults");

  startScreenReady = 1;
  int32_t choice = 0;
  while ((choice = startChoice.load()) == 0) platform::sleepMilliseconds(1);
  if (choice == 8) endProgram(0);
  stageDone("start choice");

  openMainWindow();
  makeViewContext();
  offerCrashBackup();
  if (!restoringBackup) actOnStartChoice(choice);
  else rebuildMapLayers();
  updateWindowTitle();
  setStarPointSize(2);
  setMoonScale(5);
  setSunScale(4);
  stageDone("project dialogs");
  loadChosenProject(restoringBackup ? 0 : choice);
  applyWeatherClouds();
  setCloudsVisible(false);
  setCloudUndersideVisible(false);
  stageDone("project shown");

  mainLoopRunning = 1;
  runMainLoop();
  shutDownProgram();
}
