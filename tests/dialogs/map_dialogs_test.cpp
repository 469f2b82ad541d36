// The map dialogs under Xvfb, driven with xdotool: "Visibility settings" (values, limits, Ok and
// Cancel), "Select your own map" (the name taken from the path, the cache folder's separator,
// the import it starts) and "Adapt the map" (the proposed placement, a dragged rectangle); a
// picture without georeference placed through the adapt dialog shows on the globe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_frame.h"
#include "dialogs/map_adapt_dialog.h"
#include "dialogs/map_own_file_dialog.h"
#include "gui/control_access.h"
#include "gui/event_fetch.h"
#include "gui/file_dialog.h"
#include "gui/gui_window.h"
#include "maps/maps.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/maps/geotiff_fixtures.h"

// Renders the globe with the imported map as additional map 1, looking down on 0/0 and on 75 N
// (in map_dialogs_globe.cpp), and gives the colour at the centre of each view; false without an
// OpenGL context.
bool renderPlacedMap(const std::u16string& name, const std::string& cacheFolder,
                     uint8_t centre[3], uint8_t north[3]);

namespace {

// Per dialog shown, in order: the steps ("click ID", or an xdotool line with WIN).
std::vector<std::vector<std::string>> script;
size_t shown = 0;
std::function<void(ControlList*)> inspect;
std::string shotPrefix;

void drive(ControlList* list) {
  if (inspect) inspect(list);
  if (!shotPrefix.empty()) saveMainWindow(shotPrefix + "_" + std::to_string(shown) + ".png");
  runStepsWhenShown(list, shown < script.size() ? script[shown] : std::vector<std::string>{});
  ++shown;
}

// The toolkit's file dialog is cancelled at once.
std::unique_ptr<UiDriver> fileDialogDriver;
void cancelFileDialog(GuiWindow* dialog) {
  const std::string id = std::to_string(platform::nativeWindowId(dialog->nativeWindow));
  fileDialogDriver = std::make_unique<UiDriver>(
      std::vector<std::string>{"sync " + id, "mousemove --window " + id + " 300 200", "key Escape"}, 60);
}

// The driver step that moves the pointer to (x, y) of the test window.
std::string pointerTo(int x, int y) {
  return "mousemove --window WIN " + std::to_string(x) + " " + std::to_string(y);
}

std::string clearField() {
  std::string s = "key --window WIN End";
  for (int i = 0; i < 40; ++i) s += " BackSpace";
  return s;
}

class MapDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::VisibilitySettings, drive);
    dialogHooks().onDialog(DialogKind::SelectOwnMap, drive);
    dialogHooks().onDialog(DialogKind::AdaptMap, drive);
    dialogHooks().onWindow(DialogKind::FileDialog, cancelFileDialog);
    mapsAdaptMapDialog = [](MapImportBounds* b, int w, int h, int have) {
      return adaptMapDialog(b, w, h, have);
    };
    mapsAskYesNo = [](int, int) { return 0; };
    shown = 0;
    script.clear();
    inspect = nullptr;
    shotPrefix.clear();
    folder = platform::makePrivateTempFolder("map-dialogs");
    const char* value = std::getenv("XDG_DATA_HOME");
    savedData = value ? value : "";
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    projectSettings = ProjectSettings{};
    std::memset(&preferences, 0, sizeof preferences);
    // The adapt dialog's preview reads the generated default maps.
    platform::setSettingsFile(std::string(TLV_BINARY_DIR) + "/app/trelvana.conf");
  }
  void TearDown() override {
    finishCommands();
    fileDialogDriver.reset();
    dialogHooks().onDialog(DialogKind::VisibilitySettings, nullptr);
    dialogHooks().onDialog(DialogKind::SelectOwnMap, nullptr);
    dialogHooks().onDialog(DialogKind::AdaptMap, nullptr);
    dialogHooks().onWindow(DialogKind::FileDialog, nullptr);
    platform::setSettingsFile("");
    if (savedData.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    if (!folder.empty()) platform::removeFolderTree(folder);
  }
  template <typename F>
  int run(std::vector<std::vector<std::string>> s, F call) {
    script = std::move(s);
    shown = 0;
    const int result = runDialogWithin(60000, call);
    if (fileDialogDriver) fileDialogDriver->join();
    return result;
  }
  // A picture without georeference, filled with one colour.
  std::string writePicture(const std::string& name, int width, int height, uint32_t colour) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(mapfix::writeSource(path, width, height, 3, false, nullptr, nullptr, nullptr,
                                    [colour](int, int) { return colour; }));
    return path;
  }
  std::unique_ptr<TestWindow> test;
  std::string folder, savedData;
};

