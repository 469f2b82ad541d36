// What the window shows after a dialog or a command, in the whole program under Xvfb: a
// cancelled new project leaves the open project's tab bar and panel, the template list opens on
// its first items, a search without result clears the alternative names, the picture saved from
// the bottom bar is the camera's view at the play position on every tab, the Rovi Zidizo panel
// has no blocks beside its captions, and the GPS import's stopping-times switch fits its strip.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_film_export.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

constexpr int panelX = 674, panelY = 19;

ReportedDialog mainControls(Program& program) {
  ReportedDialog controls;
  EXPECT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  return controls;
}

// The mean absolute difference per colour channel of two pictures of one size (255 when the
// sizes differ or a picture is missing).
double meanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16}) sum += std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
  return sum / (3.0 * a.size());
}

// How many different colours a rectangle of window pixels holds.
size_t colourCount(const std::vector<uint32_t>& pixels) {
  return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

void park(unsigned long window) { xdotool("mousemove --window " + std::to_string(window) + " 20 40"); }

}  // namespace

// A Rovi Zidizo project is open; New, Expert and flat map in the mode choice, then Cancel in the
// project settings: the window shows the Rovi Zidizo project as before, its tab bar and panel.
TEST(ScreenState, ACancelledNewProjectLeavesTheOpenProjectsTabBarAndPanel) {
  Program program("cancelled-new-project");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  const ReportedDialog controls = mainControls(program);
  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, 0, 0, 1024, 30, 60000));
  const std::vector<uint32_t> barBefore = windowPixels(window, 0, 0, 1024, 30);
  const std::vector<uint32_t> panelBefore = windowPixels(window, panelX, panelY, 340, 640);
  screenshot(window, "cancelled_new_project_before.png");

  const int boxes = program.dialogCount("messagebox"), modes = program.dialogCount("modechoice");
  clickControl(window, controls, 450);  // New
  ASSERT_TRUE(waitUntil([&] {
    return program.dialogCount("messagebox") > boxes || program.dialogCount("modechoice") > modes;
  }, 20000));
  ReportedDialog dialog;
  if (program.dialogCount("messagebox") > boxes) {
    ASSERT_TRUE(program.waitForDialog("messagebox", boxes, dialog, 1000));
    clickControl(window, dialog, 100);  // Yes: a new project
  }
  ASSERT_TRUE(program.waitForDialog("modechoice", modes, dialog, 20000));
  clickControl(window, dialog, 105);  // Expert
  clickControl(window, dialog, 107);  // flat map
  {
    const Place box = controlBounds(dialog);
    ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 20000));
  }
  screenshot(window, "cancelled_new_project_mode.png");
  const int settings = program.dialogCount("projectsettings");
  clickControl(window, dialog, 100);
  ASSERT_TRUE(program.waitForDialog("projectsettings", settings, dialog, 20000));
  screenshot(window, "cancelled_new_project_settings.png");
  clickControl(window, dialog, 101);  // Cancel

  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, 0, 0, 1024, 30, 60000));
  screenshot(window, "cancelled_new_project_after.png");
  const std::vector<uint32_t> barAfter = windowPixels(window, 0, 0, 1024, 30);
  const std::vector<uint32_t> panelAfter = windowPixels(window, panelX, panelY, 340, 640);
  EXPECT_LT(meanDifference(barBefore, barAfter), 0.5) << "the tab bar changed";
  EXPECT_LT(meanDifference(panelBefore, panelAfter), 0.5) << "the side panel changed";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// A globe project is open; New, Expert and flat map in the mode choice, Ok, and Ok in the map
