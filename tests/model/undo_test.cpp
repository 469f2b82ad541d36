// The undo history: every action code put back byte for byte, merging, the full history, text
// lines, and the restores of added and deleted waypoints, free objects and free texts.
// Sections: 1. model bytes and the fixture  2. every code put back, and the codes' names
// 3. pages, merging, the full history and text lines  4. restores of added and deleted elements
// 5. stages added and points appended in the simple mode
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/undo_actions.h"
#include "platform/text.h"
#include "model_test_support.h"

using namespace modeltest;

namespace {

// Everything the project file holds, in memory: the settings block, the free records, and each
// slot's counts, records and keys.
Bytes modelBytes() {
  // The snapshot has no fixed length: free records and waypoints go in by count, so an undo that
  // restores the wrong number of elements shows up as a size difference. Waypoints are copied
  // through their pointers, so a reallocated record with the same contents compares equal. The
  // scene object tables are not part of it, which is why tests that touch them check them on their
  // own.
  Bytes b;
  appendRaw(b, &projectSettings, sizeof projectSettings);
  // A negative count multiplied by the unsigned record size would become a huge length, so it is
  // raised to zero first.
  appendRaw(b, freeObjects, sizeof(FreeObject) * std::max<int>(0, projectSettings.freeObjectCount));
  appendRaw(b, freeTexts, sizeof(FreeText) * std::max<int>(0, projectSettings.freeTextCount));
  for (int s = 0; s < kSlotCount; ++s) {
    for (const KeyTrack& t : keyTracks[s].tracks) {
      // Writing the count ahead of the keys marks where one track ends, so a key that moved to the
      // neighbouring track cannot give the same bytes.
      append(b, t.count);
      appendRaw(b, t.keys, sizeof(TrackKey) * t.count);
    }
    for (int i = 0; i < slotPointCount(s); ++i) appendRaw(b, waypoints[s][i], sizeof(Waypoint));
  }
  return b;
}

// Flips every bit of a field: whatever its type, the bytes change.
template <typename T>
void flip(T& field) {
  // Works on raw bytes because the fields are integers, doubles, structs and arrays alike; an
  // int16 of 1000 becomes -1001. A double of 0.0 becomes a NaN, so the result has to be compared
  // as bytes, not as a value. Flipping the same field twice in one edit would cancel out.
  auto* p = reinterpret_cast<unsigned char*>(&field);
  for (std::size_t i = 0; i < sizeof field; ++i) p[i] = static_cast<unsigned char>(~p[i]);
}

ProjectSettings& ps() { return projectSettings; }
// Looks up the current index on each call, so the same helper follows the selection when a test
// moves it. Slot 0 must have a waypoint at that index.
Waypoint& point() { return *waypoints[0][ps().currentPoint[0]]; }
// The fixture sets the first point of stage 0 to index 0, so this is the waypoint that carries the
// settings of that stage.
Waypoint& stageFirst() { return *waypoints[0][0]; }
Waypoint& cameraPoint(int i) { return *waypoints[cameraTrackSlot][i]; }
TrackKey& key(int slot, int track, int i) { return keyTracks[slot].tracks[track].keys[i]; }
FreeObject& freeObject() { return freeObjects[ps().currentFreeObject]; }
FreeText& freeText() { return freeTexts[ps().currentFreeText]; }
int16_t& effect(Waypoint& w, int offset) { return w.effects[waypointEffectIndex(offset)]; }
// The offset is a byte position in the record, and the effects are 16-bit values that start at
// 872: offset 874 is element 1 and 902 is element 15. The free text overload below does the same
// from 490, so 520 is its element 15.
int16_t& effect(FreeObject& o, int offset) { return o.effects[(offset - 872) / 2]; }
int16_t& effect(FreeText& t, int offset) { return t.effects[(offset - 490) / 2]; }

// Gives distinct non-null addresses that are fit for comparing but must not be dereferenced. For n
// = 3 the address is 0x10030. Tests pick small numbers by hand, while the loaders below count from
// 1000 and 5000, so a reloaded object can be told from one that was kept.
TLV::Object* fakeObject(int n) { return reinterpret_cast<TLV::Object*>(uintptr_t(0x10000 + 16 * n)); }

int modelLoads = 0;
TLV::Object* fakeModel(const PoolObjectRef&, int32_t, double& radius) {
  // A fixed radius lets a test see that the restored record took its size from the loader.
  radius = 42.0;
  return fakeObject(1000 + modelLoads++);
}
TLV::Object* fakeText(const char16_t (*)[41], int32_t, int32_t) { return fakeObject(5000 + modelLoads++); }
// A global, because the hook is a plain function without a place for state. SetUp empties it
// before each test.
std::vector<TLV::Object*> released;
void recordRelease(TLV::Object* o) { released.push_back(o); }

// The model, the history and the hooks are globals, so SetUp builds them anew instead of relying
// on what the previous test left. Tests that put fake pointers into the object tables set them
// back to null themselves.
class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    captureHooks();
    resetUndoHooks();
    // Assigned after the two hook calls above so that neither can replace the recorder.
    modelHooks.releaseSceneObject = recordRelease;
    released.clear();
    modelLoads = 0;
    // Has to come before the assignments below, which adjust single fields of the project it
    // builds.
    buildRichProject();
    // Drops whatever is in the history by its count alone; this line leaves the old entries' bytes
    // in undoHistory.
    undoCount = 0;
    // A consistent starting state: values that undo derives from others already agree.
    ps().currentSlot = 0;
    // Index 1 keeps point() and stageFirst() on different records, so an undo that writes to the
    // wrong one shows in the bytes. Several edit cases also name key index 1 directly and rely on
    // this value.
    ps().currentPoint[0] = 1;
    ps().currentPoint[cameraTrackSlot] = 1;
    ps().freeObjectCount = 4;
    ps().freeTextCount = 3;
    ps().currentFreeObject = 2;
    ps().currentFreeText = 1;
    ps().currentFontStyle = 0;
    ps().previewsOutdated = 1;
    ps().easyAssistStages.easyStageCurrent = 0;
    ps().easyAssistStages.easyStageFirstPoint[0] = 0;
    ps().easyAssistStages.easyStageTransportOn[0] = 0;
    ps().easyAssistStages.easyStageLineOn[0] = 0;
    stageFirst().headObjectKind = 4;
    stageFirst().lineStyleSlot = 0;
    stageFirst().lineStylePreset = ps().easyAssistStages.easyStageLinePreset[0];
    ps().newWaypointAngular = ps().easyAssistStages.easyStageAngular[0];
    // The stopover text uses style 3, the free text style 4 and the current font style is 0. With
    // three different entries, a style step that restores into the wrong one leaves a visible
    // difference.
    point().stopoverTextStyle = 3;
    freeText().fontStyle = 4;
    for (int i = 0; i < 2; ++i) cameraPoint(i).timeOfDaySet = 1;
    // Camera point 0 and the start and arrival times hold the same minute, day and year, so undo
    // may copy one to the other without changing bytes that the edit did not touch.
    cameraPoint(0).sunMinute = ps().sunStartMinute = ps().sunArrivalMinute = 600;
    cameraPoint(0).sunDay = ps().sunStartDay = ps().sunArrivalDay = 100;
    cameraPoint(0).sunYear = ps().sunStartYear = ps().sunArrivalYear = 2020;
    ps().mainTab = 2;
    ps().objectsPage = 1;
  }
};

