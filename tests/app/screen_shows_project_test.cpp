// The screen shows what the project holds, in the whole program under Xvfb: the Camera tab's
// strip opens with its cells drawn in every camera mode, the Head object page's thumbnail shows
// the chosen object, the object selection dialog shows the right favourite button, the gallery
// of the drag-and-drop page keeps its scroll bar after a pack is chosen, the base map preview of
// "Select the map" shows the picture's own colours and redraws when the boundaries change, the
// safe-area frame shows on the Camera tab and in the real-time preview, the compass rose and the
// navigation globe show in the view, and a line section's new style and colour are drawn at
// once. Each place is compared with a fresh draw of the same state.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/line_styles.h"
#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

void clickTab(unsigned long window, int id) { clickAt(window, 237 + 110 * (id - 410) + 55, 14); }

// The side panel of the 1024 x 720 main window starts at (674, 19).
constexpr int panelX = 674, panelY = 19;
// The page buttons of the Objects tab at the top of its side panel.
// The distance from the Boundaries combo's centre to its list's third item ("Land and sea").
constexpr int boundariesItemStep = 48;
// The drag-and-drop page's pack combo (3700) and the step to its list's second item; the top of
// the gallery's scroll bar.
constexpr int packComboX = 230, packComboY = 456, packItemStep = 24, galleryBarTop = 624;
// The LineSection page's Style combo (2504) and Colour 1 button (2502).
constexpr int lineStyleComboX = 900, lineStyleComboY = 368, lineColourX = 900, lineColourY = 424;
constexpr int freePageX = 778, dragAndDropPageX = 843, lineSectionPageX = 742;
constexpr int headPageX = 706, stopoverPageX = 742, objectPagesY = 55;
void clickPanel(unsigned long window, int x, int y) { clickAt(window, panelX + x, panelY + y); }

// Clicks a drop-down list's box at (x, y) and waits until its next rows show below the box;
// false when they never do.
bool openListAt(unsigned long window, int x, int y) {
  const std::vector<uint32_t> closed = windowPixels(window, x - 30, y + 14, 60, 36);
  clickAt(window, x, y);
  return !closed.empty() &&
         waitForRegionChange(window, x - 30, y + 14, 60, 36, closed, reactionTimeoutMs);
}

// Waits until the program takes clicks again: no progress window of the camera strip is open
// and the side panel has stopped changing.
void settle(Program& program, unsigned long window) {
  EXPECT_TRUE(waitUntil([&] {
    return !program.progressOpen() && waitForStill(window, panelX, panelY, 340, 640, 60000, 1500) &&
           !program.progressOpen();
  }, 240000)) << "the program stays busy";
}

// Clicks a main tab until it shows as the chosen one (its colour changes); false when it never
// does within about a minute.
bool chooseTab(unsigned long window, int id, const std::string& shotName) {
  const int x = 237 + 110 * (id - 410) + 55, y = 6;
  int before[3], now[3];
  if (!pixelOf(screenshot(window, shotName), x, y, before)) return false;
  for (int attempt = 0; attempt < 20; ++attempt) {
    clickTab(window, id);
    for (int i = 0; i < 6; ++i) {
      sleepMs(500);
      if (pixelOf(screenshot(window, shotName), x, y, now) &&
          (now[0] != before[0] || now[1] != before[1] || now[2] != before[2]))
        return true;
    }
  }
  return false;
}

// How many pixels of two equally sized pixel lists differ by more than `tolerance` in a channel.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > tolerance) {
        ++count;
        break;
      }
  return count;
}

// The bounding box of the pixels that differ by more than `tolerance` ("x0,y0-x1,y1" relative
// to the rectangle of `width` pixels), for the failure message.
std::string differenceBox(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                          int width, int tolerance) {
  int x0 = width, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > tolerance) {
        const int x = int(i) % width, y = int(i) / width;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return "none";
  return std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," +
         std::to_string(y1);
}

