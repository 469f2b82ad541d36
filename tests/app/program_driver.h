// Running the whole program in a test: a child process with its own data folder, the report of
// the dialogs it shows, X windows found by name, clicks and keys through xdotool, screenshots,
// and the files the program leaves behind.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace program_test {

// How long the program may take to show its start screen and main window on a loaded machine.
constexpr int startTimeoutMs = 60000;
// How long the program may take to answer one input (a dialog, window or title to appear after a
// click or key) on a loaded machine under a sanitizer.
constexpr int reactionTimeoutMs = 60000;
// How long a killed or quitting program may take to end; it costs nothing when it ends at once.
constexpr int exitTimeoutMs = 120000;
// The start screen's "New project" button.
constexpr int newButtonX = 480, newButtonY = 550;

// One control of a reported dialog: its place in the window.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
  int centreX() const { return x + width / 2; }
  int centreY() const { return y + height / 2; }
};

// A line of the dialog report: its kind and its controls by id.
struct ReportedDialog {
  std::string kind;
  std::map<int, Place> controls;
  unsigned long window = 0;  // the window id of start screens, error boxes and file dialogs
  long ready = 0;            // the number of the "ready" line that follows it (0: none)
};

// The runner this test entry drives ("tlv_program_runner" or its AddressSanitizer twin, as the
// entry's TLV_PROGRAM_RUNNER says) and the entry's output folder (TLV_TEST_OUTPUT_DIR).
std::string programRunner();
std::string testOutputFolder();

// The timer periods between the view frames that only the timer asks for, passed to the runner
// as "--timer-frames" unless a test gives its own: 20 (two frames a second while no edit asks
// for one), or TLV_TEST_TIMER_FRAMES.
int testTimerPeriodsPerViewFrame();

// The pace of those frames once the view has stopped changing, passed as "--still-timer-frames"
// beside the default "--timer-frames": ten times as many periods, or TLV_TEST_STILL_TIMER_FRAMES
// (0: the same pace throughout). A test that sets TLV_TEST_TIMER_FRAMES alone keeps that pace.
int testStillTimerPeriodsPerViewFrame();

class Program {
 public:
  // A fresh data folder (XDG_DATA_HOME) under the scratch folder named `name`.
  explicit Program(const std::string& name);
  ~Program();

  // Starts the test runner (the program with its test options) or the product binary; extra
  // arguments follow. `display` empty keeps the test's own display.
  void start(const std::vector<std::string>& arguments = {}, const std::string& display = "",
             bool product = false);
  // Waits for the end of the process; its exit code, 128 + signal, or -1 on time-out.
  int waitForExit(int timeoutMs);
  bool running();
  // Waits until the program's loop has handled every input that reached `window` before the
  // call (the runner answers a request through the FIFO "<report>.sync"). True at once when the
  // program does not run or has no such window; false after timeoutMs.
  bool syncInput(unsigned long window, int timeoutMs);
  void kill(int signal);
  pid_t pid() const { return pid_; }

  // Waits until the report holds its `index`-th line (from 0) of this kind and, for a dialog or
  // window, the program's loop waits for input there ("ready"): a click sent after it is the
  // dialog's own. False when either has not come within the time-out.
  bool waitForDialog(const std::string& kind, int index, ReportedDialog& dialog, int timeoutMs);
  int dialogCount(const std::string& kind);
  // How many lines of kind `counted` the report holds before its `index`-th line (from 0) of
  // kind `kind`; -1 when there is no such line yet.
  int countBefore(const std::string& counted, const std::string& kind, int index);
  // Every line of this kind the report holds so far, in order (no wait).
  std::vector<ReportedDialog> reported(const std::string& kind);
  // The frames of the 3D view so far: how many were drawn, the tile requests pending after the
  // last one, the number of the last frame after which none was pending while the map had its
  // layers (a frame with every tile of its view in it) and of the last after which some were
  // pending (0 when none yet).
  struct ViewFrames {
    int drawn = 0, pending = 0, complete = 0, loading = 0;
  };
  ViewFrames viewFrames() const;
  // Waits until a frame numbered above `after` is complete; false on time-out.
  bool waitForCompleteFrame(int after, int timeoutMs);
  // Waits until a frame numbered above `after` left tiles to load and a later frame was
  // complete: the view has loaded a new map and shows it whole. False on time-out.
  bool waitForLoadedTiles(int after, int timeoutMs);
  // Whether the camera strip's progress window is open (the program takes no clicks then).
  bool progressOpen() { return dialogCount("progress") > dialogCount("progressdone"); }

