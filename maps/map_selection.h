// What the map dialogs choose from and write back: the base map, the three additional maps and
// the information layers of a globe project, kept in a working copy until OK, and the safe
// removal of an own map with its tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Result bit of the map dialogs: the map layers must be rebuilt and the project is modified.
constexpr int32_t kMapsChanged = 4;

// The working copy of the base-map dialog.
struct BaseMapSelection {
  std::u16string baseName;
  std::u16string extraNames[3];  // empty: "Off"
  int16_t boundariesMode = 0;    // 0 Off, 1 Land, 2 Land and sea
  uint32_t boundariesColour = 0;
  int16_t cityNamesShown = 0;
  uint32_t cityNamesColour = 0;
  uint8_t cityLightsShown = 0;
  uint8_t showMountains = 0;
  int32_t deleteIndex = 0;
  // Which choices the user made: an untouched choice never replaces the project's map.
  bool baseChosen = false;
  bool extraChosen[3] = {false, false, false};
  int32_t result = 0;  // bit set of kMapsChanged
};

// The lists of the dialog, built from the map tables.
struct MapSelectionLists {
  std::vector<int32_t> bases;     // baseLayers indices, table order
  int32_t chosenBase = 0;         // position in `bases`
  std::vector<int32_t> additional;  // imageLayers indices with Simple 0
  int32_t chosenExtra[3] = {0, 0, 0};  // 0 "Off", else 1 + position in `additional`
  std::vector<int32_t> deletable;  // imageLayers indices offered for deletion
};

// The working copy of the current project's map settings.
BaseMapSelection baseMapSelectionFromProject();

// Builds the lists from the tables (scanMapDescriptions must have run) and finds the chosen
// entries by name; a delete index past the end is lowered to the last item.
MapSelectionLists buildMapSelectionLists(BaseMapSelection& selection);

// True for the maker's own map products, which are never offered for deletion.
bool isProtectedMapName(const std::u16string& name);

// Choices in the dialog (positions as the lists show them); each sets kMapsChanged.
void chooseBaseMap(BaseMapSelection& selection, const MapSelectionLists& lists, int32_t position);
void chooseAdditionalMap(BaseMapSelection& selection, const MapSelectionLists& lists,
                         int32_t slot, int32_t item);

// OK: writes the working copy into projectSettings. A map the user chose is copied from its
// description; a map the user left alone keeps the project's record, also when its description
// is gone (it is never cleared or replaced without the user's choice).
void applyBaseMapSelection(const BaseMapSelection& selection, const MapSelectionLists& lists);

// Removes the own map at `position` of the delete list: its description and its cache (only the
// map's own files in a plain-named folder directly inside its cache folder). 1 when removed.
int32_t removeOwnMap(const MapSelectionLists& lists, int32_t position);

// The working copy of the own-maps dialog of a flat-map project.
struct OwnMapSelection {
  std::u16string mapName;  // empty: "Off"
  uint32_t backgroundColour = 0;
  int32_t deleteIndex = 0;
  int32_t result = 0;
};

// The lists of the own-maps dialog: imageLayers indices of the flat maps (Simple 1).
struct OwnMapSelectionLists {
  std::vector<int32_t> maps;
  int32_t chosen = 0;  // 0 "Off", else 1 + position in `maps`
  std::vector<int32_t> deletable;
};

// The working copy of the project; a project without an own map gets the name "QDR_WorldMap"
// in its map slot first (the world map of a new flat-map project).
OwnMapSelection ownMapSelectionFromProject();
OwnMapSelectionLists buildOwnMapSelectionLists(OwnMapSelection& selection);
void chooseOwnMap(OwnMapSelection& selection, const OwnMapSelectionLists& lists, int32_t item);
// OK: the chosen flat map with its placement, or "Off" (a 1 x 1 map without bounds).
void applyOwnMapSelection(const OwnMapSelection& selection, const OwnMapSelectionLists& lists);
// The removal of an own map of the own-maps dialog's delete list (as removeOwnMap).
int32_t removeFlatOwnMap(const OwnMapSelectionLists& lists, int32_t position);
