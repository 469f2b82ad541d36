// Map selection of the base-map dialog: working copy, lists, write-back and removal.
#include "maps/map_selection.h"

#include <algorithm>
#include <cstring>

#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "maps/maps_hooks.h"
#include "model/project_settings.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

std::u16string nameOf(const char16_t* text, std::size_t capacity) {
  return platform::u16FromArray(text, capacity);
}

// Copies the first 1160 bytes of a description over a layer record, so MapDescription must begin
// with the same fields in the same order as MapLayerConfig. The assertion checks the size and not
// the order: a field changed in one type must change in the other.
void copyDescription(MapLayerConfig& target, const MapDescription& source) {
  static_assert(sizeof(MapLayerConfig) == 1160, "the layer part of a description");
  std::memcpy(&target, &source, sizeof(MapLayerConfig));
}

}  // namespace

BaseMapSelection baseMapSelectionFromProject() {
  const ProjectSettings& p = projectSettings;
  BaseMapSelection s;
  s.baseName = nameOf(p.mapLayers[0].name, 32);
  // Slot 0 of mapLayers is the base map, so additional map i sits in slot i + 1.
  for (int i = 0; i < 3; ++i) s.extraNames[i] = nameOf(p.mapLayers[i + 1].name, 32);
  s.boundariesMode = p.mapBoundaries;
  s.boundariesColour = p.boundariesColor;
  s.cityNamesShown = p.cityNamesOn;
  s.cityNamesColour = p.cityNamesColor;
  s.cityLightsShown = p.cityLightsOn;
  s.showMountains = p.mountainsOn;
  return s;
}

// Looks for the marks anywhere in the name and with exact case, so a user's map that merely
// contains one is protected too.
bool isProtectedMapName(const std::u16string& name) {
  for (const char16_t* mark : {u"QDR_", u"Kestrona_", u"Holmvik_Collection"}) {
    if (name.find(mark) != std::u16string::npos) return true;
  }
  return false;
}

// The chosen positions are derived from the names in the working copy, so the lists have to be
// built again after each choice and before applyBaseMapSelection.
MapSelectionLists buildMapSelectionLists(BaseMapSelection& s) {
  MapSelectionLists lists;
  for (int32_t i = 0; i < baseLayerCount; ++i) {
    lists.bases.push_back(i);
    if (nameOf(baseLayers[i].Name, 32) == s.baseName) {
      // A name that is not found leaves chosenBase at 0, which is also a real position;
      // applyBaseMapSelection therefore compares the name again.
      lists.chosenBase = static_cast<int32_t>(lists.bases.size()) - 1;
    }
  }
  for (int32_t i = 0; i < imageLayerCount; ++i) {
    if (imageLayers[i].Simple != 0) continue;
    lists.additional.push_back(i);
    const std::u16string name = nameOf(imageLayers[i].Name, 32);
    for (int slot = 0; slot < 3; ++slot) {
      // The entry was just appended, so the size is its position plus 1: the third map gives 3,
      // and 0 stays free for "Off".
      if (!s.extraNames[slot].empty() && name == s.extraNames[slot])
        lists.chosenExtra[slot] = static_cast<int32_t>(lists.additional.size());
    }
    if (!isProtectedMapName(name)) lists.deletable.push_back(i);
  }
  // An empty list counts as one item, because std::clamp needs an upper limit that is not below 0.
  // With 4 deletable maps an index of 7 becomes 3.
  const int32_t items = std::max<int32_t>(1, static_cast<int32_t>(lists.deletable.size()));
  s.deleteIndex = std::clamp(s.deleteIndex, 0, items - 1);
  return lists;
}

// Records the name and the user's choice but leaves lists.chosenBase as it was; a position outside
// the list changes nothing.
void chooseBaseMap(BaseMapSelection& s, const MapSelectionLists& lists, int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(lists.bases.size())) return;
  s.baseName = nameOf(baseLayers[lists.bases[position]].Name, 32);
  s.baseChosen = true;
  s.result |= kMapsChanged;
}

