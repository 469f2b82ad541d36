// The wait of the modal loops on a real window under Xvfb, driven with xdotool: the quit checks,
// the work and flush of timer ticks, which events come back, and the poll that never blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/dialog_wait.h"
#include "gui/pixel_drawing.h"
#include "platform/x11_window.h"
#include "tests/gui/ui_driver.h"

namespace {

int ticks = 0;
int quitAfterTicks = -1;
bool quitAnswer = false;

// A tick that counts itself and asks the toolkit to quit once enough have come.
void countTick() {
  if (++ticks == quitAfterTicks) requestToolkitQuit();
}
// A tick that draws into the window, as the view behind a dialog does.
void drawTick() {
  ++ticks;
  fillRect(mainWindow, 5, 5, 10, 10, 200, 40, 40);
  invalidateWindowRect(mainWindow, 5, 5, 10, 10);
}
bool askedQuit() { return quitAnswer; }

class DialogWaits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    ticks = 0;
    quitAfterTicks = -1;
    quitAnswer = false;
    test = std::make_unique<TestWindow>(320, 200);
    ASSERT_NE(test->window, nullptr);
    list = newControlList(4);
    face.assign(size_t(60) * 30 * 3, 120);
    addImageControl(list, Button, 20, 20, 60, 30, Fade, buttonId, face.data(), face.data(),
                    face.data(), nullptr);
    showControl(list, buttonId, 1);
    drawControls(list);
    flushWindow(test->window);
    id = test->id();
  }
  void TearDown() override {
    clearToolkitQuit();
    freeControlList(list);
    test.reset();
    mainWindow = nullptr;
  }
  std::string at(int x, int y) {
    return "mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y);
  }
  static constexpr int32_t buttonId = 7;
  std::unique_ptr<TestWindow> test;
  ControlList* list = nullptr;
  std::vector<uint8_t> face;
  std::string id;
};

TEST_F(DialogWaits, TimerTicksDoTheirWorkWithoutEndingTheWaitUntilAQuit) {
  Watchdog watchdog(10000);
  DialogWait wait;
  wait.onTimer = countTick;
  quitAfterTicks = 3;
  GuiEvent event;
  // No input comes: the ticks run their work and the toolkit quit from the third ends the wait.
  EXPECT_FALSE(waitForDialogEvent(list, event, wait));
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(DialogWaits, AQuitOrNoWindowEndsTheWaitBeforeAnyMessage) {
  struct Case {
    const char* what;
    bool toolkitQuit, ownQuit, noWindow;
  } cases[] = {
      {"toolkit quit, default check", true, false, false},
      {"the loop's own quit check", false, true, false},
      {"no window to wait on", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Watchdog watchdog(5000);
    ticks = 0;
    quitAnswer = c.ownQuit;
    if (c.toolkitQuit) requestToolkitQuit();
    DialogWait wait;
    wait.onTimer = countTick;
    if (c.ownQuit) wait.quitRequested = askedQuit;
    if (c.noWindow) mainWindow = nullptr;
    GuiEvent event;
    EXPECT_FALSE(waitForDialogEvent(list, event, wait));
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(watchdog.fired());
    mainWindow = test->window;
    clearToolkitQuit();
  }
}

TEST_F(DialogWaits, OnlyEventsOnAControlComeBackUnlessEveryEventIsAsked) {
  settle(test->window, list, 100);
  Watchdog watchdog(15000);
  // A click beside the button and a key, then a click on the button.
  UiDriver driver({at(200, 150), "click 1", "key a", at(40, 30), "click 1"});
  DialogWait wait;
  wait.onTimer = countTick;
  GuiEvent event;
  const int32_t button = findControl(list, buttonId);
  std::vector<int32_t> kinds;
  while (waitForDialogEvent(list, event, wait)) {
    EXPECT_EQ(event.index, button);
    if (event.kind != EventMouseMove) kinds.push_back(event.kind);
    if (event.kind == EventLeftUp) break;
  }
  driver.join();
  EXPECT_EQ(kinds, (std::vector<int32_t>{EventLeftDown, EventLeftUp}));
  EXPECT_GE(ticks, 1);   // ticks came meanwhile: their work ran, they did not come back

  // Every event: the same input comes back whole, timer ticks too (after their work).
  UiDriver again({at(200, 150), "click 1", "key a", at(40, 30), "click 1"});
  wait.everyEvent = true;
  ticks = 0;
  int timers = 0, offControlUps = 0, keys = 0;
  while (waitForDialogEvent(list, event, wait)) {
    if (event.kind == EventTimer) ++timers;
    if (event.kind == EventLeftUp && event.index < 0) ++offControlUps;
    if (event.kind == EventKeyDown) ++keys;
    if (event.kind == EventLeftUp && event.index == button) break;
  }
  again.join();
  EXPECT_EQ(event.kind, EventLeftUp);
  EXPECT_EQ(offControlUps, 1);
  EXPECT_EQ(keys, 1);
  EXPECT_GE(timers, 1);
  EXPECT_EQ(timers, ticks);
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(DialogWaits, ATickFlushesWhatItDrewOnlyWhenAsked) {
  Watchdog watchdog(10000);
  for (bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "flushed" : "not flushed");
    DialogWait wait;
    wait.onTimer = drawTick;
    wait.flushOnTimer = flush;
    wait.everyEvent = true;
    GuiEvent event;
    do {
      ASSERT_TRUE(waitForDialogEvent(list, event, wait));
    } while (event.kind != EventTimer);
    const GuiRect& p = test->window->pendingPaint;
    EXPECT_EQ(p.right <= p.left, flush);
  }
  EXPECT_FALSE(watchdog.fired());
}

TEST_F(DialogWaits, APollReturnsNoEventOnceNothingWaits) {
  settle(test->window, list, 100);
  Watchdog watchdog(5000);
  DialogWait wait;
  wait.everyEvent = true;
  wait.poll = true;
  GuiEvent event;
  int waits = 0;
  do {
    ASSERT_TRUE(waitForDialogEvent(list, event, wait));
  } while (event.kind != EventNone && ++waits < 20);
  EXPECT_EQ(event.kind, EventNone);
  EXPECT_FALSE(watchdog.fired());
}

}  // namespace
