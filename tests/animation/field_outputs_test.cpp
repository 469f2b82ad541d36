// Every output of the field evaluation, pinned: a fixture project of three routes (pauses and
// stops of every effect, head objects with smoothing and flight mode, stopover objects and texts
// with windows and effects, free objects and texts linked and unlinked, on the globe and on the
// screen) is evaluated at many fields in three modes (output from the camera track, output of
// the editor's timeline, the editor), and each field's results are compared with the values the
// evaluation gave when they were recorded in field_outputs.txt.
//
// Per field the line holds, for each route, its phase and times; the camera's viewpoint; per
// route the curve point count and position sums of its line; and for each group of scene
// objects (head, stopover, stopover text, free, free text) index-weighted sums of every value an
// object carries (position, attitude, scale, colour, visibility bits), so a change to any one
// object shows.
//
// TLV_RECORD_FIELD_OUTPUTS=<file> writes the values of the code under test instead of comparing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animation/camera_track.h"
#include "animation/object_updates.h"
#include "animation/point_table.h"
#include "animation_fixture.h"
#include "globe/distance_mapping.h"
#include "globe/viewpoint.h"
#include "model/change_count.h"
#include "model/undo_actions.h"
#include "scene/itinerary.h"
#include "scene/scene_object.h"

namespace {

constexpr int kRoutes = 3;
constexpr int kPointsPerRoute = 40;
constexpr int kFree = 30;
constexpr int kFreeTexts = 16;

std::vector<std::unique_ptr<TLV::Object>> objectStore;
std::vector<std::unique_ptr<TLV::Itinerary>> routeStore;

TLV::Object* newObject() {
  objectStore.push_back(std::make_unique<TLV::Object>(nullptr));
  objectStore.back()->root = new osg::Group;
  objectStore.back()->root->setNodeMask(0);
  return objectStore.back().get();
}

// The effect clock of the editor: a fixed time per field instead of the system timer.
uint32_t editorClock = 0;
uint32_t fixedMilliseconds() { return editorClock; }

void setEffects(int16_t* words, int pattern) {
  // rotate X/Y/Z (flag, speed), bounce (flag, speed, height), scale (flag, speed, range, mode),
  // move around (flag, speed, distance)
  const int16_t v[16] = {int16_t(pattern % 2), int16_t(30 + pattern), int16_t(pattern % 3 == 0),
                         int16_t(-20), int16_t(pattern % 5 == 0), int16_t(45),
                         int16_t(pattern % 4 == 1), int16_t(90 + pattern), int16_t(12),
                         int16_t(pattern % 3 == 1), int16_t(pattern % 2 ? 50 : -50), int16_t(40),
                         int16_t(pattern % 2), int16_t(pattern % 6 == 2), int16_t(25),
                         int16_t(30)};
  for (int k = 0; k < 16; ++k) words[k] = v[k];
}

class FieldOutputs : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    resetFieldHooks();
    fieldHooks.milliseconds = fixedMilliseconds;
    globe = std::make_unique<WindowlessGlobe>();
    for (auto& it : TLV::itineraries) it = nullptr;
    buildProject();
  }
  void TearDown() override {
    for (auto& row : headObjects)
      for (auto& o : row) o = nullptr;
    for (auto& row : stopoverObjects)
      for (auto& o : row) o = nullptr;
    for (auto& row : stopoverTexts)
      for (auto& o : row) o = nullptr;
    for (auto& o : freeObjectNodes) o = nullptr;
    for (auto& o : freeTextNodes) o = nullptr;
    for (auto& it : TLV::itineraries) it = nullptr;
    objectStore.clear();
    routeStore.clear();
    outputRenderActive = 0;
    renderFromCameraTrack = 0;
    resetRouteSamplesBuilt();
    AnimationTest::TearDown();
    globe.reset();
  }
  // The camera that the evaluation places and reads back is the globe's.
  std::unique_ptr<WindowlessGlobe> globe;

  static void buildProject() {
    ProjectSettings& ps = projectSettings;
    ps.lineProgressionFlags = 1;
    ps.mountainsOn = 0;
    for (int k = 0; k < 4; ++k) ps.displayToggles[k] = 1;
    ps.dynamicShadowOn = 1;
    ps.particlesOn = 1;
    ps.objectShininess = 1;
    ps.textShininess = 2;
    for (int s = 0; s < kRoutes; ++s) {
      routeStore.push_back(std::make_unique<TLV::Itinerary>(nullptr));
      TLV::itineraries[s] = routeStore.back().get();
      for (int i = 0; i < kPointsPerRoute; ++i) {
        const double lon = 10.0 + s * 3.0 + 0.05 * i + 0.01 * std::sin(i * 0.7);
        const double lat = 45.0 - s * 2.0 + 0.03 * std::cos(i * 0.3 + s);
        const bool stopover = i % 3 == 0 || i == kPointsPerRoute - 1;
        const bool stageEnd = i % 10 == 9 || i == kPointsPerRoute - 1;
        Waypoint* w = addPoint(s, lat, lon, stopover ? 1 : 0, stageEnd ? 1 : 0, 20 + 5 * s);
        // Route 1 numbers its points out of order: the id lookup takes its sorted copy.
        w->pointId = s == 1 ? 1000 + (i * 7) % kPointsPerRoute : s * 1000 + i;
        w->stopFrames = uint16_t(i % 6 == 0 ? 6 : 2);
        w->arrivalEffect = int16_t(i % 4);
        w->arrivalPause = 3 + i % 3;
        w->departureEffect = int16_t((i + 1) % 4);
        w->departurePause = i % 5 == 0 ? 0 : 4;
        // Head objects: pictures and models, one end marker, smoothing and flight mode.
        if (i % 8 == 0) w->headObjectKind = 2;
        else if (i % 8 == 4) w->headObjectKind = 1;
        if (s == 0 && i == 20) w->headObjectKind = 4;
        if (s == 2 && i == 24) w->headObjectKind = 3;
        w->headBaseSize = 50 + i;
        w->headCalmMovement = uint8_t(s == 1 && i >= 16 ? (i % 16 == 0 ? 3 : 1) : 0);
        w->motionMode = uint8_t(s == 2 ? (i % 16 == 0 ? 1 : 2) : 0);
        w->flightAltitude = 40;
        w->headAutoDirection = int16_t(i % 8 == 0 ? 1 : 0);
        w->headAutoRotate = int16_t(i % 16 == 8 ? 1 : 0);
        w->headSizeStatic = int16_t(i % 24 == 0 ? 1 : 0);
        w->headAnimationStops = 1;
        // Line styles change along route 0: a second continuous style, a run of an object
        // style, a stretch without line, then the first style again.
        if (s == 0 && stopover) {
          if (i == 6 || i == 27) w->lineMode = 1, w->lineStyleSlot = 1;
          if (i == 12) w->lineMode = 1, w->lineStyleSlot = 2;
          if (i == 18) w->lineMode = 2;
          if (i == 21 || i == 33) w->lineMode = 1, w->lineStyleSlot = 0;
        }
        setEffects(w->effects + waypointItemEffectIndex(HeadObjectEffects, 0), i + s);
        // Stopover objects with windows and effects.
        if (stopover && i % 2 == 0) {
          w->stopoverObjectKind = uint8_t(i % 4 == 0 ? 2 : 1);
          w->stopoverObjectSize = int16_t(80 + i);
          w->stopoverModelRadius = 20 + s;
          w->stopoverObjectAltitude = 50 + i * 3;
          w->stopoverObjectDistance = i % 3 ? 0 : 20;
          w->stopoverObjectOrbit = 30.0 * i;
          w->stopoverObjectRotX = i;
          w->stopoverObjectRotY = 2 * i;
          w->stopoverObjectRotZ = -i;
          w->stopoverAutoRotate = int16_t(i % 12 == 0 ? 1 : 0);
          w->stopoverSizeStatic = int16_t(i % 12 == 6 ? 1 : 0);
          w->stopoverFadeInKind = int16_t(i % 4);
          w->stopoverFadeInTime = int16_t(5 + i % 7);
          w->stopoverStopTime = int16_t(10 + i);
          w->stopoverFadeOutKind = int16_t((i + 2) % 4);
          w->stopoverFadeOutTime = int16_t(6);
          int16_t words[16];
          setEffects(words, i * 3 + s);
          for (int v = 0; v < 16; ++v)
            w->effects[waypointItemEffectIndex(StopoverObjectEffects, v)] = words[v];
        }
        // Stopover texts.
        if (stopover && i % 3 == 0 && i % 2 == 1) {
          w->stopoverTextOn = 1;
          w->stopoverText[0][0] = u'A';
          if (i % 9 == 0) w->stopoverText[2][0] = u'C';
          w->stopoverTextAltitude = 100 + i;
          w->stopoverTextDistance = i % 5 ? 0 : 15;
          w->stopoverTextOrbit = 10.0 * i;
          w->stopoverTextRotX = 1;
          w->stopoverTextRotZ = i;
          w->stopoverTextStyle = int8_t(i % 3);
          w->stopoverTextOrientation = int16_t(i % 2);
          w->textFadeInKind = int16_t(i % 4);
          w->textFadeInTime = int16_t(4);
          w->textStopTime = int16_t(8 + i);
          w->textFadeOutKind = int16_t((i + 1) % 4);
          w->textFadeOutTime = int16_t(5);
          int16_t words[16];
          setEffects(words, i * 5 + s);
          for (int v = 0; v < 16; ++v)
            w->effects[waypointItemEffectIndex(StopoverTextEffects, v)] = words[v];
        }
        // Head tracks: size, orbit, distance, altitude, rotations.
        SlotTracks& tracks = keyTracks[s];
        tracks.tracks[8].keys[i].value = 60 + 10 * (i % 5);
        tracks.tracks[9].keys[i].value = 15.0 * i;
        tracks.tracks[10].keys[i].value = i % 4 == 0 ? 0 : 25;
        tracks.tracks[11].keys[i].value = 30 + 5 * (i % 7);
        tracks.tracks[12].keys[i].value = i;
        tracks.tracks[13].keys[i].value = -i;
        tracks.tracks[14].keys[i].value = 3 * i;
        if (w->headObjectKind == 1 || w->headObjectKind == 2) headObjects[s][i] = newObject();
        if (w->stopoverObjectKind) stopoverObjects[s][i] = newObject();
        if (w->stopoverTextOn) stopoverTexts[s][i] = newObject();
      }
      keyTracks[s].tracks[0].keys[5].kind = keyLinear;
    }
    for (int k = 0; k < 3; ++k) {
      ps.fontStyles[k].fontSize = int16_t(12 + 6 * k);
      ps.fontStyles[k].sizeStatic = int16_t(k == 2 ? 1 : 0);
      ps.fontStyles[k].fontColor = 0xff336699u + k;
      ps.fontStyles[k].borderColor = 0x80ffffffu;
      ps.fontStyles[k].borderOn = uint8_t(k % 2);
    }
    ps.lineStyleBodyKind[1] = 0;
    ps.lineStyleBodyKind[2] = 2;
    ps.lineStyleSpacing[2] = 4;
    ps.lineStyleColor1[1] = 0xc0ff8000u;
    ps.lineStyleColor1[2] = 0xff00ff00u;
    ps.lineStyleColor2[2] = 0x8000ffffu;
    ps.freeObjectCount = kFree;
    for (int j = 0; j < kFree; ++j) {
      FreeObject& o = freeObjects[j];
      o.kind = uint8_t(j % 3 == 0 ? 0 : 1);
      o.size = int16_t(40 + j);
      o.baseSize = j % 11 == 0 ? 0 : 30 + j;
      o.screenFixed = int16_t(j % 7 == 3 ? 1 : 0);
      o.sizeStatic = int16_t(j % 5 == 2 ? 1 : 0);
      o.autoRotate = int16_t(j % 4 == 1 ? 1 : 0);
      // Linked to waypoints of every route (and one id that names no waypoint).
      const int route = j % kRoutes, point = (j * 5) % kPointsPerRoute;
      o.linkedPointId = j % 2 == 0 ? (route == 1 ? 1000 + (point * 7) % kPointsPerRoute
                                                 : route * 1000 + point)
                                   : (j == 29 ? 99999 : -1);
      o.longitude = o.screenFixed ? 10.0 + j : 10.0 + 0.2 * j;
      o.latitude = o.screenFixed ? 20.0 + j : 44.0 - 0.1 * j;
      o.altitude = 10.0 * j;
      o.rotX = j;
      o.rotY = -j;
      o.rotZ = 2 * j;
      o.fadeInKind = int16_t(j % 4);
      o.fadeInTime = int16_t(3 + j % 5);
      o.stopTime = int16_t(8 + j % 9);
      o.fadeOutKind = int16_t((j + 3) % 4);
      o.fadeOutTime = int16_t(4);
      setEffects(o.effects, j * 7);
      freeObjectNodes[j] = newObject();
    }
    ps.freeTextCount = kFreeTexts;
    for (int j = 0; j < kFreeTexts; ++j) {
      FreeText& t = freeTexts[j];
      const int route = (j + 1) % kRoutes, point = (j * 3 + 1) % kPointsPerRoute;
      t.linkedPointId = j % 3 != 2 ? (route == 1 ? 1000 + (point * 7) % kPointsPerRoute
                                                  : route * 1000 + point)
                                   : -1;
      t.fontStyle = int16_t(j % 4);
      t.align = int16_t(j % 3);
      t.screenFixed = int16_t(j % 5 == 4 ? 1 : 0);
      t.autoRotate = int16_t(j % 2);
      t.lines[0][0] = u'T';
      if (j % 3 == 0) t.lines[3][0] = u'U';
      t.longitude = t.screenFixed ? 30.0 + j : 10.5 + 0.3 * j;
      t.latitude = t.screenFixed ? 60.0 - j : 43.5 + 0.05 * j;
      t.altitude = 5.0 * j;
      t.rotZ = j;
      t.fadeInKind = int16_t((j + 1) % 4);
      t.fadeInTime = int16_t(5);
      t.stopTime = int16_t(6 + j);
      t.fadeOutKind = int16_t(j % 4);
      t.fadeOutTime = int16_t(3 + j % 3);
      setEffects(t.effects, j * 11 + 1);
      freeTextNodes[j] = newObject();
    }
    ps.cameraMode = cameraAutomatic;
    ps.cameraPreset = 7;
    recomputeTiming();
    setViewpoint(44.0, 11.0, rangeToInternalDistance(60000.0), 0, 60, 0, false);
  }
};

