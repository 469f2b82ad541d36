// Map layers of the globe from the project's map records.
#include "globe/map_layers.h"

#include "globe/terrain_shading.h"

#include <cstring>
#include <fstream>
#include <iostream>

#include "edition/edition.h"
#include "globe/earth.h"
#include "globe/geo/tile_source_mbtiles.h"
#include "globe/geo/tile_source_tms.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"
#include "maps/map_descriptions.h"
#include "maps/map_folders.h"
#include "model/change_count.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

uint8_t mainLoopRunning = 0;
osg::ref_ptr<geo::Layer> baseMapLayer;
osg::ref_ptr<geo::Layer> overlayLayers[3];
osg::ref_ptr<geo::Layer> cityLayer;
osg::ref_ptr<geo::Layer> elevationLayer;
osg::ref_ptr<geo::ColorFilter> flatMapBlackFilter;
osg::ref_ptr<geo::ColorFilter> flatMapTintFilter;
int16_t appliedBoundariesMode = 0;
int16_t appliedCityNamesOn = 0;
uint8_t appliedCityLightsOn = 0;
MapLayerConfig appliedBaseMap{};
MapLayerConfig appliedMapLayers[6]{};

namespace {

// Slots that nothing fills; released with the others.
osg::ref_ptr<geo::Layer> spareLayers[4];

std::u16string text(const char16_t* s, size_t cap) {
  size_t n = 0;
  while (n < cap && s[n]) ++n;
  return std::u16string(s, n);
}

template <size_t N>
void setText(char16_t (&dst)[N], const std::u16string& s) {
  size_t n = std::min(s.size(), N - 1);
  std::memcpy(dst, s.data(), n * sizeof(char16_t));
  std::fill(dst + n, dst + N, u'\0');
}

bool equalNoCase(const char16_t* a, const char16_t* b, size_t cap) {
  for (size_t i = 0; i < cap; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
    if (!x) return true;
  }
  return true;
}

bool sameShape(const MapLayerConfig& a, const MapLayerConfig& b) {
  return a.kind == b.kind && equalNoCase(a.name, b.name, 32) &&
         equalNoCase(a.format, b.format, 8) && a.width == b.width && a.height == b.height &&
         a.minLevel == b.minLevel && a.maxLevel == b.maxLevel && a.tileSize == b.tileSize &&
         a.tmsFlags == b.tmsFlags;
}

bool sameRecord(const MapLayerConfig& a, const MapLayerConfig& b) {
  return sameShape(a, b) && equalNoCase(a.file, b.file, 260) &&
         equalNoCase(a.cachePath, b.cachePath, 260);
}

std::string utf8(const char16_t* s, size_t cap) { return platform::utf16ToUtf8(text(s, cap)); }

std::string withSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

bool readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A database without a "profile" row is read in the profile the layer's Mercator flag (mode
// bit value 2) names: Mercator own maps are stored that way.
osg::ref_ptr<geo::Layer> mbtilesLayer(geo::Layer::Kind kind, const std::string& name,
                                      const std::string& path, const std::string& format,
                                      int modeFlags = 1) {
  const geo::Profile profile =
      (modeFlags & 2) != 0 ? geo::Profile::SphericalMercator : geo::Profile::Geodetic;
  return new geo::Layer(kind, name, new geo::MbTilesSource(path, lower(format), profile));
}

osg::ref_ptr<geo::Layer> tmsLayer(const std::string& name, const std::string& folder,
                                  const std::string& format, int mode) {
  return new geo::Layer(geo::Layer::Kind::Image, name,
                        new geo::TmsSource(withSeparator(folder) + "tms.xml", lower(format),
                                           (mode & 1) != 0));
}

void fixedRecord(MapLayerConfig& r, int32_t kind, const char16_t* name, const char16_t* format,
                 double w, double h, int32_t maxLevel, int32_t tileSize) {
  r.kind = kind;
  setText(r.name, name);
  setText(r.format, format);
  r.width = w;
  r.height = h;
  r.minLevel = 0;
  r.maxLevel = maxLevel;
  r.tileSize = tileSize;
  r.tmsSource = 1;
  r.tmsFlags = 1;
}

}  // namespace

std::string elevationPackageName() {
  return platform::utf16ToUtf8(currentEdition().elevationDataSet);
}

void rememberAppliedMapSettings() {
  appliedBoundariesMode = projectSettings.mapBoundaries;
  appliedCityNamesOn = projectSettings.cityNamesOn;
  appliedCityLightsOn = projectSettings.cityLightsOn;
  appliedBaseMap = projectSettings.mapLayers[0];
  for (int i = 0; i < 6; ++i) appliedMapLayers[i] = projectSettings.mapLayers[i + 1];
}

int mapConfigChanged() {
  const ProjectSettings& p = projectSettings;
  if (p.mapBoundaries != appliedBoundariesMode || p.cityNamesOn != appliedCityNamesOn ||
      p.cityLightsOn != appliedCityLightsOn)
    return -1;
  if (!sameShape(p.mapLayers[0], appliedBaseMap)) return -1;
  for (int i = 0; i < 6; ++i)
    if (!sameRecord(p.mapLayers[i + 1], appliedMapLayers[i])) return -1;
  return 0;
}

