// The Route and Tools tab pages drawn into a main window in memory: what each page shows and
// greys for the current point and line style, its value labels, its notices, the indices from a
// file checked before use, and a picture of every page state for review.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "animation/route_timing.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/line_styles.h"
#include "model/route_slots.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Builds route 0 in global tables, has the pages drawn from it and reads the result back from the
// window. show() writes the tab and page into projectSettings and repaints; after that the tests
// look at control flags, values, positions and pixels. A changed point or setting is seen only
// after another repaint. Points and key counts are globals and not members, so TearDown frees the
// points and zeroes their count before the window closes.
class RouteToolsPages : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the one of the base class, so the base's setup runs only because
    // it is called here by name; the page builders are then registered once for the whole suite.
    MainWindowFixture::SetUpTestSuite();
    registerRouteToolsPages();
  }
  void TearDown() override {
    for (int32_t i = 0; i < kMaxPoints; ++i) {
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    keyTracks[0].tracks[0].count = 0;
    MainWindowFixture::TearDown();
  }

  // Adds a point to route 0 and makes it current; its section starts a line in slot 0.
  Waypoint& addPoint(int16_t stopover) {
    // The old count is the index of the new point: on an empty route n is 0 and the count becomes
    // 1. The table holds pointers, so a reference returned earlier stays valid when more points
    // are added.
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    Waypoint& w = *waypoints[0][n];
    w.stopover = stopover;
    w.lineMode = 1;
    w.lineStyleSlot = 0;
    w.lineSize = 15;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
    projectSettings.lineStyleUsed[0] = 1;
    return w;
  }

  void show(int16_t tab, int32_t page) {
    // With easy-assist mode on, the main tabs are not shown, so it is cleared before a tab is
    // chosen. Tabs other than TabRoute all land in toolsPage.
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = tab;
    if (tab == TabRoute)
      projectSettings.routePage = int16_t(page);
    else
      projectSettings.toolsPage = page;
    repaint();
  }

  std::vector<uint32_t> area(const Control& c) const {
    std::vector<uint32_t> out;
    for (int32_t y = c.y; y < c.y + c.height; ++y)
      for (int32_t x = c.x; x < c.x + c.width; ++x) out.push_back(pixel(x, y));
    return out;
  }

  // Whether value label `id` shows `text`: drawing the text anew leaves its pixels unchanged.
  bool labelShows(ControlId id, const char16_t* text) {
    // The pixels are copied first because drawValueLabel paints over them. After a mismatch the
    // label keeps the new text, so a second check of the same label needs a repaint before it.
    const std::vector<uint32_t> before = area(control(id));
    drawValueLabel(id, text);
    return before == area(control(id));
  }

  bool disabled(ControlId id) const { return control(id).flags & Disabled; }
};

TEST_F(RouteToolsPages, EveryPageStateIsDrawnForReview) {
  const auto shot = [&](const std::string& name) { savePng("route_tools_" + name); };
  show(TabRoute, PageWaypoint);
  shot("waypoint_empty_route");
  show(TabRoute, PageLineSection);
  shot("linesection_empty_route");
  Waypoint& first = addPoint(1);
  first.accelerationPercent = 37;
  first.stopFrames = 250;
  addPoint(0);
  show(TabRoute, PageWaypoint);
  shot("waypoint_supporting_point");
  show(TabRoute, PageLineSection);
  shot("linesection_supporting_point");
  projectSettings.currentPoint[0] = 0;
  show(TabRoute, PageWaypoint);
  shot("waypoint_stopover_point");
  first.lineStyleSmart = 1;
  show(TabRoute, PageLineSection);
  shot("linesection_smart");
  first.lineStyleSmart = 0;
  for (int16_t kind = 0; kind < 3; ++kind) {
    projectSettings.lineStyleBodyKind[0] = kind;
    projectSettings.lineStyleDash[0] = 2;
    show(TabRoute, PageLineSection);
    shot("linesection_expert_kind" + std::to_string(kind));
  }
  show(TabRoute, PageLineGlobal);
  shot("lineglobal");
  show(TabTools, PageInvertRoute);
  shot("tools_invert");
  show(TabTools, PageCopyShiftRoute);
  shot("tools_copyshift");
  EXPECT_TRUE(shown(ctl::CopyShiftStartButton));
}

