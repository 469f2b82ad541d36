// The writer functions of the output kinds, the single-image save and the camera previews.

#include "video/exporters.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "animation/camera_evaluation.h"
#include "animation/field_evaluation.h"
#include "animation/route_timing.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "video/avi_writers.h"
#include "video/dv_writers.h"
#include "video/export_hooks.h"
#include "video/export_loop.h"
#include "video/export_view.h"
#include "video/ffmpeg_writer.h"
#include "video/image_export.h"

namespace video {
namespace {

std::u16string nameOf(const char16_t* fileName) { return fileName ? std::u16string(fileName) : std::u16string(); }

int32_t runLoop(VideoWriter* writer, const std::u16string& name, const ExportLoopOptions& options) {
  if (!writer) {
    showExportMessage(textNotEnoughMemory, "Error, not enought memory!");
    return 0;
  }
  std::unique_ptr<VideoWriter> owned(writer);
  return exportFrameLoop(*owned, name, options);
}

// The render state of a single picture, as the export sets it.
void beginSingleRender(int16_t* savedTab) {
  *savedTab = projectSettings.mainTab;
  projectSettings.mainTab = 3;
  setExportRenderFlags(1, 1, 1);
}

void endSingleRender(int16_t savedTab) {
  setExportRenderFlags(0, 0, 0);
  projectSettings.mainTab = savedTab;
}

}  // namespace

int32_t exportDvRaw(const char16_t* fileName) {
  ExportLoopOptions options;
  options.dvStereo = true;
  return runLoop(createDvWriter(DvRaw, projectSettings.pixelAspectKind), nameOf(fileName), options);
}

int32_t exportDvAvi(const char16_t* fileName) {
  ExportLoopOptions options;
  options.dvStereo = true;
  const int32_t kind = preferences.videoOutputFormat == AviDvType1 ? AviDvType1 : AviDvType2;
  return runLoop(createDvWriter(kind, projectSettings.pixelAspectKind), nameOf(fileName), options);
}

int32_t exportVfwAvi(const char16_t* fileName) {
  return runLoop(new (std::nothrow) VfwAviWriter, nameOf(fileName), ExportLoopOptions{});
}

int32_t exportDirectShowAvi(const char16_t* fileName) {
  return runLoop(new (std::nothrow) MjpegAviWriter, nameOf(fileName), ExportLoopOptions{});
}

int32_t exportQuickTime(const char16_t* fileName) {
  ExportLoopOptions options;
  options.squareForUnknownAspect = true;
  return runLoop(new (std::nothrow) FfmpegWriter(movieCodecId(preferences.movieCodec),
                                                  movieBitRateOf(preferences.movieBitRate), nullptr, false),
                 nameOf(fileName), options);
}

int32_t exportWmv(const char16_t* fileName) {
  ExportLoopOptions options;
  options.squareForUnknownAspect = true;
  // No Windows Media 9 encoder exists here: FFmpeg's Windows Media Video 8 in ASF, with the
  // bit rate and frame duration of the program's profile.
  return runLoop(new (std::nothrow) FfmpegWriter(wmvCodecId(), wmvBitRateOf(preferences.wmvQuality), "asf", true),
                 nameOf(fileName), options);
}

int32_t exportImageSequence(const char16_t* fileName) {
  std::u16string pattern = nameOf(fileName);
  const int32_t format = applyImageExtension(pattern, preferences.imageFormat, true);
  return runLoop(new (std::nothrow) ImageSequenceWriter(format, preferences.fullFrameImages == 1, preferences.jpegQuality),
                 pattern, ExportLoopOptions{});
}

int32_t exportVideo(const char16_t* fileName) {
  switch (preferences.videoOutputFormat) {
    case DvRaw: return exportDvRaw(fileName);
    case AviVfw: return exportVfwAvi(fileName);
    case AviDirectShow: return exportDirectShowAvi(fileName);
    case QuickTime: return exportQuickTime(fileName);
    case WindowsMedia: return exportWmv(fileName);
    case SingleImages: return exportImageSequence(fileName);
    default: return exportDvAvi(fileName);
  }
}

int32_t saveViewImage(const char16_t* fileName, int32_t format) {
  int16_t savedTab = 0;
  exportHooks.keepEditorPicture();
  beginSingleRender(&savedTab);
  beginExportRender();
  exportHooks.showMainWindow();
  // The picture is the film's frame at the play position whatever tab is open: the whole scene
  // (camera, route lines, objects, texts, overlays at the output size) is set to that frame as
  // the export sets it, not left as the editor's view drew it. This comes after the output
  // quality, whose change puts back the viewpoint the view last drew.
  const int32_t frame = playPosition;
  const double fps = projectSettings.frameRate > 0 ? projectSettings.frameRate : 25.0;
  setAnimationFrame(2 * frame, 0);
  setGlobeSceneTime(frame / fps + sceneTimeOffset);
  const int32_t width = projectSettings.frameWidth, height = projectSettings.frameHeight;
  const bool sizeOk = width > 0 && height > 0 && width <= 16384 && height <= 16384;
  uint8_t* buffer = sizeOk ? static_cast<uint8_t*>(std::calloc(static_cast<size_t>(width) * height, 3)) : nullptr;
  if (!buffer) {
    showExportMessage(textNotEnoughMemory, "Error, not enought memory!");
  } else {
    // Ten renders let the view settle (tiles, fades) before the picture is taken.
    for (int k = 0; k < 10; ++k) {
      exportHooks.renderViewFrame(buffer, width, height, 0, 0, true);
      exportHooks.showMainWindow();
    }
    if (format < Bmp || format > Webp) format = Bmp;
    if (!saveBgrImage(platform::utf16ToUtf8(nameOf(fileName)), buffer, width, height, format, preferences.jpegQuality))
      showExportMessage(textFileNotCreated, "Error, file could not be created!");
    std::free(buffer);
  }
  endExportRender();
  endSingleRender(savedTab);
  return 0;
}

void beginPreviewRender() {
  placeExportView(previewWidth, previewHeight);
  setPreviewWindowShown(false);
  clearHighlights();
}

void renderCameraPointPreview(uint8_t* preview, int32_t mode) {
  if (!preview) return;
  const int16_t savedTab = projectSettings.mainTab;
  const int32_t frame = playPosition;
  uint8_t* buffer = static_cast<uint8_t*>(std::malloc(previewWidth * previewHeight * 3));
  if (buffer) {
    projectSettings.mainTab = 3;
    setExportRenderFlags(1, 1, 1);
    setPixelAspect(1.0f);
    setAnimationFrame(2 * frame, 1);
    const float pointSize = starPointSize();
    setStarPointSize(0.5f);
    const double fps = projectSettings.frameRate > 0 ? projectSettings.frameRate : 25.0;
    const bool wait = mode != 4;
    for (int k = 0; k < 2; ++k) {
      setGlobeSceneTime(frame / fps + sceneTimeOffset);
      exportHooks.renderViewFrame(buffer, previewWidth, previewHeight, 0, 0, wait);
    }
    setStarPointSize(pointSize);
    for (int p = 0; p < previewWidth * previewHeight; ++p) {
      std::memcpy(preview + 4 * p, buffer + 3 * p, 3);
      preview[4 * p + 3] = 255;
    }
  }
  setExportRenderFlags(0, 0, 0);
  std::free(buffer);
  projectSettings.mainTab = savedTab;
}

}  // namespace video
