// The whole-project and whole-program commands of the top and bottom bars: project settings,
// maps, export, Expert mode, new, open, save, save as, exit, view image, program settings,
// help and undo.
#include <cstdint>
#include <cstring>
#include <string>

#include "animation/animation.h"
#include "app/app.h"
#include "app/new_project.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "catalogues/catalogue_hooks.h"
#include "globe/editor_view.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"
#include "gui/text_format.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "model/model.h"
#include "model/undo_actions.h"
#include "platform/folders.h"
#include "video/export_commands.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

// Asks a question that may be answered once and for all with "Do not show again"; true for Yes.
bool confirmed(uint32_t questionBit, int32_t textNumber) {
  // A question already waived counts as Yes and no box is opened, so a caller can't tell a
  // remembered answer from a fresh one.
  if (preferences.suppressedQuestions & questionBit) return true;
  const int32_t answer = showMessageBox(textOf(textNumber), 218, areaWidth(), areaHeight());
  // Answer 9 is a Yes that also sets the question's bit, so the same command goes ahead unasked
  // next time. Answer 1 is a Yes for this once, and other answers return false without being
  // remembered.
  if (answer == 9) preferences.suppressedQuestions |= questionBit;
  return answer == 1 || answer == 9;
}

// Goes back to the viewpoint stored with the project, not to the one on screen. It is the globe
// counterpart of viewMapCentre.
void showSavedEditorView() {
  const ProjectSettings& p = projectSettings;
  setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                      p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
}

// rangeCurveFactor is shared state that outlives this call. A switch back to the globe must set it
// to 1 again, as mapsCommand and newProjectCommand do in their other branch.
void viewMapCentre() {
  constexpr double flatMapRangeFactor = 60.7405775641;
  constexpr double flatMapStartDistance = 294243.9305902387;
  const ProjectSettings& p = projectSettings;
  rangeCurveFactor = flatMapRangeFactor;
  setViewpointClamped((p.flatMapMaxY - p.flatMapMinY) / 2, (p.flatMapMaxX - p.flatMapMinX) / 2,
                      flatMapStartDistance, 0, 0, 0, true);
}

void projectSettingsCommand() {
  ProjectSettings& p = projectSettings;
  // The dialog works directly on projectSettings, so the frame format is copied first and can be
  // put back if the dialog ends with a nonzero result.
  const int32_t aspect = p.pixelAspectKind, width = p.frameWidth, height = p.frameHeight;
  const double rate = p.frameRate;
  if (editProjectSettings(projectSettings, 0, areaWidth(), areaHeight()) != 0) {
    p.pixelAspectKind = aspect;
    p.frameRate = rate;
    p.frameWidth = width;
    p.frameHeight = height;
    return;
  }
  // The new settings can change the frame rate and frame size, so the route samples are marked for
  // rebuilding and the time bar, time code and timing are brought up to date before the view is
  // drawn again.
  projectModified = 1;
  resetRouteSamplesBuilt();
  redrawTimeBar();
  drawPlayTimecode();
  recomputeTiming();
  invalidateView();
  refreshView(0);
}

void mapsCommand() {
  ProjectSettings& p = projectSettings;
  // Remembered from before the dialog, because the relief step below acts on the change from off
  // to on, not on relief that was already on.
  const uint8_t reliefBefore = p.mountainsOn;
  const int32_t result = mapsDialog(0, areaWidth(), areaHeight());
  double v[6];
  // The viewpoint is read before the layers are detached and set again once they are rebuilt, so
  // replacing the maps leaves the camera where it was. This happens whatever the dialog returned.
  getViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5]);
  detachMapLayers();
  rebuildMapLayers();
  setViewpointClamped(v[0], v[1], v[2], v[3], v[4], v[5], true);
  // Bit 0x4 of the result is what marks the project as modified here and drops the camera previews
  // and the ground cache. Without it the layers are still rebuilt, but the project's modified
  // state is left alone.
  if (result & 0x4) {
    freeCameraPreviews();
    invalidateGroundCache();
    projectModified = 1;
  }
  if (p.flatMapMode == 1) {
    // On a flat map this replaces the viewpoint restored above with the map's own starting view.
    viewMapCentre();
  } else {
    rangeCurveFactor = 1;
    if (reliefBefore != 1 && p.mountainsOn == 1) {
      for (int32_t slot = 0; slot < 50; ++slot) {
        // Turning relief on moves used line styles of body kind 0 from shape 0 to shape 2 and
        // rebuilds each changed slot. Styles with another shape or kind keep their look, and
        // turning relief off does not change them back.
        if (p.lineStyleUsed[slot] && p.lineStyleBodyKind[slot] == 0 &&
            p.lineStyleBody[slot].shape == 0) {
          p.lineStyleBody[slot].shape = 2;
          rebuildLineStyleSlot(slot);
        }
      }
    }
  }
  refreshSidePanel();
}