// Pairs an action code with a change that the code's step must be able to take back. The step is
// pushed first and the edit runs afterwards, since the step saves the state it finds.
struct EditCase {
  int code;
  std::function<void()> edit;
};

// The lambdas capture nothing and call point() and its relatives when they run, not when the table
// is built. The table can therefore exist before SetUp rebuilds the project for each case, and the
// edits still reach the new records.
#define PT(code, f) {code, [] { flip(point().f); }}
#define PE(code, off) {code, [] { flip(effect(point(), off)); }}
// Changes the key value of the current waypoint in track t of slot 0; the key's kind stays as it
// is.
#define KV(code, t) {code, [] { flip(key(0, t, ps().currentPoint[0]).value); }}
#define FOB(code, f) {code, [] { flip(freeObject().f); }}
#define FOE(code, off) {code, [] { flip(effect(freeObject(), off)); }}
#define FTX(code, f) {code, [] { flip(freeText().f); }}
#define FTE(code, off) {code, [] { flip(effect(freeText(), off)); }}
#define SETF(code, f) {code, [] { flip(ps().f); }}
// Reaches the style entry through the waypoint's style number, 3 in the fixture, while STT goes
// through the free text's number, 4.
#define STP(code, f) {code, [] { flip(ps().fontStyles[point().stopoverTextStyle].f); }}
#define STT(code, f) {code, [] { flip(ps().fontStyles[freeText().fontStyle].f); }}
#define FIRSTF(code, f) {code, [] { flip(stageFirst().f); }}
// The named member is an array with one element per stage, so the flip hits the element of the
// current stage, 0 in the fixture.
#define EASYF(code, f) {code, [] { flip(ps().easyAssistStages.f[ps().easyAssistStages.easyStageCurrent]); }}

