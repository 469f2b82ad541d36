// The defaults of a new project and the clearing of the scene objects, waypoints, free objects,
// free texts and previews.
#include "model/project_reset.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/free_objects.h"
#include "model/frame_counts.h"
#include "model/model_hooks.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/change_count.h"
#include "platform/text.h"

// Puts the global project model back to its starting state, in separate steps that callers
// combine. One step writes the default settings, while the others empty the object, waypoint, free
// record and preview tables. The steps share the global pointer tables, so order matters:
// clearProjectScene releases scene objects, whereas resetProjectDefaults and
// clearFreeObjectsAndTexts merely drop some of the same pointers. clearFreeObjectsAndTexts also
// reads the waypoint table, which freeAllWaypoints nulls.
std::u16string databaseDir;

namespace {

// Fills one layer slot but leaves file and cachePath alone; they are empty here because the caller
// has just zeroed the whole block.
void setMapLayer(MapLayerConfig& layer, int32_t kind, const char16_t* name, const char16_t* format,
                 double width, double height, int32_t tileSize) {
  layer.kind = kind;
  platform::u16ToArray(layer.name, name);
  platform::u16ToArray(layer.format, format);
  layer.width = width;
  layer.height = height;
  layer.minLevel = 0;
  // For the 131072-pixel image maps with 512-pixel tiles, the highest level is 256 tiles across,
  // which is 2 to the power of 8.
  layer.maxLevel = 8;
  layer.tileSize = tileSize;
  layer.tmsSource = 1;
  layer.tmsFlags = 1;
}

void setPoolRef(PoolObjectRef& ref, const char16_t* pack, const char16_t* object,
                const char16_t* display, int16_t kind, uint16_t index, uint32_t flags,
                float p0, uint32_t color) {
  // The defaults live outside projectSettings, so the block's memset does not reach them; this
  // assignment clears whatever the earlier reference held in fields not set below.
  ref = PoolObjectRef{};
  platform::u16ToArray(ref.packName, pack);
  platform::u16ToArray(ref.objectName, object);
  platform::u16ToArray(ref.displayName, display);
  ref.itemKind = kind;
  ref.itemIndex = index;
  ref.flags = flags;
  ref.placement[0] = p0;
  ref.placement[1] = 10.0f;
  ref.placement[2] = 60.0f;
  ref.placement[3] = 0.0f;
  ref.scale = 1.0f;
  ref.color = color;
}

// Needs easyAssistMode already restored, because sizeStatic depends on it.
void setFontStyles(ProjectSettings& p) {
  static const char16_t* const kFonts[5] = {u"arial.ttf", u"tahoma.ttf", u"times.ttf",
                                            u"verdana.ttf", u"pala.ttf"};
  for (int i = 0; i < 10; ++i) {
    FontStyle& f = p.fontStyles[i];
    // Styles 5 to 9 get no font file and keep the empty name left by the memset.
    if (i < 5) platform::u16ToArray(f.fontFile, kFonts[i]);
    f.fontColor = 0xFFE0E0E0;
    f.borderColor = 0xFF202020;
    f.reserved168 = 0x80000000;
    f.reserved172[0] = 1;
    f.reserved172[1] = 135;
    f.reserved172[2] = 10;
    f.reserved172[3] = 4;
    f.borderOn = 1;
    f.sizeStatic = p.easyAssistMode == 1 ? 1 : 0;
    // Sizes rise by 20 percent per style: style 0 gets 100, style 4 gets 180 and style 9 gets 280.
    f.fontSize = static_cast<int16_t>(100 + 20 * i);
  }
}

// Gives the simple mode and each route a single stage that starts at point 0. It reads frameRate,
// which must therefore be restored first; a rate of 25 passes 250.0 to framesOf.
void setStageTables(ProjectSettings& p) {
  const uint16_t duration = framesOf(p.frameRate * 10.0);
  EasyAssistStages& e = p.easyAssistStages;
  for (int s = 0; s < kEasyAssistMaxStages; ++s) {
    e.easyStageDuration[s] = duration;
    e.easyStageLineOn[s] = 1;
  }
  e.easyStageCount = 1;
  e.easyStageFirstPoint[0] = 0;
  // The first-point table has one entry more than there are stages, so the inclusive bound stays
  // inside it; the route table below follows the same pattern with 201 entries.
  for (int s = 1; s <= kEasyAssistMaxStages; ++s) e.easyStageFirstPoint[s] = -1;

  RouteStages& r = p.routeStages;
  const std::u16string firstName = stageNameText(1);
  for (int route = 0; route < kRouteCount; ++route) {
    for (int s = 0; s < kMaxRouteStages; ++s) r.stageDuration[route][s] = duration;
    r.stageCount[route] = 1;
    r.stageFirstPoint[route][0] = 0;
    for (int s = 1; s <= kMaxRouteStages; ++s) r.stageFirstPoint[route][s] = -1;
    // Only the first stage is named; the other names stay empty from the memset.
    platform::u16ToArray(r.stageName[route][0], firstName);
  }
}

}  // namespace

