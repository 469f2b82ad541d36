// The rotary knobs' handlers on a main window in memory: every plain knob's field, width, undo
// code, label and view refresh, the camera and view knobs, and the line and size knobs.
// Sections: 1. fixture and the expected rows of the plain knobs  2. plain knobs (fields, names,
// ranges, steps, undo)  3. camera and view knobs  4. line, body and font size knobs
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/camera_points.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "gui/control_access.h"
#include "gui/pixel_drawing.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/knobs/knob_handlers.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "platform/text.h"
#include "scene/itinerary.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

ProjectSettings& ps() { return projectSettings; }

int renders = 0;
int filmFlagDuringRender = -1;

std::string utf8(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) {
    const char16_t c = *text;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string label() { return utf8(labelText); }
std::string timecode(int32_t frames) {
  char16_t t[32];
  formatTimecode(frames, t);
  return utf8(t);
}

Waypoint& point(int slot, int i) { return *waypoints[slot][i]; }
Waypoint& current() { return point(ps().currentSlot, ps().currentPoint[ps().currentSlot]); }
double& key(int track) {
  return keyTracks[ps().currentSlot].tracks[track].keys[ps().currentPoint[ps().currentSlot]].value;
}
int16_t& effect(Waypoint& w, int offset) { return w.effects[waypointEffectIndex(offset)]; }

// The line bodies the line knobs rebuild (built for real; no globe is needed): the tables of
// own-colour first and second objects (0, 1) and whole-route ones (2, 3), by slot + 50 x route.
using Body = TLV::Itinerary::StyleImplementation;
const Body* body(int table, int slot, int route) { return lineBodies[table][slot + 50 * route]; }

// Gives every built body back to the style cache, so that each test starts without one. Equal
// styles share one implementation: each is given back once.
void releaseLineBodies() {
  std::set<Body*> built;
  for (auto& table : lineBodies)
    for (Body*& entry : table) {
      if (entry) built.insert(entry);
      entry = nullptr;
    }
  for (Body*& entry : defaultLineBodies) {
    if (entry) built.insert(entry);
    entry = nullptr;
  }
  for (Body* b : built) TLV::releaseStyleImplementation(b);
}

class Knobs : public MainWindowFixture {
 protected:
  static constexpr uint32_t kMarker = 0xFF00FF;

  void SetUp() override {
    mainControlCallbacks.knobHandler = panelKnobHandler;
    MainWindowFixture::SetUp();
    // The view's real refresh: it renders only when the view was made out of date, and each
    // render sets the scene to the play position's field first, which counts it here.
    savedViewLinks = editorViewLinks;
    editorViewLinks.setAnimationFrame = [](int32_t, int32_t) {
      ++renders;
      filmFlagDuringRender = cameraViewRender;
    };
    buildProject();
    resetCounters();
  }

  void TearDown() override {
    for (int s = 0; s < kSlotCount; ++s) {
      for (int i = 0; i < kMaxPoints; ++i) {
        releaseWaypoint(waypoints[s][i]);
        waypoints[s][i] = nullptr;
      }
      for (KeyTrack& t : keyTracks[s].tracks) t.count = 0;
    }
    releaseLineBodies();
    editorViewLinks = savedViewLinks;
    MainWindowFixture::TearDown();
  }

  static void resetCounters() {
    renders = 0;
    viewUpToDate = 1;
    filmFlagDuringRender = -1;
    undoCount = 0;
  }

  // Whether a knob made the view out of date: it is, or a render brought it up to date again.
  static bool viewInvalidated() { return viewUpToDate == 0 || renders > 0; }
  // Generating the camera track sets whether the film has a single time of day (1 in Rovi
  // Zidizo, else 0): a value outside both shows that no generation ran since the mark.
  static void markCameraTrack() { ps().singleSunTime = 7; }
  static bool cameraTrackGenerated() { return ps().singleSunTime != 7; }

  EditorViewLinks savedViewLinks{};

  static void addPoints(int slot, int count) {
    for (int i = 0; i < count; ++i) waypoints[slot][i] = allocateWaypoint();
    for (KeyTrack& t : keyTracks[slot].tracks) t.count = count;
  }

  // Route 0 with three points (the middle one current), one free object, one free text.
  static void buildProject() {
    addPoints(0, 3);
    ps().currentSlot = 0;
    ps().currentPoint[0] = 1;
    ps().freeObjectCount = 1;
    ps().currentFreeObject = 0;
    freeObjects[0] = FreeObject{};
    ps().freeTextCount = 1;
    ps().currentFreeText = 0;
    freeTexts[0] = FreeText{};
    ps().easyAssistMode = 0;
    ps().mainTab = 0;
  }

  // Moves a label to a corner of its own and marks it, so that a draw into it shows.
  void markLabel(ControlId id) {
    moveControl(900, 690, id);
    const Control& c = control(id);
    fillRect(mainWindow, c.x, c.y, c.width, c.height, 0xFF, 0x00, 0xFF);
  }
  bool labelDrawn(ControlId id) const {
    const Control& c = control(id);
    return pixel(c.x + 1, c.y + 1) != kMarker;
  }

  void turn(ControlId knob, int32_t value) {
    KnobCallback handler = panelKnobHandler(knob);
    ASSERT_NE(handler, nullptr) << "knob " << knob;
    handler(mainControls->items, knob, value);
  }
};

// ---- the plain knobs ----------------------------------------------------------------------

enum Fmt { pct, deg, hun, ten, tc, off };

struct Expected {
  int32_t knob, label, undo;
  std::function<double()> read;  // the stored field
  int bits;                      // 16 signed, -16 unsigned 16, 32, 64 double
  Fmt format;
  bool view;
};

FreeObject& fo() { return freeObjects[0]; }
FreeText& ft() { return freeTexts[0]; }

std::vector<Expected> expectedRows() {
  std::vector<Expected> r = {
      {904, 1904, 143, [] { return fo().size; }, 16, pct, true},
      {913, 1911, 146, [] { return fo().altitude; }, 64, hun, true},
      {916, 1914, 148, [] { return fo().rotX; }, 64, deg, true},
      {919, 1916, 149, [] { return fo().rotY; }, 64, deg, true},
      {922, 1918, 150, [] { return fo().rotZ; }, 64, deg, true},
      {933, 1926, 171, [] { return uint16_t(fo().fadeInTime); }, -16, tc, false},
      {937, 1927, 172, [] { return uint16_t(fo().fadeOutTime); }, -16, tc, false},
      {940, 1928, 173, [] { return uint16_t(fo().stopTime); }, -16, tc, false},
      {967, 1966, 225, [] { return ft().altitude; }, 64, hun, true},
      {983, 1975, 227, [] { return ft().rotX; }, 64, deg, true},
      {986, 1977, 228, [] { return ft().rotY; }, 64, deg, true},
      {989, 1979, 229, [] { return ft().rotZ; }, 64, deg, true},
      {971, 1971, 253, [] { return uint16_t(ft().fadeInTime); }, -16, tc, false},
      {974, 1972, 254, [] { return uint16_t(ft().fadeOutTime); }, -16, tc, false},
      {977, 1973, 255, [] { return uint16_t(ft().stopTime); }, -16, tc, false},
      {522, 1523, 72, [] { return current().stopoverObjectSize; }, 16, pct, true},
      {526, 1527, 73, [] { return current().stopoverObjectOrbit; }, 64, deg, true},
      {529, 1530, 74, [] { return current().stopoverObjectDistance; }, 64, hun, true},
      {532, 1532, 75, [] { return current().stopoverObjectAltitude; }, 64, hun, true},
      {536, 1535, 76, [] { return current().stopoverObjectRotX; }, 64, deg, true},
      {539, 1537, 77, [] { return current().stopoverObjectRotY; }, 64, deg, true},
      {542, 1539, 78, [] { return current().stopoverObjectRotZ; }, 64, deg, true},
      {801, 1802, 82, [] { return uint16_t(current().stopoverFadeInTime); }, -16, tc, false},
      {805, 1805, 83, [] { return uint16_t(current().stopoverFadeOutTime); }, -16, tc, false},
      {808, 1807, 84, [] { return uint16_t(current().stopoverStopTime); }, -16, tc, false},
      {565, 1568, 196, [] { return current().stopoverTextOrbit; }, 64, deg, true},
      {568, 1569, 197, [] { return current().stopoverTextDistance; }, 64, hun, true},
      {571, 1570, 198, [] { return current().stopoverTextAltitude; }, 64, hun, true},
      {574, 1571, 199, [] { return current().stopoverTextRotX; }, 64, deg, true},
      {577, 1572, 200, [] { return current().stopoverTextRotY; }, 64, deg, true},
      {580, 1573, 201, [] { return current().stopoverTextRotZ; }, 64, deg, true},
      {555, 1556, 213, [] { return uint16_t(current().textFadeInTime); }, -16, tc, false},
      {562, 1558, 215, [] { return uint16_t(current().textStopTime); }, -16, tc, false},
      {559, 1561, 216, [] { return uint16_t(current().textFadeOutTime); }, -16, tc, false},
      {649, 1633, 122, [] { return current().flightAltitude; }, 16, pct, true},
      {617, 1613, 125, [] { return key(8); }, 64, pct, true},
      {620, 1615, 126, [] { return key(9); }, 64, deg, true},
      {623, 1617, 127, [] { return key(10); }, 64, hun, true},
      {626, 1619, 128, [] { return key(11); }, 64, hun, true},
      {629, 1621, 129, [] { return key(12); }, 64, deg, true},
      {632, 1623, 130, [] { return key(13); }, 64, deg, true},
      {635, 1625, 131, [] { return key(14); }, 64, deg, true},
      {851, 1852, 134, [] { return current().departurePause; }, 32, tc, false},
      {855, 1855, 136, [] { return current().arrivalPause; }, 32, tc, false},
      {505, 1504, 23, [] { return current().stopFrames; }, -16, tc, false},
      {509, 1992, 137, [] { return current().accelerationPercent; }, 32, off, false},
      {513, 1995, 138, [] { return current().brakingPercent; }, 32, off, false},
      {7004, 7103, 67, [] { return ps().routeStages.stageDuration[0][ps().routeStages.stageCurrent[0]]; }, -16, tc, false},
      {5003, 6002, 66, [] { return ps().easyAssistStages.easyStageDuration[ps().easyAssistStages.easyStageCurrent]; }, -16, tc, false},
      {5603, 6603, 285, [] { return ps().global3DObjectSize; }, 32, pct, true},
      {5612, 6605, 39, [] { return ps().fontStyles[0].fontSize; }, 16, pct, true},
      {5205, 6202, 55, [] { return point(0, 0).flightAltitude; }, 16, pct, true},
      {250, 1251, 285, [] { return ps().global3DObjectSize; }, 32, pct, true},
      {253, 1253, 286, [] { return ps().globalImageObjectSize; }, 32, pct, true},
      {256, 1255, 287, [] { return ps().globalTextObjectSize; }, 32, pct, true},
      {367, 1359, 38, [] { return ps().lineFadeoffLength; }, 32, pct, true},
      {669, 1669, 307, [] { return ps().dynamicShadowIntensity; }, 16, pct, true},
      {673, 1672, 310, [] { return ps().staticShadowDistance; }, 16, pct, true},
      {676, 1674, 311, [] { return ps().staticShadowAngle; }, 16, deg, true},
      {679, 1676, 308, [] { return ps().staticShadowIntensity; }, 16, pct, true},
      {683, 1680, 294, [] { return ps().compassPositionX; }, 16, pct, true},
      {686, 1682, 295, [] { return ps().compassPositionY; }, 16, pct, true},
      {689, 1684, 296, [] { return ps().compassSize; }, 16, pct, true},
      {692, 1686, 297, [] { return ps().compassOpacity; }, 16, pct, true},
      {862, 1864, 300, [] { return ps().guidePositionX; }, 16, pct, true},
      {865, 1867, 301, [] { return ps().guidePositionY; }, 16, pct, true},
      {868, 1870, 302, [] { return ps().guideSize; }, 16, pct, true},
      {2701, 3716, 271, [] { return ps().depthOfFieldStrength; }, 16, pct, true},
      {2704, 3718, 272, [] { return ps().depthOfFieldFocalLength; }, 16, pct, true},
      {4500, 7501, 278, [] { return ps().cloudShiftX; }, 16, pct, true},
      {4503, 7503, 279, [] { return ps().cloudShiftY; }, 16, pct, true},
      {4506, 7505, 280, [] { return ps().cloudWindDirection; }, 16, pct, true},
      {4509, 7507, 281, [] { return ps().cloudWindSpeed; }, 16, ten, true},
      {4513, 7509, 282, [] { return ps().cloudHeight; }, 16, pct, true},
      {4516, 7511, 274, [] { return ps().waveHeight; }, 16, ten, true},
      {4519, 7513, 275, [] { return ps().waveDirection; }, 16, deg, true},
      {4522, 7515, 269, [] { return ps().mountainHeight; }, 16, pct, true},
  };
  // The effect groups: field offsets in the free object, free text and waypoint records.
  struct Field {
    int knob, label;
    Fmt format;
    int offsets[5];
    int undo[5];
  };
  const Field fields[9] = {
      {2, 3, pct, {874, 492, 2200, 2212, 2224}, {151, 230, 85, 179, 101}},
      {8, 6, pct, {878, 496, 2204, 2216, 2228}, {152, 231, 86, 180, 102}},
      {10, 9, pct, {882, 500, 2208, 2220, 2232}, {153, 232, 87, 181, 103}},
      {21, 22, pct, {886, 504, 2256, 2276, 2236}, {158, 237, 92, 186, 108}},
      {24, 24, hun, {888, 506, 2258, 2278, 2238}, {159, 238, 93, 187, 109}},
      {31, 32, pct, {892, 510, 2262, 2282, 2242}, {162, 241, 94, 190, 110}},
      {34, 34, pct, {894, 512, 2264, 2284, 2244}, {163, 242, 95, 191, 111}},
      {41, 42, pct, {900, 518, 2270, 2290, 2250}, {165, 244, 99, 193, 115}},
      {44, 44, hun, {902, 520, 2272, 2292, 2252}, {166, 245, 100, 194, 116}},
  };
  const int bases[5] = {3000, 3100, 3200, 3300, 3400};
  for (int h = 0; h < 5; ++h) {
    for (const Field& f : fields) {
      const int offset = f.offsets[h];
      std::function<double()> read;
      if (h == 0) read = [offset] { return fo().effects[(offset - 872) / 2]; };
      else if (h == 1) read = [offset] { return ft().effects[(offset - 490) / 2]; };
      else read = [offset] { return effect(current(), offset); };
      r.push_back({bases[h] + f.knob, bases[h] + 1000 + f.label, f.undo[h], read, 16, f.format, true});
    }
  }
  return r;
}

// The bytes a plain knob may write: the records, the settings and the current key values.
std::vector<uint8_t> editedBytes() {
  std::vector<uint8_t> b;
  auto add = [&b](const void* p, size_t n) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    b.insert(b.end(), q, q + n);
  };
  add(&fo(), sizeof(FreeObject));
  add(&ft(), sizeof(FreeText));
  for (int i = 0; i < 3; ++i) add(&point(0, i), sizeof(Waypoint));
  add(&projectSettings, sizeof(ProjectSettings));
  for (int t = 8; t < kTrackCount; ++t) add(&keyTracks[0].tracks[t].keys[1], sizeof(TrackKey));
  return b;
}

