// The program behind a slow 3D view: with every frame of the view slowed on purpose (the runner's
// TLV_TEST_RENDER_DELAY_FILE), a click on the main window, on a dialog and on a message box is
// answered within two frames, also after a drag that sent many pointer moves; and the crash
// backup keeps its period in time (302 ticks of 25 ms), not in loop passes. And the runner draws
// a view that has stopped changing less often.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// Where the 3D view lies in a 1024 x 720 main window (its middle).
constexpr int viewMiddleX = 340, viewMiddleY = 330;

// Pointer events sent through the server to the window alone, as a mouse gives them.
class Pointer {
 public:
  explicit Pointer(unsigned long window) : window_(window), display_(XOpenDisplay(nullptr)) {}
  ~Pointer() {
    if (display_) XCloseDisplay(display_);
  }
  void move(int x, int y, unsigned int state = 0) { send(MotionNotify, PointerMotionMask, x, y, 0, state); }
  void press(int button, int x, int y) { send(ButtonPress, ButtonPressMask, x, y, button, 0); }
  void release(int button, int x, int y) {
    send(ButtonRelease, ButtonReleaseMask, x, y, button, button == 3 ? Button3Mask : Button1Mask);
  }
  // A drag with the button held over `steps` pointer moves of `dx`, `dy` pixels each.
  void drag(int button, int x, int y, int dx, int dy, int steps) {
    press(button, x, y);
    const unsigned int held = button == 3 ? Button3Mask : Button1Mask;
    for (int i = 1; i <= steps; ++i) move(x + dx * i, y + dy * i, held);
    release(button, x + dx * steps, y + dy * steps);
  }
  // The window manager's close request (WM_DELETE_WINDOW), in line behind the events before.
  void requestClose() {
    if (!display_) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &e);
  }
  void flush() {
    if (display_) XSync(display_, False);
  }

 private:
  void send(int type, long mask, int x, int y, int button, unsigned int state) {
    if (!display_) return;
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = display_;
    e.xbutton.window = window_;
    e.xbutton.root = DefaultRootWindow(display_);
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.same_screen = True;
    e.xbutton.state = state;
    if (type != MotionNotify) e.xbutton.button = static_cast<unsigned int>(button);
    XSendEvent(display_, window_, True, mask, &e);
  }
  unsigned long window_;
  Display* display_;
};

class SlowView : public ::testing::Test {
 protected:
  // Starts a new project with normal frames; its main window's controls in `controls`.
  unsigned long start(Program& program, ReportedDialog& controls) {
    delayFile_ = program.dataFolder() + "/../render-delay";
    setDelay(0);
    setenv("TLV_TEST_RENDER_DELAY_FILE", delayFile_.c_str(), 1);
    // The view renders at the timer rate, as in the product: these tests count its frames.
    setenv("TLV_TEST_TIMER_FRAMES", "1", 1);
    const unsigned long window = startNewProject(program);
    unsetenv("TLV_TEST_TIMER_FRAMES");
    unsetenv("TLV_TEST_RENDER_DELAY_FILE");
    if (window && !program.waitForDialog("maincontrols", 0, controls, 240000)) return 0;
    return window;
  }
  void setDelay(int ms) {
    if (FILE* f = std::fopen(delayFile_.c_str(), "w")) {
      std::fprintf(f, "%d\n", ms);
      std::fclose(f);
    }
  }
  // Waits until the view has drawn `frames` more slowed frames.
  bool waitForFrames(Program& program, int frames, int timeoutMs = 120000) {
    const int target = program.dialogCount("render") + frames;
    return waitUntil([&] { return program.dialogCount("render") >= target; }, timeoutMs, 20);
  }
  // The slowed frames drawn after `before` and ahead of the `index`-th `kind` line, once that
  // line comes (-1 when it never does).
  int framesUntil(Program& program, int before, const std::string& kind, int index,
                  int timeoutMs = 300000) {
    int n = -1;
    // The time-out shows in the result, -1, which every caller checks.
    waitUntil([&] {
      n = program.countBefore("render", kind, index);
      return n >= 0;
    }, timeoutMs, 20);
    return n < 0 ? -1 : n - before;
  }
  std::string delayFile_;
};

constexpr int frameDelayMs = 400;

}  // namespace

