// The "Waypoints optimise" dialog under Xvfb, driven with xdotool: the point count it offers and
// how it holds a typed count, the toggles stored at once (also on Cancel), the stop times and
// their step limits; and one GPS file of every supported format imported through the dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dialog_frame.h"
#include "dialogs/gps_import_dialog.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "routes/gps_import.h"
#include "routes/gps_route_import.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/routes/route_test_support.h"

using namespace routetest;

namespace {

// Steps once the dialog shows: "click ID", or an xdotool line with WIN for the window.
std::vector<std::string> steps;
std::u16string shownField;
std::vector<int32_t> disabledIds;
std::string shotName;

// Looks at the dialog as it is shown, before the steps run (null: nothing).
void (*inspectShown)(ControlList* list) = nullptr;

void onShown(ControlList* list) {
  if (inspectShown) inspectShown(list);
  Control* field = controlById(list, 102);
  shownField = field && field->text ? std::u16string(field->text) : u"";
  disabledIds.clear();
  for (int32_t id = 106; id <= 114; ++id) {
    Control* c = controlById(list, id);
    if (c && (c->flags & Disabled)) disabledIds.push_back(id);
  }
  if (!shotName.empty()) saveMainWindow(shotName);
  runStepsWhenShown(list, steps);
}

void setCounts(int32_t points, int32_t stages) {
  gpsPointCount = points;
  gpsStageCount = stages;
}

class GpsImportDialog : public RouteProject {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    RouteProject::SetUp();
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::GpsImport, onShown);
    shotName.clear();
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::GpsImport, nullptr);
    gpsImportDialogHook = [](int32_t, int32_t) { return 0; };
    gpsPointCount = 0;
    gpsStageCount = 0;
    if (test) RouteProject::TearDown();
  }
  int run(std::vector<std::string> s) {
    steps = std::move(s);
    return runDialogWithin(15000, [] { return gpsImportDialog(1024, 720); });
  }
  int32_t option(int i) const { return preferences.gpsImportOptions[i]; }
  std::unique_ptr<TestWindow> test;
};

const std::string clearField =
    "key --window WIN End BackSpace BackSpace BackSpace BackSpace BackSpace";

TEST_F(GpsImportDialog, OffersAtMostAHundredPointsAndHoldsATypedCountToTheTrack) {
  struct Case {
    int32_t points;
    std::string typed;  // empty: Ok at once
    std::u16string offered, result;
  };
  const Case cases[] = {
      {150, "", u"100", u"100"},
      {60, "", u"60", u"60"},
      {150, "3000", u"100", u"150"},   // 3000 -> 2500 -> the 150 points read
      {4000, "3000", u"100", u"2500"},
      {150, "7", u"100", u"7"},        // a small count is taken as typed
  };
  for (const Case& c : cases) {
    setCounts(c.points, 1);
    std::vector<std::string> s;
    if (!c.typed.empty())
      s = {"click 102", clearField, "type --window WIN " + c.typed, "key --window WIN Return",
           "sync WIN"};
    s.push_back("click 100");
    shotName = c.points == 150 && c.typed.empty() ? "gps_import_dialog.png" : "";
    EXPECT_EQ(run(s), 0) << c.points << " " << c.typed;
    EXPECT_EQ(shownField, c.offered) << c.points;
    EXPECT_EQ(gpsOptimiseText, c.result) << c.points << " " << c.typed;
  }
}

TEST_F(GpsImportDialog, TogglesAreStoredAtOnceAndCancelKeepsThem) {
  setCounts(20, 2);
  const int32_t before[8] = {1, 1, 0, 25, 25, 25, 0, 1};
  std::memcpy(preferences.gpsImportOptions, before, sizeof before);
  EXPECT_EQ(run({"click 103", "click 104", "click 105", "click 116", "click 101"}), 1);
  EXPECT_EQ(option(0), 0);   // line Angular
  EXPECT_EQ(option(1), 0);   // one stage
  EXPECT_EQ(option(2), 1);   // stage points Round
  EXPECT_EQ(option(7), 0);   // ignore texts
  EXPECT_EQ(run({"click 104", "click 100"}), 0);
  EXPECT_EQ(option(1), 1);
}

// The picture well at the left of a two-caption toggle (columns 5 to 32), as drawn in the window.
std::vector<uint32_t> toggleWell(ControlList* list, int32_t id) {
  std::vector<uint32_t> well;
  const Control* c = controlById(list, id);
  if (!c || !mainWindow) return well;
  for (int32_t y = c->y + 2; y < c->y + c->height - 2; ++y)
    for (int32_t x = c->x + 7; x < c->x + 31; ++x)
      well.push_back(mainWindow->pixels[size_t(y) * size_t(mainWindow->stride) + size_t(x)] & 0xFFFFFF);
  return well;
}
std::vector<uint32_t> wellOn, wellOff;

