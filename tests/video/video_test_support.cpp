// Test pictures, file helpers and an FFmpeg runner shared by the video tests.

#include "video_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

#include "platform/folders.h"

namespace videotest {

// Makes deterministic pictures and supplies the helpers with which the video tests write, read,
// probe and compare files. The functions keep no state between calls; haveFfmpeg relies on
// runCommand, and outputFolder creates the folder it returns.
std::vector<uint8_t> naturalPicture(int width, int height, int phase) {
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
      // The phase moves the red ramp and the checkerboard sideways, while the disc and the stripes
      // stay in place; the divisor grows with it, so red stays below 255.
      int r = (x + phase) * 255 / (width + phase);
      int g = y * 255 / height;
      int b = (((x + phase) / 48 + y / 48) % 2) ? 190 : 50;
      const int dx = x - width / 2, dy = y - height / 2;
      if (dx * dx + dy * dy < 90 * 90) {
        r = 235;
        g = 40 + (x % 7) * 5;
        b = 30;
      }
      if (y > height - 60 && (x / 3) % 2 == 0) r = g = b = 220;  // fine stripes
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
  return bgr;
}

std::string outputFolder() {
  // The environment variable takes precedence over the folder set at compile time.
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  std::string folder = std::string(env ? env : TLV_TEST_OUTPUT_DIR) + "/video";
  platform::makeFolders(folder);
  return folder;
}

std::vector<uint8_t> readFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runCommand(const std::string& command, std::string* output) {
  output->clear();
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1, as does a pipe that could not be
  // opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveFfmpeg() {
  std::string out;
  return runCommand("ffmpeg -version", &out) == 0 && runCommand("ffprobe -version", &out) == 0;
}

double psnr(const uint8_t* a, const uint8_t* b, size_t n) {
  double se = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    se += d * d;
  }
  // Identical planes, and empty ones, would divide by zero below.
  if (se == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(n) / se);
}

}  // namespace videotest