// How many different colours a rectangle holds (a blank area holds one or two).
int colourCount(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> sorted = pixels;
  std::sort(sorted.begin(), sorted.end());
  return int(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// A project with route 1 from Munich to Vienna in the given camera mode, saved at `path`.
void writeRouteProject(const std::string& path, int cameraMode) {
  resetProjectDefaults();
  makeStopoverRoute(0, {{11.58, 48.14}, {16.37, 48.21}}, 20000.0);
  ProjectSettings& p = projectSettings;
  p.cameraMode = uint8_t(cameraMode);
  p.easyAssistMode = 0;  // expert mode: the tabs are shown
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

// ---- the camera strip ---------------------------------------------------------------------

// The strip's cells below the 3D view of the 1024 x 720 window (control 219 in its first 600
// pixels, clear of the scroll bar).
constexpr int stripX = 20, stripY = 490, stripW = 600, stripH = 104;

// Opening the Camera tab draws every cell of the strip at once, in every camera mode of the
// Expert panel: the strip equals the one drawn again by a click on the start of the time bar
// (the same position, the same point chosen), and it shows the cells' previews, not a blank.
TEST(ScreenShowsProject, TheCameraStripOpensWithItsCellsInEveryCameraMode) {
  struct Mode {
    int number;
    const char* name;
  };
  Program program("screen-camera-strip");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  for (const Mode& mode : {Mode{0, "automatic"}, Mode{1, "manual"}, Mode{3, "simple"},
                           Mode{4, "drones"}, Mode{5, "extended"}}) {
    SCOPED_TRACE(mode.name);
    const std::string title = std::string("Strip ") + mode.name;
    const std::string project = program.dataFolder() + "/" + title + ".prj";
    writeRouteProject(project, mode.number);
    ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
    const unsigned long window = startLastProject(program, title);
    ASSERT_NE(window, 0u) << program.output();
    ReportedDialog controls;
    ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, 240000)) << program.output();
    ASSERT_TRUE(controls.controls.count(400)) << "no time bar";
    const Place timeBar = controls.controls.at(400);

    const std::string prefix = std::string("camera_strip_") + mode.name;
    // The first opening makes the cells' previews behind its progress window.
    ASSERT_TRUE(chooseTab(window, 413, prefix + "_first.png"));
    settle(program, window);
    ASSERT_TRUE(waitForStill(window, stripX, stripY, stripW, stripH, 60000, 1500));
    const std::vector<uint32_t> first = windowPixels(window, stripX, stripY, stripW, stripH);
    screenshot(window, prefix + "_first.png");
    // The Texts tab and the Camera tab again: the tab opens with the previews already made.
    ASSERT_TRUE(chooseTab(window, 412, prefix + "_texts.png"));
    settle(program, window);
    ASSERT_TRUE(chooseTab(window, 413, prefix + "_opened.png"));
    settle(program, window);
    ASSERT_TRUE(waitForStill(window, stripX, stripY, stripW, stripH, 60000, 1500));
    const std::vector<uint32_t> opened = windowPixels(window, stripX, stripY, stripW, stripH);
    screenshot(window, prefix + "_opened.png");

    // The start of the time bar: the play position stays at 0 and the strip is drawn again.
    clickAt(window, timeBar.x, timeBar.centreY());
    settle(program, window);
    ASSERT_TRUE(waitForStill(window, stripX, stripY, stripW, stripH, 60000, 1500));
    const std::vector<uint32_t> redrawn = windowPixels(window, stripX, stripY, stripW, stripH);
    screenshot(window, prefix + "_redrawn.png");

    ASSERT_EQ(first.size(), size_t(stripW * stripH));
    ASSERT_EQ(opened.size(), first.size());
    ASSERT_EQ(redrawn.size(), first.size());
    EXPECT_GT(colourCount(redrawn), 60) << "the redrawn strip shows no cells";
    EXPECT_GT(colourCount(first), 60) << "the strip opens blank the first time";
    EXPECT_GT(colourCount(opened), 60) << "the strip opens blank";
    EXPECT_LE(differingPixels(opened, redrawn, 8), stripW * stripH / 100)
        << "the strip as opened differs from the strip drawn again at "
        << differenceBox(opened, redrawn, stripW, 8);
    // The first opening, whose previews were made behind the progress window, ends with the
    // same strip (its cells' frames and labels not blended twice).
    EXPECT_LE(differingPixels(first, redrawn, 8), stripW * stripH / 100)
        << "the strip as first opened differs from the strip drawn again at "
        << differenceBox(first, redrawn, stripW, 8);
    program.kill(SIGTERM);
    EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
    // A killed program leaves its crash backup, which the next start would offer first.
    std::remove(program.backupPath().c_str());
  }
}


// ---- the head object's thumbnail ----------------------------------------------------------

// The picture of the side panel's object thumbnail cell of the head and stopover object pages
// (96 x 71 at (17, 144) of the panel).
constexpr int thumbX = panelX + 17, thumbY = panelY + 144, thumbW = 96, thumbH = 71;

// Route 2 west of Greenwich (New York to Boston), its first waypoint with the default head
// object (a 3D object), or with none when `withObject` is false: the program opens on the
// Objects tab's Head object page at waypoint 0.
void writeHeadObjectProject(const std::string& path, bool withObject = true) {
  resetProjectDefaults();
  for (int i = 0; i < 2; ++i) {
    Waypoint* w = allocateWaypoint();
    w->stopover = 1;
    w->stageEnd = uint8_t(i == 1);
    if (i == 0 && withObject) {
      w->headObjectKind = 1;
      w->headObject = defaultHeadObject;
    }
    waypoints[1][i] = w;
    for (int t = 0; t < kTrackCount; ++t) {
      keyTracks[1].tracks[t].keys[i] = TrackKey{i * 20000.0, 0.0, keyLinear, {}};
      keyTracks[1].tracks[t].count = i + 1;
    }
    keyTracks[1].tracks[0].keys[i].value = i == 0 ? -74.01 : -71.06;
    keyTracks[1].tracks[1].keys[i].value = i == 0 ? 40.71 : 42.36;
    keyTracks[1].tracks[8].keys[i].value = 100.0;  // the head object's size
  }
  ProjectSettings& p = projectSettings;
  p.routeExists[1] = 1;
  p.currentSlot = 1;
  p.currentPoint[1] = 0;
  p.mainTab = 1;      // Objects
  p.objectsPage = 0;  // Head object
  p.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

// The Head object page of a waypoint whose 3D object is chosen shows that object's thumbnail
// (the object in force at the waypoint's key time), when the project opens on the page and
// when the page is drawn again after another page.
TEST(ScreenShowsProject, TheHeadObjectPageShowsTheThumbnailOfTheChosenObject) {
  Program program("screen-head-object");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Head object.prj";
  writeHeadObjectProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Head object");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(chooseTab(window, 411, "head_object_page_opened.png"));
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> opened = windowPixels(window, thumbX, thumbY, thumbW, thumbH);
  screenshot(window, "head_object_page_opened.png");
  // The Stopover object page, then the Head object page again: a fresh draw.
  clickAt(window, stopoverPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  screenshot(window, "head_object_stopover_page.png");
  clickAt(window, headPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> again = windowPixels(window, thumbX, thumbY, thumbW, thumbH);
  screenshot(window, "head_object_page_again.png");
  ASSERT_EQ(opened.size(), size_t(thumbW * thumbH));
  ASSERT_EQ(again.size(), opened.size());
  EXPECT_GT(colourCount(opened), 150) << "the thumbnail cell is empty when the page opens";
  EXPECT_GT(colourCount(again), 150) << "the thumbnail cell is empty when the page is drawn again";
  EXPECT_LE(differingPixels(opened, again, 8), thumbW * thumbH / 100)
      << differenceBox(opened, again, thumbW, 8);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}


// The user's way on the same route: "3D object" in the Head object list, "Select object", the
// gallery's first object "Car", Ok. The thumbnail shows the car at once, as the page drawn
// afresh after another page shows it.
TEST(ScreenShowsProject, TheHeadObjectPageShowsTheCarJustChosen) {
  Program program("screen-head-object-chosen");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Head chosen.prj";
  writeHeadObjectProject(project, false);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Head chosen");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame, controls;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, 240000)) << program.output();
  ASSERT_TRUE(controls.controls.count(615) && controls.controls.count(616));
  ASSERT_TRUE(chooseTab(window, 411, "head_chosen_page.png"));
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> empty = windowPixels(window, thumbX, thumbY, thumbW, thumbH);
  screenshot(window, "head_chosen_page.png");
  const Place kinds = controls.controls.at(615);
  clickAt(window, kinds.centreX(), kinds.centreY());
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, kinds.centreX(), kinds.centreY() + kinds.height);  // "3D object"
  ASSERT_TRUE(waitForStillPanel(window));
  clickControl(window, controls, 616);  // "Select object"
  ReportedDialog dialog;
  ASSERT_TRUE(program.waitForDialog("objectselection", 0, dialog, 120000)) << program.output();
  ASSERT_TRUE(dialog.controls.count(206) && dialog.controls.count(100));
  const Place strip = dialog.controls.at(206);
  ASSERT_TRUE(waitForStill(window, strip.x, strip.y, strip.width, strip.height, 60000, 1500));
  clickAt(window, strip.x + 116 / 2, strip.centreY());  // "Car", the first of the gallery
  ASSERT_TRUE(waitForStill(window, strip.x, strip.y, strip.width, strip.height, 60000, 1500));
  screenshot(window, "head_chosen_dialog.png");
  clickControl(window, dialog, 100);  // Ok
  settle(program, window);
  const std::vector<uint32_t> chosen = windowPixels(window, thumbX, thumbY, thumbW, thumbH);
  screenshot(window, "head_chosen_after_ok.png");
  // The Stopover object page, then the Head object page again: a fresh draw.
  clickAt(window, stopoverPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, headPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  const std::vector<uint32_t> again = windowPixels(window, thumbX, thumbY, thumbW, thumbH);
  screenshot(window, "head_chosen_page_again.png");
  ASSERT_EQ(chosen.size(), size_t(thumbW * thumbH));
  ASSERT_EQ(again.size(), chosen.size());
  ASSERT_EQ(empty.size(), chosen.size());
  EXPECT_GT(differingPixels(empty, chosen, 8), thumbW * thumbH / 10) << "the thumbnail stays empty after Ok";
  EXPECT_GT(colourCount(chosen), 150) << "the thumbnail cell shows no object after Ok";
  EXPECT_LE(differingPixels(chosen, again, 8), thumbW * thumbH / 100) << differenceBox(chosen, again, thumbW, 8);
  // Saved: the waypoint holds the car.
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);
  ASSERT_NE(waitForFileChange(project, written, 120000), written) << "not saved";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  std::remove(program.backupPath().c_str());
  ASSERT_EQ(loadProject(platform::utf8ToUtf16(project), 0), 0);
  ASSERT_NE(waypoints[1][0], nullptr);
  EXPECT_EQ(waypoints[1][0]->headObjectKind, 1);
  EXPECT_EQ(platform::u16FromArray(waypoints[1][0]->headObject.objectName), u"car");
}

// ---- the object selection dialog ----------------------------------------------------------

// At a pack's position the object selection dialog shows "Add object to favorite list" (211)
// where it and "Remove object from favorite list" (212) share one rectangle, and the button
// looks the same once the pointer has passed over it and gone (a fresh draw of the button).
TEST(ScreenShowsProject, TheSelectionDialogShowsTheAddButtonAtAPack) {
  Program program("screen-selection-buttons");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Selection.prj";
  writeHeadObjectProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Selection");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(chooseTab(window, 411, "selection_objects_tab.png"));
  ASSERT_TRUE(waitForStillPanel(window));
  clickPanel(window, 197, 153);  // "Select object"
  ReportedDialog dialog;
  ASSERT_TRUE(program.waitForDialog("objectselection", 0, dialog, 60000)) << program.output();
  ASSERT_TRUE(dialog.controls.count(211) && dialog.controls.count(212));
  const Place button = dialog.controls.at(211);
  ASSERT_TRUE(waitForStill(window, button.x, button.y, button.width, button.height, 30000));
  const std::vector<uint32_t> opened = windowPixels(window, button.x, button.y, button.width, button.height);
  screenshot(window, "selection_dialog_opened.png");
  // The pointer over the button and away again: the shown button is drawn afresh.
  const std::string id = std::to_string(window);
  xdotool("mousemove --window " + id + " " + std::to_string(button.centreX()) + " " +
          std::to_string(button.centreY()));
  sleepMs(300);  // the pointer rests over the button a moment, as a hand passes over it
  xdotool("mousemove --window " + id + " " + std::to_string(button.centreX()) + " " +
          std::to_string(button.y - 60));
  ASSERT_TRUE(program.syncInput(window, 30000)) << "the pointer moves were not handled";
  // The highlight fades out on the dialog's timer ticks, and a tick waits for the slow preview
  // of the object beside it: a busy machine can hold the half-faded button for longer than a
  // stillness wait looks. So wait for the button at rest again, however long the ticks take.
  const int limit = button.width * button.height / 100;
  std::vector<uint32_t> passed;
  const bool atRest = waitUntil([&] {
    passed = windowPixels(window, button.x, button.y, button.width, button.height);
    return passed.size() == opened.size() && differingPixels(opened, passed, 8) <= limit;
  }, 60000);
  screenshot(window, "selection_dialog_after_hover.png");
  ASSERT_EQ(opened.size(), size_t(button.width * button.height));
  ASSERT_EQ(passed.size(), opened.size());
  EXPECT_TRUE(atRest) << differingPixels(opened, passed, 8) << " pixels differ (limit " << limit
                      << "): the favourite button changes when the pointer passes: "
      << differenceBox(opened, passed, button.width, 8);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// ---- the base map preview -----------------------------------------------------------------

// The preview of "Select the map" shows the pixels of the base map's preview picture as they
// are, and a change of the boundaries draws it again at once: the preview then equals the one
// the dialog draws when it is opened afresh with those boundaries.
TEST(ScreenShowsProject, TheBaseMapPreviewShowsThePicturesColoursAndTheChosenBoundaries) {
  Program program("screen-base-map");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, 181, 14);  // "Maps"
  ReportedDialog dialog;
  ASSERT_TRUE(program.waitForDialog("basemap", 0, dialog, 60000)) << program.output();
  ASSERT_TRUE(dialog.controls.count(102) && dialog.controls.count(116));
  const int x0 = dialog.controls.at(102).x - 20, y0 = dialog.controls.at(102).y - 8;
  const int previewX = x0 + 24, previewY = y0 + 96, previewW = 384, previewH = 192;
  ASSERT_TRUE(waitForStill(window, previewX, previewY, previewW, previewH, 30000));
  const std::vector<uint32_t> plain = windowPixels(window, previewX, previewY, previewW, previewH);
  screenshot(window, "base_map_preview_opened.png");

  // The picture on disk, pixel by pixel, against the screen (every fourth pixel of every
  // fourth row).
  const std::string picture = std::string(TLV_BINARY_DIR) + "/data/maps/BlueMarble/preview.png";
  ASSERT_EQ(plain.size(), size_t(previewW * previewH));
  int compared = 0, wrong = 0;
  for (int y = 0; y < previewH; y += 4)
    for (int x = 0; x < previewW; x += 4) {
      int rgb[3];
      ASSERT_TRUE(pixelOf(picture, x, y, rgb)) << picture;
      const uint32_t shown = plain[size_t(y * previewW + x)];
      const int on[3] = {int(shown >> 16 & 0xff), int(shown >> 8 & 0xff), int(shown & 0xff)};
      ++compared;
      for (int c = 0; c < 3; ++c)
        if (std::abs(on[c] - rgb[c]) > 2) {
          ++wrong;
          break;
        }
    }
  EXPECT_EQ(wrong, 0) << wrong << " of " << compared << " preview pixels differ from the picture";

  // Boundaries: the combo's list opens over the combo; its third item, "Land and sea".
  const Place combo = dialog.controls.at(116);
  ASSERT_TRUE(openListAt(window, combo.centreX(), combo.centreY())) << "the list never opened";
  screenshot(window, "base_map_boundaries_list.png");
  // The preview is drawn again some time after the choice: wait for it to change, then rest.
  ASSERT_TRUE(clickAndWaitForStill(window, combo.centreX(), combo.centreY() + boundariesItemStep,
                                   previewX, previewY, previewW, previewH, reactionTimeoutMs))
      << "the preview did not change with the boundaries";
  const std::vector<uint32_t> edited = windowPixels(window, previewX, previewY, previewW, previewH);
  screenshot(window, "base_map_preview_boundaries_chosen.png");
  EXPECT_GT(differingPixels(plain, edited, 8), 500) << "the preview shows no boundaries";

  // Ok, and the dialog opened again: its first draw with the boundaries on.
  clickControl(window, dialog, 100);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, 181, 14);
  ReportedDialog again;
  ASSERT_TRUE(program.waitForDialog("basemap", 1, again, 60000)) << program.output();
  ASSERT_TRUE(waitForStill(window, previewX, previewY, previewW, previewH, 30000));
  const std::vector<uint32_t> reopened = windowPixels(window, previewX, previewY, previewW, previewH);
  screenshot(window, "base_map_preview_reopened.png");
  ASSERT_EQ(reopened.size(), edited.size());
  EXPECT_LE(differingPixels(edited, reopened, 8), previewW * previewH / 200)
      << "the preview after the change differs from a fresh draw: "
      << differenceBox(edited, reopened, previewW, 8);
  clickControl(window, again, 101);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}


// ---- the gallery of the drag-and-drop page ------------------------------------------------

// The gallery's scroll bar below the 3D view (control 3702) of the 1024 x 720 window.
constexpr int galleryBarX = 14, galleryBarY = galleryBarTop, galleryBarW = 600, galleryBarH = 10;

// Choosing another pack on the drag-and-drop page keeps the gallery's scroll bar on screen: the
// band below the view equals the one drawn afresh when the page is opened again.
TEST(ScreenShowsProject, TheGalleryKeepsItsScrollBarWhenAPackIsChosen) {
  Program program("screen-gallery-pack");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(chooseTab(window, 411, "gallery_objects_tab.png"));
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, dragAndDropPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  screenshot(window, "gallery_page.png");
  // The pack list, its second pack.
  ASSERT_TRUE(openListAt(window, packComboX, packComboY)) << "the pack list never opened";
  screenshot(window, "gallery_pack_list.png");
  clickAt(window, packComboX, packComboY + packItemStep);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, galleryBarX, galleryBarY, galleryBarW, galleryBarH, 30000));
  const std::vector<uint32_t> chosen = windowPixels(window, galleryBarX, galleryBarY, galleryBarW, galleryBarH);
  screenshot(window, "gallery_pack_chosen.png");
  // The Free objects page and the drag-and-drop page again: a fresh draw of the same pack.
  clickAt(window, freePageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, dragAndDropPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, galleryBarX, galleryBarY, galleryBarW, galleryBarH, 30000));
  const std::vector<uint32_t> fresh = windowPixels(window, galleryBarX, galleryBarY, galleryBarW, galleryBarH);
  screenshot(window, "gallery_page_again.png");
  ASSERT_EQ(chosen.size(), size_t(galleryBarW * galleryBarH));
  ASSERT_EQ(fresh.size(), chosen.size());
  EXPECT_GT(colourCount(fresh), 3) << "no scroll bar on the fresh page";
  EXPECT_LE(differingPixels(chosen, fresh, 8), galleryBarW * galleryBarH / 100)
      << "the scroll bar after choosing the pack differs from a fresh draw: "
      << differenceBox(chosen, fresh, galleryBarW, 8);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}