// Index-weighted sums of one group of objects.
struct GroupSums {
  double v[13] = {};
  void add(int index, TLV::Object* o) {
    const double w = 1.0 + 0.001 * index;
    const double values[13] = {o->getLongitude(), o->getLatitude(), o->getAltitude(),
                               o->getHeading(),   o->getPitch(),    o->getRoll(),
                               o->getScale(),     o->getRed(),      o->getGreen(),
                               o->getBlue(),      o->getAlpha(),    double(o->root->getNodeMask()),
                               double(o->getAutoRotateMode())};
    for (int k = 0; k < 13; ++k) v[k] += w * values[k];
  }
};

void put(std::ostringstream& out, double v) {
  char text[40];
  std::snprintf(text, sizeof text, " %.17g", v);
  out << text;
}

// The outputs of one evaluated field as one line of numbers.
std::string fieldOutputs() {
  std::ostringstream out;
  for (int s = 0; s < kRoutes; ++s) {
    put(out, routeTimes[s]);
    put(out, rawRouteTimes[s]);
    put(out, fieldMilliseconds[s]);
  }
  put(out, routeTimes[cameraTrackSlot]);
  put(out, activeHeadObjectIndex);
  put(out, headObjectYaw);
  put(out, headObjectRoll);
  double lat, lon, dist, heading, pitch, roll;
  readViewpoint(lat, lon, dist, heading, pitch, roll);
  for (double v : {lat, lon, dist, heading, pitch, roll}) put(out, v);
  for (int s = 0; s < kRoutes; ++s) {
    const TLV::Itinerary& it = *routeStore[s];
    double sum[4] = {};
    for (std::size_t k = 0; k < it.curvePositions.size(); ++k) {
      const double w = 1.0 + 1e-4 * double(k);
      sum[0] += w * it.curvePositions[k].latitude;
      sum[1] += w * it.curvePositions[k].longitude;
      sum[2] += w * it.curvePositions[k].altitude;
    }
    for (const auto& c : it.curveColors) sum[3] += c.r + 2 * c.g + 3 * c.b + 4 * c.a;
    put(out, it.curvePointCount());
    for (double v : sum) put(out, v);
  }
  GroupSums groups[5];
  for (int s = 0; s < kRoutes; ++s)
    for (int i = 0; i < kPointsPerRoute; ++i) {
      if (headObjects[s][i]) groups[0].add(s * 100 + i, headObjects[s][i]);
      if (stopoverObjects[s][i]) groups[1].add(s * 100 + i, stopoverObjects[s][i]);
      if (stopoverTexts[s][i]) groups[2].add(s * 100 + i, stopoverTexts[s][i]);
    }
  for (int j = 0; j < kFree; ++j) groups[3].add(j, freeObjectNodes[j]);
  for (int j = 0; j < kFreeTexts; ++j) groups[4].add(j, freeTextNodes[j]);
  for (const GroupSums& g : groups)
    for (double v : g.v) put(out, v);
  return out.str();
}

