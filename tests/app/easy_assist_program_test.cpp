// The whole program in Rovi Zidizo mode, driven like a user with xdotool: a trip of three
// sections from two places, a further place and a GPS track, saved through the file dialog,
// then opened again and shown at three points of its film.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "gui/file_dialog.h"
#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The panel's origin in a 1024 x 720 window.
constexpr int panelX = 674, panelY = 19;

// A 28 x 24 button of the panel at its place (x, y) in the panel.
void clickPanel(unsigned long window, int x, int y) { clickAt(window, panelX + x + 14, panelY + y + 12); }


// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;

// Adds the first place the search finds for `name` through button 5007.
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
  // The name and the places found show, and the list has come to rest.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, empty, 60000));
  ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 60000, 1500));
  const std::vector<uint32_t> found = windowPixels(window, box.x, box.y, box.width, box.height);
  clickControl(window, search, 100);
  // The dialog goes and the panel shows the new place.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, found, 60000));
  ASSERT_TRUE(waitForStillPanel(window));
}

// Types an absolute path into a file dialog's name field and confirms it.
void chooseFile(Program& program, int index, const std::string& path) {
  ReportedDialog files;
  ASSERT_TRUE(program.waitForDialog("filedialog", index, files, 20000));
  ASSERT_TRUE(waitUntil([&] { return windowViewable(files.window); }, 10000));
  clickAt(files.window, 70 + 200, fileDialogTitleHeight + 388 + 11);
  sleepMs(200);
  xdotool("type --window " + std::to_string(files.window) + " '" + path + "'");
  sleepMs(200);
  xdotool("key --window " + std::to_string(files.window) + " Return");
  // The dialog goes once it has taken the name.
  EXPECT_TRUE(waitUntil([&] { return !windowViewable(files.window); }, 60000));
}

}  // namespace

TEST(EasyAssistProgram, ATripOfThreeSectionsIsSavedAndItsFilmPlays) {
  Program program("easyassist_trip");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));

  // Section 1: two places; section 2: one more place.
  addPlace(program, window, "P a r i s");
  addPlace(program, window, "L y o n");
  clickPanel(window, 279, 39);  // add a section
  ASSERT_TRUE(waitForStillPanel(window));
  addPlace(program, window, "M a r s e i l l e");
  settledScreenshot(window, "easyassist_trip_places.png");

  // Section 3: a GPS track from Marseille along the coast, after question 450 (Yes).
  const std::string gpx = program.dataFolder() + "/coast.gpx";
  {
    std::ofstream out(gpx);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>";
    const double points[][2] = {{43.30, 5.37}, {43.21, 5.54}, {43.12, 5.93}, {43.27, 6.64},
                                {43.55, 7.01}, {43.70, 7.27}};
    for (const auto& p : points) out << "<trkpt lat=\"" << p[0] << "\" lon=\"" << p[1] << "\"/>";
    out << "</trkseg></trk></gpx>\n";
  }
  const int boxes = program.dialogCount("messagebox");
  const int fileDialogs = program.dialogCount("filedialog");
  clickPanel(window, 14, 39);
  ReportedDialog question;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000));
  clickControl(window, question, 100);
  const int imports = program.dialogCount("gpsimport");
  chooseFile(program, fileDialogs, gpx);
  ReportedDialog options;
  ASSERT_TRUE(program.waitForDialog("gpsimport", imports, options, 20000)) << program.output();
  clickControl(window, options, 100);  // Ok
  settledScreenshot(window, "easyassist_trip_sections.png");

  // Save as: the program asks for a name, the file holds the three sections.
  const std::string project = program.dataFolder() + "/trip.prj";
  const int saves = program.dialogCount("filedialog");
  clickAt(window, 92 + 14, 682 + 14);
  chooseFile(program, saves, project);
  // The new file appears whole (written beside it and renamed) once the save is done.
  const std::vector<unsigned char> saved = waitForFileChange(project, {}, 120000);
  ASSERT_GT(saved.size(), 151936u) << program.output();
  EXPECT_EQ(valueAt<uint8_t>(saved, 0xe26), 1);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xc58), 3);
  const int32_t points = valueAt<int32_t>(saved, 151936);
  EXPECT_EQ(points, 3 + 6);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xdba + 2), 1);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xdba + 4), 2);
  // Quitting the saved project asks only whether to quit; the preferences keep its path.
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));

  // The saved project opened again ("Open last project") plays: three points of its film.
  const unsigned long reopened = startLastProject(program, "trip");
  ASSERT_NE(reopened, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(waitForStill(reopened, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  // The camera view shows the film as it will be rendered (switch 232 of the navigation box).
  ASSERT_TRUE(clickAndWaitForStill(reopened, 28, 617, viewLeft, viewTop, viewW, viewH));
  // The time bar lies below the 3D view, from x 10 to 594 at y 423.
  for (int percent : {15, 50, 95}) {
    ASSERT_TRUE(clickAndWaitForStill(reopened, 10 + 584 * percent / 100, 423, viewLeft, viewTop,
                                     viewW, viewH)) << percent;
    screenshot(reopened, "easyassist_trip_field_" + std::to_string(percent) + ".png");
  }
  program.kill(15);
  program.waitForExit(10000);
}
