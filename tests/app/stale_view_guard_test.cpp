// A guard against stale views, in the whole program under Xvfb: for each page of the side panel
// an edit is made as a user makes it, the screen is taken, the project is saved, the program quit
// and started again with "Open last project", the same tab and page are opened, and the screen
// drawn from scratch must be the one seen after the edit. A page that is blank both times is
// caught by the second half: each page shows what the project holds (its captions and controls,
// the camera strip's cells, the route's line and markers in the view).
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// Places in the 1024 x 720 main window.
constexpr int panelX = 674, panelY = 19, panelW = 340, panelH = 640;
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
// The band below the view: the camera strip or the navigation box and map.
constexpr int bandX = 0, bandY = 440, bandW = 670, bandH = 200;

struct Area {
  int x, y, width, height;
};

// One page of the side panel and the edit made on it.
struct PageCase {
  const char* name;
  int tab;                  // 410 Route .. 414 Optical FX
  std::vector<int> page;    // the page's option buttons, clicked in order
  // The edit: controls clicked in order, each at its centre moved down by a number of its own
  // heights (the n-th item below the chosen one in a combo's open list).
  std::vector<std::pair<int, int>> edit;
  std::vector<std::pair<int, int>> points;  // then clicks at these window places (x, y)
  bool cameraStrip;         // the band shows the camera strip (a cell per camera point)
  Area thumbnail;           // the chosen object's thumbnail cell in the window (width 0: none)
  bool selectCar = false;   // then "Select object", "Car" in the gallery and Ok
};

void park(unsigned long window) { xdotool("mousemove --window " + std::to_string(window) + " 20 40"); }

void settle(Program& program, unsigned long window) {
  EXPECT_TRUE(waitUntil([&] {
    return !program.progressOpen() && waitForStill(window, panelX, panelY, panelW, panelH, 60000, 1500) &&
           !program.progressOpen();
  }, 240000)) << "the program stays busy";
}

ReportedDialog mainControls(Program& program) {
  ReportedDialog controls;
  EXPECT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  return controls;
}

// Clicks a main tab until it shows as the chosen one. The Route tab is the one a project opens on.
bool chooseTab(unsigned long window, int id) {
  const int x = 237 + 110 * (id - 410) + 55, y = 6;
  if (id == 410) {
    clickAt(window, x, 14);
    return true;
  }
  const std::vector<uint32_t> before = windowPixels(window, x, y, 1, 1);
  for (int attempt = 0; attempt < 20; ++attempt) {
    clickAt(window, x, 14);
    if (waitUntil([&] {
          const std::vector<uint32_t> now = windowPixels(window, x, y, 1, 1);
          return !now.empty() && now != before;
        }, 3000, 200))
      return true;
  }
  return false;
}

// Waits until the view has stopped changing (tiles paged in).
void stillView(unsigned long window) {
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 2000)) << "the view keeps changing";
}

// Opens the case's tab and page and waits until everything is drawn.
void openPage(Program& program, unsigned long window, const ReportedDialog& controls, const PageCase& c) {
  ASSERT_TRUE(chooseTab(window, c.tab)) << "tab " << c.tab;
  settle(program, window);
  for (int id : c.page) {
    clickControl(window, controls, id);
    settle(program, window);
  }
  park(window);
  settle(program, window);
  stillView(window);
}

double meanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return 255;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16}) sum += std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
  return sum / (3.0 * a.size());
}

// The share of pixels that differ by more than a rounding step in some channel.
double changedShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return 1;
  size_t changed = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255)) > 8) {
        ++changed;
        break;
      }
  return double(changed) / double(a.size());
}

// "Select object" (616) on the Head object page, the gallery's first object, "Car", and Ok.
void selectCar(Program& program, unsigned long window, const ReportedDialog& controls) {
  clickControl(window, controls, 616);
  ReportedDialog dialog;
  ASSERT_TRUE(program.waitForDialog("objectselection", 0, dialog, 120000)) << program.output();
  ASSERT_TRUE(dialog.controls.count(206) && dialog.controls.count(100)) << "no gallery or Ok";
  const Place strip = dialog.controls.at(206);
  EXPECT_TRUE(waitForStill(window, strip.x, strip.y, strip.width, strip.height, 60000, 1500));
  clickAt(window, strip.x + 116 / 2, strip.centreY());
  EXPECT_TRUE(waitForStill(window, strip.x, strip.y, strip.width, strip.height, 60000, 1500));
  screenshot(window, "stale_view_select_car.png");
  clickControl(window, dialog, 100);
  settle(program, window);
}