// Takes the scene objects out of their tables while it lives, so that a route evaluated alone
// leaves its phase and fade values as the phase walk set them (the windows of the objects
// overwrite them otherwise).
struct ObjectsDetached {
  std::vector<TLV::Object*> kept;
  int32_t objects = projectSettings.freeObjectCount, texts = projectSettings.freeTextCount;
  ObjectsDetached() {
    for (int s = 0; s < kRoutes; ++s)
      for (int i = 0; i < kPointsPerRoute; ++i)
        for (TLV::Object** table : {&headObjects[s][i], &stopoverObjects[s][i], &stopoverTexts[s][i]}) {
          kept.push_back(*table);
          *table = nullptr;
        }
    projectSettings.freeObjectCount = projectSettings.freeTextCount = 0;
  }
  ~ObjectsDetached() {
    std::size_t k = 0;
    for (int s = 0; s < kRoutes; ++s)
      for (int i = 0; i < kPointsPerRoute; ++i)
        for (TLV::Object** table : {&headObjects[s][i], &stopoverObjects[s][i], &stopoverTexts[s][i]})
          *table = kept[k++];
    projectSettings.freeObjectCount = objects;
    projectSettings.freeTextCount = texts;
  }
};

// The phase of each route at a field, probed one route at a time outside a field evaluation.
std::string routePhases(int32_t field) {
  std::ostringstream out;
  const int32_t kept = projectSettings.currentSlot;
  ObjectsDetached detached;
  for (int s = 0; s < kRoutes; ++s) {
    projectSettings.currentSlot = s;
    updateRouteAtField(field, 0, -1);
    for (double v : {double(routePhase), double(phaseWaypointIndex), fadeLevel,
                     double(arrivalFadeKind), double(departureFadeKind), double(stopPastHalf),
                     double(inStopPhase), unitsPerField, routeTimes[s]})
      put(out, v);
  }
  projectSettings.currentSlot = kept;
  return out.str();
}

