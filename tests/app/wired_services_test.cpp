// The services that the program's wiring puts behind the hooks of undo, the camera evaluation
// and the start-up, seen as the user meets them: a main window in memory over a globe without a
// viewer, every hook as wireServices sets it, each edit made through the panel's commands and
// taken back through the undo button. The line-style slots of a section's route line, the
// ocean's look, the route markers while a catalogue dialog takes the view, the route line of a
// route undone to one point, and the font list made from the font folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <osg/Group>
#include <osg/Vec3f>

#include "animation/camera_evaluation.h"
#include "app/app.h"
#include "app/camera_fx.h"
#include "app/easy_assist_commands.h"
#include "app/route_tools_commands.h"
#include "animation/overlays.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "app/service_wiring.h"
#include "app/tab_commands.h"
#include "app/ui_services.h"
#include "catalogues/place_selection.h"
#include "dialogs/message_box.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/program_settings_dialog.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "globe/earth.h"
#include "gui/string_lists.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "model/line_styles.h"
#include "model/model.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/easy_assist_stages.h"
#include "routes/route_editing.h"
#include "routes/route_objects.h"
#include "scene/itinerary.h"
#include "scene/object_factories.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/mainwindow/panel_fixture.h"

namespace fs = std::filesystem;

namespace {

PlaceSelection place{};
PlaceSelection* chosenPlace(int32_t, int32_t*) { return &place; }
int messageBoxes = 0;
void answerBox(ControlList*) {
  ++messageBoxes;
  requestToolkitQuit();
}

int usedLineStyleSlots() {
  return static_cast<int>(std::count(std::begin(projectSettings.lineStyleUsed),
                                     std::end(projectSettings.lineStyleUsed), 1));
}

class WiredEditing : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() {
    MainWindowFixture::SetUpTestSuite();
    earth = openGlobeWithoutViewer();
    routeGraphicsFolder = std::string(TLV_BINARY_DIR) + "/app/gfx/";
  }
  static void TearDownTestSuite() {
    closeGlobeWithoutViewer();
    earth = nullptr;
  }
  void SetUp() override {
    wireServices();
    // The place search answers with a fixed place: where the points come from is not what is
    // looked at here.
    easyAssistDialogs.placeSearch = chosenPlace;
    placeTextWanted = 0;
    dialogHooks().onDialog(DialogKind::MessageBox, answerBox);
    messageBoxes = 0;
    preferences = Preferences();
    MainWindowFixture::SetUp();
    projectSettings.easyAssistMode = 1;
    projectSettings.frameRate = 25.0;
    repaint();
    pushUndo(kUndoClearHistory);
  }
  void TearDown() override {
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
    clearToolkitQuit();
    deleteAllRoutes();
    clearProjectScene();
    MainWindowFixture::TearDown();
    EXPECT_EQ(messageBoxes, 0) << "no edit here asks or warns";
  }

  static void easyCommand(int32_t kind, ControlId id) {
    ASSERT_TRUE(onEasyAssistCommand(kind, id)) << id;
  }
  static void toggle(ControlId id, int32_t value) {
    setControlValue(mainControls, id, value);
    easyCommand(Toggle, id);
  }
  static void addPlace(double longitude, double latitude) {
    place.longitude = static_cast<float>(longitude);
    place.latitude = static_cast<float>(latitude);
    easyCommand(Button, 5007);
  }
  // The undo button (464) of the main window.
  static void undo() { ASSERT_TRUE(onProjectCommand(Button, ctl::UndoButton)); }

  static EasyAssistStages& table() { return projectSettings.easyAssistStages; }

  static TLV::Earth* earth;
};
TLV::Earth* WiredEditing::earth = nullptr;

