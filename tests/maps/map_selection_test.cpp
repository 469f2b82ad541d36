// Map selection of the base-map dialog: the lists built from the descriptions, the OK
// write-back (untouched maps are never cleared or replaced behind the user's back) and the
// removal of an own map, which deletes nothing outside the map's own cache folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "map_fixtures.h"
#include "maps/maps.h"
#include "model/project_settings.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {

std::vector<std::string> problems;

class MapSelection : public ::testing::Test {
 protected:
  mapfix::TempFolder temp;
  std::string savedData;
  void SetUp() override {
    const char* value = std::getenv("XDG_DATA_HOME");
    savedData = value ? value : "";
    setenv("XDG_DATA_HOME", temp.file("common").c_str(), 1);
    problems.clear();
    mapsReportProblem = [](const std::string& t) { problems.push_back(t); };
    projectSettings = ProjectSettings{};
    for (const char16_t* name : {u"BlueMarble", u"Relief"}) addBaseMap(name);
  }
  void TearDown() override {
    if (savedData.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  }
  void addBaseMap(const std::u16string& name) {
    platform::makeFolders(baseMapsFolder());
    mapfix::writeUtf16File(baseMapsFolder() + platform::utf16ToUtf8(name) + ".gbn",
                           u"BaseLayer\r\nName=" + name + u"\r\nFormat=JPG\r\nMBTiles=1\r\n");
  }
  // An own map with a database in the cache folder.
  void addOwnMap(const std::u16string& name, bool flat = false) {
    OwnMapDescriptionValues v;
    v.name = name;
    v.flatMap = flat;
    v.cachePath = platform::utf8ToUtf16(temp.file("cache/"));
    ASSERT_EQ(writeOwnMapDescription(v), 0);
    const std::string folder = temp.file("cache/" + platform::utf16ToUtf8(name));
    platform::makeFolders(folder);
    mapfix::writeFile(folder + "/" + platform::utf16ToUtf8(name) + ".mbtiles", std::string("x"));
  }
  MapSelectionLists lists(BaseMapSelection& s) {
    scanMapDescriptions();
    return buildMapSelectionLists(s);
  }
};

TEST_F(MapSelection, ListsLeaveOutFlatMapsAndProtectMakersMapsFromDeletion) {
  addOwnMap(u"Alps");
  addOwnMap(u"QDR_Topo");
  addOwnMap(u"Flat", true);
  BaseMapSelection s = baseMapSelectionFromProject();
  s.deleteIndex = 7;
  MapSelectionLists l = lists(s);
  EXPECT_EQ(l.bases.size(), 2u);
  ASSERT_EQ(l.additional.size(), 2u);  // Alps and QDR_Topo, not the flat map
  ASSERT_EQ(l.deletable.size(), 1u);
  EXPECT_EQ(platform::u16FromArray(imageLayers[l.deletable[0]].Name), u"Alps");
  EXPECT_EQ(s.deleteIndex, 0);  // lowered to the last item
}

TEST_F(MapSelection, OkWithoutChangesKeepsMapsWhoseDescriptionVanished) {
  addOwnMap(u"Alps");
  MapLayerConfig& extra = projectSettings.mapLayers[1];
  platform::u16ToArray(extra.name, u"Gone");
  extra.tmsSource = 1;
  platform::u16ToArray(projectSettings.mapLayers[0].name, u"Uninstalled");
  platform::u16ToArray(projectSettings.mapLayers[2].name, u"Alps");
  BaseMapSelection s = baseMapSelectionFromProject();
  MapSelectionLists l = lists(s);
  EXPECT_EQ(l.chosenExtra[0], 0);  // shown as "Off"
  applyBaseMapSelection(s, l);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[0].name), u"Uninstalled");
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"Gone");
  EXPECT_EQ(projectSettings.mapLayers[1].tmsSource, 1);
  // A map that still exists is written again from its description.
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[2].cachePath),
            platform::utf8ToUtf16(temp.file("cache/")));
}

TEST_F(MapSelection, ChosenMapsAndOffAreWrittenOnOk) {
  addOwnMap(u"Alps");
  platform::u16ToArray(projectSettings.mapLayers[2].name, u"Old");
  BaseMapSelection s = baseMapSelectionFromProject();
  MapSelectionLists l = lists(s);
  chooseBaseMap(s, l, 1);
  chooseAdditionalMap(s, l, 0, 1);
  chooseAdditionalMap(s, l, 1, 0);
  s.boundariesMode = 2;
  l = lists(s);
  applyBaseMapSelection(s, l);
  EXPECT_EQ(s.result, kMapsChanged);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[0].name), u"Relief");
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"Alps");
  EXPECT_EQ(projectSettings.mapLayers[2].name[0], 0);
  EXPECT_EQ(projectSettings.mapBoundaries, 2);
}

TEST_F(MapSelection, RemovingAMapDeletesOnlyItsOwnCache) {
  addOwnMap(u"Alps");
  // A planted description whose name and cache path point at other data.
  mapfix::writeUtf16File(ownMapsFolder() + "evil.gbn",
                         u"ImageLayer\r\nName=..\r\nCachePath=" +
                             platform::utf8ToUtf16(temp.file("victim")) + u"\r\n");
  platform::makeFolders(temp.file("victim/keep"));
  mapfix::writeFile(temp.file("victim/keep/data.txt"), std::string("precious"));
  BaseMapSelection s = baseMapSelectionFromProject();
  MapSelectionLists l = lists(s);
  ASSERT_EQ(l.deletable.size(), 2u);
  int removed = 0;
  for (int32_t i = 0; i < 2; ++i) removed += removeOwnMap(l, i);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(mapfix::readFile(temp.file("victim/keep/data.txt")), "precious");
  struct stat st;
  EXPECT_NE(::stat(temp.file("cache/Alps").c_str(), &st), 0);
  EXPECT_NE(::stat((ownMapsFolder() + "Alps.gbn").c_str(), &st), 0);
  EXPECT_FALSE(problems.empty());
}

TEST_F(MapSelection, OwnMapsDialogWritesTheFlatMapOrALeanOffMap) {
  addOwnMap(u"Globe");
  addOwnMap(u"QDR_WorldMap", true);
  addOwnMap(u"Scan", true);
  // A new flat-map project starts on the world map.
  OwnMapSelection s = ownMapSelectionFromProject();
  OwnMapSelectionLists l;
  scanMapDescriptions();
  l = buildOwnMapSelectionLists(s);
  ASSERT_EQ(l.maps.size(), 2u);  // the globe map is not offered
  EXPECT_EQ(l.chosen, 1);
  EXPECT_EQ(l.deletable.size(), 1u);
  projectSettings.navigationGlobeMode = 1;
  projectSettings.easyAssistGlobePreset = 1;
  applyOwnMapSelection(s, l);
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u"QDR_WorldMap");
  // Its description has no geographic bounds: both viewpoint overlays go off.
  EXPECT_EQ(projectSettings.navigationGlobeMode, 0);
  EXPECT_EQ(projectSettings.easyAssistGlobePreset, 0);
  chooseOwnMap(s, l, 0);
  l = buildOwnMapSelectionLists(s);
  applyOwnMapSelection(s, l);
  EXPECT_EQ(s.result, kMapsChanged);
  EXPECT_EQ(projectSettings.mapLayers[1].name[0], 0);
  EXPECT_EQ(projectSettings.flatMapMaxX, 1.0);
  EXPECT_EQ(projectSettings.flatMapMaxY, 1.0);
}

}  // namespace
