// Map package folders from the machine settings, level scans of tile folders and tms.xml.
#include "maps/map_folders.h"

#include <cstdio>
#include <string_view>

#include "model/preferences.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/hook_registry.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/text.h"

std::u16string mapDirPath;
int32_t tileFolderMinLevel = -1;
int32_t tileFolderMaxLevel = -1;
std::string levelFolderPath;

namespace {
int32_t normalViewContext() { return 1; }

// The settings value is read into a 512-byte buffer: 255 wide units and the terminator.
constexpr std::size_t kMapDirCapacity = 512 / sizeof(char16_t);
// Levels 0..19 are recognised.
constexpr int kTileFolderLevels = 20;
}  // namespace

int32_t (*mapsViewContextKind)() = normalViewContext;

std::string fileSystemPath(const std::string& path) { return platform::toStoredPath(path); }
std::string fileSystemPath(const std::u16string& path) {
  return platform::toStoredPath(platform::utf16ToUtf8(path));
}

int32_t readMapDir(const std::u16string& name) {
  const std::u16string key = u"SOFTWARE\\Qorvane\\Trelvana\\Globion\\" + name;
  std::u16string value;
  // The registry's native and 32-bit views are one settings file here; the second read keeps
  // the order of lookups.
  bool found = platform::readSettingString(key, u"MapDir", value) ||
               platform::readSettingString(key, u"MapDir", value);
  if (!found || value.size() >= kMapDirCapacity) return -1;
  // The value names the package's own folder; keep the folder that holds it.
  std::size_t keep = 0;
  for (std::size_t i = 0; i + 1 < value.size(); ++i) {
    if (platform::isPathSeparator(value[i])) keep = i + 1;
  }
  mapDirPath = value.substr(0, keep);
  return 0;
}

std::string mapPackageFolder(const std::string& name) {
  if (readMapDir(platform::utf8ToUtf16(name)) != 0) return std::string();
  return platform::utf16ToUtf8(mapDirPath);
}

std::u16string mapDatabasePath(const std::u16string& folder, const std::u16string& name) {
  if (!platform::isSafeChildName(name)) return u"";
  std::u16string path = folder;
  if (!path.empty() && !platform::isPathSeparator(path.back())) path += u'/';
  return path + name + u"/" + name + u".mbtiles";
}

void scanTileFolderLevels(const std::string& folder) {
  tileFolderMinLevel = -1;
  tileFolderMaxLevel = -1;
  for (int level = 0; level < kTileFolderLevels; ++level) {
    levelFolderPath = folder + "/" + std::to_string(level);
    struct stat status;
    if (statLevelFolder(&status) == 0) {
      tileFolderMaxLevel = level;
      if (tileFolderMinLevel == -1) tileFolderMinLevel = level;
    }
  }
}

bool levelFolderExists() {
  struct stat status;
  return statLevelFolder(&status) == 0;
}

int statLevelFolder(struct stat* status) {
  return ::stat(fileSystemPath(levelFolderPath).c_str(), status);
}

bool tmsCompatibleMode() {
  int16_t mode = preferences.tileExtentMode;
  return mode == 2 || (mode == 0 && mapsViewContextKind() == 2);
}

std::string formatTmsXml(const std::string& extension, int32_t tileSize, int32_t modeFlags,
                         bool compatible) {
  const bool mercator = (modeFlags & 2) != 0;
  char buffer[512];
  std::string xml = "<?xml version=\"1.0\"?>\n<tilemap tilemapservice=\"\" version=\"\">\n";
  xml += "    <title>\n    </title>\n    <abstract>\n    </abstract>\n";
  xml += "    <srs>\n        ";
  xml += mercator ? "epsg:900913" : "epsg:4326";
  xml += "\n    </srs>\n";
  if (mercator) {
    xml += "    <boundingbox maxx=\"20037508.34\" maxy=\"20037508.34\" minx=\"-20037508.34\" "
           "miny=\"-20037508.34\">\n    </boundingbox>\n";
    xml += "    <origin x=\"-20037508.34\" y=\"-20037508.34\">\n    </origin>\n";
  } else {
    std::snprintf(buffer, sizeof buffer,
                  "    <boundingbox maxx=\"%.25f\" maxy=\"%.25f\" minx=\"%.25f\" miny=\"-%.25f\">\n"
                  "    </boundingbox>\n",
                  180.0, 90.0, -180.0, compatible ? 89.999999999999 : 90.0);
    xml += buffer;
    std::snprintf(buffer, sizeof buffer, "    <origin x=\"%.25f\" y=\"%.25f\">\n    </origin>\n",
                  -180.0, -90.0);
    xml += buffer;
  }
  std::snprintf(buffer, sizeof buffer,
                "    <tileformat extension=\"%s\" height=\"%d\" mime-type=\"\" width=\"%d\">\n"
                "    </tileformat>\n",
                extension.c_str(), tileSize, tileSize);
  xml += buffer;
  xml += mercator ? "    <tilesets profile=\"spherical-mercator\">\n"
                  : "    <tilesets profile=\"global-geodetic\">\n";
  // Units per pixel of 512-pixel tiles, whatever tile size the format line names.
  double unitsPerPixel = mercator ? 78271.51695 : (compatible ? 0.351562498046875 : 0.3515625);
  for (int level = 0; level < kTileFolderLevels && level <= tileFolderMaxLevel; ++level) {
    if (level >= tileFolderMinLevel && tileFolderMinLevel >= 0) {
      std::snprintf(buffer, sizeof buffer,
                    "        <tileset href=\"\" order=\"%d\" units-per-pixel=\"%.25f\">\n"
                    "        </tileset>\n",
                    level, unitsPerPixel);
      xml += buffer;
    }
    unitsPerPixel /= 2.0;
  }
  xml += "    </tilesets>\n</tilemap>\n";
  return xml;
}

bool writeTmsXml(const std::string& folder, const std::string& extension, int32_t tileSize,
                 int32_t modeFlags) {
  const std::string given = fileSystemPath(folder);
  if (given.empty()) return false;
  // The document goes into the folder the path really leads to (its links resolved, as the
  // callers' folder checks see it), and is created there without following a link.
  const std::string target = platform::resolveLinks(given);
  struct stat status;
  if (target.empty() || ::stat(target.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return false;
  const std::string xml = formatTmsXml(extension, tileSize, modeFlags, tmsCompatibleMode());
  // Replaced as a whole, so the globe never reads a half-written document; a folder named
  // tms.xml is not replaced.
  return platform::writeFileInFolder(target, "tms.xml", xml.data(), xml.size());
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mapsViewContextKind)
