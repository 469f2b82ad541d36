// The event fetch and the interactions on a real window under Xvfb, driven with xdotool:
// press and release rules, toggles, double clicks, sliders, scroll bars, both knob modes,
// wheel and keys, text fields (umlauts, filters, Esc, Tab chain, clipboard, overlong text),
// combos, mouse areas, drag and drop, clicks on nothing, and destroyed windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/drag_interactions.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/pickers.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/image_output.h"
#include "tests/gui/ui_driver.h"

namespace {

// Plain images for controls; they live as long as the fixture.
struct Images {
  // Each image has its own heap block, so the raw pointers handed out stay valid when this vector
  // grows and moves its elements.
  std::vector<std::unique_ptr<uint8_t[]>> kept;
  // Fills w * h pixels of three bytes each with one colour. The caller gets a borrowed pointer and
  // must not free it. The size_t cast makes the product wider than int before it is multiplied up.
  uint8_t* plain(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[size_t(w) * h * 3]);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      image[i * 3] = r;
      image[i * 3 + 1] = g;
      image[i * 3 + 2] = b;
    }
    kept.push_back(std::move(image));
    return kept.back().get();
  }
  // A block of n bytes, all 255. The scroll bar uses it with one byte per pixel of a thumb piece,
  // so n has to match width times height.
  uint8_t* opaque(int n) {
    std::unique_ptr<uint8_t[]> a(new uint8_t[size_t(n)]);
    std::memset(a.get(), 255, size_t(n));
    kept.push_back(std::move(a));
    return kept.back().get();
  }
};

// What the control callbacks saw.
struct Seen {
  // Grows by one entry per callback. SetUp replaces the whole object, so no entry leaks from one
  // test into the next.
  std::vector<int> sliderPages, knobValues, changes;
  std::vector<std::pair<int, int>> deltas;
  std::vector<std::string> area, drops;
  int knobPageDuringCallback = -1;
};
// Global because the callbacks are plain functions: they are given no pointer to the fixture they
// report to.
Seen seen;
// Lets callbacks that receive no list find their control. SetUp sets it and TearDown clears it
// before the list is freed.
ControlList* currentList = nullptr;

// Gets no arguments, so it works for a slider registered under id 20 and for no other; the page it
// stores is the one already in the control at the time of the call.
void onSlider() { seen.sliderPages.push_back(controlById(currentList, 20)->page); }
// Tied to id 30 in the same way, which is the id addPlainScrollBar uses.
void onScroll() { seen.changes.push_back(controlById(currentList, 30)->position); }
// Records the reported value and also reads page from the control array, where findControl gives
// the index that belongs to the id.
void onKnob(Control* controls, int32_t id, int32_t value) {
  seen.knobValues.push_back(value);
  seen.knobPageDuringCallback = controls[findControl(currentList, id)].page;
  // The callback runs inside the view lock: taking it again on this thread must work.
  ViewLockGuard again;
}
void onDelta(Control*, int32_t, int32_t dx, int32_t dy) { seen.deltas.push_back({dx, dy}); }
// The x parameter is pointer-sized because the same signature also carries the address of a
// PickerDescription in the picker tests; here it is a plain coordinate.
void onAreaPress(Control*, int32_t, int32_t code, intptr_t x, int32_t y, int32_t, int32_t, int32_t kind) {
  seen.area.push_back("press " + std::to_string(code) + " " + std::to_string(kind) + " " +
                      std::to_string(x) + "," + std::to_string(y));
}
// Consecutive moves are folded into one "move", since the number of motion events that arrive for
// a drag can vary. A press or release in between starts a new entry.
void onAreaMove(Control*, int32_t, int32_t, intptr_t, int32_t, int32_t, int32_t, int32_t) {
  if (seen.area.empty() || seen.area.back() != "move") seen.area.push_back("move");
}
void onAreaRelease(Control*, int32_t, int32_t, intptr_t, int32_t, int32_t, int32_t, int32_t kind) {
  seen.area.push_back("release " + std::to_string(kind));
}
// Writes entries of the form "code:target id", with -1 when no control is under the pointer.
// Repeats of the same entry are folded, as they come with each motion event, but code 4 is
// recorded every time so that a drop reported twice would show up in the count.
int32_t onDrop(Control* controls, int32_t source, int32_t target, int32_t code) {
  int targetId = target >= 0 ? controls[target].id : -1;
  std::string entry = std::to_string(code) + ":" + std::to_string(targetId);
  if (seen.drops.empty() || seen.drops.back() != entry || code == 4) seen.drops.push_back(entry);
  (void)source;
  return code == 1 && targetId == 61 ? 1 : 0;   // only target 61 accepts
}
// Supplies a 16 x 12 picture at four bytes per pixel, 768 bytes. The buffer comes from malloc and
// is not freed here; it leaves with the image.
void dragPicture(DragImage& image, Control*, int32_t) {
  image.width = 16;
  image.height = 12;
  image.pixels = static_cast<uint32_t*>(std::malloc(16 * 12 * 4));
  for (int i = 0; i < 16 * 12; ++i) image.pixels[i] = 0x00FF8800;
}