// ---- the video safe area --------------------------------------------------------------------

// The 3D view of the 1024 x 720 window, and the picture of the real-time preview over it.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
constexpr int previewLeft = 18, previewTop = 64, previewW = 987, previewH = 555;

// The Camera tab's view of the route project, with the program settings' safe-area frame on
// (12 %) or off: the pixels of the view once it has stopped changing.
std::vector<uint32_t> cameraViewWithSafeArea(bool shown, const std::string& shot,
                                             std::vector<uint32_t>& preview) {
  Program program(std::string("screen-safe-area-") + (shown ? "on" : "off"));
  EXPECT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  EXPECT_EQ(prefs.size(), 8352u);
  if (prefs.size() != 8352u) return {};
  const int16_t on = shown ? 1 : 0, percent = 12;
  std::memcpy(prefs.data() + 0x1c40, &on, 2);
  std::memcpy(prefs.data() + 0x1c42, &percent, 2);
  if (FILE* f = std::fopen(program.preferencesPath().c_str(), "wb")) {
    std::fwrite(prefs.data(), 1, prefs.size(), f);
    std::fclose(f);
  }
  const std::string project = program.dataFolder() + "/Safe area.prj";
  writeRouteProject(project, 1);
  EXPECT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Safe area");
  EXPECT_NE(window, 0u) << program.output();
  if (!window) return {};
  ReportedDialog frame;
  EXPECT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  EXPECT_TRUE(chooseTab(window, 413, shot));
  settle(program, window);
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  std::vector<uint32_t> view = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, shot);
  // The real-time preview (key p), stopped and sought to its first frame.
  movePointer(window, 300, 200);
  xdotool("key p");
  ReportedDialog panel;
  EXPECT_TRUE(program.waitForDialog("preview", 0, panel, 30000)) << program.output();
  if (panel.controls.count(123) && panel.controls.count(120)) {
    const int stops = program.dialogCount("previewstopped");
    clickControl(window, panel, 123);
    EXPECT_TRUE(waitForDialogCount(program, "previewstopped", stops + 1, 60000))
        << "the playback goes on";
    const int frames = program.dialogCount("previewframe");
    clickControl(window, panel, 120);
    ReportedDialog first;
    EXPECT_TRUE(program.waitForDialog("previewframe", frames, first, 30000));
    EXPECT_TRUE(waitForStill(window, previewLeft, previewTop, previewW, previewH, 90000, 1500));
    preview = windowPixels(window, previewLeft, previewTop, previewW, previewH);
    screenshot(window, "preview_" + shot);
  }
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  return view;
}

