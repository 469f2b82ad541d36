// The real-time preview player for 10 s at 25 frames per second on a rendered globe (640 x 360):
// frames shown and dropped, beside the reference of plain frames rendered back to back in the
// same run (what the renderer could show at most).
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/globe/editor_content.h"
#include "globe/preview_player.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 360;
constexpr double kRate = 25.0, kSeconds = 10.0;
}  // namespace

int main() {
  // The installed scene data and maps, as the program draws the preview.
  globe_test::RenderedScene s;
  if (!makeBenchScene(s, kWidth, kHeight, "preview player benchmark")) return 1;
  showBlueMarbleLayer();
  globe_test::lookAt(s.earth, 47, 8, 3000000, 0, -60);
  globe_test::render(s, true);

  // Reference: plain frames back to back.
  auto t = Clock::now();
  int plain = 0;
  while (std::chrono::duration<double>(Clock::now() - t).count() < 2.0) {
    s.earth->renderFrame(false);
    ++plain;
  }
  const double plainFps = plain / std::chrono::duration<double>(Clock::now() - t).count();

  // The player: each shown frame turns the view a little and renders it on the playback thread.
  PreviewPlayback player;
  PreviewPlayback::Callbacks cb;
  cb.showFrame = [&](int32_t frame) {
    globe_test::lookAt(s.earth, 47, 8 + frame * 0.05, 3000000, 0, -60);
    s.earth->renderFrame(false);
  };
  const int32_t last = static_cast<int32_t>(kRate * kSeconds);
  player.start(0, 100000, kRate, cb);
  std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
  player.stop();
  const int64_t shown = player.shownFrames(), dropped = player.droppedFrames();
  std::printf("\nReal-time preview 640x360, %.0f s at %.0f frames/s (%d frames due)\n", kSeconds,
              kRate, last);
  std::printf("  plain frames (reference):   %.1f frames/s\n", plainFps);
  std::printf("  shown %lld, dropped %lld (%.1f%%); shown/s %.1f\n", static_cast<long long>(shown),
              static_cast<long long>(dropped), 100.0 * dropped / (shown + dropped),
              shown / kSeconds);
  return 0;
}
