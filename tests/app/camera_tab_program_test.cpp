// The Camera and Optical FX tabs in the whole program under Xvfb, driven like a user: a
// project with a two-point route is opened, the Camera tab shows its Manual camera, the View
// section and the sun page are chosen, the heading is stepped, the clouds are switched on the
// Optical FX tab, and the saved file holds every choice. A route made by clicks or imported from
// a GPX file keeps the camera's view free of route markers across Save, quit and "Open last
// project".
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

void clickTab(unsigned long window, int id) { clickAt(window, 237 + 110 * (id - 410) + 55, 14); }

// Places in the 1024 x 720 main window: the side panel starts at (674, 19).
constexpr int panelX = 674, panelY = 19;
void clickPanel(unsigned long window, int x, int y) { clickAt(window, panelX + x, panelY + y); }

// Waits until the program takes clicks again: the strip's previews are made (their progress
// window takes no clicks) and the side panel has stopped changing.
void settle(Program& program, unsigned long window) {
  EXPECT_TRUE(waitUntil([&] {
    return !program.progressOpen() && waitForStill(window, panelX, panelY, 340, 640, 60000, 1500) &&
           !program.progressOpen();
  }, 240000)) << "the program stays busy";
}

// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;

// Clicks a main tab until it shows as the chosen one (its colour changes), clicking again while
// the program is too busy to take the click; false when it never does within 60 s.
bool chooseTab(unsigned long window, int id, const std::string& shotName) {
  const int x = 237 + 110 * (id - 410) + 55, y = 6;
  int before[3], now[3];
  if (!pixelOf(screenshot(window, shotName), x, y, before)) return false;
  for (int attempt = 0; attempt < 20; ++attempt) {
    clickTab(window, id);
    if (waitUntil([&] {
          return pixelOf(screenshot(window, shotName), x, y, now) &&
                 (now[0] != before[0] || now[1] != before[1] || now[2] != before[2]);
        }, 3000, 500))
      return true;
  }
  return false;
}

// Pixels of the route markers' colours in the view of a screenshot.
int markerPixelsInView(const std::string& png) { return markerPixels(png, viewLeft, viewTop, viewW, viewH); }

// A project with route 1 from Munich to Vienna and the Manual camera.
void writeRouteProject(const std::string& path) {
  resetProjectDefaults();
  makeStopoverRoute(0, {{11.58, 48.14}, {16.37, 48.21}}, 20000.0);
  ProjectSettings& p = projectSettings;
  p.cameraMode = 1;
  p.easyAssistMode = 0;  // expert mode: the tabs are shown
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

TEST(CameraTab, TheUserSetsTheCameraPageAndTheCloudsAndTheProjectKeepsThem) {
  Program program("camera-tab");
  // A first run writes the preferences.
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));

  const std::string project = program.dataFolder() + "/Camera tab.prj";
  writeRouteProject(project);
  const uint8_t cloudsBefore = uint8_t(projectSettings.cloudsOn);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));

  // "Open last project".
  const unsigned long window = startLastProject(program, "Camera tab");
  ASSERT_NE(window, 0u) << program.output();

  // The opened project is drawn whole before the first click.
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  // The Camera tab makes the previews of the two camera points behind its progress window.
  clickTab(window, 413);
  ASSERT_TRUE(program.waitForDialog("progressdone", 0, frame, 240000)) << "no previews made";
  settle(program, window);
  screenshot(window, "camera_tab_manual_position.png");
  clickPanel(window, 255, 240);  // "View" (320)
  settle(program, window);
  clickPanel(window, 227, 264);  // heading + (331)
  settle(program, window);
  clickPanel(window, 227, 264);
  settle(program, window);
  screenshot(window, "camera_tab_manual_view.png");
  clickPanel(window, 68, 36);  // the sun page (443)
  settle(program, window);
  screenshot(window, "camera_tab_global.png");

  clickTab(window, 414);
  settle(program, window);
  clickPanel(window, 212, 36);  // Clouds (437)
  settle(program, window);
  clickPanel(window, 25, 72);   // the clouds switch (698)
  settle(program, window);
  screenshot(window, "opticalfx_tab_clouds.png");

  // The save replaces the file once every click before it has been handled.
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);  // save
  const std::vector<unsigned char> saved = waitForFileChange(project, written, 120000);
  EXPECT_EQ(program.dialogCount("messagebox"), 0) << "the route has camera points: no notice";
  ASSERT_GT(saved.size(), 151936u);
  EXPECT_EQ(valueAt<int16_t>(saved, 0x94), 4) << "saved on the Optical FX tab";
  EXPECT_EQ(valueAt<int16_t>(saved, 0xa0), 5) << "Clouds page";
  EXPECT_EQ(valueAt<int16_t>(saved, 0xe6e), 1) << "View section";
  EXPECT_EQ(valueAt<int16_t>(saved, 0xe78), 1) << "sun page";
  EXPECT_EQ(valueAt<int16_t>(saved, 0xf18), cloudsBefore ? 0 : 1) << "clouds switched";
  EXPECT_EQ(saved[0x98], 1) << "Manual camera";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// Save, quit, "Open last project" and the Camera tab again: the camera's view shows the route's
