// The Camera tab's pages by camera mode and section, the sun page, the six Optical FX pages and
// the in-place camera refresh, drawn into a main window in memory. Every page is saved as a
// picture (test output, mainwindow/camera_*.png and opticalfx_*.png).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/camera_points.h"
#include "animation/route_timing.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/camera_fx_pages.h"
#include "mainwindow/pages/pages.h"
#include "model/distance_scale.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Draws the camera and Optical FX pages into the in-memory window and reads the controls back. The
// pages take their values from projectSettings and from the camera, sun and play position globals,
// so a test sets those first and then calls showCamera or showFx, which select the page and
// repaint. Knob values, the Disabled flag and label texts are then compared. refreshCameraPanel
// and applyWaveControlsState are checked without a repaint after them. The CameraScales tests call
// the conversion functions directly and need no window.
class CameraFxPages : public MainWindowFixture {
 protected:
  void SetUp() override {
    // The pages are registered before the base set-up runs, and the camera values are assigned
    // after it, so nothing it does can overwrite them.
    registerCameraFxPages();
    MainWindowFixture::SetUp();
    rangeCurveFactor = 1.0;
    cameraLongitude = -10.2;
    cameraLatitude = 48.5;
    cameraDistance = 1000500.0;
    cameraHeading = 123.45;
    cameraPitch = 30.0;
    cameraRoll = -5.0;
    sunTimeMinute = 75;
    sunTimeDay = 0;
    sunTimeYear = 2020;
    cameraPointStop = 50;
    cameraPointAcceleration = 0;
    cameraPointBraking = 25;
    cameraPointHasTime = 0;
    playPosition = 125;
  }
  void TearDown() override {
    // This global outlives the test, and the flat map test changes it, so it is put back for
    // whatever runs next.
    rangeCurveFactor = 1.0;
    MainWindowFixture::TearDown();
  }
  void showCamera(int mode, int page, int section) {
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabCamera;
    projectSettings.cameraMode = uint8_t(mode);
    projectSettings.cameraPage = int16_t(page);
    projectSettings.cameraPointSection = int16_t(section);
    repaint();
  }
  void showFx(int page) {
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabOpticalFx;
    projectSettings.opticalFxPage = int16_t(page);
    repaint();
  }
  static int32_t knob(ControlId id) { return knobValueOf(mainControls, id); }
  bool disabled(ControlId id) const { return (control(id).flags & Disabled) != 0; }
  std::string label(ControlId id) const {
    std::string out;
    for (char16_t c : cameraFxLabelText(id)) out += c < 0x80 ? char(c) : '?';
    return out;
  }
};

const char* const modeNames[6] = {"automatic", "manual", "static", "simple", "drones", "extended"};

TEST(CameraScales, ZoomKnobAndLabelFollowTheLogarithmicScale) {
  struct Case {
    double distance, factor;
    int32_t knob;
    double percent;
  };
  // The knob values fit 4645 - sqrt((distance - 500) * factor). For 664.6346 and factor 60.74 that
  // is 164.6346 * 60.74 = 10000, root 100, knob 4545. The percentage is not the knob's share of
  // its range: 3645 of 4645 would be 78.47, but 94.81 is expected.
  const Case cases[] = {
      {500.0, 1.0, 4645, 100.00},
      {1000500.0, 1.0, 3645, 94.81},
      {21576525.0, 1.0, 0, 0.00},
      {664.6346, 60.7405775641, 4545, 99.53},
      {355716.0, 60.7405775641, 0, 0.00},
      {100.0, 1.0, 4645, 100.00},  // below the nearest distance counts as the nearest
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cameraZoomKnobValue(c.distance, c.factor), c.knob) << c.distance;
    EXPECT_NEAR(cameraZoomPercent(c.distance, c.factor), c.percent, 0.005) << c.distance;
  }
}