// Gives each test a fresh window, an empty control list with room for 64 entries and a clean
// callback record. Tests add controls, make them visible with show, send xdotool commands through
// drive and then look at the returned events, the control fields and seen.
class ControlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from this function only, and TearDown still runs afterwards, with list
    // and test still null.
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    seen = Seen();
    test = std::make_unique<TestWindow>(640, 420);
    ASSERT_NE(test->window, nullptr);
    list = newControlList(64);
    currentList = list;
    // The toolkit's own global must name the same list the tests fill; TearDown sets it back to
    // null.
    mainControls = list;
    id = test->id();
  }
  // The globals are cleared before the list is freed, so nothing keeps pointing at it. The images
  // outlive both, because they are a fixture member and go when the fixture is destroyed, after
  // this function.
  void TearDown() override {
    mainControls = nullptr;
    currentList = nullptr;
    freeControlList(list);
    test.reset();
    // Some tests point this at a local variable of the test body, which no longer exists here.
    // Pointing it back to the static mode keeps later tests from reading a dead stack address.
    rotaryControlModeSource = &standardMode;
  }
  // Dereferences the lookup directly, so the id must have been added to the list first.
  Control& byId(int controlId) { return *controlById(list, controlId); }
  // Events name a control by its index in the list, while tests speak in ids; this converts for
  // the comparison.
  int indexOf(int controlId) { return findControl(list, controlId); }
  // Controls are made visible first and then drawn and flushed once together, so the window shows
  // its resting picture before any input is sent.
  void show(std::initializer_list<int> ids) {
    for (int i : ids) showControl(list, i, 1);
    drawControls(list);
    flushWindow(test->window);
  }
  // Coordinates are relative to the test window, not the screen, because the window id goes along
  // with the command.
  std::string at(int x, int y) { return "mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y); }
  // The kind can be replaced, which lets the relative drag and hover area tests reuse the same
  // three grey and blue pictures.
  void addPlainButton(int controlId, int x, int y, int w = 60, int h = 30, int kind = Button) {
    addImageControl(list, kind, x, y, w, h, Fade, controlId, images.plain(w, h, 90, 90, 90),
                    images.plain(w, h, 130, 130, 130), images.plain(w, h, 60, 60, 160), nullptr);
  }
  // Six 30 x 30 pictures that differ in their red part, 0, 40, 80 up to 200, so each one is
  // distinguishable and the cast to a byte never wraps.
  void addPlainToggle(int controlId, int x, int y) {
    uint8_t* six[6];
    for (int k = 0; k < 6; ++k) six[k] = images.plain(30, 30, uint8_t(40 * k), 100, 50);
    addToggle(list, x, y, 30, 30, 0, controlId, 0, six, nullptr);
  }
  // Scroll bar 30: 200 x 10 at (50, 300), a page of 20 out of `total`, with plain thumb images.
  void addPlainScrollBar(int32_t total, int32_t orientation) {
    // Three pictures followed by three byte blocks of the matching size: 12 x 10 is 120 and 1 x 10
    // is 10. Changing a piece's size means changing its block too.
    uint8_t* thumb[6] = {images.plain(12, 10, 200, 200, 200), images.plain(1, 10, 180, 180, 180),
                         images.plain(12, 10, 200, 200, 200), images.opaque(120), images.opaque(10),
                         images.opaque(120)};
    addScrollBar(list, 50, 300, 200, 10, 0, 30, 0, total, 20, 12, orientation, thumb, onScroll);
  }

  // Static because rotaryControlModeSource keeps an address: the value has to stay in place after
  // a single fixture object is gone.
  static const int32_t standardMode;
  std::unique_ptr<TestWindow> test;
  ControlList* list = nullptr;
  // The window id as decimal text, ready to be put into xdotool commands.
  std::string id;
  Images images;
};
const int32_t ControlEvents::standardMode = 0;

int countKind(const std::vector<GuiEvent>& events, int kind) {
  return int(std::count_if(events.begin(), events.end(), [&](const GuiEvent& e) { return e.kind == kind; }));
}
// Searches from the back and returns a pointer into the given vector, so the vector must outlive
// the result. It is null when no event of that kind came, which is why callers assert before using
// it.
const GuiEvent* lastOf(const std::vector<GuiEvent>& events, int kind) {
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

// A release is reported with whatever lies under the pointer, but the control acts only if the
// press began on it. Both halves are checked: the events carry the release position, the toggle's
// value shows whether it acted.
TEST_F(ControlEvents, ReleaseActsOnlyOnTheControlThePressBeganOn) {
  addPlainButton(1, 20, 20);
  addPlainButton(2, 120, 20);
  addPlainToggle(3, 220, 20);
  show({1, 2, 3});
  auto events = drive(test->window, list,
                      {at(30, 30), "mousedown 1", at(130, 30), "mouseup 1",    // press 1, release on 2
                       at(230, 30), "mousedown 1", at(400, 300), "mouseup 1",  // press toggle, off it
                       at(230, 30), "click 1"});                              // a real click
  // Guards the indexing below: with fewer than three releases, ups[2] would read past the end.
  ASSERT_GE(countKind(events, EventLeftUp), 3);
  std::vector<GuiEvent> ups;
  for (const GuiEvent& e : events)
    if (e.kind == EventLeftUp) ups.push_back(e);
  EXPECT_EQ(ups[0].index, indexOf(2));   // reported with the control under the pointer
  EXPECT_EQ(ups[1].index, -1);
  EXPECT_EQ(ups[2].index, indexOf(3));
  EXPECT_EQ(byId(3).value, 1);           // flipped once, by the real click only
  EXPECT_EQ(test->window->pressedControl, -1);
}

// The second press of a quick pair must arrive as an ordinary press. With 80 ms between the clicks
// the value goes 0, 1, 0, and two presses and two releases are reported.
TEST_F(ControlEvents, DoubleClickOnAToggleFlipsItTwice) {
  addPlainToggle(3, 100, 100);
  show({3});
  auto events = drive(test->window, list, {at(110, 110), "click --repeat 2 --delay 80 1"});
  EXPECT_EQ(countKind(events, EventLeftDown), 2);
  EXPECT_EQ(countKind(events, EventLeftUp), 2);
  EXPECT_EQ(byId(3).value, 0);
}

TEST_F(ControlEvents, HeldControlShowsLevel200AndFadesBackAfterRelease) {
  addPlainButton(1, 20, 20);
  show({1});
  // The closing sync holds the driver until the press has been handled, so the level is read after
  // it took effect.
  drive(test->window, list, {at(30, 30), "mousedown 1", "sync"});
  EXPECT_EQ(byId(1).highlight, 200);
  // The fade runs on the clock: 120 ms after the release it is part way back.
  drive(test->window, list, {"mouseup 1", "sleep 120"});
  // The pointer is still over the button, so the level falls from 200 to the hover level 100 and
  // not to 0. The range allows for any point on that way.
  EXPECT_LT(byId(1).highlight, 200);
  EXPECT_GE(byId(1).highlight, 100);
  settle(test->window, list, 400);
  EXPECT_EQ(byId(1).highlight, 100);
}

TEST_F(ControlEvents, ClicksOnNothingKeysCharactersAndWheelReachTheOwner) {
  addPlainButton(1, 20, 20);
  show({1});
  // Buttons 4 and 5 are the wheel in X11, one notch up and one notch down. The point (400, 300) is
  // away from the only control, so the clicks hit nothing.
  auto events = drive(test->window, list,
                      {at(400, 300), "click 1", "click 3", "click 4", "click 5", "key a", "key F5"});
  const GuiEvent* up = lastOf(events, EventLeftUp);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->index, -1);
  EXPECT_EQ(up->x, 400);
  EXPECT_EQ(up->y, 300);
  EXPECT_EQ(countKind(events, EventRightDown), 1);
  EXPECT_EQ(countKind(events, EventRightUp), 1);
  std::vector<int> wheel, keys, chars;
  for (const GuiEvent& e : events) {
    if (e.kind == EventWheel) wheel.push_back(e.value);
    if (e.kind == EventKeyDown) keys.push_back(e.value);
    if (e.kind == EventChar) chars.push_back(e.value);
  }
  // One notch is 120, positive for up. The letter key yields a key code 'A' and a character 'a',
  // whereas F5 yields a key code without a character; the key code of F5 is four after that of F1.
  EXPECT_EQ(wheel, (std::vector<int>{120, -120}));
  EXPECT_EQ(keys, (std::vector<int>{'A', platform::VkF1 + 4}));
  EXPECT_EQ(chars, (std::vector<int>{'a'}));
  EXPECT_EQ(countKind(events, EventKeyUp), 0);
}