void detachMapLayers() {
  mainLoopRunning = 0;
  geo::Map* map = globeScene && globeScene->mapNode.valid() ? globeScene->mapNode->getMap() : nullptr;
  auto release = [&](osg::ref_ptr<geo::Layer>& l) {
    if (!l.valid()) return;
    if (map) map->removeLayer(l.get());
    l = nullptr;
  };
  release(baseMapLayer);
  for (auto& l : overlayLayers) release(l);
  release(cityLayer);
  release(elevationLayer);
  for (auto& l : spareLayers) release(l);
  if (globeScene && globeScene->mainView.valid()) {
    globeScene->mainView->getCamera()->setFinalDrawCallback(nullptr);
    if (globeScene->captureView.valid())
      globeScene->captureView->getCamera()->setFinalDrawCallback(nullptr);
  }
}

namespace {

// The map records as a rebuild found them: the rebuild repairs and completes them (an old base
// map name, a moved own-map folder, the fixed data records, the overlay indices), and what it
// changes is saved with the project, so a change marks the project modified when it is done.
struct MapRecordsWatch {
  ProjectSettings& p;
  MapLayerConfig layers[8];
  int16_t overlayIndices[3];
  explicit MapRecordsWatch(ProjectSettings& settings) : p(settings) {
    std::memcpy(layers, p.mapLayers, sizeof layers);
    std::memcpy(overlayIndices, p.extraMapLayerIndex, sizeof overlayIndices);
  }
  ~MapRecordsWatch() {
    // The city-lights and relief records describe the installed data sets and are written
    // afresh from the installation at every rebuild (a smaller relief set installed renames
    // the relief record of every project): only a record that was missing is a repair.
    for (int i : {4, 7})
      if (layers[i].name[0]) layers[i] = p.mapLayers[i];
    if (std::memcmp(layers, p.mapLayers, sizeof layers) == 0 &&
        std::memcmp(overlayIndices, p.extraMapLayerIndex, sizeof overlayIndices) == 0)
      return;
    projectModified = 1;
    noteProjectChange();
  }
};
static_assert(sizeof(MapRecordsWatch::layers) == sizeof(ProjectSettings::mapLayers), "");
static_assert(sizeof(MapRecordsWatch::overlayIndices) == sizeof(ProjectSettings::extraMapLayerIndex), "");

}  // namespace

