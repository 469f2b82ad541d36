// The "Select the map" dialog in a real window driven with xdotool: OK writes the chosen base
// map and keeps an additional map whose description vanished, a switch sets the change bit,
// Cancel leaves the project alone, and no installed base map means no dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dialogs/dialog_frame.h"
#include "dialogs/map_base_dialog.h"
#include "dialogs/map_own_dialog.h"
#include "dialogs/map_own_file_dialog.h"
#include "gui/control_access.h"
#include "gui/gui_window.h"
#include "maps/maps.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

// Drives the map dialogs from start to result: a test fills projectSettings, puts description
// files into a temporary data folder, queues control ids and runs a dialog. A hook called when the
// dialog appears records what it shows and hands the ids to the clicker. The test then compares
// the returned code and projectSettings. Hooks receive just the control list, so ids and
// observations pass through these namespace variables, which must be set before the dialog opens.
std::vector<int> clicks;
int shownCount = 0;
// -1 means the dialog had no control 126, which keeps that case apart from a switch that is off
// (0).
int mountainsShown = -1;

void onShown(ControlList* list) {
  Control* mountains = controlById(list, 126);
  mountainsShown = mountains ? mountains->value : -1;
  // Taken before the clicks are handed over, so picture and mountainsShown both hold the opening
  // state.
  saveMainWindow("map_base_dialog_" + std::to_string(shownCount++) + ".png");
  clickWhenShown(list, clicks);
}

void writeUtf16(const std::string& path, const std::u16string& text) {
  // The byte order mark for little endian; the loop must match it by writing the low byte first,
  // so 'B' (U+0042) becomes 42 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class BaseMapDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    dialogHooks().onDialog(DialogKind::BaseMaps, onShown);
    dialogHooks().onDialog(DialogKind::OwnMaps, onShown);
    shownCount = 0;
    folder = platform::makePrivateTempFolder("map-dialog");
    const char* value = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    savedData = value ? value : "";
    setenv("XDG_DATA_HOME", (folder + "/common").c_str(), 1);
    projectSettings = ProjectSettings{};
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::BaseMaps, nullptr);
    dialogHooks().onDialog(DialogKind::OwnMaps, nullptr);
    if (savedData.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    // TearDown also runs after a skipped SetUp, when no folder has been made yet.
    if (!folder.empty()) platform::removeFolderTree(folder);
  }
  void installBaseMaps() {
    platform::makeFolders(baseMapsFolder());
    for (const char16_t* name : {u"BlueMarble", u"Relief"}) {
      writeUtf16(baseMapsFolder() + platform::utf16ToUtf8(name) + ".gbn",
                 std::u16string(u"BaseLayer\r\nName=") + name + u"\r\nFormat=JPG\r\nMBTiles=1\r\n");
    }
  }
  int run(std::vector<int> ids) {
    clicks = std::move(ids);
    return runDialogWithin(15000, [] { return baseMapDialog(1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
  std::string folder, savedData;
};

TEST_F(BaseMapDialog, OkWritesTheBaseMapAndKeepsAVanishedAdditionalMap) {
  installBaseMaps();
  platform::u16ToArray(projectSettings.mapLayers[0].name, u"Relief");
  platform::u16ToArray(projectSettings.mapLayers[1].name, u"Gone");
  projectSettings.mapLayers[1].tmsSource = 1;
  EXPECT_EQ(run({100}), 0);
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[0].name), u"Relief");
  // The settings began without a format, so JPG can only come from Relief.gbn: OK reads the
  // description again, yet the result stays 0.
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[0].format), u"JPG");
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"Gone");
}

TEST_F(BaseMapDialog, SwitchingMountainsSetsTheChangeBitAndCancelWritesNothing) {
  installBaseMaps();
  projectSettings.mountainsOn = 0;
  EXPECT_EQ(run({126, 100}), kMapsChanged);
  EXPECT_EQ(mountainsShown, 0);
  EXPECT_EQ(projectSettings.mountainsOn, 1);
  // Starts from the stored 1, switches it off in the dialog and cancels; the 1 returned here is
  // the Cancel result.
  EXPECT_EQ(run({126, 101}), 1);
  EXPECT_EQ(mountainsShown, 1);
  EXPECT_EQ(projectSettings.mountainsOn, 1);
}

TEST_F(BaseMapDialog, WithoutInstalledBaseMapsNothingOpens) {
  // The result equals that of Cancel, so shownCount is what proves that no dialog appeared.
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(shownCount, 0);
}