void expertModeCommand() {
  if (!confirmed(kAskExpertMode, 981)) return;
  ProjectSettings& p = projectSettings;
  // The easy stages are applied and the camera track is generated while easyAssistMode is still
  // set. The flag is cleared after that, and the stage data is then copied into the ordinary route
  // stages.
  applyEasyAssistStages();
  generateCameraTrack();
  p.easyAssistMode = 0;
  const EasyAssistStages& easy = p.easyAssistStages;
  RouteStages& stages = p.routeStages;
  // At least one stage is kept even if the stored count is zero, and at most 50 are taken over.
  // They go into route 0.
  const int32_t count = std::clamp<int32_t>(easy.easyStageCount, 1, 50);
  stages.stageCount[0] = static_cast<int16_t>(count);
  stages.stageCurrent[0] = easy.easyStageCurrent;
  for (int32_t s = 0; s < count; ++s) {
    stages.stageDuration[0][s] = easy.easyStageDuration[s];
    stages.stageFirstPoint[0][s] = easy.easyStageFirstPoint[s];
    char16_t name[32];
    // Stage names are numbered from 1 while the arrays count from 0, so index 0 is given the
    // number 1.
    formatText(name, 32, textOf(txt::StageFormat), s + 1);
    std::memcpy(stages.stageName[0][s], name, sizeof name);
  }
  // The entries after the last stage repeat its end boundary. With 3 stages, entries 3 to 200 all
  // receive easyStageFirstPoint[3], so no stale start index remains behind the stages in use.
  for (int32_t s = count; s <= 200; ++s) stages.stageFirstPoint[0][s] = easy.easyStageFirstPoint[count];
  const int32_t slot = p.currentSlot;
  if (slot >= 0 && slot < 10) {
    for (int32_t i = 0; i < slotPointCount(slot); ++i) {
      Waypoint* point = waypoints[slot][i];
      // A point that carries an object of kind 1 or a stopover text is made an explicit stopover.
      // Points with neither keep the flag they had.
      if (point && (point->stopoverObjectKind == 1 || point->stopoverTextOn)) point->stopover = 1;
    }
  }
  rebuildWaypointMarkers();
  // Undo steps recorded in the easy mode would not fit the converted project, so the history is
  // emptied.
  pushUndo(undo::ClearHistory);
  showModeTabs();
  layoutControls();
  repaintMainWindow();
  invalidateView();
  refreshView(0);
}

}  // namespace