// choice that follows: the choice opens on the world map of the default data ("QDR_WorldMap"),
// so the 3D view shows it, not a plane in the background colour (black by default) as with "Off".
TEST(ScreenState, ANewFlatMapProjectAfterAGlobeProjectShowsTheMap) {
  Program program("flat-map-after-globe");
  const unsigned long window = startNewProject(program, 105);
  ASSERT_NE(window, 0u) << program.output();
  const ReportedDialog controls = mainControls(program);
  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  const int boxes = program.dialogCount("messagebox"), modes = program.dialogCount("modechoice");
  clickControl(window, controls, 450);  // New
  ASSERT_TRUE(waitUntil([&] {
    return program.dialogCount("messagebox") > boxes || program.dialogCount("modechoice") > modes;
  }, 20000));
  ReportedDialog dialog;
  if (program.dialogCount("messagebox") > boxes) {
    ASSERT_TRUE(program.waitForDialog("messagebox", boxes, dialog, 1000));
    clickControl(window, dialog, 100);
  }
  ASSERT_TRUE(program.waitForDialog("modechoice", modes, dialog, 20000));
  clickControl(window, dialog, 105);  // Expert
  clickControl(window, dialog, 107);  // flat map
  {
    const Place box = controlBounds(dialog);
    ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 20000));
  }
  const int settings = program.dialogCount("projectsettings");
  clickControl(window, dialog, 100);
  ASSERT_TRUE(program.waitForDialog("projectsettings", settings, dialog, 20000));
  const int ownMaps = program.dialogCount("ownmaps");
  clickControl(window, dialog, 100);  // Ok
  // A flat map asks for its map: Ok with none chosen (the default "Off").
  ASSERT_TRUE(program.waitForDialog("ownmaps", ownMaps, dialog, 20000)) << program.output();
  park(window);
  ASSERT_TRUE(waitForStill(window, 0, 0, 1024, 720, 20000));
  screenshot(window, "flat_map_after_globe_map_choice.png");
  const int framesBeforeOk = program.viewFrames().drawn;
  clickControl(window, dialog, 100);
  // The map's tiles load behind a view that shows the background meanwhile, for seconds on a
  // loaded machine: the view is read once a frame has had every tile of the map in it (a view
  // that stops changing may only be waiting for its tiles).
  ASSERT_TRUE(program.waitForLoadedTiles(framesBeforeOk, 120000))
      << "the map's tiles never all arrived in a frame";
  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, 10, 42, 654, 367, 60000, 1500));
  screenshot(window, "flat_map_after_globe.png");
  const std::vector<uint32_t> view = windowPixels(window, 10, 42, 654, 367);
  size_t dark = 0;
  for (uint32_t v : view)
    if (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 30) ++dark;
  EXPECT_LT(dark, view.size() / 2) << "the 3D view is black";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// The project settings' template list (more items than fit under the dialog) opens with its