TEST_F(GpsImportDialog, TogglesShowTheirStateInTheirWells) {
  setCounts(20, 2);
  const int32_t options[8] = {1, 0, 0, 25, 25, 25, 0, 1};   // line Round (on), one stage (off)
  std::memcpy(preferences.gpsImportOptions, options, sizeof options);
  inspectShown = [](ControlList* list) {
    wellOn = toggleWell(list, 103);
    wellOff = toggleWell(list, 104);
  };
  shotName = "gps_import_toggles.png";
  EXPECT_EQ(run({"click 101"}), 1);
  inspectShown = nullptr;
  ASSERT_FALSE(wellOn.empty());
  ASSERT_EQ(wellOn.size(), wellOff.size());
  // Each well holds a picture (not one flat colour), and on and off show different ones.
  for (const std::vector<uint32_t>* well : {&wellOn, &wellOff}) {
    size_t marked = 0;
    for (uint32_t p : *well) marked += p != well->front();
    EXPECT_GT(marked, well->size() / 20) << (well == &wellOn ? "on" : "off") << " well is empty";
  }
  size_t differing = 0;
  for (size_t i = 0; i < wellOn.size(); ++i) differing += wellOn[i] != wellOff[i];
  EXPECT_GT(differing, wellOn.size() / 20) << "on and off look the same";
}

TEST_F(GpsImportDialog, StopTimesStartAtOneSecondAndStepWithinTheirRange) {
  setCounts(20, 1);
  // Never set: one second of frames; switched off, the knobs and steps are disabled.
  EXPECT_EQ(run({"click 107", "click 100"}), 0);
  EXPECT_EQ(option(3), 25);
  EXPECT_EQ(option(4), 25);
  EXPECT_EQ(option(5), 25);
  EXPECT_EQ(disabledIds.size(), 9u);

  // Switched on, the steps stop at 0 and 15000.
  preferences.gpsImportOptions[6] = 1;
  preferences.gpsImportOptions[3] = 0;
  preferences.gpsImportOptions[4] = 7;
  preferences.gpsImportOptions[5] = 15000;
  EXPECT_EQ(run({"click 108", "click 110", "click 110", "click 111", "click 113", "click 100"}), 0);
  EXPECT_TRUE(disabledIds.empty());
  EXPECT_EQ(option(3), 0);
  EXPECT_EQ(option(4), 8);
  EXPECT_EQ(option(5), 15000);

  // Switching them off and on again resets all three to one second (30 at 30 fps).
  projectSettings.frameRate = 30.0;
  shotName = "gps_import_dialog_stop_times.png";
  EXPECT_EQ(run({"click 115", "click 115", "click 100"}), 0);
  EXPECT_EQ(option(6), 1);
  EXPECT_EQ(option(3), 30);
  EXPECT_EQ(option(4), 30);
  EXPECT_EQ(option(5), 30);
}

TEST(GpsImportDialogTexts, OptimiseTextLimits) {
  EXPECT_EQ(gpsOptimiseDefault(150), 100);
  EXPECT_EQ(gpsOptimiseDefault(100), 100);
  EXPECT_EQ(gpsOptimiseDefault(99), 99);
  char16_t text[6] = u"abc";
  EXPECT_FALSE(limitGpsOptimiseText(text, 10));   // nothing raises a non-numeric text
  EXPECT_EQ(std::u16string(text), u"abc");
  char16_t big[6] = u"99999";
  EXPECT_TRUE(limitGpsOptimiseText(big, 3000));
  EXPECT_EQ(std::u16string(big), u"2500");
}

// One file of every format the import reads, through the import command with the dialog
// answered by a click on Ok: a new route with a stage per track segment.
TEST_F(GpsImportDialog, EveryFormatImportsThroughTheDialogIntoANewRoute) {
  struct Case {
    const char* file;
    int points, stages;
  };
  const Case cases[] = {
      {"garmin_gpx11_two_segments.gpx", 5, 2}, {"garmin_activity_two_laps.tcx", 3, 1},
      {"training_center_course.crs", 3, 1},    {"gps_receiver.log", 4, 1},
      {"plain_points.txt", 3, 1},              {"garmin_pcx5.trk", 4, 1},
      {"points.tk", 3, 1},                     {"top50_overlay.ovl", 2, 1},
      {"g7towin.g7t", 3, 1},                   {"google_earth_paths.kml", 5, 2},
  };
  static std::u16string chosen;
  modelHooks.fileDialog = [](int32_t, std::u16string& path, int32_t) {
    path = chosen;
    return 1;
  };
  gpsImportDialogHook = gpsImportDialog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    deleteAllRoutes();
    resetProjectDefaults();
    chosen = platform::utf8ToUtf16(std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/" + c.file);
    gpsOptimiseText = u"";
    // Keep every point: type the track's own count.
    steps = {"click 102", clearField, "type --window WIN 2500", "key --window WIN Return",
             "sync WIN", "click 100"};
    EXPECT_EQ(runDialogWithin(15000, [] { return gpsImportCommand(1024, 720); }), 0);
    EXPECT_EQ(gpsOptimiseText, platform::utf8ToUtf16(std::to_string(c.points)));
    EXPECT_EQ(slotPointCount(0), c.points);
    EXPECT_EQ(projectSettings.routeStages.stageCount[0], c.stages);
    EXPECT_EQ(gpsPoints, nullptr);
  }
  // Cancel imports nothing and leaves the history as it was.
  deleteAllRoutes();
  resetProjectDefaults();
  pushUndo(kUndoClearHistory);
  chosen = platform::utf8ToUtf16(std::string(TLV_SOURCE_DIR) +
                                 "/tests/fixtures/gps/garmin_gpx11_two_segments.gpx");
  steps = {"click 101"};
  EXPECT_EQ(gpsImportCommand(1024, 720), -1);
  finishCommands();
  EXPECT_EQ(slotPointCount(0), 0);
  EXPECT_EQ(undoCount, 0);
}

}  // namespace