double brightness(uint32_t pixel) {
  return ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
}

// The shading of the safe-area band: the brightness of the band along the left and right edges
// (clear of the top and bottom bands) with the frame on against off, and of the middle.
void bandRatios(const std::vector<uint32_t>& off, const std::vector<uint32_t>& on, int viewW,
                int viewH, double& band, double& inside) {
  const int bandX = viewW * 12 / 100, bandY = viewH * 12 / 100;
  double offBand = 0, onBand = 0, offInside = 0, onInside = 0;
  for (int y = bandY + 4; y < viewH - bandY - 4; ++y)
    for (int x = 0; x < viewW; ++x) {
      const size_t i = size_t(y * viewW + x);
      if (x < bandX - 4 || x >= viewW - bandX + 4) {
        offBand += brightness(off[i]);
        onBand += brightness(on[i]);
      } else if (x > bandX + 4 && x < viewW - bandX - 4) {
        offInside += brightness(off[i]);
        onInside += brightness(on[i]);
      }
    }
  band = offBand > 0 ? onBand / offBand : 0.0;
  inside = offInside > 0 ? onInside / offInside : 0.0;
}

// Program settings, Show area On at 12 %: the Camera tab's view and the real-time preview are
// shaded at half strength in a band of 12 % of their width and height along the edges and
// unchanged inside, against the same pictures with the frame off.
TEST(ScreenShowsProject, TheCameraViewAndThePreviewShowTheVideoSafeAreaFrame) {
  std::vector<uint32_t> previewOff, previewOn;
  const std::vector<uint32_t> off = cameraViewWithSafeArea(false, "safe_area_off_camera_tab.png", previewOff);
  const std::vector<uint32_t> on = cameraViewWithSafeArea(true, "safe_area_on_camera_tab.png", previewOn);
  ASSERT_EQ(off.size(), size_t(viewW * viewH));
  ASSERT_EQ(on.size(), off.size());
  double band = 0, inside = 0;
  bandRatios(off, on, viewW, viewH, band, inside);
  EXPECT_NEAR(band, 0.5, 0.1) << "the band along the Camera tab view's edges is not shaded";
  EXPECT_NEAR(inside, 1.0, 0.05) << "the Camera tab's view inside the frame changed";
  ASSERT_EQ(previewOff.size(), size_t(previewW * previewH));
  ASSERT_EQ(previewOn.size(), previewOff.size());
  bandRatios(previewOff, previewOn, previewW, previewH, band, inside);
  EXPECT_NEAR(band, 0.5, 0.1) << "the band along the preview's edges is not shaded";
  EXPECT_NEAR(inside, 1.0, 0.05) << "the preview inside the frame changed";
}

