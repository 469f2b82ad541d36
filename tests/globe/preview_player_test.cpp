// The real-time preview player's engine: the panel geometry for an output size in the default
// window, the in and out marks, and the playback thread that follows the wall clock, drops the
// frames a slow render misses, loops, and stops cleanly in the middle of a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "globe/preview_player.h"

namespace {

TEST(PreviewPlayer, PanelGeometryFitsTheOutputIntoTheWindow) {
  struct Case {
    int w, h, kind, areaW, areaH;
    PlayerGeometry g;
  };
  const Case cases[] = {
      // 1920 x 1080 in the default 1024 x 720 window: shrunk to the width.
      {1920, 1080, 0, 1024, 720, {0, 15, 1024, 689, 987, 555}},
      // 720 x 576 with square-ish pixels (kind 2): fits; 576 / 1.4222222 is 405 in double.
      {720, 576, 2, 1024, 720, {133, 90, 757, 539, 720, 405}},
      // A window too low: shrunk to the height after the width.
      {1920, 1080, 0, 1024, 500, {168, 0, 687, 500, 650, 366}},
  };
  for (const Case& c : cases) {
    const PlayerGeometry g = playerGeometry(c.w, c.h, c.kind, c.areaW, c.areaH, 0);
    EXPECT_EQ(g.x, c.g.x) << c.w << "x" << c.h;
    EXPECT_EQ(g.y, c.g.y) << c.w << "x" << c.h;
    EXPECT_EQ(g.windowWidth, c.g.windowWidth) << c.w << "x" << c.h;
    EXPECT_EQ(g.windowHeight, c.g.windowHeight) << c.w << "x" << c.h;
    EXPECT_EQ(g.videoWidth, c.g.videoWidth) << c.w << "x" << c.h;
    EXPECT_EQ(g.videoHeight, c.g.videoHeight) << c.w << "x" << c.h;
  }
  // The video area of the first case sits at (x + 18, y + 49): the 3D child at (18, 64).
  const PlayerGeometry g = playerGeometry(1920, 1080, 0, 1024, 720, 0);
  EXPECT_EQ(g.x + 18, 18);
  EXPECT_EQ(g.y + 49, 64);
  EXPECT_DOUBLE_EQ(pixelAspectRatio(7), 1.0);
}

TEST(PreviewPlayer, MarksKeepTheirRules) {
  // First opening: in 0, out len; length 0 counts as 2.
  markIn = markOut = -1;
  normalisePlayerMarks(playerLength(0));
  EXPECT_EQ(markIn, 0);
  EXPECT_EQ(markOut, 2);
  // In = out = 5 at an opening: in goes back to 0.
  markIn = markOut = 5;
  normalisePlayerMarks(100);
  EXPECT_EQ(markIn, 0);
  EXPECT_EQ(markOut, 5);
  // An out mark beyond the length is pulled back to it.
  markIn = 3, markOut = 500;
  normalisePlayerMarks(100);
  EXPECT_EQ(markOut, 100);
  // Out set at or before in: in = shown + 1, out = min(len, shown + 2).
  markIn = 40, markOut = 60;
  setPlayerOutMark(30, 100);
  EXPECT_EQ(markIn, 31);
  EXPECT_EQ(markOut, 32);
  markIn = 100, markOut = 100;
  setPlayerOutMark(99, 100);
  EXPECT_EQ(markIn, 100);
  EXPECT_EQ(markOut, 100);
  // In at the last frame: in = len - 1, out = len.
  markIn = 0, markOut = 50;
  setPlayerInMark(100, 100);
  EXPECT_EQ(markIn, 99);
  EXPECT_EQ(markOut, 100);
  // In before out leaves out alone.
  markIn = 0, markOut = 50;
  setPlayerInMark(10, 100);
  EXPECT_EQ(markIn, 10);
  EXPECT_EQ(markOut, 50);
  EXPECT_EQ(elapsedFrames(1000.0, 25.0), 25);
  EXPECT_EQ(elapsedFrames(79.9, 25.0), 1);
  EXPECT_EQ(elapsedFrames(1000.0, 29.97), 29);
  markIn = markOut = -1;
}

// Frames the playback showed, in order.
struct Shown {
  std::mutex m;
  std::vector<int32_t> frames;
  void add(int32_t f) {
    std::lock_guard<std::mutex> lock(m);
    frames.push_back(f);
  }
  std::vector<int32_t> copy() {
    std::lock_guard<std::mutex> lock(m);
    return frames;
  }
};

TEST(PreviewPlayer, PlaysByTheWallClockAndDropsWhatASlowRenderMisses) {
  Shown shown;
  std::atomic<int> finished{0};
  PreviewPlayback player;
  // A render of 30 ms at 100 frames per second: about two of every three frames are dropped.
  PreviewPlayback::Callbacks cb;
  cb.showFrame = [&](int32_t f) {
    shown.add(f);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  };
  cb.finished = [&] { finished.fetch_add(1); };
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(player.start(0, 100000, 100.0, cb));
  EXPECT_FALSE(player.start(0, 10, 25.0, cb));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  player.stop();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_TRUE(player.ended());
  EXPECT_FALSE(player.running());
  EXPECT_EQ(finished.load(), 1);
  const std::vector<int32_t> f = shown.copy();
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f.front(), 0);
  for (size_t i = 1; i < f.size(); ++i) EXPECT_GT(f[i], f[i - 1]);
  // The last frame follows the clock, not the number of renders.
  EXPECT_GT(f.back(), static_cast<int32_t>(f.size()));
  EXPECT_LE(f.back(), static_cast<int32_t>(ms / 10.0) + 1);
  EXPECT_GT(player.droppedFrames(), 0);
  EXPECT_EQ(player.shownFrames(), static_cast<int64_t>(f.size()));
}

