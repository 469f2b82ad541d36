// The knobs of a main window on a real X display (Xvfb), turned with xdotool in both rotary
// modes (drag, and wheel after a click): the handler stores the value, the label shows it, and
// the saved project holds it.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/toolkit.h"
#include "gui/value_format.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/preferences.h"
#include "model/project_file.h"
#include "model/project_reset.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/skin_fonts.h"
#include "tests/gui/ui_driver.h"

namespace {

// The environment variable TLV_TEST_OUTPUT_DIR, when set, overrides the build-time macro of the
// same name. The folder may already exist, since create_directories accepts that, but it throws if
// the folder can't be made.
std::string outputFolder() {
  const char* root = std::getenv("TLV_TEST_OUTPUT_DIR");
  std::string folder = std::string(root ? root : TLV_TEST_OUTPUT_DIR) + "/mainwindow";
  std::filesystem::create_directories(folder);
  return folder;
}

// Pumps messages until the deadline instead of sleeping, so the window keeps handling events
// during the wait. The clock is checked only between pumps, so the wait can overrun by the length
// of the last one.
void settle(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) pumpWindowMessage(20);
}

std::string utf8(const char16_t* text) { return platform::utf16ToUtf8(text); }

// Copies with memcpy because the offset need not be aligned for T. Bytes are taken in the
// machine's own order, and a file that ends too early yields zero, which then fails the comparison
// in the test.
template <typename T>
T valueAt(const std::vector<unsigned char>& bytes, size_t offset) {
  T value{};
  if (bytes.size() >= offset + sizeof value) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

class KnobsOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(loadBuiltSkinSheet(), 0);
    // The main window's panels draw every text in the caption's bold 11.
    for (GuiFont* font : {&captionFont, &titleFont, &valueFont})
      ASSERT_TRUE(createGuiFont(*font, tahoma(-11, 700)));
    setFontColour(valueFont, 0xAAA7A8);
    initMainWindowArt();
  }

  // GTEST_SKIP returns at once with the window still null, and TearDown relies on that. The frame
  // size has to be set before computeLayout, which derives the view rectangle from it.
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    resetProjectDefaults();
    projectSettings.frameWidth = 1920;
    projectSettings.frameHeight = 1080;
    preferences.windowState = 1;
    preferences.overlayBackdrop = 1;
    // Holds a pointer, not a copy, so each test can still choose its mode after SetUp has
    // finished.
    rotaryControlModeSource = &preferences.rotaryControlMode;
    // Route 0 with two points, the second current: the waypoint pause knob edits it.
    for (int i = 0; i < 2; ++i) waypoints[0][i] = allocateWaypoint();
    for (KeyTrack& t : keyTracks[0].tracks) t.count = 2;
    // The starting values 10 here and 100 for the marker size are the base of every expected
    // result: 10 + 15 = 25 by drag, 10 + 5 = 15 by wheel.
    waypoints[0][1]->stopFrames = 10;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = 1;
    projectSettings.routeMarkerSizeEditor = 100;
    undoCount = 0;
    mainControlCallbacks.knobHandler = panelKnobHandler;
    windowWidth() = 1024;
    windowHeight() = 720;
    // Zeroed, four bytes per pixel. The fixture owns this buffer and frees it in TearDown, after
    // the window that was given it is destroyed.
    mainBackground = static_cast<uint32_t*>(std::calloc(size_t(1024) * 720, 4));
    window = createGuiWindow(u"Trelvana", mainBackground, 1024, 720, 0, 0, WindowFramed);
    ASSERT_NE(window, nullptr);
    mainWindow = window;
    computeLayout(1024, 720);
    ASSERT_GT(createMainControls(), 0);
    relayoutMainWindow();
    showGuiWindow(window, true);
    platform::syncWindowSystem();
    settle(300);
    // The pause knob and its label where the route page shows them.
    placeKnob(505, 1504, 790, 300, waypoints[0][1]->stopFrames);
    placeKnob(222, 1200, 790, 360, projectSettings.routeMarkerSizeEditor);
    paintWindow(window);
    settle(100);
    id = std::to_string(platform::nativeWindowId(window->nativeWindow));
  }

  // Also runs after a skipped SetUp. The state released or reset here is global, so a leftover
  // waypoint pointer, track count or wheel mode would reach the next test.
  void TearDown() override {
    if (!window) return;
    freeMainControls();
    destroyGuiWindow(window);
    std::free(mainBackground);
    mainBackground = nullptr;
    mainWindow = nullptr;
    window = nullptr;
    for (int i = 0; i < 2; ++i) {
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    for (KeyTrack& t : keyTracks[0].tracks) t.count = 0;
    preferences.rotaryControlMode = 0;
  }

  // The value passed in must equal the model's, because the tests expect a turn to add to it.
  void placeKnob(ControlId knob, ControlId label, int x, int y, int32_t value) {
    moveControl(x, y, knob);
    moveControl(x + 100, y, label);
    showControl(mainControls, knob, 1);
    showControl(mainControls, label, 1);
    setControlDisabled(mainControls, knob, 0);
    setKnobValue(mainControls, knob, value);
    drawControl(window, mainControls->items, findControl(mainControls, knob));
  }

  // The centre of a control in window coordinates.
  std::string centreOf(ControlId id) {
    const Control& c = mainControls->items[findControl(mainControls, id)];
    return std::to_string(c.x + c.width / 2) + " " + std::to_string(c.y + c.height / 2);
  }

  // Drag mode: press, move right of the window's centre by `steps` pixels, release.
  void dragKnob(ControlId knob, int steps) {
    // The target is measured from the window's centre, 512,360, not from the knob, which sits near
    // x = 790. One pixel is one step: 15 moves to x = 527 and turns 10 into 25, and -40 moves to x
    // = 472 and turns 100 into 60.
    drive(window, mainControls,
          {"mousemove --window " + id + " " + centreOf(knob), "mousedown 1", "sync " + id,
           "mousemove --window " + id + " " + std::to_string(512 + steps) + " 360", "sync " + id,
           "mouseup 1", "sync " + id});
  }

  // Wheel mode: a click opens the turn, the wheel turns it, a click commits.
  void wheelKnob(ControlId knob, int notches, bool up) {
    // X reports the wheel as buttons, 4 for up and 5 for down. One notch is one step, so three
    // down take 100 to 97.
    drive(window, mainControls,
          {"mousemove --window " + id + " " + centreOf(knob), "click 1", "sync " + id,
           "click --repeat " + std::to_string(notches) + " --delay 60 " + (up ? "4" : "5"),
           "sync " + id, "click 1", "sync " + id});
  }

  // Uses EXPECT because gtest's ASSERT macros need a void function. A file that can't be opened
  // gives an empty vector, which valueAt reads as 0.
  std::vector<unsigned char> saveProject(const std::string& name) {
    const std::string path = outputFolder() + "/" + name + ".prj";
    EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }

  // The exit status is ignored and errors are discarded, so a missing import tool doesn't fail the
  // test.
  void screenshot(const std::string& name) {
    const std::string path = outputFolder() + "/" + name + ".png";
    std::system(("import -window " + id + " png:'" + path + "' 2>/dev/null").c_str());
  }

  GuiWindow* window = nullptr;
  std::string id;
};

