// TMS tile folders with their tile map description.
#include "globe/geo/tile_source_tms.h"

#include <tinyxml.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace geo {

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
  TiXmlElement* root = doc.FirstChildElement("TileMap");
  if (!root) {
    errorText = "no TileMap in " + path;
    reportOnce(errorText);
    return false;
  }
  tileProfile = Profile::Geodetic;
  if (TiXmlElement* srs = root->FirstChildElement("SRS")) {
    Profile p;
    if (srs->GetText() && profileFromName(srs->GetText(), p)) tileProfile = p;
  }
  extension = format;
  if (TiXmlElement* tf = root->FirstChildElement("TileFormat")) {
    if (const char* ext = tf->Attribute("extension")) extension = ext;
  }
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (TiXmlElement* sets = root->FirstChildElement("TileSets")) {
    if (const char* prof = sets->Attribute("profile")) {
      Profile p;
      std::string name(prof);
      if (name == "mercator" || name == "global-mercator") tileProfile = Profile::SphericalMercator;
      else if (profileFromName(name, p)) tileProfile = p;
    }
    int lo = INT_MAX, hi = -1;
    for (TiXmlElement* s = sets->FirstChildElement("TileSet"); s;
         s = s->NextSiblingElement("TileSet")) {
      int order = 0;
      if (s->QueryIntAttribute("order", &order) != TIXML_SUCCESS) continue;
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
  int row = rowsFromNorth ? key.y : tilesHigh(tileProfile, key.level) - 1 - key.y;
  std::string file = platform::joinPath(
      platform::joinPath(platform::joinPath(folder, std::to_string(key.level)),
                         std::to_string(key.x)),
      std::to_string(row) + "." + extension);
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace geo
