// More of the Texts tab's commands, dispatched into a main window in memory: "Show" of a free
// text linked to a waypoint, the new text made from the place search (with the place search
// and the message boxes answered by the test), and a style file that cannot be saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "app/tab_commands.h"
#include "app/text_command_parts.h"
#include "catalogues/place_selection.h"
#include "dialogs/place_search_dialog.h"
#include "globe/earth.h"
#include "gui/toolkit.h"
#include "maps/own_map_geometry.h"
#include "mainwindow/pages/pages.h"
#include "model/font_style_file.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"
#include "scene/scene.h"
#include "app/wiring/layer_wiring.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// What the replaced dialogs were asked and answer.
struct Answers {
  PlaceSelection place{};
  bool choosePlace = true;
  int32_t searches = 0, searchFlags = -1;
  std::vector<int32_t> messages;  // UI text numbers, flags in messageFlags
  std::vector<int32_t> messageFlags;
  std::u16string fileName;  // the file dialog's answer; empty cancels
};
Answers answers;
TLV::Earth* earth = nullptr;

PlaceSelection* answerPlaceSearch(int32_t flags, int32_t* createText) {
  ++answers.searches;
  answers.searchFlags = flags;
  if (createText) *createText = 0;
  return answers.choosePlace ? &answers.place : nullptr;
}
int32_t noteMessage(int32_t textNumber, int32_t flags) {
  answers.messages.push_back(textNumber);
  answers.messageFlags.push_back(flags);
  return 1;
}
int32_t answerFileDialog(int32_t, std::u16string& path, int32_t) {
  if (answers.fileName.empty()) return 0;
  path = answers.fileName;
  return 1;
}

class TextMore : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    TLV::registerSceneHooks();
    routeGraphicsFolder = std::string(TLV_BINARY_DIR) + "/app/gfx/";
    earth = new TLV::Earth(geo::MapNodeOptions{});
    globeScene = earth;
  }
  static void TearDownTestSuite() {
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
  }
  void SetUp() override {
    resetRouteEditingHooks();
    registerRouteEditingServices();
    registerUndoServices();
    MainWindowFixture::SetUp();
    registerTextPages();
    resetModelHooks();
    modelHooks.fileDialog = answerFileDialog;
    modelHooks.showMessageBox = noteMessage;
    textCommandDialogs.placeSearch = answerPlaceSearch;
    textCommandDialogs.message = noteMessage;
    answers = Answers();
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = TabTexts;
    projectSettings.frameRate = 25.0;
    undoCount = 0;
    preferences.suppressedQuestions = 0;
  }
  void TearDown() override {
    deleteAllRoutes();
    for (int32_t i = 0; i < kMaxFreeTexts; ++i) {
      if (freeTextNodes[i]) removeSceneObject(freeTextNodes[i]);
      freeTextNodes[i] = nullptr;
    }
    for (int32_t i = 0; i < projectSettings.freeTextCount; ++i) freeTexts[i] = FreeText{};
    projectSettings.freeTextCount = 0;
    projectSettings.flatMapMode = 0;
    projectSettings.currentSlot = 0;
    undoCount = 0;
    resetTextCommandDialogs();
    resetModelHooks();
    MainWindowFixture::TearDown();
  }

  // A route in the slot with waypoints of these point ids, at 10, 11, 12 ... degrees east.
  void makeRoute(int32_t slot, std::vector<int32_t> pointIds) {
    projectSettings.currentSlot = int16_t(slot);
    ASSERT_NE(buildRouteObject(10.0, 45.0, 0), nullptr);
    for (size_t i = 1; i < pointIds.size(); ++i) {
      ASSERT_EQ(appendWaypoint(10.0 + double(i), 45.0, 1, 0, 0), 1);
      routeItineraries[slot]->addControlPoint(45.0, 10.0 + double(i), markerWaypoint);
    }
    for (size_t i = 0; i < pointIds.size(); ++i) waypoints[slot][i]->pointId = pointIds[i];
  }
  FreeText& addLinkedText(int32_t pointId, int32_t slot) {
    const int32_t n = projectSettings.freeTextCount;
    freeTexts[n] = FreeText{};
    freeTexts[n].lines[0][0] = u'T';
    freeTexts[n].linkedPointId = pointId;
    freeTexts[n].panelState = slot;
    projectSettings.freeTextCount = int16_t(n + 1);
    projectSettings.currentFreeText = int16_t(n);
    return freeTexts[n];
  }
  bool press(ControlId id) { return onTextCommand(controlById(mainControls, id)->kind, id); }
  int32_t lastUndoCode() const { return undoCount > 0 ? undoHistory[undoCount - 1].action : 0; }
};

// ---- Show (955) ----