// A value inside the knob's range that tells a sign, a width and a scaling apart.
int32_t probeValue(const Control& knob) {
  const int32_t lo = knob.position, hi = knob.total;
  if (hi > 32767) return hi;  // beyond int16: the unsigned fields keep it
  if (lo <= -123) return -123;
  return std::min(hi, std::max(lo, 1234 % (hi + 1) == 0 ? hi : 1234 % (hi + 1)));
}

std::string expectedLabel(Fmt format, int32_t v) {
  char buffer[64];
  switch (format) {
    case pct: std::snprintf(buffer, sizeof buffer, "%d%%", v); break;
    case deg: std::snprintf(buffer, sizeof buffer, "%d\u00b0", v); break;
    case hun: std::snprintf(buffer, sizeof buffer, "%.2f%%", v / 100.0); break;
    case ten: std::snprintf(buffer, sizeof buffer, "%.1f%%", v / 10.0); break;
    case tc: return timecode(v);
    case off: return v == 0 ? utf8(textOf(txt::Off_237)) : (std::snprintf(buffer, sizeof buffer, "%d%%", v), buffer);
  }
  return buffer;
}

TEST_F(Knobs, EveryPlainKnobStoresItsFieldRecordsItsUndoAndDrawsItsLabel) {
  const std::vector<Expected> rows = expectedRows();
  int32_t count = 0;
  patternKnobs(count);
  ASSERT_EQ(count, 122);
  ASSERT_EQ(rows.size(), 122u);
  ps().easyAssistStages.easyStageCount = 1;
  const auto settings = std::make_unique<ProjectSettings>(projectSettings);
  // The settings full of a pattern but for what the handlers and the history read.
  auto patternSettings = [&settings] {
    ProjectSettings& p = projectSettings;
    std::memset(&p, 0x5A, sizeof p);
    const ProjectSettings& s = *settings;
    p.frameRate = s.frameRate;
    p.currentSlot = s.currentSlot;
    std::memcpy(p.currentPoint, s.currentPoint, sizeof p.currentPoint);
    p.freeObjectCount = s.freeObjectCount;
    p.freeTextCount = s.freeTextCount;
    p.currentFreeObject = s.currentFreeObject;
    p.currentFreeText = s.currentFreeText;
    p.routeStages = s.routeStages;
    p.easyAssistStages = s.easyAssistStages;
    p.easyAssistMode = s.easyAssistMode;
    p.flatMapMode = s.flatMapMode;
    p.mainTab = s.mainTab;
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE("knob " + std::to_string(row.knob));
    const Control& knob = control(row.knob);
    ASSERT_EQ(knob.kind, RotaryKnob);
    const int32_t v = probeValue(knob);
    markLabel(row.label);
    resetCounters();
    // Records full of a pattern: a store of the wrong width shows as extra changed bytes.
    std::memset(&fo(), 0x5A, sizeof(FreeObject));
    std::memset(&ft(), 0x5A, sizeof(FreeText));
    for (int i = 0; i < 3; ++i) std::memset(&point(0, i), 0x5A, sizeof(Waypoint));
    patternSettings();
    const std::vector<uint8_t> before = editedBytes();
    turn(row.knob, v);
    EXPECT_EQ(row.read(), row.bits == 16 ? double(int16_t(v)) : double(v));
    const std::vector<uint8_t> after = editedBytes();
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_LE(changed, size_t(std::abs(row.bits) / 8));
    projectSettings = *settings;
    ASSERT_EQ(undoCount, 1);
    EXPECT_EQ(undoHistory[0].action, row.undo);
    EXPECT_EQ(label(), expectedLabel(row.format, v));
    EXPECT_TRUE(labelDrawn(row.label));
    EXPECT_EQ(renders, row.view ? 1 : 0);
    EXPECT_EQ(viewInvalidated(), row.view);
  }
}

