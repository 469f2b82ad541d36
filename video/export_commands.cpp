// The export and save-image commands.

#include "video/export_commands.h"

#include "animation/route_timing.h"
#include "globe/scene_settings.h"
#include "gui/file_dialog.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "model/preferences.h"
#include "model/route_slots.h"
#include "platform/hook_registry.h"
#include "platform/text.h"
#include "video/export_loop.h"
#include "video/exporters.h"
#include "video/image_export.h"
#include "video/video_writer.h"

namespace video {
namespace {

void informationToStderr(int32_t text, const char* english) { showExportMessage(text, english); }
int32_t settingsNotConfirmed() { return 1; }
// The toolkit's save dialog (with its overwrite prompt) over the main window, with the filters
// of a UI text; `path` in and out, `filterIndex` (1-based) in and out or null. True when a name
// was chosen.
bool chooseSaveFile(std::u16string& path, int32_t filterText, int32_t* filterIndex) {
  char16_t buffer[fileDialogPathSize] = {};
  platform::u16ToArray(buffer, fileDialogPathSize, path);
  if (!fileDialog(mainWindow, buffer, textOf(filterText), FileDialogSave, filterIndex)) return false;
  path = platform::u16FromArray(buffer, fileDialogPathSize);
  return true;
}
void nothing() {}

constexpr int32_t textNoRoute = 429;
constexpr int32_t textVideoFilter = 524;
constexpr int32_t textImageFilter = 523;

}  // namespace

ExportCommandHooks exportCommandHooks;

void resetExportCommandHooks() {
  exportCommandHooks = ExportCommandHooks{informationToStderr, settingsNotConfirmed, nothing};
}

namespace {
const bool commandHooksReady = (resetExportCommandHooks(), true);
}  // namespace

void exportVideoCommand() {
  recomputeTiming();
  if (slotPointCount(kSlotCount - 1) <= 0) {
    exportCommandHooks.showInformation(textNoRoute,
                                       "This function is not available, first create the route with at least two waypoints!");
    return;
  }
  if (exportCommandHooks.editVideoOutputSettings() == 0) {
    std::u16string name = platform::u16FromArray(preferences.videosFolder);
    if (chooseSaveFile(name, textVideoFilter, nullptr)) {
      applyOutputExtension(name, preferences.videoOutputFormat);
      if (name.size() >= exportFileNameCapacity) {
        showExportMessage(textFileNotCreated, "Error, file could not be created!");
      } else {
        platform::u16ToArray(preferences.videosFolder, name);
        stopSceneClock();
        exportVideo(name.c_str());
        startSceneClock();
      }
    }
  }
  exportCommandHooks.returnToEditor();
}

void saveImageCommand() {
  std::u16string name = platform::u16FromArray(preferences.imagesFolder);
  int32_t filterIndex = 1;
  if (!chooseSaveFile(name, textImageFilter, &filterIndex)) return;
  const int32_t format = applyImageExtension(name, filterIndex - 1, false);
  if (name.size() >= exportFileNameCapacity) {
    showExportMessage(textFileNotCreated, "Error, file could not be created!");
    return;
  }
  platform::u16ToArray(preferences.imagesFolder, name);
  saveViewImage(name.c_str(), format);
  // The picture was taken from the camera: the view goes back to what the open tab shows.
  exportCommandHooks.returnToEditor();
}

}  // namespace video

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(video::exportCommandHooks)