TEST_F(TextMore, ShowMakesTheRouteOfTheLinkedWaypointCurrent) {
  makeRoute(0, {101, 102, 103});
  makeRoute(3, {301, 302, 303, 304});
  struct Case {
    const char* what;
    int32_t pointId, slotBefore, slotAfter, pointAfter;
  };
  // The linked waypoint becomes its route's current one; a route other than the current one
  // becomes the current route, the current route stays when it holds the waypoint.
  const Case cases[] = {{"another route", 303, 0, 3, 2},
                        {"the current route", 102, 0, 0, 1},
                        {"back from another route", 101, 3, 0, 0}};
  for (const Case& c : cases) {
    addLinkedText(c.pointId, c.slotAfter);
    projectSettings.currentSlot = int16_t(c.slotBefore);
    projectSettings.currentPoint[0] = 2;
    projectSettings.currentPoint[3] = 0;
    EXPECT_TRUE(press(955)) << c.what;
    EXPECT_EQ(projectSettings.currentSlot, c.slotAfter) << c.what;
    EXPECT_EQ(projectSettings.currentPoint[c.slotAfter], c.pointAfter) << c.what;
    EXPECT_EQ(freeTexts[projectSettings.currentFreeText].linkedPointId, c.pointId) << c.what;
    EXPECT_EQ(undoCount, 0) << c.what;  // showing is no edit
  }
  savePng("texts_show_linked");
}

TEST_F(TextMore, ShowDropsALinkWhoseWaypointIsGone) {
  makeRoute(0, {101});
  makeRoute(3, {301});
  FreeText& t = addLinkedText(999, 3);
  projectSettings.currentSlot = 0;
  projectSettings.currentPoint[0] = 0;
  EXPECT_TRUE(press(955));
  EXPECT_EQ(t.linkedPointId, -1);
  EXPECT_EQ(t.panelState, -1);
  EXPECT_EQ(projectSettings.currentSlot, 0);
  EXPECT_EQ(undoCount, 0);
}

// ---- new text at a place (946) ----

TEST_F(TextMore, ANewTextFromThePlaceSearchTakesThePlacesLinesAndPosition) {
  const std::u16string longLine(45, u'L');
  answers.place.latitude = 47.375f;
  answers.place.longitude = 8.5f;
  answers.place.line1 = u"Z\u00FCrich";
  answers.place.line2 = longLine.c_str();
  answers.place.line3 = nullptr;
  answers.place.line4 = u"";
  answers.place.line5 = u"Five";
  projectModified = 0;
  EXPECT_TRUE(press(946));
  EXPECT_EQ(answers.searches, 1);
  EXPECT_EQ(answers.searchFlags, int32_t(TextLines));
  EXPECT_TRUE(answers.messages.empty());
  ASSERT_EQ(projectSettings.freeTextCount, 1);
  EXPECT_EQ(projectSettings.currentFreeText, 0);
  EXPECT_NE(freeTextNodes[0], nullptr);
  const FreeText& t = freeTexts[0];
  EXPECT_DOUBLE_EQ(t.latitude, 47.375);
  EXPECT_DOUBLE_EQ(t.longitude, 8.5);
  EXPECT_EQ(std::u16string(t.lines[0]), u"Z\u00FCrich");
  EXPECT_EQ(std::u16string(t.lines[1]), std::u16string(40, u'L'));  // cut to 40 characters
  EXPECT_EQ(std::u16string(t.lines[2]), u"");
  EXPECT_EQ(std::u16string(t.lines[3]), u"");
  EXPECT_EQ(std::u16string(t.lines[4]), u"Five");
  // The values of every new text.
  EXPECT_EQ(t.screenFixed, 0);
  EXPECT_EQ(t.linkedPointId, -1);
  EXPECT_EQ(t.panelState, -1);
  EXPECT_EQ(t.fontStyle, 0);
  EXPECT_EQ(t.align, 1);
  EXPECT_EQ(t.altitude, 100.0);
  EXPECT_EQ(t.fadeInTime, 25);
  EXPECT_EQ(t.fadeOutTime, 25);
  EXPECT_EQ(lastUndoCode(), 218);
  EXPECT_EQ(undoCount, 1);
  EXPECT_EQ(projectModified, 1);
  EXPECT_EQ(projectSettings.freeTextSubPage, 0);
  savePng("texts_new_at_place");
  // One undo takes the text away again.
  undoLastStep();
  EXPECT_EQ(projectSettings.freeTextCount, 0);
}

TEST_F(TextMore, ANewTextFromThePlaceSearchOnAnOwnMapIsPlacedInMapUnits) {
  ProjectSettings& p = projectSettings;
  p.flatMapMode = 1;
  p.ownMapWest = 0;
  p.ownMapEast = 10;
  p.ownMapSouth = 40;
  p.ownMapNorth = 50;
  p.flatMapMaxX = 2000;
  p.flatMapMaxY = 1000;
  answers.place.longitude = 5.0f;
  answers.place.latitude = 45.0f;
  answers.place.line1 = u"Inside";
  EXPECT_TRUE(press(946));
  ASSERT_EQ(p.freeTextCount, 1);
  double x = 5.0, y = 45.0;
  ownMapPositionOf(x, y);
  EXPECT_NEAR(freeTexts[0].longitude, x, 1e-3);
  EXPECT_NEAR(freeTexts[0].latitude, y, 1e-3);
  EXPECT_NE(freeTexts[0].longitude, 5.0);
}