// ---- the compass rose and the navigation globe --------------------------------------------

// The Camera tab's view of the route project with the compass rose (`rose`: 0 off, 1 N O S W,
// 2 N E S W) and the navigation globe (`globe`: its style, 0 off; `mark` its pointer); the view's
// pixels once it has stopped changing, and the program's output.
std::vector<uint32_t> cameraViewWithGuides(int rose, int globe, int mark, const std::string& shot,
                                           std::string& output) {
  Program program(std::string("screen-guides-") + std::to_string(rose) + "-" + std::to_string(globe));
  EXPECT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Guides.prj";
  writeRouteProject(project, 1);
  projectSettings.compassRoseMode = int16_t(rose);
  projectSettings.navigationGlobeMode = int16_t(globe);
  projectSettings.navigationGlobeMarker = int16_t(mark);
  EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  EXPECT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Guides");
  EXPECT_NE(window, 0u) << program.output();
  if (!window) return {};
  ReportedDialog frame;
  EXPECT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  EXPECT_TRUE(chooseTab(window, 413, shot));
  settle(program, window);
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  std::vector<uint32_t> view = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, shot);
  output = program.output();
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  return view;
}

// Pixels of a square of the view around a guide's place (percent of the view, y from the
// bottom) that differ between two pictures of the view.
int changedAround(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int px, int py) {
  const int cx = viewW * px / 100, cy = viewH * (100 - py) / 100, half = 40;
  int changed = 0;
  for (int y = std::max(0, cy - half); y < std::min(viewH, cy + half); ++y)
    for (int x = std::max(0, cx - half); x < std::min(viewW, cx + half); ++x) {
      const size_t i = size_t(y * viewW + x);
      if (std::abs(brightness(a[i]) - brightness(b[i])) > 30) ++changed;
    }
  return changed;
}