// The names of a name table (control ids or undo codes) by number.
std::map<int32_t, std::string> nameTable(const char* relative) {
  std::map<int32_t, std::string> names;
  std::ifstream in(std::string(TLV_SOURCE_DIR) + "/" + relative);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t end = line.find('\t', tab + 1);
    names[std::stoi(line.substr(0, tab))] = line.substr(tab + 1, end - tab - 1);
  }
  return names;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every knob row refers to controls and an undo code by their names: its knob is a named knob,
// its label a named value label and its undo code a named code that records a step. A row that
// points at the wrong kind of control, or at an id or code without a name, fails here.
TEST_F(Knobs, EveryKnobRowNamesAKnobAValueLabelAndARecordingUndoCode) {
  const auto controls = nameTable("mainwindow/control_ids.tsv");
  const auto codes = nameTable("model/undo_actions.tsv");
  ASSERT_GT(controls.size(), 500u);
  ASSERT_GT(codes.size(), 200u);
  int32_t count = 0;
  const PatternKnob* rows = patternKnobs(count);
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto knob = controls.find(rows[i].knob);
    ASSERT_NE(knob, controls.end()) << "knob " << rows[i].knob << " has no name";
    EXPECT_TRUE(endsWith(knob->second, "Knob")) << knob->second;
    const auto label = controls.find(rows[i].label);
    ASSERT_NE(label, controls.end()) << "label " << rows[i].label << " has no name";
    EXPECT_TRUE(endsWith(label->second, "Label")) << label->second;
    EXPECT_EQ(codes.count(rows[i].undo), 1u) << "undo code " << rows[i].undo << " has no name";
    EXPECT_TRUE(undoCodeRecords(rows[i].undo)) << rows[i].undo;
  }
  // The knobs with handlers of their own are named knobs too.
  for (int32_t id = 1; id < 10000; ++id) {
    if (!panelKnobHandler(id) || patternKnobOf(id)) continue;
    const auto knob = controls.find(id);
    ASSERT_NE(knob, controls.end()) << "knob " << id << " has no name";
    EXPECT_TRUE(endsWith(knob->second, "Knob")) << knob->second;
  }
}

