// The main window's two export commands: writing the film (timing, the settings dialog, the
// file name, the writer of the chosen kind, back to the editor) and saving the camera view as
// one image. The message box, the settings dialog and the editor's view are reached through
// hooks the program sets; the timing, the camera track, the toolkit's save dialog and the scene
// clock are called directly.
#pragma once

#include <cstdint>
#include <string>

namespace video {

struct ExportCommandHooks {
  // Shows a UI text in the themed message box with the information icon and one Ok button.
  void (*showInformation)(int32_t textNumber, const char* englishText);
  // The video output settings dialog on the export fields of the preferences; 0 when confirmed.
  int32_t (*editVideoOutputSettings)();
  // The editor's view after the command: on the Camera tab the camera at the play position,
  // on the other tabs the saved editor viewpoint; then the side panel rebuilt.
  void (*returnToEditor)();
};

extern ExportCommandHooks exportCommandHooks;
void resetExportCommandHooks();

// The export command: with no camera point text 429 and nothing else; otherwise the settings
// dialog and the save dialog (either cancelled ends it), the kind's extension applied and the
// name kept as the last video path, the writer of the kind between the stopped and restarted
// scene clock; the editor's view comes back in every case after the camera check.
void exportVideoCommand();

// The save-image command: the save dialog on the last image path with the image filters; the
// chosen filter gives the format and its extension, the name is kept, the view image saved.
void saveImageCommand();

}  // namespace video