// The second waypoint's stop time in a saved project without free items.
constexpr size_t kPointStopOffset = 151940 + 2304 * 1 + 8;

std::string timecodeOf(int32_t frames) {
  char16_t t[32];
  formatTimecode(frames, t);
  return utf8(t);
}

TEST_F(KnobsOnScreen, DragModeTurnsTheKnobsAndTheProjectSavesTheirValues) {
  preferences.rotaryControlMode = 0;
  dragKnob(505, 15);
  EXPECT_EQ(knobValueOf(mainControls, ctl::WaypointPauseKnob), 25);
  EXPECT_EQ(waypoints[0][1]->stopFrames, 25);
  EXPECT_EQ(utf8(labelText), timecodeOf(25));
  // Must be fatal: with a count of 0 the next line would index the history at -1.
  ASSERT_GE(undoCount, 1);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 23);
  // Both knobs write the same labelText, so the pause knob's text has to be checked before this
  // turn.
  dragKnob(222, -40);
  EXPECT_EQ(projectSettings.routeMarkerSizeEditor, 60);
  EXPECT_EQ(utf8(labelText), "60%");
  screenshot("knobs_drag_mode");
  const std::vector<unsigned char> saved = saveProject("knobs_drag_mode");
  // The offset is 151940 + 2304 + 8 = 154252, so the file needs at least 154254 bytes for this
  // read to succeed.
  EXPECT_EQ(valueAt<uint16_t>(saved, kPointStopOffset), 25);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xf08), 60);
}

TEST_F(KnobsOnScreen, WheelModeTurnsTheKnobsAndTheProjectSavesTheirValues) {
  preferences.rotaryControlMode = 1;
  wheelKnob(505, 5, true);
  EXPECT_EQ(knobValueOf(mainControls, ctl::WaypointPauseKnob), 15);
  EXPECT_EQ(waypoints[0][1]->stopFrames, 15);
  EXPECT_EQ(utf8(labelText), timecodeOf(15));
  wheelKnob(222, 3, false);
  EXPECT_EQ(projectSettings.routeMarkerSizeEditor, 97);
  EXPECT_EQ(utf8(labelText), "97%");
  screenshot("knobs_wheel_mode");
  const std::vector<unsigned char> saved = saveProject("knobs_wheel_mode");
  EXPECT_EQ(valueAt<uint16_t>(saved, kPointStopOffset), 15);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xf08), 97);
}

}  // namespace