// The knobs as the control set creates them: ranges, initial values and handlers.
TEST_F(Knobs, TheControlSetCreatesEveryKnobWithItsRangeAndHandler) {
  int32_t count = 0;
  const PatternKnob* rows = patternKnobs(count);
  for (int32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].name);
    const Control& c = control(rows[i].knob);
    EXPECT_EQ(c.position, rows[i].minimum);
    EXPECT_EQ(c.total, rows[i].maximum);
    EXPECT_EQ(c.page, rows[i].initial >= 0 ? rows[i].initial : ps().fontStyles[0].fontSize);
    EXPECT_EQ(c.onChange, reinterpret_cast<void*>(panelKnobHandler(rows[i].knob)));
  }
  struct Range {
    int32_t knob, minimum, maximum, initial;
  };
  const int16_t style = ps().currentFontStyle;
  const Range others[] = {
      {321, -10800, 10800, 0}, {324, -5400, 5400, 0}, {327, 0, 4645, 1000}, {330, -36000, 36000, 0},
      {333, 0, 900, 0}, {336, -900, 900, 0}, {339, 0, 1439, 720}, {342, 0, 364, 181},
      {345, 1900, 2100, 2020}, {348, 0, 100, 25}, {351, 0, 100, 25}, {354, 0, 60000, 25},
      {357, 0, 15000, 10}, {753, 0, 2000, 1000}, {229, 0, 4645, -1},
      {222, 1, 200, ps().routeMarkerSizeEditor}, {907, -10800, 10800, 0}, {910, -5400, 5400, 0},
      {961, -10800, 10800, 0}, {964, -5400, 5400, 0}, {5600, 1, 10000, 15}, {2511, 1, 10000, 15},
      {2614, 1, 10000, 100}, {2611, 1, 40000, 5000}, {2505, 1, 1000, 250},
      {4164, 1, 1000, ps().fontStyles[style].fontSize}, {4364, 1, 1000, ps().fontStyles[style].fontSize},
      {5609, 0, 10000, 0},
  };
  for (const Range& r : others) {
    SCOPED_TRACE("knob " + std::to_string(r.knob));
    const Control& c = control(r.knob);
    EXPECT_EQ(c.kind, RotaryKnob);
    EXPECT_EQ(c.position, r.minimum);
    EXPECT_EQ(c.total, r.maximum);
    // -1: the band below the view sets the knob from the viewpoint once it is laid out.
    if (r.initial >= 0) {
      EXPECT_EQ(c.page, r.initial);
    }
    EXPECT_NE(c.onChange, nullptr);
  }
}