// The Tools take-along switches are Off/On switches as every other of the panel: each of their
// six faces is the face of the animation switch 518 (same size, captions and state lamp).
TEST_F(RouteToolsPages, TakeAlongSwitchesShowTheStateLampOfEveryOffOnSwitch) {
  const Control& reference = control(ctl::StopObjectAnimationSwitch);
  const size_t bytes = size_t(reference.width) * size_t(reference.height) * 3;
  for (ControlId id : {783, 784, 785}) {
    const Control& c = control(id);
    // Sizes are asserted before the faces are compared: bytes comes from the reference switch,
    // three per pixel, and memcmp would read past the end of a smaller face.
    ASSERT_EQ(c.width, reference.width);
    ASSERT_EQ(c.height, reference.height);
    const uint8_t* faces[6] = {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn, c.hoverOn, c.pressedOn};
    const uint8_t* expected[6] = {reference.normalOff, reference.hoverOff, reference.pressedOff,
                                  reference.normalOn, reference.hoverOn, reference.pressedOn};
    for (int k = 0; k < 6; ++k) {
      ASSERT_NE(faces[k], nullptr) << id;
      EXPECT_EQ(std::memcmp(faces[k], expected[k], bytes), 0) << id << " face " << k;
    }
  }
}

TEST_F(RouteToolsPages, NoticesStandWhereTheyBelong) {
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(shown(ctl::CreateStartPoint));
  EXPECT_EQ(control(ctl::CreateStartPoint).x, 688);
  EXPECT_EQ(control(ctl::CreateStartPoint).y, 160);
  EXPECT_FALSE(shown(ctl::LineSmartModeOption));
  EXPECT_FALSE(shown(ctl::LineExpertModeOption));
  show(TabRoute, PageWaypoint);
  EXPECT_EQ(control(ctl::CreateStartPoint).x, 688);
  EXPECT_EQ(control(ctl::CreateStartPoint).y, 300);
  EXPECT_TRUE(disabled(7008));
  EXPECT_TRUE(disabled(7009));
  EXPECT_TRUE(disabled(7003));
  EXPECT_TRUE(shown(ctl::GpsImportButton));
  addPoint(0);
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(shown(ctl::ConvertSupportPoint));
  EXPECT_FALSE(shown(ctl::LineLookCombo));
  show(TabRoute, PageWaypoint);
  EXPECT_TRUE(shown(ctl::ConvertSupportPoint));
  EXPECT_FALSE(shown(ctl::WaypointPauseKnob)) << "no pause at a supporting point";
  EXPECT_FALSE(disabled(7009));
}

TEST_F(RouteToolsPages, ValueLabelsUseTheirFormats) {
  Waypoint& w = addPoint(1);
  w.accelerationPercent = 0;
  w.brakingPercent = 37;
  // 250 frames at the 25 frames per second set below make 10 seconds, shown as 000:10.00.
  w.stopFrames = 250;
  projectSettings.frameRate = 25.0;
  show(TabRoute, PageWaypoint);
  EXPECT_TRUE(labelShows(1992, u"Off"));
  EXPECT_TRUE(labelShows(1995, u"37%"));
  EXPECT_TRUE(labelShows(1504, u"000:10.00"));
  // A near miss has to fail, which shows that the pixel comparison tells one digit from another.
  // It leaves 000:10.01 painted on the label; the knob check that follows reads the stored value
  // and not pixels.
  EXPECT_FALSE(labelShows(1504, u"000:10.01"));
  EXPECT_EQ(knobValueOf(mainControls, ctl::WaypointPauseKnob), 250);

  // Smart mode shows the section's own lineSize in tenths of a percent: the 15 from addPoint reads
  // 1.50%.
  w.lineStyleSmart = 1;
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(labelShows(3509, u"1.50%"));
  w.lineStyleSmart = 0;
  projectSettings.lineStyleBodyKind[0] = 1;
  // Width is stored in hundredths of a percent and spacing in tenths: 5000 gives 50.00% and 250
  // gives 25.00%.
  projectSettings.lineStyleObject1[0].width = 5000;
  projectSettings.lineStyleSpacing[0] = 250;
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(labelShows(3608, u"50.00%"));
  EXPECT_TRUE(labelShows(3506, u"25.00%"));
  // A width above 32,767 is shown from its 16 unsigned bits.
  projectSettings.lineStyleObject1[0].width = int16_t(uint16_t(40000));
  // 40000 in 16 signed bits is -25536; both the label and the knob must read it as 40000 again,
  // which is 400.00%.
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(labelShows(3608, u"400.00%"));
  EXPECT_EQ(knobValueOf(mainControls, ctl::LineBodyWidthKnob), 40000);

  projectSettings.lineFadeoffLength = 20;
  projectSettings.lineProgressionFlags = 1;
  show(TabRoute, PageLineGlobal);
  EXPECT_TRUE(labelShows(1359, u"20%"));
}