// markers as it did before saving (none: the camera's view hides them).
TEST(CameraTab, TheCameraViewShowsTheSameMarkersBeforeSavingAndAfterReopening) {
  Program program("camera-tab-reopen");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Reopened.prj";
  writeRouteProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));

  unsigned long window = startLastProject(program, "Reopened");
  ASSERT_NE(window, 0u) << program.output();
  // The opened project is drawn whole before the first click: a tab bar looked at earlier may
  // still change with the first drawing, and a click during the loading is not the tab's.
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(chooseTab(window, 413, "camera_tab_before_saving.png"));
  settle(program, window);  // the strip's previews are made and the save button takes clicks
  const int before = markerPixelsInView(screenshot(window, "camera_tab_before_saving.png"));
  // The save replaces the file once the program is done with what came before (on a loaded
  // machine a sanitized program can take well over half a minute).
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);  // save
  const std::vector<unsigned char> saved = waitForFileChange(project, written, 240000);
  ASSERT_EQ(valueAt<int16_t>(saved, 0x94), 3) << "saved on the Camera tab";
  // Quit as the user does: the saved project asks only whether to quit.
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));

  window = startLastProject(program, "Reopened");
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(chooseTab(window, 413, "camera_tab_after_reopening.png"));
  settle(program, window);
  const int after = markerPixelsInView(screenshot(window, "camera_tab_after_reopening.png"));
  EXPECT_LE(std::abs(after - before), 40) << "marker pixels before saving " << before << ", after reopening " << after;
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// Waits until the view shows the globe and has stopped changing; the screenshot's path.
std::string stillView(unsigned long window, const std::string& name) {
  EXPECT_TRUE(waitUntil([&] {
    int centre[3] = {0, 0, 0};
    return pixelOf(screenshot(window, name), viewLeft + viewW / 2, viewTop + viewH / 2, centre) &&
           centre[0] + centre[1] + centre[2] > 60;
  }, 90000, 1000)) << "no globe in the view";
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 60000, 1500));
  return screenshot(window, name);
}

// A new user's route: points clicked on the globe, or a GPX track imported on the Route tab.
struct RouteCase {
  const char* name;
  std::function<void(Program&, unsigned long)> make;
};

void clickRoute(Program&, unsigned long window) {
  const int cx = viewLeft + viewW / 2, cy = viewTop + viewH / 2;
  // Each click lands on a view at rest and is handled (its marker shows) before the next.
  for (const auto& p : {std::pair<int, int>{-120, -20}, {-40, 30}, {40, -30}, {120, 20}}) {
    ASSERT_TRUE(clickAndWaitForStill(window, cx + p.first, cy + p.second, viewLeft, viewTop, viewW,
                                     viewH, 240000));
    ASSERT_TRUE(waitForStillPanel(window));
  }
}