// Switching a section's route line off and taking that back, and switching it on and taking
// that back, over and over: the line comes back with the colours it had, and the 50 line-style
// slots never run out.
TEST_F(WiredEditing, ASectionsRouteLineComesBackWithItsColoursAndNeverLosesASlot) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  easyCommand(Button, 5001);  // a second section, starting at the second place
  addPlace(12.0, 45.5);
  ASSERT_EQ(table().easyStageCount, 2);
  ASSERT_EQ(table().easyStageCurrent, 1);
  const int16_t startIndex = table().easyStageFirstPoint[1];
  Waypoint* start = waypoints[0][startIndex];
  ASSERT_NE(start, nullptr);
  ASSERT_LT(start->lineStyleSlot, kLineStyleSlots);
  // Colours the user chose for the section's line earlier.
  LineStyle style = readLineStyle(start->lineStyleSlot);
  style.color1 = 0xFF102030;
  style.color2 = 0xFF405060;
  writeLineStyle(start->lineStyleSlot, style);
  const int inUse = usedLineStyleSlots();
  const int16_t lineMode = start->lineMode;

  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    toggle(5100, 0);
    ASSERT_EQ(table().easyStageLineOn[1], 0);
    EXPECT_EQ(usedLineStyleSlots(), inUse - 1) << "switching the line off gives its slot back";
    undo();
    ASSERT_EQ(table().easyStageLineOn[1], 1);
    ASSERT_LT(start->lineStyleSlot, kLineStyleSlots);
    EXPECT_EQ(projectSettings.lineStyleUsed[start->lineStyleSlot], 1);
    EXPECT_EQ(projectSettings.lineStyleColor1[start->lineStyleSlot], 0xFF102030u);
    EXPECT_EQ(projectSettings.lineStyleColor2[start->lineStyleSlot], 0xFF405060u);
    EXPECT_EQ(start->lineMode, lineMode) << "the section draws its own line again";
    EXPECT_EQ(usedLineStyleSlots(), inUse);
    EXPECT_EQ(controlValueOf(mainControls, ctl::EasyRouteLineSwitch), 1) << "the switch shows the line on";
  }

  toggle(5100, 0);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    toggle(5100, 1);
    ASSERT_EQ(usedLineStyleSlots(), inUse);
    undo();
    EXPECT_EQ(table().easyStageLineOn[1], 0);
    EXPECT_EQ(start->lineStyleSlot, 0);
    EXPECT_EQ(usedLineStyleSlots(), inUse - 1) << "undoing the switch on gives the slot back";
  }
  undo();  // the first switch off
  EXPECT_EQ(table().easyStageLineOn[1], 1);
  EXPECT_EQ(projectSettings.lineStyleColor1[start->lineStyleSlot], 0xFF102030u);
  EXPECT_EQ(usedLineStyleSlots(), inUse);
}

// Undoing a begun route (its first point) gives the route's line-style slot back, in both
// modes: a route begun and undone more often than there are slots still starts with a line of
// its own.
TEST_F(WiredEditing, UndoingABegunRouteGivesItsLineStyleSlotBack) {
  struct Mode {
    const char* name;
    int16_t easyAssist;
    void (*beginAt)(double longitude, double latitude);
  };
  const Mode modes[] = {
      {"Rovi Zidizo", 1, [](double longitude, double latitude) { addPlace(longitude, latitude); }},
      {"Expert", 0,
       [](double longitude, double latitude) {
         place.longitude = static_cast<float>(longitude);
         place.latitude = static_cast<float>(latitude);
         ASSERT_TRUE(onRoutePlaceCommand(Button, ctl::WaypointFromPlaceButton));  // the route page's "add place"
       }},
  };
  routeToolsDialogs.placeSearch = chosenPlace;
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    projectSettings.easyAssistMode = mode.easyAssist;
    projectSettings.currentSlot = 0;
    const int before = usedLineStyleSlots();
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      mode.beginAt(10.0 + round % 7, 45.0);
      ASSERT_EQ(slotPointCount(0), 1);
      ASSERT_EQ(undoHistory[undoCount - 1].action, 16);
      const Waypoint* first = waypoints[0][0];
      ASSERT_LT(first->lineStyleSlot, kLineStyleSlots);
      EXPECT_EQ(projectSettings.lineStyleUsed[first->lineStyleSlot], 1);
      EXPECT_NE(first->lineMode, 2) << "the route starts with a line of its own";
      EXPECT_EQ(usedLineStyleSlots(), before + 1);
      undo();
      ASSERT_EQ(slotPointCount(0), 0);
      EXPECT_EQ(usedLineStyleSlots(), before);
    }
  }
}