TEST_F(ControlEvents, PolledFetchWithoutMessagesReturnsNothing) {
  settle(test->window, list, 100);
  GuiEvent e;
  int none = 0;
  // Adds 1 for each fetch that came back empty. One empty fetch out of five is enough, which
  // leaves room for a message that is still on its way.
  for (int i = 0; i < 5; ++i) none += nextEvent(e, test->window, list, 1).kind == EventNone;
  EXPECT_GE(none, 1);
}

// Page 50 places the 20 pixel wide knob at x 150, so the press at 160 catches it. The move to 470
// lies far beyond the end, and the page has to stop at 200.
TEST_F(ControlEvents, SliderKnobFollowsTheDragAndStopsAtItsEnd) {
  addSlider(list, 100, 100, 20, 20, 0, 20, 50, 200, 0, images.plain(20, 20, 200, 50, 50),
            images.plain(20, 20, 220, 80, 80), images.plain(20, 20, 250, 120, 120), nullptr, onSlider);
  show({20});
  drive(test->window, list, {at(160, 110), "mousedown 1", at(170, 110), at(470, 110), "mouseup 1"});
  EXPECT_EQ(byId(20).page, 200);
  ASSERT_FALSE(seen.sliderPages.empty());
  EXPECT_EQ(seen.sliderPages.back(), 200);
  // The area that reacts to the pointer travels with the knob: at page 200 it starts at 100 + 200
  // = 300, so 305 must hit it.
  EXPECT_EQ(hitTestControls(list->items, list->count, 305, 110), indexOf(20));
}

TEST_F(ControlEvents, ScrollBarPagesAroundItsThumbAndDragsIt) {
  // Track 200, page 20 of 100: thumb 40 pixels, free track 160.
  addPlainScrollBar(100, 0);
  show({30});
  // Each click right of the thumb adds a page: 20, 40, 60, 80. The thumb then covers x 210 to 249,
  // so the fifth click at 240 lands on the thumb itself and changes nothing.
  drive(test->window, list, {at(240, 305), "click 1", "click 1", "click 1", "click 1", "click 1"});
  EXPECT_EQ(byId(30).position, 80);   // stops at total - page
  drive(test->window, list, {at(55, 305), "click 1"});
  EXPECT_EQ(byId(30).position, 60);
  // From 60 three clicks lead to 40, 20 and 0. The fourth hits the thumb, which by now lies under
  // the pointer.
  drive(test->window, list, {"click 1", "click 1", "click 1", "click 1"});
  EXPECT_EQ(byId(30).position, 0);
  EXPECT_EQ(byId(30).thumb, 0);
  // Drops the values the paging reported, so that the last entry checked below can come only from
  // the drag.
  seen.changes.clear();
  // The pointer grabs the thumb and overshoots the track. The thumb stops at the 160 free pixels,
  // which corresponds to position 80, or two pixels per step.
  drive(test->window, list, {at(60, 305), "mousedown 1", at(61, 305), at(400, 305), "mouseup 1"});
  EXPECT_EQ(byId(30).position, 80);
  EXPECT_EQ(byId(30).thumb, 160);
  ASSERT_FALSE(seen.changes.empty());
  EXPECT_EQ(seen.changes.back(), 80);
}

// With a total of 10 and a page of 20 everything fits, so there is no free track. Position stays 0
// and the owner is not called at all.
TEST_F(ControlEvents, ScrollBarWithAFullPageCannotBeDragged) {
  addPlainScrollBar(10, 3);
  show({30});
  drive(test->window, list, {at(60, 305), "mousedown 1", at(70, 305), at(200, 305), "mouseup 1"});
  EXPECT_EQ(byId(30).position, 0);
  EXPECT_TRUE(seen.changes.empty());
}

TEST_F(ControlEvents, KnobTurnsByDragAndARightPressCancels) {
  // The sheets are 40 x 160, eight frames of 20 pixels on top of each other, matching the 8 passed
  // as frame count.
  addKnob(list, 100, 100, 40, 20, 0, 40, 0, 100, 95, 8, 0, images.plain(40, 160, 100, 100, 100),
          nullptr, images.plain(40, 160, 200, 100, 100), nullptr, onKnob);
  show({40});
  // One pixel is one unit: 95 + 20 is 115 and is cut to the maximum 100. The syncs let the window
  // handle the press before the relative move and the move before the release. The bare -- keeps
  // xdotool from reading a negative number as an option.
  drive(test->window, list, {at(110, 110), "mousedown 1", "sync", "mousemove_relative -- 20 0",
                             "sync", "mouseup 1"});
  // The position of a knob is kept in page; value reads 0 once the turning is over.
  EXPECT_EQ(byId(40).page, 100);
  EXPECT_EQ(byId(40).value, 0);
  ASSERT_FALSE(seen.knobValues.empty());
  EXPECT_EQ(seen.knobValues.back(), 100);
  // Cleared so that front() below is the first value of the second drag.
  seen.knobValues.clear();
  setKnobValue(list, 40, 95);
  drive(test->window, list, {at(110, 110), "mousedown 1", "sync", "mousemove_relative -- -30 0",
                             "sync", "click 3", "sync", "mouseup 1"});
  EXPECT_EQ(byId(40).page, 95);
  ASSERT_FALSE(seen.knobValues.empty());
  // The drag reports 95 - 30 = 65 first. The right press during the drag then puts the starting
  // value back and reports that as well, so the owner does not stay on 65.
  EXPECT_EQ(seen.knobValues.front(), 65);
  EXPECT_EQ(seen.knobValues.back(), 95);
}

// A knob whose owner is slow (it renders a slow view at every value): the pointer moves that
// queue up behind one value are taken together, so the knob lands where one unit per pixel of
// all the moves puts it (no move counted twice across the parks of the hidden pointer), and
// far fewer values reach the owner than moves came.
std::vector<int> slowKnobValues;
// Sleeping inside the callback blocks the window's loop for a quarter second, which is what makes
// the pointer moves pile up.
void onSlowKnob(Control*, int32_t, int32_t value) {
  slowKnobValues.push_back(value);
  platform::sleepMilliseconds(250);
}

TEST_F(ControlEvents, KnobBehindASlowOwnerTakesQueuedMovesTogether) {
  slowKnobValues.clear();
  addKnob(list, 100, 100, 40, 20, 0, 41, 0, 1000, 500, 8, 0, images.plain(40, 160, 100, 100, 100),
          nullptr, images.plain(40, 160, 200, 100, 100), nullptr, onSlowKnob);
  show({41});
  std::vector<std::string> commands = {at(110, 110), "mousedown 1", "sync"};
  // No sync between the moves, as that would let each one be handled alone. Twenty moves of 2
  // pixels add 40 to the start value 500.
  for (int i = 0; i < 20; ++i) commands.push_back("mousemove_relative -- 2 0");
  commands.push_back("sync");
  commands.push_back("mouseup 1");
  UiDriver driver(commands, 0);
  pumpEvents(test->window, list, driver, 20000);
  std::printf("20 moves reached the slow owner as %zu values\n", slowKnobValues.size());
  EXPECT_EQ(byId(41).page, 540);
  ASSERT_FALSE(slowKnobValues.empty());
  EXPECT_EQ(slowKnobValues.back(), 540);
  // Checks that moves were combined, not how many exactly, since that depends on timing. One call
  // per move would give 20 values.
  EXPECT_LE(slowKnobValues.size(), 8u) << "the owner was called once per move";
}

