// Globe behaviour that needs no display: read-back row order, the camera manipulator's
// clamps, flights and eye operations, viewpoint operations, quality levels, the stopwatch,
// the vertical scale, tile sources and the map layers built from the project's records.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <cmath>
#include <functional>
#include <optional>
#include <cstring>
#include <fstream>

#include "globe/earth.h"
#include "globe/frame_render.h"
#include "globe/geo/layer_sampler.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "globe/geo/tile_source_tms.h"
#include "globe/graphics_settings.h"
#include "globe/high_res_timer.h"
#include "globe/map_layers.h"
#include "globe/viewpoint.h"
#include "maps/elevation.h"
#include "maps/map_descriptions.h"
#include "platform/folders.h"
#include "platform/gdal_library.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/globe/globe_test_support.h"
#include "tests/maps/map_fixtures.h"

namespace {

// ---- read-back row order ---------------------------------------------------------------------

// A source frame whose pixel (x, row k from the bottom) is (k, x, 7) in RGB.
std::vector<uint8_t> numberedFrame(int w, int h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int k = 0; k < h; ++k)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(k) * w + x) * 3];
      // The row number survives the cast only below 256 rows; the tests that use this frame have
      // at most six.
      p[0] = static_cast<uint8_t>(k);
      p[1] = static_cast<uint8_t>(x);
      p[2] = 7;
    }
  return rgb;
}

// Source rows count from the bottom and buffer rows from the top, as in the frames themselves.
struct FieldCase {
  int height, fieldMode, parity;
  std::vector<std::pair<int, int>> sourceToBuffer;  // every row pair the copy writes
};

// Field mode 0 copies the whole frame, flipping the rows and swapping red and blue in one pass.
TEST(FrameReadBack, WholeFrameIsTopRowFirstInBlueGreenRed) {
  const int w = 3, h = 4;
  std::vector<uint8_t> rgb = numberedFrame(w, h);
  // No expected channel value equals 0xEE, so a byte that was not copied fails the checks below.
  std::vector<uint8_t> buf(w * h * 3, 0xEE);
  copyCapturedRows(rgb.data(), w, h, buf.data(), 0, 0);
  for (int row = 0; row < h; ++row) {
    // The third pixel of the row (x = 2) is checked, so a mix-up of x and channel order cannot
    // pass unseen: row 0 must hold 7, 2, 3.
    const uint8_t* p = &buf[static_cast<size_t>(row) * w * 3 + 2 * 3];
    EXPECT_EQ(p[0], 7) << row;                   // blue first
    EXPECT_EQ(p[1], 2) << row;                   // green: x
    EXPECT_EQ(p[2], h - 1 - row) << row;         // red: the source row, bottom row last
  }
}

TEST(FrameReadBack, FieldsFillTheirRowsOnlyForEvenAndOddHeights) {
  // Mode 1 takes the odd source rows and mode 2 the even ones. The pairs follow buffer row =
  // height - source row - mode + parity: for height 6, mode 1, parity 0, source row 3 lands on 6 -
  // 3 - 1 + 0 = 2.
  const std::vector<FieldCase> cases = {
      {6, 1, 1, {{1, 5}, {3, 3}, {5, 1}}},
      {6, 1, 0, {{1, 4}, {3, 2}, {5, 0}}},
      {6, 2, 1, {{0, 5}, {2, 3}, {4, 1}}},
      {6, 2, 0, {{0, 4}, {2, 2}, {4, 0}}},
      {5, 1, 1, {{1, 4}, {3, 2}}},            // odd height: the odd field has a row fewer
      {5, 1, 0, {{1, 3}, {3, 1}}},
      {5, 2, 1, {{0, 4}, {2, 2}, {4, 0}}},
      {5, 2, 0, {{0, 3}, {2, 1}}},            // row 4 would land on row -1: not written
      {1, 2, 0, {}},
  };
  const int w = 2;
  for (const FieldCase& c : cases) {
    std::vector<uint8_t> rgb = numberedFrame(w, c.height);
    // Guard bytes on both sides catch a row written outside the frame.
    std::vector<uint8_t> buf(w * 3 * (c.height + 2), 0xEE);
    // The frame starts one row into the buffer, which leaves a guard row before it and one after
    // it.
    uint8_t* frame = buf.data() + w * 3;
    copyCapturedRows(rgb.data(), w, c.height, frame, c.fieldMode, c.parity);
    // Rows that no pair names stay at -1 and must keep their 0xEE filling: a field copy may not
    // touch the other field's rows.
    std::vector<int> written(c.height, -1);
    for (auto& st : c.sourceToBuffer) written[st.second] = st.first;
    for (int row = 0; row < c.height; ++row) {
      const uint8_t* p = frame + static_cast<size_t>(row) * w * 3;
      // Red holds the source row number, so this shows which row arrived, not merely that one did.
      // 0xEE is 238, far above these row numbers.
      if (written[row] >= 0) EXPECT_EQ(p[2], written[row]) << "h " << c.height << " mode " << c.fieldMode << " parity " << c.parity << " row " << row;
      else EXPECT_EQ(p[2], 0xEE) << "h " << c.height << " mode " << c.fieldMode << " parity " << c.parity << " row " << row;
    }
    // Walks the first guard row forwards and the last one backwards.
    for (int i = 0; i < w * 3; ++i) {
      EXPECT_EQ(buf[i], 0xEE);
      EXPECT_EQ(buf[buf.size() - 1 - i], 0xEE);
    }
  }
}

TEST(FrameReadBack, PalFieldsOf576RowsInterleave) {
  const int w = 1, h = 576;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Row numbers up to 575 do not fit a byte, so red tells only odd source rows (200) from even
  // ones (100).
  for (int k = 0; k < h; ++k) rgb[k * 3] = static_cast<uint8_t>(k & 1 ? 200 : 100);
  std::vector<uint8_t> buf(w * h * 3, 0);
  // Source row 1 goes to buffer row 576 - 1 - 1 + 1 = 575 and source row 575 to row 1; row 574
  // belongs to the other field and stays 0.
  copyCapturedRows(rgb.data(), w, h, buf.data(), 1, 1);
  EXPECT_EQ(buf[575 * 3 + 2], 200);
  EXPECT_EQ(buf[1 * 3 + 2], 200);
  EXPECT_EQ(buf[574 * 3 + 2], 0);
  // The same buffer is used again with the other parity, which moves the rows up by one: source
  // row 1 now lands on 574 and 575 on 0. Both passes read odd source rows, hence 200 in each.
  copyCapturedRows(rgb.data(), w, h, buf.data(), 1, 0);
  EXPECT_EQ(buf[574 * 3 + 2], 200);
  EXPECT_EQ(buf[0 * 3 + 2], 200);
}

// ---- manipulator -------------------------------------------------------------------------------