TEST(CameraScales, PositionsAndAnglesBecomeKnobUnitsTowardZero) {
  // With false the unit is 1/60 degree, with true 1/3600. The double nearest to 10.2 lies slightly
  // below it, so the exact product with 60 falls just short of 612 and cutting toward zero leaves
  // 611.
  EXPECT_EQ(cameraPositionKnobValue(-10.2, false), -611);
  EXPECT_EQ(cameraPositionKnobValue(48.5, false), 2910);
  EXPECT_EQ(cameraPositionKnobValue(1.5, true), 5400);
  // -0.00049 * 3600 = -1.764, which tells truncation (-1) apart from rounding or flooring (-2).
  EXPECT_EQ(cameraPositionKnobValue(-0.00049, true), -1);
  EXPECT_EQ(cameraAngleKnobValue(123.45), 1234);
  EXPECT_EQ(cameraAngleKnobValue(-12.77), -127);
  char16_t text[32];
  formatSunMinute(75, text);
  EXPECT_EQ(std::u16string(text), u" 1:15 o'clock");
  formatSunMinute(1439, text);
  EXPECT_EQ(std::u16string(text), u"23:59 o'clock");
}

TEST_F(CameraFxPages, EveryCameraModeAndSectionIsDrawn) {
  for (int mode = 0; mode < 6; ++mode)
    for (int section = 0; section < 2; ++section) {
      showCamera(mode, PageCameraPoint, section);
      savePng(std::string("camera_") + modeNames[mode] + (section ? "_view" : "_position"));
      EXPECT_TRUE(shown(ctl::CameraModeCombo));
      EXPECT_EQ(shown(ctl::CameraPositionSection), mode != 0) << mode;
      EXPECT_EQ(shown(ctl::CameraZoomCorrectionKnob), mode == 0) << mode;
      EXPECT_EQ(shown(ctl::CameraArrivalTimeKnob), mode == 1) << mode;
      EXPECT_EQ(shown(ctl::CameraRollMovementSwitch), mode == 4) << mode;
      EXPECT_EQ(shown(ctl::SunTimeSetButton), mode == 0 || mode == 3 || mode == 4) << mode;
      EXPECT_TRUE(shown(ctl::SunMinuteKnob));
      // Automatic mode has neither section's knobs, whichever section is stored in the settings.
      if (mode != 0) {
        EXPECT_EQ(shown(ctl::CameraLongitudeKnob), section == 0) << mode;
        EXPECT_EQ(shown(ctl::CameraAzimuthKnob), section == 1) << mode;
      } else {
        EXPECT_FALSE(shown(ctl::CameraLongitudeKnob));
        EXPECT_FALSE(shown(ctl::CameraAzimuthKnob));
      }
    }
  showCamera(0, PageCameraGlobal, 0);
  savePng("camera_global");
  EXPECT_TRUE(shown(ctl::SunTimeZoneCombo));
  EXPECT_TRUE(shown(ctl::CameraModeCombo));
  EXPECT_FALSE(shown(ctl::SunMinuteKnob));
}

TEST_F(CameraFxPages, AutomaticShowsZoomCorrectionAndTheProjectSunTimes) {
  projectSettings.zoomCorrection = 1000;
  // Page 1 selects the arrival values. The camera globals still hold minute 75 and year 2020 from
  // SetUp, so 600 and 1999 below prove that automatic mode reads the project's own sun times.
  projectSettings.sunTimePage = 1;
  projectSettings.sunArrivalMinute = 600;
  projectSettings.sunArrivalDay = 31;
  projectSettings.sunArrivalYear = 1999;
  showCamera(0, PageCameraPoint, 0);
  // The setting counts tenths of a percent: 1000 is 100.0%.
  EXPECT_EQ(label(1754), "100.0%");
  EXPECT_EQ(knob(753), 1000);
  EXPECT_EQ(knob(339), 600);
  EXPECT_EQ(knob(342), 31);
  EXPECT_EQ(knob(345), 1999);
  EXPECT_EQ(label(1514), "10:00 o'clock");
  EXPECT_EQ(label(1518), "1999");
  EXPECT_EQ(control(ctl::CameraArrivalTimeOption).value, 1);
}