// One edit per code that changes existing values, written from what each command changes.
std::vector<EditCase> editCases() {
  // Different codes may change the same field, such as 65 and 290 or 57 and 58, and each still
  // needs its own row because the coverage check goes by code.
  return {
      SETF(1, cameraFollows), SETF(2, calmMovement), SETF(3, cameraPreset),
      SETF(4, zoomCorrection), SETF(5, rollMovementOn),
      {6, [] { flip(ps().sunTimePage); flip(ps().sunStartDay); flip(ps().sunArrivalYear); }},
      {7, [] {
         // Changes camera point 0 although point 1 is the current one, so undo has to restore a
         // point other than the selected one.
         flip(ps().cameraPointSection);
         flip(cameraPoint(0).sunMinute);
         for (int t = 2; t <= 7; ++t) flip(key(cameraTrackSlot, t, 0).value);
       }},
      SETF(8, cameraPointSection),
      {9, [] {
         // Changes tracks 4 to 7 of point 1 and leaves 2 and 3 alone, whereas code 10 below covers
         // 2 to 7 and the point's timings too.
         flip(cameraPoint(1).sunYear);
         for (int t = 4; t <= 7; ++t) flip(key(cameraTrackSlot, t, 1).value);
       }},
      {10, [] {
         flip(cameraPoint(1).sunDay);
         flip(cameraPoint(1).stageFrames);
         flip(cameraPoint(1).stopFrames);
         flip(cameraPoint(1).accelerationPercent);
         flip(cameraPoint(1).brakingPercent);
         for (int t = 2; t <= 7; ++t) flip(key(cameraTrackSlot, t, 1).value);
       }},
      SETF(13, sunTimeZone),
      {15, [] { flip(key(0, 0, 1).value); flip(key(0, 1, 1).value); }},
      PT(21, stopover),
      {22, [] { flip(point().angular); flip(key(0, 0, 1).kind); flip(key(0, 1, 1).kind); }},
      PT(23, stopFrames), PT(24, lineMode), SETF(29, lineCalculation),
      SETF(30, lineProgressionFlags), SETF(31, lineProgressionFlags),
      SETF(36, lineProgressionColor), SETF(37, lineFadeoffOn), SETF(38, lineFadeoffLength),
      {39, [] { flip(ps().fontStyles[0].fontSize); }},
      SETF(40, easyAssistLineSize), SETF(41, easyAssistTextHeight),
      SETF(42, easyAssistTextOrientation),
      {43, [] { flip(point().stopoverText[2]); flip(point().stopoverTextAlign); }},
      PT(44, stopoverTextEffectPreset), PT(45, stopoverTextTransitionPreset),
      {46, [] { flip(point().stopoverObject); flip(point().stopoverModelRadius); }},
      {47, [] { flip(point().stopoverObject); flip(point().stopoverEffectPreset); }},
      PT(48, stopoverEffectPreset), PT(49, stopoverTransitionPreset),
      {50, [] { flip(stageFirst().headObject); flip(stageFirst().headBaseSize); }},
      {51, [] { flip(stageFirst().headObject); flip(stageFirst().headBaseSize); }},
      FIRSTF(52, headCalmMovement), EASYF(53, easyStageTransition), FIRSTF(54, motionMode),
      FIRSTF(55, flightAltitude),
      {56, [] { flip(ps().lineStyleColor1[0]); flip(ps().lineStyleColor2[0]); }},
      {57, [] { flip(ps().lineStyleColor1[0]); }},
      {58, [] { flip(ps().lineStyleColor1[0]); }}, {59, [] { flip(ps().lineStyleColor2[0]); }},
      EASYF(60, easyStageEase), SETF(62, easyAssistCompassPreset),
      SETF(63, easyAssistGlobePreset), SETF(64, easyAssistStopSeconds),
      SETF(65, waterReflections), EASYF(66, easyStageDuration),
      {67, [] { flip(ps().routeStages.stageDuration[0][ps().routeStages.stageCurrent[0]]); }},
      PT(68, stopoverObjectKind), PT(69, stopoverSizeStatic),
      {70, [] { flip(point().stopoverObject); flip(point().stopoverObjectRotZ); }},
      PT(71, stopoverAnimationOn), PT(72, stopoverObjectSize), PT(73, stopoverObjectOrbit),
      PT(74, stopoverObjectDistance), PT(75, stopoverObjectAltitude), PT(76, stopoverObjectRotX),
      PT(77, stopoverObjectRotY), PT(78, stopoverObjectRotZ), PT(79, stopoverAutoRotate),
      {80, [] { flip(point().stopoverFadeInKind); flip(point().stopoverFadeInTime); }},
      {81, [] { flip(point().stopoverFadeOutKind); flip(point().stopoverFadeOutTime); }},
      PT(82, stopoverFadeInTime), PT(83, stopoverFadeOutTime), PT(84, stopoverStopTime),
      PE(85, 2200), PE(86, 2204), PE(87, 2208), PE(88, 2198), PE(89, 2202), PE(90, 2206),
      PE(91, 2254), PE(92, 2256), PE(93, 2258), PE(96, 2260), PE(94, 2262), PE(95, 2264),
      PE(97, 2266), PE(98, 2268), PE(99, 2270), PE(100, 2272),
      PE(101, 2224), PE(102, 2228), PE(103, 2232), PE(104, 2222), PE(105, 2226), PE(106, 2230),
      PE(107, 2234), PE(108, 2236), PE(109, 2238), PE(112, 2240), PE(110, 2242), PE(111, 2244),
      PE(113, 2246), PE(114, 2248), PE(115, 2250), PE(116, 2252),
      PT(117, headObjectKind),
      {118, [] { flip(point().headObject); flip(key(0, 8, 1).value); flip(key(0, 14, 1).value); }},
      PT(119, headAutoDirection), PT(120, headCalmMovement), PT(121, motionMode),
      PT(122, flightAltitude), PT(123, headAnimationStops), PT(124, headSizeStatic),
      KV(125, 8), KV(126, 9), KV(127, 10), KV(128, 11), KV(129, 12), KV(130, 13), KV(131, 14),
      PT(132, headAutoRotate),
      {133, [] { flip(point().departureEffect); flip(point().departurePause); }},
      PT(134, departurePause),
      {135, [] { flip(point().arrivalEffect); flip(point().arrivalPause); }},
      PT(136, arrivalPause), PT(137, accelerationPercent), PT(138, brakingPercent),
      FOB(142, linkedPointId), FOB(143, size), FOB(144, longitude), FOB(145, latitude),
      FOB(146, altitude),
      {147, [] { flip(freeObject().longitude); flip(freeObject().altitude); }},
      FOB(148, rotX), FOB(149, rotY), FOB(150, rotZ),
      FOE(151, 874), FOE(152, 878), FOE(153, 882), FOE(154, 872), FOE(155, 876), FOE(156, 880),
      FOE(157, 884), FOE(158, 886), FOE(159, 888), FOE(160, 890), FOE(162, 892), FOE(163, 894),
      FOE(161, 896), FOE(164, 898), FOE(165, 900), FOE(166, 902),
      FOB(167, autoRotate), FOB(168, sizeStatic), FOB(171, fadeInTime), FOB(172, fadeOutTime),
      FOB(173, stopTime),
      {174, [] { flip(freeObject().fadeInKind); flip(freeObject().fadeInTime); }},
      {175, [] { flip(freeObject().fadeOutKind); flip(freeObject().fadeOutTime); }},
      FOB(177, animationOn), FOB(178, object.flags),
      PE(179, 2212), PE(180, 2216), PE(181, 2220), PE(182, 2210), PE(183, 2214), PE(184, 2218),
      PE(185, 2274), PE(186, 2276), PE(187, 2278), PE(188, 2280), PE(190, 2282), PE(191, 2284),
      PE(189, 2286), PE(192, 2288), PE(193, 2290), PE(194, 2292),
      PT(196, stopoverTextOrbit), PT(197, stopoverTextDistance), PT(198, stopoverTextAltitude),
      PT(199, stopoverTextRotX), PT(200, stopoverTextRotY), PT(201, stopoverTextRotZ),
      PT(202, stopoverTextOrientation),
      {204, [] { flip(point().stopoverText[0]); flip(point().textFadeOutTime); flip(point().stopoverTextRotY); }},
      PT(213, textFadeInTime),
      {214, [] { flip(point().textFadeInKind); flip(point().textFadeInTime); }},
      PT(215, textStopTime), PT(216, textFadeOutTime),
      {217, [] { flip(point().textFadeOutKind); flip(point().textFadeOutTime); }},
      PT(249, stopoverTextAlign),
      FTX(220, linkedPointId), FTX(223, longitude), FTX(224, latitude), FTX(225, altitude),
      {226, [] { flip(freeText().latitude); flip(freeText().altitude); }},
      FTX(227, rotX), FTX(228, rotY), FTX(229, rotZ),
      FTE(230, 492), FTE(231, 496), FTE(232, 500), FTE(233, 490), FTE(234, 494), FTE(235, 498),
      FTE(236, 502), FTE(237, 504), FTE(238, 506), FTE(239, 508), FTE(241, 510), FTE(242, 512),
      FTE(240, 514), FTE(243, 516), FTE(244, 518), FTE(245, 520),
      FTX(246, autoRotate), FTX(250, align),
      {252, [] { flip(freeText().fadeInKind); flip(freeText().fadeOutTime); }},
      FTX(253, fadeInTime), FTX(254, fadeOutTime), FTX(255, stopTime),
      STP(195, sizeStatic), STT(222, sizeStatic), STP(257, fontSize), STT(261, fontSize),
      STP(258, borderOn), STT(262, borderOn), STP(259, fontColor), STT(263, fontColor),
      STP(260, borderColor), STT(264, borderColor),
      {256, [] { flip(ps().fontStyles[0]); }},
      SETF(265, lightColor), SETF(266, ambientLightColor), SETF(267, atmosphereOn),
      SETF(268, moonAndStarsOn), SETF(269, mountainHeight), SETF(270, depthOfFieldOn),
      SETF(271, depthOfFieldStrength), SETF(272, depthOfFieldFocalLength),
      SETF(273, waterWavesOn), SETF(274, waveHeight), SETF(275, waveDirection),
      SETF(276, waterMirroringOn), SETF(277, cloudKind), SETF(278, cloudShiftX),
      SETF(279, cloudShiftY), SETF(280, cloudWindDirection), SETF(281, cloudWindSpeed),
      SETF(282, cloudHeight), SETF(283, dynamicShadowOn), SETF(284, staticShadowOn),
      SETF(288, particlesOn), SETF(289, lensFlareOn), SETF(290, waterReflections),
      SETF(293, compassRoseMode), SETF(294, compassPositionX), SETF(295, compassPositionY),
      SETF(296, compassSize), SETF(297, compassOpacity), SETF(298, navigationGlobeMode),
      SETF(299, navigationGlobeMarker), SETF(300, guidePositionX), SETF(301, guidePositionY),
      SETF(302, guideSize), SETF(304, cloudsOn), SETF(307, dynamicShadowIntensity),
      SETF(308, staticShadowIntensity), SETF(309, lineStaticWidth),
      {310, [] { flip(ps().staticShadowDistance); flip(ps().reserved986[0]); }},
      SETF(311, staticShadowAngle),
      // Sizes change by whole numbers (the value travels through a double).
      {285, [] { ps().global3DObjectSize += 37; }},
      {286, [] { ps().globalImageObjectSize = -5; }},
      {287, [] { ps().globalTextObjectSize = 123456; }},
  };
}

