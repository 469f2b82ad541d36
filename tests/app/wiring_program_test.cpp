// The whole program's wiring as a user meets it, under Xvfb: turning the clouds on draws
// clouds on the globe, an edit of a knob enables the undo button, and a GPS file that cannot be
// read shows message 427; the section appended for it after Yes stays, with no point.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "gui/file_dialog.h"
#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// Samples of a rectangle of a screenshot, every `step` pixels.
std::vector<int> samples(const std::string& png, int x0, int y0, int width, int height, int step) {
  std::vector<int> values;
  for (int y = y0; y < y0 + height; y += step)
    for (int x = x0; x < x0 + width; x += step) {
      int rgb[3] = {0, 0, 0};
      pixelOf(png, x, y, rgb);
      values.push_back(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
  return values;
}

int differences(const std::vector<int>& a, const std::vector<int>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// Takes screenshots until the rectangle differs from `before` in at least `least` samples;
// the last screenshot's samples (and its path in `shot`).
std::vector<int> waitForChange(unsigned long window, const std::string& name,
                               const std::vector<int>& before, const Place& area, int step,
                               int least, std::string& shot, int timeoutMs = 30000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<int> now;
  for (int attempt = 0;; ++attempt) {
    shot = screenshot(window, name + "_" + std::to_string(attempt) + ".png");
    now = samples(shot, area.x, area.y, area.width, area.height, step);
    if (differences(before, now) >= least || std::chrono::steady_clock::now() > end) return now;
    sleepMs(200);
  }
}

// The main window's controls as the program reported them at its first complete frame.
ReportedDialog mainControls(Program& program) {
  ReportedDialog controls;
  EXPECT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs))
      << program.output();
  return controls;
}

// The 3D view's middle, where the globe lies in a 1024 x 720 window.
const Place globeArea{170, 120, 340, 340};

}  // namespace

TEST(WiredProgram, AKnobEditEnablesUndoAndTheCloudsSwitchDrawsClouds) {
  Program program("wiring_clouds_undo");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  const ReportedDialog controls = mainControls(program);
  ASSERT_TRUE(controls.controls.count(464) && controls.controls.count(698));
  const Place undo = controls.controls.at(464);
  // The pointer rests away from the buttons, so no hover look mixes in.
  const auto park = [&] { xdotool("mousemove --window " + std::to_string(window) + " 20 40"); };

  // The Optical FX tab, its object sizes page: no edit yet, the undo button stays as it was.
  std::string shot = screenshot(window, "wiring_start.png");
  const std::vector<int> undoBefore = samples(shot, undo.x, undo.y, undo.width, undo.height, 2);
  clickControl(window, controls, 414);
  clickControl(window, controls, 432);
  park();
  // The page is drawn once its first knob shows; the undo button has not changed.
  ASSERT_TRUE(controls.controls.count(250) && controls.controls.count(252));
  const Place sizeKnob = controls.controls.at(250);
  const std::vector<int> knobBefore =
      samples(shot, sizeKnob.x, sizeKnob.y, sizeKnob.width, sizeKnob.height, 1);
  ASSERT_GE(differences(knobBefore, waitForChange(window, "wiring_sizes_page", knobBefore, sizeKnob,
                                                  1, 1, shot, reactionTimeoutMs)),
            1)
      << "the object sizes page never showed its knob: " << shot;
  EXPECT_EQ(differences(undoBefore, samples(shot, undo.x, undo.y, undo.width, undo.height, 2)), 0)
      << "the undo button changed before any edit: " << shot;

  // One step of the 3D objects' size knob is an edit: the undo button is enabled.
  clickControl(window, controls, 252);
  park();
  const std::vector<int> undoAfter =
      waitForChange(window, "wiring_undo", undoBefore, undo, 2, 4, shot, reactionTimeoutMs);
  EXPECT_GE(differences(undoBefore, undoAfter), 4) << "the undo button stayed grey: " << shot;

  // The Clouds page and its switch: the globe gets its clouds.
  clickControl(window, controls, 437);
  park();
  const Place cloudSwitch = controls.controls.at(698);
  const std::vector<int> switchBefore =
      samples(shot, cloudSwitch.x, cloudSwitch.y, cloudSwitch.width, cloudSwitch.height, 1);
  ASSERT_GE(differences(switchBefore, waitForChange(window, "wiring_clouds_page", switchBefore,
                                                    cloudSwitch, 1, 1, shot, reactionTimeoutMs)),
            1)
      << "the Clouds page never showed its switch: " << shot;
  const std::vector<int> globeBefore =
      samples(shot, globeArea.x, globeArea.y, globeArea.width, globeArea.height, 8);
  clickControl(window, controls, 698);
  park();
  const std::vector<int> globeAfter =
      waitForChange(window, "wiring_clouds", globeBefore, globeArea, 8, 200, shot, reactionTimeoutMs);
  EXPECT_GE(differences(globeBefore, globeAfter), 200)
      << "the clouds switch left the globe as it was: " << shot;
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

namespace {

// A 28 x 24 button of the Rovi Zidizo panel at its place (x, y) in the panel.
void clickPanel(unsigned long window, int x, int y) { clickAt(window, 674 + x + 14, 19 + y + 12); }

// Adds the first place the place search finds for the typed keys (button 5007).
void addPlace(Program& program, unsigned long window, const std::string& keys) {
  const int searches = program.dialogCount("placesearch");
  clickPanel(window, 14, 123);
  ReportedDialog search;
  ASSERT_TRUE(program.waitForDialog("placesearch", searches, search, 20000));
  // The list of the places found (203); the rest of the dialog may hold a moving picture.
  ASSERT_EQ(search.controls.count(203), 1u);
  const Place box = search.controls.at(203);
  ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 60000));  // drawn whole
  const std::vector<uint32_t> empty = windowPixels(window, box.x, box.y, box.width, box.height);
  xdotool("key --window " + std::to_string(window) + " " + keys + " Return");
  // The search fills its list on its own thread; nothing reports when it is done, but the
  // dialog shows it: the name and the places found show, and the list comes to rest.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, empty, 60000));
  ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 60000, 1500));
  const std::vector<uint32_t> found = windowPixels(window, box.x, box.y, box.width, box.height);
  clickControl(window, search, 100);
  // The dialog goes and the panel shows the new place.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, found, 60000));
  ASSERT_TRUE(waitForStillPanel(window));
}

}  // namespace