TEST_F(CameraFxPages, ManualShowsPointTimesAndDistancesAndGreysTheSunWithoutOwnTime) {
  showCamera(1, PageCameraPoint, 0);
  EXPECT_EQ(label(1982), "Off");
  EXPECT_EQ(label(1985), "25%");
  EXPECT_EQ(knob(354), 125);
  EXPECT_EQ(knob(357), 50);
  EXPECT_EQ(knob(321), -611);
  EXPECT_EQ(knob(324), 2910);
  EXPECT_EQ(knob(327), 3645);
  EXPECT_EQ(label(1326), "94.81%");
  EXPECT_FALSE(disabled(321));
  EXPECT_TRUE(shown(ctl::CameraPointSunSwitch));
  // The loop relies on the sun controls having consecutive ids from 339 to 347; a control numbered
  // into that range would be checked too.
  for (ControlId id = 339; id <= 347; ++id) EXPECT_TRUE(disabled(id)) << id;
  // Greyed sun controls keep showing the time, unlike the switched-off effects, whose labels turn
  // to dashes.
  EXPECT_EQ(label(1514), " 1:15 o'clock");
  cameraPointHasTime = 1;
  showCamera(1, PageCameraPoint, 1);
  for (ControlId id = 339; id <= 347; ++id) EXPECT_FALSE(disabled(id)) << id;
  EXPECT_EQ(knob(330), 1234);
  EXPECT_EQ(cameraFxLabelText(1328), u"123.45\u00b0");
  EXPECT_EQ(cameraFxLabelText(1332), u"-5.00\u00b0");
}

TEST_F(CameraFxPages, RouteFollowingModesGreyThePositionButNotTheZoom) {
  // Static mode comes last, so it also checks that position controls greyed by the modes before it
  // are enabled again.
  for (int mode : {3, 4, 5, 2}) {
    showCamera(mode, PageCameraPoint, 0);
    const bool follows = mode != 2;
    for (ControlId id = 321; id <= 326; ++id) EXPECT_EQ(disabled(id), follows) << mode << " " << id;
    for (ControlId id = 327; id <= 329; ++id) EXPECT_FALSE(disabled(id)) << mode << " " << id;
  }
}

TEST_F(CameraFxPages, FlatMapClampsTheCameraIntoTheMapAndShowsShares) {
  projectSettings.flatMapMode = 1;
  projectSettings.flatMapMinX = 0.0;
  projectSettings.flatMapMaxX = 2.0;
  projectSettings.flatMapMinY = 0.0;
  projectSettings.flatMapMaxY = 1.0;
  rangeCurveFactor = 60.7405775641;
  // Half a unit past flatMapMaxX. Drawing the page moves the global itself back to 2.0, not just
  // the displayed value, and the knob follows as 2.0 * 3600 = 7200.
  cameraLongitude = 2.5;
  cameraLatitude = 0.25;
  cameraDistance = 664.6346;
  showCamera(1, PageCameraPoint, 0);
  EXPECT_EQ(cameraLongitude, 2.0);
  EXPECT_EQ(knob(321), 7200);
  EXPECT_EQ(knob(324), 900);
  EXPECT_EQ(knob(327), 4545);
  // On a flat map the labels give the place within the map's limits: 2.0 of 0 to 2 is 100%, and
  // 0.25 of 0 to 1 is 25%.
  EXPECT_EQ(label(1322), "100.00%");
  EXPECT_EQ(label(1324), "25.00%");
  EXPECT_EQ(label(1326), "99.53%");
  // A failed EXPECT does not end the test, so this reset is reached even then and later tests get
  // the normal map.
  projectSettings.flatMapMode = 0;
}