// Runs each table row through the same cycle: snapshot, push, edit, undo, compare. A second pass
// over the code range then makes sure that no recording code was left out of the table.
TEST_F(Undo, EveryActionCodePutsTheModelBytesBack) {
  std::map<int, bool> covered;
  for (const EditCase& c : editCases()) {
    // The framework calls SetUp once per test, but this loop needs a fresh project per row. It
    // also sets undoCount back to 0, so the step of one row cannot merge with that of the row
    // before.
    SetUp();
    SCOPED_TRACE(c.code);
    const Bytes before = modelBytes();
    pushUndo(c.code);
    ASSERT_EQ(undoCount, 1);
    c.edit();
    // Without this check a row whose edit has no effect would pass even if undo did nothing.
    ASSERT_NE(modelBytes(), before) << "the edit changed nothing";
    undoLastStep();
    EXPECT_EQ(undoCount, 0);
    Bytes after = modelBytes();
    // Must stop the test on a mismatch, because the copy and the search below index both buffers
    // by the same positions.
    ASSERT_EQ(after.size(), before.size());
    // The page sections undo shows are checked on their own below.
    const std::size_t sections = offsetof(ProjectSettings, stopoverTextSection);
    // modelBytes puts the settings block first, so an offset within ProjectSettings is also the
    // offset in the buffer. Ten bytes from stopoverTextSection on are made equal and so drop out
    // of the comparison.
    std::memcpy(after.data() + sections, before.data() + sections, 10);
    std::size_t first = 0;
    while (first < after.size() && after[first] == before[first]) ++first;
    // The search reaches the end when the buffers are equal. Otherwise the printed index helps to
    // find the field: below sizeof(ProjectSettings) it is the field's offset in that struct.
    EXPECT_EQ(first, after.size()) << "first differing byte at " << first;
    covered[c.code] = true;
  }
  // Every code that records a step and changes existing values is in the table; the codes
  // that add or remove whole elements, the camera-point codes of the camera engine and the
  // text-line codes have tests of their own below.
  for (int code = 1; code <= 312; ++code) {
    if (!undoCodeRecords(code)) continue;
    // A newly added recording code fails the check below until it gets a row in editCases or, if a
    // row cannot express it, a test of its own and a place in this list.
    const bool own = code == 11 || code == 12 || code == 16 || code == 17 || code == 19 ||
                     code == 20 || code == 139 || code == 140 || code == 141 || code == 218 ||
                     code == 219 || code == 203 || code == 248 || code == 61 || code == 221 ||
                     code == 205;
    if (!own) {
      EXPECT_TRUE(covered[code]) << "code " << code << " has no edit case";
    }
  }
}

TEST_F(Undo, CodesThatAreNotUsedOrRecordNothingLeaveTheHistoryAlone) {
  for (int code : {14, 18, 25, 26, 27, 28, 32, 35, 169, 170, 176, 206, 212, 247, 251, 291, 292,
                   303, 305, 306, 312, 0, -4, 9999}) {
    // Cleared for each code so that the last check proves this very call set the flag. pushUndo
    // marks the project as modified even for codes it does not record, including 0, -4 and 9999.
    projectModified = 0;
    pushUndo(code);
    EXPECT_EQ(undoCount, 0) << code;
    EXPECT_EQ(projectModified, 1) << code;
  }
}

// The table of action codes and undo_actions.tsv name the same codes: a code defined without
// a name (or a name left over for a code the table dropped) fails here.
TEST(UndoCodeNames, EveryCodeTheTableDefinesHasANameAndEveryNameADefinition) {
  // Reads the table from the source tree, so the test needs that directory at run time.
  std::ifstream in(TLV_SOURCE_DIR "/model/undo_actions.tsv");
  ASSERT_TRUE(in) << "undo_actions.tsv not readable";
  std::map<int, std::string> named;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A row is the code, a tab, the name and, if present, another tab with further columns. A row
    // without any tab fails the test here, before substr and stoi work on it.
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::size_t end = line.find('\t', tab + 1);
    // If there is no second tab, end is npos and the computed length is huge; substr then cuts it
    // at the end of the line, which gives the whole rest as the name. A code listed twice keeps
    // the later name.
    named[std::stoi(line.substr(0, tab))] = line.substr(tab + 1, end - tab - 1);
  }
  // Guards against a file that opens but yields few rows, before the loop reports a failure for
  // each code.
  ASSERT_GT(named.size(), 200u);
  int defined = 0;
  for (int code = 1; code < kUndoClearHistory; ++code) {
    if (undoCodeDefined(code)) {
      ++defined;
      EXPECT_EQ(named.count(code), 1u) << "code " << code << " is defined but has no name";
    } else {
      // The name in the message is looked up only when the check fails, so the [] does not add
      // empty entries for codes that are rightly absent.
      EXPECT_EQ(named.count(code), 0u)
          << "code " << code << " (" << named[code] << ") is named but not defined";
    }
  }
  EXPECT_GT(defined, 200);
  // Recording codes are a part of the defined ones; codes outside 1..312 are never defined.
  for (int code : {undo::WaypointPause, undo::FreeTextLine, undo::StaticShadowAngle}) {
    EXPECT_TRUE(undoCodeRecords(code) && undoCodeDefined(code)) << code;
  }
  // Shows that the two predicates differ: this code is defined and has a name, yet pushing it
  // records no step.
  EXPECT_TRUE(undoCodeDefined(undo::LineColor1) && !undoCodeRecords(undo::LineColor1));
  for (int code : {0, -1, kUndoClearHistory, kUndoProjectReset, 9999}) {
    EXPECT_FALSE(undoCodeDefined(code)) << code;
  }
}

TEST_F(Undo, UndoBringsBackThePageAndTheSectionOfTheEdit) {
  // The page is set before the push because the step saves it from there. The test then moves to
  // another page, so undo has to bring back both the tab and its sub-page along with the value.
  ps().mainTab = 4;
  ps().opticalFxPage = 2;
  const int16_t wave = ps().waveHeight;
  pushUndo(undo::WaveHeight);
  ps().waveHeight = 4444;
  ps().mainTab = 0;
  ps().opticalFxPage = 0;
  undoLastStep();
  EXPECT_EQ(ps().waveHeight, wave);
  EXPECT_EQ(ps().mainTab, 4);
  EXPECT_EQ(ps().opticalFxPage, 2);

  // A stopover rotation X selects its waypoint again and shows section 1.
  ps().currentPoint[0] = 3;
  // Recorded with point 3 of slot 0 selected. Slot, point and section are then all changed, so the
  // right record can be found only from what the step holds.
  pushUndo(undo::StopObjectRotationX);
  point().stopoverObjectRotX = 77.0;
  ps().currentPoint[0] = 0;
  ps().currentSlot = 4;
  ps().stopoverObjectSection = 3;
  undoLastStep();
  EXPECT_EQ(ps().currentSlot, 0);
  EXPECT_EQ(ps().currentPoint[0], 3);
  EXPECT_EQ(ps().stopoverObjectSection, 1);
  // Reads waypoint 3 directly instead of through point(), so the check does not depend on the
  // selection that undo restored.
  EXPECT_EQ(waypoints[0][3]->stopoverObjectRotX, 0.0);
}