// Each way of changing the water's reflection, undone, puts the ocean's highlight back: the
// Rovi Zidizo panel's switch (code 65) and the ocean page's list (code 290).
TEST_F(WiredEditing, UndoingAWaterReflectionChangePutsTheOceansLookBack) {
  ASSERT_TRUE(earth->waterShininessUniform.valid());
  ASSERT_TRUE(earth->waterSpecularUniform.valid());
  auto look = [this] {
    float shininess = 0;
    osg::Vec3f specular;
    earth->waterShininessUniform->get(shininess);
    earth->waterSpecularUniform->get(specular);
    return std::vector<float>{shininess, specular.x(), specular.y(), specular.z()};
  };
  auto showLook = [](int32_t value) {
    projectSettings.waterReflections = static_cast<int16_t>(value);
    float shininess = 0, specular = 0, strength = 0;
    ASSERT_TRUE(waterReflectionLook(value, 0, shininess, specular, strength));
    setWaterShininess(shininess);
    setWaterSpecular(specular, specular, specular);
  };
  const std::vector<float> off = {100, 0, 0, 0}, weak = {100, 1, 1, 1}, strong = {50, 1, 1, 1};

  // The panel's switch: strong reflections switched off, then taken back.
  showLook(2);
  toggle(5617, 0);
  ASSERT_EQ(look(), off);
  undo();
  EXPECT_EQ(projectSettings.waterReflections, 2);
  EXPECT_EQ(look(), strong);

  // The ocean page of the Expert panel: weak reflections chosen, then taken back, and the
  // other way round.
  projectSettings.easyAssistMode = 0;
  projectSettings.mainTab = TabOpticalFx;
  projectSettings.opticalFxPage = PageOcean;
  repaint();
  ASSERT_TRUE(shown(ctl::WaterReflectionsCombo));
  struct Case {
    int32_t from, to;
    std::vector<float> before, after;
  };
  for (const Case& c : {Case{0, 1, off, weak}, Case{1, 0, weak, off}, Case{0, 2, off, strong}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    showLook(c.from);
    repaint();
    selectComboValue(mainControls, ctl::WaterReflectionsCombo, c.to);
    ASSERT_TRUE(onOpticalFxCommand(Combo, ctl::WaterReflectionsCombo));
    ASSERT_EQ(look(), c.after);
    undo();
    EXPECT_EQ(projectSettings.waterReflections, c.from);
    EXPECT_EQ(look(), c.before);
  }
}

// A catalogue dialog takes the view for itself: the route markers are hidden and cannot be
// picked, while the route lines stay.
TEST_F(WiredEditing, LeavingThePlaybackHidesTheRouteMarkersButNotTheLines) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  TLV::Itinerary* route = routeObjectOf(0);
  ASSERT_NE(route, nullptr);
  highlightRoute(0);
  ASSERT_TRUE(route->hasMarkerMaskBits(TLV::node_mask::visible));
  ASSERT_TRUE(route->isPickable());
  ASSERT_TRUE(route->hasLineMaskBits(TLV::node_mask::visible));
  leavePlayback();
  EXPECT_FALSE(route->hasMarkerMaskBits(TLV::node_mask::visible));
  EXPECT_FALSE(route->isPickable());
  EXPECT_TRUE(route->hasLineMaskBits(TLV::node_mask::visible));
}

// A stage added, deleted or chosen by the route editor shows in the stage list at once, before
// any rebuild of the side panel: the Route page's list 7000 with its names, the Rovi Zidizo
// panel's list 5000 with its row count.
TEST_F(WiredEditing, TheStageListFollowsAStageEditWithoutARebuild) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  addEasyAssistStage();
  EXPECT_EQ(control(ctl::EasyStageCombo).rows, 2);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::EasyStageCombo), 1);

  deleteAllRoutes();
  projectSettings.easyAssistMode = 0;
  projectSettings.mainTab = TabRoute;
  projectSettings.routePage = PageWaypoint;
  projectSettings.currentSlot = 0;
  routeToolsDialogs.placeSearch = chosenPlace;
  for (double longitude : {10.0, 11.0, 12.0}) {
    place.longitude = static_cast<float>(longitude);
    place.latitude = 45.0f;
    ASSERT_TRUE(onRoutePlaceCommand(Button, ctl::WaypointFromPlaceButton));
  }
  repaint();
  ASSERT_EQ(control(ctl::StageCombo).rows, 1);
  addRouteStage();
  EXPECT_EQ(control(ctl::StageCombo).rows, 2);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::StageCombo), 1);
  deleteLastRouteStage();
  EXPECT_EQ(control(ctl::StageCombo).rows, 1);
  addRouteStage();
  projectSettings.currentPoint[0] = 0;
  ASSERT_EQ(selectStageOfCurrentWaypoint(1), 0);
  EXPECT_EQ(selectedValueOf(mainControls, ctl::StageCombo), 0);
}