// rows filled from the top: the first row shows an item, not the list's empty field.
TEST(ScreenState, TheTemplateListOpensWithItsFirstRowFilled) {
  Program program("template-list");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  // A PAL DV project: the list opens on its first item.
  const std::string project = program.dataFolder() + "/Pal.prj";
  resetProjectDefaults();
  ProjectSettings& p = projectSettings;
  p.easyAssistMode = 0;
  p.frameWidth = 720;
  p.frameHeight = 576;
  p.frameRate = 25.0;
  p.fieldOrder = 1;
  p.pixelAspectKind = 1;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Pal");
  ASSERT_NE(window, 0u) << program.output();
  const ReportedDialog controls = mainControls(program);
  ASSERT_TRUE(waitForStillPanel(window));
  const int settings = program.dialogCount("projectsettings");
  clickControl(window, controls, 407);
  ReportedDialog dialog;
  ASSERT_TRUE(program.waitForDialog("projectsettings", settings, dialog, 20000));
  const int lists = program.dialogCount("selection");
  clickControl(window, dialog, 103);  // the template combo
  ReportedDialog list;
  ASSERT_TRUE(program.waitForDialog("selection", lists, list, 20000)) << "no selection dialog";
  ASSERT_TRUE(list.controls.count(203));
  park(window);
  const Place rows = list.controls.at(203);
  const int rowHeight = rows.height / 11;
  ASSERT_TRUE(waitForStill(window, rows.x, rows.y, rows.width, rows.height, 20000));
  screenshot(window, "template_list.png");
  for (int row = 0; row < 11; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_GT(colourCount(windowPixels(window, rows.x, rows.y + row * rowHeight, rows.width, rowHeight)), 3u)
        << "an empty row in a list of 32 items";
  }
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// The place search finds Paris with its alternative names; more letters find nothing: the
// alternative names go with the results.
TEST(ScreenState, APlaceSearchWithoutResultClearsTheAlternativeNames) {
  Program program("place-search-none");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  const int searches = program.dialogCount("placesearch");
  clickAt(window, panelX + 14 + 14, panelY + 123 + 12);  // add a place (5007)
  ReportedDialog search;
  ASSERT_TRUE(program.waitForDialog("placesearch", searches, search, 20000));
  ASSERT_TRUE(search.controls.count(100));
  const int x = search.controls.at(100).x - 525, y = search.controls.at(100).y - 608;
  const int altX = x + 18, altY = y + 381, altW = 320, altH = 209;
  // The keys reach the dialog after the report of its showing, in the order they are sent.
  xdotool("key --window " + std::to_string(window) + " P a r i s Return");
  ASSERT_TRUE(waitUntil([&] { return colourCount(windowPixels(window, altX, altY, altW, altH)) > 8; }, 20000))
      << "Paris shows no alternative names";
  screenshot(window, "place_search_paris.png");
  // More letters in the search field: no place is called so.
  ASSERT_TRUE(search.controls.count(204));
  clickControl(window, search, 204);
  xdotool("key --window " + std::to_string(window) + " End q q q q Return");
  ASSERT_TRUE(waitForStill(window, x + 18, y + 135, 670, 206, 20000));
  ASSERT_TRUE(waitForStill(window, altX, altY, altW, altH, 20000));
  screenshot(window, "place_search_none.png");
  EXPECT_LE(colourCount(windowPixels(window, altX, altY, altW, altH)), 2u)
      << "alternative names of Paris are left without a result";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

namespace {

// A project with route 1 from Munich to Vienna, the Manual camera and the view on the Route tab.
// A route of two points whose film lasts three seconds (75 frames at 25 per second), in a
// small frame so that the film exports quickly.
constexpr int filmFrames = 75;

void writeRouteProject(const std::string& path) {
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
  makeStopoverRoute(0, {{11.58, 48.14}, {16.37, 48.21}}, 20000.0);
  ProjectSettings& p = projectSettings;
  // One stage from the first point to the last: the program gives the stage's end point the
  // stage's frames from this table.
  p.routeStages.stageDuration[0][0] = filmFrames;
  p.routeStages.stageFirstPoint[0][1] = 1;
  p.frameWidth = 640;
  p.frameHeight = 360;
  p.cameraMode = 1;
  p.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

// Clicks a main tab until it shows as the chosen one.
bool chooseTab(unsigned long window, int id, const std::string& shotName) {
  const int x = 237 + 110 * (id - 410) + 55, y = 6;
  int before[3], now[3];
  if (!pixelOf(screenshot(window, shotName), x, y, before)) return false;
  for (int attempt = 0; attempt < 20; ++attempt) {
    clickAt(window, x, 14);
    for (int i = 0; i < 6; ++i) {
      sleepMs(500);
      if (pixelOf(screenshot(window, shotName), x, y, now) &&
          (now[0] != before[0] || now[1] != before[1] || now[2] != before[2]))
        return true;
    }
  }
  return false;
}

void settle(Program& program, unsigned long window) {
  EXPECT_TRUE(waitUntil([&] {
    return !program.progressOpen() && waitForStill(window, panelX, panelY, 340, 640, 60000, 1500) &&
           !program.progressOpen();
  }, 240000)) << "the program stays busy";
}

}  // namespace

// The Camera tab makes the camera points of the route; the play position in the middle of the
// route. The picture saved there and the one saved on the Route tab afterwards are the same: the
// camera's view at that position, not the editor's globe, and the exported film's frame there.
TEST(ScreenState, TheSavedViewPictureIsTheCameraViewOnEveryTab) {
  Program program("save-view-picture");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  ASSERT_NO_FATAL_FAILURE(exportFilmsAsBmpFrames(program));
  const std::string project = program.dataFolder() + "/Picture.prj";
  writeRouteProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Picture");
  ASSERT_NE(window, 0u) << program.output();
  const ReportedDialog controls = mainControls(program);
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  settle(program, window);

  ASSERT_TRUE(chooseTab(window, 413, "saved_picture_camera_tab_window.png"));
  settle(program, window);
  // The time bar, two fifths along: the play position inside the film.
  ASSERT_TRUE(controls.controls.count(400));
  const Place bar = controls.controls.at(400);
  clickAt(window, bar.x + bar.width * 2 / 5, bar.centreY());
  settle(program, window);
  const std::string cameraPicture = program.dataFolder() + "/camera_tab.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, cameraPicture));
  screenshot(window, "saved_picture_camera_tab_window.png");

  ASSERT_TRUE(chooseTab(window, 410, "saved_picture_route_tab_window.png"));
  settle(program, window);
  const std::string routePicture = program.dataFolder() + "/route_tab.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, routePicture));
  screenshot(window, "saved_picture_route_tab_window.png");

  int w1, h1, w2, h2;
  const std::vector<uint32_t> route = picturePixels(routePicture, w1, h1);
  const std::vector<uint32_t> camera = picturePixels(cameraPicture, w2, h2);
  keepPicture(routePicture, "saved_picture_route_tab.png");
  keepPicture(cameraPicture, "saved_picture_camera_tab.png");
  ASSERT_GT(w1, 0);
  EXPECT_EQ(w1, w2);
  EXPECT_EQ(h1, h2);
  EXPECT_LT(meanDifference(route, camera), 4.0) << "the Route tab saved another view than the Camera tab";

  // The film's frame at the play position is the picture saved from the Route tab. The frame
  // most like it lies where the time bar was clicked, and the film's first frame is another view.
  const std::string film = program.dataFolder() + "/film.bmp";
  ASSERT_NO_FATAL_FAILURE(exportFilm(program, window, controls, film, filmFrames));
  int best = 0;
  double bestDifference = 256, firstDifference = 256;
  for (int number = 1; number <= filmFrames; ++number) {
    int w, h;
    const std::vector<uint32_t> frame = picturePixels(framePicture(film, number), w, h);
    ASSERT_EQ(w, w1) << number;
    ASSERT_EQ(h, h1) << number;
    const double difference = meanDifference(route, frame);
    if (number == 1) firstDifference = difference;
    if (difference < bestDifference) bestDifference = difference, best = number - 1;
  }
  keepPicture(framePicture(film, best + 1), "saved_picture_film_frame.png");
  keepPicture(framePicture(film, 1), "saved_picture_film_first_frame.png");
  std::printf("saved picture: frame %d of %d, mean difference %.2f; first frame %.2f\n", best, filmFrames,
              bestDifference, firstDifference);
  EXPECT_LT(bestDifference, 4.0) << "no frame of the film is the saved picture";
  EXPECT_NEAR(best, filmFrames * 2 / 5, 3) << "the saved picture is the film's frame " << best;
  EXPECT_GT(firstDifference, 8.0) << "the saved picture is the film's first frame";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// The Rovi Zidizo panel: left of its group boxes lies the panel's background, not a block of the
// boxes' colour behind each row caption.
TEST(ScreenState, TheRoviZidizoPanelShowsNoBlocksLeftOfItsGroupBoxes) {
  Program program("rovi-zidizo-panel");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  screenshot(window, "rovi_zidizo_panel.png");
  // The background beside a row without caption, and beside every caption row (the boxes start
  // 8 pixels in).
  const std::vector<uint32_t> background = windowPixels(window, panelX, panelY + 100, 7, 1);
  ASSERT_EQ(background.size(), 7u);
  for (int row : {41, 69, 181, 209, 349, 377, 573, 601}) {
    SCOPED_TRACE("caption row at " + std::to_string(row));
    for (int y = row + 4; y < row + 20; y += 5)
      EXPECT_EQ(windowPixels(window, panelX, panelY + y, 7, 1), background) << "y " << y;
  }
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// The switch of the GPS import's "Stopping times" group is the side panel's 23 x 20 group
// switch, whole inside the group's title strip (21 pixels from the box's top at dialog y 237,
// the Ok button being at dialog y 353), not a white square in a 28 x 24 button that reaches
// over the strip's bottom line.
TEST(ScreenState, TheStoppingTimesSwitchFitsItsGroupsTitleStrip) {
  Program program("stop-times-toggle");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  park(window);
  ASSERT_TRUE(waitForStillPanel(window));
  ReportedDialog options;
  ASSERT_NO_FATAL_FAILURE(openGpsImport(
      program, window, std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/garmin_gpx11_two_segments.gpx", options));
  ASSERT_TRUE(options.controls.count(115));
  park(window);
  const Place toggle = options.controls.at(115);
  ASSERT_TRUE(waitForStill(window, toggle.x, toggle.y, toggle.width, toggle.height, 20000));
  const std::string shot = screenshot(window, "gps_import_stop_times.png");
  std::system(("convert '" + shot + "' -crop 120x60+" + std::to_string(toggle.x - 10) + "+" +
               std::to_string(toggle.y - 10) + " +repage -scale 400% '" + testOutputFolder() +
               "/app/gps_import_stop_times_toggle.png'").c_str());
  EXPECT_EQ(toggle.width, 23);
  EXPECT_EQ(toggle.height, 20);
  ASSERT_TRUE(options.controls.count(100));
  const int boxTop = options.controls.at(100).y - 353 + 237;
  EXPECT_GT(toggle.y, boxTop) << "the switch starts above its group box";
  EXPECT_LE(toggle.y + toggle.height, boxTop + 21) << "the switch reaches over the title strip's line";
  // The switch is a picture of the skin, not a plain square: more than a handful of colours.
  EXPECT_GT(colourCount(windowPixels(window, toggle.x, toggle.y, toggle.width, toggle.height)), 8u);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