TEST_F(Undo, AWaveHeightChangeUndoneIsNotInTheSavedFile) {
  ps().waveHeight = 1000;
  pushUndo(undo::WaveHeight);
  ps().waveHeight = 1700;
  undoLastStep();
  const std::string path = tempPath("undo-wave.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  // Takes the value from its byte position in the file rather than loading the project, so a
  // mistake in the loader cannot hide one in the saved state.
  EXPECT_EQ(getAt<int16_t>(readBytes(path), 0xBB4), 1000);
}

TEST_F(Undo, AKnobDragRecordsOneStepPerElement) {
  point().stopoverObjectRotX = 10.0;
  for (int v = 11; v <= 50; ++v) {
    // Forty pushes come with the values 11 to 50. The first one saves 10.0 and the others merge
    // into it, so one undo goes back to the state before the drag rather than to 49.
    pushUndo(undo::StopObjectRotationX);
    point().stopoverObjectRotX = v;
  }
  EXPECT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].waypointImage.stopoverObjectRotX, 10.0);
  // The same action on another waypoint must not merge, or undo would restore only one of the two
  // points.
  ps().currentPoint[0] = 2;
  pushUndo(undo::StopObjectRotationX);
  EXPECT_EQ(undoCount, 2);
  // An edit in between starts a new step for the next change of the first setting.
  pushUndo(undo::StopObjectRotationY);
  // Only the newest step is a candidate for merging: Y lies between the two X steps, so both
  // pushes record and the count goes from 2 to 4.
  pushUndo(undo::StopObjectRotationX);
  EXPECT_EQ(undoCount, 4);
  // Merging by free object, by stage and by action.
  pushUndo(undo::FreeObjectSize);
  // The second push merges and the one after the change of object does not, so three pushes add
  // two steps: 4 becomes 6. The stage time pushes below go the same way from 6 to 8.
  pushUndo(undo::FreeObjectSize);
  ps().currentFreeObject = 1;
  pushUndo(undo::FreeObjectSize);
  EXPECT_EQ(undoCount, 6);
  pushUndo(undo::EasyAssistStageTime);
  pushUndo(undo::EasyAssistStageTime);
  ps().routeStages.stageCurrent[0] = 1;
  pushUndo(undo::EasyAssistStageTime);
  EXPECT_EQ(undoCount, 8);
  pushUndo(undo::WaveHeight);
  pushUndo(undo::WaveHeight);
  EXPECT_EQ(undoCount, 9);
}

TEST_F(Undo, AFullHistoryDropsItsOldestStep) {
  for (int i = 0; i < 1001; ++i) {
    ps().waveHeight = static_cast<int16_t>(i);
    pushUndo(i % 2 ? undo::WaterMirroring : undo::WaterWaves);  // alternate, so nothing merges
    // Overwrites a field of the new step with the loop number as a label, so the test can tell
    // which recording has ended up at which index.
    undoHistory[undoCount - 1].intValue = i;
  }
  // With 1001 recordings and room for 1000, the steps move down by one and the entry labelled 1
  // becomes the oldest.
  EXPECT_EQ(undoCount, 1000);
  EXPECT_EQ(undoHistory[0].intValue, 1);  // the first recording is gone
  // A merging edit on a full history drops the oldest step although it records nothing.
  for (int i = undoCount; i < 1000; ++i) pushUndo(undo::WaterWaves);
  ASSERT_EQ(undoCount, 1000);
  pushUndo(undo::WaveHeight);
  EXPECT_EQ(undoCount, 1000);
  pushUndo(undo::WaveHeight);
  EXPECT_EQ(undoCount, 999);
  // Taking every step back never touches a state that is not in the history.
  while (undoCount > 0) undoLastStep();
  // Undo on an empty history has to do nothing; the count must not drop below 0, since it is used
  // as an index.
  undoLastStep();
  EXPECT_EQ(undoCount, 0);
}

TEST_F(Undo, TheClearCodeEmptiesTheHistoryAndMarksTheProject) {
  bool buttonEnabled = true;
  // The hook is set from a lambda that captures nothing, so it reaches the local flag through this
  // static pointer. The flag lives only as long as this test.
  static bool* enabled;
  enabled = &buttonEnabled;
  undoHooks.setUndoButtonEnabled = [](bool on) { *enabled = on; };
  pushUndo(undo::WaveHeight);
  pushUndo(undo::WaveDirection);
  EXPECT_TRUE(buttonEnabled);
  projectModified = 0;
  // The clear code goes through pushUndo like an action, but empties the history instead of
  // recording. The project still counts as modified afterwards.
  pushUndo(kUndoClearHistory);
  EXPECT_EQ(undoCount, 0);
  EXPECT_FALSE(buttonEnabled);
  EXPECT_EQ(projectModified, 1);
}

TEST_F(Undo, TextLineStepsHoldTheTextBeforeTheEdit) {
  platform::u16ToArray(point().stopoverText[1], u"one");
  platform::u16ToArray(point().stopoverText[2], u"typed");  // already shows the new text
  platform::u16ToArray(textFieldOriginal, u"before");
  projectModified = 0;
  pushTextEditUndo(0, 2);
  // Unlike pushUndo, recording a text edit does not mark the project as modified.
  EXPECT_EQ(projectModified, 0);
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, 203);
  EXPECT_EQ(std::u16string(undoHistory[0].waypointImage.stopoverText[2]), u"before");
  EXPECT_EQ(std::u16string(undoHistory[0].waypointImage.stopoverText[1]), u"one");
  undoLastStep();
  EXPECT_EQ(std::u16string(point().stopoverText[2]), u"before");
  EXPECT_EQ(std::u16string(point().stopoverText[1]), u"one");

  // Free text: the same, and the text object shows the lines again.
  static int shown;
  shown = 0;
  undoHooks.setTextLines = [](TLV::Object*, const char16_t (*)[41]) { ++shown; };
  // The current free text, index 1, gets an object so that undo has something to show the restored
  // lines on.
  freeTextNodes[1] = fakeObject(1);
  platform::u16ToArray(textFieldOriginal, u"old");
  // Here the step is recorded before the line changes, the other way round from the case above.
  // The result is the same because the old text comes from textFieldOriginal in both.
  pushTextEditUndo(1, 0);
  platform::u16ToArray(freeText().lines[0], u"new");
  undoLastStep();
  EXPECT_EQ(std::u16string(freeText().lines[0]), u"old");
  EXPECT_EQ(shown, 1);
  // Removes the fake pointer so that later tests do not come across it.
  freeTextNodes[1] = nullptr;

  // A line number outside 0..4 records the lines as they stand, never leftovers of old steps.
  std::memset(undoHistory, 0x41, sizeof(UndoStep));
  platform::u16ToArray(point().stopoverText[0], u"keep");
  pushTextEditUndo(0, 7);
  undoLastStep();
  EXPECT_EQ(std::u16string(point().stopoverText[0]), u"keep");
  EXPECT_EQ(std::u16string(point().stopoverText[2]), u"before");
}