// The "sync" step of the test driver: it comes back only once the window's loop has handled the
// input sent before it, however long the handling takes (an owner that needs 300 ms per value).
std::atomic<int> slowOwnerCalls{0};
// Counts after the sleep, so the number means finished calls: a sync that returned while a call
// was still running would see a smaller count.
void onCountingSlowKnob(Control*, int32_t, int32_t) {
  platform::sleepMilliseconds(300);
  ++slowOwnerCalls;
}

// The input comes from a thread of its own because the test thread has to keep running the
// window's loop; without the loop the marker would never be reached and the wait would run into
// its limit.
TEST_F(ControlEvents, ASyncStepWaitsUntilTheWindowHasHandledTheInputBeforeIt) {
  slowOwnerCalls = 0;
  const int32_t clickMode = 1;   // the wheel turns the knob, one owner call per notch
  rotaryControlModeSource = &clickMode;
  addKnob(list, 100, 100, 40, 20, 0, 42, 0, 1000, 500, 8, 0, images.plain(40, 160, 100, 100, 100),
          nullptr, images.plain(40, 160, 200, 100, 100), nullptr, onCountingSlowKnob);
  show({42});
  // Hides the fixture's text id on purpose of type: the marker functions take the window id as a
  // number.
  const unsigned long id = std::stoul(test->id());
  std::atomic<bool> sent{false}, synced{false}, finished{false};
  std::atomic<int> callsAtSync{-1};
  std::thread driver([&] {
    // The first click starts the turning and the two wheel clicks are the notches to be counted.
    // All of them are sent by one xdotool call, which has returned before the marker is posted.
    const std::string turn = "xdotool mousemove --window " + test->id() +
                             " 110 110 click 1 click 4 click 4 >/dev/null 2>&1";
    sent = std::system(turn.c_str()) == 0;
    if (sent) {
      // The marker queues up behind the notches. The count is read right after the wait, so it
      // shows how much had been handled at the moment the sync came back.
      synced = platform::waitInputMarker(platform::postInputMarker(id), 20000);
      callsAtSync = slowOwnerCalls.load();
    }
    // The second click ends the knob's turning.
    if (std::system("xdotool click 1 >/dev/null 2>&1") != 0) sent = false;
    // Set last, after the closing click was sent, so the loop below keeps running for as long as
    // the thread still needs it.
    finished = true;
  });
  {
    // Longer than the 20 seconds the marker may take, so a failing sync is reported as such before
    // this limit ends the loop.
    Watchdog watchdog(30000);
    GuiEvent e;
    while (!finished && !watchdog.fired()) nextEvent(e, test->window, list, 1);
    // Anything still queued is handled now: calls made here came after the sync.
    for (int i = 0; i < 20; ++i) nextEvent(e, test->window, list, 1);
    EXPECT_FALSE(watchdog.fired()) << "the knob was still turning";
  }
  // Joined before the assertions: a failed ASSERT returns from the test, and destroying a thread
  // that can still be joined ends the whole program. It also makes the captured locals outlive the
  // thread.
  driver.join();
  ASSERT_TRUE(sent);
  EXPECT_TRUE(synced);
  // One call for each notch; the clicks that start and end the turning do not call the owner.
  EXPECT_EQ(slowOwnerCalls.load(), 2);
  EXPECT_EQ(callsAtSync.load(), 2) << "the sync came back before the notches were handled";
  // A window that is gone has nothing left to handle.
  EXPECT_TRUE(platform::waitInputMarker(platform::postInputMarker(1), 0));
}

TEST_F(ControlEvents, KnobTurnsByWheelInClickMode) {
  // A local variable is enough here, since TearDown points the source elsewhere before the next
  // test runs.
  const int32_t clickMode = 1;
  rotaryControlModeSource = &clickMode;
  addKnob(list, 100, 100, 40, 20, 0, 40, 0, 15, 10, 8, 0, images.plain(40, 160, 100, 100, 100),
          nullptr, images.plain(40, 160, 200, 100, 100), nullptr, onKnob);
  show({40});
  // The first click starts the turning and the last one ends it. Neither shows up in the reported
  // values, so six notches and one key give seven entries.
  drive(test->window, list, {at(110, 110), "click 1", "click 4", "click 4", "click 4", "click 4",
                             "click 4", "click 4", "key Left", "click 1"});
  // Five notches up from 10 reach the maximum 15; the sixth still reports 15; Left gives 14.
  EXPECT_EQ(seen.knobValues, (std::vector<int>{11, 12, 13, 14, 15, 15, 14}));
  EXPECT_EQ(byId(40).page, 14);
  EXPECT_EQ(byId(40).value, 0);
}

TEST_F(ControlEvents, RelativeDragReportsDeltas) {
  addPlainButton(50, 100, 100, 60, 30, RelativeDrag);
  // The field is untyped, so the compiler cannot check the signature; onDelta has to match what a
  // relative drag calls.
  byId(50).onChange = reinterpret_cast<void*>(onDelta);
  show({50});
  drive(test->window, list, {at(110, 110), "mousedown 1", "sync", "mousemove_relative -- 7 -3",
                             "sync", "mouseup 1"});
  ASSERT_FALSE(seen.deltas.empty());
  // Looks at the first delta only, which is the movement from the pressed point: 7 to the right
  // and 3 up, with y growing downwards.
  EXPECT_EQ(seen.deltas.front(), (std::pair<int, int>{7, -3}));
}

TEST_F(ControlEvents, MouseAreaCallsPressMovesAndRelease) {
  // The callbacks are passed in the order move, press, release.
  addMouseArea(list, 100, 100, 200, 100, 0, 55, onAreaMove, onAreaPress, onAreaRelease);
  show({55});
  drive(test->window, list, {at(110, 110), "mousedown 1", at(150, 140), at(160, 150), "mouseup 1",
                             at(120, 120), "mousedown 3", at(130, 130), "mouseup 3"});
  // The kind passed along tells the buttons apart, 2 for the left and 7 for the right one, and is
  // the same at press and release. The moves of a drag appear as one entry because onAreaMove
  // folds them.
  EXPECT_EQ(seen.area, (std::vector<std::string>{"press 0 2 110,110", "move", "release 2",
                                                 "press 0 7 120,120", "move", "release 7"}));
}