// The compass rose (both letterings) and the navigation globe (its styles and pointer marks)
// load from the data folder's pack "system" and show at their places in the Camera tab's view:
// bottom left and bottom right by the project's defaults.
TEST(ScreenShowsProject, TheCompassRoseAndTheNavigationGlobeShowInTheView) {
  std::string output;
  const std::vector<uint32_t> plain = cameraViewWithGuides(0, 0, 0, "guides_off.png", output);
  ASSERT_EQ(plain.size(), size_t(viewW * viewH));
  struct Guides {
    int rose, globe, mark;
    const char* shot;
  };
  for (const Guides& g : {Guides{1, 1, 0, "guides_rose_nosw_globe_style1_point.png"},
                          Guides{2, 15, 2, "guides_rose_nesw_globe_style15_pin.png"}}) {
    SCOPED_TRACE(g.shot);
    const std::vector<uint32_t> shown = cameraViewWithGuides(g.rose, g.globe, g.mark, g.shot, output);
    ASSERT_EQ(shown.size(), plain.size());
    EXPECT_EQ(output.find("cannot be read"), std::string::npos) << output;
    EXPECT_GT(changedAround(plain, shown, 15, 23), 400) << "no compass rose at the bottom left";
    EXPECT_GT(changedAround(plain, shown, 85, 23), 400) << "no navigation globe at the bottom right";
  }
}


// The Camera tab's view of a route of two places about `longitude` at 45 N, with the navigation
// globe (style 1, the point mark; 0 off) and the safe-area frame (12 %) on or off: the view's
// pixels once it has stopped changing.
std::vector<uint32_t> navigationGlobeView(double longitude, int globe, bool safeArea, const std::string& shot) {
  Program program("screen-navigation-globe-" + std::to_string(int(longitude)) + "-" + std::to_string(globe) +
                  (safeArea ? "-frame" : ""));
  EXPECT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  EXPECT_EQ(prefs.size(), 8352u);
  if (prefs.size() != 8352u) return {};
  const int16_t on = safeArea ? 1 : 0, percent = 12;
  std::memcpy(prefs.data() + 0x1c40, &on, 2);
  std::memcpy(prefs.data() + 0x1c42, &percent, 2);
  if (FILE* f = std::fopen(program.preferencesPath().c_str(), "wb")) {
    std::fwrite(prefs.data(), 1, prefs.size(), f);
    std::fclose(f);
  }
  const std::string project = program.dataFolder() + "/Globe.prj";
  resetProjectDefaults();
  // Only this route: no routes or camera points read back by the tests before.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    for (int i = 0; i < kMaxPoints; ++i) waypoints[slot][i] = nullptr;
    for (int t = 0; t < kTrackCount; ++t) keyTracks[slot].tracks[t].count = 0;
    if (slot < 10) projectSettings.routeExists[slot] = 0;
  }
  makeStopoverRoute(0, {{longitude, 45.0}, {longitude + 1.0, 45.0}}, 20000.0);
  projectSettings.cameraMode = 1;
  projectSettings.easyAssistMode = 0;
  projectSettings.navigationGlobeMode = int16_t(globe);
  projectSettings.navigationGlobeMarker = 0;
  EXPECT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  EXPECT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Globe");
  EXPECT_NE(window, 0u) << program.output();
  if (!window) return {};
  ReportedDialog frame;
  EXPECT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  EXPECT_TRUE(chooseTab(window, 413, shot));
  settle(program, window);
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  std::vector<uint32_t> view = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, shot);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  return view;
}