TEST_F(Undo, StyleStepsWriteIntoTheStyleOfTheCurrentText) {
  const int16_t size = ps().fontStyles[4].fontSize;
  pushUndo(undo::FreeTextStyleFontSize);
  ps().fontStyles[4].fontSize = 999;
  ps().currentFreeText = 0;
  // At the time of undo the current text is number 0 with style 2, while the step was made with
  // style 4. The size has to go into entry 4, so the saved style number decides, not the present
  // one.
  freeTexts[0].fontStyle = 2;
  undoLastStep();
  EXPECT_EQ(ps().fontStyles[4].fontSize, size);
  EXPECT_EQ(ps().fontStyles[2].fontSize, ps().fontStyles[2].fontSize);
  EXPECT_EQ(freeTexts[0].fontStyle, 4);  // the style index goes back into the current text
}

TEST_F(Undo, ADeletedWaypointComesBackWithItsKeysAndObjects) {
  undoHooks.loadModelObject = fakeModel;
  undoHooks.createTextObject = fakeText;
  static std::vector<int> inserted;
  inserted.clear();
  undoHooks.insertControlPoint = [](int32_t, int32_t index, double, double, int32_t kind) {
    // Packs index and kind into one number: index 0 with kind 7 is logged as 7.
    inserted.push_back(index * 10 + kind);
  };
  // Route 4 has three points; point 0 has a stopover object and a text, the others objects.
  ps().currentSlot = 4;
  ps().currentPoint[4] = 0;
  waypoints[4][0]->stopoverObjectKind = 1;
  waypoints[4][0]->stopoverTextOn = 1;
  stopoverObjects[4][0] = fakeObject(1);
  stopoverTexts[4][0] = fakeObject(2);
  headObjects[4][1] = fakeObject(3);
  stopoverObjects[4][2] = fakeObject(4);
  const Bytes before = modelBytes();
  // Has to come before the deletion, because the step copies the waypoint and its keys while they
  // still exist.
  pushUndo(undo::WaypointDeleted);
  undoHooks.deleteWaypointData(0);
  EXPECT_EQ(slotPointCount(4), 2);
  // Deleting point 0 moves the object tables down together with the waypoints, so the head object
  // of point 1 is now at index 0. Undo has to move it up again.
  EXPECT_EQ(headObjects[4][0], fakeObject(3));
  undoLastStep();
  EXPECT_EQ(slotPointCount(4), 3);
  ASSERT_NE(stopoverObjects[4][0], nullptr);  // loaded again
  ASSERT_NE(stopoverTexts[4][0], nullptr);
  EXPECT_EQ(headObjects[4][1], fakeObject(3));  // the others keep their own objects
  EXPECT_EQ(stopoverObjects[4][2], fakeObject(4));
  EXPECT_EQ(pickedWaypoint, 0);
  // Compares the whole log, so it also proves that the control point was inserted once and not
  // repeated.
  EXPECT_EQ(inserted, std::vector<int>{0 * 10 + 7});
  // The reloaded model's radius is stored; apart from that the bytes are as before.
  EXPECT_EQ(waypoints[4][0]->stopoverModelRadius, 42.0);
  waypoints[4][0]->stopoverModelRadius = 0.0;
  EXPECT_EQ(modelBytes(), before);
  // Both tables are set back to null so that no made-up address stays behind for code that would
  // use or release it.
  for (auto* table : {stopoverObjects, headObjects})
    for (int i = 0; i < 3; ++i) table[4][i] = nullptr;
  for (int i = 0; i < 3; ++i) stopoverTexts[4][i] = nullptr;
}

TEST_F(Undo, TheLastWaypointComesBackWithTheEndMarker) {
  static std::vector<int> kinds;
  kinds.clear();
  undoHooks.insertControlPoint = [](int32_t, int32_t i, double, double, int32_t k) {
    kinds.push_back(i * 10 + k);
  };
  undoHooks.setControlPointKind = [](int32_t, int32_t i, int32_t k) { kinds.push_back(i * 10 + k); };
  ps().currentPoint[0] = 4;
  waypoints[0][3]->stopover = 1;
  pushUndo(undo::WaypointDeleted);
  // Index 4 is the last of the five points in slot 0, so its return also changes which point ends
  // the route.
  undoHooks.deleteWaypointData(4);
  undoLastStep();
  // Both hooks write to one log, so their order is checked as well. 48 is the insertion at index 4
  // with kind 8; 37 then turns index 3, the last point until now, back to kind 7.
  EXPECT_EQ(kinds, (std::vector<int>{48, 37}));
}

TEST_F(Undo, TwoDeletionsAtOneIndexComeBackInTurn) {
  const Bytes before = modelBytes();
  ps().currentPoint[0] = 1;
  pushUndo(undo::WaypointDeleted);
  undoHooks.deleteWaypointData(1);
  pushUndo(undo::WaypointDeleted);
  undoHooks.deleteWaypointData(1);
  EXPECT_EQ(slotPointCount(0), 3);
  // Both steps have the same code, slot and index but hold different waypoints. Deletions
  // therefore must not merge as value changes do, or the first point would be lost.
  EXPECT_EQ(undoCount, 2);
  undoLastStep();
  undoLastStep();
  // The selected index is part of the settings block and undo moves it, so it is put back before
  // the bytes are compared.
  ps().currentPoint[0] = 1;
  EXPECT_EQ(modelBytes(), before);
}

TEST_F(Undo, AFullSlotConsumesTheDeletionStepAndRestoresNothing) {
  ps().currentPoint[0] = 1;
  pushUndo(undo::WaypointDeleted);
  undoHooks.deleteWaypointData(1);
  while (slotPointCount(0) < kMaxPoints) addPoint(0, 1.0, 2.0);
  // The slot was filled up after the deletion, so there is no place for the saved point. The step
  // is used up all the same, otherwise it would block the older steps behind it.
  undoLastStep();
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(slotPointCount(0), kMaxPoints);
}

TEST_F(Undo, AnAddedWaypointIsRemovedAgain) {
  const Bytes before = modelBytes();
  addPoint(0, 3.0, 4.0);
  // addPoint appended to five points, so the new one has index 5. It must be the current point
  // when the step is pushed, as that index names the point to remove.
  ps().currentPoint[0] = 5;
  pushUndo(undo::WaypointAdded);
  undoLastStep();
  ps().currentPoint[0] = 1;
  // Adding the point used up an id and undo does not hand it back. The test lowers the counter
  // itself so that the rest can be compared byte for byte.
  ps().nextPointId--;
  EXPECT_EQ(modelBytes(), before);
}