TEST_F(ControlEvents, DragAndDropDropsOnlyOnAnAcceptingTargetUnderTheRelease) {
  addDragSource(list, 20, 20, 60, 60, 0, 60, 50, onDrop, dragPicture);
  addArea(list, 200, 20, 60, 60, DropTarget, 61);   // accepts
  addArea(list, 400, 20, 60, 60, DropTarget, 62);   // refuses
  show({60, 61, 62});
  // Every case passes over 61 first. An acceptance remembered from there would wrongly cause a
  // drop in the last two cases, so they prove that the target under the release decides.
  const struct {
    const char* name;
    int releaseX;          // where the button goes up, after passing over 61
    const char* lastDrop;  // the last callback of the drag
    int selectedId;
  } cases[] = {
      {"released over the accepting target", 220, "4:61", 61},
      {"released over a refusing target", 420, "1:62", 62},
      {"released over nothing", 320, "1:-1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record starts empty for each case, while the controls and their state carry over from
    // the case before.
    seen = Seen();
    // The move to (40, 40) starts the drag while still over the source. The final y of 41 makes
    // the last step a real move even when the release stays over 61.
    auto events = drive(test->window, list, {at(30, 30), "mousedown 1", at(40, 40), at(220, 40),
                                             at(c.releaseX, 41), "mouseup 1"});
    const GuiEvent* down = lastOf(events, EventLeftDown);
    ASSERT_NE(down, nullptr);
    // The press event tells how it ended: 2 for a drag, 1 for a plain click, as the two tests
    // below show.
    EXPECT_EQ(down->dragResult, 2);
    EXPECT_EQ(down->index, indexOf(60));
    ASSERT_FALSE(seen.drops.empty());
    EXPECT_EQ(seen.drops.front(), "8:-1");
    EXPECT_EQ(seen.drops.back(), c.lastDrop);
    EXPECT_EQ(std::count(seen.drops.begin(), seen.drops.end(), std::string("4:61")),
              c.releaseX == 220 ? 1 : 0);
    // The source's selected holds the index of the control under the release, even if that one
    // refused: 62 is stored although no drop was reported. It is -1 when nothing was there.
    EXPECT_EQ(byId(60).selected, c.selectedId < 0 ? -1 : indexOf(c.selectedId));
  }
}

// A press and release in place must not start a drag, so the drop callback stays silent and the
// result is 1.
TEST_F(ControlEvents, DragSourceClickedWithoutMovingIsAClick) {
  addDragSource(list, 20, 20, 60, 60, 0, 60, 50, onDrop, dragPicture);
  show({60});
  auto events = drive(test->window, list, {at(30, 30), "click 1"});
  const GuiEvent* down = lastOf(events, EventLeftDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->dragResult, 1);
  EXPECT_TRUE(seen.drops.empty());
}

TEST_F(ControlEvents, DragSourceWithoutADragImageStaysAClickWhenThePointerMoves) {
  // The picture callback is left out. Without a picture there is no drag, even though the pointer
  // travels as far as the target 61.
  addDragSource(list, 20, 20, 60, 60, 0, 60, 50, onDrop);
  addArea(list, 200, 20, 60, 60, DropTarget, 61);
  show({60, 61});
  auto events = drive(test->window, list, {at(30, 30), "mousedown 1", at(40, 40), at(220, 40),
                                           "mouseup 1"});
  const GuiEvent* down = lastOf(events, EventLeftDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->dragResult, 1);
  EXPECT_TRUE(seen.drops.empty());
}

// ---- combos ----

TEST_F(ControlEvents, ComboOpensOnPressStaysOpenAndSelectsOnTheNextClick) {
  // Three items of 100 x 20; the drop-down sheets are strips of three cells.
  addCombo(list, 300, 100, 100, 20, 0, 70, 0, 3, 1, images.plain(100, 60, 80, 80, 80),
           images.plain(100, 60, 90, 90, 90), images.plain(100, 60, 100, 100, 100), nullptr,
           nullptr, 4, nullptr);
  Control& combo = byId(70);
  // The second set of sheets is added through the fields because addCombo takes only the first
  // three. Their colours differ from the first set, so an open list left on the screen would be
  // noticed.
  combo.normalOn = images.plain(100, 60, 40, 40, 120);
  combo.hoverOn = images.plain(100, 60, 40, 120, 40);
  combo.pressedOn = images.plain(100, 60, 120, 40, 40);
  show({70});
  // A copy of all 640 x 420 pixels with the combo closed, to compare with after the list has been
  // opened and closed.
  const std::vector<uint32_t> before(test->window->pixels, test->window->pixels + 640 * 420);
  // The list opens over the combo itself, with item 0 at y 100, so y 145 falls on item 2 (140 to
  // 159). The sync makes sure the list is open before the pointer goes there.
  drive(test->window, list, {at(310, 105), "click 1", "sync", at(310, 145), "click 1"});
  EXPECT_EQ(byId(70).selected, 2);
  // The drop-down put back every pixel it covered (the combo itself is redrawn in place).
  size_t differing = 0;
  // Skips the combo's own rectangle, which now shows another item, and compares the lower three
  // bytes of each pixel.
  for (int y = 0; y < 420; ++y)
    for (int x = 0; x < 640; ++x)
      if ((x < 300 || x >= 400 || y < 100 || y >= 120) &&
          (before[size_t(y) * 640 + x] & 0xFFFFFF) != (test->window->pixels[size_t(y) * 640 + x] & 0xFFFFFF))
        ++differing;
  EXPECT_EQ(differing, 0u);
  // The pointer is over item 1 when the right button is pressed, so an unchanged 2 shows that the
  // item was not taken.
  drive(test->window, list, {at(310, 105), "click 1", "sync", at(310, 125), "click 3"});
  EXPECT_EQ(byId(70).selected, 2);   // a right click closes it unchanged
}

// A combo whose list was picked over its neighbour leaves the pointer on that neighbour, which
// lights up; once the pointer goes, the neighbour is back at rest within the fade's 250 ms even
// when every pass of the loop is slow (the window's timer then folds several periods into one
// Timer event), and it shows exactly its picture at rest.
TEST_F(ControlEvents, AComboThePointerLeftIsAtRestAQuarterSecondLaterBehindASlowLoop) {
  // Two combos of three 100 x 20 items, 71 right under 70 where item 1 of 70's open list lies,
  // as the side panel stacks its combos.
  for (int comboId : {70, 71}) {
    addCombo(list, 300, comboId == 70 ? 100 : 120, 100, 20, Fade, comboId, 0, 3, 1,
             images.plain(100, 60, 70, 70, 70), images.plain(100, 60, 210, 210, 210),
             images.plain(100, 60, 120, 40, 40), nullptr, nullptr, 4, nullptr);
    Control& combo = byId(comboId);
    combo.normalOn = images.plain(100, 60, 40, 40, 120);
    combo.hoverOn = images.plain(100, 60, 40, 120, 40);
    combo.pressedOn = images.plain(100, 60, 120, 40, 40);
  }
  show({70, 71});
  // Reads the 100 x 20 pixels of combo 71 afresh at each call, because it refers to the window and
  // does not hold a copy.
  auto region = [&] {
    std::vector<uint32_t> pixels;
    for (int y = 120; y < 140; ++y)
      for (int x = 300; x < 400; ++x) pixels.push_back(test->window->pixels[size_t(y) * 640 + x] & 0xFFFFFF);
    return pixels;
  };
  const std::vector<uint32_t> atRest = region();
  // Item 1 of the open list lies at y 120 to 139, exactly over combo 71, so the click at 130
  // selects it and leaves the pointer there.
  drive(test->window, list, {at(350, 110), "click 1", "sync", at(350, 130), "click 1", "sync"});
  ASSERT_EQ(byId(70).selected, 1);
  settle(test->window, list, 400);
  // This and the next check make sure the neighbour really is lit. Otherwise the test could pass
  // without any fade having taken place.
  ASSERT_EQ(byId(71).hover, 1) << "the pick left the pointer over the combo below";
  ASSERT_EQ(byId(71).highlight, 100);

  // The pointer leaves; from the pass that takes that move on, each pass spends 60 ms (more
  // than two timer periods) on work of its own, until a Timer event comes 300 ms after it.
  using Clock = std::chrono::steady_clock;
  // Runs its own loop in place of drive, because it has to slow down each pass and look at single
  // events.
  UiDriver driver({at(20, 20)});
  Watchdog watchdog(20000);
  Clock::time_point left{};
  bool moved = false, lateTimer = false;
  while (!lateTimer && !watchdog.fired()) {
    GuiEvent e;
    nextEvent(e, test->window, list, 0);
    // Leaving early keeps lateTimer false, so the assertion after the loop reports it.
    if (toolkitQuitRequested()) break;
    // Only the first arrival at exactly (20, 20) starts the clock; a repeated move event must not
    // restart it.
    if (e.kind == EventMouseMove && e.x == 20 && e.y == 20 && !moved) {
      moved = true;
      left = Clock::now();
    }
    // The check waits for 300 ms, the 250 ms of the fade and some margin, and then for a Timer
    // event, so the state is read after a timer message has been fetched at that age.
    if (moved && e.kind == EventTimer && Clock::now() - left >= std::chrono::milliseconds(300))
      lateTimer = true;
    if (moved) std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  driver.join();
  ASSERT_TRUE(lateTimer) << "the move or the timer never came";
  EXPECT_EQ(byId(71).hover, 0);
  EXPECT_EQ(byId(71).highlight, 0) << "the combo the pointer left is still lit";
  const std::vector<uint32_t> now = region();
  // Counts a pixel once if any of its three colour bytes is off by more than 2, which tolerates
  // rounding.
  int lit = 0;
  for (size_t i = 0; i < now.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(now[i] >> shift & 255) - int(atRest[i] >> shift & 255)) > 2) {
        ++lit;
        break;
      }
  EXPECT_EQ(lit, 0) << "pixels of the combo below still drawn lit";
}

// Stands in for the dialog and answers at once with item 7, so no dialog has to be operated.
int32_t chooseSeven(const Control&, int32_t, int32_t) { return 7; }

TEST_F(ControlEvents, ComboTallerThanTheWindowUsesTheSelectionDialog) {
  // The hook is global, so it is put back before the result is checked and other tests find the
  // usual one.
  auto saved = selectionDialogHook;
  selectionDialogHook = chooseSeven;
  // 200 items of 24 pixels make a list 4800 pixels high, while the window has 420.
  addCombo(list, 300, 100, 100, 24, 0, 70, 0, 200, 1, images.plain(100, 24 * 200, 80, 80, 80),
           images.plain(100, 24 * 200, 90, 90, 90), images.plain(100, 24 * 200, 100, 100, 100), nullptr,
           nullptr, 4, nullptr);
  show({70});
  drive(test->window, list, {at(310, 105), "click 1"});
  selectionDialogHook = saved;
  EXPECT_EQ(byId(70).selected, 7);
}

// A GridPicker is used by pressing, dragging to a cell and releasing.
TEST_F(ControlEvents, GridPickerChoosesTheCellOfTheRelease) {
  // 4 x 2 cells of 30 x 20 at (100, 100).
  addGridPicker(list, 100, 100, 30, 20, 0, 75, 0, 2, 4, images.plain(120, 40, 50, 50, 50),
                images.plain(120, 40, 200, 200, 50), images.plain(120, 40, 90, 90, 90), nullptr);
  show({75});
  // The release at (175, 125) is column (175 - 100) / 30 = 2 and row (125 - 100) / 20 = 1. With
  // four columns that is cell 1 * 4 + 2 = 6. The cell at (140, 110), passed on the way, must not
  // count.
  drive(test->window, list, {at(105, 105), "mousedown 1", at(140, 110), at(175, 125), "mouseup 1"});
  EXPECT_EQ(byId(75).selected, 6);   // column 2, row 1
  EXPECT_EQ(byId(75).highlight, 0);
  EXPECT_EQ(test->window->pressedControl, -1);
}

PickerDescription pickerSeenAtRelease;
// Two cells of 10 x 10 pixels at three bytes each, which has to agree with the sizes
// describePicker fills in.
uint8_t pickerNormal[2 * 10 * 10 * 3], pickerHighlighted[2 * 10 * 10 * 3];
// For code 64 the x parameter holds the address of a description to be filled in; with other codes
// it must not be treated as a pointer, hence the early return.
void describePicker(Control*, int32_t, int32_t code, intptr_t x, int32_t, int32_t, int32_t, int32_t) {
  if (code != 64) return;
  auto* d = reinterpret_cast<PickerDescription*>(x);
  d->normalSheet = pickerNormal;
  d->highlightedSheet = pickerHighlighted;
  d->x = 200;
  d->y = 200;
  d->cellWidth = d->cellHeight = 10;
  d->columns = 2;
  d->rows = 1;
  d->frameSize = 0;
  d->selected = 0;
}
// Copies the whole description, so the test can look at it after the callback without relying on
// the lifetime of the caller's object.
void readPicker(Control*, int32_t, int32_t code, intptr_t x, int32_t, int32_t, int32_t, int32_t) {
  if (code == 64) pickerSeenAtRelease = *reinterpret_cast<PickerDescription*>(x);
}

TEST_F(ControlEvents, PicturePickerOpensOnARightPressAndReportsTheClickedCell) {
  // The description is filled in by the callback in the move position and read back by the one in
  // the release position; no press callback is needed.
  addMouseArea(list, 200, 200, 40, 40, RightPicker, 56, describePicker, nullptr, readPicker);
  show({56});
  // Cleared so that the values checked below cannot be left over from an earlier run.
  std::memset(&pickerSeenAtRelease, 0, sizeof pickerSeenAtRelease);
  // The picker opens at (200, 200) with cells 10 wide, so 215 is in cell 1. Selected starts as 0,
  // which means that a 1 can come only from the click.
  drive(test->window, list, {at(202, 202), "mousedown 3", "mouseup 3", at(215, 205), "click 1"});
  EXPECT_EQ(pickerSeenAtRelease.selected, 1);
  EXPECT_EQ(pickerSeenAtRelease.columns, 2);
}

int hoverCalls = 0;
void onHover(Control*, int32_t, int32_t, intptr_t, int32_t, int32_t, int32_t, int32_t kind) {
  if (kind == EventMouseMove) ++hoverCalls;
}

TEST_F(ControlEvents, HoverAreaIsToldOfEveryMoveOverIt) {
  addPlainButton(57, 100, 100, 60, 30, HoverArea);
  // Another untyped field: onHover must have the signature the hover area calls with.
  byId(57).onPress = reinterpret_cast<void*>(onHover);
  show({57});
  // Reset after the controls are shown, so the count covers just the moves sent below.
  hoverCalls = 0;
  // Two of the four points lie inside the 60 x 30 area; the first and the last are outside and
  // must not be reported.
  drive(test->window, list, {at(300, 300), at(110, 110), at(120, 112), at(300, 300)});
  EXPECT_EQ(hoverCalls, 2);
}

std::vector<int> dragAreaCodes;
// Answers 0 to every code, so the area's first question, code 64, is declined. Repeated codes are
// folded because the number of moves can vary.
int32_t declineDrag(Control*, int32_t, int32_t code, int32_t, int32_t) {
  if (dragAreaCodes.empty() || dragAreaCodes.back() != code) dragAreaCodes.push_back(code);
  return 0;
}

TEST_F(ControlEvents, DragAreaThatDeclinesTracksThePress) {
  addDragArea(list, 100, 100, 100, 100, 0, 58, 50, onDrop, declineDrag);
  show({58});
  dragAreaCodes.clear();
  auto events = drive(test->window, list, {at(110, 110), "mousedown 1", at(130, 130), at(140, 140), "mouseup 1"});
  // First the question 64, then 8 for the press, 16 for the moves and 32 for the release. The two
  // moves appear as a single 16.
  EXPECT_EQ(dragAreaCodes, (std::vector<int>{64, 8, 16, 32}));
  EXPECT_EQ(byId(58).selected, -1);
  const GuiEvent* down = lastOf(events, EventLeftDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->dragResult, 0);
}

// ---- text fields ----

class TextFields : public ControlEvents {
 protected:
  // Extends the base set-up with a font and empty buffers, both needed before a field can be
  // added.
  void SetUp() override {
    ControlEvents::SetUp();
    // A skip leaves only the base function, so without this check the set-up would go on without a
    // display.
    if (IsSkipped()) return;
    FontDescription d;
    d.height = -13;
    platform::u16ToArray(d.faceName, 32, u"Tahoma");
    ASSERT_TRUE(createGuiFont(font, d));
    std::memset(texts, 0, sizeof texts);
  }
  // The id picks the buffer: 80 uses texts[0], 87 the last one. Ids outside that range would index
  // past the array, and capacity, which counts the terminator, must not exceed 64.
  void addField(int controlId, int y, int capacity, uint32_t flags = TextLeft) {
    addTextField(list, 100, y, 200, 22, flags, controlId, texts[controlId - 80], capacity, &font,
                 0x000000, 0xFFFFFF, nullptr, 2);
  }
  std::string text(int controlId) { return platform::utf16ToUtf8(texts[controlId - 80]); }
  // The fields are given the address of this font and of the buffers below, so both are members
  // and live until after TearDown has freed the list.
  GuiFont font;
  char16_t texts[8][64];
};

TEST_F(TextFields, TypedTextWithUmlautsLandsInTheBuffer) {
  addField(80, 50, 64);
  show({80});
  auto events = drive(test->window, list, {at(110, 60), "click 1", "type --delay 30 'Grüße aus Köln'",
                                           "key Return"});
  EXPECT_EQ(text(80), "Grüße aus Köln");
  // The end of the editing is reported as a left release on the field, so the owner learns of it
  // in the same way as of a click.
  const GuiEvent* up = lastOf(events, EventLeftUp);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->index, indexOf(80));
  EXPECT_EQ(test->window->pressedControl, -1);
}