struct Mode {
  const char* name;
  int32_t output, fromCamera, followTimeline;
};

std::vector<std::string> evaluateAll() {
  const Mode modes[] = {{"camera", 1, 1, 0}, {"timeline", 1, 0, 1}, {"editor", 0, 0, 0}};
  std::vector<std::string> lines;
  for (const Mode& m : modes) {
    outputRenderActive = m.output;
    renderFromCameraTrack = m.fromCamera;
    projectSettings.objectsFollowTimeline = int16_t(m.followTimeline);
    resetRouteSamplesBuilt();
    for (int32_t field = 0; field <= 500; field += 13) {
      editorClock = programStartTime + 40u * uint32_t(field) + 7u;
      setAnimationFrame(field, 0);
      lines.push_back(std::string(m.name) + " " + std::to_string(field) + fieldOutputs());
      lines.push_back(std::string(m.name) + " phases " + std::to_string(field) +
                      routePhases(field));
    }
  }
  return lines;
}

std::vector<double> numbersOf(const std::string& line, std::string& label) {
  std::istringstream in(line);
  std::string name, second;
  in >> name >> second;
  label = name + " " + second;
  if (second == "phases") {
    std::string field;
    in >> field;
    label += " " + field;
  }
  std::vector<double> v;
  std::string word;
  while (in >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  return v;
}

TEST_F(FieldOutputs, EveryFieldGivesTheRecordedOutputs) {
  const std::vector<std::string> lines = evaluateAll();
  if (const char* record = std::getenv("TLV_RECORD_FIELD_OUTPUTS")) {
    std::ofstream out(record);
    for (const std::string& l : lines) out << l << "\n";
    GTEST_SKIP() << "recorded " << lines.size() << " lines to " << record;
  }
  std::ifstream in(TLV_SOURCE_DIR "/tests/animation/field_outputs.txt");
  ASSERT_TRUE(in.good());
  std::vector<std::string> recorded;
  for (std::string l; std::getline(in, l);) recorded.push_back(l);
  ASSERT_EQ(recorded.size(), lines.size());
  int mismatches = 0;
  for (std::size_t k = 0; k < lines.size() && mismatches < 20; ++k) {
    std::string label, recordedLabel;
    const std::vector<double> got = numbersOf(lines[k], label);
    const std::vector<double> want = numbersOf(recorded[k], recordedLabel);
    ASSERT_EQ(label, recordedLabel);
    ASSERT_EQ(got.size(), want.size()) << label;
    for (std::size_t c = 0; c < got.size(); ++c) {
      ASSERT_FALSE(std::isnan(got[c])) << label << " value " << c;
      const double tolerance = 1e-9 * std::max(1.0, std::fabs(want[c]));
      if (!(std::fabs(got[c] - want[c]) <= tolerance)) {
        ADD_FAILURE() << label << " value " << c << ": " << got[c] << " recorded " << want[c];
        ++mismatches;
      }
    }
  }
}

// A field is evaluated from its own camera: the film's first field comes out the same whatever
// view the editor left (far away and turned), its objects sized, its lines lifted and its
// overlays turned for the first field's camera.
TEST_F(FieldOutputs, TheFirstFieldDoesNotDependOnTheViewLeftBefore) {
  outputRenderActive = 1;
  renderFromCameraTrack = 1;
  editorClock = programStartTime + 7u;
  setAnimationFrame(0, 0);
  const std::string settled = fieldOutputs();
  setViewpoint(-30.0, 120.0, 9.0e6, 75.0, -20.0, 0.0, true);
  setAnimationFrame(0, 0);
  EXPECT_EQ(fieldOutputs(), settled);
}

// The editor's line at the film's start (the whole route drawn as the rest still to travel)
// is the same after the film was evaluated at its end from the camera, as the camera strip's
// previews do, with the editor's view put back: it does not start where that drawing ended.
TEST_F(FieldOutputs, TheEditorsLineAtTheStartIsDrawnWholeAfterTheFilmsEnd) {
  projectSettings.currentSlot = 0;
  // The lines' part of the outputs: per route its curve point count and sums.
  auto editorAtStart = [] {
    outputRenderActive = 0;
    renderFromCameraTrack = 0;
    editorClock = programStartTime + 7u;
    setAnimationFrame(0, 0);
    std::istringstream in(fieldOutputs());
    std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
    constexpr std::size_t firstLineValue = 19, lineValues = 5 * kRoutes;
    return std::vector<std::string>(words.begin() + firstLineValue, words.begin() + firstLineValue + lineValues);
  };
  const std::vector<std::string> fresh = editorAtStart();
  double v[6];
  getViewpoint(v[0], v[1], v[2], v[3], v[4], v[5]);
  outputRenderActive = 1;
  renderFromCameraTrack = 1;
  setAnimationFrame(500, 0);
  setViewpoint(v[0], v[1], v[2], v[3], v[4], v[5], true);
  EXPECT_EQ(editorAtStart(), fresh);
}

// The fixture must reach what the recorded values are meant to pin: every phase, fades of
// every kind, windows that hide and show, objects on both sides of the horizon.
TEST_F(FieldOutputs, TheFixtureReachesEveryPhaseAndFade) {
  bool phases[4] = {}, fades[4] = {};
  outputRenderActive = 1;
  renderFromCameraTrack = 1;
  for (int32_t field = 0; field <= 500; field += 1) {
    setAnimationFrame(field, 0);
    ObjectsDetached detached;
    for (int s = 0; s < kRoutes; ++s) {
      projectSettings.currentSlot = s;
      updateRouteAtField(field, 0, -1);
      if (routePhase >= 0 && routePhase < 4) phases[routePhase] = true;
      if (arrivalFadeKind > 0 && arrivalFadeKind < 4) fades[arrivalFadeKind] = true;
      if (departureFadeKind > 0 && departureFadeKind < 4) fades[departureFadeKind] = true;
    }
    projectSettings.currentSlot = 0;
  }
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(phases[k]) << "phase " << k;
  for (int k = 1; k < 4; ++k) EXPECT_TRUE(fades[k]) << "fade kind " << k;
  EXPECT_GT(routeStore[0]->curvePointCount(), 0u);
}

// An edit between two fields: the field after it gives what an evaluation that keeps nothing
// between fields gives, whether the edit was recorded for undo, changed the current point in
// place (as the panels do), replaced a record, or went through the timing. (A head object's
// horizon test sees where the object stood before, so both runs take the same fields in the same
// order from a freshly built project.)
struct Edit {
  const char* name;
  int32_t field;
  void (*apply)();
};

class FieldEdits : public FieldOutputs, public ::testing::WithParamInterface<Edit> {
 protected:
  // The outputs at the edit's field before and after the edit. `cold` drops everything kept
  // between fields before each field, so that every field is read from the records.
  std::pair<std::string, std::string> fieldsAroundTheEdit(bool cold) {
    outputRenderActive = 1;
    renderFromCameraTrack = 1;
    auto evaluate = [cold](int32_t field) {
      if (cold) {
        noteProjectChange();
        notePointTablesStale();
        forgetHorizonMemos();
      }
      setAnimationFrame(field, 0);
    };
    // The field twice: the second sees the camera that the first left, as a paused view does.
    evaluate(100);
    evaluate(GetParam().field);
    evaluate(GetParam().field);
    const std::string before = fieldOutputs();
    GetParam().apply();
    evaluate(GetParam().field);
    return {before, fieldOutputs()};
  }
};

TEST_P(FieldEdits, TheFieldAfterAnEditMatchesAnEvaluationThatKeepsNothing) {
  const auto kept = fieldsAroundTheEdit(false);
  TearDown();
  SetUp();
  const auto cold = fieldsAroundTheEdit(true);
  EXPECT_EQ(kept.first, cold.first);
  EXPECT_NE(cold.first, cold.second) << "the edit does not show at field " << GetParam().field;
  EXPECT_EQ(kept.second, cold.second);
}

Waypoint& point(int slot, int index) { return *waypoints[slot][index]; }

const Edit edits[] = {
    {"CurrentPointStopInPlace", 300,
     [] {
       projectSettings.currentPoint[0] = 3;
       point(0, 3).stopFrames += 30;
     }},
    {"RecordedArrivalEffect", 300,
     [] {
       projectSettings.currentSlot = 1;
       projectSettings.currentPoint[1] = 0;
       pushUndo(undo::StopoverSwitched);
       point(1, 6).arrivalEffect = 0;
       projectSettings.currentSlot = 0;
     }},
    {"RecordedHeadObjectsEnded", 300,
     [] {
       projectSettings.currentSlot = 2;
       pushUndo(undo::StopoverSwitched);
       for (int i = 1; i < kPointsPerRoute; ++i)
         if (point(2, i).headObjectKind == 1 || point(2, i).headObjectKind == 2)
           point(2, i).headObjectKind = 4;
       projectSettings.currentSlot = 0;
     }},
    {"LastPointArrivalEffectInPlace", 500, [] { point(0, kPointsPerRoute - 1).arrivalEffect = 0; }},
    {"RecordReplacedWithoutStep", 300,
     [] {
       Waypoint* copy = allocateWaypoint();
       *copy = point(2, 9);
       copy->stopFrames += 50;
       releaseWaypoint(waypoints[2][9]);
       waypoints[2][9] = copy;
     }},
    {"StageFramesThroughTheTiming", 300,
     [] {
       point(1, 9).stageFrames += 40;
       recomputeTiming();
     }},
    // A drag in the view moves the current object in place, without a step.
    {"CurrentFreeObjectDraggedInPlace", 300,
     [] {
       projectSettings.currentFreeObject = 1;
       freeObjects[1].longitude = -150.0;
       freeObjects[1].latitude = -40.0;
     }},
    {"CurrentFreeTextTurnedInPlace", 300,
     [] {
       projectSettings.currentFreeText = 2;
       freeTexts[2].rotZ += 40.0;
       freeTexts[2].altitude += 30.0;
     }},
    // Any other object moved without a step: the writer notes the change.
    {"FreeObjectMovedWithAChangeNote", 300,
     [] {
       freeObjects[1].longitude = -150.0;
       freeObjects[1].latitude = -40.0;
       noteProjectChange();
     }},
    {"FreeObjectsFadedThroughAStep", 300,
     [] {
       pushUndo(undo::FreeObjectRotationZ);
       for (int j = 0; j < kFree; ++j) freeObjects[j].fadeOutKind = 0, freeObjects[j].altitude += 5;
     }},
    {"StopoverObjectAtTheCurrentPointInPlace", 300,
     [] {
       projectSettings.currentSlot = 1;
       projectSettings.currentPoint[1] = 12;
       point(1, 12).stopoverObjectAltitude += 400;
       point(1, 12).stopoverObjectRotZ += 25;
       projectSettings.currentSlot = 0;
     }},
    {"StopoverTextsThroughAStep", 300,
     [] {
       projectSettings.currentSlot = 2;
       pushUndo(undo::StopTextScaleSpeed);
       for (int i = 0; i < kPointsPerRoute; ++i)
         if (point(2, i).stopoverTextOn == 1) {
           point(2, i).stopoverTextAltitude += 250;
           point(2, i).stopoverText[4][0] = u'Z';
         }
       projectSettings.currentSlot = 0;
     }},
    {"StopoverObjectsResizedThroughAStep", 300,
     [] {
       pushUndo(undo::StopoverSwitched);
       for (int i = 0; i < kPointsPerRoute; ++i) point(0, i).stopoverObjectSize += 30;
     }},
    {"StopoverTextMovedInPlace", 300,
     [] {
       keyTracks[0].tracks[0].keys[9].value = 150.0;
       keyTracks[0].tracks[1].keys[9].value = 40.0;
     }},
    {"KeyTimesOutOfOrderAtTheCurrentPoint", 300,
     [] {
       projectSettings.currentPoint[0] = 12;
       const double later = keyTracks[0].tracks[0].keys[kPointsPerRoute - 2].time;
       for (KeyTrack& track : keyTracks[0].tracks) track.keys[12].time = later;
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, FieldEdits, ::testing::ValuesIn(edits),
                         [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

}  // namespace