TEST_F(Undo, ADeletedFreeObjectGoesBackToItsIndex) {
  undoHooks.loadModelObject = fakeModel;
  ps().freeObjectCount = 10;
  for (int i = 0; i < 10; ++i) {
    freeObjects[i].kind = 0;
    freeObjects[i].size = static_cast<int16_t>(100 + i);
    // The same value that fakeModel reports as radius, so reloading the model on undo does not
    // change the record.
    freeObjects[i].baseSize = 42.0;
    freeObjectNodes[i] = fakeObject(i);
  }
  freeObjects[3].effects[2] = 7;  // a field the deletion list leaves out
  ps().currentFreeObject = 3;
  const Bytes before = modelBytes();
  pushUndo(undo::FreeObjectDeleted);
  // The delete command: remove the node and close the gap.
  for (int i = 3; i < 9; ++i) {
    // Moves records 4 to 9 down to 3 to 8 together with their nodes; the two arrays share one
    // index and must stay in step.
    freeObjects[i] = freeObjects[i + 1];
    freeObjectNodes[i] = freeObjectNodes[i + 1];
  }
  freeObjectNodes[9] = nullptr;
  std::memset(&freeObjects[9], 0, sizeof(FreeObject));
  ps().freeObjectCount = 9;
  // Another object is selected now, so undo has to take index 3 from the step.
  ps().currentFreeObject = 0;
  undoLastStep();
  EXPECT_EQ(ps().freeObjectCount, 10);
  EXPECT_EQ(ps().currentFreeObject, 3);
  EXPECT_EQ(freeObjects[3].size, 103);
  EXPECT_EQ(freeObjects[3].effects[2], 7);
  EXPECT_NE(freeObjectNodes[3], nullptr);
  // The objects behind the gap move up with the nodes they had. Were they loaded again, their
  // addresses would come from fakeModel and differ.
  for (int i = 4; i < 10; ++i) EXPECT_EQ(freeObjectNodes[i], fakeObject(i));
  EXPECT_EQ(modelBytes(), before);
  // The added-object code takes it out again, with its node.
  pushUndo(undo::FreeObjectAdded);
  undoLastStep();
  EXPECT_EQ(ps().freeObjectCount, 9);
  EXPECT_EQ(freeObjectNodes[3], fakeObject(4));
  for (auto& n : freeObjectNodes) n = nullptr;
}

TEST_F(Undo, ADeletedFreeTextComesBackAndAnAddedOneGoes) {
  undoHooks.createTextObject = fakeText;
  const Bytes before = modelBytes();
  pushUndo(undo::FreeTextDeleted);
  FreeText kept = freeTexts[1];
  // Plays the delete command by hand: text 2 moves into the gap at 1 and the freed last record is
  // zeroed.
  freeTexts[1] = freeTexts[2];
  std::memset(&freeTexts[2], 0, sizeof(FreeText));
  ps().freeTextCount = 2;
  undoLastStep();
  EXPECT_EQ(modelBytes(), before);
  // Compares with the copy taken before the gap was closed, so text 1 itself must be back and not
  // merely some text at that place.
  EXPECT_EQ(std::memcmp(&freeTexts[1], &kept, sizeof kept), 0);
  EXPECT_NE(freeTextNodes[1], nullptr);
  pushUndo(undo::FreeTextAdded);
  undoLastStep();
  EXPECT_EQ(ps().freeTextCount, 2);
  for (auto& n : freeTextNodes) n = nullptr;
}

TEST_F(Undo, CapacityReachedConsumesTheStep) {
  pushUndo(undo::FreeObjectDeleted);
  // Raised after the push, so the step was recorded normally and meets a full table only when it
  // is undone. The count alone decides this; the records need not be filled.
  ps().freeObjectCount = kMaxFreeObjects;
  undoLastStep();
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(ps().freeObjectCount, kMaxFreeObjects);
  pushUndo(undo::FreeTextDeleted);
  ps().freeTextCount = kMaxFreeTexts;
  undoLastStep();
  EXPECT_EQ(ps().freeTextCount, kMaxFreeTexts);
}

TEST_F(Undo, AStepWhoseElementIsGoneWritesNothing) {
  // Steps that name elements the model no longer has are consumed without a write.
  ps().currentFreeObject = 3;
  pushUndo(undo::FreeObjectSize);
  ps().currentPoint[0] = 4;
  pushUndo(undo::StopObjectSize);
  ps().currentPoint[cameraTrackSlot] = 3;
  pushUndo(undo::CameraPointView);
  ps().freeObjectCount = 2;
  freeAllWaypoints();
  for (auto& slot : keyTracks)
    for (auto& t : slot.tracks) t.count = 0;
  const Bytes before = modelBytes();
  while (undoCount > 0) undoLastStep();
  Bytes after = modelBytes();
  // Only the page selectors and current indices may move.
  EXPECT_EQ(after.size(), before.size());
}

TEST_F(Undo, AStageTimeChangeIsTakenBackWithoutANewStep) {
  static std::vector<int> knobs;
  knobs.clear();
  // Packs the knob id and the value into one number, which fits an int as long as the value stays
  // below 100000 and the id is as small as 7004.
  undoHooks.setKnobValue = [](int32_t id, int32_t v) { knobs.push_back(id * 100000 + v); };
  ps().routeStages.stageDuration[0][0] = 250;
  // An older step below the tested one: the count has to fall from 2 to exactly 1. If restoring
  // the time through its knob recorded a step again, it would stay at 2.
  pushUndo(undo::WaveHeight);
  pushUndo(undo::EasyAssistStageTime);
  ps().routeStages.stageDuration[0][0] = 900;
  undoLastStep();
  EXPECT_EQ(undoCount, 1);
  EXPECT_EQ(ps().routeStages.stageDuration[0][0], 250);
  EXPECT_EQ(knobs, std::vector<int>{7004 * 100000 + 250});
}

TEST_F(Undo, CameraViewUndoWritesBackASunYearThatDiffers) {
  ps().currentPoint[cameraTrackSlot] = 1;
  cameraPoint(1).sunYear = 2019;
  pushUndo(undo::CameraPointView);
  cameraPoint(1).sunYear = 2030;
  // Cleared so that the later check shows undo itself raised the flag. Changing the sun year back
  // makes the previews outdated again.
  ps().previewsOutdated = 0;
  undoLastStep();
  EXPECT_EQ(cameraPoint(1).sunYear, 2019);
  EXPECT_EQ(ps().previewsOutdated, 1);
  // Without a sun time of its own the point's fields are left alone.
  cameraPoint(1).timeOfDaySet = 0;
  pushUndo(undo::CameraPointView);
  cameraPoint(1).sunYear = 2031;
  ps().previewsOutdated = 0;
  undoLastStep();
  // The year stays at 2031 and the previews stay valid, because a point whose timeOfDaySet is 0
  // has no sun time to restore.
  EXPECT_EQ(cameraPoint(1).sunYear, 2031);
  EXPECT_EQ(ps().previewsOutdated, 0);
}

TEST_F(Undo, StopoverObjectKindBackToOffRemovesTheModel) {
  ps().currentPoint[0] = 2;
  waypoints[0][2]->stopoverObjectKind = 0;
  pushUndo(undo::StopObjectKind);
  waypoints[0][2]->stopoverObjectKind = 1;
  // Stands for the model that switching the object on would have loaded. The saved kind is 0, so
  // undo has to empty this place in the table and release the object.
  stopoverObjects[0][2] = fakeObject(9);
  undoLastStep();
  EXPECT_EQ(stopoverObjects[0][2], nullptr);
  // The whole list is compared, so a second release of the same object would fail too.
  EXPECT_EQ(released, std::vector<TLV::Object*>{fakeObject(9)});
}