TEST_F(RouteToolsPages, LineSectionGreysWhatTheLineDoesNotUse) {
  Waypoint& w = addPoint(1);
  w.lineStyleSmart = 0;
  projectSettings.lineStyleBodyKind[0] = 0;
  projectSettings.lineStyleDash[0] = 0;
  show(TabRoute, PageLineSection);
  for (ControlId id : {2505, 2506, 2507, 2503}) EXPECT_TRUE(disabled(id)) << id;
  for (ControlId id : {2502, 2504, 2606, 2608}) EXPECT_FALSE(disabled(id)) << id;
  EXPECT_TRUE(labelShows(3506, u"---"));
  EXPECT_TRUE(shown(ctl::LineBodyProfileCombo));
  EXPECT_FALSE(shown(ctl::LineObjectCombo));
  projectSettings.lineStyleDash[0] = 2;
  show(TabRoute, PageLineSection);
  for (ControlId id : {2505, 2506, 2507, 2503}) EXPECT_FALSE(disabled(id)) << id;

  // A section without its own line greys every detail but keeps showing the slot's values.
  w.lineMode = 2;
  show(TabRoute, PageLineSection);
  for (ControlId id : {2502, 2503, 2504, 2505, 2603, 2606, 2608, 2609, 2611, 2614})
    EXPECT_TRUE(disabled(id)) << id;
  for (ControlId id : {2500, 2508, 2509}) EXPECT_FALSE(disabled(id)) << id;
  EXPECT_TRUE(labelShows(3608, u"---"));
  EXPECT_TRUE(labelShows(3610, u"---"));
  EXPECT_EQ(selectedValueOf(mainControls, ctl::LinePatternCombo), 2);

  projectSettings.lineStyleBodyKind[0] = 2;
  projectSettings.lineStyleEditedObject[0] = 1;
  // Back to a line of its own, since lineMode 2 would grey 2503 as well. Body kind 2 greys 2504,
  // although kind 0 leaves it enabled.
  w.lineMode = 1;
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(shown(ctl::LineObject1Option));
  EXPECT_EQ(control(ctl::LineObject2Option).value, 1);
  EXPECT_FALSE(disabled(2503));
  EXPECT_TRUE(disabled(2504));
}

TEST_F(RouteToolsPages, CourseLineSwitchesTheFadeoffOff) {
  projectSettings.lineProgressionFlags = 3;
  projectSettings.lineFadeoffOn = 2;
  // Cleared so that the 1 seen afterwards can only come from drawing the page, which here writes
  // to the project: with flags 3 it resets lineFadeoffOn from 2 to 0.
  projectModified = 0;
  show(TabRoute, PageLineGlobal);
  EXPECT_EQ(projectSettings.lineFadeoffOn, 0);
  EXPECT_EQ(projectModified, 1) << "the cleared fade-off is saved with the project";
  // The second draw finds lineFadeoffOn at 0 already and must leave the flag alone, or just
  // looking at the page would mark the project as changed each time.
  projectModified = 0;
  show(TabRoute, PageLineGlobal);
  EXPECT_EQ(projectModified, 0) << "nothing left to clear";
  for (ControlId id : {366, 367, 368, 369}) EXPECT_TRUE(disabled(id)) << id;
  for (ControlId id : {365, 364, 373, 374}) EXPECT_FALSE(disabled(id)) << id;
  // With flags 1 instead of 3 the two groups swap: 367 to 369 become usable, 364 and 365 are
  // greyed. With flags 0, further down, controls of both groups are greyed and 363 stays usable.
  projectSettings.lineProgressionFlags = 1;
  projectSettings.lineFadeoffOn = 1;
  show(TabRoute, PageLineGlobal);
  for (ControlId id : {367, 368, 369}) EXPECT_FALSE(disabled(id)) << id;
  EXPECT_TRUE(disabled(364));
  EXPECT_TRUE(disabled(365));
  projectSettings.lineProgressionFlags = 0;
  show(TabRoute, PageLineGlobal);
  for (ControlId id : {373, 366, 367}) EXPECT_TRUE(disabled(id)) << id;
  EXPECT_FALSE(disabled(363));
}

TEST_F(RouteToolsPages, WaypointSwitchesFollowThePointAndTheRoute) {
  Waypoint& first = addPoint(1);
  first.angular = 1;
  addPoint(1);
  projectSettings.currentPoint[0] = 0;
  projectSettings.newWaypointStopover = 1;
  projectSettings.newWaypointAngular = 0;
  show(TabRoute, PageWaypoint);
  EXPECT_TRUE(disabled(216)) << "the first point is always a stopover point";
  for (ControlId id : {214, 225, 227}) EXPECT_FALSE(disabled(id)) << id;
  // The switch shows the opposite of the stored flag: angular 1 gives value 0, and
  // newWaypointAngular 0 gives value 1 on the switch for the next point.
  EXPECT_EQ(control(ctl::PointLineCornerSwitch).value, 0) << "angular";
  EXPECT_EQ(control(ctl::NextPointLineCornerSwitch).value, 1) << "round";
  EXPECT_EQ(control(ctl::NextPointStopoverSwitch).value, 1);
  EXPECT_EQ(control(ctl::PointStopoverSwitch).y, panelY + 365);
  projectSettings.currentPoint[0] = 1;
  show(TabRoute, PageWaypoint);
  EXPECT_FALSE(disabled(216));
  // Both points stay in the table; clearing routeExists alone must grey the four switches, so the
  // flag decides and not the point count.
  projectSettings.routeExists[0] = 0;
  show(TabRoute, PageWaypoint);
  for (ControlId id : {214, 216, 225, 227}) EXPECT_TRUE(disabled(id)) << id;
}