struct ManipulatorFixture : ::testing::Test {
  // The manipulator takes its start view when it is given the map node, so the tests begin with a
  // camera in place.
  void SetUp() override {
    mapNode = new geo::MapNode(new geo::Map);
    manipulator = new TLVEarthManipulator;
    manipulator->setNode(mapNode.get());
  }
  // The elevation database, the relief switch and the two hooks are process-wide; left as a test
  // set them, they would change the focal heights of later tests.
  void TearDown() override {
    closeElevationDatabase();
    projectSettings.mountainsOn = savedRelief;
    globe_hooks::readCameraTrack = [](std::vector<CameraTrackPoint>&, double&) { return false; };
    globe_hooks::clearCameraFocusFromTrack = [] {};
  }
  // Returns the viewpoint as the manipulator holds it, after clamping and with the focal height
  // filled in, not the values passed in.
  CameraViewpoint place(double lat, double lon, double range, double heading, double pitch) {
    globe_test::lookAt(*manipulator, lat, lon, range, heading, pitch);
    return manipulator->getViewpoint();
  }
  // Terrain of these heights under the program's height lookup.
  static void useTerrain(const std::function<double(double lon, double lat)>& height) {
    const std::string folder = globe_test::scratchFolder("manipulator_terrain");
    // A failed assertion leaves only this helper; the calling test goes on and fails at its own
    // height checks.
    ASSERT_TRUE(mapfix::useTerrain(folder + "/terrain.mbtiles", height));
  }
  osg::ref_ptr<geo::MapNode> mapNode;
  osg::ref_ptr<TLVEarthManipulator> manipulator;
  // Read while the fixture is constructed, which is before the test body can switch the relief on.
  uint8_t savedRelief = projectSettings.mountainsOn;
};

// No map node is set here, so these are the bare constructor's values, before any start view is
// worked out.
TEST(Manipulator, NewManipulatorHasItsDocumentedStart) {
  osg::ref_ptr<TLVEarthManipulator> m = new TLVEarthManipulator;
  EXPECT_FLOAT_EQ(m->getFusionDistanceValue(), 1.0f);
  EXPECT_EQ(m->eyePosition, osg::Vec3d(16000000.0, 0, 0));
  EXPECT_STREQ(m->className(), "TLVEarthManipulator");
}

TEST_F(ManipulatorFixture, StartViewOnceTheCoordinateSystemIsKnown) {
  CameraViewpoint vp = manipulator->getViewpoint();
  EXPECT_NEAR(vp.longitude, -90.0, 1e-6);
  EXPECT_NEAR(vp.latitude, 0.0, 1e-6);
  EXPECT_NEAR(vp.pitch, -89.0, 1e-6);
  // The start range is three equatorial radii, 19,134,411 m.
  EXPECT_NEAR(vp.range, 3 * 6378137.0, 1e-3);
}

TEST_F(ManipulatorFixture, PitchAndRangeAreClamped) {
  struct Case { double pitch, range, wantPitch, wantRange; };
  // Pitch is kept within -90 ... 0 degrees and range within 500 ... 21,576,525 m. The first case
  // goes below both limits, the second above both, and the third must pass unchanged.
  for (Case c : {Case{-95, 100, -90, 500}, Case{10, 3e7, 0, 21576525}, Case{-45, 1e6, -45, 1e6}}) {
    CameraViewpoint vp = place(10, 20, c.range, 0, c.pitch);
    EXPECT_NEAR(vp.pitch, c.wantPitch, 1e-9) << c.pitch;
    EXPECT_NEAR(vp.range, c.wantRange, 1e-6) << c.range;
  }
}

TEST_F(ManipulatorFixture, StraightDownHasNorthUpAndHeading90TurnsEastUp) {
  place(0, 0, 1e6, 0, -90);
  // A camera looks along its own -z axis with +y up; the eye rotation turns these into
  // earth-centred axes, where x leaves through latitude 0, longitude 0, y through 90 east and z
  // through the north pole.
  osg::Vec3d look = manipulator->eyeRotation * osg::Vec3d(0, 0, -1);
  osg::Vec3d up = manipulator->eyeRotation * osg::Vec3d(0, 1, 0);
  EXPECT_NEAR(look.x(), -1.0, 1e-6);  // towards the centre from (lat 0, lon 0)
  EXPECT_NEAR(up.z(), 1.0, 1e-6);     // north
  place(0, 0, 1e6, 90, -90);
  up = manipulator->eyeRotation * osg::Vec3d(0, 1, 0);
  EXPECT_NEAR(up.y(), 1.0, 1e-6);     // east
}

TEST_F(ManipulatorFixture, FocalHeightComesFromTheElevationData) {
  // East and west of Greenwich get different heights, one of them negative, so the second
  // placement shows that the height is looked up anew and keeps its sign.
  useTerrain([](double lon, double) { return lon > 0 ? 1234.0 : -50.0; });
  CameraViewpoint vp;
  vp.latitude = 45;
  vp.longitude = 7;
  vp.altitude = 99999;  // ignored by an immediate placement
  vp.range = 5000;
  vp.pitch = -45;
  manipulator->setViewpoint(vp, 0, 0, true);
  EXPECT_NEAR(manipulator->getViewpoint().altitude, 1234.0, 1e-3);
  vp.longitude = -30;
  manipulator->setViewpoint(vp, 0, 0, true);
  EXPECT_NEAR(manipulator->getViewpoint().altitude, -50.0, 1e-3);
}

TEST_F(ManipulatorFixture, FocalHeightFollowsTheCameraTrackAndClearsItsFlag) {
  // The hooks are lambdas without captures, so the flag they share has to be static. It is
  // assigned separately because a static initialiser would run only once if the test is repeated
  // in one process.
  static bool flag;
  flag = true;
  useTerrain([](double lon, double) { return lon < 5 ? 100.0 : 300.0; });
  globe_hooks::readCameraTrack = [](std::vector<CameraTrackPoint>& keys, double& t) {
    if (!flag) return false;
    // The two keys lie at longitudes 0 and 10, over ground of 100 m and 300 m. Time 10000 is
    // halfway between them, which gives 200 m; the ground at longitude 50, where the camera is
    // placed, would give 300 m.
    keys = {{0, 0, 0}, {20000, 10, 0}};
    t = 10000;
    return true;
  };
  globe_hooks::clearCameraFocusFromTrack = [] { flag = false; };
  CameraViewpoint vp = place(0, 50, 5000, 0, -60);
  EXPECT_NEAR(vp.altitude, 200.0, 1e-3);
  // The placement has to call the clearing hook, otherwise the track would go on deciding the
  // focal height.
  EXPECT_FALSE(flag);
}