// Undoing the second point of a route leaves one point and no line: the drawn line goes too.
TEST_F(WiredEditing, UndoingARouteDownToOnePointEmptiesItsLine) {
  addPlace(10.0, 45.0);
  addPlace(14.0, 46.0);
  TLV::Itinerary* route = routeObjectOf(0);
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(undoHistory[undoCount - 1].action, 19);
  drawRouteAt(0, routeTimeUnits);  // the frame at the end of the route draws its whole line
  ASSERT_GT(route->curvePointCount(), 0u);
  undo();
  ASSERT_EQ(slotPointCount(0), 1);
  EXPECT_EQ(route->curvePointCount(), 0u);
}

// Choosing the object at a waypoint opens the object selection dialog over the view: while its
// preview renders, the compass rose and the navigation globe are hidden and no route is
// highlighted; once the choice is over, the overlays and the current route's highlight are back.
struct OverlayState {
  bool compass, globe, pointer, routeMarkers, routePickable;
};
OverlayState overlayState(TLV::Itinerary* route) {
  return {compassRoseOverlay->isVisible(), navigationGlobeOverlay->isVisible(),
          navigationGlobePointer->isVisible(), route->hasMarkerMaskBits(TLV::node_mask::visible),
          route->isPickable()};
}
TLV::Itinerary* shownRoute = nullptr;
OverlayState whileOpen{};
int selectionDialogsShown = 0;

TEST_F(WiredEditing, TheSelectionDialogsPreviewRendersWithoutOverlaysOrRouteHighlights) {
  addPlace(10.0, 45.0);
  addPlace(11.0, 45.0);
  shownRoute = routeObjectOf(0);
  ASSERT_NE(shownRoute, nullptr);
  highlightRoute(0);
  ProjectSettings& p = projectSettings;
  p.compassRoseMode = 1;
  p.navigationGlobeMode = 1;
  TLV::Object3D** overlays[] = {&compassRoseOverlay, &navigationGlobeOverlay,
                                &navigationGlobePointer};
  // The frame's overlay update notes the project's rose (its model is not installed here) and
  // from then on keeps the models put in its place below.
  updateCompassRoseOverlay();
  for (TLV::Object3D** overlay : overlays) {
    ASSERT_EQ(*overlay, nullptr);
    // A model's scene node is all the overlay's visibility needs.
    *overlay = new TLV::Object3D(nullptr, false, false, 0, 0, 0, 0, 0, 0);
    (*overlay)->root = new osg::Group;
    (*overlay)->setVisible(true);
  }
  const OverlayState before = overlayState(shownRoute);
  ASSERT_TRUE(before.compass && before.globe && before.pointer && before.routeMarkers);

  dialogHooks().onDialog(DialogKind::ObjectSelection, [](ControlList*) {
    whileOpen = overlayState(shownRoute);
    ++selectionDialogsShown;
    requestToolkitQuit();  // closes the dialog as Cancel would
  });
  selectionDialogsShown = 0;
  p.currentPoint[0] = 1;
  waypoints[0][1]->stopoverObjectKind = 1;
  easyCommand(Button, 5401);  // the object at the waypoint
  dialogHooks().onDialog(DialogKind::ObjectSelection, nullptr);
  clearToolkitQuit();
  ASSERT_EQ(selectionDialogsShown, 1);
  EXPECT_FALSE(whileOpen.compass);
  EXPECT_FALSE(whileOpen.globe);
  EXPECT_FALSE(whileOpen.pointer);
  EXPECT_FALSE(whileOpen.routeMarkers);
  EXPECT_FALSE(whileOpen.routePickable);
  const OverlayState after = overlayState(shownRoute);
  EXPECT_TRUE(after.compass);
  EXPECT_TRUE(after.globe);
  EXPECT_TRUE(after.pointer);
  EXPECT_TRUE(after.routeMarkers);
  EXPECT_TRUE(after.routePickable);
  releaseCompassRose();
  releaseNavigationGlobe();
  // The waypoint's default object is not installed here: its warnings are expected.
  messageBoxes = 0;
}

