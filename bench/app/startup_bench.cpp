// The program's start: from exec to the first complete main-window frame with the globe (every
// tile arrived), beside a bare scene-graph viewer window that shows the same globe tiles,
// started and measured the same way in the same run; and the memory of the idle program.
// Run under Xvfb (make bench does).
#include <osg/Matrixd>
#include <osgViewer/Viewer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/service_wiring.h"
#include "globe/earth.h"
#include "globe/graphics_settings.h"
#include "globe/map_layers.h"
#include "model/model.h"
#include "platform/settings.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const std::string binaryDir = TLV_BINARY_DIR;

// The reference: the globe's map node with the default map layers in a plain viewer window of
// the editor view's size, framed until the pager has delivered every tile.
int runReference() {
  platform::setSettingsFile(binaryDir + "/app/trelvana.conf");
  wireServices();
  resetProjectDefaults();
  graphicsQuality = 1;
  globeScene = new TLV::Earth(geo::MapNodeOptions{terrainOptionsForQuality(0), true});
  rebuildMapLayers();
  osgViewer::Viewer viewer;
  viewer.setSceneData(globeScene->rootGroup.get());
  viewer.setUpViewInWindow(0, 0, 654, 367);
  viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
  viewer.realize();
  osg::Vec3d eye, centre;
  globeScene->ellipsoid->convertLatLongHeightToXYZ(osg::DegreesToRadians(50.0), osg::DegreesToRadians(10.0),
                                                   2.0e7, eye.x(), eye.y(), eye.z());
  viewer.getCamera()->setViewMatrixAsLookAt(eye, centre, osg::Vec3d(0, 0, 1));
  viewer.getCamera()->setProjectionMatrixAsPerspective(30.0, 654.0 / 367.0, 1.0e5, 1.0e8);
  int frames = 0;
  while (!viewer.done()) {
    viewer.frame();
    ++frames;
    if (frames > 2 && viewer.getDatabasePager()->getRequestsInProgress() == 0) break;
  }
  std::printf("complete\n");
  std::fflush(stdout);
  return 0;
}

long rssKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Starts a program with its output into `log` (and XDG_DATA_HOME at `data`); its pid.
pid_t spawn(const std::vector<std::string>& args, const std::string& log, const std::string& data) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
  env.push_back("XDG_DATA_HOME=" + data);
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool fileHas(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.find(text) != std::string::npos;
}

// Seconds from exec until `marker` appears in `watched`; -1 on a time-out of two minutes.
double timeUntil(pid_t pid, const std::string& watched, const std::string& marker,
                 Clock::time_point start) {
  while (std::chrono::duration<double>(Clock::now() - start).count() < 120) {
    if (fileHas(watched, marker)) return std::chrono::duration<double>(Clock::now() - start).count();
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

void stop(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// The 1-minute load average of the machine (the figures mean little on a busy machine).
double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

double best(const std::vector<double>& v) {
  return v.empty() ? -1 : *std::min_element(v.begin(), v.end());
}

// The start-up stages the program reported ("NAME NS" lines, NS on the monotonic clock), in
// order, as seconds since `start`.
std::vector<std::pair<std::string, double>> stagesOf(const std::string& path, Clock::time_point start) {
  std::vector<std::pair<std::string, double>> stages;
  std::ifstream in(path);
  std::string line;
  const long long origin =
      std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
  while (std::getline(in, line)) {
    const size_t cut = line.find_last_of(' ');
    if (cut == std::string::npos || cut == 0) continue;
    stages.emplace_back(line.substr(0, cut), (std::atoll(line.c_str() + cut + 1) - origin) / 1e9);
  }
  return stages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--reference") == 0) return runReference();
  const std::string scratch = binaryDir + "/bench-scratch/app";
  std::system(("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "'").c_str());
  const char* self = argv[0];
  const double loadBefore = loadAverage();
  std::vector<double> program, reference;
  // Per stage (by its place in the order): the seconds each run spent in it.
  std::vector<std::string> stageNames;
  std::vector<std::vector<double>> stageSpans;
  long idleRss = -1, referenceRss = -1;
  constexpr int runs = 5;
  for (int run = 0; run < runs; ++run) {
    const std::string data = scratch + "/data" + std::to_string(run);
    std::system(("mkdir -p '" + data + "'").c_str());
    // The program: the start screen answered "New project", the mode choice Ok.
    const std::string report = scratch + "/report.txt", log = scratch + "/program.txt";
    const std::string stagesFile = scratch + "/stages.txt";
    std::remove(report.c_str());
    std::remove(stagesFile.c_str());
    auto start = Clock::now();
    pid_t pid = spawn({binaryDir + "/app/tlv_program_runner", "--report", report, "--stages", stagesFile,
                       "--start-choice", "1"},
                      log, data);
    const double t = timeUntil(pid, report, "firstframe", start);
    if (t > 0) {
      program.push_back(t);
      double previous = 0;
      const auto stages = stagesOf(stagesFile, start);
      for (size_t i = 0; i < stages.size(); ++i) {
        if (i >= stageNames.size()) {
          stageNames.push_back(stages[i].first);
          stageSpans.emplace_back();
        }
        stageSpans[i].push_back(stages[i].second - previous);
        previous = stages[i].second;
      }
      std::this_thread::sleep_for(std::chrono::seconds(3));
      idleRss = rssKilobytes(pid);
    }
    stop(pid);
    // The bare viewer with the same tiles.
    const std::string referenceLog = scratch + "/reference.txt";
    start = Clock::now();
    pid = spawn({self, "--reference"}, referenceLog, data);
    const double r = timeUntil(pid, referenceLog, "complete", start);
    if (r > 0) {
      reference.push_back(r);
      referenceRss = rssKilobytes(pid);
    }
    stop(pid);
  }
  const double p = median(program), r = median(reference);
  std::printf("start-up stages of the program (median of the runs, each stage since the one before):\n");
  double sum = 0;
  for (size_t i = 0; i < stageNames.size(); ++i) {
    sum += median(stageSpans[i]);
    std::printf("  %-22s %7.3f s  (at %.3f s)\n", stageNames[i].c_str(), median(stageSpans[i]), sum);
  }
  std::printf("exec to first complete main-window frame with the globe: %.3f s median, %.3f s best (of %zu)\n",
              p, best(program), program.size());
  std::printf("exec to complete frame of a bare viewer with the same tiles: %.3f s median, %.3f s best (of %zu)\n",
              r, best(reference), reference.size());
  if (p > 0 && r > 0) std::printf("ratio program / bare viewer: %.2f (target: program under 1.5 s)\n", p / r);
  std::printf("idle program after start: RSS %.1f MB (bare viewer at its complete frame: %.1f MB)\n",
              idleRss / 1024.0, referenceRss / 1024.0);
  std::printf("machine load (1-minute average) before and after the runs: %.2f, %.2f\n", loadBefore,
              loadAverage());
  return p > 0 && r > 0 ? 0 : 1;
}
