// The four editions of the program (Zenara, Altoma, Veroda, Basinor) and what differs between
// them; every other part reads these values instead of knowing which edition it is built into.
#pragma once

#include <cstdint>

enum class Edition : int32_t { Zenara = 0, Altoma = 1, Veroda = 2, Basinor = 3 };
constexpr int32_t editionCount = 4;

struct EditionSettings {
  Edition edition;
  const char* name;                      // shown in the window title and the reinstall notice
  uint32_t iconColour;                   // the globe of the program icon (0xRRGGBB)
  uint8_t expertModeAvailable;           // 1 where the Expert mode (button 417) exists
  const char16_t* elevationDataSet;      // map package name of the elevation data
  const char16_t* elevationDatabasePath; // the database inside that package's folder
  int32_t elevationLevel;                // the one level of the elevation tiles
  int32_t elevationTileCacheLimit;       // the tile cache holds one tile fewer
  const char* placeFileName;             // the place file next to the executable
  int32_t placeNodeCapacity;             // places the database keeps at most
  const char* promotionListPath;         // appended to the promotion host
};

// The fixed values of one edition (an unknown value gives Zenara's).
const EditionSettings& editionSettings(Edition edition);

// The edition of the running program: Zenara until selectEdition. The object stays at one
// address for the whole run, so a pointer to one of its fields always reads the current value.
const EditionSettings& currentEdition();

// Makes `edition` the current one. Each program does this first thing in main; tests switch
// editions to run the same case with each edition's values.
void selectEdition(Edition edition);

// The edition of a name ("Zenara" ... "Basinor", any case); false for anything else.
bool editionFromName(const char* name, Edition& edition);
