// Synthetic film and FFmpeg probes for the export tests.

#include "export_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <osg/DisplaySettings>
#include <osg/Uniform>

#include "animation/route_timing.h"
#include "animation/field_evaluation.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/graphics_settings.h"
#include "globe/view_picks.h"
#include "model/project_reset.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "routes/route_objects.h"
#include "video/export_hooks.h"
#include "video/export_view.h"
#include "video/video_writer.h"
#include "video_test_support.h"

namespace exporttest {

HookLog hookLog;

// The frame number shows twice: as a disc that moves right from 0.2 to 0.788 of the width and
// starts over every 50 frames, and as seven marks holding its low bits, the lowest on the left.
// Frame 5 lights marks 0 and 2.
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
        // The test x >= 8 is needed because integer division rounds towards zero: columns 0 to 7
        // would otherwise count as part of mark 0. Drawn after the disc, the marks stay readable
        // where the two meet.
        if (x >= 8 && k < 7 && inMark < 32) b = g = r = ((frame >> k) & 1) ? 235 : 16;
      }
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
    }
  }
}

// Averages the middle 16 x 16 pixels of each 32 x 32 mark, so edges blurred by compression do not
// count. 125 lies about halfway between 16 and 235. The last mark is read up to column 271 and row
// 31, so the picture has to be at least 272 x 32. Numbers repeat from 128 on.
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

int32_t editorArea[4] = {0, 0, 0, 0};

namespace {

// Owned here, and null when a scene existed before the set-up, so the tear-down deletes nothing it
// did not make.
TLV::Earth* sceneMadeHere = nullptr;
void (*viewAreaBefore)(int32_t&, int32_t&, int32_t&, int32_t&) = nullptr;

void syntheticEditorArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = editorArea[0];
  y = editorArea[1];
  width = editorArea[2];
  height = editorArea[3];
}

// What the view holds while a frame renders.
void observeView() {
  // Each render overwrites these values, so after an export the log shows the state during its
  // last render.
  hookLog.renderFlags = renderFlagsNow();
  hookLog.quality = graphicsQuality;
  std::memcpy(hookLog.placement, placedViewRect, sizeof hookLog.placement);
  hookLog.starSize = video::starPointSize();
  hookLog.pickableRoutes.clear();
  for (int32_t slot : {1, 2})
    if (routeItineraries[slot]) hookLog.pickableRoutes.push_back(routeItineraries[slot]->isPickable());
  hookLog.selectionCleared =
      globeScene && globeScene->getInteraction() && !globeScene->getInteraction()->selected;
  hookLog.clockRunning = globeScene && globeScene->clockRunning;
  hookLog.viewWindowShown = previewWindowShown;
}

}  // namespace

void recordRender(bool wait) {
  ++hookLog.renders;
  const int32_t field = animationField();
  // A changed generation, not a changed number, marks a new field: two renders of one field log it
  // once, and the same field set anew is logged again.
  if (fieldGeneration != hookLog.fieldGeneration) {
    hookLog.fields.push_back(field);
    hookLog.sceneTimes.push_back(globeScene ? globeScene->sceneTime : -1.0);
    hookLog.fieldGeneration = fieldGeneration;
  }
  hookLog.currentField = field;
  if (wait) {
    ++hookLog.waitedRenders;
    const bool eyeKnown = globeScene && globeScene->displaySettings.valid();
    hookLog.eyes.push_back(eyeKnown ? globeScene->displaySettings->getStereoMode() : -1);
    hookLog.aspects.push_back(globeScene ? globeScene->pixelAspect : 0.0f);
  }
  observeView();
}

namespace {

int32_t render(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode, int32_t parity, bool wait) {
  recordRender(wait);
  // Fields 2k and 2k + 1 both belong to frame k, hence the halving. Without a buffer the render is
  // just recorded.
  if (buffer) drawPattern(buffer, width, height, hookLog.currentField / 2, fieldMode, parity);
  return 1;
}

void event(const char* name) { hookLog.events.push_back(name); }
int32_t openProgress(int32_t, const char*, int32_t) {
  event("openProgress");
  return hookLog.progressResult;
}
int32_t updateProgress(float percent) {
  hookLog.percents.push_back(percent);
  // The current call is already counted: with cancelAfterUpdates = 2 the second update is the
  // first to answer 1. With 0 there is no cancel.
  return hookLog.cancelAfterUpdates > 0 && static_cast<int32_t>(hookLog.percents.size()) >= hookLog.cancelAfterUpdates;
}
void closeProgress(int32_t) { event("closeProgress"); }
void message(int32_t text, const char* english) { hookLog.messages.emplace_back(text, english ? english : ""); }

void freeCameraTrack() {
  for (int32_t i = 0; i < slotPointCount(cameraTrackSlot); ++i) {
    releaseWaypoint(waypoints[cameraTrackSlot][i]);
    waypoints[cameraTrackSlot][i] = nullptr;
  }
  for (auto& track : keyTracks[cameraTrackSlot].tracks) track.count = 0;
}

void freeRoutes() {
  // The selection may point at a route about to be deleted, so it is cleared first.
  if (globeScene && globeScene->getInteraction()) TLV::selectObject(*globeScene->getInteraction(), nullptr);
  for (int32_t slot : {1, 2}) {
    delete routeItineraries[slot];
    routeItineraries[slot] = nullptr;
  }
}

}  // namespace

void resetHookLog() {
  hookLog = HookLog{};
  // Carries the current generation over; otherwise the first render after a reset could log a
  // field set before it.
  hookLog.fieldGeneration = fieldGeneration;
}

