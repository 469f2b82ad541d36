// The modal dialogs' event loop without a window: which handler each event reaches, and how the
// loop ends (a result set by a handler, a rebuild, the wait ending when the program quits).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_loop.h"
#include "gui/control_access.h"
#include "gui/control_list.h"
#include "gui/gui_window.h"

namespace {

constexpr int32_t comboId = 5, buttonId = 6, knobId = 7;

class DialogLoopEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    list = newControlList(4);
    ASSERT_NE(list, nullptr);
    // Areas stand in for the controls: the dispatch reads only a control's kind and id.
    addArea(list, 0, 0, 10, 10, 0, comboId);
    addArea(list, 20, 0, 10, 10, 0, buttonId);
    addArea(list, 40, 0, 10, 10, 0, knobId);
    list->items[0].kind = Combo;
    list->items[1].kind = Button;
    list->items[2].kind = RotaryKnob;
    events.comboChosen = [this](const Control& c) { log.push_back("combo " + std::to_string(c.id)); };
    events.pressed = [this](const Control& c) { log.push_back("press " + std::to_string(c.id)); };
    events.released = [this](const Control& c, const GuiEvent& e) {
      log.push_back("release " + std::to_string(c.id) + " at " + std::to_string(e.x));
    };
  }
  void TearDown() override { freeControlList(list); }

  ControlList* list = nullptr;
  DialogEvents events;
  std::vector<std::string> log;
};

GuiEvent eventOf(int32_t kind, int32_t index, int32_t x = 0) {
  GuiEvent e;
  e.kind = kind;
  e.index = index;
  e.x = x;
  return e;
}

TEST_F(DialogLoopEvents, EachEventReachesTheHandlerOfItsKindAndControlOnly) {
  struct Case {
    const char* what;
    int32_t kind, index;
    const char* expected;  // "" for no handler at all
  };
  const Case cases[] = {
      {"a press on a combo is a choice", EventLeftDown, 0, "combo 5"},
      {"a press on a button", EventLeftDown, 1, "press 6"},
      {"a press on a knob", EventLeftDown, 2, "press 7"},
      {"a release on a combo", EventLeftUp, 0, "release 5 at 33"},
      {"a release on a button", EventLeftUp, 1, "release 6 at 33"},
      {"a pointer move", EventMouseMove, 1, ""},
      {"a right press", EventRightDown, 0, ""},
      {"a right release", EventRightUp, 1, ""},
      {"a wheel step", EventWheel, 2, ""},
      {"a timer tick", EventTimer, 1, ""},
      {"a key", EventKeyDown, 1, ""},
      {"a release on no control", EventLeftUp, -1, ""},
      {"a press past the list", EventLeftDown, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    dispatchDialogEvent(list, eventOf(c.kind, c.index, 33), events);
    const std::vector<std::string> expected =
        c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
    EXPECT_EQ(log, expected);
  }
}

TEST_F(DialogLoopEvents, AnEventWhoseHandlerIsLeftEmptyIsIgnored) {
  const DialogEvents none;
  for (int32_t kind : {EventLeftDown, EventLeftUp})
    for (int32_t index : {0, 1, 2}) dispatchDialogEvent(list, eventOf(kind, index), none);
  DialogEvents onlyReleases;
  onlyReleases.released = events.released;
  // A press on a combo never falls through to the press handler, nor a press to the release one.
  dispatchDialogEvent(list, eventOf(EventLeftDown, 0), onlyReleases);
  dispatchDialogEvent(list, eventOf(EventLeftDown, 1), onlyReleases);
  EXPECT_TRUE(log.empty());
  dispatchDialogEvent(nullptr, eventOf(EventLeftUp, 0), events);
  EXPECT_TRUE(log.empty());
}

int quitChecks = 0;
bool quitNow() {
  ++quitChecks;
  return true;
}
bool neverQuit() {
  ++quitChecks;
  return false;
}

TEST_F(DialogLoopEvents, AWaitThatEndsGivesTheQuitResultWithoutCallingAHandler) {
  struct Case {
    int32_t openResult, quitResult;
  };
  // The settings dialogs, the message box and mode choice, the map dialogs.
  for (const Case& c : {Case{-2, -1}, Case{0, -1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.openResult);
    DialogLoop loop;
    loop.openResult = c.openResult;
    loop.quitResult = c.quitResult;
    loop.wait.quitRequested = quitNow;
    quitChecks = 0;
    int32_t result = c.openResult;
    runDialogLoop(list, result, loop, events);
    EXPECT_EQ(result, c.quitResult);
    EXPECT_EQ(quitChecks, 1);
    EXPECT_TRUE(log.empty());
  }
  // No quit asked, but no window to wait on: nothing could ever come, so the wait ends too.
  ASSERT_EQ(mainWindow, nullptr);
  DialogLoop loop;
  loop.wait.quitRequested = neverQuit;
  int32_t result = loop.openResult;
  runDialogLoop(list, result, loop, events);
  EXPECT_EQ(result, loop.quitResult);
}

TEST_F(DialogLoopEvents, AResultAlreadySetOrARebuildEndsTheLoopBeforeAnyWait) {
  DialogLoop loop;
  loop.wait.quitRequested = quitNow;
  quitChecks = 0;
  int32_t result = 0;
  runDialogLoop(list, result, loop, events);
  EXPECT_EQ(result, 0);
  bool rebuild = true;
  loop.rebuild = &rebuild;
  result = loop.openResult;
  runDialogLoop(list, result, loop, events);
  // The dialog builds itself anew with its result still open.
  EXPECT_EQ(result, loop.openResult);
  EXPECT_EQ(quitChecks, 0);
}

}  // namespace