TEST_F(CameraFxPages, RefreshCameraPanelSetsKnobsWithoutTheLabelsOnTheGlobalPage) {
  showCamera(1, PageCameraGlobal, 0);
  cameraHeading = -12.7;
  playPosition = 300;
  refreshCameraPanel();
  EXPECT_EQ(knob(330), -127);
  EXPECT_EQ(knob(354), 300);
  // The knob has moved to -127, but the label keeps its old text because the point page is not the
  // one shown.
  EXPECT_NE(cameraFxLabelText(1328), u"-12.70\u00b0");
  showCamera(1, PageCameraPoint, 1);
  cameraHeading = 45.0;
  // The page was drawn with heading -12.7 and is not repainted, so the new label text must come
  // from this call.
  refreshCameraPanel();
  EXPECT_EQ(cameraFxLabelText(1328), u"45.00\u00b0");
}

TEST_F(CameraFxPages, EveryOpticalFxPageIsDrawnWithItsDependentControls) {
  const char* const names[6] = {"sizes", "light_shadow", "orientation", "effects", "ocean", "clouds"};
  const ControlId groups[6] = {250, 661, 682, 668, 696, 698};
  for (int page = 0; page < 6; ++page) {
    showFx(page);
    savePng(std::string("opticalfx_") + names[page]);
    EXPECT_TRUE(shown(groups[page])) << page;
    EXPECT_EQ(control(432 + page).value, 1) << page;
    EXPECT_FALSE(shown(ctl::CameraModeCombo));
  }
  // One past the last page: no page button stays selected and no group is shown.
  showFx(6);
  for (int page = 0; page < 6; ++page) EXPECT_EQ(control(432 + page).value, 0);
  for (ControlId g : groups) EXPECT_FALSE(shown(g));
}

TEST_F(CameraFxPages, SwitchedOffEffectsGreyTheirKnobsAndShowDashes) {
  ProjectSettings& p = projectSettings;
  p.dynamicShadowOn = 0;
  // The static shadow stays on while the dynamic one is off, so greying must follow each switch
  // separately.
  p.staticShadowOn = 1;
  p.staticShadowAngle = 135;
  showFx(PageLightShadow);
  for (ControlId id : {669, 670, 671}) EXPECT_TRUE(disabled(id));
  EXPECT_EQ(label(1669), "---");
  EXPECT_FALSE(disabled(676));
  EXPECT_EQ(cameraFxLabelText(1674), u"135\u00b0");

  p.compassRoseMode = 0;
  p.navigationGlobeMode = 3;
  p.guideSize = 75;
  showFx(PageOrientationGuide);
  EXPECT_TRUE(disabled(683));
  EXPECT_EQ(label(1680), "---");
  EXPECT_FALSE(disabled(861));
  EXPECT_EQ(label(1870), "75%");

  p.mountainsOn = 0;
  p.mountainHeight = 150;
  showFx(PageEffects);
  EXPECT_TRUE(disabled(4522));
  EXPECT_EQ(label(7515), "---");

  p.waterWavesOn = 1;
  p.waveHeight = 1000;
  p.waveDirection = 90;
  showFx(PageOcean);
  EXPECT_EQ(label(7511), "100.0%");
  EXPECT_EQ(cameraFxLabelText(7513), u"90\u00b0");
  p.waterWavesOn = 0;
  // Applies the switch to the controls already on the page, without a repaint.
  applyWaveControlsState();
  for (ControlId id = 4516; id <= 4521; ++id) EXPECT_TRUE(disabled(id));
  EXPECT_EQ(label(7511), "---");
  // Switching waves off changes the display and leaves the stored height alone, so it is still
  // there when they are switched on again.
  EXPECT_EQ(p.waveHeight, 1000);

  p.cloudsOn = 0;
  showFx(PageClouds);
  EXPECT_TRUE(disabled(699));
  EXPECT_TRUE(disabled(4509));
  EXPECT_EQ(label(7507), "---");
  // Same page again with the switch on: the Disabled flag must be cleared, and 55 tenths show as
  // 5.5%.
  p.cloudsOn = 1;
  p.cloudWindSpeed = 55;
  showFx(PageClouds);
  EXPECT_FALSE(disabled(699));
  EXPECT_EQ(label(7507), "5.5%");
}

}  // namespace