TEST(PreviewPlayer, LoopsOverTheRangeShowingItsLastFrame) {
  Shown shown;
  PreviewPlayback player;
  PreviewPlayback::Callbacks cb;
  cb.showFrame = [&](int32_t f) { shown.add(f); };
  ASSERT_TRUE(player.start(5, 8, 50.0, cb));
  // Four frames of 20 ms a pass: 400 ms make several passes.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  player.stop();
  const std::vector<int32_t> f = shown.copy();
  int restarts = 0, lastFrames = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    EXPECT_GE(f[i], 5);
    EXPECT_LE(f[i], 8);
    if (f[i] == 8) ++lastFrames;
    if (i > 0 && f[i] < f[i - 1]) ++restarts;
  }
  EXPECT_GE(restarts, 2);
  EXPECT_GE(lastFrames, 2);
}

TEST(PreviewPlayer, StopInTheMiddleOfAFrameWaitsForItAndEndsTheThread) {
  std::atomic<int> inFrame{0}, framesAfterStop{0};
  std::atomic<bool> stopping{false};
  PreviewPlayback player;
  PreviewPlayback::Callbacks cb;
  cb.showFrame = [&](int32_t) {
    if (stopping.load()) framesAfterStop.fetch_add(1);
    inFrame.store(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    inFrame.store(0);
  };
  ASSERT_TRUE(player.start(0, 1000, 25.0, cb));
  while (inFrame.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stopping.store(true);
  player.stop();
  EXPECT_EQ(inFrame.load(), 0);
  EXPECT_TRUE(player.ended());
  EXPECT_EQ(framesAfterStop.load(), 0);
  // A stopped player starts again, and stopping twice is harmless.
  ASSERT_TRUE(player.start(0, 10, 25.0, {}));
  player.stop();
  player.stop();
}

}  // namespace

// With frame stepping (the window tests' runner), a render slower than the frame period drops
// nothing: every frame of the range shows in turn, and the run loops from the last to the first.
TEST(PreviewPlayer, FrameSteppingShowsEveryFrameInTurnHoweverSlowTheRender) {
  Shown shown;
  std::atomic<int> count{0};
  PreviewPlayback player;
  PreviewPlayback::Callbacks cb;
  cb.showFrame = [&](int32_t f) {
    shown.add(f);
    count.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // three frame periods
  };
  previewPlaybackStepsFrames = true;
  ASSERT_TRUE(player.start(5, 9, 100.0, cb));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (count.load() < 12 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  player.stop();
  previewPlaybackStepsFrames = false;
  const std::vector<int32_t> f = shown.copy();
  ASSERT_GE(f.size(), 12u);
  EXPECT_EQ(player.droppedFrames(), 0);
  for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i], 5 + int32_t(i % 5)) << "frame " << i;
}