TEST(MapDialogTexts, MapNameAndVisibilityValues) {
  const std::pair<std::u16string, std::u16string> names[] = {
      {u"/maps/Alps.2019.tif", u"Alps"},
      {u"D:\\Maps\\Hiking map.png", u"Hiking map"},
      {u"plain", u"plain"},
      {u"/x/" + std::u16string(40, u'n') + u".png", std::u16string(29, u'n')},
  };
  for (const auto& [path, name] : names) {
    mapNameFromPath(path);
    EXPECT_EQ(std::u16string(mapImportName), name);
  }
  EXPECT_EQ(visibilityValueText(1161, false), u"24.99%");
  EXPECT_EQ(visibilityValueText(3484, false), u"75.01%");
  EXPECT_EQ(visibilityValueText(3484, true), u"--.--%");
}

TEST_F(MapDialogs, VisibilityStepsStopAtTheScaleEndsAndOkStoresBothValues) {
  // Mode "Always visible": the knobs are disabled, yet Ok stores both values.
  projectSettings.extraMapFadeStart[1] = 3484;
  projectSettings.extraMapFadeEnd[1] = 1161;
  bool disabled = false;
  inspect = [&](ControlList* list) { disabled = controlById(list, 117)->flags & Disabled; };
  shotPrefix = "visibility_settings";
  EXPECT_EQ(run({{"click 119", "click 100"}}, [] { return visibilitySettingsDialog(1, 0, 1024, 720); }), 0);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(projectSettings.extraMapFadeMode[1], 0);
  EXPECT_EQ(projectSettings.extraMapFadeStart[1], 3484);
  EXPECT_EQ(projectSettings.extraMapFadeEnd[1], 1161);

  // Fade in, start knob at 0 and end knob at 4645: the outer steps do nothing.
  projectSettings.extraMapFadeMode[2] = 1;
  projectSettings.extraMapFadeStart[2] = 4645;
  projectSettings.extraMapFadeEnd[2] = 0;
  shotPrefix.clear();
  inspect = [&](ControlList* list) { disabled = controlById(list, 117)->flags & Disabled; };
  EXPECT_EQ(run({{"click 118", "click 119", "click 119", "click 122", "click 121", "click 100"}},
                [] { return visibilitySettingsDialog(2, 0, 1024, 720); }),
            0);
  EXPECT_FALSE(disabled);
  EXPECT_EQ(projectSettings.extraMapFadeStart[2], 4645 - 2);
  EXPECT_EQ(projectSettings.extraMapFadeEnd[2], 1);

  // Cancel writes nothing.
  EXPECT_EQ(run({{"click 119", "click 101"}}, [] { return visibilitySettingsDialog(2, 0, 1024, 720); }), 1);
  EXPECT_EQ(projectSettings.extraMapFadeStart[2], 4645 - 2);
}

TEST_F(MapDialogs, CancelledOwnMapDialogKeepsTheImageFolder) {
  platform::u16ToArray(preferences.mapsFolder, platform::utf8ToUtf16(folder + "/old/picture.png"));
  EXPECT_EQ(run({{"click 101"}}, [] { return selectOwnMapDialog(0, 1024, 720); }), 1);
  EXPECT_EQ(std::u16string(preferences.mapsFolder), platform::utf8ToUtf16(folder + "/old/"));
}

// A quit request of the toolkit (a closed display) ends the dialog as Cancel instead of leaving
// its loop spinning on events that never come.
TEST_F(MapDialogs, ToolkitQuitEndsTheOwnMapDialogAsCancel) {
  dialogHooks().onDialog(DialogKind::SelectOwnMap, [](ControlList*) { requestToolkitQuit(); });
  EXPECT_EQ(run({}, [] { return selectOwnMapDialog(0, 1024, 720); }), 1);
  clearToolkitQuit();
}

