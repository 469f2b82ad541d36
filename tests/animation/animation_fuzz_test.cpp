// Projects at their limits or inconsistent animate without a crash or a position that is not a
// number: saved projects are mutated byte by byte and field by field, loaded, animated in the
// editor and in output, and have their edits recorded and undone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/wiring/layer_wiring.h"
#include "animation/animation.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "scene/itinerary.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The static makes the folder once, on the first call; the test's two project files and its final
// removal all rely on getting the same path.
std::string folder() {
  static std::string f = platform::makePrivateTempFolder("tlv-animation-fuzz");
  return f;
}

Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

void clearModel() {
  clearProjectScene();
  freeAllWaypoints();
  freeAllCameraPointPreviews();
  for (auto& slot : keyTracks)
    for (auto& t : slot.tracks) t.count = 0;
  clearFreeObjectsAndTexts();
  // damage() can leave a zero, NaN or infinite frame rate behind, so a usable one is put back
  // before the defaults are restored.
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
}

// Appends one point. The index is read from track 0 before the loop raises the counts, and every
// track gets a key at that index, so all tracks of a slot stay equally long. Every third point
// ends a stage: of seven points, those at 2 and 5 do, and the last does not.
Waypoint* addPoint(int slot, double lon, double lat) {
  const int i = keyTracks[slot].tracks[0].count;
  Waypoint* w = allocateWaypoint();
  waypoints[slot][i] = w;
  w->pointId = projectSettings.nextPointId++;
  w->stageFrames = 40;
  w->stageEnd = (i % 3 == 2) ? 1 : 0;
  for (int t = 0; t < kTrackCount; ++t) {
    keyTracks[slot].tracks[t].keys[i] = TrackKey{0, t == 8 ? 100.0 : 0.0, keyLinear, {}};
    keyTracks[slot].tracks[t].count = i + 1;
  }
  keyTracks[slot].tracks[0].keys[i].value = lon;
  keyTracks[slot].tracks[1].keys[i].value = lat;
  keyTracks[slot].tracks[2].keys[i].value = lon;
  keyTracks[slot].tracks[3].keys[i].value = lat;
  return w;
}

// Routes with stopovers, pauses, effects, head objects, texts; free objects and texts, some of
// them linked; a camera track.
void buildProject() {
  // The fields below cycle with different periods (2, 3, 4, 5), so neighbouring points combine
  // different effects, modes and head objects.
  clearModel();
  for (int s = 0; s < 3; ++s) {
    projectSettings.routeExists[s] = 1;
    for (int i = 0; i < 7; ++i) {
      // Slot 1, point 3 lands at longitude -20 + 27 + 1 = 8 and latitude 10 + 3 = 13, so the
      // routes zigzag and do not coincide.
      Waypoint* w = addPoint(s, -20.0 + 9 * i + s, 10.0 * s + (i % 2) * 3);
      w->stopover = (i % 2 == 0) ? 1 : 0;
      w->arrivalEffect = static_cast<int16_t>(i % 4);
      w->arrivalPause = 5 * i;
      w->departureEffect = static_cast<int16_t>((i + 1) % 4);
      w->departurePause = 3 * i;
      w->stopFrames = static_cast<uint16_t>(4 * i);
      w->headObjectKind = static_cast<int16_t>(i % 5);
      w->headCalmMovement = static_cast<uint8_t>(i % 4);
      w->motionMode = static_cast<uint8_t>(i % 3);
      w->stopoverTextOn = (i % 3 == 0) ? 1 : 0;
      w->stopoverText[0][0] = u'A';
      w->textFadeInKind = static_cast<int16_t>(i % 4);
      w->textFadeInTime = 10;
      w->stopoverTextStyle = static_cast<int8_t>(i % 10);
      w->lineMode = static_cast<int16_t>(i % 3);
      w->lineStyleSlot = static_cast<uint16_t>(i);
      // Even entries are 1 and odd ones 30 + e, from 31 up to 77.
      for (int e = 0; e < 48; ++e) w->effects[e] = static_cast<int16_t>((e % 2 == 0) ? 1 : 30 + e);
    }
  }
  for (int i = 0; i < 5; ++i) addPoint(cameraTrackSlot, 5.0 * i, 40.0)->stageEnd = 1;
  projectSettings.freeObjectCount = 6;
  for (int j = 0; j < 6; ++j) {
    FreeObject& o = freeObjects[j];
    o.kind = 1;
    o.size = 100;
    o.screenFixed = static_cast<int16_t>(j % 2);
    // Objects 0 and 3 are linked to points 0 and 3; the others carry -1. The texts below link in
    // the same way, text 0 to point 3 and text 2 to point 5.
    o.linkedPointId = j % 3 == 0 ? j : -1;
    o.fadeInKind = static_cast<int16_t>(j % 4);
    o.fadeInTime = 20;
    o.fadeOutKind = static_cast<int16_t>((j + 2) % 4);
    o.fadeOutTime = 5;
    for (int e = 0; e < 16; ++e) o.effects[e] = static_cast<int16_t>(e % 2 == 0 ? 1 : -25 * e);
  }
  projectSettings.freeTextCount = 4;
  for (int j = 0; j < 4; ++j) {
    FreeText& t = freeTexts[j];
    t.linkedPointId = j % 2 == 0 ? j + 3 : -1;
    t.fontStyle = static_cast<int16_t>(j);
    t.screenFixed = static_cast<int16_t>(j % 2);
    t.lines[0][0] = u'T';
    t.fadeOutKind = 1;
    t.fadeOutTime = 7;
  }
  projectSettings.lineProgressionFlags = 3;
  projectSettings.lineFadeoffOn = 2;
  projectSettings.lineFadeoffLength = 20;
  projectSettings.cameraMode = cameraManual;
  projectSettings.calmMovement = 2;
  projectSettings.objectsFollowTimeline = 1;
  // Timing comes last because it needs all points with their stage lengths, stops and pauses in
  // place.
  computeAllSlotTiming();
}

