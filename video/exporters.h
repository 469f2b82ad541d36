// The writer functions of the output kinds, each running the export frame loop; the export
// command's writer choice; the single-image save; and the camera-point previews.
#pragma once

#include <cstdint>
#include <string>

namespace video {

// Each writes the film into the named file (UTF-16, NUL-terminated), reports its own failures
// to the user and returns 0.
int32_t exportDvRaw(const char16_t* fileName);
int32_t exportDvAvi(const char16_t* fileName);
int32_t exportVfwAvi(const char16_t* fileName);
int32_t exportDirectShowAvi(const char16_t* fileName);
int32_t exportQuickTime(const char16_t* fileName);
int32_t exportWmv(const char16_t* fileName);
int32_t exportImageSequence(const char16_t* fileName);

// Runs the writer of preferences.videoOutputFormat (an unknown kind: exportDvAvi).
int32_t exportVideo(const char16_t* fileName);

// Saves the current camera view at the output size as one image of an ImageFileFormat
// (an unknown value: BMP); reports a failed save (text 25) and returns 0.
int32_t saveViewImage(const char16_t* fileName, int32_t format);

// Camera-point previews: 160 x 90 pixels of blue, green, red, 255, rows from the top.
constexpr int32_t previewWidth = 160, previewHeight = 90;
// Switches the view to preview rendering (160 x 90, hidden window, no highlights); end the
// bracket with endExportRender.
void beginPreviewRender();
// Renders the camera view at playPosition into `preview`; mode 4 does not wait for tiles.
void renderCameraPointPreview(uint8_t* preview, int32_t mode);

}  // namespace video
