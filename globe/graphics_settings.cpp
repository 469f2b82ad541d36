// Graphics quality levels and their terrain options.
#include "globe/graphics_settings.h"

#include <algorithm>
#include <cctype>

// Holds the current quality level and derives the terrain engine options from it. setQuality
// stores a new level and then tells the registered listeners, who can fetch matching options
// through terrainOptionsForQuality. detectIntelGraphics picks a level from the display adapter's
// name, which must have been set beforehand.
int32_t graphicsQuality = 0;

namespace TLV {

namespace {
// Built on first use, so listeners can register from constructors of global objects in other
// files.
std::vector<GraphicsSettings::Listener*>& listenerList() {
  static std::vector<GraphicsSettings::Listener*> list;
  return list;
}
}  // namespace

// Keeps the bare pointer and does not check for duplicates: a listener added twice is told twice
// and needs removing twice, before it is destroyed.
void GraphicsSettings::addListener(Listener* listener) { listenerList().push_back(listener); }

void GraphicsSettings::removeListener(Listener* listener) {
  auto& l = listenerList();
  auto it = std::find(l.begin(), l.end(), listener);
  if (it != l.end()) l.erase(it);
}

void GraphicsSettings::setQuality(int32_t level, uint8_t flag) {
  if (level == graphicsQuality) return;
  // Stored before the listeners run, so that they already see the new level.
  graphicsQuality = level;
  // A listener may remove itself while being told; walk a copy.
  std::vector<Listener*> copy = listenerList();
  for (Listener* l : copy) l->graphicsSettingsChanged(flag);
}

const std::vector<GraphicsSettings::Listener*>& GraphicsSettings::listeners() {
  return listenerList();
}

}  // namespace TLV

// Returns a reference to one of two shared objects that later calls write again; a caller needing
// a lasting snapshot must copy it.
geo::TerrainOptions& terrainOptionsForQuality(uint8_t flag) {
  static geo::TerrainOptions rex = [] {
    geo::TerrainOptions o;
    o.driver = "rex";
    return o;
  }();
  static geo::TerrainOptions mp = [] {
    geo::TerrainOptions o;
    o.driver = "mp";
    return o;
  }();
  const int level = graphicsQuality;
  // The two switches every level turns on: blending between levels and compressed normal maps.
  auto baseOn = [](geo::TerrainOptions& o) {
    o.enableBlending = true;
    o.compressNormalMaps = true;
  };
  if (flag == 1) {
    rex.tileSize = 17;
    // Level 1 gets the shorter range factor; the other levels reaching this line use 7.
    rex.minTileRangeFactor = level == 1 ? 4.0f : 7.0f;
    baseOn(rex);
    return rex;
  }
  // Without flag 1, level 2 alone selects "rex", with 65-sample tiles; other levels fall through
  // to "mp" with 17.
  if (level == 2) {
    rex.skirtRatio = 0.0f;
    rex.color = osg::Vec4f(1, 1, 1, 1);
    rex.expirationThreshold = 0;
    rex.progressive = true;
    rex.normalMaps = true;
    rex.normalizeEdges = false;
    rex.morphTerrain = true;
    rex.morphImagery = true;
    rex.mergesPerFrame = 20;
    rex.clusterCulling = false;
    rex.tileSize = 65;
    rex.minTileRangeFactor = 7.0f;
    baseOn(rex);
    return rex;
  }
  mp.tileSize = 17;
  mp.minTileRangeFactor = level == 1 ? 4.0f : 7.0f;
  baseOn(mp);
  return mp;
}

namespace {
std::string& adapterName() {
  static std::string name;
  return name;
}
}  // namespace

std::string primaryDisplayDevice() {
  std::string s = adapterName();
  // The cast matters: tolower is undefined for negative char values, which bytes beyond ASCII can
  // be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void setPrimaryDisplayDevice(const std::string& name) { adapterName() = name; }

void detectIntelGraphics() {
  // Writes the level directly, so listeners are not told. An adapter name not yet set is empty and
  // changes nothing.
  if (primaryDisplayDevice().find("intel") != std::string::npos) graphicsQuality = 1;
}
