// Reads a 50 MB GPS exchange file (written here, as a device logs a long ride: one track of
// several segments, heights, times and heart-rate extensions) through importGpsFile, and has
// gpsbabel read the same file in the same run; prints the ratio of the two times.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/folders.h"
#include "platform/text.h"
#include "routes/gps_import.h"

// Times two readers on one generated file and compares them through globals. main writes the file
// first, because writeLargeGpx also counts into gpxPoints, the number of points the import must
// deliver. The benchmarks then run in order of registration, time each iteration with a steady
// clock of their own and leave their best and mean seconds behind. main reads these after the run
// and removes the folder last, since both readers need the file in it.
extern char** environ;

namespace {

std::string benchFolder;
std::string gpxPath;
int gpxPoints = 0;
double ourSeconds = 0.0;     // best run
double babelSeconds = 0.0;
double ourFirst = 0.0;       // first run: nothing of the file is in the heap yet
double ourMean = 0.0;
double babelMean = 0.0;

// Writes the file: about 200 bytes per point, up to `bytes` in all.
bool writeLargeGpx(const std::string& path, std::size_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::size_t written = static_cast<std::size_t>(std::fprintf(
      f,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
      "xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\" "
      "creator=\"bench\" version=\"1.1\">\n <trk>\n  <name>Long ride</name>\n  <trkseg>\n"));
  double lat = 47.0, lon = 11.0;
  int second = 0;
  // The size is tested before each point, so the file passes `bytes` by the rest of the last point
  // and the closing tags.
  while (written < bytes) {
    // The test for more than 0 points avoids an empty first segment. At 50 MB the breaks fall
    // after 50,000, 100,000, 150,000 and 200,000 points, which makes five segments.
    if (gpxPoints > 0 && gpxPoints % 50000 == 0) {
      written += static_cast<std::size_t>(std::fprintf(f, "  </trkseg>\n  <trkseg>\n"));
    }
    lat += 0.00001;
    lon += 0.000013;
    // One point per second; the hour wraps while the date stays fixed, so second 90061 is written
    // as 01:01:01.
    int hh = (second / 3600) % 24, mm = (second / 60) % 60, ss = second % 60;
    written += static_cast<std::size_t>(std::fprintf(
        f,
        "   <trkpt lat=\"%.7f\" lon=\"%.7f\">\n    <ele>%.1f</ele>\n"
        "    <time>2021-06-12T%02d:%02d:%02dZ</time>\n    <extensions><gpxtpx:TrackPointExtension>"
        "<gpxtpx:hr>%d</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>\n   </trkpt>\n",
        lat, lon, 500.0 + (gpxPoints % 700) * 0.5, hh, mm, ss, 90 + gpxPoints % 80));
    ++second;
    ++gpxPoints;
  }
  std::fprintf(f, "  </trkseg>\n </trk>\n</gpx>\n");
  // Buffered text may reach the disk only on closing, so a failure there counts as a failed write.
  return std::fclose(f) == 0;
}

std::string findGpsbabel() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string path = std::string(dir) + "/gpsbabel";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

void BM_ImportGpsFile(benchmark::State& state) {
  const std::u16string path = platform::utf8ToUtf16(gpxPath);
  double best = 1e300, sum = 0.0;
  int runs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int result = importGpsFile(path);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A partial read would look fast, so a run counts only if the importer returns 0 and delivers
    // every point written.
    if (result != 0 || gpsPointCount != gpxPoints) {
      state.SkipWithError("the file was not read completely");
      break;
    }
    // Freed after `seconds` is taken, so the printed times leave it out, and the next run starts
    // without these points.
    freeGpsPoints();
    std::printf("  importGpsFile run: %.3f s\n", seconds);
    if (runs == 0) ourFirst = seconds;
    best = std::min(best, seconds);
    sum += seconds;
    ++runs;
  }
  ourSeconds = best;
  ourMean = runs ? sum / runs : 0.0;
  state.counters["points"] = gpxPoints;
}

void BM_GpsbabelReadsTheSameFile(benchmark::State& state) {
  const std::string babel = findGpsbabel();
  if (babel.empty()) {
    state.SkipWithError("gpsbabel is not installed: comparison skipped");
    // After SkipWithError this loop ends without running an iteration, and babelSeconds stays 0,
    // which main tests.
    for (auto _ : state) {
    }
    return;
  }
  double best = 1e300, sum = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const char* argv[] = {babel.c_str(), "-i", "gpx", "-f", gpxPath.c_str(), "-o", "unicsv",
                          "-F", "/dev/null", nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    // The order matters: waitpid needs the pid of a successful spawn, and the exit code is valid
    // only once WIFEXITED holds.
    if (posix_spawn(&pid, babel.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("gpsbabel failed");
      break;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  gpsbabel run: %.3f s\n", seconds);
    best = std::min(best, seconds);
    sum += seconds;
    ++runs;
  }
  babelSeconds = best;
  babelMean = runs ? sum / runs : 0.0;
}

BENCHMARK(BM_ImportGpsFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is needed here because gpsbabel works in a child process, whose CPU time is not this
// process's own.
BENCHMARK(BM_GpsbabelReadsTheSameFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchFolder = platform::makePrivateTempFolder("gps-bench");
  if (benchFolder.empty()) return 1;
  gpxPath = benchFolder + "/long_ride.gpx";
  if (!writeLargeGpx(gpxPath, 50u * 1024u * 1024u)) return 1;
  std::printf("GPX file: %.1f MB, %d points\n", platform::fileSize(gpxPath) / 1048576.0,
              gpxPoints);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("importGpsFile: first %.3f s, mean %.3f s, best %.3f s\n", ourFirst, ourMean,
              ourSeconds);
  if (babelSeconds > 0.0) {
    std::printf("gpsbabel -i gpx -f FILE -o unicsv -F /dev/null: mean %.3f s, best %.3f s\n",
                babelMean, babelSeconds);
    std::printf("ratio importGpsFile / gpsbabel: mean %.2f, best %.2f, first run against mean "
                "%.2f (below 1 is faster; target: below 1)\n",
                ourMean / babelMean, ourSeconds / babelSeconds, ourFirst / babelMean);
  } else {
    std::printf("note: gpsbabel is not installed, so there is no comparison "
                "(apt-get install gpsbabel to measure it)\n");
  }
  platform::removeFolderTree(benchFolder);
  return 0;
}