TEST_F(TextMore, ANewTextFromThePlaceSearchIsRefusedWithoutATrace) {
  struct Case {
    const char* what;
    int16_t flatMap;
    double west, east;          // own map bounds (south 40, north 50 when any is set)
    bool choose;                // the user picks a place (else cancels)
    int16_t count;              // free texts already there
    int32_t searches, message;  // dialogs opened, message shown (0 none)
  };
  const Case cases[] = {
      {"cancelled", 0, 0, 0, false, 0, 1, 0},
      {"own map without georeference", 1, 0, 0, true, 0, 0, 446},
      {"place outside the own map", 1, 20, 30, true, 0, 1, 448},
      {"table full", 0, 0, 0, true, int16_t(kMaxFreeTexts), 0, 0},
  };
  for (const Case& c : cases) {
    answers = Answers();
    answers.choosePlace = c.choose;
    answers.place.longitude = 5.0f;
    answers.place.latitude = 45.0f;
    answers.place.line1 = u"Nowhere";
    ProjectSettings& p = projectSettings;
    p.flatMapMode = c.flatMap;
    p.ownMapWest = c.west;
    p.ownMapEast = c.east;
    p.ownMapSouth = c.west == 0 && c.east == 0 ? 0 : 40;
    p.ownMapNorth = c.west == 0 && c.east == 0 ? 0 : 50;
    p.freeTextCount = c.count;
    undoCount = 0;
    projectModified = 0;
    EXPECT_TRUE(press(946)) << c.what;
    EXPECT_EQ(answers.searches, c.searches) << c.what;
    if (c.message) {
      ASSERT_EQ(answers.messages.size(), 1u) << c.what;
      EXPECT_EQ(answers.messages[0], c.message) << c.what;
      EXPECT_EQ(answers.messageFlags[0], 9) << c.what;
    } else {
      EXPECT_TRUE(answers.messages.empty()) << c.what;
    }
    EXPECT_EQ(p.freeTextCount, c.count) << c.what;
    EXPECT_EQ(undoCount, 0) << c.what;
    EXPECT_EQ(projectModified, 0) << c.what;
    p.freeTextCount = 0;
  }
}

// ---- saving a text style (717) ----

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextStyleSave : public TextMore {
 protected:
  void SetUp() override {
    TextMore::SetUp();
    folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/text_more";
    platform::removeFolderTree(folder);
    platform::makeFolders(folder);
    projectSettings.currentFontStyle = 1;
    platform::u16ToArray(preferences.fontStylesFolder, u"/earlier/style.fnt");
  }
  void TearDown() override {
    chmod(folder.c_str(), 0755);
    platform::removeFolderTree(folder);
    TextMore::TearDown();
  }
  // Presses Save with the file dialog answering `path`; true when the save was refused with
  // the message `textNumber` and the remembered folder kept.
  bool refusedWith(const std::string& path, int32_t textNumber) {
    answers = Answers();
    answers.fileName = platform::utf8ToUtf16(path);
    if (!press(717)) return false;
    if (saveFontStyleFile() != -1) return false;  // and the call reports it
    return answers.messages == std::vector<int32_t>{textNumber, textNumber} &&
           answers.messageFlags == std::vector<int32_t>{10, 10} &&
           platform::u16FromArray(preferences.fontStylesFolder) == u"/earlier/style.fnt" &&
           undoCount == 0;
  }
  std::string folder;
};

TEST_F(TextStyleSave, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
  const std::string old = folder + "/kept.fnt";
  { std::ofstream(old, std::ios::binary) << "the style saved before"; }
  // The folder cannot be written: as root, only a process without root's rights sees that.
  if (geteuid() == 0) {
    EXPECT_EXIT(
        {
          if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(3);
          std::_Exit(refusedWith(old, 25) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  } else {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EXPECT_TRUE(refusedWith(old, 25));
    chmod(folder.c_str(), 0755);
  }
  EXPECT_EQ(readAll(old), "the style saved before");
  // No temporary file is left behind.
  const auto entries = std::filesystem::directory_iterator(folder);
  EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 1);
}

TEST_F(TextStyleSave, ASaveIntoAMissingFolderOrOverAFolderIsRefused) {
  EXPECT_TRUE(refusedWith(folder + "/missing/style.fnt", 25));
  // A folder of the file's name cannot be replaced: the write fails and the folder stays.
  platform::makeFolders(folder + "/taken.fnt/inside");
  EXPECT_TRUE(refusedWith(folder + "/taken.fnt", 39));
  EXPECT_TRUE(platform::folderExists(folder + "/taken.fnt/inside"));
  // A save that works still reports success and remembers the file.
  answers = Answers();
  answers.fileName = platform::utf8ToUtf16(folder + "/good.FNT");
  EXPECT_EQ(saveFontStyleFile(), 0);
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(readAll(folder + "/good.fnt").size(), 196u);
  EXPECT_EQ(platform::u16FromArray(preferences.fontStylesFolder),
            platform::utf8ToUtf16(folder + "/good.fnt"));
}

}  // namespace