// Puts the three flags into one number, a decimal digit each: 111 with all up, 0 with none.
int32_t renderFlagsNow() { return outputRenderActive * 100 + cameraViewRender * 10 + exportRenderActive; }

// Turns the field's time back into its index. At 25 fps there are 50 fields a second, so 60 ms
// gives 60 * 2 * 25 / 1000 = 3. Rounding absorbs inexact times at rates such as 29.97. A rate that
// is zero, negative or NaN counts as 25.
int32_t animationField() {
  double fps = projectSettings.frameRate;
  if (!(fps > 0.0)) fps = 25.0;
  return static_cast<int32_t>(std::lround(fieldMilliseconds[0] * 2.0 * fps / 1000.0));
}

void removeCameraTrack() { freeCameraTrack(); }

// A single waypoint whose stage lasts the wanted number of frames makes the whole film. The old
// track is freed first, so the call can be repeated.
void setFilmFrames(int32_t frames) {
  freeCameraTrack();
  Waypoint* point = allocateWaypoint();
  point->stageFrames = frames;
  waypoints[cameraTrackSlot][0] = point;
  for (auto& track : keyTracks[cameraTrackSlot].tracks) {
    track.count = 1;
    track.keys[0] = TrackKey{};
  }
  projectSettings.cameraMode = 1;  // the camera track as it is
}

void routesForHighlights() {
  freeRoutes();
  for (int32_t slot : {1, 2}) {
    routeItineraries[slot] = new TLV::Itinerary(nullptr);
    routeItineraries[slot]->build();  // the root node that holds the pickable mask
  }
  // Slot 2 is current while slot 1 is selected, so a highlight and a selection can be told apart.
  projectSettings.currentSlot = 2;
  if (globeScene && globeScene->getInteraction())
    TLV::selectObject(*globeScene->getInteraction(), routeItineraries[1]);
}

void setUpSyntheticFilm(int32_t width, int32_t height, double frameRate, int32_t frames) {
  resetHookLog();
  std::memset(&preferences, 0, sizeof preferences);
  preferences.outputQuality = 2;
  preferences.previewQuality = 0;
  preferences.jpegQuality = 85;
  preferences.fullFrameImages = 1;
  preferences.deinterlaceThreshold = 50;
  preferences.deinterlaceStrength = 50;
  preferences.wmvQuality = 3;
  preferences.movieBitRate = 3;
  // A new project's settings: the scene update of every field applies its light and look.
  resetProjectDefaults();
  projectSettings.frameWidth = width;
  projectSettings.frameHeight = height;
  projectSettings.frameRate = frameRate;
  projectSettings.fieldOrder = 0;
  projectSettings.pixelAspectKind = 0;
  projectSettings.mainTab = 1;
  projectSettings.currentSlot = 0;
  playPosition = 0;
  sceneTimeOffset = 0;
  previewWindowShown = true;
  setFilmFrames(frames);
  // Without a globe (the unit tests) a bare scene holds the clock, the eye, the aspect, the
  // stars and the view's selection.
  if (!globeScene) {
    sceneMadeHere = new TLV::Earth(geo::MapNodeOptions{});
    sceneMadeHere->displaySettings = new osg::DisplaySettings;
    sceneMadeHere->starPointSizeUniform = new osg::Uniform("pointSize", 1.5f);
    globeScene = sceneMadeHere;
  }
  // The set-up can run twice before one tear-down. Saving the hook again would store
  // syntheticEditorArea as the earlier one and lose the editor's own.
  if (editorViewLinks.viewArea != syntheticEditorArea) {
    viewAreaBefore = editorViewLinks.viewArea;
    editorViewLinks.viewArea = syntheticEditorArea;
  }
  const int32_t area[4] = {0, 0, width, height};
  std::memcpy(editorArea, area, sizeof editorArea);
  forgetViewPlacement();
  video::exportHooks.renderViewFrame = render;
  video::exportHooks.openProgress = openProgress;
  video::exportHooks.updateProgress = updateProgress;
  video::exportHooks.closeProgress = closeProgress;
  // Both ways of reporting end in one list, so a failure sent through both would show as two
  // messages.
  video::showExportMessage = message;
  video::showExportErrorBox = message;
}

void tearDownSyntheticFilm() {
  video::resetExportHooks();
  // Clears the selection through the scene, so it has to come before the scene is deleted.
  freeRoutes();
  freeCameraTrack();
  projectSettings.cameraMode = 0;
  projectSettings.currentSlot = 0;
  if (viewAreaBefore) editorViewLinks.viewArea = viewAreaBefore;
  viewAreaBefore = nullptr;
  // The global is cleared before the delete so that it does not dangle. A scene put there by other
  // code stays.
  if (sceneMadeHere && globeScene == sceneMadeHere) globeScene = nullptr;
  delete sceneMadeHere;
  sceneMadeHere = nullptr;
}

Probe probe(const std::string& path) {
  Probe p;
  // -count_frames makes ffprobe decode the stream, so nb_read_frames counts the frames that really
  // came out. The output is one key=value pair a line.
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
  // The null muxer has the whole file decoded and writes no output file, so the interest lies in
  // the error text alone.
  videotest::runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f null -", &out);
  return out;
}

// Every frame is scaled to the given size in 8-bit grey, so the last one is the final width *
// height bytes of the file. The size has to keep the marks where readFrameMarks looks for them. -1
// means that the command failed or gave less than one frame.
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
  // The comma inside eq() is escaped because a plain one would start the next filter. The index
  // counts from 0, and the picture is left for the caller to remove.
  videotest::runCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -vf 'select=eq(n\\," + std::to_string(index) +
                            ")' -frames:v 1 '" + png + "'",
                        &out);
  return png;
}

}  // namespace exporttest
