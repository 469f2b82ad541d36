// Map descriptions (.gbn files) of installed maps and own maps, read into four fixed tables at
// start-up and by the map dialogs; the folder migration, copy and delete used with them, and
// the preview picture of an installed map package.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <FreeImage.h>

// One map layer of a .gbn file. The fields from `kind` to `Mode` have the layout of a project's
// MapLayerConfig, so a description is copied into a project map layer in one block.
struct MapDescription {
  int32_t kind;  // the reader leaves it 0
  char16_t Name[32];
  char16_t Format[8];
  char16_t Filename[260];
  char16_t CachePath[260];
  uint8_t reserved1124[4];
  double Width;
  double Height;
  int32_t minLevel;
  int32_t maxLevel;
  int32_t TileSize;
  int16_t MBTiles;
  int16_t Mode;
  int32_t Simple;
  double MapMinLon;
  double MapMaxLon;
  double MapMinLat;
  double MapMaxLat;
  int32_t Mercator;
  double MapMinLonOriGPS;
  double MapMaxLonOriGPS;
  double MapMinLatOriGPS;
  double MapMaxLatOriGPS;
};

enum MapLayerKind : int32_t {
  mapLayerBase = 0,
  mapLayerImage = 1,
  mapLayerHeightfield = 2,
  mapLayerExtra = 3,
};

constexpr int32_t kBaseLayerCapacity = 50;
constexpr int32_t kImageLayerCapacity = 1000;
constexpr int32_t kHeightfieldLayerCapacity = 10;
constexpr int32_t kExtraLayerCapacity = 20;

extern MapDescription baseLayers[kBaseLayerCapacity];
extern MapDescription imageLayers[kImageLayerCapacity];
extern MapDescription heightfieldLayers[kHeightfieldLayerCapacity];
extern MapDescription extraLayers[kExtraLayerCapacity];
extern int32_t baseLayerCount;
extern int32_t imageLayerCount;
extern int32_t heightfieldLayerCount;
extern int32_t extraLayerCount;

// The last token of readDescriptionToken (at most kMaxDescriptionToken units; longer tokens
// are cut).
constexpr std::size_t kMaxDescriptionToken = 511;
extern std::u16string descriptionToken;

// The decoded preview picture of an installed map package, null when none.
extern FIBITMAP* mapPackPreview;
// Blend weights (0 keeps the picture, 255 takes the boundary colour) of the 384 x 192 world
// preview, row 0 at the top: the outline of the boundary layer at that size.
extern uint8_t boundaryMask[192][384];
// Reads boundaryMask from the data folder ("maps/boundary_mask.raw", written with the default
// maps); all zeros (no lines) when the file is missing or has another size.
void loadBoundaryMask();

// The description folders under the common application-data folder ('/' at the end).
std::string baseMapsFolder();
std::string ownMapsFolder();
// Whether the own map `name` may be read from `cachePath` (the folder that holds the map's own
// folder): the name is a plain folder name, and the path is the one an own-map description of
// that name gives, or lies inside the OwnMaps folder. A project file names both; nothing else
// it names is ever opened or written.
bool isKnownOwnMapCachePath(const std::u16string& name, const std::u16string& cachePath);
// The cache path of the own-map description named exactly `name` (the first of the table),
// "" when none has it: where a project's own map whose folder moved is found again.
std::u16string ownMapCachePath(const std::u16string& name);

// Migrates the folders, empties the tables and reads every description of the BaseMaps and
// OwnMaps folders. Files that cannot be read are skipped.
void scanMapDescriptions();

// Reads one opened description file into the table of its section, counts it and closes the
// file; 0. A file whose table is full is skipped with a message (-1).
int32_t readMapDescription(FILE* file);

// Reads one token: -1 end of file, 2 end of line, 1 a key (ended by "="), 0 a value.
int32_t readDescriptionToken(FILE* file);

// Copies the per-user description folders of old versions into the machine-wide ones and
// removes what was copied; deletes old descriptions of removed layers.
void migrateMapFolders();

// Copies a folder tree without replacing files; 1 when everything was copied.
int32_t copyFolderTree(const std::string& source, const std::string& destination);
// Deletes a folder tree (links are removed, never followed); 1 when everything was deleted.
int32_t deleteFolderTree(const std::string& folder);
// Makes a file or folder writable; 1 when that succeeded.
int32_t clearReadOnly(const std::string& path);

// Removes the tiles of the map `name` from its cache folder: the database <name>/<name>.mbtiles
// or the level folders and tms.xml of a tile folder, then the map's folder when it is empty.
// Refuses (0) a name that is not a plain folder name. 1 when the map's files are gone.
int32_t deleteMapCache(const std::u16string& cachePath, const std::u16string& name);

// Reads the folder of package `name` and sets mapDirPath to its "preview.png"; -1 when the
// package is not installed.
int32_t readMapPackPreview(const std::u16string& name);
// Decodes the picture at mapDirPath into mapPackPreview; 0, or -1 when it cannot be decoded.
int32_t loadMapPackPreview();
void freeMapPackPreview();

// Draws the picture at mapDirPath into the base-map dialog's preview area at (dialogX + 24,
// dialogY + 96), row by row through mapsBlitPreviewRow; with the boundary switch on, the rows
// are tinted towards `boundaryColour` (0xAARRGGBB) through boundaryMask. Pictures narrower
// than 384 pixels draw nothing; rows below the mask's 192 are drawn untinted.
void drawMapPackPreview(int32_t dialogX, int32_t dialogY, bool boundariesOn,
                        uint32_t boundaryColour);

// Draws one row of 3-byte pixels (blue, green, red) into the main window; set by the toolkit.
extern void (*mapsBlitPreviewRow)(const uint8_t* pixels, int32_t x, int32_t y, int32_t width);

// What an own-map import records about its map.
struct OwnMapDescriptionValues {
  std::u16string name;       // also the file name: <name>.gbn
  int32_t width = 0;         // source image size in pixels
  int32_t height = 0;
  int32_t minLevel = 0;
  int32_t maxLevel = 0;
  int32_t tileSize = 512;
  bool mercator = false;     // source in Mercator projection
  bool flatMap = false;      // the map of a flat-map project
  double flatBounds[4] = {};  // MapMinLon, MapMaxLon, MapMinLat, MapMaxLat
  double gpsBounds[4] = {};   // MapMinLonOriGPS, MapMaxLonOriGPS, MapMinLatOriGPS, MapMaxLatOriGPS
  std::u16string filename;   // the source image
  std::u16string cachePath;  // the folder that holds the map's database folder
};

// The description text of an imported map (one of the three import templates).
std::u16string formatOwnMapDescription(const OwnMapDescriptionValues& values);

// Writes the description into the OwnMaps folder as <name>.gbn, replacing an older one; 0, or
// -1 (reported) when the name is not a plain file name, a value holds a line break or tab that
// would end its line early, or the file cannot be written.
int32_t writeOwnMapDescription(const OwnMapDescriptionValues& values);

// Copies the descriptions of the installed packages (<data folder>/maps/BaseMaps/*.gbn) into the
// BaseMaps folder when they are missing there, as the packages' installers would.
void installPackageDescriptions();