TEST_F(RouteToolsPages, IndicesFromAFileAreCheckedBeforeUse) {
  Waypoint& w = addPoint(1);
  RouteStages& st = projectSettings.routeStages;
  st.stageCount[0] = 3;
  st.stageCurrent[0] = 1;
  show(TabRoute, PageWaypoint);
  EXPECT_EQ(control(ctl::StageCombo).rows, 3);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::StageCombo), 1);
  // Counts and indices past their tables, as a damaged file could hold them.
  st.stageCount[0] = 500;
  // The count of 500 is cut to 200 rows and the current stage to the last of them: 450 becomes
  // 199.
  st.stageCurrent[0] = 450;
  w.lineStyleSlot = 999;
  w.lineStylePreset = 77;
  show(TabRoute, PageWaypoint);
  EXPECT_EQ(control(ctl::StageCombo).rows, 200);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::StageCombo), 199);
  for (int16_t smart = 0; smart < 2; ++smart) {
    w.lineStyleSmart = uint8_t(smart);
    show(TabRoute, PageLineSection);
    EXPECT_TRUE(disabled(2502)) << smart;
  }
  EXPECT_EQ(selectedValueOf(mainControls, ctl::LineShapeCombo), 0);
  // The stage fields are global and TearDown of this class leaves them alone, so one valid stage
  // is put back here; the damaged point itself is freed there.
  st.stageCount[0] = 1;
  st.stageCurrent[0] = 0;
}

TEST_F(RouteToolsPages, OverviewMapShowsTheRoutePointBesideEveryPage) {
  addPoint(1);
  // addPoint raises the count of track 0 only, so track 1 gets the same count here. With both key
  // values 0 the route point covers window pixel 503, 552 in pure red.
  keyTracks[0].tracks[1].count = keyTracks[0].tracks[0].count;
  keyTracks[0].tracks[0].keys[0].value = 0.0;
  keyTracks[0].tracks[1].keys[0].value = 0.0;
  projectSettings.displayToggles[0] = 1;
  projectSettings.flatMapMode = 0;
  for (int32_t page = 0; page < 3; ++page) {
    show(TabRoute, page);
    EXPECT_EQ(pixel(503, 552), 0xFF0000u) << page;
  }
  show(TabTools, PageCopyShiftRoute);
  EXPECT_EQ(pixel(503, 552), 0xFF0000u);
  // TearDown resets track 0 only, so track 1 is emptied here to keep its key count from reaching
  // the next test.
  keyTracks[0].tracks[1].count = 0;
}

TEST_F(RouteToolsPages, ToolsPagesKeepTheirChoicesAcrossPagesAndShowNothingForAnUnknownPage) {
  show(TabTools, PageInvertRoute);
  EXPECT_TRUE(shown(ctl::InvertRouteButton));
  EXPECT_TRUE(shown(ctl::InvertRouteModeCombo));
  EXPECT_FALSE(shown(ctl::CopyShiftStartButton));
  show(TabTools, PageCopyShiftRoute);
  for (ControlId id : {780, 781, 782, 783, 784, 785, 787}) EXPECT_TRUE(shown(id)) << id;
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CopySourceRouteCombo), 0);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CopyTargetRouteCombo), 1);
  for (ControlId id : {783, 784, 785}) EXPECT_EQ(control(id).value, 1) << id;
  // The new choices differ from the defaults just checked (source 0, switch 1), so finding 4 and 0
  // after the trip through the other page shows that a page build does not reset them.
  selectComboValue(mainControls, ctl::CopySourceRouteCombo, 4);
  setControlValue(mainControls, ctl::CopyStopoverObjectsSwitch, 0);
  show(TabTools, PageInvertRoute);
  show(TabTools, PageCopyShiftRoute);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::CopySourceRouteCombo), 4);
  EXPECT_EQ(control(ctl::CopyStopoverObjectsSwitch).value, 0);
  show(TabTools, 2);
  for (ControlId id : {770, 780, 787}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_EQ(control(ctl::InvertRoutePageSelector).value, 0);
  EXPECT_EQ(control(ctl::CopyShiftRoutePageSelector).value, 0);
}

}  // namespace