TEST_F(ManipulatorFixture, FlightTurnsTheShortWayAndShapesLongClimbs) {
  // Heading 350 to 10 is 20 degrees clockwise or 340 the other way, so the values in between show
  // which way was taken.
  place(0, 0, 2e7, 350, -90);
  CameraViewpoint target;
  target.latitude = 0;
  target.longitude = 0;
  target.heading = 10;
  target.pitch = -90;
  target.range = 10000;
  target.valid = true;
  // The third argument is the flight's duration, ten seconds, so the step to 5.0 below is a time
  // fraction of 0.5.
  manipulator->setViewpoint(target, 0, 10.0, true);
  ASSERT_TRUE(manipulator->isFlying());
  // e = (10 km - 20,000 km) / 100 km = -199.9: a descent, exponent -log10(199.9).
  EXPECT_NEAR(manipulator->flightShapeExponent(), -std::log10(199.9), 1e-9);
  manipulator->stepFlight(5.0);
  double f = TLVEarthManipulator::flightFraction(0.5, -std::log10(199.9));
  EXPECT_GT(f, 0.85);  // the first half covers most of the way
  EXPECT_NEAR(manipulator->getViewpoint().heading, 350 + 20 * f, 1e-6);
  manipulator->stepFlight(10.0);
  EXPECT_FALSE(manipulator->isFlying());
  // The heading ends at 350 + 20 = 370 and is not brought back into 0 ... 360; code that compares
  // headings has to allow for that.
  EXPECT_NEAR(manipulator->getViewpoint().heading, 370.0, 1e-6);
  EXPECT_NEAR(manipulator->getViewpoint().range, 10000.0, 1e-3);
}

TEST_F(ManipulatorFixture, ShortHeightChangesUseThePlainSmoothStep) {
  place(0, 0, 50000, 0, -90);
  CameraViewpoint target = manipulator->getViewpoint();
  // A climb of only 10 km gives exponent 0, the unshaped curve.
  target.range = 60000;
  manipulator->setViewpoint(target, 0, 2.0, true);
  EXPECT_EQ(manipulator->flightShapeExponent(), 0.0);
  // With exponent 0 the fraction is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_DOUBLE_EQ(TLVEarthManipulator::flightFraction(0.25, 0), 0.15625);
  EXPECT_DOUBLE_EQ(TLVEarthManipulator::flightFraction(0.5, 0), 0.5);
}

TEST_F(ManipulatorFixture, EyeAttitudeRoundTrips) {
  place(30, 20, 800000, 0, -60);
  struct Case { double tilt, heading, roll; };
  // The cases cover a negative heading, one above 180 degrees and roll to both sides.
  for (Case c : {Case{60, 40, 0}, Case{30, -45, 10}, Case{85, 200, -20}}) {
    // The position is set again for each case, so one case's attitude cannot carry an error into
    // the next; the checks below also show that setting the attitude leaves the eye where it was.
    manipulator->setEyePosition(35, 25, 300000);
    manipulator->setEyeAttitude(c.tilt, c.heading, c.roll);
    double lat, lon, alt, tilt, heading, roll;
    manipulator->getEye(lat, lon, alt, tilt, heading, roll);
    EXPECT_NEAR(lat, 35, 1e-6);
    EXPECT_NEAR(lon, 25, 1e-6);
    EXPECT_NEAR(alt, 300000, 1e-2);
    EXPECT_NEAR(tilt, c.tilt, 1e-6);
    // Headings are compared round the circle. If -45 comes back as 315, 315 + 45 + 720 = 1080
    // leaves 0; a tiny negative difference leaves almost 360, which the min below turns into
    // almost 0.
    double dh = std::fmod(heading - c.heading + 720.0, 360.0);
    EXPECT_NEAR(std::min(dh, 360 - dh), 0, 1e-6);
    EXPECT_NEAR(roll, c.roll, 1e-6);
  }
}

// A rebuild makes a new manipulator and passes the camera on as six numbers; the eye must come
// back within a centimetre.
TEST_F(ManipulatorFixture, CameraIsCarriedAcrossARebuild) {
  place(30, 20, 800000, 40, -50);
  double v[6];
  manipulator->getCameraLatLonAltHpr(v[0], v[1], v[2], v[3], v[4], v[5]);
  osg::Matrixd before = manipulator->getMatrix();
  osg::ref_ptr<TLVEarthManipulator> fresh = new TLVEarthManipulator;
  // The node comes first, because it sets the start view, which would otherwise replace the camera
  // carried over.
  fresh->setNode(mapNode.get());
  fresh->setCameraLatLonAltHpr(v[0], v[1], v[2], v[3], v[4], v[5]);
  osg::Matrixd after = fresh->getMatrix();
  EXPECT_NEAR((before.getTrans() - after.getTrans()).length(), 0, 1e-2);
  // View directions are compared as vectors, which avoids the ambiguity of heading when the camera
  // looks almost straight down.
  osg::Vec3d lookBefore = before.getRotate() * osg::Vec3d(0, 0, -1);
  osg::Vec3d lookAfter = after.getRotate() * osg::Vec3d(0, 0, -1);
  EXPECT_NEAR((lookBefore - lookAfter).length(), 0, 1e-6);
}

// ---- viewpoint operations and quality ---------------------------------------------------------

struct SceneFixture : ::testing::Test {
  // The level is set before the globe is built, since the terrain options depend on it. globeScene
  // then makes this globe the one that functions without a scene argument work on.
  void SetUp() override {
    graphicsQuality = 0;
    earth = new TLV::Earth(geo::MapNodeOptions{terrainOptionsForQuality(0), true});
    globeScene = earth;
  }
  // The global pointer is cleared before the globe is deleted, so nothing can reach the old globe
  // through it.
  void TearDown() override {
    globeScene = nullptr;
    delete earth;
    graphicsQuality = 0;
  }
  TLV::Earth* earth = nullptr;
};

TEST_F(SceneFixture, InternalDistanceRoundTripsThroughTheCamera) {
  // The first and last distances are the manipulator's own limits, so a conversion that is
  // slightly off would be clamped there and fail to come back.
  for (double d : {500.0, 1234.5, 98765.0, 2.5e6, 21576525.0}) {
    setViewpoint(12, 34, d, 20, 45, 0, true);
    double lat, lon, dist, h, p, r;
    double out = getViewpoint(lat, lon, dist, h, p, r);
    EXPECT_NEAR(out, d, d * 1e-9) << d;
    EXPECT_NEAR(lat, 12, 1e-6);
    EXPECT_NEAR(lon, 34, 1e-6);
    EXPECT_NEAR(h, 20, 1e-6);
    // Pitch is positive in this interface, while the manipulator's own viewpoint runs from -90 to
    // 0.
    EXPECT_NEAR(p, 45, 1e-6);
  }
}

TEST_F(SceneFixture, QualitySettingMapsToLevelsAndKeepsTheView) {
  setViewpoint(-20, 140, 1e6, 30, 60, 0, true);
  struct Case { int setting, level; };
  // The setting is not the level: 0 and 1 are swapped, and 2 or the out-of-range 7 gives 2. The
  // steps run on one globe, so the view has to survive each change in turn.
  for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 2}, Case{7, 2}}) {
    applyQualityLevel(c.setting);
    EXPECT_EQ(graphicsQuality, c.level) << c.setting;
    double lat, lon, d, h, p, r;
    getViewpoint(lat, lon, d, h, p, r);
    EXPECT_NEAR(lat, -20, 1e-6);
    EXPECT_NEAR(lon, 140, 1e-6);
    EXPECT_NEAR(d, 1e6, 1e-3);
  }
  EXPECT_EQ(earth->mapNode->options().terrain.tileSize, 65);  // level 2 rebuilt the terrain
}