// A typed image path names the map; Ok adds the separator to the cache folder and imports; the
// picture has no georeference, so the adapt dialog proposes its placement and Ok keeps it. The
// map then shows on the globe over 0/0.
TEST_F(MapDialogs, PictureWithoutGeoreferenceIsPlacedAndShowsOnTheGlobe) {
  const std::string picture = writePicture("Plain.2019.png", 2000, 1000, 0xFF00FF);
  const std::string cache = folder + "/cache";
  platform::u16ToArray(preferences.mapCacheFolder, platform::utf8ToUtf16(cache));
  importAsFlatMap = 0;
  shotPrefix = "own_map_import";
  AdaptRectangle proposed{};
  inspect = [&](ControlList*) {
    if (shown == 1) proposed = adaptCurrentRectangle();
  };
  EXPECT_EQ(run({{"click 103", clearField(), "type --window WIN '" + picture + "'",
                  "key --window WIN Return", "sync WIN", "click 100"},
                 {"sync WIN", "click 100"}},
                [] { return selectOwnMapDialog(0, 1024, 720); }),
            0);
  EXPECT_EQ(std::u16string(mapImportName), u"Plain");
  EXPECT_EQ(std::u16string(preferences.mapCacheFolder), platform::utf8ToUtf16(cache + "/"));
  // Proposed for 2000 x 1000: W -90 N 45 E 90 S -45, at level 0 a 1024 x 512 world.
  EXPECT_NEAR(proposed.x1, 256, 1e-9);
  EXPECT_NEAR(proposed.x2, 768, 1e-9);
  EXPECT_NEAR(proposed.y1, 128, 1e-9);
  EXPECT_NEAR(proposed.y2, 384, 1e-9);
  EXPECT_NEAR(mapImportBounds.west, -90, 1e-9);
  EXPECT_NEAR(mapImportBounds.north, 45, 1e-9);
  EXPECT_NEAR(mapImportBounds.east, 90, 1e-9);
  EXPECT_NEAR(mapImportBounds.south, -45, 1e-9);
  EXPECT_NEAR(mapImportBounds.pixelWidth, 0.09, 1e-12);
  EXPECT_NEAR(mapImportBounds.pixelHeight, -0.09, 1e-12);

  uint8_t centre[3] = {}, north[3] = {};
  if (!renderPlacedMap(u"Plain", cache + "/", centre, north)) GTEST_SKIP() << "no OpenGL context";
  EXPECT_TRUE(centre[0] > 200 && centre[1] < 60 && centre[2] > 200)
      << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
  EXPECT_FALSE(north[0] > 200 && north[1] < 60 && north[2] > 200);
}

// Dragging the whole rectangle 100 preview pixels east moves the placement by 100 x 360 / 1024
// degrees at level 0; dragging its left edge far west stops at the world's edge.
TEST_F(MapDialogs, DraggedRectangleMovesThePlacementAndStopsAtTheWorldEdge) {
  importImageWidth = 2000;
  importImageHeight = 1000;
  MapImportBounds bounds{};
  // The proposed rectangle's centre is world pixel (512, 256); after the move its left edge is
  // at 356. The steps are made once the preview's place is known.
  dialogHooks().onDialog(DialogKind::AdaptMap, [](ControlList* list) {
    Control* p = controlById(list, 107);
    const int cx = p->x + 512, cy = p->y + 256;
    script = {{pointerTo(cx, cy), "mousedown 1", "sync WIN", pointerTo(cx + 50, cy), "sync WIN",
               pointerTo(cx + 100, cy), "sync WIN", "mouseup 1", "sync WIN",
               pointerTo(p->x + 356, cy), "mousedown 1", "sync WIN", pointerTo(p->x + 100, cy),
               "sync WIN", pointerTo(1, cy),
               "sync WIN", "mouseup 1", "sync WIN", "click 100"}};
    shotPrefix = "adapt_map";
    drive(list);
  });
  EXPECT_EQ(runDialogWithin(30000, [&] { return adaptMapDialog(&bounds, 1024, 720, 0); }), 0);
  // Moved east by 100 pixels (35.15625 degrees); then the left edge dragged past the world's edge.
  EXPECT_NEAR(bounds.east, 90 + 100 * 360.0 / 1024, 1e-6);
  EXPECT_NEAR(bounds.west, -180, 1e-6);
  EXPECT_NEAR(bounds.north, 45, 1e-6);
  EXPECT_NEAR(bounds.pixelWidth, (bounds.east - bounds.west) / 2000, 1e-12);
}

