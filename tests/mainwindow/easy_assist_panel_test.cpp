// The Rovi Zidizo panel: what it shows, enables and selects for a new project and for a route
// of sections, and its pictures at both window sizes.
#include <cstring>
#include <initializer_list>

#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/route_slots.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Opens the main window in easy assist mode, puts small routes into slot 0 and checks what
// refreshSidePanel makes of them in the panel's controls. A test fills the records and the stage
// settings, refreshes, then reads values, selections and disabled flags; two tests repeat this at
// a second window size and save pictures. The global waypoint table points into the fixture's own
// records, so TearDown has to clear it before the fixture goes away.
class EasyAssistPanel : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    registerEasyAssistPanel();
    // The rate is read at each call, so it follows later changes to the project.
    frameRateSource = [] { return projectSettings.frameRate; };
  }
  void SetUp() override {
    // The mode is set before the window is opened and the frame rate after it; the tests that
    // reopen the window set the mode in the same order.
    projectSettings.easyAssistMode = 1;
    MainWindowFixture::SetUp();
    projectSettings.frameRate = 25.0;
  }
  void TearDown() override {
    // The pointers lead into this fixture's records and are cleared before the base class cleans
    // up. The track counts go to 0 with them, so that no track claims a point that is gone.
    for (int i = 0; i < kMaxPoints; ++i) waypoints[0][i] = nullptr;
    for (KeyTrack& t : keyTracks[0].tracks) t.count = 0;
    MainWindowFixture::TearDown();
  }

  // A route of n points in slot 0 cut into sections at `starts` (after the first at 0).
  void makeRoute(int n, std::initializer_list<int> starts) {
    // n may be at most 8, the size of records, and starts must ascend. For makeRoute(6, {2, 4})
    // the first points are 0, 2 and 4, the count is 3, entry 3 holds the last point 5, and section
    // 2 and point 5 become current. Entry 0 is not written and is taken to be 0 already.
    for (int i = 0; i < n; ++i) {
      // Clearing the record keeps settings of an earlier route in the same test out of the new
      // one.
      records[i] = Waypoint{};
      waypoints[0][i] = &records[i];
    }
    for (KeyTrack& t : keyTracks[0].tracks) t.count = n;
    EasyAssistStages& e = projectSettings.easyAssistStages;
    int s = 1;
    for (int start : starts) e.easyStageFirstPoint[s++] = static_cast<int16_t>(start);
    e.easyStageCount = static_cast<int16_t>(s);
    // The entry after the last section closes it with the route's last point.
    e.easyStageFirstPoint[s] = static_cast<int16_t>(n - 1);
    e.easyStageCurrent = static_cast<int16_t>(s - 1);
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n - 1;
  }

  bool disabled(ControlId id) const { return (control(id).flags & Disabled) != 0; }
  void expectDisabled(std::initializer_list<ControlId> ids, bool expected) const {
    for (ControlId id : ids) EXPECT_EQ(disabled(id), expected) << id;
  }

  Waypoint records[8];
};

}  // namespace

TEST_F(EasyAssistPanel, ANewProjectShowsOneEmptyStageWithEverythingDisabled) {
  // The first pass uses the window the fixture opened, the second a new one at 1920 x 1080. The
  // client width in the picture's name keeps the two files apart.
  for (int size = 0; size < 2; ++size) {
    if (size == 1) {
      close();
      projectSettings.easyAssistMode = 1;
      open(1920, 1080);
    }
    refreshSidePanel();
    savePng("easyassist_panel_new_" + std::to_string(record.clientWidth));
    EXPECT_TRUE(shown(ctl::EasyStageCombo));
    EXPECT_EQ(control(ctl::EasyStageCombo).rows, 1);
    EXPECT_EQ(selectedValueOf(mainControls, ctl::EasyStageCombo), 0);
    expectDisabled({5001, 5002, 5006, 5008, 5009, 5010, 5100, 5101, 5102, 5103, 5200, 5201,
                    5205, 5207, 5300, 5304, 5306, 5400, 5403, 5615},
                   true);
    // These four stay usable even though the project has no points yet.
    expectDisabled({5000, 5003, 5007, 5011}, false);
    for (ControlId id : {5100, 5200, 5300, 5400, 5010, 5006}) EXPECT_EQ(control(id).value, 0) << id;
    // A knob keeps its current value in page.
    EXPECT_EQ(control(ctl::EasySectionTimeKnob).page, projectSettings.easyAssistStages.easyStageDuration[0]);
    EXPECT_FALSE(shown(ctl::CreateStartPoint));
  }
}

TEST_F(EasyAssistPanel, AddAndDeleteFollowTheLastStage) {
  // Points 0 to 2 with a section starting at 2: start and last point are the same, so 5001 is
  // disabled while 5002 is not.
  makeRoute(3, {2});  // the last stage holds only its start point
  refreshSidePanel();
  EXPECT_EQ(control(ctl::EasyStageCombo).rows, 2);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::EasyStageCombo), 1);
  EXPECT_TRUE(disabled(5001));
  EXPECT_FALSE(disabled(5002));
  // With a fourth point the last section holds points 2 and 3, which enables 5001.
  makeRoute(4, {2});
  refreshSidePanel();
  EXPECT_FALSE(disabled(5001));
}