// Counts the notifications and ignores the level passed along.
struct CountingListener : TLV::GraphicsSettings::Listener {
  int calls = 0;
  void graphicsSettingsChanged(uint8_t) override { ++calls; }
};

TEST(GraphicsSettings, SameLevelNotifiesNobodyAndFlatMapAlwaysGetsRex) {
  graphicsQuality = 0;
  CountingListener a, b;
  TLV::GraphicsSettings::addListener(&a);
  TLV::GraphicsSettings::addListener(&b);
  // The level is already 0, so the call must stay silent for both listeners.
  TLV::GraphicsSettings::setQuality(0, 1);
  EXPECT_EQ(a.calls + b.calls, 0);
  TLV::GraphicsSettings::setQuality(1, 0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  // From here on only `b` may be called: its count goes to 2 while that of `a` stays at 1.
  TLV::GraphicsSettings::removeListener(&a);
  TLV::GraphicsSettings::setQuality(2, 0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
  // Both listeners are local to the test and are held by address, so they have to be removed
  // before they go out of scope.
  TLV::GraphicsSettings::removeListener(&b);
  for (int level : {0, 1, 2}) {
    graphicsQuality = level;
    // Argument 1 stands for the flat map: driver and tile size are the same at the three levels,
    // and only the range factor differs at level 1.
    EXPECT_EQ(terrainOptionsForQuality(1).driver, "rex");
    EXPECT_EQ(terrainOptionsForQuality(1).tileSize, 17);
    EXPECT_FLOAT_EQ(terrainOptionsForQuality(1).minTileRangeFactor, level == 1 ? 4.0f : 7.0f);
    // The globe changes its terrain driver between levels 1 and 2, which is why the step to level
    // 2 involves a rebuild.
    EXPECT_EQ(terrainOptionsForQuality(0).driver, level == 2 ? "rex" : "mp");
  }
  graphicsQuality = 0;
}

TEST(GraphicsSettings, IntelAdapterInAnyCaseLowersTheLevel) {
  for (auto [name, want] : {std::pair<const char*, int>{"Mesa Intel(R) UHD Graphics", 1},
                            {"INTEL HD", 1}, {"AMD Radeon Pro", 2}, {"", 2}}) {
    // Each name starts from level 2, so a result of 1 can come only from the detection in this
    // round.
    graphicsQuality = 2;
    setPrimaryDisplayDevice(name);
    detectIntelGraphics();
    EXPECT_EQ(graphicsQuality, want) << name;
  }
  // The device name and the level outlive the test, so both are put back.
  setPrimaryDisplayDevice("");
  graphicsQuality = 0;
}

TEST(HighResTimer, ReadsZeroUntilStoppedAndKeepsItsReading) {
  HighResTimer t;
  EXPECT_EQ(t.elapsedSeconds(), 0.0f);
  t.stop();
  float first = t.elapsedSeconds();
  EXPECT_GE(first, 0.0f);
  // A second read gives the same number because stop() fixed it; a running clock would have moved
  // on.
  EXPECT_EQ(t.elapsedSeconds(), first);
}

TEST(VerticalScale, SetScaleChangesOnlyOnADifferentValue) {
  osg::ref_ptr<geo::VerticalScaleRex> v = new geo::VerticalScaleRex;
  // 1 is the value the scale already has, so the call does not count as setting it and the
  // configuration gets no "scale" entry.
  v->setScale(1.0f);
  EXPECT_FALSE(v->isScaleSet());
  EXPECT_EQ(v->getConfig().key, "vertical_scale");
  EXPECT_EQ(v->getConfig().child("scale"), nullptr);
  // Only a different value marks the scale as set; it then shows up both in the configuration, as
  // the text "2", and in the uniform that the shader reads.
  v->setScale(2.0f);
  ASSERT_NE(v->getConfig().child("scale"), nullptr);
  EXPECT_EQ(v->getConfig().child("scale")->value, "2");
  float u = 0;
  v->uniform()->get(u);
  EXPECT_EQ(u, 2.0f);
  v->onUninstall(nullptr);  // nothing to take it from
  osg::ref_ptr<geo::MapNode> node = new geo::MapNode(new geo::Map);
  // Installing has to add the shader function and also its call in the composed vertex source; a
  // function nobody calls would leave the terrain unscaled. Uninstalling takes the function out
  // again.
  v->onInstall(node->getTerrainEngine());
  EXPECT_TRUE(node->getTerrainEngine()->shaderComposer()->hasFunction("oe_vertscale_rex_vertex"));
  EXPECT_NE(node->getTerrainEngine()->shaderComposer()->vertexSource().find(
                "oe_vertscale_rex_vertex(VertexMODEL);"),
            std::string::npos);
  v->onUninstall(node->getTerrainEngine());
  EXPECT_FALSE(node->getTerrainEngine()->shaderComposer()->hasFunction("oe_vertscale_rex_vertex"));
}

// ---- tile sources ------------------------------------------------------------------------------

// Red where east of Greenwich, green where north of the equator; blue marks the level 2 tiles.
void quadrantColour(double lon, double lat, int level, uint8_t rgb[3]) {
  rgb[0] = lon > 0 ? 255 : 0;
  rgb[1] = lat > 0 ? 255 : 0;
  rgb[2] = level == 2 ? 255 : 0;
}

std::vector<std::string> reports;
// The reporter is a plain function, so the messages are collected in a global list, which the
// fixture empties before each test.
void captureReport(const std::string& text) { reports.push_back(text); }

struct TileFixture : ::testing::Test {
  void SetUp() override {
    folder = globe_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    reports.clear();
    geo::setProblemReporter(captureReport);
    // The tile cache is shared by the whole process; tiles left by an earlier test could hide a
    // failed read or a report expected here.
    geo::TileCache::instance().clear();
  }
  void TearDown() override { geo::setProblemReporter(nullptr); }
  std::string folder;
};

void centreColour(const geo::Map& map, const geo::GeoExtent& e, uint8_t rgb[3]) {
  // 9 matches neither 0 nor 255, the values of the test colours, so a pixel that no layer covered
  // is recognised at once.
  uint8_t bg[3] = {9, 9, 9};
  osg::ref_ptr<osg::Image> img = geo::composeImage(map, e, 8, bg);
  // Pixel (4, 4) of 8 x 8 lies just north-east of the extent's centre, so the extents passed in
  // should stay clear of a colour border there.
  std::memcpy(rgb, img->data(4, 4), 3);
}

TEST_F(TileFixture, MbTilesAreReadWithGeodeticRowsFromTheSouth) {
  std::string path = platform::joinPath(folder, "quad.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 2, 32, quadrantColour));
  osg::ref_ptr<geo::Map> map = new geo::Map;
  map->addLayer(new geo::Layer(geo::Layer::Kind::Image, "quad", new geo::MbTilesSource(path, "png")));
  struct Case { geo::GeoExtent e; uint8_t r, g; };
  // One small extent in each quadrant. Reading the rows from the wrong end would swap the green
  // values, and reading wrong columns would swap the red ones.
  for (Case c : {Case{{10, 30, 20, 40}, 255, 255}, Case{{-20, 30, -10, 40}, 0, 255},
                 Case{{10, -40, 20, -30}, 255, 0}, Case{{-170, -80, -160, -70}, 0, 0}}) {
    uint8_t rgb[3];
    centreColour(*map, c.e, rgb);
    EXPECT_EQ(rgb[0], c.r) << c.e.west << "," << c.e.south;
    EXPECT_EQ(rgb[1], c.g) << c.e.west << "," << c.e.south;
    EXPECT_EQ(rgb[2], 255);  // a small extent reads the finest level
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(TileFixture, TmsFolderWithTileMapReadsTheSameTiles) {
  std::string tiles = platform::joinPath(folder, "tms");
  // Level 0 only: two tiles, rows from the south.
  std::string path = platform::joinPath(folder, "src.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 0, 16, quadrantColour));
  // The source is used directly here to fetch the stored PNG bytes, so the folder gets the very
  // tiles of the package without encoding them again.
  osg::ref_ptr<geo::MbTilesSource> src = new geo::MbTilesSource(path, "png");
  ASSERT_TRUE(src->open());
  // Level 0 has a single row, so row 0 is the same whether it is counted from the north or the
  // south.
  for (int x = 0; x < 2; ++x) {
    platform::makeFolders(tiles + "/0/" + std::to_string(x));
    std::ofstream(tiles + "/0/" + std::to_string(x) + "/0.png", std::ios::binary)
        << src->readTileBytes(geo::TileKey{0, x, 0});
  }
  std::ofstream(tiles + "/tms.xml")
      << "<?xml version=\"1.0\"?>\n<TileMap version=\"1.0.0\"><SRS>EPSG:4326</SRS>"
         "<BoundingBox minx=\"-180\" miny=\"-90\" maxx=\"180\" maxy=\"90\"/>"
         "<TileFormat width=\"16\" height=\"16\" mime-type=\"image/png\" extension=\"png\"/>"
         "<TileSets profile=\"global-geodetic\"><TileSet href=\"0\" order=\"0\" "
         "units-per-pixel=\"0.7\"/></TileSets></TileMap>\n";
  osg::ref_ptr<geo::Map> map = new geo::Map;
  map->addLayer(new geo::Layer(geo::Layer::Kind::Image, "tms",
                               new geo::TmsSource(tiles + "/tms.xml", "png", false)));
  uint8_t rgb[3];
  // The two extents lie in opposite quadrants, so the eastern and the western tile are each read
  // once.
  centreColour(*map, {100, 10, 110, 20}, rgb);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 255);
  centreColour(*map, {-100, -20, -90, -10}, rgb);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 0);
}

// A composed picture reads its source pixel by pixel, bilinearly, across the edges of the
// source tiles and across the date line: a field that is smooth there (red a sine of the
// longitude, green a ramp in latitude) comes out smooth, within the rounding of the tiles' and
// the picture's bytes. An extent reads level 1 here (four tiles by two of 16 pixels); a read from
// a wrong pixel or tile at an edge is off by 6 or more.
TEST_F(TileFixture, ComposedPixelsFollowTheSourceAcrossTileEdgesAndTheDateLine) {
  // The sine has the same value at -180 and 180, so the field has no jump at the date line and a
  // difference there comes from reading, not from the data.
  auto red = [](double lon) { return 127.5 + 127.5 * std::sin(lon * M_PI / 180); };
  auto green = [](double lat) { return (lat + 90) / 180 * 255; };
  std::string path = platform::joinPath(folder, "smooth.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(path, 1, 16, [&](double lon, double lat, int, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>(std::lround(red(lon)));
    rgb[1] = static_cast<uint8_t>(std::lround(green(lat)));
    rgb[2] = 0;
  }));
  osg::ref_ptr<geo::Map> map = new geo::Map;
  map->addLayer(new geo::Layer(geo::Layer::Kind::Image, "smooth", new geo::MbTilesSource(path, "png")));
  // The source's blue is 0 throughout, so blue in the result means background showing through.
  const uint8_t background[3] = {0, 0, 255};
  // Across the tile edges at 0 E and on the equator; up to the date line from the west and
  // from the east (its pixels next to it read the tile on its other side).
  for (const geo::GeoExtent& e : {geo::GeoExtent{-30, -20, 30, 20}, geo::GeoExtent{150, -20, 180, 10},
                                  geo::GeoExtent{-180, -20, -150, 10}}) {
    const int size = 16;
    osg::ref_ptr<osg::Image> img = geo::composeImage(*map, e, size, background);
    ASSERT_TRUE(img.valid());
    int worst = 0;
    std::string where;
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) {
        // Pixel centres again; row j counts from the south, unlike the tile rows that the package
        // writer fills.
        const double lon = e.west + (i + 0.5) / size * e.width(), lat = e.south + (j + 0.5) / size * e.height();
        const uint8_t* px = img->data(i, j);
        const int off = std::max(std::abs(px[0] - int(std::lround(red(lon)))),
                                 std::abs(px[1] - int(std::lround(green(lat)))));
        EXPECT_EQ(px[2], 0) << "background at " << lon << ", " << lat;
        // Only the worst pixel is kept with its position, which gives one message per extent
        // instead of up to 256.
        if (off > worst) {
          worst = off;
          where = std::to_string(lon) + ", " + std::to_string(lat);
        }
      }
    EXPECT_LE(worst, 2) << "extent from " << e.west << ", " << e.south << ": worst at " << where;
  }
  EXPECT_TRUE(reports.empty());
}

// Tiles are read channel by channel as their layout stores them: grey stands for red, green
// and blue, and a layout without alpha is opaque. A field composed from grey, grey with alpha
// and RGB packages gives, byte for byte, what an RGBA package of the same colours gives, and
// the RGBA one follows the field in every channel; over extents that cross tile edges, the
// equator and the date line, so that the reads within one tile and those across tiles both show.
TEST_F(TileFixture, ComposedTilesReadEveryPixelLayoutChannelByChannel) {
  // Clamped and rounded before the cast, because a value slightly outside 0 ... 255 would wrap
  // round: 256 would become 0.
  auto channel = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  auto field = [&](double lon, double lat, uint8_t c[4]) {
    // The four channels vary differently: red and alpha with longitude, a quarter turn apart,
    // green and blue with latitude. At 0, 0 they are 128, 128, 255, 255, so swapped channels do
    // not match over an extent.
    c[0] = channel(127.5 + 127.5 * std::sin(lon * M_PI / 180));
    c[1] = channel((lat + 90) / 180 * 255);
    c[2] = channel(127.5 + 127.5 * std::cos(lat * M_PI / 90));
    c[3] = channel(127.5 + 127.5 * std::cos(lon * M_PI / 180));
  };
  const std::vector<geo::GeoExtent> extents = {
      {-30, -20, 30, 20}, {150, -20, 180, 10}, {-180, -20, -150, 10}, {-100, 30, -95, 33}};
  const int size = 20;
  // With `reduced` the package is stored as RGBA but holds only what `format` could keep; without
  // it the tiles are stored in `format` itself. The two must then compose to the same bytes. The
  // result strings the images of the four extents together.
  auto compose = [&](const std::string& name, GLenum format, bool reduced) {
    const std::string path = platform::joinPath(folder, name + ".mbtiles");
    EXPECT_TRUE(globe_test::writeGeodeticMbTiles(path, 1, 16, reduced ? GL_RGBA : format,
                                                 [&](double lon, double lat, int, uint8_t c[4]) {
      field(lon, lat, c);
      // What the layout keeps of the colour, as RGBA.
      if (format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA) c[1] = c[2] = c[0];
      if (format == GL_LUMINANCE || format == GL_RGB) c[3] = 255;
    }));
    osg::ref_ptr<geo::Layer> layer = new geo::Layer(geo::Layer::Kind::Image, name, new geo::MbTilesSource(path, "png"));
    std::vector<uint8_t> bytes;
    for (const geo::GeoExtent& e : extents) {
      osg::ref_ptr<osg::Image> img = geo::composeLayerImage(*layer, e, size);
      EXPECT_TRUE(img.valid()) << name;
      // A missing image adds no bytes, so the size checks after the calls stop the test before the
      // bytes are compared by position.
      if (img.valid()) bytes.insert(bytes.end(), img->data(), img->data() + size * size * 4);
    }
    return bytes;
  };
  struct Layout {
    GLenum format;
    const char* name;
  };
  for (const Layout& l : {Layout{GL_LUMINANCE, "grey"}, Layout{GL_LUMINANCE_ALPHA, "grey_alpha"},
                          Layout{GL_RGB, "rgb"}}) {
    // The two packages have different names and thus different files, so the second does not
    // overwrite the first.
    const std::vector<uint8_t> stored = compose(l.name, l.format, false);
    const std::vector<uint8_t> expected = compose(std::string(l.name) + "_as_rgba", l.format, true);
    ASSERT_EQ(stored.size(), expected.size()) << l.name;
    size_t differing = 0;
    // Counted rather than checked one by one, as a wrong layout would fail thousands of bytes at
    // once.
    for (size_t k = 0; k < stored.size(); ++k) differing += stored[k] != expected[k];
    EXPECT_EQ(differing, 0u) << l.name << ": bytes unlike the RGBA package's";
  }
  const std::vector<uint8_t> rgba = compose("rgba", GL_RGBA, false);
  ASSERT_EQ(rgba.size(), extents.size() * size * size * 4);
  int worst[4] = {0, 0, 0, 0};
  for (size_t n = 0; n < extents.size(); ++n) {
    const geo::GeoExtent& e = extents[n];
    for (int j = 0; j < size; ++j)
      for (int i = 0; i < size; ++i) {
        uint8_t want[4];
        field(e.west + (i + 0.5) / size * e.width(), e.south + (j + 0.5) / size * e.height(), want);
        // Extent, then row, then pixel: n = 1, j = 2, i = 3 is byte ((20 + 2) * 20 + 3) * 4 =
        // 1772.
        const uint8_t* got = &rgba[((n * size + j) * size + i) * 4];
        for (int k = 0; k < 4; ++k) worst[k] = std::max(worst[k], std::abs(got[k] - want[k]));
      }
  }
  // Within the rounding of the tiles' bytes and the bilinear reads between them; a channel read
  // from another one is off by far more.
  for (int k = 0; k < 4; ++k) EXPECT_LE(worst[k], 4) << "channel " << k;
  EXPECT_TRUE(reports.empty());
}

TEST_F(TileFixture, BrokenPackagesAreSkippedAndReportedOnce) {
  std::string good = platform::joinPath(folder, "good.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(good, 2, 32, quadrantColour));
  std::string corrupt = platform::joinPath(folder, "corrupt.mbtiles");
  // The file exists but is not SQLite, which is a different failure from the absent file below.
  std::ofstream(corrupt) << "this is not a database at all, just some text to fail on";
  std::string badTile = platform::joinPath(folder, "badtile.mbtiles");
  ASSERT_TRUE(globe_test::writeGeodeticMbTiles(badTile, 2, 32, quadrantColour));
  // Level 2, column 4 (lon 0..45), row from the north 1 (lat 0..45) = TMS row 2.
  ASSERT_TRUE(globe_test::overwriteTile(badTile, 2, 4, 2, "garbage"));
  osg::ref_ptr<geo::Map> map = new geo::Map;
  // The last layer added is drawn on top, so the package with the damaged tile covers the good
  // one.
  for (const std::string& p : {good, corrupt, platform::joinPath(folder, "absent.mbtiles"), badTile})
    map->addLayer(new geo::Layer(geo::Layer::Kind::Image, p, new geo::MbTilesSource(p, "png")));
  uint8_t rgb[3];
  // Reading three times shows that a failure is remembered: the reports may not grow with the
  // number of reads.
  for (int i = 0; i < 3; ++i) {
    centreColour(*map, {10, 10, 20, 20}, rgb);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 255);
    // Blue is 255 only in level 2 tiles. The good layer beneath would give 255 here, so 0 shows
    // that the top layer answered with its level 1 tile.
    EXPECT_EQ(rgb[2], 0);  // the top layer's unreadable tile is replaced by its parent
  }
  ASSERT_EQ(reports.size(), 3u);  // corrupt, absent, one bad tile: each once
  EXPECT_NE(reports[0].find("corrupt.mbtiles"), std::string::npos);
  EXPECT_NE(reports[1].find("absent.mbtiles"), std::string::npos);
  // The report counts rows from the north: the stored TMS row 2 of four is row 1.
  EXPECT_NE(reports[2].find("unreadable tile 2/4/1"), std::string::npos);
}

TEST_F(TileFixture, HeightsAreSignedSixteenBitSamplesOnTileEdges) {
  std::string path = platform::joinPath(folder, "heights.mbtiles");
  ASSERT_TRUE(globe_test::writeHeightMbTiles(path, 1, [](double lon, double lat) {
    // A dip below sea level in a small area; the rest rises by 10 m per degree of latitude, which
    // bilinear reading reproduces between samples.
    return lon > 30 && lon < 40 && lat > 30 && lat < 35 ? -415.0 : lat * 10.0;
  }));
  osg::ref_ptr<geo::Map> map = new geo::Map;
  map->addLayer(new geo::Layer(geo::Layer::Kind::Elevation, "h", new geo::MbTilesSource(path, "tif")));
  double h = 0;
  // The point lies well inside the dip, so its neighbouring samples are also -415. Read as
  // unsigned, they would give 65121.
  ASSERT_TRUE(geo::heightAt(*map, 35.4, 31.5, h));
  EXPECT_NEAR(h, -415.0, 0.5);
  ASSERT_TRUE(geo::heightAt(*map, -100, 45, h));  // exactly on a tile edge sample
  EXPECT_NEAR(h, 450.0, 0.5);
  // This latitude falls between two samples, which at level 1 are 90 / 256 = 0.35 degrees apart,
  // so the value is interpolated.
  ASSERT_TRUE(geo::heightAt(*map, -100, 44.5, h));
  EXPECT_NEAR(h, 445.0, 0.6);
  // The 3 x 3 grid includes the extent's edges, with 5 degrees between points, and runs from the
  // south-west, row by row towards the north.
  std::vector<float> grid = geo::sampleHeights(*map, {-100, 40, -90, 50}, 3);
  EXPECT_NEAR(grid[0], 400.0f, 0.6f);  // south-west corner
  EXPECT_NEAR(grid[8], 500.0f, 0.6f);  // north-east corner
}

TEST_F(TileFixture, WithoutGdalHeightTilesAreUnreadableAndReportedOnce) {
  std::string path = platform::joinPath(folder, "heights.mbtiles");
  // The package is written first, while GDAL is still available under its usual name.
  ASSERT_TRUE(globe_test::writeHeightMbTiles(path, 0, [](double, double lat) { return lat * 10.0; }));
  // Restores the library name in its destructor, so a failed assertion that leaves the test early
  // does not take GDAL away from later tests.
  struct RestoreGdal {
    ~RestoreGdal() { platform::setGdalLibraryNameForTests(""); }
  } restore;
  platform::setGdalLibraryNameForTests("libtlv_no_such_gdal.so.1");
  osg::ref_ptr<geo::Map> map = new geo::Map;
  map->addLayer(new geo::Layer(geo::Layer::Kind::Elevation, "h", new geo::MbTilesSource(path, "tif")));
  double h = 0;
  // The second read finds the tile already known as unreadable: it fails again but adds no report.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(geo::heightAt(*map, -100, 45, h));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("unreadable tile 0/"), std::string::npos) << reports[0];
  // Once GDAL loads, the same package gives its heights.
  platform::setGdalLibraryNameForTests("");
  // The cache and the map are both replaced, so the failed read is not simply remembered and the
  // tile is decoded again.
  geo::TileCache::instance().clear();
  osg::ref_ptr<geo::Map> again = new geo::Map;
  again->addLayer(new geo::Layer(geo::Layer::Kind::Elevation, "h", new geo::MbTilesSource(path, "tif")));
  ASSERT_TRUE(geo::heightAt(*again, -100, 45, h));
  EXPECT_NEAR(h, 450.0, 0.5);
}

// ---- map layers from the project's records ---------------------------------------------------

struct MapLayerFixture : SceneFixture {
  void SetUp() override {
    SceneFixture::SetUp();
    folder = globe_test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    packages = folder + "/";
    for (const char* name : {"BlueMarble", "CBLM", "Own1", "Own3"}) {
      platform::makeFolders(packages + name);
      ASSERT_TRUE(globe_test::writeGeodeticMbTiles(packages + name + "/" + name + ".mbtiles", 0, 8,
                                                   quadrantColour));
    }
    // Only these two are registered as installed packages; Own1 and Own3 can be found only through
    // their records and descriptions.
    globe_test::useMapPackages(packages, {"BlueMarble", "CBLM"});
    // The fixture's own maps live in its scratch folder, as their descriptions say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An optional keeps an unset variable apart from an empty one, so TearDown can put back either
    // state.
    savedDataHome = dataHome ? std::optional<std::string>(dataHome) : std::nullopt;
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    // The descriptions are written below XDG_DATA_HOME, so the variable has to point into the
    // scratch folder first; otherwise they would land in the user's own data.
    ASSERT_TRUE(globe_test::describeOwnMaps({u"Own1", u"Own3"}, packages));
    std::memset(&projectSettings, 0, sizeof projectSettings);
    // 7 is not an index these tests expect, so a 1, 2 or -1 found later was written by the
    // rebuild.
    for (auto& i : projectSettings.extraMapLayerIndex) i = 7;
  }
  void TearDown() override {
    // The layers are detached while the globe still exists; SceneFixture::TearDown deletes it at
    // the end.
    detachMapLayers();
    globe_test::forgetMapPackages();
    imageLayerCount = 0;
    if (savedDataHome) setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    SceneFixture::TearDown();
  }
  static void record(int i, const std::u16string& name, const std::u16string& cache) {
    MapLayerConfig& r = projectSettings.mapLayers[i];
    r = MapLayerConfig{};
    // Only the characters are copied; the ending zero is the one already in the fresh record, so a
    // name has to be shorter than its field.
    std::memcpy(r.name, name.data(), name.size() * 2);
    std::memcpy(r.format, u"PNG", 6);
    std::memcpy(r.cachePath, cache.data(), cache.size() * 2);
    r.tmsSource = 1;
    r.tmsFlags = 1;
    // Differs from the 8-pixel tiles in the package; the rebuild tests work with the record as a
    // project would hold it.
    r.tileSize = 512;
  }
  static int uniform(osg::Uniform* u) {
    int v = 0;
    u->get(v);
    return v;
  }
  std::string folder;
  std::optional<std::string> savedDataHome;
  static std::string packages;
};
std::string MapLayerFixture::packages;

TEST_F(MapLayerFixture, OldBaseMapNameIsSavedAsBlueMarble) {
  // Only BlueMarble is registered, so the record can be resolved only by renaming it, and the new
  // name must be written back to the project.
  record(0, u"BlueMarble_2018", u"");
  rebuildMapLayers();
  EXPECT_EQ(std::u16string(projectSettings.mapLayers[0].name), u"BlueMarble");
  ASSERT_TRUE(baseMapLayer.valid());
  EXPECT_EQ(baseMapLayer->name(), "BlueMarble");
  EXPECT_EQ(mainLoopRunning, 1);
}

TEST_F(MapLayerFixture, OverlayIndicesFollowTheOrderOfAddition) {
  std::u16string cache = platform::utf8ToUtf16(packages);
  record(0, u"BlueMarble", u"");
  // Record 2 stays empty on purpose: layer indices count the layers really added, so record 3 gets
  // index 2 and the gap gets -1.
  record(1, u"Own1", cache);
  record(3, u"Own3", cache);
  projectSettings.cityNamesOn = 1;
  rebuildMapLayers();
  EXPECT_EQ(projectSettings.extraMapLayerIndex[0], 1);
  EXPECT_EQ(projectSettings.extraMapLayerIndex[1], 2);
  EXPECT_EQ(projectSettings.extraMapLayerIndex[2], -1);
  // Only the city names use the city layer, whose index is the next one (3).
  EXPECT_EQ(uniform(earth->cityNamesLayerUniform.get()), 3);
  // 16 is the value for a city feature that is switched off; the layer itself is there, at index
  // 3, for the names.
  EXPECT_EQ(uniform(earth->boundariesLayerUniform.get()), 16);
  EXPECT_EQ(uniform(earth->cityLightsLayerUniform.get()), 16);
  // No test code fills record 4: switching on the city names makes the rebuild complete it.
  EXPECT_EQ(std::u16string(projectSettings.mapLayers[4].name), u"CBLM");
  EXPECT_EQ(projectSettings.mapLayers[4].maxLevel, 8);
  // The base map, two overlays and the city layer, at indices 0 to 3.
  EXPECT_EQ(earth->mapNode->getMap()->imageLayers().size(), 4u);
}

TEST_F(MapLayerFixture, MovedOwnMapIsFoundByNameAndItsPathSaved) {
  // The folder does not exist, so the map can be found only through the description that SetUp
  // wrote for its name.
  record(1, u"Own1", u"/no/such/folder");
  rebuildMapLayers();
  EXPECT_EQ(platform::utf16ToUtf8(projectSettings.mapLayers[1].cachePath), packages);
  ASSERT_TRUE(overlayLayers[0].valid());
  // Opening the layer shows that the repaired path leads to a real database and is not merely a
  // corrected text.
  EXPECT_TRUE(overlayLayers[0]->ensureOpen());
}

TEST_F(MapLayerFixture, ReliefAddsTheElevationRecordAndLayer) {
  platform::makeFolders(packages + "LandHeight");
  ASSERT_TRUE(globe_test::writeHeightMbTiles(packages + "LandHeight/LandHeight.mbtiles", 0,
                                             [](double, double) { return 100.0; }));
  // This replaces the settings written by SetUp, so the base map and the city layer are no longer
  // registered; only the height package is.
  globe_test::useMapPackages(packages, {"LandHeight"});
  projectSettings.mountainsOn = 1;
  rebuildMapLayers();
  // Record 7 was left zeroed, so its kind, tile size and format come from the rebuild.
  const MapLayerConfig& r = projectSettings.mapLayers[7];
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.tileSize, 257);
  EXPECT_EQ(std::u16string(r.format), u"TIF");
  ASSERT_TRUE(elevationLayer.valid());
  double h = 0;
  EXPECT_TRUE(geo::heightAt(*earth->mapNode->getMap(), 5, 5, h));
  EXPECT_NEAR(h, 100.0, 1e-3);
}