// The test creates and deletes these ten routes. TLV::itineraries merely borrows them, so its
// entries must be cleared before the deletion.
TLV::Itinerary* routesForTest[10];

// Must run again after each load, damage or undo, since these can change the point counts and the
// path. A slot without points gets null, and resetting the built samples keeps curves of the
// previous state from being reused.
void attachRouteObjects() {
  for (int s = 0; s < 10; ++s)
    TLV::itineraries[s] = keyTracks[s].tracks[0].count > 0 ? routesForTest[s] : nullptr;
  resetRouteSamplesBuilt();
}

bool finite(double v) { return std::isfinite(v); }

// Every position the evaluation wrote is a number.
void expectNumbers(const char* where, int iteration) {
  // A failed ASSERT leaves just this function, not the test. That is why animate() and the test
  // loop ask HasFatalFailure() after the calls.
  for (int s = 0; s < kSlotCount; ++s)
    ASSERT_TRUE(finite(routeTimes[s])) << where << " " << iteration << " slot " << s;
  ASSERT_TRUE(finite(fadeLevel)) << where << " " << iteration;
  for (double v : {cameraLongitude, cameraLatitude, cameraDistance, cameraPitch, cameraHeading,
                   cameraRoll})
    ASSERT_TRUE(finite(v)) << where << " " << iteration;
  // Inside the lambda a failed ASSERT returns from the lambda alone, so the remaining objects are
  // still checked. Null entries are skipped.
  auto check = [&](TLV::Object* o) {
    if (!o) return;
    ASSERT_TRUE(finite(o->getLatitude()) && finite(o->getLongitude()) &&
                finite(o->getAltitude()) && finite(o->getScale()))
        << where << " " << iteration;
  };
  for (int s = 0; s < 10; ++s)
    for (int i = 0; i < kMaxPoints; ++i) {
      check(headObjects[s][i]);
      check(stopoverObjects[s][i]);
      check(stopoverTexts[s][i]);
    }
  for (auto* o : freeObjectNodes) check(o);
  for (auto* o : freeTextNodes) check(o);
  for (int s = 0; s < 10; ++s) {
    if (!TLV::itineraries[s]) continue;
    for (const auto& p : TLV::itineraries[s]->curvePositions)
      ASSERT_TRUE(finite(p.latitude) && finite(p.longitude) && finite(p.altitude))
          << where << " " << iteration << " route " << s;
  }
}