TEST_F(Knobs, PlainKnobEdgeCases) {
  // Distances: 0 is "Off", 1 is 1 %.
  turn(509, 0);
  EXPECT_EQ(label(), utf8(textOf(txt::Off_237)));
  turn(513, 1);
  EXPECT_EQ(label(), "1%");
  // Signs and scalings.
  turn(3402, -200);
  EXPECT_EQ(label(), "-200%");
  turn(916, -180);
  EXPECT_EQ(label(), "-180\u00b0");
  turn(629, 1800);
  EXPECT_EQ(label(), "1800\u00b0");
  EXPECT_EQ(key(12), 1800.0);
  turn(532, 2500);
  EXPECT_EQ(current().stopoverObjectAltitude, 2500.0);
  EXPECT_EQ(label(), "25.00%");
  turn(4516, 1000);
  EXPECT_EQ(label(), "100.0%");
  // The object sizes leave their value for the next object.
  for (int32_t knob : {904, 522, 617}) {
    turn(knob, knob);
    EXPECT_EQ(nextObjectSize, knob);
  }
  // Depth of field reaches the globe too.
  TLV::Earth* globe = openGlobeWithoutViewer();
  turn(2701, 33);
  turn(2704, 44);
  EXPECT_EQ(globe->dofStrength, 33);
  EXPECT_EQ(globe->dofFocus, 44);
  closeGlobeWithoutViewer();
}

TEST_F(Knobs, RoviZidizoKnobsShareSettingsAndFindTheirStageStart) {
  turn(5603, 321);
  EXPECT_EQ(ps().global3DObjectSize, 321);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 285);
  turn(250, 123);
  EXPECT_EQ(ps().global3DObjectSize, 123);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 285);
  // The font size knob sets the first style whatever style the texts use.
  ps().currentFontStyle = 3;
  freeTexts[0].fontStyle = 3;
  turn(5612, 222);
  EXPECT_EQ(ps().fontStyles[0].fontSize, 222);
  // Flight altitude: waypoint 0 outside the mode, the stage's first point in it.
  turn(5205, 150);
  EXPECT_EQ(point(0, 0).flightAltitude, 150);
  ps().easyAssistMode = 1;
  ps().easyAssistStages.easyStageCount = 2;
  ps().easyAssistStages.easyStageCurrent = 1;
  ps().easyAssistStages.easyStageFirstPoint[1] = 2;
  turn(5205, 250);
  EXPECT_EQ(point(0, 2).flightAltitude, 250);
  EXPECT_EQ(point(0, 0).flightAltitude, 150);
}

// Without the item a page edits, a knob stores nothing and records nothing.
TEST_F(Knobs, WithoutItsItemAKnobChangesNothing) {
  ps().freeObjectCount = 0;
  ps().freeTextCount = 0;
  ps().currentPoint[0] = 7;
  const FreeObject objectBefore = freeObjects[0];
  for (int32_t knob : {904, 913, 3002, 967, 3124, 522, 565, 617, 3244, 3444, 505, 907, 964, 4164, 4364, 2505}) {
    SCOPED_TRACE(knob);
    turn(knob, 5);
    EXPECT_EQ(undoCount, 0);
    EXPECT_EQ(renders, 0);
  }
  EXPECT_EQ(std::memcmp(&objectBefore, &freeObjects[0], sizeof(FreeObject)), 0);
}

// The step buttons move a knob by one within its range and run its handler.
TEST_F(Knobs, StepButtonsMoveTheKnobAndRunItsHandler) {
  setKnobValue(mainControls, ctl::WaypointPauseKnob, 10);
  stepPanelKnob(505, 1);
  EXPECT_EQ(knobValueOf(mainControls, ctl::WaypointPauseKnob), 11);
  EXPECT_EQ(current().stopFrames, 11);
  EXPECT_EQ(label(), timecode(11));
  setKnobValue(mainControls, ctl::MountainHeightKnob, 200);
  resetCounters();
  stepPanelKnob(4522, 1);
  EXPECT_EQ(knobValueOf(mainControls, ctl::MountainHeightKnob), 200);
  EXPECT_EQ(undoCount, 0);
  stepPanelKnob(4522, -1);
  EXPECT_EQ(ps().mountainHeight, 199);
  EXPECT_EQ(undoCount, 1);
}