// With Ctrl held a dragged corner keeps the rectangle's proportions: the pointer's vertical
// movement is ignored and the height follows the width. The Ctrl press reaches the program
// only through the state of the pointer events.
TEST_F(MapDialogs, CornerDraggedWithCtrlHeldKeepsTheProportions) {
  importImageWidth = 2000;
  importImageHeight = 1000;
  MapImportBounds bounds{};
  // The proposed rectangle is world pixels (256, 128)-(768, 384) at level 0 (1024 x 512 world),
  // twice as wide as high. Its top-left corner goes 60 right and 40 up with Ctrl held.
  dialogHooks().onDialog(DialogKind::AdaptMap, [](ControlList* list) {
    Control* p = controlById(list, 107);
    const int cx = p->x + 256, cy = p->y + 128;
    script = {{"keydown ctrl", pointerTo(cx, cy), "mousedown 1", "sync WIN",
               pointerTo(cx + 30, cy - 20), "sync WIN", pointerTo(cx + 60, cy - 40), "sync WIN",
               "mouseup 1", "keyup ctrl",
               "sync WIN", "click 100"}};
    shotPrefix = "adapt_map_ctrl";
    drive(list);
  });
  EXPECT_EQ(runDialogWithin(30000, [&] { return adaptMapDialog(&bounds, 1024, 720, 0); }), 0);
  // x1 = 316, y1 = 128 + 60 / 2 = 158: still twice as wide (452) as high (226).
  EXPECT_NEAR(bounds.west, 316 * 360.0 / 1024 - 180, 1e-6);
  EXPECT_NEAR(bounds.north, 90 - 158 * 180.0 / 512, 1e-6);
  EXPECT_NEAR(bounds.east, 90, 1e-6);
  EXPECT_NEAR(bounds.south, -45, 1e-6);
}

// A typed edge moves the rectangle; zooming in keeps the placement; Ok hands back the typed
// west edge and the given others (haveBounds 1 keeps them as they came).
TEST_F(MapDialogs, TypedEdgeAndZoomKeepThePlacement) {
  importImageWidth = 1000;
  importImageHeight = 1000;
  MapImportBounds bounds{-10, 60, 30, 35, 0, 0};
  dialogHooks().onDialog(DialogKind::AdaptMap, [](ControlList* list) {
    script = {{"click 103", clearField(), "type --window WIN '120 W'", "key --window WIN Return",
               "sync WIN", "click 108", "sync WIN", "click 108", "sync WIN", "click 100"}};
    shown = 0;
    drive(list);
  });
  EXPECT_EQ(runDialogWithin(30000, [&] { return adaptMapDialog(&bounds, 1024, 720, 1); }), 0);
  EXPECT_NEAR(bounds.west, -120, 1e-6);
  EXPECT_NEAR(bounds.east, 30, 1e-6);
  EXPECT_NEAR(bounds.north, 60, 1e-6);
  EXPECT_NEAR(bounds.south, 35, 1e-6);
  EXPECT_NEAR(bounds.pixelWidth, 150.0 / 1000, 1e-9);
  EXPECT_NEAR(bounds.pixelHeight, -25.0 / 1000, 1e-9);
}

