// The objects of the installed packs: their rows from the pack descriptions, style counts from
// the style folders, positions from the optional "gps.xml", and style names from info texts.
#pragma once
#include <cstdint>
#include <string>

constexpr int packObjectCapacity = 10000;
constexpr int styleNameCapacity = 128;

// Bits of PackObject::flags, copied into a reference's flags when an object is chosen.
enum ObjectFlags : int32_t {
  ObjectTintable1 = 0x1,
  ObjectTintable2 = 0x2,
  ObjectBothFaces = 0x4,
  ObjectNoPreviewRotation = 0x10,
  ObjectHasParticles = 0x4000,
  ObjectParticlesOn = 0x8000,
  ObjectHasPosition = 0x20000,
  ObjectImportAllOfType = 0x40000,
  ObjectStyleFoldersByName = 0x80000,
  ObjectRealSizeCapable = 0x100000,
  ObjectUsePosition = 0x200000,
  ObjectRealSizeChosen = 0x400000,
};

struct PackObject {
  int32_t category;          // row position 1
  char16_t folderName[32];   // row position 0
  int32_t nameIndex;         // 3
  int32_t thumbnailIndex;    // 2
  int32_t styleNameIndex;    // 4
  int32_t flags;             // 5
  float longitude;           // 6
  float latitude;            // 7
  float placementValues[4];  // 8..11
  int32_t styleCount;        // 12
  float spareValue;          // 13
  float realSizeScale;       // 14
  float lastValue;           // 15
};

// Row p holds the objects of objectPacks[p]; loadablePackCapacity rows of packObjectCapacity.
extern PackObject (*const packObjects)[packObjectCapacity];
extern int32_t currentPackIndex;

// Fills row currentPackIndex from the description `fileName` of "3vozer/info" and the positions
// file beside it. Always returns 0; a file that cannot be read leaves the row as it was.
int loadPackObjects(const std::u16string& fileName);

// Reads a style info text and returns the style name in the user's language (English when that
// language has none). The text lives in a buffer that the next call overwrites.
const char16_t* readStyleName(const std::string& infoTextPath);

// Path of the info text of style folder `styleNumber` (1-based) of an object; "" when the pack
// path or folder name cannot name a folder inside the data folder.
std::string styleInfoPath(const char16_t* packPath, const char16_t* folderName, int styleNumber);

// Name of style `style` (0-based) of an object of pack `packIndex`.
std::u16string styleNameOf(int packIndex, const PackObject& object, int style);