void chooseAdditionalMap(BaseMapSelection& s, const MapSelectionLists& lists, int32_t slot,
                         int32_t item) {
  // An item equal to the list size is valid, because item 0 is "Off" and the maps start at 1: item
  // 2 is additional[1].
  if (slot < 0 || slot > 2 || item < 0 || item > static_cast<int32_t>(lists.additional.size()))
    return;
  s.extraNames[slot] = item == 0 ? std::u16string() : nameOf(imageLayers[lists.additional[item - 1]].Name, 32);
  s.extraChosen[slot] = true;
  s.result |= kMapsChanged;
}

// Needs lists built after the last choice. With older ones the base name no longer matches and is
// not copied, and an additional slot would take the map of its former position.
void applyBaseMapSelection(const BaseMapSelection& s, const MapSelectionLists& lists) {
  ProjectSettings& p = projectSettings;
  // The base map: the chosen package, or the installed package of the project's name; a base
  // map that is not installed any more stays until the user picks another one.
  const bool baseInstalled =
      !lists.bases.empty() && nameOf(baseLayers[lists.bases[lists.chosenBase]].Name, 32) == s.baseName;
  // An untouched base map is copied as well while it is installed, so its record takes on the
  // current values of the description.
  if (baseInstalled) copyDescription(p.mapLayers[0], baseLayers[lists.bases[lists.chosenBase]]);
  for (int slot = 0; slot < 3; ++slot) {
    MapLayerConfig& target = p.mapLayers[slot + 1];
    const int32_t item = lists.chosenExtra[slot];
    if (s.extraNames[slot].empty()) {
      // An empty name clears the record only after the user picked "Off"; an untouched slot keeps
      // what it holds.
      if (s.extraChosen[slot]) std::memset(&target, 0, sizeof target);
      continue;
    }
    if (item >= 1 && item <= static_cast<int32_t>(lists.additional.size())) {
      copyDescription(target, imageLayers[lists.additional[item - 1]]);
    }
    // A map whose description vanished keeps its record: the globe finds its tiles again by
    // name, and the user removes it by choosing "Off".
  }
  p.boundariesColor = s.boundariesColour;
  p.mapBoundaries = s.boundariesMode;
  p.cityNamesOn = s.cityNamesShown;
  p.cityNamesColor = s.cityNamesColour;
  p.cityLightsOn = s.cityLightsShown;
  p.mountainsOn = s.showMountains;
}

namespace {

int32_t removeOwnMapEntry(const MapDescription& entry) {
  const std::u16string name = nameOf(entry.Name, 32);
  // The name comes from a file in a folder every user can write: it must be a plain name.
  if (!platform::isSafeChildName(name)) {
    mapsReportProblem("refused to remove the map \"" + platform::utf16ToUtf8(name) + "\"");
    return 0;
  }
  // Both removals are tried whatever the other one gives, and the result is 1 only when both
  // succeed. The map tables are not changed here, so existing lists still name the removed map
  // until the tables are scanned and the lists built again.
  const bool cacheGone = deleteMapCache(nameOf(entry.CachePath, 260), name) == 1;
  const bool descriptionGone =
      platform::removeFile(ownMapsFolder() + platform::utf16ToUtf8(name) + ".gbn");
  return cacheGone && descriptionGone ? 1 : 0;
}

}  // namespace

// `position` counts within the delete list, which leaves out protected maps, and is translated to
// an imageLayers index here.
int32_t removeOwnMap(const MapSelectionLists& lists, int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(lists.deletable.size())) return 0;
  return removeOwnMapEntry(imageLayers[lists.deletable[position]]);
}

int32_t removeFlatOwnMap(const OwnMapSelectionLists& lists, int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(lists.deletable.size())) return 0;
  return removeOwnMapEntry(imageLayers[lists.deletable[position]]);
}

OwnMapSelection ownMapSelectionFromProject() {
  ProjectSettings& p = projectSettings;
  // This writes to projectSettings at once and not on OK, and it must come before the name is read
  // into the working copy.
  if (p.mapLayers[1].name[0] == 0) platform::u16ToArray(p.mapLayers[1].name, u"QDR_WorldMap");
  OwnMapSelection s;
  s.mapName = nameOf(p.mapLayers[1].name, 32);
  s.backgroundColour = p.ownMapBackgroundColor;
  return s;
}