void resetToNewProject(int32_t width, int32_t height) {
  ProjectSettings& p = projectSettings;
  // These values were chosen in the dialogs before this call, and resetProjectDefaults would
  // overwrite them. They are held in locals and written back once the defaults are in place.
  const int32_t aspect = p.pixelAspectKind, order = p.fieldOrder;
  const double rate = p.frameRate;
  const int32_t frameWidth = p.frameWidth, frameHeight = p.frameHeight;
  const int16_t flat = p.flatMapMode;
  const uint8_t easy = p.easyAssistMode;
  const int32_t stagesOnWaypoints = p.stageEndsOnWaypoints;

  projectModified = 1;
  deleteBackupProject();
  pushUndo(undo::ClearHistory);
  resetRouteSamplesBuilt();
  clearProjectScene();
  freeAllWaypoints();
  deleteAllRoutes();
  freeCameraPreviews();
  clearWaypointTable();
  clearFreeObjectsAndTexts();
  resetWaypointDefaults();
  resetProjectDefaults();
  rebuildAllLineBodies();

  slotBeforeCameraTab = 0;
  p.routePage = p.objectsPage = p.textsPage = p.cameraPage = p.opticalFxPage = 0;
  p.toolsPage = 0;
  p.mainTab = 0;
  // The page fields above were set to 0 directly, so the matching option buttons are selected here
  // to make the tabs show the same pages.
  for (int32_t id : {420, 422, 426, 442, 432, 440, 410}) selectOption(mainWindow, mainControls, id);

  p.pixelAspectKind = aspect;
  p.fieldOrder = order;
  p.frameRate = rate;
  p.frameWidth = frameWidth;
  p.frameHeight = frameHeight;
  setFlatMapMode(flat);
  p.easyAssistMode = easy;
  p.stageEndsOnWaypoints = stagesOnWaypoints;
  // A play position outside the film (a negative one too) goes to its end.
  const int32_t length = animationLength();
  if (playPosition < 0 || playPosition > length) playPosition = length;
  drawPlayTimecode();
  if (p.flatMapMode == 1) mapsDialog(0, width, height);

  mainWindow->fullRepaint = 1;
  // The next project dialog starts in the folder of the last project.
  std::u16string last = platform::u16FromArray(preferences.lastProjectPath);
  // Cuts the path after its last separator, of either kind: "/films/alps/trip.x" becomes
  // "/films/alps/". A path without a separator becomes empty.
  const size_t cut = last.find_last_of(u"/\\");
  last = cut == std::u16string::npos ? std::u16string() : last.substr(0, cut + 1);
  platform::u16ToArray(preferences.lastProjectPath, last);
  updateWindowTitle();

  // A flat map has no relief. The layers are left detached on return, so the caller has to run
  // rebuildMapLayers, as newProjectCommand does straight afterwards.
  if (p.flatMapMode == 1) p.mountainsOn = 0;
  detachMapLayers();
}

void rebuildAfterProjectRead() {
  // Either branch works from the project data now in memory, so this must run after reading has
  // finished. The manipulator mode comes from the preferences, not from the project.
  if (projectSettings.easyAssistMode) applyEasyAssistStages();
  else rebuildWaypointMarkers();
  rebuildAllLineBodies();
  setManipulatorMode(preferences.previewQuality);
}

// Returns 1 when both dialogs were accepted and 0 otherwise. The two dialogs report differently:
// the mode choice succeeds with 1, the settings dialog with 0.
int32_t chooseNewProjectSettings(int32_t width, int32_t height) {
  ProjectSettings& p = projectSettings;
  const uint8_t easy = p.easyAssistMode;
  const int16_t flat = p.flatMapMode;
  if (selectProjectMode(width, height) != 1) return 0;
  if (editProjectSettings(p, 1, width, height) == 0) return 1;
  // The mode was already switched by the first dialog, so leaving the second one puts both mode
  // flags back for the project that stays open.
  p.easyAssistMode = easy;
  p.flatMapMode = flat;
  return 0;
}

