// The real-time preview player's engine: geometry, marks and the wall-clock playback thread.
#include "globe/preview_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// Sizes the player panel, keeps a marked frame range in two globals and plays a range in real time
// on one thread. start() resets the counters and launches run(), which turns the time since the
// loop began into a frame number, shows that frame and sleeps until the next is due. Atomics carry
// the state between the threads. A run goes on looping until stop() or the destructor ends it.
int32_t markIn = -1, markOut = -1;

double pixelAspectRatio(int32_t kind) {
  switch (kind) {
    case 1: return 1.0666667;
    case 2: return 1.4222222;
    case 3: return 0.8888889;
    case 4: return 1.1851852;
    case 5: return 1.3333334;
    default: return 1.0;
  }
}

PlayerGeometry playerGeometry(int32_t outputWidth, int32_t outputHeight, int32_t pixelAspectKind,
                              int32_t areaWidth, int32_t areaHeight, int32_t originX) {
  // The panel adds 37 columns and 134 rows (frame, title, transport row) to the video.
  constexpr int32_t extraWidth = 37, extraHeight = 134;
  const double P = pixelAspectRatio(pixelAspectKind);
  const double W = std::max(outputWidth, 1), H = std::max(outputHeight, 1);
  PlayerGeometry g;
  g.videoWidth = outputWidth;
  // The pixel aspect is taken out of the height, not the width: 720 x 576 with kind 2 becomes 720
  // x 405.
  g.videoHeight = static_cast<int32_t>(H / P);
  g.windowWidth = g.videoWidth + extraWidth;
  g.windowHeight = g.videoHeight + extraHeight;
  if (areaWidth < g.windowWidth) {
    g.videoWidth = areaWidth - extraWidth;
    g.windowWidth = areaWidth;
    g.videoHeight = static_cast<int32_t>(H * (areaWidth - extraWidth) / (W * P));
    g.windowHeight = g.videoHeight + extraHeight;
  }
  // Tested after the width step, which may already have lowered the window height; the width then
  // follows from the output's own aspect again.
  if (areaHeight < g.windowHeight) {
    g.videoHeight = areaHeight - extraHeight;
    g.windowHeight = areaHeight;
    g.videoWidth = static_cast<int32_t>((areaHeight - extraHeight) * P * W / H);
    g.windowWidth = g.videoWidth + extraWidth;
  }
  g.x = (areaWidth - g.windowWidth) / 2 + originX;
  g.y = (areaHeight - g.windowHeight) / 2;
  return g;
}

int32_t playerLength(int32_t animationLength) { return animationLength == 0 ? 2 : animationLength; }

void normalisePlayerMarks(int32_t len) {
  if (markIn == -1) markIn = 0;
  // Out is settled before in is compared with it: with len 100, marks 120 and 150 become 0 and
  // 100.
  if (markOut == -1 || markOut > len) markOut = len;
  if (markIn > len || markIn >= markOut) markIn = 0;
}

void setPlayerInMark(int32_t shown, int32_t len) {
  markIn = shown;
  if (shown >= markOut) {
    markOut = shown + 1;
    // Out would pass the end: at frame 100 of len 100 the marks become 99 and 100, still one frame
    // apart.
    if (len < shown + 1) {
      markOut = len;
      markIn = len - 1;
    }
  }
}

void setPlayerOutMark(int32_t shown, int32_t len) {
  int32_t e = shown + 1;
  if (markIn >= e) {
    markIn = e;
    e = shown + 2;
  }
  markOut = std::min(len, e);
}

int32_t elapsedFrames(double milliseconds, double frameRate) {
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(frameRate > 0)) return 0;
  return static_cast<int32_t>(milliseconds / (1000.0 / frameRate));
}

bool previewPlaybackStepsFrames = false;

PreviewPlayback::~PreviewPlayback() { stop(); }

bool PreviewPlayback::start(int32_t first, int32_t last, double frameRate, Callbacks callbacks) {
  // A thread that has done its work stays joinable until stop() joins it, so a new run needs that
  // call first.
  if (thread_.joinable()) return false;
  stopRequested_.store(0);
  ended_.store(0);
  lastShown_.store(-1);
  shown_.store(0);
  dropped_.store(0);
  thread_ = std::thread(&PreviewPlayback::run, this, first, std::max(first, last), frameRate,
                        std::move(callbacks));
  return true;
}

void PreviewPlayback::stop() {
  if (!thread_.joinable()) return;
  {
    // Set under the mutex so that the thread cannot miss the wake-up between its test and its
    // wait.
    std::lock_guard<std::mutex> lock(wakeMutex_);
    stopRequested_.store(1);
  }
  wake_.notify_all();
  // Joined with the mutex released, because the thread needs it to leave its wait. A callback must
  // not call stop(), as a thread cannot join itself.
  thread_.join();
}

void PreviewPlayback::run(int32_t first, int32_t last, double frameRate, Callbacks cb) {
  using Clock = std::chrono::steady_clock;
  const double rate = frameRate > 0 ? frameRate : 25.0;
  const auto framePeriod = std::chrono::duration<double, std::milli>(1000.0 / rate);
  lastShown_.store(first);
  if (cb.showFrame) cb.showFrame(first);
  shown_.fetch_add(1);
  auto startTime = Clock::now();
  auto lastProgress = Clock::now();
  int32_t previous = first;
  while (stopRequested_.load() == 0) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - startTime).count();
    int32_t frame =
        previewPlaybackStepsFrames ? lastShown_.load() + 1 : first + elapsedFrames(ms, rate);
    if (frame > last) {
      // The run loops: frames past the end that were not shown count as dropped.
      dropped_.fetch_add(std::max(0, last - previous));
      startTime = Clock::now();
      frame = first;
      // One before first, so that the restart itself adds no dropped frames below.
      previous = first - 1;
    }
    if (frame != lastShown_.load()) {
      // With 10 shown last and 13 due, frames 11 and 12 count as dropped.
      if (frame > previous + 1) dropped_.fetch_add(frame - previous - 1);
      previous = frame;
      lastShown_.store(frame);
      if (cb.showFrame) cb.showFrame(frame);
      shown_.fetch_add(1);
      if (Clock::now() - lastProgress >= std::chrono::milliseconds(40)) {
        if (cb.drawProgress) cb.drawProgress();
        lastProgress = Clock::now();
      }
    }
    // Sleep until the next frame is due (or a stop is asked), never spinning.
    const auto due = startTime + std::chrono::duration_cast<Clock::duration>(
                                     framePeriod * (lastShown_.load() - first + 1));
    std::unique_lock<std::mutex> lock(wakeMutex_);
    // A due time already past returns at once, so a late render goes straight on; the predicate
    // absorbs spurious wake-ups.
    wake_.wait_until(lock, due, [this] { return stopRequested_.load() != 0; });
  }
  if (cb.drawProgress) cb.drawProgress();
  if (cb.finished) cb.finished();
  ended_.store(1);
}