TEST_F(EasyAssistPanel, LineTransportationAndTextFollowTheStageAndThePoint) {
  // Section 1 is current and runs from point 2 to point 4. Transport settings are read from its
  // start, records[2], and the text from the current point, records[4].
  makeRoute(5, {2});
  EasyAssistStages& e = projectSettings.easyAssistStages;
  Waypoint& start = records[2];
  struct LineCase { uint8_t on, shape; bool shapeOn, colour2On; };
  // Preset 5 enables 5103 and preset 4 does not. With the line off both lists are disabled, yet
  // the preset stays selected.
  for (const LineCase& c : {LineCase{1, 4, true, false}, LineCase{1, 5, true, true},
                            LineCase{0, 5, false, false}}) {
    e.easyStageLineOn[1] = c.on;
    e.easyStageLinePreset[1] = c.shape;
    refreshSidePanel();
    EXPECT_EQ(control(ctl::EasyRouteLineSwitch).value, c.on);
    EXPECT_EQ(!disabled(5101), c.shapeOn) << int(c.shape);
    EXPECT_EQ(!disabled(5103), c.colour2On) << int(c.shape);
    EXPECT_EQ(selectedValueOf(mainControls, ctl::EasyLineLookCombo), c.shape);
  }
  struct TransportCase { uint8_t on, mode; bool listsOn, altitudeOn; };
  start.flightAltitude = 150;
  // Only mode 1 with transportation on enables the altitude controls; modes 0 and 2 leave just the
  // lists usable.
  for (const TransportCase& c : {TransportCase{1, 1, true, true}, TransportCase{1, 0, true, false},
                                 TransportCase{1, 2, true, false}, TransportCase{0, 1, false, false}}) {
    e.easyStageTransportOn[1] = c.on;
    start.motionMode = c.mode;
    refreshSidePanel();
    EXPECT_EQ(!disabled(5202), c.listsOn) << int(c.mode);
    EXPECT_EQ(!disabled(5205), c.altitudeOn) << int(c.mode);
    EXPECT_EQ(!disabled(5207), c.altitudeOn) << int(c.mode);
  }
  // The text of the current point: right-aligned while on; emptied once switched off.
  Waypoint& point = records[4];
  point.stopoverTextOn = 1;
  point.stopoverTextAlign = 2;
  // The byte counts include the terminator: four letters and a zero at two bytes each make 10.
  std::memcpy(point.stopoverText[0], u"Rome", 10);
  std::memcpy(point.stopoverText[3], u"Italy", 12);
  refreshSidePanel();
  EXPECT_EQ(control(ctl::EasyTextAlignRightOption).value, 1);
  EXPECT_EQ(control(ctl::EasyTextAlignLeftOption).value, 0);
  EXPECT_FALSE(disabled(5304));
  // This compares addresses: the field shows the waypoint's own buffer, not a copy.
  EXPECT_EQ(control(ctl::EasyTextField).text, point.stopoverText[0]);
  EXPECT_EQ(point.stopoverText[0][0], u'R');
  point.stopoverTextOn = 0;
  // A refresh also writes to the project: with the text switched off it empties all five lines of
  // the waypoint, and the alignment shows left again.
  refreshSidePanel();
  for (int line = 0; line < 5; ++line) EXPECT_EQ(point.stopoverText[line][0], 0) << line;
  EXPECT_TRUE(disabled(5304));
  EXPECT_EQ(control(ctl::EasyTextAlignLeftOption).value, 1);
  // The object's lists only with an object.
  point.stopoverObjectKind = 1;
  refreshSidePanel();
  EXPECT_FALSE(disabled(5401));
  EXPECT_EQ(control(ctl::EasyStopObjectSwitch).value, 1);
}

TEST_F(EasyAssistPanel, ARouteOfSectionsAtBothWindowSizes) {
  for (int size = 0; size < 2; ++size) {
    if (size == 1) {
      close();
      projectSettings.easyAssistMode = 1;
      open(1920, 1080);
      // The rate is set again after open, as SetUp does after the base class.
      projectSettings.frameRate = 25.0;
    }
    makeRoute(6, {2, 4});
    EasyAssistStages& e = projectSettings.easyAssistStages;
    // At 25 frames per second 375 frames are 15 seconds.
    e.easyStageDuration[2] = 375;
    e.easyStageLineOn[2] = 1;
    e.easyStageLinePreset[2] = 3;
    e.easyStageTransportOn[2] = 1;
    e.easyStageEase[2] = 1;
    // Section 2 starts at point 4, so its transport mode and altitude go there, while the text
    // goes to the current point 5.
    records[4].motionMode = 1;
    records[4].flightAltitude = 150;
    records[5].stopoverTextOn = 1;
    records[5].stopoverTextAlign = 1;
    std::memcpy(records[5].stopoverText[0], u"Lisbon", 14);
    refreshSidePanel();
    EXPECT_EQ(control(ctl::EasyStageCombo).rows, 3);
    EXPECT_EQ(selectedValueOf(mainControls, ctl::EasyStageCombo), 2);
    EXPECT_EQ(control(ctl::EasyBrakeAndAccelerateSwitch).value, 1);
    EXPECT_EQ(control(ctl::EasyTextAlignCentreOption).value, 1);
    savePng("easyassist_panel_route_" + std::to_string(record.clientWidth));
  }
}