TEST(AdaptMapGeometry, GrabbedPartsAndDragLimits) {
  const AdaptRectangle r{100, 50, 300, 150};
  struct Case {
    double u, v;
    int part;
  } cases[] = {{100, 50, 1}, {101, 150, 2}, {98, 90, 3}, {300, 50, 4}, {302, 152, 5},
               {299, 500, 6}, {200, 50, 7}, {10, 149, 8}, {200, 100, 9}, {400, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(adaptGrabbedPart(r, c.u, c.v), c.part) << c.u << "," << c.v;
  // The left edge dragged past the right one stops one pixel before it.
  AdaptRectangle d = adaptDragged(r, 3, 500, 0, 1024, 512);
  EXPECT_DOUBLE_EQ(d.x1, 299);
  // The whole rectangle pushed past the world keeps its size.
  d = adaptDragged(r, 9, 900, -80, 1024, 512);
  EXPECT_DOUBLE_EQ(d.x2, 1024);
  EXPECT_DOUBLE_EQ(d.x2 - d.x1, 200);
  EXPECT_DOUBLE_EQ(d.y1, 0);
  // A corner is held inside the world.
  d = adaptDragged(r, 5, 5000, 5000, 1024, 512);
  EXPECT_DOUBLE_EQ(d.x2, 1024);
  EXPECT_DOUBLE_EQ(d.y2, 512);
  // With Ctrl a corner follows dx alone along the start rectangle's diagonal (k = 100 / 200);
  // edges and the whole rectangle move as without it.
  struct Proportional {
    int part;
    double x1, y1, x2, y2;
  } corners[] = {{1, 140, 70, 300, 150},  {2, 140, 50, 300, 130}, {4, 100, 30, 340, 150},
                 {5, 100, 50, 340, 170},  {3, 140, 50, 300, 150}, {8, 100, 50, 300, 160},
                 {9, 140, 60, 340, 160}};
  for (const Proportional& c : corners) {
    d = adaptDragged(r, c.part, 40, 10, 1024, 512, true);
    EXPECT_DOUBLE_EQ(d.x1, c.x1) << c.part;
    EXPECT_DOUBLE_EQ(d.y1, c.y1) << c.part;
    EXPECT_DOUBLE_EQ(d.x2, c.x2) << c.part;
    EXPECT_DOUBLE_EQ(d.y2, c.y2) << c.part;
  }
  // A proportional corner is still held inside the world and never turned inside out.
  d = adaptDragged(r, 5, 5000, 0, 1024, 512, true);
  EXPECT_DOUBLE_EQ(d.x2, 1024);
  EXPECT_DOUBLE_EQ(d.y2, 512);
  d = adaptDragged(r, 1, 400, 0, 1024, 512, true);
  EXPECT_DOUBLE_EQ(d.x1, 299);
  EXPECT_DOUBLE_EQ(d.y1, 149);
  // Bounds and rectangle convert both ways at every level.
  MapImportBounds b{-10, 60, 30, 35, 0, 0};
  for (int level : {0, 3, 8}) {
    MapImportBounds back{};
    adaptBoundsOf(adaptRectangleOf(b, level), level, back);
    EXPECT_NEAR(back.west, -10, 1e-9);
    EXPECT_NEAR(back.south, 35, 1e-9);
  }
}

TEST(AdaptMapAlpha, AlphaEdgeFadesFromTheEdges) {
  ASSERT_TRUE(allocateImportImage(1000, 500));
  importImageBits = 32;
  std::memset(importImageAlpha, 200, 1000 * 500);
  auto alphaAt = [](int x, int y) { return importImage[(static_cast<size_t>(y) * 1000 + x) * 4 + 3]; };
  applyAdaptAlphaEdge(true, 0);   // area 0 changes nothing
  EXPECT_EQ(alphaAt(0, 250), 200);
  applyAdaptAlphaEdge(true, 100);  // fades over 250 pixels
  EXPECT_EQ(alphaAt(0, 250), 0);
  EXPECT_EQ(alphaAt(125, 250), 100);
  EXPECT_EQ(alphaAt(500, 249), 200 * 249 / 250);  // half the height: nowhere fully kept
  EXPECT_EQ(alphaAt(999, 250), 200 * 1 / 250);
  EXPECT_EQ(alphaAt(500, 0), 0);
  applyAdaptAlphaEdge(false, 100);
  EXPECT_EQ(alphaAt(0, 250), 200);
  freeImportImage();
}

}  // namespace
