// Driving real toolkit windows under Xvfb from tests: xdotool commands run one after another
// on a thread of their own while the test thread pumps the window, and a watchdog that ends
// every toolkit loop (as a quit message would) so that no test can hang.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gui/control_list.h"
#include "gui/event_fetch.h"
#include "gui/gui_window.h"

// A toolkit window for a test: shown, mapped, painted, with a gradient background; it is
// also the main window while it lives.
struct TestWindow {
  GuiWindow* window = nullptr;
  std::vector<uint32_t> background;
  TestWindow(int width, int height);
  ~TestWindow();
  std::string id() const;   // the X window id for xdotool
};

// Gives every letter of `text` that the keyboard map lacks (umlauts, ß) a spare key code of its
// own. xdotool would otherwise change the map for each such letter while it types and put it
// back at once: a window that reads the key press after the map went back finds no letter on
// that key, so under load typed letters went missing.
void mapTypedCharacters(const std::string& text);

// Runs xdotool command lines ("mousemove --window ID 10 10", ...) in order on a thread, with
// `pauseMs` between them. "sync" ("sync ID": the window with X id ID) waits until the main
// window's loop has handled every event the commands before it caused, and fails the test when
// it has not within 20 s; "sleep N" waits N milliseconds, for steps where the time itself is the
// input (a fade, a hold). The letters of a "type" command that the keyboard map lacks are mapped
// first (mapTypedCharacters).
class UiDriver {
 public:
  explicit UiDriver(std::vector<std::string> commands, int pauseMs = 40);
  ~UiDriver();
  bool done() const { return finished_; }
  void join();

 private:
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

// Asks every toolkit loop to end after `ms` unless disarmed first (the destructor disarms it
// and clears the quit request).
class Watchdog {
 public:
  explicit Watchdog(int ms);
  ~Watchdog();
  bool fired() const { return fired_; }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  bool disarmed_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// Pumps nextEvent until the driver is done and `settleMs` have passed, `stop` says so, or
// `timeoutMs` run out; returns the events other than Timer and MouseMove.
std::vector<GuiEvent> pumpEvents(GuiWindow* window, ControlList* list, UiDriver& driver,
                                 int timeoutMs = 5000, int settleMs = 150,
                                 const std::function<bool(const GuiEvent&)>& stop = nullptr);

// Runs the commands and pumps until they are done (a shorthand of the two above).
std::vector<GuiEvent> drive(GuiWindow* window, ControlList* list,
                            const std::vector<std::string>& commands, int timeoutMs = 5000);

// Pumps the window for the given time, dropping what comes.
void settle(GuiWindow* window, ControlList* list, int ms);

// Loads the program's skin sheet from the build and makes the caption and title fonts (Tahoma
// 11 bold, 16 bold) where they are not made yet: what the toolkit's dialogs draw with.
void loadSkinSheetAndFonts();
