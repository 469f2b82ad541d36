// The export frame loop and the helpers every writer shares.

#include "video/export_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <system_error>

#include "animation/field_evaluation.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "video/dv_writers.h"
#include "video/export_hooks.h"
#include "video/export_view.h"

namespace video {

char16_t exportFileName[exportFileNameCapacity];
bool overlapFrameWriting = true;

bool setExportFileName(const std::u16string& name) {
  if (name.size() >= static_cast<size_t>(exportFileNameCapacity)) return false;
  std::memcpy(exportFileName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  return true;
}

void ensureExtension(std::u16string& name, const char16_t* ext) {
  const std::u16string e(ext);
  const size_t n = e.size();
  if (name.size() >= n && name[name.size() - n] == u'.') {
    bool same = true;
    for (size_t k = 1; k < n && same; ++k) {
      char16_t c = name[name.size() - n + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      same = c == e[k];
    }
    if (same) {
      name.replace(name.size() - n, n, e);
      return;
    }
  }
  name += e;
}

void ensureDvExtension(std::u16string& name) { ensureExtension(name, u".dv"); }
void ensureAviExtension(std::u16string& name) { ensureExtension(name, u".avi"); }
void ensureMovExtension(std::u16string& name) { ensureExtension(name, u".mov"); }
void ensureWmvExtension(std::u16string& name) { ensureExtension(name, u".wmv"); }
void ensureBmpExtension(std::u16string& name) { ensureExtension(name, u".bmp"); }
void ensureJpgExtension(std::u16string& name) { ensureExtension(name, u".jpg"); }
void ensurePngExtension(std::u16string& name) { ensureExtension(name, u".png"); }
void ensurePpmExtension(std::u16string& name) { ensureExtension(name, u".ppm"); }
void ensureTgaExtension(std::u16string& name) { ensureExtension(name, u".tga"); }
void ensureTifExtension(std::u16string& name) { ensureExtension(name, u".tif"); }
void ensureWebpExtension(std::u16string& name) { ensureExtension(name, u".webp"); }

void applyOutputExtension(std::u16string& name, int32_t videoOutputFormat) {
  switch (videoOutputFormat) {
    case DvRaw: ensureDvExtension(name); break;
    case AviDvType1:
    case AviDvType2:
    case AviVfw:
    case AviDirectShow: ensureAviExtension(name); break;
    case QuickTime: ensureMovExtension(name); break;
    case WindowsMedia: ensureWmvExtension(name); break;
    default: break;
  }
}

std::u16string numberedFrameFileName(const std::u16string& name, int32_t number) {
  const size_t dot = name.rfind(u'.');
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05d", number);
  std::u16string numbered = dot == std::u16string::npos ? name : name.substr(0, dot);
  numbered += u'_';
  for (const char* d = digits; *d; ++d) numbered += static_cast<char16_t>(*d);
  if (dot != std::u16string::npos) numbered += name.substr(dot);
  if (!setExportFileName(numbered)) exportFileName[0] = 0;
  return numbered;
}

int32_t aviErrorText(int32_t result, const char** english) {
  static const struct {
    int32_t result;
    int32_t text;
    const char* english;
  } table[] = {
      {avierrOk, 703, "Success"},
      {avierrBadFormat, 704, "The file is not in AVI format or is corrupted!"},
      {avierrMemory, 705, "Not enough memory to process the AVI file!"},
      {avierrFileRead, 706, "Error while reading the AVI file!"},
      {avierrFileOpen, 707, "Error while opening the AVI file!"},
      {regdbClassNotRegistered, 708, "System error, the class to process the AVI file was not found in the registry!"},
      {avierrReadOnly, 709, "The AVI file is write protected!"},
      {avierrNoCompressor, 710, "AVIERR_NOCOMPRESSOR: a suitable compressor could not be found"},
      {avierrUnsupported, 711, "AVIERR_UNSUPPORTED: compression is not supported for this type of data"},
      {avierrInternal, 712, "AVIERR_INTERNAL: internal error"},
      {avierrBadFlags, 713, "AVIERR_BADFLAGS"},
      {avierrBadParam, 714, "AVIERR_BADPARAM"},
      {avierrBadSize, 715, "AVIERR_BADSIZE"},
      {avierrBadHandle, 716, "AVIERR_BADHANDLE"},
      {avierrFileWrite, 717, "Error while writing the AVI file!"},
      {avierrCompressor, 718, "AVIERR_COMPRESSOR"},
      {avierrNoData, 719, "AVIERR_NODATA: data with the requested chunk identifier does not exist"},
      {avierrBufferTooSmall, 720, "AVIERR_BUFFERTOOSMALL"},
      {avierrCantCompress, 721, "AVIERR_CANTCOMPRESS"},
      {avierrUserAbort, 722, "AVIERR_USERABORT"},
      {avierrError, 723, "AVIERR_ERROR"},
  };
  for (const auto& row : table) {
    if (row.result == result) {
      if (english) *english = row.english;
      return row.text;
    }
  }
  if (english) *english = "unknown avi result code";
  return 724;
}

bool pixelAspectFactor(int32_t pixelAspectKind, float* factor) {
  uint32_t hdvBits = 0x3F3FFFFF;  // the float just below 0.75
  float hdv;
  std::memcpy(&hdv, &hdvBits, sizeof hdv);
  const float factors[] = {1.0f, 0.9375f, 0.703125f, 1.125f, 0.84375f, hdv};
  if (pixelAspectKind < 0 || pixelAspectKind > 5) return false;
  *factor = factors[pixelAspectKind];
  return true;
}

void deinterlaceBlend(uint8_t* frame, int32_t width, int32_t height) {
  deinterlaceBlend(frame, width, height, preferences.deinterlaceThreshold, preferences.deinterlaceStrength);
}

void deinterlaceBlend(uint8_t* frame, int32_t width, int32_t height, int16_t threshold, int16_t strength) {
  if (!frame || width <= 0 || height < 3) return;
  const size_t row = static_cast<size_t>(width) * 3;
  const int32_t t = threshold, s = strength;
  auto largestDifference = [](const uint8_t* p, const uint8_t* q) {
    int32_t d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - q[c]));
    return d;
  };
  for (int32_t r = 0; r + 2 < height; ++r) {
    uint8_t* a = frame + row * static_cast<size_t>(r);
    uint8_t* m = a + row;
    uint8_t* c = m + row;
    for (int32_t x = 0; x < width; ++x, a += 3, m += 3, c += 3) {
      // Both decisions use the pixels as they were before this step.
      const uint8_t oa[3] = {a[0], a[1], a[2]}, oc[3] = {c[0], c[1], c[2]};
      const bool blendA = largestDifference(oa, m) >= t, blendC = largestDifference(oc, m) >= t;
      for (int k = 0; k < 3; ++k) {
        if (blendA) a[k] = static_cast<uint8_t>(((200 - s) * oa[k] + s * m[k]) / 200);
        if (blendC) c[k] = static_cast<uint8_t>(((200 - s) * oc[k] + s * m[k]) / 200);
      }
    }
  }
}

void beginExportRender() {
  setViewQuality(preferences.outputQuality);
  placeExportView(projectSettings.frameWidth, projectSettings.frameHeight);
  setPreviewWindowShown(false);
  clearHighlights();
}

void endExportRender() {
  setViewQuality(preferences.previewQuality);
  placeEditorView();
  setPixelAspect(1.0f);
  highlightCurrentRoute();
  restartObjectAnimations();
  setPreviewWindowShown(true);
}

namespace {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

PixelBuffer allocatePixels(size_t bytes) { return PixelBuffer(static_cast<uint8_t*>(std::malloc(bytes))); }

// What one frame is rendered into: the view's picture and, for side-by-side stereo, the frame
// both eyes are packed into (cleared once).
struct FrameBuffers {
  PixelBuffer render, stereo;
};

// Both buffers or, when either cannot be had, none.
FrameBuffers allocateFrameBuffers(size_t frameBytes, size_t outputBytes, bool sideBySide) {
  FrameBuffers b;
  if (sideBySide) {
    b.stereo = allocatePixels(outputBytes);
    if (!b.stereo) return b;
    std::memset(b.stereo.get(), 0, outputBytes);
  }
  b.render = allocatePixels(frameBytes);
  if (!b.render) b.stereo.reset();
  return b;
}

// Renders the field index i (and, interlaced, i + 1) of one frame into `buffer`.
void renderFrameFields(uint8_t* buffer, int32_t width, int32_t height, int32_t field) {
  const double fps = projectSettings.frameRate;
  auto setField = [&](int32_t f) {
    setAnimationFrame(f, 0);
    setGlobeSceneTime(f / (fps * 2.0) + sceneTimeOffset);
  };
  const int32_t order = projectSettings.fieldOrder;
  setField(field);
  // The second render without waiting settles what the first one placed; where it would draw
  // the same picture again it is left out.
  auto settle = [&](int32_t mode, int32_t parity) {
    if (!settlingRenderRepeats(buffer, width, height, mode, parity))
      exportHooks.renderViewFrame(buffer, width, height, mode, parity, false);
  };
  if (order == Progressive) {
    exportHooks.renderViewFrame(buffer, width, height, 0, 0, true);
    settle(0, 0);
    return;
  }
  const int32_t first = order == UpperFieldFirst ? 2 : 1, second = first == 1 ? 2 : 1;
  exportHooks.renderViewFrame(buffer, width, height, first, 1, true);
  settle(first, 1);
  setField(field + 1);
  exportHooks.renderViewFrame(buffer, width, height, second, 0, true);
}

// Puts one eye's picture into the stereo frame: full width into its half of a double-width
// row, or squeezed to half width (pairs averaged) into its half of a normal row.
void packEye(const uint8_t* render, uint8_t* stereo, int32_t width, int32_t height, int16_t mode, int32_t eye) {
  const size_t row = static_cast<size_t>(width) * 3;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* src = render + row * static_cast<size_t>(y);
    if (mode == SideBySideFull) {
      std::memcpy(stereo + 2 * row * static_cast<size_t>(y) + (eye ? row : 0), src, row);
      continue;
    }
    const int32_t half = width / 2;
    uint8_t* dst = stereo + row * static_cast<size_t>(y) + static_cast<size_t>(eye ? half : 0) * 3;
    for (int32_t k = 0; k < half; ++k)
      for (int c = 0; c < 3; ++c) dst[3 * k + c] = static_cast<uint8_t>((src[6 * k + c] + src[6 * k + 3 + c]) / 2);
    // An odd width leaves one column after the right half; it repeats that half's last pixel.
    if (eye && (width & 1) && half > 0) std::memcpy(dst + 3 * half, dst + 3 * (half - 1), 3);
  }
}

}  // namespace