  std::string dataFolder() const { return data_; }
  // The program's $XDG_RUNTIME_DIR, a private folder of this test's own.
  std::string runtimeFolder() const { return runtime_; }
  std::string programFolder() const;  // <data>/Qorvane/Trelvana 15
  std::string preferencesPath() const { return programFolder() + "/Trelvana 15.prf"; }
  std::string backupPath() const { return programFolder() + "/TlvTempProjectBackup.prj"; }
  std::string output() const;  // stdout and stderr so far
  // The texts of the message boxes shown so far, in order (UTF-8, line breaks as spaces).
  std::vector<std::string> messageTexts() const;
  // The first AddressSanitizer, UBSan or LeakSanitizer report in the output ("" when none).
  std::string sanitizerReport() const;

 private:
  std::vector<std::string> reportLines() const;
  std::string folder_, data_, runtime_, report_, log_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// xdotool with the arguments; its standard output.
std::string xdotool(const std::string& arguments);
// The first window whose name contains the text, 0 when none within the time-out.
unsigned long waitForWindow(const std::string& name, int timeoutMs);
// The window's name ("" when it does not exist).
std::string windowName(unsigned long window);
// Waits until a window's name contains the text.
bool waitForWindowName(unsigned long window, const std::string& text, int timeoutMs);
// Left click at (x, y) of the window's client area.
void clickAt(unsigned long window, int x, int y);
// Moves the pointer to (x, y) of the window and returns once the server has it there (keys then
// go to the window under it).
void movePointer(unsigned long window, int x, int y);
// Asks the window to close as the window manager's close button does (WM_DELETE_WINDOW).
void requestClose(unsigned long window);
// Client size and position (relative to the parent) of a window; false when it is gone.
bool windowGeometry(unsigned long window, int& x, int& y, int& width, int& height);
// The child windows of a window (ids).
std::vector<unsigned long> childWindows(unsigned long window);
// Saves a screenshot of the window as PNG under TLV_TEST_OUTPUT_DIR/app/ and returns its path.
std::string screenshot(unsigned long window, const std::string& fileName);
// Keeps a copy of a picture the program wrote (any format FreeImage reads) as PNG `name` under
// TLV_TEST_OUTPUT_DIR/app/, to look at after the run; nothing when it cannot be read.
void keepPicture(const std::string& from, const std::string& name);
// The colour of one pixel of a PNG (red, green, blue).
bool pixelOf(const std::string& png, int x, int y, int rgb[3]);
// The pixels (0xRRGGBB, row by row) of a picture file read through FreeImage, and its size;
// empty (size 0) when it cannot be read.
std::vector<uint32_t> picturePixels(const std::string& path, int& width, int& height);
// Pixels of the route markers' colours (saturated red or green) in a rectangle of a PNG.
int markerPixels(const std::string& png, int x0, int y0, int width, int height);
// The bytes of a file (empty when it is missing).
std::vector<unsigned char> fileBytes(const std::string& path);
bool fileExists(const std::string& path);
void sleepMs(int ms);
// Asks `done` every `pollMs` until it holds or `timeoutMs` have passed; whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 100);
// Whether the window exists and is mapped (on `display`, or the test's own when empty).
bool windowViewable(unsigned long window, const std::string& display = "");
// A left click at (x, y) sent through the server to that window alone (pointer move, press,
// release): when the window has gone, nothing else is clicked instead.
void sendClick(unsigned long window, int x, int y, const std::string& display = "");
// The pixels (0xRRGGBB, rows from the top) of a rectangle of the window as the server shows it;
// empty when it cannot be read.
std::vector<uint32_t> windowPixels(unsigned long window, int x, int y, int width, int height);
// Waits until the rectangle has shown the same pixels for `stableMs`; false on time-out.
bool waitForStill(unsigned long window, int x, int y, int width, int height, int timeoutMs,
                  int stableMs = 500);
// Waits until the side panel of a main window `width` wide (340 x 640 pixels from under the
// top bar) has stopped changing: the clicks before have been handled. False on time-out.
bool waitForStillPanel(unsigned long window, int width = 1024);
// A screenshot (as `screenshot`) once the side panel has stopped changing; a test failure when
// it never does.
std::string settledScreenshot(unsigned long window, const std::string& fileName, int width = 1024);
// Waits until the file's bytes differ from `before` (a save replaced it) and returns them;
// `before` itself on time-out, which fails the test.
std::vector<unsigned char> waitForFileChange(const std::string& path,
                                             const std::vector<unsigned char>& before,
                                             int timeoutMs);
// The value of type T stored at `offset` of a file's bytes (zero when the bytes end before).
template <typename T>
T valueAt(const std::vector<unsigned char>& bytes, size_t offset) {
  T value{};
  if (bytes.size() >= offset + sizeof value) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Clicks the centre of a reported dialog's control in the window; a test failure when the
// dialog has no such control.
void clickControl(unsigned long window, const ReportedDialog& dialog, int id);
// Types a file path into a shown file dialog's name field and presses its Open or Save button
// (call through ASSERT_NO_FATAL_FAILURE: a test failure when the dialog never shows).
void chooseFileInDialog(unsigned long dialog, const std::string& path);
// Clicks "New project" on the start screen until the next dialog of `kind` shows (the buttons
// wait for the loading behind the start screen); false when it never does. With `display`, the
// click goes through xdotool on that X display.
bool chooseNewProject(Program& program, const ReportedDialog& start, const std::string& kind,
                      ReportedDialog& next, const std::string& display = "");
// Starts the program (with the extra arguments), chooses "New project" on the start screen and
// the given mode (105 Expert, 104 Rovi Zidizo) in the mode choice, and confirms the project
// settings; the main window, or 0 on failure.
unsigned long startNewProject(Program& program, int modeId = 105,
                              const std::vector<std::string>& arguments = {});
// Starts the program (with the extra arguments) and clicks "Open last project" on the start
// screen until the main window shows the project named `name` ("Project: name"); that window,
// or 0 on failure.
unsigned long startLastProject(Program& program, const std::string& name,
                               const std::vector<std::string>& arguments = {});
// Closes the main window of a saved project and answers the quit question with Yes; test
// failures when the question or the program's end does not come (call through
// ASSERT_NO_FATAL_FAILURE).
void quitSavedProject(Program& program, unsigned long window);
// Opens the Rovi Zidizo panel's GPS import (button 5011 at panel position 14, 39 of the default
// window; a question before the file dialog is answered Ok), chooses `path` in the file dialog
// and waits for the import options dialog, reported in `options` (test failures on the way;
// call through ASSERT_NO_FATAL_FAILURE). With `expected` another kind of dialog is waited for
// instead (a "messagebox" for a file that cannot be imported).
void openGpsImport(Program& program, unsigned long window, const std::string& path,
                   ReportedDialog& options, const std::string& expected = "gpsimport");
// Saves the view as a picture through the bottom bar's button (458) and its file dialog, and
// waits until the file is whole (test failures on the way; call through ASSERT_NO_FATAL_FAILURE).
// The picture is the camera's view at the play position, as the film renders it.
void saveViewPicture(Program& program, unsigned long window, const ReportedDialog& controls,
                     const std::string& path);
// A first run that only writes the preferences: a new project left with the mode choice's
// cancel, the program closed and its question answered (test failures on the way; call through
// ASSERT_NO_FATAL_FAILURE). The first call of a test program runs it; later calls copy what
// that run left (preferences and folders, their paths moved to this program's data folder).
void runOnceForPreferences(Program& program);
// Names `project` as the last project in the preferences the program wrote.
void setLastProject(Program& program, const std::string& project);

// Waits until the rectangle of the window shows other pixels than `before` (as windowPixels
// read them); false on time-out.
bool waitForRegionChange(unsigned long window, int x, int y, int width, int height,
                         const std::vector<uint32_t>& before, int timeoutMs);
// Clicks (x, y) and waits until the rectangle has changed and then stopped changing for
// `stableMs`: the click was handled and what it started (a camera flight) has ended. False
// when the rectangle never changes or never comes to rest.
bool clickAndWaitForStill(unsigned long window, int x, int y, int rx, int ry, int rw, int rh,
                          int timeoutMs = 120000, int stableMs = 1500);
// The rectangle around a reported dialog's controls (1 x 1 at 0, 0 when it has none).
Place controlBounds(const ReportedDialog& dialog);
// Waits until the report holds at least `count` lines of this kind; false on time-out.
bool waitForDialogCount(Program& program, const std::string& kind, int count, int timeoutMs);

// A private X server for one test (its own screen size and depth); stops with the object.
class PrivateDisplay {
 public:
  PrivateDisplay(int width, int height, int depth);
  ~PrivateDisplay();
  const std::string& name() const { return name_; }
  void stop();

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace program_test