// The ball of the navigation globe in a view: the pixels around its place (85 %, 77 % from the
// top) that differ from the view without it, their bounding box's centre and half height.
struct BallDisc {
  std::vector<bool> inside;
  double cx = 0, cy = 0, radius = 0;
};
BallDisc ballDisc(const std::vector<uint32_t>& plain, const std::vector<uint32_t>& shown) {
  BallDisc d;
  d.inside.assign(plain.size(), false);
  const int px = viewW * 85 / 100, py = viewH * 77 / 100, half = 90;
  int x0 = viewW, x1 = -1, y0 = viewH, y1 = -1;
  for (int y = std::max(0, py - half); y < std::min(viewH, py + half); ++y)
    for (int x = std::max(0, px - half); x < std::min(viewW, px + half); ++x) {
      const size_t i = size_t(y * viewW + x);
      if (std::abs(brightness(plain[i]) - brightness(shown[i])) <= 40) continue;
      d.inside[i] = true;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < x0) return d;
  d.cx = (x0 + x1) / 2.0;
  d.cy = (y0 + y1) / 2.0;
  d.radius = (y1 - y0) / 2.0;
  return d;
}

// The centre of the red pixels of the point mark inside the ball's box; false without any.
bool redMark(const std::vector<uint32_t>& view, const BallDisc& d, double& x, double& y) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int yy = int(d.cy - d.radius - 12); yy <= int(d.cy + d.radius + 12); ++yy)
    for (int xx = int(d.cx - d.radius - 12); xx <= int(d.cx + d.radius + 12); ++xx) {
      if (xx < 0 || yy < 0 || xx >= viewW || yy >= viewH) continue;
      const uint32_t p = view[size_t(yy * viewW + xx)];
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (r > 60 && r > 3 * g && r > 3 * b) sx += xx, sy += yy, ++n;
    }
  if (n < 6) return false;
  x = sx / n;
  y = sy / n;
  return true;
}

// The navigation globe stands with its north pole up and turns about it with the view's
// longitude: the place under the view faces the viewer, so the point mark of a place at 45 N
// sits straight above the ball's centre, by about sin 45 of its radius, whichever the
// longitude; the picture on the ball changes from 10 E to 80 E. With the safe-area frame on, the
// ball is whole inside the frame's border too: shaded like the view under the frame, not cut
// away.
TEST(ScreenShowsProject, TheNavigationGlobeTurnsAboutItsPoleAndTheSafeAreaFrameLeavesItWhole) {
  const std::vector<uint32_t> plain = navigationGlobeView(10.0, 0, false, "navigation_globe_off.png");
  const std::vector<uint32_t> east10 = navigationGlobeView(10.0, 1, false, "navigation_globe_10e.png");
  const std::vector<uint32_t> east80 = navigationGlobeView(80.0, 1, false, "navigation_globe_80e.png");
  ASSERT_EQ(plain.size(), size_t(viewW * viewH));
  ASSERT_EQ(east10.size(), plain.size());
  ASSERT_EQ(east80.size(), plain.size());
  const BallDisc disc = ballDisc(plain, east10);
  std::printf("ball: centre (%.1f, %.1f), radius %.1f\n", disc.cx, disc.cy, disc.radius);
  ASSERT_GT(disc.radius, 20.0) << "no navigation globe in the view";
  for (const std::vector<uint32_t>* view : {&east10, &east80}) {
    const char* name = view == &east10 ? "10 E" : "80 E";
    double mx = 0, my = 0;
    ASSERT_TRUE(redMark(*view, disc, mx, my)) << "no mark on the ball at " << name;
    const double across = (mx - disc.cx) / disc.radius, up = (disc.cy - my) / disc.radius;
    std::printf("%s: mark %.2f radii right of the centre, %.2f above it\n", name, across, up);
    EXPECT_NEAR(across, 0.0, 0.15) << "the mark is beside the middle of the ball at " << name;
    EXPECT_NEAR(up, 0.71, 0.2) << "the mark of 45 N is not above the ball's centre at " << name;
  }
  int turned = 0, discPixels = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    if (disc.inside[i]) {
      ++discPixels;
      turned += std::abs(brightness(east10[i]) - brightness(east80[i])) > 40;
    }
  std::printf("the ball's picture: %d of %d pixels change from 10 E to 80 E\n", turned, discPixels);
  EXPECT_GT(turned, discPixels / 5) << "the ball does not turn with the view's longitude";

  // The safe-area frame: the part of the ball inside the frame's right border.
  const std::vector<uint32_t> plainFrame = navigationGlobeView(10.0, 0, true, "navigation_globe_off_frame.png");
  const std::vector<uint32_t> east10Frame = navigationGlobeView(10.0, 1, true, "navigation_globe_10e_frame.png");
  ASSERT_EQ(plainFrame.size(), plain.size());
  ASSERT_EQ(east10Frame.size(), plain.size());
  // Each of its pixels there is the ball's pixel without the frame, shaded by the frame to half
  // or drawn over it; where the ball is cut away the view behind it shows instead.
  const int border = viewW - viewW * 12 / 100;
  int inBorder = 0, shown = 0;
  for (int y = 0; y < viewH; ++y)
    for (int x = border + 3; x < viewW; ++x) {
      const size_t i = size_t(y * viewW + x);
      if (!disc.inside[i]) continue;
      ++inBorder;
      const double framed = brightness(east10Frame[i]), ball = brightness(east10[i]);
      shown += std::min(std::fabs(framed - ball / 2), std::fabs(framed - ball)) <= 30;
    }
  std::printf("ball inside the frame's border: %d of %d pixels show\n", shown, inBorder);
  ASSERT_GT(inBorder, 100) << "the ball does not reach into the frame's border";
  EXPECT_GT(shown, inBorder * 8 / 10) << "the safe-area frame cuts the ball away";
}

