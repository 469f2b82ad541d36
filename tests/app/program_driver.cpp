// Running the whole program in a test.
#include "tests/app/program_driver.h"

#include <gtest/gtest.h>

#include <FreeImage.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "gui/file_dialog.h"
#include "platform/text.h"
#include "tests/gui/image_output.h"

extern char** environ;

namespace program_test {

// The program under test: the plain runner, or the AddressSanitizer one that the `_asan` entry
// of the same test program names in TLV_PROGRAM_RUNNER.
std::string programRunner() {
  const char* runner = std::getenv("TLV_PROGRAM_RUNNER");
  return runner && *runner ? runner : "tlv_program_runner";
}

// Screenshots go where the entry that runs the test writes its output.
std::string testOutputFolder() {
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  return env && *env ? env : TLV_TEST_OUTPUT_DIR;
}

namespace {

// Each runner (plain, AddressSanitizer) gets scratch folders of its own.
std::string scratchRoot() {
  return std::string(TLV_BINARY_DIR) + "/test-scratch/app-program/" + programRunner();
}

// The output of a shell command; `status` (when given) gets its exit status, -1 when it could
// not be run.
std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  int result = -1;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int wait = pclose(p);
    result = wait >= 0 && WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  }
  if (status) *status = result;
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
    if (item[0] == '#') {
      dialog.ready = std::atol(item.c_str() + 1);
      continue;
    }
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

namespace {

// The programs of this test that exist now: a wait for a still window first lets each of them
// handle the input sent before it.
std::vector<Program*>& livePrograms() {
  static std::vector<Program*> programs;
  return programs;
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    sleepMs(pollMs);
  }
}

namespace {

// A connection of the test's own; requests on a window that has gone fail quietly.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
Display* openDisplay(const std::string& display) {
  XSetErrorHandler(ignoreXError);
  return XOpenDisplay(display.empty() ? nullptr : display.c_str());
}

}  // namespace

bool windowViewable(unsigned long window, const std::string& display) {
  Display* d = openDisplay(display);
  if (!d) return false;
  XWindowAttributes attributes{};
  const bool viewable = XGetWindowAttributes(d, window, &attributes) != 0 &&
                        attributes.map_state == IsViewable;
  XCloseDisplay(d);
  return viewable;
}

void sendClick(unsigned long window, int x, int y, const std::string& display) {
  Display* d = openDisplay(display);
  if (!d) return;
  // Motion, press and release share their place; the button fields fit every one of them.
  auto send = [&](int type, long mask, unsigned int state) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = d;
    e.xbutton.window = window;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.same_screen = True;
    e.xbutton.state = state;
    if (type != MotionNotify) e.xbutton.button = Button1;
    XSendEvent(d, window, True, mask, &e);
  };
  send(MotionNotify, PointerMotionMask, 0);
  send(ButtonPress, ButtonPressMask, 0);
  send(ButtonRelease, ButtonReleaseMask, Button1Mask);
  XSync(d, False);
  XCloseDisplay(d);
}