// The three kinds of loop each answer a click within two slowed frames, with many pointer moves
// waiting ahead of it: the main window (its Program settings button opens the dialog, right after
// a drag of the view), the dialog (its Cancel closes it) and a message box (the quit question,
// asked right after a drag and answered so that the program stays).
TEST_F(SlowView, EveryLoopAnswersAClickWithinTwoFrames) {
  Program program("slow_view_clicks");
  ReportedDialog controls;
  const unsigned long window = start(program, controls);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(controls.controls.count(461));
  const Place settingsButton = controls.controls.at(461);
  Pointer pointer(window);
  // From here every frame of the view takes 400 ms longer.
  setDelay(frameDelayMs);
  ASSERT_TRUE(waitForFrames(program, 3)) << program.output();
  screenshot(window, "slow_view_slowed.png");

  // The main window, right after a drag that sent 60 pointer moves.
  pointer.drag(1, viewMiddleX, viewMiddleY, 2, 1, 60);
  const int shownSettings = program.dialogCount("programsettings");
  int before = program.dialogCount("render");
  auto sent = std::chrono::steady_clock::now();
  pointer.move(settingsButton.centreX(), settingsButton.centreY());
  pointer.press(1, settingsButton.centreX(), settingsButton.centreY());
  pointer.release(1, settingsButton.centreX(), settingsButton.centreY());
  pointer.flush();
  int frames = framesUntil(program, before, "programsettings", shownSettings);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  std::printf("main window: %d frames, %lld ms\n", frames, static_cast<long long>(took.count()));
  ASSERT_GE(frames, 0) << "the program settings never opened";
  EXPECT_LE(frames, 2) << "the main window answered the click after " << frames << " frames";

  // The dialog: its loop draws the view on each tick; Cancel closes it.
  ReportedDialog settings;
  ASSERT_TRUE(program.waitForDialog("programsettings", shownSettings, settings, reactionTimeoutMs));
  ASSERT_TRUE(settings.controls.count(101));
  ASSERT_TRUE(waitForFrames(program, 2));
  const int closed = program.dialogCount("dialogdone");
  before = program.dialogCount("render");
  sent = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) pointer.move(200 + i, 200 + i);
  const Place cancel = settings.controls.at(101);
  pointer.move(cancel.centreX(), cancel.centreY());
  pointer.press(1, cancel.centreX(), cancel.centreY());
  pointer.release(1, cancel.centreX(), cancel.centreY());
  pointer.flush();
  frames = framesUntil(program, before, "dialogdone", closed);
  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  std::printf("dialog: %d frames, %lld ms\n", frames, static_cast<long long>(took.count()));
  ASSERT_GE(frames, 0) << "the dialog never closed";
  EXPECT_LE(frames, 2) << "the dialog answered the click after " << frames << " frames";

  // The message box: the quit question, answered so that the program stays.
  // The close request comes right behind a drag of the view, as the box's click did in the
  // slow case: the question shows within two frames, and answers within two more.
  const int boxes = program.dialogCount("messagebox");
  before = program.dialogCount("render");
  pointer.drag(3, viewMiddleX, viewMiddleY, -2, 1, 60);
  pointer.requestClose();
  pointer.flush();
  frames = framesUntil(program, before, "messagebox", boxes);
  std::printf("message box shown: %d frames\n", frames);
  ASSERT_GE(frames, 0) << "the quit question never showed";
  EXPECT_LE(frames, 2) << "the quit question showed after " << frames << " frames";
  ReportedDialog box;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs)) << program.output();
  ASSERT_TRUE(waitForFrames(program, 2));
  ASSERT_TRUE(box.controls.count(101));
  const int closedBoxes = program.dialogCount("dialogdone");
  before = program.dialogCount("render");
  sent = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) pointer.move(300 + i, 300 + i);
  // Cancel of the three-button question about a modified project, No of the plain one: the
  // program stays either way.
  const Place no = box.controls.at(box.controls.count(102) ? 102 : 101);
  pointer.move(no.centreX(), no.centreY());
  pointer.press(1, no.centreX(), no.centreY());
  pointer.release(1, no.centreX(), no.centreY());
  pointer.flush();
  frames = framesUntil(program, before, "dialogdone", closedBoxes);
  took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  std::printf("message box: %d frames, %lld ms\n", frames, static_cast<long long>(took.count()));
  ASSERT_GE(frames, 0) << "the message box never closed";
  EXPECT_LE(frames, 2) << "the message box answered the click after " << frames << " frames";
  ASSERT_TRUE(waitForFrames(program, 3));
  screenshot(window, "slow_view_after.png");
  EXPECT_TRUE(program.running());
}

