// Map package folders (the machine settings name each package's folder) and local tile folders
// (one sub-folder per level) with the TMS tile-map document the globe reads for them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// Result of the last readMapDir or readMapPackPreview; callers use it at once.
extern std::u16string mapDirPath;
// Lowest and highest level folders found by the last scanTileFolderLevels; -1 when none.
extern int32_t tileFolderMinLevel;
extern int32_t tileFolderMaxLevel;
// The level folder path the scan formatted last.
extern std::string levelFolderPath;

// Which kind of view context the globe created (1 normal, 2 a Radeon renderer, 3 an Intel
// renderer); the globe sets it at start-up. Selects the compatible tms.xml numbers.
extern int32_t (*mapsViewContextKind)();

// Reads the "MapDir" value of package `name` from the machine settings and keeps the folder
// that holds the package's own folder in mapDirPath (ending with a separator). -1 when the key
// or value is missing or too long (mapDirPath then keeps its previous text).
int32_t readMapDir(const std::u16string& name);

// The folder that holds the own folder of the installed package `name` (UTF-8, ending with a
// separator), "" when the package is not registered. Leaves mapDirPath as readMapDir does.
std::string mapPackageFolder(const std::string& name);

// The database of an MBTiles layer: <folder><name>/<name>.mbtiles (a separator is put after
// the folder when it has none). "" when `name` is not a plain folder name, so that a name from
// a description file or typed by the user never leads outside the folder.
std::u16string mapDatabasePath(const std::u16string& folder, const std::u16string& name);

// Finds the level sub-folders 0..19 of a tile folder ('/' or '\' separated).
void scanTileFolderLevels(const std::string& folder);

// Writes the tms.xml document for the levels of the last scan (mode bit value 2: spherical
// Mercator) as "tms.xml" inside the tile folder `folder`. Only an existing folder gets one: a
// path that names a file or nothing is left alone, so the document never replaces another file.
// True when the document was written.
bool writeTmsXml(const std::string& folder, const std::string& extension, int32_t tileSize,
                 int32_t modeFlags);

// The tms.xml text that writeTmsXml writes (also used by tests and tools).
std::string formatTmsXml(const std::string& extension, int32_t tileSize, int32_t modeFlags,
                         bool compatible);

// True when the compatible numbers are used: graphics mode 2, or mode 0 on a view context of
// kind 2.
bool tmsCompatibleMode();

// Whether levelFolderPath exists, and its file status.
bool levelFolderExists();
int statLevelFolder(struct stat* status);

// The path with every '\' made '/', for the file system.
std::string fileSystemPath(const std::string& path);
std::string fileSystemPath(const std::u16string& path);