size_t colourCount(const std::vector<uint32_t>& pixels) {
  return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// A project with route 1 from Paris over Rome to Athens, three stopover points, the Manual
// camera and the Expert panel.
void writeRouteProject(const std::string& path) {
  resetProjectDefaults();
  makeStopoverRoute(0, {{2.35, 48.86}, {12.50, 41.90}, {23.73, 37.98}}, 10000.0);
  ProjectSettings& p = projectSettings;
  p.cameraMode = 1;
  p.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

struct Screen {
  std::vector<uint32_t> panel, view, band;
};

Screen takeScreen(unsigned long window, const std::string& shot) {
  screenshot(window, shot);
  return {windowPixels(window, panelX, panelY, panelW, panelH),
          windowPixels(window, viewLeft, viewTop, viewW, viewH), windowPixels(window, bandX, bandY, bandW, bandH)};
}

void runPageCase(const PageCase& c) {
  const std::string name = c.name;
  Program program(std::string("stale-view-") + name);
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Guard.prj";
  writeRouteProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));

  // The edit, on the page as a user reaches it.
  unsigned long window = startLastProject(program, "Guard");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  const ReportedDialog controls = mainControls(program);
  settle(program, window);
  ASSERT_NO_FATAL_FAILURE(openPage(program, window, controls, c));
  const Screen page = takeScreen(window, "stale_view_" + name + "_page.png");
  const std::vector<uint32_t> cellBefore =
      c.thumbnail.width > 0 ? windowPixels(window, c.thumbnail.x, c.thumbnail.y, c.thumbnail.width, c.thumbnail.height)
                            : std::vector<uint32_t>();
  for (const auto& [id, rows] : c.edit) {
    ASSERT_TRUE(controls.controls.count(id)) << "no control " << id;
    const Place& place = controls.controls.at(id);
    clickAt(window, place.centreX(), place.centreY() + rows * place.height);
    settle(program, window);
  }
  if (c.selectCar) {
    ASSERT_NO_FATAL_FAILURE(selectCar(program, window, controls));
  }
  for (const auto& [x, y] : c.points) {
    clickAt(window, x, y);
    settle(program, window);
  }
  park(window);
  settle(program, window);
  stillView(window);
  const Screen edited = takeScreen(window, "stale_view_" + name + "_edited.png");
  if (!c.edit.empty() || !c.points.empty()) {
    EXPECT_GT(changedShare(page.panel, edited.panel) + changedShare(page.view, edited.view), 0.0)
        << "the edit changed nothing on the screen";
  }

  // Saved, quit, opened again, the same tab and page.
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);  // save
  ASSERT_NE(waitForFileChange(project, written, 120000), written) << "not saved";
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
  window = startLastProject(program, "Guard");
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  settle(program, window);
  ASSERT_NO_FATAL_FAILURE(openPage(program, window, controls, c));
  const Screen fresh = takeScreen(window, "stale_view_" + name + "_reopened.png");

  // The first half: the screen after the edit is the screen drawn from scratch.
  EXPECT_LT(changedShare(edited.panel, fresh.panel), 0.002)
      << "side panel: stale after the edit (mean difference " << meanDifference(edited.panel, fresh.panel) << ")";
  EXPECT_LT(changedShare(edited.band, fresh.band), 0.01)
      << "band below the view: stale after the edit (mean difference " << meanDifference(edited.band, fresh.band)
      << ")";
  EXPECT_LT(meanDifference(edited.view, fresh.view), 3.0) << "the view after the edit differs from its fresh draw";

  // The second half: the page shows what the project holds.
  EXPECT_GT(colourCount(fresh.panel), 40u) << "the side panel is blank";
  EXPECT_GT(colourCount(fresh.view), 200u) << "the view is blank";
  if (c.thumbnail.width > 0) {
    // A thumbnail of the chosen object: the cell is no longer the empty cell of the page before.
    const Area& t = c.thumbnail;
    EXPECT_GT(changedShare(cellBefore, windowPixels(window, t.x, t.y, t.width, t.height)), 0.1)
        << "the thumbnail cell shows no object";
  }
  if (c.cameraStrip) {
    // A cell per camera point: the strip holds previews, not only its background.
    EXPECT_GT(colourCount(fresh.band), 200u) << "the camera strip shows no cells";
  }
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  if (c.selectCar) {
    // The saved project holds the chosen car as the waypoint's head object.
    ASSERT_EQ(loadProject(platform::utf8ToUtf16(project), 0), 0);
    ASSERT_NE(waypoints[0][0], nullptr);
    EXPECT_EQ(waypoints[0][0]->headObjectKind, 1);
    EXPECT_EQ(platform::u16FromArray(waypoints[0][0]->headObject.objectName), u"car");
  }
}

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class StaleViewGuard : public ::testing::TestWithParam<PageCase> {};

TEST_P(StaleViewGuard, TheScreenAfterAnEditIsTheScreenDrawnFromScratch) {
  const PageCase& c = GetParam();
  runPageCase(c);
}

// Route tab: 420 the waypoint page, 419 the line of the section; Objects tab: 422 the head object,
// 423 the stopover object, 424 the free objects; Texts tab: 426 the stopover text; Camera tab:
// 442 the camera, 443 the sun; Optical FX tab: 432 the object sizes, 437 the clouds.
const Area noCell{0, 0, 0, 0}, headCell{690, 162, 96, 71};
const PageCase pageCases[] = {
    {"route_waypoint", 410, {420}, {{7005, 0}}, {}, false, noCell},
    // A line of its own for the section: item 1 of combo 2500.
    {"route_line", 410, {419}, {{2500, 0}, {2500, 1}}, {}, false, noCell},
    // Head object "3D object" (item 1 of combo 615): no object is built until one is chosen.
    {"objects_head", 411, {422}, {{615, 0}, {615, 1}}, {}, false, noCell},
    // "3D object", then "Select object", "Car", Ok: the thumbnail shows the car.
    {"objects_head_thumbnail", 411, {422}, {{615, 0}, {615, 1}}, {}, false, headCell, true},
    // Stopover object "3D object" (item 1 of combo 520) with the default object.
    {"objects_stopover", 411, {423}, {{520, 0}, {520, 1}}, {}, false, noCell},
    {"objects_free", 411, {424}, {}, {}, false, noCell},
    {"texts_stopover", 412, {426}, {{550, 0}}, {}, false, noCell},
    // The View section's heading step of the camera point the Camera tab makes.
    {"camera_view", 413, {442, 320}, {{331, 0}}, {}, false, noCell},
    {"camera_strip_cells", 413, {442, 320}, {{331, 0}}, {}, true, noCell},
    {"opticalfx_sizes", 414, {432}, {{252, 0}}, {}, false, noCell},
    {"opticalfx_clouds", 414, {437}, {{698, 0}}, {}, false, noCell},
};

INSTANTIATE_TEST_SUITE_P(Pages, StaleViewGuard, ::testing::ValuesIn(pageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

}  // namespace
