// The editor view's navigation without a display: the wheel's zoom steps, the manipulator's
// default bindings, and the view that renders only after it was marked out of date.
#include <gtest/gtest.h>

#include <cmath>

#include "globe/editor_view.h"
#include "globe/manipulator/earth_manipulator.h"
#include "globe/view_navigation.h"

namespace {

TEST(WheelZoom, StepsFollowTheZoomKnobScale) {
  struct Case {
    double distance;
    int32_t wheel;
    double expected;
  };
  const double s = std::sqrt(10000000.0);  // 3162.2777 at distance 10,000,500
  const Case cases[] = {
      {10000500.0, 120, 500 + (s + 24) * (s + 24)},   // one notch away: 24 steps out
      {10000500.0, -120, 500 + (s - 24) * (s - 24)},  // one notch toward the user: 24 in
      {10000500.0, 3, 500 + (s + 1) * (s + 1)},       // a small delta is still one step
      {10000500.0, -3, 500 + (s - 1) * (s - 1)},
      {10000500.0, 12, 500 + (s + 2) * (s + 2)},      // 12 / 5 truncates to 2
      {500.0, 120, 500 + 24.0 * 24.0},                // from the nearest distance
  };
  for (const Case& c : cases)
    EXPECT_NEAR(wheelZoomDistance(c.distance, c.wheel, 1.0), c.expected, 1e-6)
        << c.distance << " " << c.wheel;
  EXPECT_NEAR(wheelZoomDistance(10000500.0, 120, 1.0), 10152865.3, 0.1);
  // The flat map's scale factor: the same step count on its own curve.
  const double k = 60.7405775641;
  const double sf = std::sqrt((294243.9305902387 - 500) * k);
  EXPECT_NEAR(wheelZoomDistance(294243.9305902387, 120, k), 500 + (sf + 24) * (sf + 24) / k, 1e-6);
}

TEST(ManipulatorBindings, DefaultsMapDragsWheelAndKeysToTheirActions) {
  osg::ref_ptr<TLVEarthManipulator> m = new TLVEarthManipulator;
  using M = TLVEarthManipulator;
  using GEA = osgGA::GUIEventAdapter;
  const M::Settings& s = *m->settings();
  struct Case {
    int32_t type, input, modifiers, kind, direction;
    bool continuous;
  };
  const Case cases[] = {
      {GEA::DRAG, GEA::LEFT_MOUSE_BUTTON, 0, M::ActionPan, 0, false},
      {GEA::DRAG, GEA::RIGHT_MOUSE_BUTTON, 0, M::ActionRotate, 0, true},
      {GEA::DRAG, GEA::LEFT_MOUSE_BUTTON, GEA::MODKEY_LEFT_CTRL, M::ActionRotate, 0, true},
      {GEA::DRAG, GEA::LEFT_MOUSE_BUTTON, GEA::MODKEY_RIGHT_CTRL, M::ActionRotate, 0, true},
      {GEA::SCROLL, GEA::SCROLL_DOWN, 0, M::ActionZoomIn, 3, false},
      {GEA::SCROLL, GEA::SCROLL_UP, 0, M::ActionZoomOut, 4, false},
      {GEA::KEYDOWN, GEA::KEY_Left, 0, M::ActionPanLeft, 1, false},
      {GEA::KEYDOWN, GEA::KEY_Space, 0, M::ActionHome, 0, false},
      {GEA::DOUBLECLICK, GEA::LEFT_MOUSE_BUTTON, 0, M::ActionGoTo, 0, false},
      {GEA::DRAG, GEA::MIDDLE_MOUSE_BUTTON, 0, M::ActionNone, 0, false},  // unbound
  };
  for (const Case& c : cases) {
    const M::Action& a = s.actionFor(c.type, c.input, c.modifiers);
    EXPECT_EQ(a.kind, c.kind) << c.type << " " << c.input << " " << c.modifiers;
    EXPECT_EQ(a.direction, c.direction) << c.type << " " << c.input;
    EXPECT_EQ(a.option(M::OptionContinuous, 0) != 0, c.continuous) << c.type << " " << c.input;
  }
  EXPECT_DOUBLE_EQ(s.actionFor(GEA::DOUBLECLICK, GEA::LEFT_MOUSE_BUTTON, 0)
                       .option(M::OptionGoToRangeFactor, 0),
                   0.4);
  EXPECT_DOUBLE_EQ(s.actionFor(GEA::DOUBLECLICK, GEA::RIGHT_MOUSE_BUTTON, 0)
                       .option(M::OptionGoToRangeFactor, 0),
                   2.5);
  // Both Ctrl bits split into right-only, left-only, then both, in that order.
  ASSERT_GE(s.bindings.size(), 6u);
  EXPECT_EQ(s.bindings[3].input.modifiers, GEA::MODKEY_RIGHT_CTRL);
  EXPECT_EQ(s.bindings[4].input.modifiers, GEA::MODKEY_LEFT_CTRL);
  EXPECT_EQ(s.bindings[5].input.modifiers, GEA::MODKEY_LEFT_CTRL | GEA::MODKEY_RIGHT_CTRL);
  EXPECT_EQ(s.bindings.size(), 17u);
}

// Counts the renders of the editor view: each render sets the animation to the play position.
int renders = 0;
void countRender(int32_t, int32_t) { ++renders; }

TEST(EditorViewRefresh, RendersOnlyAfterTheViewWasInvalidated) {
  const EditorViewLinks saved = editorViewLinks;
  editorViewLinks.setAnimationFrame = countRender;
  renders = 0;
  invalidateView();
  refreshView(0);
  EXPECT_EQ(renders, 1);
  refreshView(0);
  refreshView(0);
  EXPECT_EQ(renders, 1) << "an up-to-date view must not render again";
  invalidateView();
  invalidateView();
  refreshView(0);
  EXPECT_EQ(renders, 2) << "two invalidations before one refresh are one render";
  refreshView(0);
  EXPECT_EQ(renders, 2);
  editorViewLinks = saved;
}

}  // namespace