TEST_F(TextFields, EditingKeysMoveTheCaretAndDelete) {
  addField(80, 50, 64);
  platform::u16ToArray(texts[0], u"abcdef");
  show({80});
  // Step by step: End and BackSpace give "abcde", Home and Delete give "bcde", Right puts the
  // caret after the b, and X is inserted there.
  drive(test->window, list, {at(101, 60), "click 1", "key End", "key BackSpace", "key Home",
                             "key Delete", "key Right", "type X", "key Return"});
  EXPECT_EQ(text(80), "bXcde");
}

TEST_F(TextFields, FiltersAndAFullFieldRefuseCharacters) {
  addField(80, 50, 64, TextLeft | DigitsOnly);
  addField(81, 100, 64, TextLeft | DigitsAndPoint);
  addField(82, 150, 5);
  show({80, 81, 82});
  // The same input goes to both filters. Refused characters are dropped one by one and the typing
  // goes on, so "1a2.3" becomes "123" or "12.3".
  drive(test->window, list, {at(110, 60), "click 1", "type 1a2.3", "key Return",
                             at(110, 110), "click 1", "type 1a2.3", "key Return",
                             at(110, 160), "click 1", "type abcdefghijklmnopqrstuvwxyz", "key Return"});
  EXPECT_EQ(text(80), "123");
  EXPECT_EQ(text(81), "12.3");
  EXPECT_EQ(text(82), "abcd");   // capacity 5: four characters and the terminator
  EXPECT_EQ(texts[2][4], 0);
}