// Undoing a stage time puts the knob and its timecode label back without a new step.
TEST_F(Knobs, UndoRestoresTheStageTimeKnobAndLabel) {
  undoHooks.setKnobValue = restoreKnobValue;
  ps().routeStages.stageCount[0] = 1;
  ps().routeStages.stageDuration[0][0] = 250;
  turn(7004, 400);
  EXPECT_EQ(ps().routeStages.stageDuration[0][0], 400);
  ASSERT_EQ(undoCount, 1);
  markLabel(7103);
  undoLastStep();
  resetUndoHooks();
  EXPECT_EQ(ps().routeStages.stageDuration[0][0], 250);
  EXPECT_EQ(knobValueOf(mainControls, ctl::StageTimeKnob), 250);
  EXPECT_EQ(label(), timecode(250));
  EXPECT_TRUE(labelDrawn(7103));
  EXPECT_EQ(undoCount, 0);
}

// ---- camera and view knobs --------------------------------------------------------------------

TEST_F(Knobs, ZoomKnobsShowTheLogarithmicPercentage) {
  markLabel(1201);
  turn(229, 1000);
  EXPECT_EQ(label(), "67.5%");
  EXPECT_TRUE(labelDrawn(1201));
  EXPECT_DOUBLE_EQ(ps().savedViewDistance, 3645.0 * 3645.0 + 500.0);
  EXPECT_EQ(renders, 1);
  turn(229, 4645);
  EXPECT_EQ(label(), "100.0%");
  EXPECT_DOUBLE_EQ(ps().savedViewDistance, 500.0);
  turn(229, 0);
  EXPECT_EQ(label(), "0.0%");
  EXPECT_DOUBLE_EQ(ps().savedViewDistance, 21576525.0);
  // In camera view without camera points: knob 327 and both labels follow, the camera stays.
  ps().mainTab = 3;
  cameraDistance = 1234.0;
  const double saved = ps().savedViewDistance;
  markLabel(1326);
  turn(229, 1000);
  EXPECT_EQ(knobValueOf(mainControls, ctl::CameraZoomKnob), 1000);
  EXPECT_TRUE(labelDrawn(1326));
  EXPECT_EQ(label(), "67.5%");
  EXPECT_EQ(cameraDistance, 1234.0);
  EXPECT_EQ(ps().savedViewDistance, saved);
  // With a camera point the camera distance follows.
  addPoints(cameraTrackSlot, 1);
  turn(229, 4645);
  EXPECT_EQ(cameraDistance, 500.0);
}

TEST_F(Knobs, CameraKnobsNeedACameraPointOutsideRoviZidizo) {
  cameraPitch = 12.0;
  markLabel(1330);
  turn(333, 900);
  EXPECT_EQ(cameraPitch, 12.0);
  EXPECT_FALSE(labelDrawn(1330));
  EXPECT_EQ(renders, 0);
  // Rovi Zidizo: the values change; the view only with the camera view on.
  ps().easyAssistMode = 1;
  ps().cameraViewOn = 0;
  turn(333, 900);
  EXPECT_EQ(cameraPitch, 90.0);
  EXPECT_EQ(label(), "90.00\u00b0");
  EXPECT_EQ(renders, 0);
  ps().cameraViewOn = 1;
  markCameraTrack();
  turn(336, -450);
  EXPECT_EQ(cameraRoll, -45.0);
  EXPECT_TRUE(cameraTrackGenerated());
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(filmFlagDuringRender, 1);
  EXPECT_EQ(cameraViewRender, 0);
  turn(330, -36000);
  EXPECT_EQ(cameraHeading, -3600.0);
  turn(327, 4645);
  EXPECT_EQ(cameraDistance, 500.0);
  EXPECT_EQ(label(), "100.00%");
  turn(327, 0);
  EXPECT_EQ(cameraDistance, 21576525.0);
  EXPECT_EQ(label(), "0.00%");
  // Expert mode with a camera point: only the camera view re-renders.
  ps().easyAssistMode = 0;
  addPoints(cameraTrackSlot, 2);
  resetCounters();
  turn(333, 0);
  EXPECT_EQ(cameraPitch, 0.0);
  EXPECT_EQ(renders, 0);
  ps().mainTab = 3;
  turn(333, 450);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(filmFlagDuringRender, 0);
  EXPECT_EQ(undoCount, 0);
}