// ---- the line of a section ----------------------------------------------------------------

// Route 1 from Lisbon over Moscow to Cairo, its first section with a line of its own (slot 0: a
// flat blue band, no dashes); the program opens on the Route tab's LineSection page.
void writeLineProject(const std::string& path) {
  resetProjectDefaults();
  const double places[3][2] = {{-9.14, 38.72}, {37.62, 55.75}, {31.24, 30.04}};
  for (int i = 0; i < 3; ++i) {
    Waypoint* w = allocateWaypoint();
    w->stopover = 1;
    w->stageEnd = uint8_t(i == 2);
    w->lineSize = 3000;
    if (i == 0) {
      w->lineMode = 1;
      w->lineStyleSlot = 0;
    }
    waypoints[0][i] = w;
    for (int t = 0; t < kTrackCount; ++t) {
      keyTracks[0].tracks[t].keys[i] = TrackKey{i * 10000.0, 0.0, keyLinear, {}};
      keyTracks[0].tracks[t].count = i + 1;
    }
    keyTracks[0].tracks[0].keys[i].value = places[i][0];
    keyTracks[0].tracks[1].keys[i].value = places[i][1];
  }
  LineStyle style = readLineStyle(0);
  style.bodyKind = 0;
  style.body = {0, 0, 0, 0, 3000, 3000};
  style.color1 = 0xFF2040E0;
  style.color2 = 0xFFFFFFFF;
  style.dash = 0;
  style.spacing = 930;
  writeLineStyle(0, style);
  ProjectSettings& p = projectSettings;
  p.lineStyleUsed[0] = 1;
  p.routeExists[0] = 1;
  p.currentSlot = 0;
  p.currentPoint[0] = 0;
  p.mainTab = 0;
  p.routePage = 1;  // LineSection
  p.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

// The LineSection page's Style (dashes) and Colour 1 edits are drawn in the view at once: the
// view after the edit equals the view of the saved project opened afresh.
TEST(ScreenShowsProject, TheLineSectionsStyleAndColourAreDrawnAtOnce) {
  Program program("screen-line-section");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Line section.prj";
  writeLineProject(project);
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  unsigned long window = startLastProject(program, "Line section");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, lineSectionPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  const std::vector<uint32_t> before = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, "line_section_before.png");

  // Style: its list opens over the combo; the second item is the first dashed one.
  ASSERT_TRUE(openListAt(window, lineStyleComboX, lineStyleComboY))
      << "the style list never opened";
  screenshot(window, "line_section_style_list.png");
  clickAt(window, lineStyleComboX, lineStyleComboY + 24);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  const std::vector<uint32_t> dashed = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, "line_section_dashed.png");
  EXPECT_GT(differingPixels(before, dashed, 24), 100) << "the line looks as before the new style";

  // Colour 1: green, chosen on the colour wheel's ring (hue 120 degrees clockwise from the
  // top), then Ok.
  clickAt(window, lineColourX, lineColourY);
  ReportedDialog colour;
  ASSERT_TRUE(program.waitForDialog("colour", 0, colour, 60000)) << program.output();
  ASSERT_TRUE(colour.controls.count(160) && colour.controls.count(130));
  const Place wheel = colour.controls.at(160);
  const Place shown = controlBounds(colour);
  const std::vector<uint32_t> unchosen =
      windowPixels(window, shown.x, shown.y, shown.width, shown.height);
  clickAt(window, wheel.x + 70 + 48, wheel.y + 70 + 28);
  ASSERT_TRUE(waitForRegionChange(window, shown.x, shown.y, shown.width, shown.height, unchosen,
                                  reactionTimeoutMs))
      << "the colour dialog did not show the chosen colour";
  screenshot(window, "line_section_colour_chosen.png");
  clickControl(window, colour, 130);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  const std::vector<uint32_t> green = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, "line_section_dashed_green.png");
  EXPECT_GT(differingPixels(dashed, green, 24), 100) << "the line keeps its old colour";

  // Saved, quit, opened again on the same page: the line drawn from scratch.
  const std::vector<unsigned char> written = fileBytes(project);
  clickAt(window, 92 + 14, 682 + 14);
  ASSERT_GT(waitForFileChange(project, written, 120000).size(), 151936u);
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
  window = startLastProject(program, "Line section");
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, lineSectionPageX, objectPagesY);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 90000, 1500));
  const std::vector<uint32_t> reopened = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, "line_section_reopened.png");
  ASSERT_EQ(reopened.size(), green.size());
  EXPECT_LE(differingPixels(green, reopened, 24), 60)
      << "the line after the edits differs from the one drawn afresh: "
      << differenceBox(green, reopened, viewW, 24);
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

}  // namespace