void animate(std::mt19937& rng, int iteration) {
  std::uniform_int_distribution<int> field(0, 4000);
  for (int output : {0, 1}) {
    outputRenderActive = output;
    renderFromCameraTrack = output;
    // The first two frames, two random ones up to 4000, and 1073741824, far past the end of a film
    // of this size. The second argument alternates with the parity of the frame.
    for (int f : {0, 1, field(rng), field(rng), 1 << 30}) {
      setAnimationFrame(f, f % 2);
      expectNumbers(output ? "output" : "editor", iteration);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  outputRenderActive = renderFromCameraTrack = 0;
}

// Structured damage of a loaded project: counts, indices, key times and stage tables at their
// limits or contradicting each other.
void damage(std::mt19937& rng) {
  // Each call applies one kind of damage to one slot. The range of 70000 either way exceeds 16
  // bits on purpose, so the casts below wrap: 70000 becomes 4464 as uint16_t and -1 becomes 65535.
  std::uniform_int_distribution<int> pick(0, 13), slotPick(0, 10), any(-70000, 70000);
  const double specials[] = {0.0, -1.0, 20000.0, 20001.0, 1e300, -1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
  std::uniform_int_distribution<int> special(0, 7);
  const int s = slotPick(rng);
  const int n = keyTracks[s].tracks[0].count;
  // The max keeps the range valid for an empty slot. Then n is 0 and w is null, and the cases that
  // touch a point or key test for that.
  std::uniform_int_distribution<int> point(0, std::max(0, n - 1));
  Waypoint* w = n > 0 ? waypoints[s][point(rng)] : nullptr;
  switch (pick(rng)) {
    case 0: if (n > 0) keyTracks[s].tracks[0].keys[point(rng)].time = specials[special(rng)]; break;
    // Every key gets the same time, so all sections have zero length, a case where interpolation
    // could divide by zero.
    case 1: if (n > 1) for (int i = 0; i < n; ++i) keyTracks[s].tracks[0].keys[i].time = 5000; break;
    case 2: if (w) w->stageFrames = any(rng); break;
    case 3: if (w) w->stopFrames = static_cast<uint16_t>(any(rng)); break;
    // The remainder keeps its sign, so the effect runs from -5 to 5 and includes negative kinds.
    case 4: if (w) { w->arrivalPause = any(rng); w->arrivalEffect = static_cast<int16_t>(any(rng) % 6); } break;
    case 5: if (w) { w->departurePause = any(rng); w->departureEffect = static_cast<int16_t>(any(rng) % 6); } break;
    case 6: projectSettings.currentSlot = any(rng); projectSettings.currentPoint[slotPick(rng)] = any(rng); break;
    case 7: if (w) { w->lineStyleSlot = static_cast<uint16_t>(any(rng)); w->stopoverTextStyle = static_cast<int8_t>(any(rng)); } break;
    // Slot 10 wraps to 0 here because the index is taken modulo 10.
    case 8: projectSettings.routeStages.stageDuration[s % 10][0] = static_cast<uint16_t>(any(rng)); break;
    case 9: if (w) { w->headObjectKind = static_cast<int16_t>(any(rng) % 7); w->headCalmMovement = static_cast<uint8_t>(any(rng)); } break;
    // special(rng) is at most 7, so this reaches tracks 1 to 8; key times of track 0 are damaged
    // by case 0.
    case 10: if (n > 0) keyTracks[s].tracks[1 + special(rng) % 14].keys[point(rng)].time = specials[special(rng)]; break;
    case 11: freeTexts[0].fontStyle = static_cast<int16_t>(any(rng)); freeObjects[0].linkedPointId = any(rng); break;
    case 12: projectSettings.frameRate = specials[special(rng)]; break;
    case 13: if (w) { w->headBaseSize = specials[special(rng)]; w->stopoverModelRadius = specials[special(rng)]; } break;
  }
}

TEST(AnimationFuzz, DamagedProjectsAnimateWithoutCrashOrNaN) {
  registerAnimationHooks();
  TLV::registerSceneHooks();
  resetFieldHooks();
  for (auto& r : routesForTest) r = new TLV::Itinerary(nullptr);
  buildProject();
  const std::string base = folder() + "/base.prj";
  const std::string mutated = folder() + "/mutated.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(base)), 0);
  const Bytes original = readAll(base);
  // A file no larger than the settings block would carry no points, and the mutations would then
  // test very little.
  ASSERT_GT(original.size(), sizeof(ProjectSettings));

  // The fixed seed repeats the same sequence of mutations with the same standard library, so the
  // iteration number in a failure message identifies the project. How many iterations run still
  // depends on the machine's speed.
  std::mt19937 rng(20261217);
  const auto start = std::chrono::steady_clock::now();
  int loaded = 0, iterations = 0;
  // The loop ends when both limits are met: six seconds have passed and at least 40 projects were
  // tried.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(6) || iterations < 40) {
    ++iterations;
    Bytes b = original;
    // Offsets start at 8, so the first eight bytes of the file always stay as written.
    std::uniform_int_distribution<std::size_t> at(8, b.size() - 1);
    std::uniform_int_distribution<int> count(1, 12), byte(0, 255);
    const int flips = count(rng);
    // The same offset may be drawn twice, or the old value written again, so fewer bytes than
    // flips can differ.
    for (int k = 0; k < flips; ++k) b[at(rng)] = static_cast<unsigned char>(byte(rng));
    writeAll(mutated, b);
    // Refusing a damaged file is a correct outcome; such a project is just not counted as loaded.
    if (loadProject(platform::utf8ToUtf16(mutated), 0) != 0) continue;
    ++loaded;
    attachRouteObjects();
    animate(rng, iterations);
    // Leaves the loop instead of the test, so the cleanup at the end still runs after a failure.
    if (HasFatalFailure()) break;
    for (int k = 0; k < 3; ++k) damage(rng);
    attachRouteObjects();
    animate(rng, iterations);
    if (HasFatalFailure()) break;
    // Edits recorded and taken back on the damaged project.
    std::uniform_int_distribution<int> code(1, 313);
    // Twenty random edit codes are recorded, then undone until the count is zero. The project is
    // animated again because restoring steps on damaged data may itself leave bad values.
    for (int k = 0; k < 20; ++k) pushUndo(code(rng));
    while (undoCount > 0) undoLastStep();
    attachRouteObjects();
    animate(rng, iterations);
    if (HasFatalFailure()) break;
  }
  // Guards against a hollow pass in which nearly every mutated file was refused and nothing was
  // animated.
  EXPECT_GT(loaded, 10);
  std::printf("%d mutated projects, %d loaded and animated\n", iterations, loaded);
  for (auto& it : TLV::itineraries) it = nullptr;
  clearModel();
  for (auto& r : routesForTest) delete r;
  platform::removeFolderTree(folder());
}

}  // namespace
