// The Route and Tools tabs in the whole program under Xvfb, driven like a user with xdotool: a
// GPX track imported into stages, "München" found in the place search and added as a stopover
// point, the pages photographed, the project saved and reopened with the same stage list.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// Window places at 1024 x 720: the side panel starts at (674, 19).
constexpr int panelX = 674, panelY = 19;

// A click at panel offset (x, y) of the side panel.
void clickPanel(unsigned long window, int x, int y) { clickAt(window, panelX + x, panelY + y); }

// Keys go to the window under the pointer (no window manager); true once the field shows
// something new.
bool typeKeys(unsigned long window, const std::string& keys, const Place& field) {
  const std::vector<uint32_t> before = windowPixels(window, field.x, field.y, field.width, field.height);
  movePointer(window, field.centreX(), field.centreY());
  xdotool("key --delay 30 " + keys);
  return !before.empty() && waitForRegionChange(window, field.x, field.y, field.width,
                                                field.height, before, reactionTimeoutMs);
}

// The pixels of the "Travel section" box (panel rows 61 to 197) of a screenshot.
std::vector<int> travelSectionPixels(const std::string& png) {
  std::vector<int> out;
  for (int y = panelY + 61; y < panelY + 197; y += 2)
    for (int x = panelX + 8; x < 1016; x += 2) {
      int rgb[3] = {};
      if (!pixelOf(png, x, y, rgb)) return {};
      out.insert(out.end(), rgb, rgb + 3);
    }
  return out;
}

}  // namespace

TEST(RouteToolsProgram, GpxStagesAndAPlaceSurviveSavingAndReopening) {
  Program program("route_tools");
  unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();

  // GPS import on the empty route: the file dialog, then the import options (Ok).
  int files = program.dialogCount("filedialog");
  clickPanel(window, 120 + 107, 169 + 12);
  ReportedDialog fileDialog;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, reactionTimeoutMs)) << program.output();
  const int imports = program.dialogCount("gpsimport");
  chooseFileInDialog(fileDialog.window, std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/garmin_gpx11_two_segments.gpx");
  ReportedDialog options;
  ASSERT_TRUE(program.waitForDialog("gpsimport", imports, options, 20000)) << program.output();
  clickControl(window, options, 100);  // Ok
  settledScreenshot(window, "route_tools_after_gpx.png");

  // "München" from the place search, appended as a stopover point with its text.
  const int searches = program.dialogCount("placesearch");
  clickPanel(window, 14 + 14, 169 + 12);
  ReportedDialog search;
  ASSERT_TRUE(program.waitForDialog("placesearch", searches, search, reactionTimeoutMs)) << program.output();
  const Place& field = search.controls.at(204);
  ASSERT_TRUE(typeKeys(window, "M udiaeresis n c h e n Return", field))
      << "the typed name never showed";
  settledScreenshot(window, "route_tools_place_search.png");
  clickControl(window, search, 100);
  settledScreenshot(window, "route_tools_waypoint_page.png");
  clickPanel(window, 50 + 18, 20 + 16);  // line of the section
  settledScreenshot(window, "route_tools_line_section.png");
  clickPanel(window, 104 + 18, 20 + 16);  // line of every route
  settledScreenshot(window, "route_tools_line_global.png");
  clickPanel(window, 14 + 18, 20 + 16);  // back to the Waypoint page
  const std::vector<int> before =
      travelSectionPixels(settledScreenshot(window, "route_tools_before_save.png"));

  // The Tools tab on its copy-or-shift page, then save as a new file.
  clickAt(window, 237 + 110 * 5 + 55, 14);
  clickPanel(window, 50 + 18, 20 + 16);
  settledScreenshot(window, "route_tools_tools_copyshift.png");
  files = program.dialogCount("filedialog");
  clickAt(window, 92 + 14, 682 + 14);
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, reactionTimeoutMs));
  const std::string project = program.dataFolder() + "/trip.prj";
  chooseFileInDialog(fileDialog.window, project);
  // The new file appears whole (written beside it and renamed) once the save is done.
  const std::vector<unsigned char> saved = waitForFileChange(project, {}, 120000);
  ASSERT_GT(saved.size(), 151936u) << program.output();
  EXPECT_EQ(valueAt<int16_t>(saved, 0x94), 5) << "Tools tab";
  EXPECT_EQ(valueAt<int32_t>(saved, 0xea4), 1) << "copy-or-shift page";
  const int32_t points = valueAt<int32_t>(saved, 151936);
  const int16_t stages = valueAt<int16_t>(saved, 0x4da4);
  EXPECT_EQ(stages, 2) << "one stage per track segment";
  EXPECT_EQ(points, 6) << "five track points and München";
  // The last point is München, a stopover point with the place's name as its first text line.
  const size_t last = 151936 + 4 + 2304u * size_t(points - 1);
  EXPECT_EQ(valueAt<int16_t>(saved, last + 4), 1);
  const char16_t muenchen[] = u"M\u00FCnchen";
  EXPECT_EQ(std::memcmp(saved.data() + last + 1684, muenchen, sizeof muenchen), 0);

  // Quit, start again with "Open last project": the Route tab shows the same stages.
  clickAt(window, 237 + 55, 14);
  ASSERT_TRUE(waitForStillPanel(window));  // the Route tab shows
  const int boxes = program.dialogCount("messagebox");
  requestClose(window);
  // The quit question, when it comes, comes once the program is done with the tab.
  ReportedDialog box;
  if (program.waitForDialog("messagebox", boxes, box, 60000)) clickControl(window, box, 100);
  ASSERT_EQ(program.waitForExit(120000), 0) << program.output();
  window = startLastProject(program, "trip");
  ASSERT_NE(window, 0u) << program.output();
  // The pages are built once the project has loaded behind its progress window.
  ASSERT_FALSE(before.empty());
  std::vector<int> after;
  EXPECT_TRUE(waitUntil([&] {
    after = travelSectionPixels(screenshot(window, "route_tools_reopened.png"));
    return after == before;
  }, 120000, 500)) << "the reopened project's pages never looked as before";
  EXPECT_TRUE(after == before) << "the stage list, name and time of the reopened project";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