// Program settings: a new safe-area width shows at the next frame. The letterbox of the old
// width has the view's size and would otherwise be kept as it is.
int settingsShown = 0;
TEST_F(WiredEditing, ANewSafeAreaWidthFromTheProgramSettingsShowsAtTheNextFrame) {
  previewWidth = 400;
  previewHeight = 200;
  preferences.showVideoSafeArea = 1;
  preferences.videoSafeAreaPercent = 10;
  projectSettings.mainTab = TabCamera;
  updateLetterboxOverlay();
  ASSERT_NE(letterboxPixels, nullptr);
  // The shade of the middle row at 12% of the width: clear inside a 10% band, shaded in a 15%.
  auto shadedAtTwelvePercent = [] {
    return letterboxPixels[(size_t(letterboxHeight / 2) * letterboxWidth + 48) * 4 + 3] != 0;
  };
  ASSERT_FALSE(shadedAtTwelvePercent());

  // The user sets 15% and closes the dialog.
  settingsShown = 0;
  dialogHooks().onDialog(DialogKind::ProgramSettings, [](ControlList*) {
    ++settingsShown;
    preferences.videoSafeAreaPercent = 15;
    requestToolkitQuit();
  });
  ASSERT_TRUE(onProjectCommand(Button, ctl::SettingsButton));
  dialogHooks().onDialog(DialogKind::ProgramSettings, nullptr);
  clearToolkitQuit();
  ASSERT_EQ(settingsShown, 1);
  updateLetterboxOverlay();  // the next frame
  ASSERT_NE(letterboxPixels, nullptr);
  EXPECT_TRUE(shadedAtTwelvePercent());
  releaseLetterbox();
}

// The font list as the start-up builds it from the font folders: the fonts there, in
// sub-folders and with a name in capitals are listed; hidden files, files that are no fonts, a
// folder named like a font, a link to nothing and a pipe named like a font are not, and the pipe
// is never opened (opening it would hold the start-up until something writes to it).
TEST(WiredFontList, TheFontFoldersFontsAreListedAndNothingElse) {
  const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(font)) GTEST_SKIP() << "no DejaVu font to copy";
  const fs::path home = fs::path(TLV_BINARY_DIR) / "test-scratch" / "app" / "wired_fonts";
  fs::remove_all(home);
  const fs::path fonts = home / ".fonts";
  fs::create_directories(fonts / "family");
  fs::create_directories(fonts / "TlvTestFolder.ttf");
  struct Entry {
    const char* name;
    bool isFont;
    bool listed;
  };
  const Entry entries[] = {
      {"TlvTestA.ttf", true, true},          {"family/TlvTestB.ttf", true, true},
      {"TlvTestC.TTF", true, true},          {"TlvTestFolder.ttf/TlvTestD.ttf", true, true},
      {".TlvTestHidden.ttf", true, false},   {"._TlvTestA.ttf", false, false},
      {"TlvTestBroken.ttf", false, false},   {"TlvTestA.ttf.bak", true, false},
      {"TlvTestEmpty.ttf", false, false},
  };
  for (const Entry& e : entries) {
    if (e.isFont) {
      fs::copy_file(font, fonts / e.name);
    } else {
      std::ofstream out(fonts / e.name, std::ios::binary);
      if (std::string(e.name) != "TlvTestEmpty.ttf") out << std::string(4096, 'x');
    }
  }
  // A link to a font is listed under the link's name; a link to nothing is not.
  fs::create_symlink(fonts / "TlvTestA.ttf", fonts / "TlvTestLink.ttf");
  fs::create_symlink(fonts / "gone.ttf", fonts / "TlvTestDangling.ttf");
  const fs::path pipe = fonts / "TlvTestPipe.ttf";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  // Something that opens the pipe to read is seen here: a writer can then open it without
  // waiting. The writer closes at once, so a reader that did open it reads an empty file.
  std::atomic<bool> listing{true}, pipeOpened{false};
  std::thread watch([&] {
    while (listing) {
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        pipeOpened = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  clearFontFaces();
  collectFontList();
  listing = false;
  watch.join();
  if (oldHome) {
    setenv("HOME", keptHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }

  std::vector<std::string> listed;
  for (const FontFaceEntry* f = fontFaces; f; f = f->next) {
    const std::string name = platform::utf16ToUtf8(f->fileName);
    if (name.find("TlvTest") == std::string::npos) continue;
    listed.push_back(name);
    EXPECT_EQ(platform::utf16ToUtf8(f->displayName), "DejaVu Sans - Book") << name;
  }
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected;
  for (const Entry& e : entries)
    if (e.listed) expected.push_back(fs::path(e.name).filename().string());
  expected.push_back("TlvTestLink.ttf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_FALSE(pipeOpened) << "the pipe named like a font was opened";
  clearFontFaces();
  fs::remove_all(home);
}

}  // namespace