TEST_F(TextFields, EscapeRestoresTheTextOfTheStart) {
  addField(80, 50, 64);
  platform::u16ToArray(texts[0], u"keep");
  show({80});
  // BackSpace comes before Escape so that a deletion has to be undone as well as the typed
  // characters.
  drive(test->window, list, {at(110, 60), "click 1", "type changed", "key BackSpace", "key Escape"});
  EXPECT_EQ(text(80), "keep");
}

TEST_F(TextFields, TabOpensTheNextFieldAndWrapsToTheFirst) {
  addField(80, 50, 64);
  addField(81, 100, 64, TextLeft | Disabled);   // skipped
  addField(82, 150, 64);
  show({80, 81, 82});
  // The first Tab goes from 80 past the disabled 81 to 82, the second wraps round to 80. End puts
  // the caret behind "one" before more is typed, and the bare -- lets xdotool type a text that
  // begins with a dash.
  drive(test->window, list, {at(110, 60), "click 1", "type one", "key Tab", "type three", "key Tab",
                             "key End", "type -- -more", "key Return"});
  EXPECT_EQ(text(80), "one-more");
  EXPECT_EQ(text(81), "");
  EXPECT_EQ(text(82), "three");
}

TEST_F(TextFields, ClickingAToggleWhileEditingEndsTheEditingWithoutFlipping) {
  addField(80, 50, 64);
  addPlainToggle(3, 400, 50);
  addField(82, 150, 64);
  show({80, 3, 82});
  // The click on the toggle ends the editing of 80. Visiting 82 and returning to 80 then shows
  // that fields still open normally and that "ab" was kept.
  auto events = drive(test->window, list, {at(110, 60), "click 1", "type ab", at(410, 60), "click 1",
                                           "sync", at(110, 160), "click 1", "sync", at(110, 60),
                                           "click 1", "type c", "key Return"});
  EXPECT_EQ(byId(3).value, 0);
  const GuiEvent* toggleUp = nullptr;
  for (const GuiEvent& e : events)
    if (e.kind == EventLeftUp && e.index == indexOf(3)) toggleUp = &e;
  EXPECT_NE(toggleUp, nullptr);   // the caller still gets the toggle's release
  EXPECT_EQ(text(80), "abc");
}