namespace {

void newProjectCommand() {
  if (!confirmed(kAskNewProject, 413)) return;
  if (chooseNewProjectSettings(areaWidth(), areaHeight()) != 1) {
    // The dialogs drew the window behind them with the mode being chosen; the open project
    // keeps its own mode, so its tab bar and panel are laid out and drawn again.
    computeLayout(areaWidth(), areaHeight());
    placeView(viewX, viewY, viewWidth, viewHeight, 0);
    layoutControls();
    showModeTabs();
    repaintMainWindow();
    mainWindow->fullRepaint = 1;
    return;
  }
  ProjectSettings& p = projectSettings;
  // The order matters: the reset detaches the map layers, rebuildMapLayers creates them for the
  // new mode, and the layout then follows that mode's tabs and panel.
  resetToNewProject(areaWidth(), areaHeight());
  rebuildMapLayers();
  computeLayout(areaWidth(), areaHeight());
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  layoutControls();
  showModeTabs();
  if (p.easyAssistMode) p.global3DObjectSize = 150;
  // These values replace the defaults just set by the reset, so they have to come after it. The
  // globe branch sets the range factor back to 1, which a flat project opened earlier may have
  // left at about 60.74.
  if (p.flatMapMode == 1) {
    p.atmosphereOn = 0;
    viewMapCentre();
    p.extraMapFadeMode[0] = 0;
    p.zoomCorrection = 500;
    p.globalImageObjectSize = 10;
    p.globalTextObjectSize = 100;
  } else {
    rangeCurveFactor = 1;
    showSavedEditorView();
  }
  placeSun(1, 0);
  setManipulatorMode(preferences.previewQuality);
  repaintMainWindow();
  mainWindow->fullRepaint = 1;
}

void openProjectCommand() {
  if (!confirmed(kAskLoadProject, 412)) return;
  // The load has emptied the undo history and left the project unmodified: a project just
  // opened has nothing to save.
  if (openProject() == 0) updateWindowTitle();
  // This also runs when openProject returned nonzero, and then rebuilds from whatever project is
  // in memory. The title changes only on a result of 0.
  rebuildAfterProjectRead();
}

void programSettingsCommand() {
  // The old quality is kept for comparison, so that the manipulator mode is set again only when
  // the user really changed it.
  const int32_t quality = preferences.previewQuality;
  const int32_t result = editProgramSettings(preferences, areaWidth(), areaHeight());
  releaseOverlays();
  // Confirmed settings are kept at once, not only at a normal exit.
  if (result == 0 || result == 2) writePreferences();
  if (result == 0) {
    if (preferences.previewQuality != quality) setManipulatorMode(preferences.previewQuality);
  } else if (result == 2) {
    // Result 2 stands for confirmed settings that need the window's texts replaced, so it is saved
    // like result 0 and then goes through the language switch.
    switchUiLanguage(preferences.uiLanguage);
  }
}

void helpCommand() {
  // The manual is opened by the desktop's opener with the path as one argument: no shell sees it.
  platform::startDetached({"xdg-open", platform::utf16ToUtf8(helpFilePath())});
}

}  // namespace

void switchUiLanguage(int32_t language) {
  activeLanguage = language;
  // Country, region and object names follow the window's language too.
  catalogueLanguage = language;
  updateWindowTitle();
  // The old captions are released before new ones are set, and the repaint comes last so that it
  // draws the new texts.
  freeControlCaptions();
  setControlCaptions();
  setOwnControlCaptions();
  repaintMainWindow();
}

// Languages without a manual of their own fall back to the English one. The file is expected in
// the folder of the executable, not in the working directory.
std::u16string helpFilePath() {
  std::u16string name;
  switch (effectiveLanguage()) {
    case UiLanguage::German: name = u"Trelvana 15_GE.pdf"; break;
    case UiLanguage::French: name = u"Trelvana 15_FR.pdf"; break;
    case UiLanguage::Italian: name = u"Trelvana 15_IT.pdf"; break;
    default: name = u"Trelvana 15_EN.pdf"; break;
  }
  return platform::utf8ToUtf16(platform::executableFolder()) + u"/" + name;
}

bool onProjectCommand(int32_t kind, int32_t id) {
  // Returning false leaves the event to other handlers. Ids handled below return true even if the
  // user cancels the command, since the control was still recognised.
  if (kind != Button) return false;
  switch (id) {
    case 407: projectSettingsCommand(); return true;
    case 408: mapsCommand(); return true;
    case 416: video::exportVideoCommand(); return true;
    case 417: expertModeCommand(); return true;
    case 450: newProjectCommand(); return true;
    case 451: openProjectCommand(); return true;
    case 452: saveProject(); updateWindowTitle(); return true;
    case 453: saveProjectAs(); updateWindowTitle(); return true;
    case 457: askToQuit(); return true;
    case 458: video::saveImageCommand(); return true;
    case 461: programSettingsCommand(); return true;
    case 462: helpCommand(); return true;
    case 464: undoCommand(); return true;
    default: return false;
  }
}