TEST(WiredProgram, AnUnreadableGpsFileShowsMessage427AndImportsNothing) {
  Program program("wiring_gps");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  mainControls(program);
  // A section of two places: the import asks to append a section for the track (Yes).
  ASSERT_NO_FATAL_FAILURE(addPlace(program, window, "P a r i s"));
  ASSERT_NO_FATAL_FAILURE(addPlace(program, window, "L y o n"));
  const std::string gpx = program.dataFolder() + "/broken.gpx";
  std::ofstream(gpx) << "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg><trkpt lat=";
  int boxes = program.dialogCount("messagebox");
  const int fileDialogs = program.dialogCount("filedialog");
  clickPanel(window, 14, 39);
  ReportedDialog question;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000)) << program.output();
  clickControl(window, question, 100);
  boxes = program.dialogCount("messagebox");
  ReportedDialog files;
  ASSERT_TRUE(program.waitForDialog("filedialog", fileDialogs, files, 20000)) << program.output();
  clickAt(files.window, 70 + 200, fileDialogTitleHeight + 388 + 11);
  xdotool("type --window " + std::to_string(files.window) + " '" + gpx + "'");
  xdotool("key --window " + std::to_string(files.window) + " Return");

  ReportedDialog warning;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, warning, 20000)) << program.output();
  const std::vector<std::string> texts = program.messageTexts();
  ASSERT_GT(texts.size(), static_cast<size_t>(boxes));
  EXPECT_NE(texts[boxes].find("GPS"), std::string::npos) << texts[boxes];
  screenshot(window, "wiring_gps_427.png");
  clickControl(window, warning, 100);

  // Saved, the project has its two places and the section appended after Yes, still empty.
  const std::string project = program.dataFolder() + "/gps.prj";
  const int saves = program.dialogCount("filedialog");
  clickAt(window, 92 + 14, 682 + 14);
  ReportedDialog save;
  ASSERT_TRUE(program.waitForDialog("filedialog", saves, save, 20000));
  clickAt(save.window, 70 + 200, fileDialogTitleHeight + 388 + 11);
  xdotool("type --window " + std::to_string(save.window) + " '" + project + "'");
  xdotool("key --window " + std::to_string(save.window) + " Return");
  // The new file appears whole (written beside it and renamed) once the save is done.
  const std::vector<unsigned char> saved = waitForFileChange(project, {}, 120000);
  ASSERT_GT(saved.size(), 151936u) << program.output();
  EXPECT_EQ(valueAt<int16_t>(saved, 0xc58), 2) << "the section appended after Yes stays";
  EXPECT_EQ(valueAt<int32_t>(saved, 151936), 2);
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
