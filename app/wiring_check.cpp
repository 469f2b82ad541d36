// The start-up check of the wiring: every hook table and hook pointer of the program, listed
// once, is copied before wireServices runs; a pointer that wireServices left as it was is
// reported unless the short list below says why it keeps its default.
#include "app/wiring_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "animation/scene_objects.h"
#include "catalogues/catalogue_hooks.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/place_search.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialogs.h"
#include "dialogs/gallery_drag.h"
#include "dialogs/map_base_dialog.h"
#include "dialogs/map_own_dialog.h"
#include "dialogs/map_own_file_dialog.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/object_selection_preview.h"
#include "dialogs/start_screen.h"
#include "globe/editor_view.h"
#include "globe/globe_hooks.h"
#include "globe/view_picks.h"
#include "gui/drag_interactions.h"
#include "gui/pickers.h"
#include "gui/toolkit.h"
#include "gui/value_format.h"
#include "mainwindow/camera_strip.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/overview_map.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps_hooks.h"
#include "model/model.h"
#include "routes/gps_import.h"
#include "routes/gps_route_import.h"
#include "routes/route_editing.h"
#include "routes/view_picking.h"
#include "video/export_commands.h"
#include "video/export_hooks.h"
#include "video/video_writer.h"

namespace {

struct KeptHook {
  const char* name;
  size_t offset;
  const char* reason;
};

// Hooks that keep what they hold, each with its reason: (global, byte offset).
const KeptHook keptHooks[] = {
    // Defaults that are the real services: their own layer reaches the service itself.
    {"fieldHooks", offsetof(FieldHooks, milliseconds), "the program's one millisecond clock"},
    {"video::exportHooks", offsetof(video::ExportHooks, renderViewFrame),
     "the globe's render; the export's tests draw numbered fields through it"},
    {"dialogLinks", offsetof(DialogLinks, expertModeAvailable),
     "points at the edition's own flag, which the edition's program selects before wiring"},
    {"catalogueNoticeHook", 0,
     "notes for the developer (a pack library or object list skipped) go to stderr"},
};

bool kept(const std::string& name, size_t offset) {
  for (const KeptHook& k : keptHooks)
    if (name == k.name && offset == k.offset) return true;
  return false;
}

}  // namespace

#define WATCH(global) HookTable{#global, &(global), sizeof(global)}

std::vector<HookTable> hookTables() {
  return {
      WATCH(modelHooks), WATCH(undoHooks), WATCH(fieldHooks),
      WATCH(cameraViewHooks), WATCH(sceneObjectHooks), WATCH(routeEditingHooks),
      WATCH(editorViewLinks), WATCH(viewPickHooks), WATCH(viewDragHooks),
      WATCH(mainWindowLinks), WATCH(mainControlCallbacks), WATCH(cameraStripServices),
      WATCH(dialogLinks), WATCH(selectionDialogLinks),
      WATCH(windowHostLinks), WATCH(video::exportHooks),
      WATCH(video::exportCommandHooks), WATCH(video::showExportMessage),
      WATCH(video::showExportErrorBox), WATCH(globe_hooks::readCameraTrack),
      WATCH(globe_hooks::clearCameraFocusFromTrack),
      WATCH(globe_hooks::sceneObjectNodes), WATCH(globe_hooks::deleteSceneObject),
      WATCH(globe_hooks::clearObjectCaches), WATCH(globe_hooks::applyRouteLineLook),
      WATCH(globe_hooks::fieldsPlayed), WATCH(globe_hooks::reportProblem),
      WATCH(gpsWarningHook), WATCH(gpsLimitWarningHook), WATCH(gpsImportDialogHook), WATCH(previewWarningHook),
      WATCH(placeSearchProgressHook), WATCH(catalogueErrorBoxHook),
      WATCH(catalogueNoticeHook), WATCH(mapsReportProblem), WATCH(mapsShowMessageText),
      WATCH(mapsAskYesNo), WATCH(mapsOpenProgress), WATCH(mapsUpdateProgress),
      WATCH(mapsCloseProgress), WATCH(mapsRenderView), WATCH(mapsAdaptMapDialog),
      WATCH(mapsViewContextKind), WATCH(mapsBlitPreviewRow), WATCH(mapsDialogDetachLayers),
      WATCH(frameRateSource), WATCH(coordinateFormatSource), WATCH(lastProjectPathSource),
      WATCH(projectModifiedSource), WATCH(setMainWindowTitle), WATCH(overviewFlyTo),
  };
}

WiringSnapshot takeWiringSnapshot() {
  WiringSnapshot snapshot;
  for (const HookTable& t : hookTables()) {
    const auto* bytes = static_cast<const uint8_t*>(t.address);
    snapshot.tables.push_back(t);
    snapshot.bytes.emplace_back(bytes, bytes + t.size);
  }
  return snapshot;
}

std::vector<std::string> hooksLeftUnset(const WiringSnapshot& before) {
  std::vector<std::string> unset;
  for (size_t i = 0; i < before.tables.size(); ++i) {
    const HookTable& t = before.tables[i];
    const auto* now = static_cast<const uint8_t*>(t.address);
    for (size_t offset = 0; offset + sizeof(void*) <= t.size; offset += sizeof(void*)) {
      if (std::memcmp(now + offset, before.bytes[i].data() + offset, sizeof(void*)) != 0) continue;
      if (!kept(t.name, offset)) unset.push_back(std::string(t.name) + " +" + std::to_string(offset));
    }
  }
  return unset;
}

void checkWiring(const WiringSnapshot& before) {
  const std::vector<std::string> unset = hooksLeftUnset(before);
  for (const std::string& hook : unset)
    std::fprintf(stderr, "trelvana: hook %s (byte offset) was left at its default by the wiring\n",
                 hook.c_str());
#ifndef NDEBUG
  if (!unset.empty()) std::abort();
#endif
}
