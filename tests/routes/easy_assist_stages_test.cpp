// The simple mode's line styles per stage and the delete-waypoint guard of its sections.
#include "route_test_support.h"
#include "model/line_styles.h"
#include "routes/easy_assist_stages.h"
#include "routes/line_style_presets.h"

using namespace routetest;

namespace {

class EasyAssistRoute : public RouteProject {
 protected:
  void SetUp() override {
    RouteProject::SetUp();
    projectSettings.easyAssistMode = 1;
    resetProjectDefaults();
    pushUndo(kUndoClearHistory);
  }
  // A route of `n` points cut into sections at `starts` (after the first at 0); the last
  // section is current.
  void makeSections(int n, std::initializer_list<int> starts) {
    makeRoute(n);
    EasyAssistStages& e = projectSettings.easyAssistStages;
    int s = 1;
    for (int start : starts) e.easyStageFirstPoint[s++] = static_cast<int16_t>(start);
    e.easyStageCount = static_cast<int16_t>(s);
    e.easyStageFirstPoint[s] = static_cast<int16_t>(n - 1);
    e.easyStageCurrent = static_cast<int16_t>(s - 1);
    for (int k = 0; k < s; ++k) {
      const int slot = allocLineStyleSlot();
      ASSERT_GE(slot, 0);
      waypoints[0][e.easyStageFirstPoint[k]]->lineStyleSlot = static_cast<uint16_t>(slot);
    }
    applyEasyAssistStages();
  }
};

}  // namespace

TEST_F(EasyAssistRoute, AStageLineStyleTakesTheStageShapeAndTheSimpleLineSize) {
  makeSections(6, {3});
  EasyAssistStages& e = projectSettings.easyAssistStages;
  e.easyStageLinePreset[1] = 5;
  projectSettings.easyAssistLineSize = 40;
  applyEasyAssistLineStyle(1);
  const Waypoint& start = *waypoints[0][3];
  EXPECT_EQ(start.lineStylePreset, 5);
  EXPECT_EQ(start.lineStyleSmart, 1);
  EXPECT_EQ(start.lineSize, 40);
  // The slot holds exactly what the preset gives at that size.
  LineStyle expected = readLineStyle(start.lineStyleSlot);
  const LineStyle got = expected;
  applyLineStylePreset(start.lineStyleSlot, 5, 40);
  expected = readLineStyle(start.lineStyleSlot);
  EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
  // The first stage is left alone.
  EXPECT_NE(waypoints[0][0]->lineStylePreset, 5);
  // Stages outside the table or without a point change nothing.
  applyEasyAssistLineStyle(-1);
  applyEasyAssistLineStyle(50);
  e.easyStageFirstPoint[2] = -1;
  applyEasyAssistLineStyle(2);
}

TEST_F(EasyAssistRoute, AllStageLineStylesSpaceTheirObjectsByShape) {
  makeSections(9, {3, 6});
  EasyAssistStages& e = projectSettings.easyAssistStages;
  e.easyStageLinePreset[0] = 2;    // a dashed tube: the dash distance
  e.easyStageLinePreset[1] = 6;    // objects: 80 thousandths of the size
  e.easyStageLinePreset[2] = 35;
  struct Case { int16_t size; int32_t spacing[3]; };
  const Case cases[] = {
      {1000, {dashDistance(1000), 80, 80}},
      {15, {dashDistance(15), 1, 1}},
      {5000, {dashDistance(5000), 400, 400}},
  };
  for (const Case& c : cases) {
    projectSettings.easyAssistLineSize = c.size;
    applyAllEasyAssistLineStyles();
    const int starts[3] = {0, 3, 6};
    for (int s = 0; s < 3; ++s) {
      const Waypoint& w = *waypoints[0][starts[s]];
      EXPECT_EQ(readLineStyle(w.lineStyleSlot).spacing, c.spacing[s]) << c.size << " stage " << s;
      EXPECT_EQ(w.lineSize, c.size);
      EXPECT_EQ(w.lineStylePreset, e.easyStageLinePreset[s]);
      EXPECT_EQ(w.lineStyleSmart, 1);
    }
  }
  EXPECT_EQ(dashDistance(1000), 950);
}

TEST_F(EasyAssistRoute, DeletingASectionStartIsRefusedUnlessItEndsTheLastSection) {
  makeSections(6, {3});
  EasyAssistStages& e = projectSettings.easyAssistStages;
  struct Case { int current; int stage; bool deleted; };
  // Point 0 and point 3 start sections; point 4 is an ordinary point of the last section.
  const Case cases[] = {{0, 1, false}, {3, 1, false}, {3, 0, false}, {4, 1, true}};
  for (const Case& c : cases) {
    shownMessages().clear();
    e.easyStageCurrent = static_cast<int16_t>(c.stage);
    projectSettings.currentPoint[0] = c.current;
    const int before = count();
    deleteEasyAssistWaypoint();
    EXPECT_EQ(count(), c.deleted ? before - 1 : before) << c.current;
    EXPECT_EQ(shownMessages(), c.deleted ? std::vector<int32_t>{} : std::vector<int32_t>{447})
        << c.current;
  }
  // Now 5 points with sections 0..3 and 3..4: the route's last point may go while the last
  // section is current, even after its section shrank to its start.
  e.easyStageCurrent = 1;
  projectSettings.currentPoint[0] = 4;
  deleteEasyAssistWaypoint();
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(e.easyStageFirstPoint[2], 3);
  projectSettings.currentPoint[0] = 3;
  shownMessages().clear();
  deleteEasyAssistWaypoint();
  EXPECT_EQ(count(), 3);
  EXPECT_TRUE(shownMessages().empty());
}