int32_t exportFrameLoop(VideoWriter& writer, const std::u16string& fileName, const ExportLoopOptions& options) {
  const int16_t savedTab = projectSettings.mainTab;
  reportedStopWaypoint = -1;
  if (options.dvStereo) preferences.stereoMode = dvStereoMode(preferences.stereoMode);
  const int16_t stereo = preferences.stereoMode;
  const bool sideBySide = stereo == SideBySideHalf || stereo == SideBySideFull;
  const int32_t width = projectSettings.frameWidth, height = projectSettings.frameHeight;
  const int32_t outWidth = stereo == SideBySideFull ? 2 * width : width;

  // Step 2: buffers. Sizes beyond any real output are refused like a failed allocation. A
  // second set lets the writer take one frame while the next renders into the other; without
  // memory for it every frame is written before the next one renders.
  const bool sizeOk = width > 0 && height > 0 && width <= 16384 && height <= 16384;
  const size_t frameBytes = sizeOk ? static_cast<size_t>(width) * static_cast<size_t>(height) * 3 : 0;
  const size_t outputBytes = stereo == SideBySideFull ? 2 * frameBytes : frameBytes;
  FrameBuffers buffers[2];
  if (sizeOk) buffers[0] = allocateFrameBuffers(frameBytes, outputBytes, sideBySide);
  if (!buffers[0].render) {
    showExportMessage(textNotEnoughMemory, "Error, not enought memory!");
    return 0;
  }
  if (overlapFrameWriting) buffers[1] = allocateFrameBuffers(frameBytes, outputBytes, sideBySide);
  const int bufferSets = buffers[1].render ? 2 : 1;

  // Step 3: the output. A name that does not fit is refused before anything is written.
  const int32_t frames = animationLength();
  if (!setExportFileName(fileName)) {
    showExportMessage(textFileNotCreated, "Error, file could not be created!");
    return 0;
  }
  if (!writer.open(fileName, outWidth, height, projectSettings.frameRate)) {
    reportWriterFailure(writer.failure());
    return 0;
  }

  // Steps 4 and 5: progress window and render state.
  const bool progressOpen = exportHooks.openProgress(454, "Writing video...", 1) == 0;
  projectSettings.mainTab = 3;
  setExportRenderFlags(1, 1, 1);
  beginExportRender();
  float factor = 1.0f;
  if (pixelAspectFactor(projectSettings.pixelAspectKind, &factor) || options.squareForUnknownAspect)
    setPixelAspect(factor);

  // Step 6: the frames. The writer converts and encodes a frame on a thread of its own while the
  // next one renders; it gets the frames one at a time and in order, so the file is the same as
  // with every frame written before the next render. A refused frame is known one render later,
  // and the frame rendered meanwhile is dropped.
  const bool deinterlace = preferences.deinterlaceEnabled[0] == 1 && preferences.deinterlaceEnabled[1] == 1;
  bool frameFailed = false;
  std::future<bool> writing;
  auto lastFrameWritten = [&] { return !writing.valid() || writing.get(); };
  const int64_t fields = 2 * static_cast<int64_t>(frames);
  int set = 0;
  for (int64_t i = 0; i < fields; i += 2, set = (set + 1) % bufferSets) {
    const FrameBuffers& b = buffers[set];
    uint8_t* output = sideBySide ? b.stereo.get() : b.render.get();
    const int passes = sideBySide ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      if (sideBySide) setStereoEye(pass == 0 ? 4 : 5);
      renderFrameFields(b.render.get(), width, height, static_cast<int32_t>(i));
      if (sideBySide) packEye(b.render.get(), b.stereo.get(), width, height, stereo, pass);
    }
    if (deinterlace) deinterlaceBlend(output, outWidth, height);
    if (!lastFrameWritten()) {
      frameFailed = true;
      break;
    }
    if (bufferSets == 2) {
      try {
        writing = std::async(std::launch::async, [&writer, output] { return writer.addFrame(output); });
      } catch (const std::system_error&) {
        // No thread to be had: this frame is written here, before the next one renders.
      }
    }
    if (!writing.valid() && !writer.addFrame(output)) {
      frameFailed = true;
      break;
    }
    if (progressOpen && exportHooks.updateProgress(static_cast<float>(i) * 100.0f / static_cast<float>(fields)) != 0)
      break;
  }
  if (!lastFrameWritten()) frameFailed = true;

  // Step 7: the output is finished even after a failed frame, then the view goes back.
  const bool closed = writer.close();
  endExportRender();
  projectSettings.mainTab = savedTab;
  if (progressOpen) exportHooks.closeProgress(0);
  if (frameFailed || !closed) reportWriterFailure(writer.failure());

  // Step 8.
  setExportRenderFlags(0, 0, 0);
  projectSettings.mainTab = savedTab;
  return 0;
}

}  // namespace video
