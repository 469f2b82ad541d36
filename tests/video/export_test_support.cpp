// Synthetic film and FFmpeg probes for the export tests.

#include "export_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "model/preferences.h"
#include "model/project_settings.h"
#include "video/export_hooks.h"
#include "video/video_writer.h"
#include "video_test_support.h"

namespace exporttest {

HookLog hookLog;

void drawPattern(uint8_t* buffer, int32_t width, int32_t height, int32_t frame, int32_t fieldMode, int32_t parity) {
  const double cx = width * (0.2 + 0.6 * ((frame % 50) / 50.0)), cy = height * 0.6, radius = height / 6.0;
  for (int32_t y = 0; y < height; ++y) {
    if (fieldMode != 0) {
      const int32_t fromBottom = height - 1 - y;  // parity 1: rows h-1, h-3, ...
      if ((fromBottom % 2 == 0) != (parity != 0)) continue;
    }
    uint8_t* row = buffer + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t b = static_cast<uint8_t>(40 + 120 * x / width), g = static_cast<uint8_t>(60 + 100 * y / height), r = 90;
      if (std::hypot(x - cx, y - cy) < radius) b = 30, g = 140, r = 220;
      if (y >= 8 && y < 40) {
        const int32_t k = (x - 8) / 40, inMark = (x - 8) % 40;
        if (x >= 8 && k < 7 && inMark < 32) b = g = r = ((frame >> k) & 1) ? 235 : 16;
      }
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
    }
  }
}

int32_t readFrameMarks(const uint8_t* grey, int32_t stride) {
  int32_t number = 0;
  for (int k = 0; k < 7; ++k) {
    int sum = 0;
    for (int y = 16; y < 32; ++y)
      for (int x = 8 + 40 * k + 8; x < 8 + 40 * k + 24; ++x) sum += grey[y * stride + x];
    if (sum / 256 > 125) number |= 1 << k;
  }
  return number;
}

namespace {
int32_t frameCount() { return hookLog.frames; }
void setField(int32_t field, int32_t) {
  hookLog.fields.push_back(field);
  hookLog.currentField = field;
}
void setTime(double seconds) { hookLog.sceneTimes.push_back(seconds); }
int32_t render(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode, int32_t parity, bool wait) {
  ++hookLog.renders;
  if (wait) ++hookLog.waitedRenders;
  if (buffer) drawPattern(buffer, width, height, hookLog.currentField / 2, fieldMode, parity);
  return 1;
}
void eye(int32_t e) { hookLog.eyes.push_back(e); }
void aspect(float f) { hookLog.aspects.push_back(f); }
void flags(int32_t o, int32_t f, int32_t e) { hookLog.renderFlags = o * 100 + f * 10 + e; }
void event(const char* name) { hookLog.events.push_back(name); }
void quality(int32_t level) { event(level == preferences.outputQuality ? "outputQuality" : "previewQuality"); }
void placeExport(int32_t, int32_t) { event("placeExport"); }
void placeEditor() { event("placeEditor"); }
void showWindow(bool shown) { event(shown ? "show" : "hide"); }
void clearHighlights() { event("clearHighlights"); }
void highlightCurrent() { event("highlightCurrent"); }
int32_t openProgress(int32_t, const char*, int32_t) {
  event("openProgress");
  return hookLog.progressResult;
}
int32_t updateProgress(float percent) {
  hookLog.percents.push_back(percent);
  return hookLog.cancelAfterUpdates > 0 && static_cast<int32_t>(hookLog.percents.size()) >= hookLog.cancelAfterUpdates;
}
void closeProgress(int32_t) { event("closeProgress"); }
float pointSize = 1.5f;
float starSize() { return pointSize; }
void setStarSize(float s) { pointSize = s; }
void message(int32_t text, const char* english) { hookLog.messages.emplace_back(text, english ? english : ""); }
}  // namespace

void setUpSyntheticFilm(int32_t width, int32_t height, double frameRate, int32_t frames) {
  hookLog = HookLog{};
  hookLog.frames = frames;
  std::memset(&preferences, 0, sizeof preferences);
  preferences.outputQuality = 2;
  preferences.previewQuality = 0;
  preferences.jpegQuality = 85;
  preferences.fullFrameImages = 1;
  preferences.deinterlaceThreshold = 50;
  preferences.deinterlaceStrength = 50;
  preferences.wmvQuality = 3;
  preferences.movieBitRate = 3;
  projectSettings.frameWidth = width;
  projectSettings.frameHeight = height;
  projectSettings.frameRate = frameRate;
  projectSettings.fieldOrder = 0;
  projectSettings.pixelAspectKind = 0;
  projectSettings.mainTab = 1;
  video::exportHooks = video::ExportHooks{frameCount,   setField,        setTime,         render,
                                          eye,          aspect,          flags,           quality,
                                          placeExport,  placeEditor,     showWindow,      clearHighlights,
                                          highlightCurrent, openProgress, updateProgress,
                                          closeProgress, starSize,       setStarSize};
  video::showExportMessage = message;
  video::showExportErrorBox = message;
}

void tearDownSyntheticFilm() { video::resetExportHooks(); }

Probe probe(const std::string& path) {
  Probe p;
  videotest::runCommand("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                        "stream=codec_name,width,height,r_frame_rate,display_aspect_ratio,nb_read_frames -of default=nw=1 '" + path + "'",
                        &p.raw);
  std::istringstream in(p.raw);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "codec_name") p.codec = value;
    if (key == "width") p.width = std::atoi(value.c_str());
    if (key == "height") p.height = std::atoi(value.c_str());
    if (key == "r_frame_rate") p.frameRate = value;
    if (key == "display_aspect_ratio") p.displayAspect = value;
    if (key == "nb_read_frames") p.frames = std::atoll(value.c_str());
  }
  return p;
}

std::string decodeErrors(const std::string& path) {
  std::string out;
  videotest::runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f null -", &out);
  return out;
}

int32_t lastFrameNumber(const std::string& path, int32_t width, int32_t height) {
  const std::string grey = path + ".grey";
  std::string out;
  if (videotest::runCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -vf scale=" + std::to_string(width) + ":" +
                                std::to_string(height) + " -f rawvideo -pix_fmt gray '" + grey + "'",
                            &out) != 0)
    return -1;
  const std::vector<uint8_t> data = videotest::readFile(grey);
  std::remove(grey.c_str());
  const size_t frameBytes = static_cast<size_t>(width) * height;
  if (data.size() < frameBytes) return -1;
  return readFrameMarks(data.data() + data.size() - frameBytes, width);
}

std::string extractFramePng(const std::string& path, int32_t index) {
  const std::string png = path + ".frame" + std::to_string(index) + ".png";
  std::string out;
  videotest::runCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -vf 'select=eq(n\\," + std::to_string(index) +
                            ")' -frames:v 1 '" + png + "'",
                        &out);
  return png;
}

}  // namespace exporttest
