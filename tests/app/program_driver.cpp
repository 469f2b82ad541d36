// Running the whole program in a test.
#include "tests/app/program_driver.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/text.h"

extern char** environ;

namespace program_test {

namespace {

std::string scratchRoot() { return std::string(TLV_BINARY_DIR) + "/test-scratch/app-program"; }

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string shellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool parseDialog(const std::string& line, ReportedDialog& dialog) {
  std::istringstream in(line);
  if (!(in >> dialog.kind)) return false;
  dialog.controls.clear();
  std::string item;
  while (in >> item) {
    const size_t colon = item.find(':');
    if (colon == std::string::npos) {
      dialog.window = std::stoul(item);
      continue;
    }
    Place p;
    std::sscanf(item.c_str() + colon + 1, "%d,%d,%d,%d", &p.x, &p.y, &p.width, &p.height);
    dialog.controls[std::stoi(item.substr(0, colon))] = p;
  }
  return true;
}

}  // namespace

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Program::Program(const std::string& name) {
  folder_ = scratchRoot() + "/" + name;
  std::system(("rm -rf " + shellQuoted(folder_) + " && mkdir -p " + shellQuoted(folder_ + "/data"))
                  .c_str());
  data_ = folder_ + "/data";
  report_ = folder_ + "/dialogs.txt";
  log_ = folder_ + "/output.txt";
}

Program::~Program() {
  if (pid_ > 0 && running()) {
    ::kill(pid_, SIGKILL);
    waitForExit(5000);
  }
}

std::string Program::programFolder() const { return data_ + "/Qorvane/Trelvana 15"; }

std::string Program::output() const {
  std::ifstream in(log_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Program::start(const std::vector<std::string>& arguments, const std::string& display,
                    bool product) {
  std::remove(report_.c_str());
  const std::string binary = std::string(TLV_BINARY_DIR) + (product ? "/app/tlv" : "/app/tlv_program_runner");
  std::vector<std::string> args = {binary};
  if (!product) {
    args.push_back("--report");
    args.push_back(report_);
  }
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_DATA_HOME=", 0) == 0) continue;
    if (!display.empty() && entry.rfind("DISPLAY=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("XDG_DATA_HOME=" + data_);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  exitCode_ = -1;
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

int Program::waitForExit(int timeoutMs) {
  if (pid_ <= 0) return exitCode_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return exitCode_;
    }
    sleepMs(20);
  }
  return -1;
}

bool Program::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
  }
  return true;
}

void Program::kill(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

int Program::dialogCount(const std::string& kind) {
  std::ifstream in(report_);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ReportedDialog d;
    if (parseDialog(line, d) && d.kind == kind) ++n;
  }
  return n;
}

bool Program::waitForDialog(const std::string& kind, int index, ReportedDialog& dialog,
                            int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    std::ifstream in(report_);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ReportedDialog d;
      if (!parseDialog(line, d) || d.kind != kind) continue;
      if (n++ == index) {
        dialog = d;
        sleepMs(150);  // the dialog reports itself just before it waits for input
        return true;
      }
    }
    sleepMs(50);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string xdotool(const std::string& arguments) { return run("xdotool " + arguments + " 2>/dev/null"); }

unsigned long waitForWindow(const std::string& name, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    const std::string out = xdotool("search --name " + shellQuoted(name));
    if (!out.empty()) return std::stoul(out);
    sleepMs(100);
  } while (std::chrono::steady_clock::now() < end);
  return 0;
}

std::string windowName(unsigned long window) {
  std::string name = xdotool("getwindowname " + std::to_string(window));
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

bool waitForWindowName(unsigned long window, const std::string& text, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (windowName(window).find(text) != std::string::npos) return true;
    sleepMs(100);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

void clickAt(unsigned long window, int x, int y) {
  const std::string id = std::to_string(window);
  xdotool("mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
  sleepMs(60);
  xdotool("click 1");
  sleepMs(150);
}

void requestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
}

bool windowGeometry(unsigned long window, int& x, int& y, int& width, int& height) {
  const std::string out = run("xwininfo -id " + std::to_string(window) + " 2>/dev/null");
  auto field = [&](const char* key, int& value) {
    const size_t at = out.find(key);
    if (at == std::string::npos) return false;
    value = std::atoi(out.c_str() + at + std::strlen(key));
    return true;
  };
  return field("Relative upper-left X:", x) && field("Relative upper-left Y:", y) &&
         field("Width:", width) && field("Height:", height);
}

std::vector<unsigned long> childWindows(unsigned long window) {
  std::vector<unsigned long> ids;
  std::istringstream in(run("xwininfo -children -id " + std::to_string(window) + " 2>/dev/null"));
  std::string line;
  bool children = false;
  while (std::getline(in, line)) {
    if (line.find("child") != std::string::npos && line.find(':') != std::string::npos) {
      children = true;
      continue;
    }
    const size_t at = line.find("0x");
    if (children && at != std::string::npos) ids.push_back(std::stoul(line.substr(at), nullptr, 16));
  }
  return ids;
}

std::string screenshot(unsigned long window, const std::string& fileName) {
  const std::string folder = std::string(TLV_TEST_OUTPUT_DIR) + "/app";
  std::system(("mkdir -p " + shellQuoted(folder)).c_str());
  const std::string path = folder + "/" + fileName;
  run("import -window " + std::to_string(window) + " " + shellQuoted(path) + " 2>/dev/null");
  return path;
}

bool pixelOf(const std::string& png, int x, int y, int rgb[3]) {
  // The picture is read once (as a binary PPM) and kept for the following lookups.
  static std::string cachedPath;
  static std::vector<unsigned char> pixels;
  static int width = 0, height = 0;
  static struct timespec cachedTime {};
  struct stat info {};
  stat(png.c_str(), &info);
  // A new screenshot under the same name is read again.
  if (png != cachedPath || info.st_mtim.tv_sec != cachedTime.tv_sec ||
      info.st_mtim.tv_nsec != cachedTime.tv_nsec) {
    cachedPath = png;
    cachedTime = info.st_mtim;
    pixels.clear();
    width = height = 0;
    const std::string ppm = run("convert " + shellQuoted(png) + " -depth 8 ppm:- 2>/dev/null");
    int maxValue = 0, consumed = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &consumed) == 3 &&
        ppm.size() >= size_t(consumed) + 1 + size_t(width) * height * 3) {
      pixels.assign(ppm.begin() + consumed + 1, ppm.begin() + consumed + 1 + size_t(width) * height * 3);
    }
  }
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return false;
  const unsigned char* p = &pixels[(size_t(y) * width + x) * 3];
  for (int i = 0; i < 3; ++i) rgb[i] = p[i];
  return true;
}

int markerPixels(const std::string& png, int x0, int y0, int width, int height) {
  int count = 0;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      int c[3];
      if (!pixelOf(png, x, y, c)) continue;
      const bool red = c[0] > 170 && c[1] < 90 && c[2] < 90;
      const bool green = c[1] > 140 && c[0] < 110 && c[2] < 130 && c[1] > c[0] + 50;
      if (red || green) ++count;
    }
  return count;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

PrivateDisplay::PrivateDisplay(int width, int height, int depth) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset", "+extension", "GLX"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  char c;
  while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() { stop(); }

void PrivateDisplay::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void clickControl(unsigned long window, const ReportedDialog& dialog, int id) {
  ASSERT_TRUE(dialog.controls.count(id)) << dialog.kind << " has no control " << id;
  const Place& p = dialog.controls.at(id);
  clickAt(window, p.centreX(), p.centreY());
}

bool chooseNewProject(Program& program, const ReportedDialog& start, const std::string& kind,
                      ReportedDialog& next, const std::string& display) {
  for (int attempt = 0; attempt < 60; ++attempt) {
    if (display.empty()) {
      clickAt(start.window, newButtonX, newButtonY);
    } else {
      std::system(("DISPLAY=" + display + " xdotool mousemove --window " +
                   std::to_string(start.window) + " " + std::to_string(newButtonX) + " " +
                   std::to_string(newButtonY) + " click 1 2>/dev/null")
                      .c_str());
    }
    if (program.waitForDialog(kind, 0, next, 1000)) return true;
  }
  return false;
}

unsigned long startNewProject(Program& program, int modeId) {
  program.start();
  ReportedDialog start;
  if (!program.waitForDialog("startscreen", 0, start, startTimeoutMs)) return 0;
  ReportedDialog mode;
  if (!chooseNewProject(program, start, "modechoice", mode)) return 0;
  const unsigned long window = waitForWindow("Trelvana 15", 10000);
  clickControl(window, mode, modeId);
  clickControl(window, mode, 100);
  ReportedDialog settings;
  if (!program.waitForDialog("projectsettings", 0, settings, startTimeoutMs)) return 0;
  clickControl(window, settings, 100);
  if (!waitForWindowName(window, "Zenara", startTimeoutMs)) return 0;
  return window;
}

void quitSavedProject(Program& program, unsigned long window) {
  const int quitBoxes = program.dialogCount("messagebox");
  requestClose(window);
  ReportedDialog quit;
  ASSERT_TRUE(program.waitForDialog("messagebox", quitBoxes, quit, 20000));
  clickControl(window, quit, 100);
  ASSERT_EQ(program.waitForExit(30000), 0);
}

unsigned long startLastProject(Program& program, const std::string& name) {
  program.start();
  ReportedDialog start;
  if (!program.waitForDialog("startscreen", 0, start, startTimeoutMs)) return 0;
  unsigned long window = 0;
  for (int attempt = 0; attempt < 60 && !window; ++attempt) {
    clickAt(start.window, 16 + 40, 540 + 10);
    window = waitForWindow("Project: " + name, 1000);
  }
  return window;
}

void runOnceForPreferences(Program& program) {
  program.start();
  ReportedDialog start, mode, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode));
  unsigned long window = waitForWindow("Trelvana 15", 10000);
  clickControl(window, mode, 101);
  ASSERT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", 0, box, 10000));
  clickControl(window, box, 100);
  ASSERT_EQ(program.waitForExit(30000), 0);
}

void setLastProject(Program& program, const std::string& project) {
  std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  ASSERT_EQ(prefs.size(), 8352u);
  const std::u16string wide = platform::utf8ToUtf16(project);
  std::memset(prefs.data() + 0x418, 0, 1024);
  std::memcpy(prefs.data() + 0x418, wide.data(), wide.size() * 2);
  FILE* f = std::fopen(program.preferencesPath().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(prefs.data(), 1, prefs.size(), f);
  std::fclose(f);
}

}  // namespace program_test
