// A synthetic film for the export tests: project and preference settings, a film length from a
// camera track, a renderer that draws a moving pattern with the frame number in binary marks
// and records the view it finds, and FFmpeg probes of the files.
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

// What the export did, as the renderer saw the view at each render and the progress window
// was asked; the view's own state (fields, scene clock, eye, aspect, placement, quality,
// highlights, render flags) is read from the animation and the globe scene.
struct HookLog {
  int32_t cancelAfterUpdates = -1;  // Cancel on this update (1 = first); -1 never
  int32_t progressResult = 0;       // what openProgress answers
  std::vector<int32_t> fields;      // the animation's field at the first render after each set
  std::vector<int32_t> eyes;        // the stereo eye at each waited render
  std::vector<float> aspects;       // the scene's pixel aspect at each waited render
  std::vector<float> percents;      // updateProgress calls
  std::vector<double> sceneTimes;   // the scene clock at the same renders
  std::vector<std::string> events;  // openProgress and closeProgress in order
  std::vector<std::pair<int32_t, std::string>> messages;
  // The view as the renders found it: the last render's values.
  int32_t currentField = -1;
  uint32_t fieldGeneration = 0;     // the animation's count of set fields at the last render
  int32_t renders = 0;
  int32_t waitedRenders = 0;
  int32_t renderFlags = -1;         // outputRender * 100 + forceCamera * 10 + exportRender
  int32_t quality = -1;             // graphicsQuality
  int32_t placement[4] = {0, 0, 0, 0};
  float starSize = 0;
  std::vector<bool> pickableRoutes;  // routes 1 and 2 pickable (see routesForHighlights)
  bool selectionCleared = false;
  bool clockRunning = true;          // the globe's scene clock
  bool viewWindowShown = true;       // the 3D window shown (the last request, also without one)
};
extern HookLog hookLog;

// The editor's view area the synthetic film reports to the view (x, y, width, height).
extern int32_t editorArea[4];

// Sets a 25 fps progressive project of width x height whose film is `frames` frames long (a
// camera track of one point), preferences with every export option off, a bare globe scene
// when none exists, a renderer that draws the pattern of the animation's frame and logs into
// hookLog (reset), and a progress window that logs.
void setUpSyntheticFilm(int32_t width, int32_t height, double frameRate = 25.0, int32_t frames = 75);
// The film length in frames (the camera point's section).
void setFilmFrames(int32_t frames);
// Takes the camera track away: no camera point, no film.
void removeCameraTrack();
// What the synthetic renderer logs of one render (renderers of single tests call it too).
void recordRender(bool wait);
// Puts the hooks back to their defaults, frees the camera track and the scene made here.
void tearDownSyntheticFilm();
// Empties hookLog; the next render records a field only once the animation is set again.
void resetHookLog();
// The render flags now, as hookLog.renderFlags counts them.
int32_t renderFlagsNow();
// The animation's field as the last setAnimationFrame left it.
int32_t animationField();
// Gives slots 1 and 2 route objects (slot 2 current) and selects route 1 in the view, so that
// the renderer records the routes' pickability and whether the selection was cleared.
void routesForHighlights();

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