namespace {

// Whether the server has the pointer at (x, y) of the window already.
bool pointerAt(unsigned long window, int x, int y) {
  Display* d = openDisplay("");
  if (!d) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  const bool there = XQueryPointer(d, window, &root, &child, &rootX, &rootY, &windowX, &windowY,
                                   &buttons) == True &&
                     windowX == x && windowY == y;
  XCloseDisplay(d);
  return there;
}

// The xdotool arguments that put the pointer at (x, y) of the window and return once the server
// has it there. "--sync" waits for the pointer to move, and when it is at that place already
// xdotool gives up only after about fifteen seconds: a second click on one button waited that
// long, while a playing preview drew frames all the time.
std::string pointerMoveArguments(unsigned long window, int x, int y) {
  return std::string("mousemove ") + (pointerAt(window, x, y) ? "" : "--sync ") + "--window " +
         std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

void movePointer(unsigned long window, int x, int y) { xdotool(pointerMoveArguments(window, x, y)); }

std::vector<uint32_t> windowPixels(unsigned long window, int x, int y, int width, int height) {
  std::vector<uint32_t> pixels;
  Display* d = openDisplay("");
  if (!d) return pixels;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable &&
      x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= attributes.width &&
      y + height <= attributes.height) {
    if (XImage* image = XGetImage(d, window, x, y, unsigned(width), unsigned(height), AllPlanes,
                                  ZPixmap)) {
      // The stillness waits read a region ten times a second and this file is built
      // unoptimised: the usual 24-bit visual in 32-bit pixels of the machine's byte order is
      // copied a row at a time, anything else goes through XGetPixel.
      pixels.resize(size_t(width) * size_t(height));
      const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                          image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                          image->blue_mask == 0xFF;
      uint32_t* out = pixels.data();
      for (int row = 0; row < height; ++row, out += width) {
        if (direct) {
          std::memcpy(out, image->data + size_t(row) * size_t(image->bytes_per_line), size_t(width) * 4);
          for (uint32_t* p = out, *e = out + width; p != e; ++p) *p &= 0xFFFFFF;
        } else {
          for (int column = 0; column < width; ++column)
            out[column] = uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF;
        }
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(d);
  return pixels;
}

bool waitForStill(unsigned long window, int x, int y, int width, int height, int timeoutMs,
                  int stableMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A window the program has not yet redrawn after the last click is still too: first the
  // program handles what was sent, then the window must stay the same.
  for (Program* program : livePrograms())
    if (!program->syncInput(window, timeoutMs)) return false;
  std::vector<uint32_t> last = windowPixels(window, x, y, width, height);
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end) {
    sleepMs(100);
    std::vector<uint32_t> now = windowPixels(window, x, y, width, height);
    if (now.empty() || now != last) {
      last = std::move(now);
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(stableMs)) {
      return true;
    }
  }
  return false;
}

bool waitForStillPanel(unsigned long window, int width) {
  return waitForStill(window, width - 350, 19, 340, 640, 60000);
}

std::string settledScreenshot(unsigned long window, const std::string& fileName, int width) {
  EXPECT_TRUE(waitForStillPanel(window, width)) << fileName << ": the side panel keeps changing";
  return screenshot(window, fileName);
}

std::vector<unsigned char> waitForFileChange(const std::string& path,
                                             const std::vector<unsigned char>& before,
                                             int timeoutMs) {
  std::vector<unsigned char> now = before;
  const bool changed = waitUntil([&] {
    now = fileBytes(path);
    return now != before;
  }, timeoutMs);
  EXPECT_TRUE(changed) << path << " did not change";
  return now;
}

int testTimerPeriodsPerViewFrame() {
  const char* value = std::getenv("TLV_TEST_TIMER_FRAMES");
  return value && std::atoi(value) > 0 ? std::atoi(value) : 20;
}

int testStillTimerPeriodsPerViewFrame() {
  const char* value = std::getenv("TLV_TEST_STILL_TIMER_FRAMES");
  if (value && *value) return std::max(0, std::atoi(value));
  // A test that sets its own pace (to count frames) keeps it throughout.
  if (std::getenv("TLV_TEST_TIMER_FRAMES")) return 0;
  return 10 * testTimerPeriodsPerViewFrame();
}

Program::Program(const std::string& name) {
  livePrograms().push_back(this);
  folder_ = scratchRoot() + "/" + name;
  std::system(("rm -rf " + shellQuoted(folder_) + " && mkdir -p " + shellQuoted(folder_ + "/data"))
                  .c_str());
  data_ = folder_ + "/data";
  // The program's private run folders (the undo copy of the project, file-backed blocks) go
  // where the test can see them, and nowhere shared with other tests.
  runtime_ = folder_ + "/runtime";
  mkdir(runtime_.c_str(), 0700);
  report_ = folder_ + "/dialogs.txt";
  log_ = folder_ + "/output.txt";
}

Program::~Program() {
  auto& programs = livePrograms();
  programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
  if (pid_ > 0 && running()) {
    ::kill(pid_, SIGKILL);
    if (waitForExit(exitTimeoutMs) == -1) ADD_FAILURE() << "the killed program did not end";
  }
  // A sanitizer report of the program fails the test whatever the test went on to check.
  const std::string report = sanitizerReport();
  if (!report.empty()) ADD_FAILURE() << "the program reported:\n" << report;
}

std::string Program::sanitizerReport() const {
  const std::string text = output();
  for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"}) {
    const size_t at = text.find(mark);
    if (at == std::string::npos) continue;
    const size_t line = text.rfind('\n', at);
    return text.substr(line == std::string::npos ? 0 : line + 1, 6000);
  }
  return std::string();
}

std::string Program::programFolder() const { return data_ + "/Qorvane/Trelvana 15"; }

std::vector<std::string> Program::messageTexts() const {
  std::ifstream in(report_ + ".messages");
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) texts.push_back(line);
  return texts;
}

std::string Program::output() const {
  std::ifstream in(log_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Program::start(const std::vector<std::string>& arguments, const std::string& display,
                    bool product) {
  std::remove(report_.c_str());
  std::remove((report_ + ".messages").c_str());
  std::remove((report_ + ".frames").c_str());
  const std::string binary =
      std::string(TLV_BINARY_DIR) + "/app/" + (product ? "tlv" : programRunner());
  std::vector<std::string> args = {binary};
  if (!product) {
    args.push_back("--report");
    args.push_back(report_);
    // An unchanged view is rendered a few times a second rather than at the timer rate: the
    // tests wait for the screen's state, and every change still asks for its own frame. A test
    // that counts frames passes its own "--timer-frames".
    // Once the view has stopped changing, ten times fewer still (the runner goes back to the
    // quick pace when the picture changes or the test syncs its input).
    if (std::find(arguments.begin(), arguments.end(), "--timer-frames") == arguments.end()) {
      args.push_back("--timer-frames");
      args.push_back(std::to_string(testTimerPeriodsPerViewFrame()));
      args.push_back("--still-timer-frames");
      args.push_back(std::to_string(testStillTimerPeriodsPerViewFrame()));
    }
  }
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
    if (!display.empty() && entry.rfind("DISPLAY=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("XDG_DATA_HOME=" + data_);
  env.push_back("XDG_RUNTIME_DIR=" + runtime_);
  // A sanitized program reports bad accesses, not the memory it still holds at its end.
  if (!std::getenv("ASAN_OPTIONS")) env.push_back("ASAN_OPTIONS=detect_leaks=0");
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

// The report's finished lines. The program may be writing its next line while we read, so a
// last line without its newline is left for the next look.
Program::ViewFrames Program::viewFrames() const {
  ViewFrames frames;
  if (FILE* f = std::fopen((report_ + ".frames").c_str(), "r")) {
    if (std::fscanf(f, "%d %d %d %d", &frames.drawn, &frames.pending, &frames.complete,
                    &frames.loading) != 4)
      frames = ViewFrames{};
    std::fclose(f);
  }
  return frames;
}

bool Program::waitForCompleteFrame(int after, int timeoutMs) {
  return waitUntil([&] { return viewFrames().complete > after; }, timeoutMs, 50);
}

bool Program::waitForLoadedTiles(int after, int timeoutMs) {
  return waitUntil([&] {
    const ViewFrames frames = viewFrames();
    return frames.loading > after && frames.complete > frames.loading;
  }, timeoutMs, 50);
}

std::vector<std::string> Program::reportLines() const {
  std::ifstream in(report_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

bool Program::syncInput(unsigned long window, int timeoutMs) {
  if (pid_ <= 0 || !running()) return true;
  const auto countSynced = [this] {
    int n = 0;
    for (const std::string& line : reportLines())
      if (line.rfind("synced ", 0) == 0) ++n;
    return n;
  };
  const int before = countSynced();
  const std::string request = std::to_string(window) + "\n";
  const std::string fifo = report_ + ".sync";
  // The runner makes the FIFO before the program starts and keeps it open for reading; a
  // runner without one (or one that has ended) leaves nothing to wait for.
  bool sent = false;
  const bool written = waitUntil([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || !running();
    sent = ::write(fd, request.data(), request.size()) == ssize_t(request.size());
    ::close(fd);
    return true;
  }, timeoutMs, 20);
  if (!written) return false;
  if (!sent) return true;
  return waitUntil([&] { return countSynced() > before || !running(); }, timeoutMs, 20);
}

int Program::dialogCount(const std::string& kind) {
  int n = 0;
  for (const std::string& line : reportLines()) {
    ReportedDialog d;
    if (parseDialog(line, d) && d.kind == kind) ++n;
  }
  return n;
}

int Program::countBefore(const std::string& counted, const std::string& kind, int index) {
  int n = 0, seen = 0;
  for (const std::string& line : reportLines()) {
    ReportedDialog d;
    if (!parseDialog(line, d)) continue;
    if (d.kind == kind && seen++ == index) return n;
    if (d.kind == counted) ++n;
  }
  return -1;
}

std::vector<ReportedDialog> Program::reported(const std::string& kind) {
  std::vector<ReportedDialog> dialogs;
  for (const std::string& line : reportLines()) {
    ReportedDialog d;
    if (parseDialog(line, d) && d.kind == kind) dialogs.push_back(d);
  }
  return dialogs;
}

bool Program::waitForDialog(const std::string& kind, int index, ReportedDialog& dialog,
                            int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool found = false;
  do {
    int n = 0;
    bool ready = false;
    for (const std::string& line : reportLines()) {
      ReportedDialog d;
      if (!parseDialog(line, d)) continue;
      if (found && d.kind == "ready" && long(d.window) == dialog.ready) ready = true;
      if (found || d.kind != kind || n++ != index) continue;
      dialog = d;
      found = true;
      ready = d.ready == 0;
    }
    // The dialog reports itself just before its loop starts; "ready" says the loop has taken
    // every input sent before and waits for more.
    if (found && ready) return true;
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
  // One xdotool run: the click comes once the server has the pointer at its place (--sync).
  // What the click did is for the caller to wait for.
  // A click that xdotool could not send is never seen by the program: the test says so here
  // instead of failing later at a picture of the screen before the click.
  int status = -1;
  const std::string out =
      run("xdotool " + pointerMoveArguments(window, x, y) + " click 1 2>&1", &status);
  EXPECT_EQ(status, 0) << "xdotool could not click at (" << x << ", " << y << ") of window "
                       << window << ": " << out;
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
  const std::string folder = testOutputFolder() + "/app";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + fileName;
  // The whole window as the X server holds it (what windowPixels reads), saved as PNG.
  int width = 0, height = 0;
  if (Display* d = openDisplay("")) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, window, &attributes) && attributes.map_state == IsViewable) {
      width = attributes.width;
      height = attributes.height;
    }
    XCloseDisplay(d);
  }
  const std::vector<uint32_t> pixels = width > 0 && height > 0 ? windowPixels(window, 0, 0, width, height)
                                                               : std::vector<uint32_t>();
  if (pixels.empty()) return path;
  // Written beside and renamed into place: a reader never meets half a picture.
  const std::string part = path + ".part";
  if (saveBgrxPng(part, pixels.data(), width, height, width)) std::rename(part.c_str(), path.c_str());
  return path;
}

std::vector<uint32_t> picturePixels(const std::string& path, int& width, int& height) {
  std::vector<uint32_t> pixels;
  width = height = 0;
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  if (format == FIF_UNKNOWN) return pixels;
  FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
  if (!loaded) return pixels;
  // Any depth (palette, 16 bits a channel, with alpha) as 8-bit red, green and blue.
  FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
  FreeImage_Unload(loaded);
  if (!rgb) return pixels;
  width = int(FreeImage_GetWidth(rgb));
  height = int(FreeImage_GetHeight(rgb));
  pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgb, height - 1 - y);
    uint32_t* row = pixels.data() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x, line += 3)
      row[x] = uint32_t(line[FI_RGBA_RED]) << 16 | uint32_t(line[FI_RGBA_GREEN]) << 8 | line[FI_RGBA_BLUE];
  }
  FreeImage_Unload(rgb);
  return pixels;
}

void keepPicture(const std::string& from, const std::string& name) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = picturePixels(from, width, height);
  if (pixels.empty()) return;
  const std::string folder = testOutputFolder() + "/app";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  saveBgrxPng(folder + "/" + name, pixels.data(), width, height, width);
}

bool pixelOf(const std::string& png, int x, int y, int rgb[3]) {
  // The picture is read once and kept for the following lookups.
  static std::string cachedPath;
  static std::vector<uint32_t> pixels;
  static int width = 0, height = 0;
  static struct timespec cachedTime {};
  struct stat info {};
  stat(png.c_str(), &info);
  // A new screenshot under the same name is read again.
  if (png != cachedPath || info.st_mtim.tv_sec != cachedTime.tv_sec ||
      info.st_mtim.tv_nsec != cachedTime.tv_nsec) {
    cachedPath = png;
    cachedTime = info.st_mtim;
    pixels = picturePixels(png, width, height);
  }
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return false;
  const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
  rgb[0] = int(p >> 16 & 255);
  rgb[1] = int(p >> 8 & 255);
  rgb[2] = int(p & 255);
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

void chooseFileInDialog(unsigned long dialog, const std::string& path) {
  ASSERT_TRUE(waitUntil([&] { return windowViewable(dialog); }, reactionTimeoutMs));
  // The name field; the dialog takes the click, the letters and the button's click in the order
  // the server delivers them, and the button is clicked once the field shows the name's letters
  // (more pixels changed than the blinking caret's two columns).
  const int fieldX = 70, fieldY = fileDialogTitleHeight + 388, fieldW = 400, fieldH = 22;
  const std::vector<uint32_t> before = windowPixels(dialog, fieldX, fieldY, fieldW, fieldH);
  clickAt(dialog, fieldX + 200, fieldY + 11);
  movePointer(dialog, 270, fileDialogTitleHeight + 399);
  xdotool("type --delay 10 '" + path + "'");
  ASSERT_TRUE(waitUntil([&] {
    const std::vector<uint32_t> now = windowPixels(dialog, fieldX, fieldY, fieldW, fieldH);
    if (now.size() != before.size()) return false;
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
    return changed > 4 * fieldH;
  }, 30000)) << "the name field never showed the name";
  clickAt(dialog, 520 + 44, fileDialogTitleHeight + 440 + 14);
}

void clickControl(unsigned long window, const ReportedDialog& dialog, int id) {
  ASSERT_TRUE(dialog.controls.count(id)) << dialog.kind << " has no control " << id;
  const Place& p = dialog.controls.at(id);
  clickAt(window, p.centreX(), p.centreY());
}

bool chooseNewProject(Program& program, const ReportedDialog& start, const std::string& kind,
                      ReportedDialog& next, const std::string& display) {
  // The buttons answer only once the loading behind the start screen is done: click until the
  // screen goes. The clicks go to the start screen alone, so none lands on the main window.
  if (!waitUntil([&] { return windowViewable(start.window, display); }, reactionTimeoutMs))
    return false;
  for (int attempt = 0; attempt < 120 && windowViewable(start.window, display); ++attempt) {
    sendClick(start.window, newButtonX, newButtonY, display);
    if (program.waitForDialog(kind, 0, next, 1000)) return true;
  }
  return program.waitForDialog(kind, 0, next, startTimeoutMs);
}

unsigned long startNewProject(Program& program, int modeId,
                              const std::vector<std::string>& arguments) {
  program.start(arguments);
  ReportedDialog start;
  if (!program.waitForDialog("startscreen", 0, start, startTimeoutMs)) return 0;
  ReportedDialog mode;
  if (!chooseNewProject(program, start, "modechoice", mode)) return 0;
  const unsigned long window = waitForWindow("Trelvana 15", 60000);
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
  ASSERT_TRUE(program.waitForDialog("messagebox", quitBoxes, quit, 60000));
  clickControl(window, quit, 100);
  ASSERT_EQ(program.waitForExit(120000), 0);
}

void openGpsImport(Program& program, unsigned long window, const std::string& path,
                   ReportedDialog& options, const std::string& expected) {
  const int boxes = program.dialogCount("messagebox"), files = program.dialogCount("filedialog");
  clickAt(window, 674 + 14 + 14, 19 + 39 + 12);  // import a GPS track (5011)
  ASSERT_TRUE(waitUntil([&] {
    return program.dialogCount("filedialog") > files || program.dialogCount("messagebox") > boxes;
  }, 20000));
  ReportedDialog dialog;
  if (program.dialogCount("messagebox") > boxes) {
    ASSERT_TRUE(program.waitForDialog("messagebox", boxes, dialog, 1000));
    clickControl(window, dialog, 100);
  }
  ASSERT_TRUE(program.waitForDialog("filedialog", files, dialog, 20000));
  const int shown = program.dialogCount(expected);
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(dialog.window, path));
  ASSERT_TRUE(program.waitForDialog(expected, shown, options, 20000)) << program.output();
}

void saveViewPicture(Program& program, unsigned long window, const ReportedDialog& controls,
                     const std::string& path) {
  const int files = program.dialogCount("filedialog");
  clickControl(window, controls, 458);
  ReportedDialog fileDialog;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(fileDialog.window, path));
  ASSERT_GT(waitForFileChange(path, {}, 120000).size(), 1000u) << program.output();
  // The file is whole once its size holds.
  size_t size = 0;
  ASSERT_TRUE(waitUntil([&] {
    const size_t now = fileBytes(path).size();
    const bool still = now == size;
    size = now;
    return still;
  }, 20000, 500));
}

unsigned long startLastProject(Program& program, const std::string& name,
                               const std::vector<std::string>& arguments) {
  program.start(arguments);
  ReportedDialog start;
  if (!program.waitForDialog("startscreen", 0, start, startTimeoutMs)) return 0;
  unsigned long window = 0;
  if (!waitUntil([&] { return windowViewable(start.window); }, reactionTimeoutMs)) return 0;
  for (int attempt = 0; attempt < 120 && !window && windowViewable(start.window); ++attempt) {
    sendClick(start.window, 16 + 40, 540 + 10);
    window = waitForWindow("Project: " + name, 1000);
  }
  return window ? window : waitForWindow("Project: " + name, startTimeoutMs);
}

namespace {

// What the first run of this test program left in its data folder (the preferences and the
// program's folders), kept aside so that later first runs copy it instead of starting the
// program once more: the state is the same, and every case of a family saves a program start.
std::string firstRunCopy, firstRunDataFolder;

void keepFirstRun(const Program& program) {
  const std::string copy = scratchRoot() + "/first-run-" + std::to_string(getpid());
  const std::string command = "rm -rf " + shellQuoted(copy) + " && mkdir -p " + shellQuoted(copy) +
                              " && cp -a " + shellQuoted(program.dataFolder()) + "/. " + shellQuoted(copy);
  if (std::system(command.c_str()) != 0) return;
  firstRunCopy = copy;
  firstRunDataFolder = program.dataFolder();
}

// Copies the kept first run into the program's data folder, its paths moved there: each
// preference path that starts with the first run's data folder starts with this one instead.
bool copyFirstRun(Program& program) {
  const std::string command = "cp -a " + shellQuoted(firstRunCopy) + "/. " + shellQuoted(program.dataFolder()) +
                              " && rm -f " + shellQuoted(program.backupPath());
  if (std::system(command.c_str()) != 0) return false;
  std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  if (prefs.empty()) return false;
  const std::u16string from = platform::utf8ToUtf16(firstRunDataFolder);
  const std::u16string to = platform::utf8ToUtf16(program.dataFolder());
  const size_t units = prefs.size() / 2;
  auto unitAt = [&](size_t i) { return char16_t(prefs[2 * i] | (prefs[2 * i + 1] << 8)); };
  for (size_t i = 0; i + from.size() <= units; ++i) {
    size_t k = 0;
    while (k < from.size() && unitAt(i + k) == from[k]) ++k;
    if (k < from.size()) continue;
    size_t end = i + from.size();
    while (end < units && unitAt(end) != 0) ++end;
    std::u16string text = to;
    for (size_t j = i + from.size(); j < end; ++j) text += unitAt(j);
    const size_t width = std::max(end - i, text.size()) + 1;
    if (i + width > units) return false;
    for (size_t j = 0; j < width; ++j) {
      const char16_t c = j < text.size() ? text[j] : 0;
      prefs[2 * (i + j)] = static_cast<unsigned char>(c & 0xFF);
      prefs[2 * (i + j) + 1] = static_cast<unsigned char>(c >> 8);
    }
    i += text.size();
  }
  FILE* f = std::fopen(program.preferencesPath().c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(prefs.data(), 1, prefs.size(), f) == prefs.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

void runOnceForPreferences(Program& program) {
  if (!firstRunCopy.empty() && copyFirstRun(program)) return;
  program.start();
  ReportedDialog start, mode, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode));
  unsigned long window = waitForWindow("Trelvana 15", 60000);
  clickControl(window, mode, 101);
  ASSERT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", 0, box, 60000));
  clickControl(window, box, 100);
  ASSERT_EQ(program.waitForExit(120000), 0);
  if (firstRunCopy.empty()) keepFirstRun(program);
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

bool waitForRegionChange(unsigned long window, int x, int y, int width, int height,
                         const std::vector<uint32_t>& before, int timeoutMs) {
  return waitUntil([&] {
    const std::vector<uint32_t> now = windowPixels(window, x, y, width, height);
    return !now.empty() && now != before;
  }, timeoutMs);
}

bool clickAndWaitForStill(unsigned long window, int x, int y, int rx, int ry, int rw, int rh,
                          int timeoutMs, int stableMs) {
  const std::vector<uint32_t> before = windowPixels(window, rx, ry, rw, rh);
  clickAt(window, x, y);
  return waitForRegionChange(window, rx, ry, rw, rh, before, timeoutMs) &&
         waitForStill(window, rx, ry, rw, rh, timeoutMs, stableMs);
}

Place controlBounds(const ReportedDialog& dialog) {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = 0, y1 = 0;
  for (const auto& entry : dialog.controls) {
    const Place& p = entry.second;
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x + p.width), y1 = std::max(y1, p.y + p.height);
  }
  Place box;
  if (dialog.controls.empty()) x0 = y0 = x1 = y1 = 0;
  box.x = x0, box.y = y0, box.width = std::max(x1 - x0, 1), box.height = std::max(y1 - y0, 1);
  return box;
}

bool waitForDialogCount(Program& program, const std::string& kind, int count, int timeoutMs) {
  return waitUntil([&] { return program.dialogCount(kind) >= count; }, timeoutMs, 50);
}

}  // namespace program_test
