// TMS tile folders with their tile map description.
#include "globe/geo/tile_source_tms.h"

#include <tinyxml.h>

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace geo {

namespace {

// Element names are compared without regard to case: the program's own tile folders are
// described with lower-case names ("tilemap", "srs", ...), other tools write the usual TMS
// capitals ("TileMap", "SRS", ...), and TinyXML itself compares exactly.
bool isNamed(const TiXmlElement* e, const char* name) {
  return e && e->Value() && ::strcasecmp(e->Value(), name) == 0;
}

// The search includes `e` itself, so a caller wanting the next match must pass its sibling.
TiXmlElement* nextNamed(TiXmlElement* e, const char* name) {
  while (e && !isNamed(e, name)) e = e->NextSiblingElement();
  return e;
}

TiXmlElement* childNamed(TiXmlNode* parent, const char* name) {
  return parent ? nextNamed(parent->FirstChildElement(), name) : nullptr;
}

// Starts one element further on; passing `e` itself to nextNamed would return it again and loop
// forever.
TiXmlElement* siblingNamed(TiXmlElement* e, const char* name) {
  return e ? nextNamed(e->NextSiblingElement(), name) : nullptr;
}

// The element's text without the line breaks and indentation around it.
std::string trimmedText(const TiXmlElement* e) {
  const char* text = e->GetText();
  std::string s = text ? text : "";
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const std::size_t last = s.find_last_not_of(" \t\r\n");
  // For " ab " first is 1 and last is 2, giving two characters from position 1.
  return s.substr(first, last - first + 1);
}

}  // namespace

// The tiles are looked for beside the description file, so its folder is kept as their root.
TmsSource::TmsSource(const std::string& tmsXmlPath, const std::string& formatHint,
                     bool googleTiling)
    : TileSource(tmsXmlPath), rowsFromNorth(googleTiling) {
  format = formatHint;
  folder = platform::folderOf(tmsXmlPath);
}

bool TmsSource::open() {
  if (opened) return true;
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str())) {
    errorText = "cannot read tile map " + path;
    reportOnce(errorText);
    return false;
  }
  TiXmlElement* root = childNamed(&doc, "TileMap");
  if (!root) {
    errorText = "no TileMap in " + path;
    reportOnce(errorText);
    return false;
  }
  // The profile is settled in rising precedence: geodetic, then the SRS element, then the profile
  // attribute of TileSets. A name profileFromName rejects leaves the earlier choice standing.
  tileProfile = Profile::Geodetic;
  if (TiXmlElement* srs = childNamed(root, "SRS")) {
    Profile p;
    if (profileFromName(trimmedText(srs), p)) tileProfile = p;
  }
  // The file extension starts as the layer's format and gives way to the one in TileFormat.
  // `format` itself is untouched and remains the decoder's hint.
  extension = format;
  if (TiXmlElement* tf = childNamed(root, "TileFormat")) {
    if (const char* ext = tf->Attribute("extension")) extension = ext;
  }
  // Tile names are built in lower case: an extension of "PNG" looks for "2.png", which matters
  // where file names are case-sensitive.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (TiXmlElement* sets = childNamed(root, "TileSets")) {
    if (const char* prof = sets->Attribute("profile")) {
      Profile p;
      std::string name(prof);
      if (name == "mercator" || name == "global-mercator") tileProfile = Profile::SphericalMercator;
      else if (profileFromName(name, p)) tileProfile = p;
    }
    // Start values that any accepted order replaces; hi still at -1 means none was found, and the
    // levels keep their defaults.
    int lo = INT_MAX, hi = -1;
    for (TiXmlElement* s = childNamed(sets, "TileSet"); s; s = siblingNamed(s, "TileSet")) {
      int order = 0;
      if (s->QueryIntAttribute("order", &order) != TIXML_SUCCESS) continue;
      // Orders outside 0 ... 30 are ignored, not clamped: 3, 0 and 31 give levels 0 to 3.
      if (order < 0 || order > 30) continue;
      lo = std::min(lo, order);
      hi = std::max(hi, order);
    }
    if (hi >= 0) {
      minimumLevel = lo;
      maximumLevel = hi;
    }
  }
  opened = true;
  return true;
}

std::string TmsSource::readTileBytes(const TileKey& key) {
  // With 8 rows at a level, key.y 2 reads row 5 when rows count from the south, and row 2
  // otherwise.
  int row = rowsFromNorth ? key.y : tilesHigh(tileProfile, key.level) - 1 - key.y;
  // Level 3, column 4 and row 5 with extension "png" give <folder>/3/4/5.png.
  std::string file = platform::joinPath(
      platform::joinPath(platform::joinPath(folder, std::to_string(key.level)),
                         std::to_string(key.x)),
      std::to_string(row) + "." + extension);
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened is simply a missing tile, so sparse folders cause no reports. An
  // empty file ends the same way, as readImage treats no bytes as no tile.
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace geo