// A thumbnail dragged from the object gallery into the view moves the free object it placed
// with every pointer move; behind a slow view the moves waiting behind one another are shown
// together, so a click right after the drop is answered within a few frames, not after a frame
// per move.
TEST_F(SlowView, AGalleryDragKeepsNoQueueOfFramesAheadOfAClick) {
  Program program("slow_view_gallery");
  ReportedDialog controls;
  const unsigned long window = start(program, controls);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(controls.controls.count(461));
  const Place settingsButton = controls.controls.at(461);
  // The Objects tab, then its drag-and-drop page, at normal speed.
  clickAt(window, 237 + 110 + 55, 14);
  clickAt(window, 843, 55);
  settledScreenshot(window, "slow_view_gallery_page.png");
  setDelay(frameDelayMs);
  ASSERT_TRUE(waitForFrames(program, 3)) << program.output();

  // From the first thumbnail below the view up into the globe, 60 moves of (4, -5) px.
  Pointer pointer(window);
  pointer.move(66, 549);
  pointer.drag(1, 66, 549, 4, -5, 60);
  const int shownSettings = program.dialogCount("programsettings");
  const int before = program.dialogCount("render");
  const auto sent = std::chrono::steady_clock::now();
  pointer.move(settingsButton.centreX(), settingsButton.centreY());
  pointer.press(1, settingsButton.centreX(), settingsButton.centreY());
  pointer.release(1, settingsButton.centreX(), settingsButton.centreY());
  pointer.flush();
  const int frames = framesUntil(program, before, "programsettings", shownSettings);
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  std::printf("gallery drag, then a click: %d frames, %lld ms\n", frames, static_cast<long long>(took.count()));
  screenshot(window, "slow_view_gallery_dropped.png");
  ASSERT_GE(frames, 0) << "the program settings never opened";
  // The moves themselves take some time: a stream of them still shows a frame every quarter of a
  // second, so a frame or two may come ahead of the release.
  EXPECT_LE(frames, 5) << "the click was answered after " << frames << " frames";
}

// The crash backup comes every 302 ticks of 25 ms of the clock, also when each frame of the view
// takes 400 ms (302 loop passes would take two minutes): a waypoint added by a click is in the
// backup within 10 s.
TEST_F(SlowView, TheCrashBackupKeepsItsPeriodBehindASlowView) {
  Program program("slow_view_backup");
  ReportedDialog controls;
  const unsigned long window = start(program, controls);
  ASSERT_NE(window, 0u) << program.output();
  // Saved project: the settings block, then slot 0's point count.
  constexpr size_t slot0PointCount = 151936;
  std::vector<unsigned char> backup;
  ASSERT_TRUE(waitUntil([&] {
    backup = fileBytes(program.backupPath());
    return backup.size() > slot0PointCount + 4;
  }, 120000)) << "no backup at normal speed";
  ASSERT_EQ(valueAt<int32_t>(backup, slot0PointCount), 0);
  setDelay(frameDelayMs);
  ASSERT_TRUE(waitForFrames(program, 3)) << program.output();

  // A click on the globe in the middle of the view adds the route's first waypoint.
  Pointer pointer(window);
  const auto clicked = std::chrono::steady_clock::now();
  pointer.move(viewMiddleX, viewMiddleY);
  pointer.press(1, viewMiddleX, viewMiddleY);
  pointer.release(1, viewMiddleX, viewMiddleY);
  pointer.flush();
  int32_t points = 0;
  EXPECT_TRUE(waitUntil([&] {
    backup = fileBytes(program.backupPath());
    points = valueAt<int32_t>(backup, slot0PointCount);
    return points == 1;
  }, 60000, 50)) << "no backup with the new waypoint came";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - clicked);
  std::printf("backup with the edit after %lld ms (%d frames drawn)\n",
              static_cast<long long>(took.count()), program.dialogCount("render"));
  EXPECT_EQ(points, 1) << "the backup never took the new waypoint";
  EXPECT_LE(took.count(), 10000) << "the backup came " << took.count() << " ms after the edit";
  screenshot(window, "slow_view_backup.png");
}

// The window tests' runner draws an unchanged view less often: once three frames in a row showed
// the same picture, the timer's own frames come every 200 periods (5 s) instead of every 20
// (0.5 s). A test's input sync still brings a frame, drawn after its input.
TEST(ViewPace, AViewThatStoppedChangingIsDrawnLessOften) {
  Program program("view_pace");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(program.waitForCompleteFrame(0, 240000)) << program.output();
  // Some 3-s stretch within a minute holds at most one frame; at the quick pace each holds six.
  // (A machine too slow for two frames a second passes this without showing the still pace.)
  int framesInStretch = -1;
  const bool still = waitUntil([&] {
    const int before = program.viewFrames().drawn;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    framesInStretch = program.viewFrames().drawn - before;
    return framesInStretch <= 1;
  }, 60000, 0);
  EXPECT_TRUE(still) << "the last 3-s stretch drew " << framesInStretch << " frames";
  const int beforeSync = program.viewFrames().drawn;
  ASSERT_TRUE(program.syncInput(window, 120000));
  EXPECT_TRUE(waitUntil([&] { return program.viewFrames().drawn > beforeSync; }, 120000))
      << "no frame after the input sync";
}
