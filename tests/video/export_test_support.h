// A synthetic film for the export tests: project and preference settings, export hooks that
// draw a moving pattern with the frame number in binary marks, and FFmpeg probes of the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exporttest {

// The pattern of frame `frame` into rows of a BGR buffer as the view would render a field:
// mode 0 every row; modes 1 and 2 every second row, parity 1 rows h-1, h-3, ..., parity 0
// rows h-2, h-4, ... A gradient with a moving disc, and at the top left seven 32 x 32 marks
// (x = 8 + 40k, y = 8) white for the set bits of the frame number.
void drawPattern(uint8_t* buffer, int32_t width, int32_t height, int32_t frame, int32_t fieldMode = 0,
                 int32_t parity = 0);

// The frame number read back from the marks of a grey picture (row length `stride`).
int32_t readFrameMarks(const uint8_t* grey, int32_t stride);

// Records what the loop did through its hooks.
struct HookLog {
  int32_t frames = 75;              // animationLength
  int32_t cancelAfterUpdates = -1;  // Cancel on this update (1 = first); -1 never
  int32_t progressResult = 0;       // what openProgress answers
  std::vector<int32_t> fields;      // setAnimationFrame calls
  std::vector<int32_t> eyes;        // setStereoEye calls
  std::vector<float> aspects;       // setPixelAspect calls
  std::vector<float> percents;      // updateProgress calls
  std::vector<double> sceneTimes;   // setSceneTime calls
  std::vector<std::string> events;  // begin/end steps in order
  std::vector<std::pair<int32_t, std::string>> messages;
  int32_t currentField = 0;
  int32_t renders = 0;
  int32_t waitedRenders = 0;
  int32_t renderFlags = 0;
};
extern HookLog hookLog;

// Sets a 25 fps progressive project of width x height, preferences with every export option
// off, and hooks that draw the pattern and log into hookLog (reset).
void setUpSyntheticFilm(int32_t width, int32_t height, double frameRate = 25.0, int32_t frames = 75);
// Puts the hooks back to their defaults.
void tearDownSyntheticFilm();

// ffprobe's view of the first video stream.
struct Probe {
  std::string codec;
  int32_t width = 0, height = 0;
  std::string frameRate;  // r_frame_rate
  std::string displayAspect;
  int64_t frames = -1;    // decoded frames
  std::string raw;
};
Probe probe(const std::string& path);
// What `ffmpeg -v error -i FILE -f null -` prints (empty for a clean file).
std::string decodeErrors(const std::string& path);
// The frame number in the marks of the last decoded frame; -1 when the file cannot be decoded.
int32_t lastFrameNumber(const std::string& path, int32_t width, int32_t height);
// Saves the decoded frame `index` of a film as a PNG next to it and returns its path.
std::string extractFramePng(const std::string& path, int32_t index);

}  // namespace exporttest