// What the rebuild repairs or completes in the map records is saved with the project: the
// project is marked modified then, and only then.
TEST_F(MapLayerFixture, RecordsTheRebuildChangesMarkTheProjectModified) {
  record(0, u"BlueMarble", u"");
  record(1, u"Own1", platform::utf8ToUtf16(packages));
  // Clears the flag, rebuilds from the records as they stand and returns whether the rebuild
  // marked the project; detaching first makes it add the layers afresh.
  auto rebuilt = [] {
    projectModified = 0;
    detachMapLayers();
    rebuildMapLayers();
    return projectModified;
  };
  rebuilt();  // completes the records of a project that has never been shown
  // A second run over completed records must find nothing to change; otherwise merely opening a
  // project would mark it modified.
  EXPECT_EQ(rebuilt(), 0) << "records as the rebuild leaves them";
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"old base map name", [] { std::memcpy(projectSettings.mapLayers[0].name, u"BlueMarble_2018", 32); }},
      {"moved own map", [] {
         // 32 bytes are the 15 characters and their ending zero, which cuts off the rest of a
         // longer path already there.
         std::memcpy(projectSettings.mapLayers[1].cachePath, u"/no/such/folder", 32);
       }},
      {"stale overlay index", [] { projectSettings.extraMapLayerIndex[0] = 2; }},
      {"missing data record", [] { projectSettings.mapLayers[4] = MapLayerConfig{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    // The first rebuild repairs the damage and marks the project; the second must find the repair
    // complete. This also returns the records to a good state for the next case.
    EXPECT_EQ(rebuilt(), 1);
    EXPECT_EQ(rebuilt(), 0);
  }
}

TEST_F(MapLayerFixture, ConfigComparisonIgnoresLetterCaseButNotTileSize) {
  record(0, u"BlueMarble", u"");
  record(2, u"Own1", u"/maps");
  // Takes the comparison's reference copy; mapConfigChanged answers 0 for no difference and -1 for
  // one.
  rememberAppliedMapSettings();
  EXPECT_EQ(mapConfigChanged(), 0);
  record(2, u"OWN1", u"/MAPS");
  EXPECT_EQ(mapConfigChanged(), 0);
  projectSettings.mapLayers[2].tileSize = 256;
  EXPECT_EQ(mapConfigChanged(), -1);
  // The changed tile size becomes part of the reference, so the next -1 can come only from the
  // city lights switch.
  rememberAppliedMapSettings();
  projectSettings.cityLightsOn = 1;
  EXPECT_EQ(mapConfigChanged(), -1);
}

// ---- the scene-object registry -----------------------------------------------------------------

struct FakeObject {
  osg::ref_ptr<osg::Node> root = new osg::Group, second = new osg::Group;
  bool onGlobe = true, route = false;
};
// Global, because the deletion hook has no captures to count with.
int deletions = 0;

TEST_F(SceneFixture, RegistryAttachesDetachesAndDeletesObjects) {
  // Static, so the objects outlive the globe that holds their addresses.
  static FakeObject objects[3];
  objects[1].route = true;
  globe_hooks::sceneObjectNodes = [](TLV::Object* o) {
    // The cast holds only because this test passes nothing but addresses of FakeObject to the
    // registry; the objects are never used as real TLV::Object.
    auto* f = reinterpret_cast<FakeObject*>(o);
    SceneObjectNodes n;
    n.globeContext = f->onGlobe ? globeScene : nullptr;
    n.rootNode = f->root.get();
    n.secondNode = f->second.get();
    n.isRoute = f->route;
    return n;
  };
  globe_hooks::deleteSceneObject = [](TLV::Object*) { ++deletions; };
  auto obj = [](int i) { return reinterpret_cast<TLV::Object*>(&objects[i]); };
  EXPECT_FALSE(earth->removeObject(obj(0)));  // never added
  earth->addObject(obj(0));
  earth->addObject(obj(1));
  earth->addObject(obj(2));
  // Objects 0 and 2 go into the object group. The route puts its root node into the route group
  // and its second node into the marker group.
  EXPECT_EQ(earth->objectGroup->getNumChildren(), 2u);
  EXPECT_EQ(earth->routeGroup->getNumChildren(), 1u);
  EXPECT_EQ(earth->routeMarkerGroup->getNumChildren(), 1u);
  EXPECT_TRUE(earth->removeObject(obj(1)));
  EXPECT_EQ(earth->routeGroup->getNumChildren(), 0u);
  EXPECT_EQ(earth->routeMarkerGroup->getNumChildren(), 0u);
  // The node itself lives on in the fake object, but no group may still refer to it.
  EXPECT_EQ(objects[1].root->getNumParents(), 0u);
  EXPECT_FALSE(earth->removeObject(obj(1)));
  // Counting starts here, so whatever the removal above did with the hook does not matter.
  deletions = 0;
  globeScene = nullptr;
  delete earth;  // deletes the two still registered, once each
  // TearDown deletes `earth`, so the test has to leave a valid globe there.
  earth = new TLV::Earth(geo::MapNodeOptions{});
  globeScene = earth;
  EXPECT_EQ(deletions, 2);
  // The hooks outlive the test; left in place, they would treat the objects of later globes as
  // FakeObject.
  globe_hooks::sceneObjectNodes = [](TLV::Object*) { return SceneObjectNodes{}; };
  globe_hooks::deleteSceneObject = [](TLV::Object*) {};
}

}  // namespace