TEST_F(TextFields, CopyAndPasteReplaceTheWholeText) {
  addField(80, 50, 64);
  addField(82, 150, 64);
  platform::u16ToArray(texts[0], u"Zürich");
  platform::u16ToArray(texts[2], u"old text");
  show({80, 82});
  // Nothing is selected by hand: copying takes the whole text and pasting replaces the whole of
  // "old text". The exclamation mark shows that typing continues after the pasted text.
  drive(test->window, list, {at(110, 60), "click 1", "key ctrl+c", "key Return", "sync",
                             at(150, 160), "click 1", "key ctrl+v", "type !", "key Return"});
  EXPECT_EQ(text(82), "Zürich!");
  std::u16string clip;
  ASSERT_TRUE(platform::clipboardText(clip));
  EXPECT_EQ(platform::utf16ToUtf8(clip), "Zürich");
}

TEST_F(TextFields, PastingMoreThanTheFieldHoldsIsCut) {
  // Far longer than the field: with a capacity of 8, seven characters and the terminator fit.
  ASSERT_TRUE(platform::setClipboardText(std::u16string(500, u'x')));
  addField(82, 150, 8);
  show({82});
  drive(test->window, list, {at(110, 160), "click 1", "key ctrl+v", "key Return"});
  EXPECT_EQ(text(82), "xxxxxxx");
}

// The search starts at the index in pendingFocus and wraps round at the end. From 3 it finds the
// field at 5; with that one hidden it comes round to the one at 1. The plain areas just take up
// indexes.
TEST_F(TextFields, PendingFocusOpensTheNextEligibleField) {
  addArea(list, 0, 0, 1, 1, 0, 1);          // index 0
  addField(80, 50, 64);                     // index 1
  addArea(list, 0, 0, 1, 1, 0, 2);          // 2
  addArea(list, 0, 0, 1, 1, 0, 3);          // 3
  addArea(list, 0, 0, 1, 1, 0, 4);          // 4
  addField(82, 150, 64);                    // 5
  show({80, 82});
  struct Case {
    int pending;
    bool secondShown;
    int opened;
  } cases[] = {{3, true, 5}, {3, false, 1}};
  for (const Case& c : cases) {
    showControl(list, 82, c.secondShown);
    test->window->pendingFocus = c.pending;
    // The keys must come from the driver while the test thread is inside nextEvent, because that
    // call returns only when Return has ended the editing.
    UiDriver driver({"sync", at(500, 400), "key Return"});
    Watchdog watchdog(4000);
    GuiEvent e;
    nextEvent(e, test->window, list, 1);
    driver.join();
    EXPECT_EQ(e.kind, EventLeftUp);
    EXPECT_EQ(e.index, c.opened);
    EXPECT_FALSE(watchdog.fired());
  }
  showControl(list, 80, 0);
  showControl(list, 82, 0);
  // With both fields hidden there is nothing to open. The fetch still has to return, and the
  // request is reset to -1 so that it is not tried again.
  test->window->pendingFocus = 3;
  GuiEvent e;
  nextEvent(e, test->window, list, 1);
  EXPECT_EQ(test->window->pendingFocus, -1);
}

// ---- robustness ----

TEST_F(ControlEvents, EventsForADestroyedWindowAreDropped) {
  addPlainButton(1, 20, 20);
  show({1});
  // Declared before the window that is given its address, and it lives on until after that window
  // is destroyed.
  std::vector<uint32_t> otherBackground(200 * 100, 0);
  GuiWindow* other = createGuiWindow(u"other", otherBackground.data(), 200, 100, 0, 0, WindowFramed);
  ASSERT_NE(other, nullptr);
  showGuiWindow(other, true);
  std::string otherId = std::to_string(platform::nativeWindowId(other->nativeWindow));
  // Lets the window system catch up, so the new window exists there before xdotool, a separate
  // program, addresses it.
  platform::syncWindowSystem();
  // Input queued for the other window, then the window goes away before anyone reads it.
  std::system(("xdotool mousemove --window " + otherId + " 10 10 click 1 key --window " + otherId +
               " a >/dev/null 2>&1").c_str());
  destroyGuiWindow(other);
  // Names the fixture's window as the main one again after the second window has come and gone.
  mainWindow = test->window;
  auto events = drive(test->window, list, {at(30, 30), "click 1"});
  const GuiEvent* up = lastOf(events, EventLeftUp);
  ASSERT_NE(up, nullptr);
  // The click on the remaining window still arrives with the right control, so the dead window's
  // input neither blocked nor replaced it.
  EXPECT_EQ(up->index, indexOf(1));
  GuiEvent e;
  // A fetch with no window at all has to come back with an empty event.
  nextEvent(e, nullptr, list, 1);
  EXPECT_EQ(e.kind, EventNone);
}

TEST_F(ControlEvents, AThousandControlsAreHitTestedAndDrawn) {
  std::vector<int> ids;
  for (int i = 0; i < 60; ++i) {
    // Ten buttons to a row, 60 pixels apart across and 40 down, with ids from 100 to 159.
    addPlainButton(100 + i, (i % 10) * 60, (i / 10) * 40, 50, 30);
    ids.push_back(100 + i);
  }
  for (int i : ids) showControl(list, i, 1);
  // A list of its own, filled exactly to its capacity, since the fixture's list has room for 64.
  // It is this one that drive is given.
  ControlList* big = newControlList(1200);
  for (int i = 0; i < 1200; ++i)
    addArea(big, (i * 7) % 600, (i * 13) % 400, 20, 20, HoverFrame | Fade, 1000 + i);
  for (int i = 0; i < 1200; ++i) showControl(big, 1000 + i, 1);
  auto events = drive(test->window, big, {at(300, 200), "click 1", at(10, 10), "sync"});
  // Many of the areas overlap, so the expected index is taken from the hit test and not worked out
  // by hand.
  const GuiEvent* up = lastOf(events, EventLeftUp);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->index, hitTestControls(big->items, big->count, 300, 200));
  // Freed here because TearDown frees just the fixture's own list.
  freeControlList(big);
}

}  // namespace