void resetProjectDefaults() {
  noteProjectChange();
  modelHooks.dropElevationCache();

  ProjectSettings& p = projectSettings;
  // Both values are saved across the memset because the font styles and stage durations below are
  // derived from them.
  const double keptFrameRate = p.frameRate;
  const uint8_t keptMode = p.easyAssistMode;
  // Each field not assigned below therefore starts at 0, including flatMapMode, cloudKind and the
  // free object and text counts. The block must remain a plain record for this to be valid.
  std::memset(&p, 0, sizeof p);
  p.frameRate = keptFrameRate;
  p.easyAssistMode = keptMode;

  p.version = kResetProjectVersion;
  p.frameWidth = 1920;
  p.frameHeight = 1080;
  p.lineProgressionFlags = 1;
  p.reserved74 = 5000;
  p.lineFadeoffLength = 20;
  p.lightColor = 0xFFFFFFFF;
  p.ambientLightColor = 0xFF646464;
  p.lineProgressionColor = 0xFF808080;
  p.lineStaticWidth = 1;
  p.cameraFollows = 1;
  // -1 means no selection, since 0 would be a valid index into the free object table.
  p.currentFreeObject = -1;
  p.currentFreeText = -1;
  p.dynamicShadowIntensity = 50;
  p.staticShadowIntensity = 50;
  p.reservedD8 = 50;
  p.reserved200[0] = 25;
  p.reserved200[1] = 50;
  p.reserved200[2] = 25;
  setFontStyles(p);
  p.dynamicShadowOn = 1;
  p.reserved964[0] = 1;
  p.reserved964[1] = 1;
  p.reserved964[2] = 4;
  p.particlesOn = 1;
  p.lensFlareOn = 1;
  p.waterWavesOn = 1;
  for (int16_t& t : p.displayToggles) t = 1;
  p.boundariesColor = 0xFFFF0000;
  p.staticShadowOn = 1;
  p.staticShadowAngle = 135;
  p.staticShadowDistance = 20;
  p.waterMirroringOn = 1;
  p.waveHeight = 1000;
  p.waveDirection = 90;
  p.mountainHeight = 100;
  p.cloudHeight = 100;
  p.cloudWindDirection = 75;
  p.cloudWindSpeed = 50;
  p.atmosphereOn = 1;
  p.reservedBe6 = 100;
  p.depthOfFieldStrength = 50;
  p.depthOfFieldFocalLength = 50;
  p.easyAssistLineSize = 1000;
  p.moonAndStarsOn = 1;
  p.altitudeCurve = 1;
  // The minima stay 0 from the memset, so the flat map range runs from 0 to 1 on both axes.
  p.flatMapMaxX = 1.0;
  p.flatMapMaxY = 1.0;
  p.reservedE50 = 80.0;
  p.zoomCorrection = 1000;
  p.ownMapBackgroundColor = 0xFF000000;
  p.textShininess = 2;
  p.objectShininess = 2;
  p.waterReflections = 2;
  p.sunStartYear = 2022;
  p.cameraPreset = 1;
  p.compassPositionX = 15;
  p.compassPositionY = 77;
  p.compassSize = 75;
  p.compassOpacity = 100;
  p.guidePositionX = 85;
  p.guidePositionY = 77;
  p.guideSize = 75;
  p.guideOpacity = 100;
  for (int i = 0; i < 3; ++i) {
    p.extraMapLayerIndex[i] = -1;
    p.extraMapFadeStart[i] = 3484;
    p.extraMapFadeEnd[i] = 1161;
  }
  p.lineCalculation = 1;
  p.cityLightsOn = 1;
  p.cityNamesColor = 0xFF000000;
  // The arrival year, day and minute equal the start values, so a new project has the same sun
  // time at both ends.
  p.sunArrivalMinute = 720;
  p.sunArrivalDay = 181;
  p.global3DObjectSize = 100;
  p.globalImageObjectSize = 100;
  p.globalTextObjectSize = 100;
  p.savedViewLatitude = 50.0;
  p.savedViewLongitude = 10.0;
  p.savedViewDistance = 21576525.0;
  p.routeMarkerSizeEditor = 64;
  p.routeMarkerSizeCamera = 64;
  p.sunStartMinute = 720;
  p.sunStartDay = 181;
  p.reservedF1c = 5000;
  p.reservedF20 = 7000;
  setMapLayer(p.mapLayers[0], 0, u"BlueMarble", u"JPG", 131072, 65536, 512);
  setMapLayer(p.mapLayers[4], 3, u"CBLM", u"PNG", 131072, 65536, 512);
  setMapLayer(p.mapLayers[7], 2, u"LandHeight", u"TIF", 16384, 8192, 257);
  p.reserved3368 = 500;
  p.reserved3370 = 60;
  p.sunArrivalYear = 2022;
  setStageTables(p);

  setPoolRef(defaultStopoverObject, u"system", u"pin2", u"Pin 2", 8, 4, 2, -1.5f, 0xFFFFFF00);
  setPoolRef(defaultHeadObject, u"system", u"747", u"Flugzeug", 3, 1, 0xC402, 0.0f, 0xFF0000FF);

  // Drops the pointer without releasing the object; clearProjectScene has to run earlier if the
  // object is still held.
  legacySceneObjectNode = nullptr;
  modelHooks.forgetRouteObjects();
  // Matches the flatMapMode of 0 left by the memset, keeping the pair in step as setFlatMapMode
  // does.
  rangeCurveFactor = 1.0;
}

