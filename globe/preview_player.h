// The real-time preview player's engine: the panel's geometry for an output size, the in and out
// marks, and the playback thread that shows the frame the wall clock asks for (dropping frames a
// slow render cannot keep up with, never queueing them).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The pixel aspect of the project's pixel-aspect kind: 1 1.0666667, 2 1.4222222, 3 0.8888889,
// 4 1.1851852, 5 1.3333334, any other 1.0.
double pixelAspectRatio(int32_t pixelAspectKind);

// Place and size of the player panel and of its video area (the 3D view) in the main window.
struct PlayerGeometry {
  int32_t x = 0, y = 0;
  int32_t windowWidth = 0, windowHeight = 0;
  int32_t videoWidth = 0, videoHeight = 0;
};
// The panel for an output of outputWidth x outputHeight pixels centred in an area of
// areaWidth x areaHeight (x shifted by originX): the output size when it fits, else shrunk to
// the width, then to the height, keeping the aspect.
PlayerGeometry playerGeometry(int32_t outputWidth, int32_t outputHeight, int32_t pixelAspectKind,
                              int32_t areaWidth, int32_t areaHeight, int32_t originX);

// The marked range in frames (-1 unset); kept from one opening to the next, not saved.
extern int32_t markIn, markOut;
// The animation length the marks and the bar use: 2 for an animation of length 0.
int32_t playerLength(int32_t animationLength);
// The marks at an opening: in 0 and out len when unset, out len when beyond it, in 0 when it
// lies beyond len or at or after out.
void normalisePlayerMarks(int32_t len);
// The in mark at frame `shown` (the out mark moves after it when needed).
void setPlayerInMark(int32_t shown, int32_t len);
// The out mark after frame `shown` (the in mark moves before it when needed).
void setPlayerOutMark(int32_t shown, int32_t len);

// The frame count of `milliseconds` at the frame rate, truncated.
int32_t elapsedFrames(double milliseconds, double frameRate);

// When set, a playback shows every frame in turn, each once the one before has been shown,
// instead of the frame the wall clock has reached: the window tests' runner sets it so that
// what a playback shows does not depend on how fast the machine renders. False by default.
extern bool previewPlaybackStepsFrames;

// One playback run on its own thread: from `first`, the frame the wall clock has reached is
// shown (through `showFrame`) whenever it differs from the last one shown; past `last` the run
// starts again at `first`. The progress callback runs at most every 40 ms. The thread sleeps
// until the next frame is due; stop() asks it to end and waits for it.
class PreviewPlayback {
 public:
  struct Callbacks {
    std::function<void(int32_t frame)> showFrame;  // evaluates and renders one frame
    std::function<void()> drawProgress;            // the bar and the time code
    std::function<void()> finished;                // the last work of the thread
  };

  PreviewPlayback() = default;
  PreviewPlayback(const PreviewPlayback&) = delete;
  PreviewPlayback& operator=(const PreviewPlayback&) = delete;
  ~PreviewPlayback();

  // Starts playing first ... last at frameRate; false when a run is already going.
  bool start(int32_t first, int32_t last, double frameRate, Callbacks callbacks);
  // Asks the thread to end and waits until it has (nothing when none runs).
  void stop();
  bool running() const { return thread_.joinable(); }
  // Frames the run has shown, and frames the wall clock passed over without their being shown.
  int64_t shownFrames() const { return shown_.load(); }
  int64_t droppedFrames() const { return dropped_.load(); }
  // The frame shown last (-1 before the first).
  int32_t lastShownFrame() const { return lastShown_.load(); }
  // True once the thread did its last work (the handover flag of the stop).
  bool ended() const { return ended_.load(); }

 private:
  void run(int32_t first, int32_t last, double frameRate, Callbacks callbacks);

  std::thread thread_;
  std::atomic<int32_t> stopRequested_{0};
  std::atomic<int32_t> ended_{0};
  std::atomic<int32_t> lastShown_{-1};
  std::atomic<int64_t> shown_{0}, dropped_{0};
  // The thread sleeps on this until the next frame is due or a stop is asked.
  std::mutex wakeMutex_;
  std::condition_variable wake_;
};