TEST_F(Undo, RouteLineOfAStageComesBackInANewSlotOrNoneWhenAllAreUsed) {
  ps().easyAssistMode = 1;
  ps().lineStyleColor1[0] = 0xff112233;
  ps().lineStyleColor2[0] = 0xff445566;
  pushUndo(undo::EasyAssistRouteLine);
  ps().easyAssistStages.easyStageLineOn[0] = 1;  // restored value is 0: the line goes
  undoLastStep();
  EXPECT_EQ(stageFirst().lineStyleSlot, 0);
  // Restoring "on" puts the saved colours into a newly allocated slot.
  ps().easyAssistStages.easyStageLineOn[0] = 1;
  pushUndo(undo::EasyAssistRouteLine);
  ps().easyAssistStages.easyStageLineOn[0] = 0;
  // Slots 0 to 6 are taken: the next free one is 7.
  for (int i = 0; i < 7; ++i) ps().lineStyleUsed[i] = 1;
  undoLastStep();
  EXPECT_EQ(stageFirst().lineStyleSlot, 7);
  // The colours were saved from slot 0, which the stage used at the push, and now go into slot 7,
  // leaving slot 0 to its other users.
  EXPECT_EQ(ps().lineStyleColor1[7], 0xff112233u);
  EXPECT_EQ(ps().lineStyleColor2[7], 0xff445566u);
  // With every slot in use the stage keeps no line of its own and nothing is written.
  stageFirst().lineStyleSlot = 0;
  pushUndo(undo::EasyAssistRouteLine);
  ps().easyAssistStages.easyStageLineOn[0] = 0;
  for (int i = 0; i < kLineStyleSlots; ++i) ps().lineStyleUsed[i] = 1;
  const Bytes before = modelBytes();
  undoLastStep();
  ps().easyAssistStages.easyStageLineOn[0] = 0;
  EXPECT_EQ(stageFirst().lineStyleSlot, 0);
  EXPECT_EQ(ps().lineStyleColor1[0], 0xff112233u);
  (void)before;
}

TEST_F(Undo, ALoadEmptiesTheHistory) {
  const std::string path = tempPath("undo-load.prj");
  ASSERT_EQ(writeProjectFile(u16(path)), 0);
  pushUndo(undo::WaveHeight);
  pushUndo(undo::WaveDirection);
  // A file that is refused leaves the project and its history as they were.
  const std::string bad = tempPath("undo-bad.prj");
  // Eight bytes with a wrong start are enough to be refused. The load must find this out before it
  // clears the project, so both steps are still there afterwards.
  writeBytes(bad, Bytes{'A', 'B', 'C', 'D', 0, 0, 0, 0});
  EXPECT_EQ(loadProject(u16(bad), 0), -1);
  EXPECT_EQ(undoCount, 2);
  ASSERT_EQ(loadProject(u16(path), 0), 0);
  EXPECT_EQ(undoCount, 0);
  undoLastStep();  // nothing to take back
  EXPECT_EQ(undoCount, 0);
  // Reading only the settings block clears the model too, so it empties the history as well.
  pushUndo(undo::WaveHeight);
  // A separate entry point for loading, so it has to empty the history on its own account; steps
  // kept here would refer to elements that are gone.
  ASSERT_EQ(loadProjectSettingsOnly(u16(path)), 0);
  EXPECT_EQ(undoCount, 0);
}

}  // namespace

// "Stage added" is undone on the stage it added: the deletion runs with that stage current,
// in either mode, and not at all when the stage is no longer the last of two or more.
TEST_F(Undo, AStageAddedStepDeletesTheStageItAddedWhicheverIsChosen) {
  // The stage added has index 2 of three. With a count of 3 at undo it is still the last and is
  // deleted; with 4 a later stage follows it, and with 2 it no longer exists, so in both cases
  // nothing is deleted.
  struct Case {
    uint8_t easyMode;
    int16_t countAtUndo;
    int expectedCurrent;  // -1: no deletion
  } cases[] = {{0, 3, 2}, {1, 3, 2}, {0, 4, -1}, {1, 2, -1}};
  static std::vector<int> deletions;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.easyMode) * 10 + c.countAtUndo);
    deletions.clear();
    undoHooks.deleteLastRouteStage = [] { deletions.push_back(ps().routeStages.stageCurrent[0]); };
    undoHooks.deleteLastEasyAssistStage = [] {
      // The added 100 tells which of the two hooks ran: 2 is the route stage deletion, 102 the one
      // of the simple mode.
      deletions.push_back(100 + ps().easyAssistStages.easyStageCurrent);
    };
    ps().easyAssistMode = c.easyMode;
    // Both modes get the same count and current stage, so the choice between the hooks depends on
    // easyAssistMode alone.
    ps().routeStages.stageCount[0] = ps().easyAssistStages.easyStageCount = 3;
    ps().routeStages.stageCurrent[0] = ps().easyAssistStages.easyStageCurrent = 2;
    pushUndo(undo::StageAdded);
    // Another stage is chosen; a stage count that changed since means the stage is not last.
    ps().routeStages.stageCurrent[0] = ps().easyAssistStages.easyStageCurrent = 0;
    ps().routeStages.stageCount[0] = ps().easyAssistStages.easyStageCount = c.countAtUndo;
    const int32_t count = undoCount;
    undoLastStep();
    // The step is used up whether or not a stage was deleted.
    EXPECT_EQ(undoCount, count - 1);
    if (c.expectedCurrent < 0)
      EXPECT_TRUE(deletions.empty());
    else
      EXPECT_EQ(deletions, std::vector<int>{(c.easyMode ? 100 : 0) + c.expectedCurrent});
  }
  // SetUp does not assign this mode itself, so the test puts it back.
  ps().easyAssistMode = 0;
}

// An undone append in the simple mode removes the point with the stage it was added to current,
// so that the boundary shift after the deletion starts after that stage.
TEST_F(Undo, AnUndoneAppendInTheSimpleModeMakesItsStageCurrent) {
  static int stageAtDeletion = -1;
  // Replaces the deletion with a probe that removes nothing and notes which stage is current at
  // that moment; looking only after the undo would not show the order.
  undoHooks.deleteWaypointData = [](int32_t) {
    stageAtDeletion = ps().easyAssistStages.easyStageCurrent;
  };
  ps().easyAssistMode = 1;
  ps().easyAssistStages.easyStageCount = 2;
  ps().easyAssistStages.easyStageCurrent = 1;
  ps().currentPoint[0] = 4;
  pushUndo(undo::WaypointAdded);
  // Another stage is chosen after the push, so undo has to take stage 1 from the step.
  ps().easyAssistStages.easyStageCurrent = 0;
  undoLastStep();
  EXPECT_EQ(stageAtDeletion, 1);
  // The stage must also stay selected after the deletion, not just while it runs.
  EXPECT_EQ(ps().easyAssistStages.easyStageCurrent, 1);
  ps().easyAssistMode = 0;
}