TEST_F(BaseMapDialog, FlatMapProjectsGetTheOwnMapsDialogThatWritesTheWorldMap) {
  installBaseMaps();
  platform::makeFolders(ownMapsFolder());
  writeUtf16(ownMapsFolder() + "QDR_WorldMap.gbn",
             u"ImageLayer\r\nName=QDR_WorldMap\r\nFormat=PNG\r\nMode=1\r\nMBTiles=1\r\n"
             u"Simple=1\r\nMapMinLon=0\r\nMapMaxLon=1\r\nMapMinLat=0\r\nMapMaxLat=0.5\r\n");
  projectSettings.flatMapMode = 1;
  projectSettings.navigationGlobeMode = 1;
  // Set directly because run() would open baseMapDialog. Only OK is clicked, so the dialog itself
  // must pick QDR_WorldMap.
  clicks = {100};
  EXPECT_EQ(runDialogWithin(15000, [] { return mapsDialog(0, 1024, 720); }), 0);
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"QDR_WorldMap");
  // Taken from MapMaxLat in the description.
  EXPECT_DOUBLE_EQ(projectSettings.flatMapMaxY, 0.5);
  EXPECT_EQ(projectSettings.navigationGlobeMode, 0);  // no geographic bounds
  // Cancel keeps the project's map as it is.
  clicks = {101};
  // Differs from the description's 0.5, so a Cancel that wrote anyway would be noticed.
  projectSettings.flatMapMaxY = 3;
  EXPECT_EQ(ownMapsDialog(1024, 720), 1);
  finishCommands();
  EXPECT_DOUBLE_EQ(projectSettings.flatMapMaxY, 3);
}

// Per build of the dialog (and per visibility dialog) the controls to click.
std::vector<std::vector<int>> buildClicks;
size_t buildsShown = 0;
std::vector<int> visibilityDisabled;
void clickPerBuild(ControlList* list) {
  // Emptied per build, so after the run it describes the last build alone.
  visibilityDisabled.clear();
  for (int id : {121, 122, 123}) {
    Control* c = controlById(list, id);
    if (c && (c->flags & Disabled)) visibilityDisabled.push_back(id);
  }
  saveMainWindow("map_base_dialog_buttons_" + std::to_string(buildsShown) + ".png");
  // A build beyond the script gets no clicks instead of an index past the end.
  clickWhenShown(list,
                 buildsShown < buildClicks.size() ? buildClicks[buildsShown] : std::vector<int>{});
  ++buildsShown;
}

// The visibility button of a chosen additional map opens its settings, which are written at
// once; the buttons of maps set to "Off" are disabled, and the change alone leaves the result 0.
TEST_F(BaseMapDialog, VisibilityButtonOfAChosenMapEditsItsFade) {
  installBaseMaps();
  platform::makeFolders(ownMapsFolder());
  writeUtf16(ownMapsFolder() + "Hiking.gbn",
             u"ImageLayer\r\nName=Hiking\r\nFormat=PNG\r\nMBTiles=1\r\nSimple=0\r\n");
  platform::u16ToArray(projectSettings.mapLayers[0].name, u"BlueMarble");
  platform::u16ToArray(projectSettings.mapLayers[1].name, u"Hiking");
  // Fade index 0 belongs to mapLayers[1], since layer 0 is the base map.
  projectSettings.extraMapFadeMode[0] = 1;
  projectSettings.extraMapFadeStart[0] = 4645;  // start knob at 0
  // Build one clicks Hiking's visibility button, build two steps the start knob and confirms,
  // build three is the map dialog again, closed with OK.
  buildClicks = {{121}, {119, 100}, {100}};
  buildsShown = 0;
  dialogHooks().onDialog(DialogKind::BaseMaps, clickPerBuild);
  dialogHooks().onDialog(DialogKind::VisibilitySettings, clickPerBuild);
  EXPECT_EQ(runDialogWithin(20000, [] { return baseMapDialog(1024, 720); }), 0);
  // TearDown does not clear this hook, so it is removed here.
  dialogHooks().onDialog(DialogKind::VisibilitySettings, nullptr);
  EXPECT_EQ(buildsShown, 3u);
  EXPECT_EQ(visibilityDisabled, (std::vector<int>{122, 123}));
  // The knob went from 0 to 1 and is stored reversed: 4645 - 1 = 4644.
  EXPECT_EQ(projectSettings.extraMapFadeStart[0], 4644);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"Hiking");
}

}  // namespace