void clearProjectScene() {
  noteProjectChange();
  modelHooks.clearViewInteraction();
  // Takes the table entry by reference so that the null lands in the table itself; a second run
  // then finds nothing to release.
  auto release = [](TLV::Object*& entry) {
    if (entry) modelHooks.releaseSceneObject(entry);
    entry = nullptr;
  };
  release(legacySceneObjectNode);
  // Every non-null entry of the route rows is released, not only those whose waypoint exists,
  // so that a stray entry can never outlive the project.
  for (int s = 0; s < kRouteCount; ++s) {
    for (int i = 0; i < kMaxPoints; ++i) {
      release(headObjects[s][i]);
      release(stopoverObjects[s][i]);
      release(stopoverTexts[s][i]);
    }
  }
  for (TLV::Object*& node : freeObjectNodes) release(node);
  for (TLV::Object*& node : freeTextNodes) release(node);
}

// Settings are not touched, so the free object and text counts keep their values until
// resetProjectDefaults zeroes them.
void clearFreeObjectsAndTexts() {
  noteProjectChange();
  legacySceneObjectNode = nullptr;
  for (int s = 0; s < kRouteCount; ++s) {
    for (int i = 0; i < kMaxPoints; ++i) {
      // Entries without a waypoint are skipped, so this must run before freeAllWaypoints;
      // afterwards every row would be passed over and no pointer dropped.
      if (!waypoints[s][i]) continue;
      headObjects[s][i] = nullptr;
      stopoverObjects[s][i] = nullptr;
    }
  }
  std::memset(freeObjects, 0, sizeof freeObjects);
  std::memset(freeTexts, 0, sizeof freeTexts);
}

void freeAllWaypoints() {
  noteProjectChange();
  for (auto& slot : waypoints) {
    for (Waypoint*& point : slot) {
      releaseWaypoint(point);
      // A null entry is how other code, such as clearFreeObjectsAndTexts, recognises that no
      // waypoint exists.
      point = nullptr;
    }
  }
}

void freeAllCameraPointPreviews() {
  for (uint8_t*& preview : cameraPointPreviews) {
    // Previews must come from the malloc family; empty entries need no test because free ignores
    // null. previewCount is left unchanged.
    std::free(preview);
    preview = nullptr;
  }
}

// Joins the folder and file name without adding a separator: "data/" with cloudKind 1 gives
// "data/clouds/clouds_normal.jpg". cloudsOn is not consulted, and after a reset cloudKind 0
// selects the fair image.
void applyWeatherClouds() {
  std::u16string path = databaseDir;
  switch (projectSettings.cloudKind) {
    case 0: path += u"clouds/clouds_fair.jpg"; break;
    case 1: path += u"clouds/clouds_normal.jpg"; break;
    case 2: path += u"clouds/clouds_storm.jpg"; break;
    default: break;
  }
  modelHooks.applyCloudImage(path);
}
