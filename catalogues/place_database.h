// The world place database: the place file kept whole in memory, one node per place, and a
// small tree of countries and regions ordered by their folded names; plus the name tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RegionNode;
struct CountryNode;

struct PlaceNode {
  PlaceNode* previous;
  PlaceNode* next;
  RegionNode* region;
  float latitude;
  float longitude;
  uint32_t population;
  int16_t kind;
  const char16_t* name;              // into placeFileImage
  const char16_t* alternativeNames;  // into placeFileImage, separated by ","
};

struct CountryNode {
  CountryNode* previous;
  CountryNode* next;
  RegionNode* firstRegion;
  uint16_t code;
};

struct RegionNode {
  RegionNode* previous;
  RegionNode* next;
  CountryNode* country;
  PlaceNode* firstPlace;
  int32_t code;
  // Counted while loading, so that a search need not walk the places twice: all places of the
  // region, and those of kind 1002 or 1004.
  int32_t placeCount;
  int32_t markedPlaceCount;
};

// Country codes of the records that describe a continent or a country.
constexpr uint16_t continentCountryCode = 256;
constexpr uint16_t countryCountryCode = 257;
constexpr std::size_t placeRecordHeaderBytes = 20;

extern CountryNode* placeTree;
extern int32_t placesLoaded;
extern int32_t placeNodeCount;
extern PlaceNode* lastAppendedPlace;

// Loads the place file next to the executable and builds the place search index over it. 0 when
// it was read, -1 when it could not be opened or held in memory (the database is then empty).
int32_t loadPlaceDatabase();

// Loads a place file from an explicit path (tests, tools); same results as loadPlaceDatabase.
int32_t loadPlaceDatabaseFrom(const std::string& path);

// The array of all nodes and the file image that the nodes' names point into (null when nothing
// is loaded); the search index keeps places and names as positions in them.
PlaceNode* placeNodeArray();
const char16_t* placeFileText();

// Changes whenever the database is freed or loaded again, so that what keeps positions of its
// places can tell that they refer to places no longer there.
uint64_t placeDatabaseGeneration();

// Releases the tree and the file image; the database is empty afterwards.
void freePlaceDatabase();

// Country and region names in the current UI language; "ZZZ" for a code not in the tables.
const char16_t* countryNameOf(uint16_t code);
const char16_t* regionNameOf(int32_t code);

// Copies `source` to `destination` with Ä Ö Ü ä ö ü as A O U a o u and ß as "ss". The
// destination must hold twice the source's length plus the terminator.
void foldUmlauts(char16_t* destination, const char16_t* source);
std::u16string foldUmlauts(const std::u16string& source);

// Number of rows of the built-in tables, end rows included (for checks of the tables).
int countryNameTableRows();
int regionNameTableRows();

// The region code a place file uses for a subdivision: a hash of "CC.code" (ISO letters of the
// country, subdivision code as the place data has it), never 0, 256 or 257.
int32_t regionCodeOf(const std::string& countryLetters, const std::string& subdivisionCode);