TEST_F(Knobs, PositionKnobsWorkOnTheGlobeTheFlatMapAndTheScreen) {
  turn(324, 600);
  EXPECT_EQ(cameraLatitude, 10.0);
  turn(321, -5400);
  EXPECT_EQ(cameraLongitude, -90.0);
  // The flat map's frame: past the top the knob is pulled back to the bound.
  ps().flatMapMode = 1;
  ps().flatMapMinX = 0.0;
  ps().flatMapMaxX = 1.0;
  ps().flatMapMinY = 0.0;
  ps().flatMapMaxY = 0.75;
  turn(324, 5400);
  EXPECT_EQ(cameraLatitude, 0.75);
  EXPECT_EQ(knobValueOf(mainControls, ctl::CameraLatitudeKnob), 2700);
  EXPECT_EQ(label(), "100.00%");
  turn(321, 1800);
  EXPECT_EQ(cameraLongitude, 0.5);
  EXPECT_EQ(label(), "50.00%");
  // Free items: on the screen, on the flat map, and on the globe.
  freeObjects[0].screenFixed = 1;
  turn(907, 5000);
  EXPECT_EQ(freeObjects[0].longitude, 50.0);
  EXPECT_EQ(label(), "50.00%");
  EXPECT_EQ(undoHistory[undoCount - 1].action, 144);
  freeObjects[0].screenFixed = 0;
  turn(910, -100);
  EXPECT_EQ(freeObjects[0].latitude, 0.0);
  EXPECT_EQ(knobValueOf(mainControls, ctl::FreeObjectLatitudeKnob), 0);
  ps().flatMapMode = 0;
  turn(961, 120);
  EXPECT_EQ(freeTexts[0].longitude, 2.0);
  // Another section shown: undo and render, nothing stored.
  ps().freeTextSection = 1;
  resetCounters();
  turn(964, 600);
  EXPECT_EQ(freeTexts[0].latitude, 0.0);
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, 224);
  EXPECT_EQ(renders, 1);
}

TEST_F(Knobs, SunTimingAndCorrectionKnobs) {
  turn(339, 750);
  EXPECT_EQ(sunTimeMinute, 750);
  EXPECT_NE(label().find("12:30"), std::string::npos);
  turn(345, 1999);
  EXPECT_EQ(sunTimeYear, 1999);
  EXPECT_EQ(label(), "1999");
  markLabel(1516);
  turn(342, 0);
  EXPECT_EQ(sunTimeDay, 0);
  EXPECT_TRUE(labelDrawn(1516));
  resetCounters();
  turn(348, 0);
  EXPECT_EQ(cameraPointAcceleration, 0);
  EXPECT_EQ(label(), utf8(textOf(txt::Off_237)));
  turn(351, 40);
  EXPECT_EQ(cameraPointBraking, 40);
  turn(357, 100);
  EXPECT_EQ(cameraPointStop, 100);
  EXPECT_EQ(label(), timecode(100));
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(undoCount, 0);
  // The arrival time moves the play position; an empty animation shows an empty bar.
  turn(354, 77);
  EXPECT_EQ(playPosition, 77);
  EXPECT_EQ(renders, 1);
  // Zoom correction: recorded, regenerated, rendered as the film in camera view.
  resetCounters();
  markCameraTrack();
  turn(753, 1000);
  EXPECT_EQ(ps().zoomCorrection, 1000);
  EXPECT_EQ(label(), "100.0%");
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, 4);
  EXPECT_TRUE(cameraTrackGenerated());
  EXPECT_EQ(renders, 0);
  ps().mainTab = 3;
  turn(753, 900);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(filmFlagDuringRender, 1);
  // The marker size of the view shown.
  turn(222, 150);
  EXPECT_EQ(ps().routeMarkerSizeCamera, 150);
  ps().mainTab = 0;
  turn(222, 60);
  EXPECT_EQ(ps().routeMarkerSizeEditor, 60);
  EXPECT_EQ(label(), "60%");
}

// ---- line and size knobs ----------------------------------------------------------------------

int16_t settingsWord(size_t offset) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&projectSettings) + offset, sizeof v);
  return v;
}

TEST_F(Knobs, LineSizeSetsEveryBodyAndTheSlotsObjectDistance) {
  current().lineStyleSlot = 4;
  ps().lineStyleUsed[4] = 1;
  turn(2511, 15);
  for (size_t s = 0; s < 50; ++s) {
    for (size_t base : {0x343e, 0x3696, 0x38ee}) {
      EXPECT_EQ(settingsWord(base + 12 * s + 8), 15) << s;
      EXPECT_EQ(settingsWord(base + 12 * s + 10), 15) << s;
    }
  }
  EXPECT_EQ(label(), "1.50%");
  EXPECT_EQ(current().lineSize, 15);
  // The slot's own and whole-route bodies of all ten routes are rebuilt at the new size.
  for (int route = 0; route < 10; ++route) {
    for (int table : {0, 2}) {
      const Body* b = body(table, 4, route);
      ASSERT_NE(b, nullptr) << table << " " << route;
      EXPECT_FLOAT_EQ(b->heightScale, 0.015f) << table << " " << route;
      EXPECT_FLOAT_EQ(b->widthScale, 0.015f) << table << " " << route;
    }
  }
  EXPECT_EQ(undoCount, 0);
  // The body knob shows the same value in hundredths.
  ps().lineStyleBodyKind[4] = 0;
  turn(2614, 15);
  EXPECT_EQ(label(), "0.15%");
  struct Case {
    int32_t size, kind, distance;
  };
  for (const Case& c : {Case{1000, 0, 950}, Case{1001, 5, 950}, Case{10000, 0, 1000},
                        Case{10000, 6, 800}, Case{15, 0, 900}}) {
    current().lineStylePreset = c.kind;
    turn(2511, c.size);
    EXPECT_EQ(ps().lineStyleSpacing[4], c.distance) << c.size << " " << c.kind;
  }
  // A free slot 0 rebuilds the default bodies only.
  current().lineStyleSlot = 0;
  ps().lineStyleUsed[0] = 0;
  turn(2511, 500);
  for (int route = 0; route < 10; ++route) {
    ASSERT_NE(defaultLineBodies[route], nullptr) << route;
    EXPECT_FLOAT_EQ(defaultLineBodies[route]->widthScale, 0.5f) << route;
    for (int table = 0; table < 4; ++table)
      EXPECT_EQ(body(table, 0, route), nullptr) << table << " " << route;
  }
}