void importedRoute(Program& program, unsigned long window) {
  const int files = program.dialogCount("filedialog");
  clickPanel(window, 120 + 107, 169 + 12);  // "Import GPS route"
  ReportedDialog fileDialog;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
  const int imports = program.dialogCount("gpsimport");
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(
      fileDialog.window, std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/garmin_gpx11_two_segments.gpx"));
  ReportedDialog options;
  ASSERT_TRUE(program.waitForDialog("gpsimport", imports, options, 20000)) << program.output();
  clickControl(window, options, 100);  // Ok
  ASSERT_TRUE(waitForStillPanel(window));
}

// A new user's way: a new project, a route, the Camera tab in the middle of the route, Save
// through the file dialog, quit, start again with "Open last project" and the Camera tab again.
// The editor view shows the markers as before saving; the camera's view shows none, before
// saving and after reopening, as the preview and the film show none: markers drawn there would
// keep the size fitted to the editor's range, cylinders far larger than the editor shows them.
TEST(CameraTab, RouteMarkersStayOutOfTheCameraViewBeforeSavingAndAfterReopening) {
  for (const RouteCase& route : {RouteCase{"clicked", clickRoute}, RouteCase{"imported", importedRoute}}) {
    SCOPED_TRACE(route.name);
    const std::string shot = std::string(route.name) + "_route_";
    Program program(std::string("camera-tab-") + route.name + "-route");
    unsigned long window = startNewProject(program);
    ASSERT_NE(window, 0u) << program.output();
    stillView(window, shot + "globe.png");
    ASSERT_NO_FATAL_FAILURE(route.make(program, window));
    const int onRoute = markerPixelsInView(stillView(window, shot + "editor.png"));
    EXPECT_GT(onRoute, 5) << "the route's markers show in the editor view";

    ASSERT_TRUE(chooseTab(window, 413, shot + "camera_before.png"));
    settle(program, window);
    stillView(window, shot + "camera_start_before.png");
    clickAt(window, 300, 423);  // the time bar: the middle of the route
    settle(program, window);
    const int before = markerPixelsInView(stillView(window, shot + "camera_before.png"));

    const int files = program.dialogCount("filedialog");
    clickAt(window, 92 + 14, 682 + 14);  // save
    ReportedDialog fileDialog;
    ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
    const std::string title = std::string("Trip ") + route.name;
    const std::string project = program.dataFolder() + "/" + title + ".prj";
    ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(fileDialog.window, project));
    ASSERT_GT(waitForFileChange(project, {}, 120000).size(), 151936u) << program.output();
    ASSERT_TRUE(waitForWindowName(window, title, 20000)) << windowName(window);
    ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));

    window = startLastProject(program, title);
    ASSERT_NE(window, 0u) << program.output();
    ReportedDialog frame;
    ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
    // A sanitized program on a loaded machine may rest between the reopened project's frames
    // before its markers are fitted to the view: the view is looked at again until it shows
    // what it showed before saving, or the time is up and the check below fails.
    int reopened = 0;
    EXPECT_TRUE(waitUntil([&] {
      reopened = markerPixelsInView(stillView(window, shot + "reopened.png"));
      return std::abs(reopened - onRoute) <= 15;
    }, 120000, 1000)) << "the reopened view never showed the markers it showed before saving";
    EXPECT_NEAR(reopened, onRoute, 15) << "the editor view's markers after reopening";
    ASSERT_TRUE(chooseTab(window, 413, shot + "camera_after.png"));
    settle(program, window);
    stillView(window, shot + "camera_start_after.png");
    clickAt(window, 300, 423);
    settle(program, window);
    const int after = markerPixelsInView(stillView(window, shot + "camera_after.png"));
    EXPECT_LE(before, 10) << "route markers in the camera's view before saving";
    EXPECT_LE(after, 10) << "route markers in the camera's view after reopening";
    EXPECT_LE(std::abs(after - before), 10)
        << "marker pixels before saving " << before << ", after reopening " << after;
    program.kill(SIGTERM);
    EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  }
}

}  // namespace
