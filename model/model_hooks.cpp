// Stand-ins for the services of higher layers, used until the program sets the real ones.
#include "model/model_hooks.h"

#include <cstdio>
#include <cstdlib>

#include "platform/hook_registry.h"

namespace {

// Gives every model hook a working default, so project code can call through modelHooks without
// testing for null. Messages go to stderr, questions get a fixed answer and rebuild requests do
// nothing. standIns gathers these functions into one table, which serves both as the initial value
// and as the state that resetModelHooks restores.
int32_t messageBoxToStderr(int32_t textNumber, int32_t flags) {
  std::fprintf(stderr, "[message box %d, flags %d]\n", textNumber, flags);
  return 1;
}
void errorBoxToStderr(int32_t textNumber) {
  std::fprintf(stderr, "[error box %d]\n", textNumber);
}
void exitQuietly(int32_t exitCode) { std::exit(exitCode); }
// Reports that no progress window could be opened.
int32_t noProgress(int32_t) { return -1; }
int32_t ignoreProgress(float) { return 0; }
void ignoreCloseProgress(int32_t) {}
// Zero means cancelled, and the caller's path stays unchanged.
int32_t cancelFileDialog(int32_t, std::u16string&, int32_t) { return 0; }
std::u16string englishText(int32_t textNumber) {
  switch (textNumber) {
    case 25: return u"Error, file could not be created!";
    case 33: return u"Error, the project file is unknown and can not be loaded!";
    case 34: return u"Error, the project file belongs to Pathwick and cannot be loaded!";
    case 39:
      return u"Error, file could not be written! Please make space in your memory on your hard "
             u"drive and try again.";
    // Keeps the %d that stageNameText searches for and replaces.
    case 471: return u"Stage %d";
    // Callers must cope with an empty text for any number not listed.
    default: return u"";
  }
}
void ignoreLanguage(int32_t) {}
void nothing() {}
void ignorePath(const std::u16string&) {}
void ignoreObject(TLV::Object*) {}
int32_t mapConfigUnchanged() { return 0; }
void ignoreSlot(int32_t) {}
void ignoreRef(PoolObjectRef&) {}
int32_t noSceneObjects(int32_t, int32_t, int32_t) { return 0; }

}  // namespace

namespace {
// The stand-ins as one constant, so that the hooks are set before any code of the program runs.
constexpr ModelHooks standIns() {
  // The braces set every entry to null first, so a hook added to ModelHooks also needs a line
  // below, or calling it would jump through a null pointer.
  ModelHooks h{};
  h.showMessageBox = messageBoxToStderr;
  h.showErrorBox = errorBoxToStderr;
  h.exitProgram = exitQuietly;
  h.openProgress = noProgress;
  h.updateProgress = ignoreProgress;
  h.closeProgress = ignoreCloseProgress;
  h.fileDialog = cancelFileDialog;
  h.textOf = englishText;
  h.setUiLanguage = ignoreLanguage;
  h.dropElevationCache = nothing;
  h.applyCloudImage = ignorePath;
  h.applySavedView = nothing;
  h.clearViewInteraction = nothing;
  h.releaseSceneObject = ignoreObject;
  h.forgetRouteObjects = nothing;
  h.mapConfigChanged = mapConfigUnchanged;
  h.detachMapLayers = nothing;
  h.rebuildMapLayers = nothing;
  h.deleteRoute = nothing;
  h.resetWaypointDefaults = nothing;
  h.rebuildAllRouteObjects = nothing;
  h.rebuildAllLineBodies = nothing;
  h.rebuildLineStyleSlot = ignoreSlot;
  h.rebuildWaypointMarkers = nothing;
  h.relinkPoolObjectRef = ignoreRef;
  h.createAllSceneObjects = noSceneObjects;
  h.takeCameraStartState = nothing;
  h.generateCameraTrack = nothing;
  h.recomputeAllTiming = nothing;
  h.clampPlayPosition = nothing;
  h.afterProjectOpened = nothing;
  return h;
}
}  // namespace

// The constexpr initializer makes this constant initialization, so constructors of globals in
// other source files already find usable hooks, whatever their order.
ModelHooks modelHooks = standIns();

// Replaces the whole table, including entries a higher layer has set.
void resetModelHooks() { modelHooks = standIns(); }

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(modelHooks)