void rebuildMapLayers() {
  if (!globeScene) return;
  TLV::Earth& e = *globeScene;
  ProjectSettings& p = projectSettings;
  const MapRecordsWatch watch(p);
  double lat = 0, lon = 0, d = 500, h = 0, pitch = 0, roll = 0;
  getViewpoint(lat, lon, d, h, pitch, roll);
  if (d < 500) d = 500;

  e.boundariesLayerUniform->set(16);
  e.cityNamesLayerUniform->set(16);
  e.cityLightsLayerUniform->set(16);

  bool flat = p.flatMapMode != 0;
  if (!flat && p.waterReflections == 1) {
    setWaterShininess(100.0f);
    setWaterSpecular(1, 1, 1);
    setOceanSpecularStrength(0.5f);
  } else if (!flat && p.waterReflections == 2) {
    setWaterShininess(50.0f);
    setWaterSpecular(1, 1, 1);
    setOceanSpecularStrength(1.0f);
  } else if (flat || p.waterReflections == 0) {
    setWaterShininess(100.0f);
    setWaterSpecular(0, 0, 0);
    setOceanSpecularStrength(0.0f);
  }

  for (auto& i : p.extraMapLayerIndex) i = -1;
  int n = 0;

  // Base map.
  MapLayerConfig& base = p.mapLayers[0];
  // The name becomes part of a path: only a plain folder name is looked up.
  if (base.name[0] && platform::isSafeChildName(text(base.name, 32))) {
    if (text(base.name, 32) == u"BlueMarble_2018") setText(base.name, u"BlueMarble");
    std::string name = utf8(base.name, 32);
    std::string folder = mapPackageFolder(name);
    if (!folder.empty()) {
      folder = withSeparator(folder);
      std::string format = utf8(base.format, 8);
      if (base.tmsSource == 1) {
        baseMapLayer = mbtilesLayer(geo::Layer::Kind::Image, name,
                                    folder + name + "/" + name + ".mbtiles", format,
                                    base.tmsFlags);
      } else {
        std::string tiles = folder + name;
        scanTileFolderLevels(tiles);
        writeTmsXml(tiles, format, 512, base.tmsFlags);
        baseMapLayer = tmsLayer(name, tiles, format, base.tmsFlags);
      }
      if (p.flatMapMode == 1) {
        flatMapBlackFilter = new geo::ColorFilter;
        flatMapTintFilter = new geo::ColorFilter;
        flatMapBlackFilter->offset.set(-1, -1, -1);
        uint32_t c = p.ownMapBackgroundColor;
        flatMapTintFilter->offset.set(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f,
                                      (c & 0xFF) / 255.0f);
        baseMapLayer->addColorFilter(flatMapBlackFilter.get());
        baseMapLayer->addColorFilter(flatMapTintFilter.get());
      } else {
        flatMapBlackFilter = nullptr;
        flatMapTintFilter = nullptr;
      }
      addMapLayer(baseMapLayer.get());
      n = 1;
    }
  }

  // Additional maps: the user's own maps, found again by name when their folder moved.
  for (int i = 1; i <= 3; ++i) {
    MapLayerConfig& r = p.mapLayers[i];
    if (!r.name[0]) continue;
    std::string name = utf8(r.name, 32);
    std::string format = utf8(r.format, 8);
    auto repairCachePath = [&]() {
      std::u16string repaired = ownMapCachePath(text(r.name, 32));
      if (repaired.empty() || !isKnownOwnMapCachePath(text(r.name, 32), repaired))
        return false;
      setText(r.cachePath, repaired);
      return true;
    };
    // The record's name and folder come from the project file: the map is read (and its tms.xml
    // written) only where the program itself keeps own maps. A record naming another place is
    // refused and gets no layer; the project keeps the record as it was.
    if (!isKnownOwnMapCachePath(text(r.name, 32), text(r.cachePath, 260)) &&
        !repairCachePath()) {
      std::cerr << "The own map \"" << name << "\" of the project is not in an own-map folder; "
                << "it is not shown." << std::endl;
      continue;
    }
    osg::ref_ptr<geo::Layer> layer;
    if (r.tmsSource == 1) {
      std::string path = withSeparator(utf8(r.cachePath, 260)) + name + "/" + name + ".mbtiles";
      if (!readable(path) && repairCachePath())
        path = withSeparator(utf8(r.cachePath, 260)) + name + "/" + name + ".mbtiles";
      layer = mbtilesLayer(geo::Layer::Kind::Image, name, path, format, r.tmsFlags);
    } else {
      std::string folder = withSeparator(utf8(r.cachePath, 260)) + name;
      scanTileFolderLevels(folder);
      writeTmsXml(folder, format, r.tileSize, r.tmsFlags);
      if (!readable(withSeparator(folder) + "tms.xml") && repairCachePath()) {
        folder = withSeparator(utf8(r.cachePath, 260)) + name;
        scanTileFolderLevels(folder);
        writeTmsXml(folder, format, r.tileSize, r.tmsFlags);
      }
      layer = tmsLayer(name, folder, format, r.tmsFlags);
    }
    overlayLayers[i - 1] = layer;
    addMapLayer(layer.get());
    for (auto& idx : p.extraMapLayerIndex) {
      if (idx == -1) {
        idx = static_cast<int16_t>(n);
        break;
      }
    }
    ++n;
  }

  if (p.mapBoundaries != 0) e.boundariesLayerUniform->set(n);
  // The overlays' colours and the boundaries mode go with the layer, so a rebuilt map shows
  // its borders in the project's colour at once.
  terrain_shading::applyOverlayColours(e, p.boundariesColor, p.mapBoundaries, p.cityNamesColor);
  if (p.cityNamesOn != 0) e.cityNamesLayerUniform->set(n);
  if (p.cityLightsOn != 0) e.cityLightsLayerUniform->set(n);

  // City, boundary and light data: handed to the terrain shaders, not drawn as a map.
  fixedRecord(p.mapLayers[4], 3, u"CBLM", u"PNG", 262144.0, 131072.0, 8, 512);
  std::string cblm = mapPackageFolder("CBLM");
  if (!cblm.empty()) {
    cityLayer = mbtilesLayer(geo::Layer::Kind::Image, "CBLM",
                             withSeparator(cblm) + "CBLM/CBLM.mbtiles", "png");
    cityLayer->sharedTextureUniform = "textureCitiesBoundariesLightsLayer";
    cityLayer->sharedMatrixUniform = "cblmMat";
    addMapLayer(cityLayer.get());
  }

  // Terrain heights.
  if (p.mountainsOn == 1) {
    std::string name = elevationPackageName();
    int maxLevel = currentEdition().elevationLevel;
    std::string folder = mapPackageFolder(name);
    if (folder.empty() && name == "LandHeight10") {
      // An installation with only the smaller data set still shows relief.
      name = "LandHeight";
      maxLevel = 7;
      folder = mapPackageFolder(name);
    }
    fixedRecord(p.mapLayers[7], 2, platform::utf8ToUtf16(name).c_str(), u"TIF",
                maxLevel == 10 ? 524288.0 : 65536.0, maxLevel == 10 ? 262144.0 : 32768.0,
                maxLevel, 257);
    if (!folder.empty()) {
      elevationLayer = mbtilesLayer(geo::Layer::Kind::Elevation, name,
                                    withSeparator(folder) + name + "/" + name + ".mbtiles", "tif");
      addMapLayer(elevationLayer.get());
    }
  }

  e.setMap(e.mapNodeOptions, false);
  mainLoopRunning = 1;
  setViewpointClamped(lat, lon, d, h, pitch, roll, true);
}