// Takes the maps with Simple exactly 1, while the base-map dialog takes those with 0, so no map
// appears in both dialogs. As there, build the lists again after a choice.
OwnMapSelectionLists buildOwnMapSelectionLists(OwnMapSelection& s) {
  OwnMapSelectionLists lists;
  for (int32_t i = 0; i < imageLayerCount; ++i) {
    if (imageLayers[i].Simple != 1) continue;
    lists.maps.push_back(i);
    const std::u16string name = nameOf(imageLayers[i].Name, 32);
    if (!s.mapName.empty() && name == s.mapName) lists.chosen = static_cast<int32_t>(lists.maps.size());
    if (!isProtectedMapName(name)) lists.deletable.push_back(i);
  }
  const int32_t items = std::max<int32_t>(1, static_cast<int32_t>(lists.deletable.size()));
  s.deleteIndex = std::clamp(s.deleteIndex, 0, items - 1);
  return lists;
}

// Item 0 empties the name. No flag notes that the user chose, so applyOwnMapSelection goes by
// lists.chosen alone.
void chooseOwnMap(OwnMapSelection& s, const OwnMapSelectionLists& lists, int32_t item) {
  if (item < 0 || item > static_cast<int32_t>(lists.maps.size())) return;
  s.mapName = item == 0 ? std::u16string() : nameOf(imageLayers[lists.maps[item - 1]].Name, 32);
  s.result |= kMapsChanged;
}

// A name that is not in the lists leaves chosen at 0 and so takes the "Off" branch, which clears
// the record; applyBaseMapSelection would keep it.
void applyOwnMapSelection(const OwnMapSelection& s, const OwnMapSelectionLists& lists) {
  ProjectSettings& p = projectSettings;
  if (lists.chosen >= 1 && lists.chosen <= static_cast<int32_t>(lists.maps.size())) {
    const MapDescription& d = imageLayers[lists.maps[lists.chosen - 1]];
    copyDescription(p.mapLayers[1], d);
    p.flatMapMinX = d.MapMinLon;
    p.flatMapMinY = d.MapMinLat;
    p.flatMapMaxX = d.MapMaxLon;
    p.flatMapMaxY = d.MapMaxLat;
    p.ownMapMercator = static_cast<uint8_t>(d.Mercator & 0xFF);
    p.reservedE50 = 80.0;
    p.ownMapWest = d.MapMinLonOriGPS;
    p.ownMapEast = d.MapMaxLonOriGPS;
    p.ownMapSouth = d.MapMinLatOriGPS;
    p.ownMapNorth = d.MapMaxLatOriGPS;
    // All four bounds must be exactly 0 to count as missing; a map with one edge on the equator or
    // the zero meridian keeps its overlays.
    if (d.MapMinLonOriGPS == 0 && d.MapMaxLonOriGPS == 0 && d.MapMinLatOriGPS == 0 &&
        d.MapMaxLatOriGPS == 0) {
      // Without geographic bounds there is nothing for the viewpoint overlays to show.
      p.easyAssistGlobePreset = 0;
      p.navigationGlobeMode = 0;
    }
  } else {
    std::memset(&p.mapLayers[1], 0, sizeof(MapLayerConfig));
    // "Off" still needs a placement with a width and a height, hence the square from 0 to 1.
    p.flatMapMinX = p.flatMapMinY = 0;
    p.flatMapMaxX = p.flatMapMaxY = 1.0;
    p.ownMapMercator = 0;
    p.reservedE50 = 80.0;
    p.ownMapWest = p.ownMapEast = p.ownMapSouth = p.ownMapNorth = 0;
    p.easyAssistGlobePreset = 0;
    p.navigationGlobeMode = 0;
  }
  // The background colour is stored in both cases, also with the map off.
  p.ownMapBackgroundColor = s.backgroundColour;
}