TEST_F(Knobs, BodyKnobsEditTheGroupOfTheBodyKind) {
  current().lineStyleSlot = 7;
  ps().lineStyleUsed[7] = 1;
  ps().lineStyleBodyKind[7] = 0;
  turn(2611, 40000);
  EXPECT_EQ(uint16_t(ps().lineStyleBody[7].width), 40000);
  EXPECT_EQ(label(), "400.00%");
  // Each edit rebuilds the slot's bodies with it: the tube, then the first and second object.
  ASSERT_NE(body(0, 7, 0), nullptr);
  EXPECT_FLOAT_EQ(body(0, 7, 0)->widthScale, 40.0f);
  ps().lineStyleBodyKind[7] = 1;
  ps().lineStyleEditedObject[7] = 0;
  turn(2614, 300);
  EXPECT_EQ(ps().lineStyleObject1[7].height, 300);
  ASSERT_NE(body(0, 7, 9), nullptr);
  EXPECT_FLOAT_EQ(body(0, 7, 9)->heightScale, 0.3f);
  ps().lineStyleEditedObject[7] = 1;
  turn(2614, 400);
  EXPECT_EQ(ps().lineStyleObject2[7].height, 400);
  EXPECT_EQ(ps().lineStyleObject1[7].height, 300);
  ASSERT_NE(body(1, 7, 9), nullptr);
  EXPECT_FLOAT_EQ(body(1, 7, 9)->heightScale, 0.4f);
  EXPECT_FLOAT_EQ(body(0, 7, 9)->heightScale, 0.3f);
  EXPECT_EQ(undoCount, 0);
  // A free slot has no bodies to rebuild: the distance knob's own clearing of the samples shows.
  ps().lineStyleUsed[7] = 0;
  // Object distance: a line-style edit marks the project modified (the history keeps no step
  // for it); the route's samples are rebuilt for object lines.
  routeSamplesBuilt[0] = 1;
  projectModified = 0;
  turn(2505, 333);
  EXPECT_EQ(ps().lineStyleSpacing[7], 333);
  EXPECT_EQ(label(), "33.30%");
  EXPECT_EQ(projectModified, 1);
  EXPECT_EQ(routeSamplesBuilt[0], 0);
}

TEST_F(Knobs, FontSizeKnobsChangeTheSharedStyle) {
  freeTexts[0].fontStyle = 2;
  turn(4164, 250);
  EXPECT_EQ(ps().fontStyles[2].fontSize, 250);
  EXPECT_EQ(label(), "250%");
  EXPECT_EQ(undoHistory[undoCount - 1].action, 261);
  current().stopoverTextStyle = 5;
  turn(4364, 75);
  EXPECT_EQ(ps().fontStyles[5].fontSize, 75);
  EXPECT_EQ(undoHistory[undoCount - 1].action, 257);
  EXPECT_EQ(renders, 2);
}

TEST_F(Knobs, RoviZidizoLineSizeAndTextHeightUndoWithoutANewStep) {
  undoHooks.setEasyAssistLineSize = setEasyAssistLineSize;
  undoHooks.setEasyAssistTextHeight = setEasyAssistTextHeight;
  ps().easyAssistMode = 1;
  ps().easyAssistLineSize = 1000;
  ps().easyAssistStages.easyStageCount = 2;
  ps().easyAssistStages.easyStageFirstPoint[0] = 0;
  ps().easyAssistStages.easyStageFirstPoint[1] = 2;
  ps().easyAssistStages.easyStageLinePreset[1] = 6;
  point(0, 2).lineStyleSlot = 3;
  ps().lineStyleUsed[3] = 1;
  point(0, 1).stopover = 1;  // not a stage start: the stages' application clears it
  turn(5600, 2000);
  EXPECT_EQ(ps().easyAssistLineSize, 2000);
  EXPECT_EQ(point(0, 0).lineSize, 2000);
  EXPECT_EQ(point(0, 2).lineSize, 2000);
  EXPECT_EQ(point(0, 1).lineSize, 0);
  EXPECT_EQ(point(0, 2).lineStylePreset, 6);
  EXPECT_EQ(ps().lineStyleSpacing[3], 160);
  EXPECT_EQ(ps().lineStyleObject2[10].width, 2000);
  EXPECT_EQ(label(), "200.00%");
  // The stages are applied to the route anew: only their first points are stopovers.
  EXPECT_EQ(point(0, 0).stopover, 1);
  EXPECT_EQ(point(0, 1).stopover, 0);
  EXPECT_EQ(point(0, 2).stopover, 1);
  ASSERT_EQ(undoCount, 1);
  EXPECT_EQ(undoHistory[0].action, 40);
  undoLastStep();
  EXPECT_EQ(ps().easyAssistLineSize, 1000);
  EXPECT_EQ(point(0, 2).lineSize, 1000);
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(label(), "100.00%");

  turn(5609, 1234);
  EXPECT_EQ(ps().easyAssistTextHeight, 1234);
  EXPECT_EQ(label(), "12.34%");
  EXPECT_EQ(undoHistory[0].action, 41);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(point(0, i).stopoverTextAltitude, 1234) << i;
  undoLastStep();
  EXPECT_EQ(ps().easyAssistTextHeight, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(point(0, i).stopoverTextAltitude, 0) << i;
  EXPECT_EQ(undoCount, 0);
  resetUndoHooks();

  // A stored count of no stage reads as the one section every Rovi Zidizo trip has: its first
  // point takes the size, and the bodies change too.
  ps().easyAssistStages.easyStageCount = 0;
  turn(5600, 77);
  EXPECT_EQ(point(0, 0).lineSize, 77);
  EXPECT_EQ(ps().lineStyleBody[0].height, 77);
}

}  // namespace
