// The project settings block: every project-wide setting of a film, with its embedded tables
// (font styles, map layers, line-style slots, stage tables). Its layout is the project file's head.
#pragma once

// Index
//   1. Embedded tables: FontStyle, MapLayerConfig, LineStyleProfile, EasyAssistStages, RouteStages
//   2. ProjectSettings and its layout checks
//   3. The global instance, the modified flag, constants

#include <cstddef>
#include <cstdint>

#include "model/distance_scale.h"
#include "model/pool_object_ref.h"

// ---------------------------------------------------------------------------------------------
// 1. Embedded tables

// A text style shared by every text that names it; also the content of a font-style file.
struct FontStyle {
  char16_t fontFile[80];  // TrueType file name in the system fonts folder
  uint32_t fontColor;
  uint32_t borderColor;
  uint32_t reserved168;    // 0x80000000 in new projects
  int16_t reserved172[4];  // 1, 135, 10, 4 in new projects
  uint8_t borderOn;        // 1 draws an outline backdrop
  uint8_t reserved181;
  int16_t sizeStatic;      // 1 keeps the text at its screen size
  int16_t fontSize;        // percent 1..1000
  uint8_t reserved186[2];
};
static_assert(sizeof(FontStyle) == 188, "FontStyle is a file record");
static_assert(offsetof(FontStyle, fontColor) == 160, "");
static_assert(offsetof(FontStyle, borderColor) == 164, "");
static_assert(offsetof(FontStyle, reserved168) == 168, "");
static_assert(offsetof(FontStyle, reserved172) == 172, "");
static_assert(offsetof(FontStyle, borderOn) == 180, "");
static_assert(offsetof(FontStyle, sizeStatic) == 182, "");
static_assert(offsetof(FontStyle, fontSize) == 184, "");

// One map layer of the globe: 0 base map, 1..3 additional maps, 4 further image layer,
// 7 elevation; 5 and 6 unused in new projects.
struct MapLayerConfig {
  int32_t kind;            // 0 image map, 2 elevation, 3 further image layer
  char16_t name[32];       // map package (folder) name; empty with kind 0 marks an unused slot
  char16_t format[8];      // "JPG", "PNG", "TIF"
  char16_t file[260];      // imported own map
  char16_t cachePath[260]; // tile cache folder of an imported own map
  uint8_t reserved1124[4];
  double width;            // full size in pixels at the highest level
  double height;
  int32_t minLevel;
  int32_t maxLevel;
  int32_t tileSize;
  int16_t tmsSource;       // 1: read as a tile folder through a generated tile-map description
  int16_t tmsFlags;        // bit 0 "google" profile, bit 1 spherical Mercator
};
static_assert(sizeof(MapLayerConfig) == 1160, "MapLayerConfig is a file record");
static_assert(offsetof(MapLayerConfig, name) == 4, "");
static_assert(offsetof(MapLayerConfig, format) == 68, "");
static_assert(offsetof(MapLayerConfig, file) == 84, "");
static_assert(offsetof(MapLayerConfig, cachePath) == 604, "");
static_assert(offsetof(MapLayerConfig, width) == 1128, "");
static_assert(offsetof(MapLayerConfig, height) == 1136, "");
static_assert(offsetof(MapLayerConfig, minLevel) == 1144, "");
static_assert(offsetof(MapLayerConfig, maxLevel) == 1148, "");
static_assert(offsetof(MapLayerConfig, tileSize) == 1152, "");
static_assert(offsetof(MapLayerConfig, tmsSource) == 1156, "");
static_assert(offsetof(MapLayerConfig, tmsFlags) == 1158, "");

// One profile of a line-style slot: the continuous body or one of the two repeated objects.
struct LineStyleProfile {
  int16_t shape;      // body: 0 Flat .. 4 Circle; objects: 0..21
  int16_t texture;    // 0..32
  int16_t shininess;  // 0 Off, 1 Middle, 2 High
  int16_t reserved6;
  int16_t height;     // hundredths of a percent
  int16_t width;      // hundredths of a percent
};
static_assert(sizeof(LineStyleProfile) == 12, "LineStyleProfile is a file record");
static_assert(offsetof(LineStyleProfile, height) == 8, "");
static_assert(offsetof(LineStyleProfile, width) == 10, "");

constexpr int kLineStyleSlots = 50;

// One line-style slot gathered from the parallel arrays of the settings block (not stored as
// such; see readLineStyle / writeLineStyle in model/line_styles.h).
struct LineStyle {
  int16_t editedObject;
  int16_t bodyKind;  // 0 as line, 1 with one object, 2 with two objects
  LineStyleProfile body;
  LineStyleProfile object1;
  LineStyleProfile object2;
  uint32_t color1;
  uint32_t color2;
  int16_t dash;
  int16_t spacing;  // tenths of a percent
  int16_t used;
};

constexpr int kEasyAssistMaxStages = 50;

// The stage list of the simple (one-route) editing mode; it always edits route 0.
struct EasyAssistStages {
  uint16_t easyStageDuration[50];   // frames, 12..60000
  int16_t easyStageCount;           // 1..50
  int16_t easyStageCurrent;
  uint8_t easyStageTransportOn[50];
  uint8_t easyStageTransition[50];
  uint8_t reserved[50];
  uint8_t easyStageLineOn[50];
  uint8_t easyStageAngular[50];
  uint8_t easyStageEase[50];
  uint8_t easyStageLinePreset[50];
  int16_t easyStageFirstPoint[51];  // -1 unused
};
static_assert(sizeof(EasyAssistStages) == 556, "EasyAssistStages is a file record");
static_assert(offsetof(EasyAssistStages, easyStageCount) == 0xc58 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageCurrent) == 0xc5a - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageTransportOn) == 0xc5c - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageTransition) == 0xc8e - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, reserved) == 0xcc0 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageLineOn) == 0xcf2 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageAngular) == 0xd24 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageEase) == 0xd56 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageLinePreset) == 0xd88 - 0xbf4, "");
static_assert(offsetof(EasyAssistStages, easyStageFirstPoint) == 0xdba - 0xbf4, "");

constexpr int kRouteCount = 10;
constexpr int kMaxRouteStages = 200;

// The stage tables of the ten routes, up to 200 stages each.
struct RouteStages {
  uint16_t stageDuration[10][200];     // frames, 12..60000
  int16_t stageCount[10];              // 1..200
  int16_t stageCurrent[10];
  int16_t stageFirstPoint[10][201];    // -1 unused
  char16_t stageName[10][200][32];
};
static_assert(sizeof(RouteStages) == 151936 - 0x3e04, "RouteStages reaches the end of the block");
static_assert(offsetof(RouteStages, stageCount) == 0x4da4 - 0x3e04, "");
static_assert(offsetof(RouteStages, stageCurrent) == 0x4db8 - 0x3e04, "");
static_assert(offsetof(RouteStages, stageFirstPoint) == 0x4dcc - 0x3e04, "");
static_assert(offsetof(RouteStages, stageName) == 0x5d80 - 0x3e04, "");

// ---------------------------------------------------------------------------------------------
// 2. ProjectSettings

// The one record of project-wide settings, written byte for byte as the head of the project file.
// Fields named reservedXXX are kept as read and have no meaning to the program.
struct ProjectSettings {
  int32_t magic;
  int32_t version;
  int32_t reserved08;
  int32_t pixelAspectKind;
  double frameRate;
  int32_t fieldOrder;
  int32_t frameWidth;
  int32_t frameHeight;
  int16_t routeExists[10];
  int16_t reserved38[2];
  int32_t currentPoint[11];  // [10] is the current camera point
  int32_t currentSlot;
  uint8_t lineProgressionFlags;
  uint8_t lineFadeoffOn;
  uint8_t sunTimePage;
  uint8_t reserved6f;
  int32_t reserved70;
  int32_t reserved74;
  int32_t lineFadeoffLength;
  uint32_t lightColor;
  uint32_t ambientLightColor;
  int32_t reserved84;
  uint32_t lineProgressionColor;
  int32_t lineStaticWidth;
  int32_t nextPointId;
  int16_t mainTab;
  int16_t reserved96;
  uint8_t cameraMode;
  uint8_t calmMovement;
  int16_t cameraFollows;
  int16_t routePage;
  int16_t objectsPage;
  int16_t opticalFxPage;
  int16_t stopoverTextSection;
  int16_t stopoverObjectSection;
  int16_t headObjectSection;
  int16_t freeObjectSection;
  int16_t freeTextSection;
  int16_t reservedAc;
  int16_t freeObjectCount;
  int16_t freeTextCount;
  int16_t currentFreeObject;
  int16_t currentFontStyle;
  int16_t currentFreeText;
  int16_t dynamicShadowIntensity;
  int16_t mapBoundaries;
  int16_t staticShadowIntensity;
  int16_t reservedBe;
  // Older-version stretch 0xc0 .. 0x207.
  uint8_t reservedC0[2];
  int16_t legacySceneObjectOn;
  uint8_t reservedC4[20];
  int16_t reservedD8;
  int16_t reservedDa;
  PoolObjectRef legacySceneObject;
  uint8_t reserved1cc[4];
  uint8_t reserved1d0[48];
  int16_t reserved200[3];
  int16_t reserved206;
  FontStyle fontStyles[10];
  // Light, effects, shadows and display switches.
  int32_t dynamicShadowOn;
  uint8_t reserved964[3];
  uint8_t reserved967;
  int16_t particlesOn;
  uint8_t lensFlareOn;
  uint8_t waterWavesOn;
  int16_t displayToggles[4];
  int16_t legacyRouteFrames;
  uint8_t reserved976[6];
  uint32_t boundariesColor;
  int16_t staticShadowOn;
  int16_t staticShadowAngle;
  int16_t staticShadowDistance;
  uint8_t reserved986[554];
  int16_t reservedBb0;
  int16_t waterMirroringOn;
  int16_t waveHeight;
  int16_t waveDirection;
  int16_t mountainHeight;
  int16_t cloudHeight;
  int32_t rollMovementOn;
  double ownMapWest;
  double ownMapNorth;
  double ownMapEast;
  double ownMapSouth;
  int16_t cloudWindDirection;
  int16_t cloudWindSpeed;
  uint8_t atmosphereOn;
  uint8_t ownMapMercator;
  int16_t reservedBe6;
  uint8_t easyAssistCameraPage;
  uint8_t easyAssistCompassPreset;
  uint8_t depthOfFieldOn;
  uint8_t easyAssistGlobePreset;
  int16_t depthOfFieldStrength;
  int16_t depthOfFieldFocalLength;
  int16_t easyAssistTextHeight;
  int16_t reservedBf2;
  EasyAssistStages easyAssistStages;
  int16_t easyAssistLineSize;
  uint8_t easyAssistTextOrientation;
  uint8_t easyAssistStopSeconds;
  int16_t freeTextSubPage;
  uint8_t easyAssistMode;
  uint8_t moonAndStarsOn;
  int16_t altitudeCurve;
  uint8_t reservedE2a[6];
  double flatMapMinX;
  double flatMapMinY;
  double flatMapMaxX;
  double flatMapMaxY;
  double reservedE50;
  int16_t objectsFollowTimeline;
  int16_t zoomCorrection;
  uint32_t ownMapBackgroundColor;
  int16_t flatMapMode;
  int16_t textShininess;
  int16_t objectShininess;
  int16_t waterReflections;
  int16_t sunStartYear;
  int16_t cameraPreset;
  int16_t singleSunTime;
  int16_t cameraPointSection;
  double savedViewRoll;
  int16_t cameraPage;
  int16_t sunTimeZone;
  int16_t previewsOutdated;
  int16_t textsPage;
  int16_t headObjectEffectShown;
  int16_t stopoverTextEffectShown;
  int16_t stopoverObjectEffectShown;
  int16_t freeTextEffectShown;
  int16_t compassRoseMode;
  int16_t compassPositionX;
  int16_t compassPositionY;
  int16_t compassSize;
  int16_t compassOpacity;
  int16_t freeObjectEffectShown;
  int16_t navigationGlobeMode;
  int16_t navigationGlobeMarker;
  int16_t guidePositionX;
  int16_t guidePositionY;
  int16_t guideSize;
  int16_t guideOpacity;
  int32_t previewCount;
  int32_t toolsPage;
  int16_t extraMapLayerIndex[3];
  int16_t extraMapFadeMode[3];
  int16_t extraMapFadeStart[3];
  int16_t extraMapFadeEnd[3];
  int32_t lineCalculation;
  int16_t cityNamesOn;
  uint8_t cityLightsOn;
  uint8_t mountainsOn;
  uint32_t cityNamesColor;
  int16_t sunArrivalMinute;
  int16_t sunArrivalDay;
  int32_t stageEndsOnWaypoints;
  int32_t global3DObjectSize;
  int32_t globalImageObjectSize;
  int32_t globalTextObjectSize;
  double savedViewLatitude;
  double savedViewLongitude;
  double savedViewDistance;
  double savedViewHeading;
  double savedViewPitch;
  int16_t routeMarkerSizeEditor;
  int16_t routeMarkerSizeCamera;
  int16_t freeObjectKindChoice;
  int16_t sunStartMinute;
  int16_t sunStartDay;
  int16_t newWaypointAngular;
  int16_t newWaypointStopover;
  int16_t reservedF16;
  int16_t cloudsOn;
  int16_t cloudKind;
  int16_t reservedF1c;
  int16_t cloudShiftX;
  int16_t reservedF20;
  int16_t cloudShiftY;
  uint8_t reservedF24[4];
  MapLayerConfig mapLayers[8];
  int32_t reserved3368;
  int16_t reserved336c;
  int16_t reserved336e;
  int32_t reserved3370;
  int16_t sunArrivalYear;
  // The 50 line-style slots as parallel arrays (cameraViewOn sits among them).
  int16_t lineStyleEditedObject[50];
  int16_t lineStyleBodyKind[50];
  LineStyleProfile lineStyleBody[50];
  LineStyleProfile lineStyleObject1[50];
  LineStyleProfile lineStyleObject2[50];
  int16_t cameraViewOn;
  uint32_t lineStyleColor1[50];
  uint32_t lineStyleColor2[50];
  int16_t lineStyleDash[50];
  int16_t lineStyleSpacing[50];
  int16_t lineStyleUsed[50];
  RouteStages routeStages;
};

#define TLV_AT(field, offset) \
  static_assert(offsetof(ProjectSettings, field) == (offset), #field " must sit at " #offset)
static_assert(sizeof(ProjectSettings) == 151936, "ProjectSettings is the project file's head");
TLV_AT(magic, 0x0); TLV_AT(version, 0x4); TLV_AT(pixelAspectKind, 0xc); TLV_AT(frameRate, 0x10);
TLV_AT(fieldOrder, 0x18); TLV_AT(frameWidth, 0x1c); TLV_AT(frameHeight, 0x20);
TLV_AT(routeExists, 0x24); TLV_AT(reserved38, 0x38); TLV_AT(currentPoint, 0x3c);
TLV_AT(currentSlot, 0x68); TLV_AT(lineProgressionFlags, 0x6c); TLV_AT(lineFadeoffOn, 0x6d);
TLV_AT(sunTimePage, 0x6e); TLV_AT(reserved74, 0x74); TLV_AT(lineFadeoffLength, 0x78);
TLV_AT(lightColor, 0x7c); TLV_AT(ambientLightColor, 0x80); TLV_AT(lineProgressionColor, 0x88);
TLV_AT(lineStaticWidth, 0x8c); TLV_AT(nextPointId, 0x90); TLV_AT(mainTab, 0x94);
TLV_AT(reserved96, 0x96); TLV_AT(cameraMode, 0x98); TLV_AT(calmMovement, 0x99);
TLV_AT(cameraFollows, 0x9a); TLV_AT(routePage, 0x9c); TLV_AT(objectsPage, 0x9e);
TLV_AT(opticalFxPage, 0xa0); TLV_AT(stopoverTextSection, 0xa2);
TLV_AT(stopoverObjectSection, 0xa4); TLV_AT(headObjectSection, 0xa6);
TLV_AT(freeObjectSection, 0xa8); TLV_AT(freeTextSection, 0xaa); TLV_AT(freeObjectCount, 0xae);
TLV_AT(freeTextCount, 0xb0); TLV_AT(currentFreeObject, 0xb2); TLV_AT(currentFontStyle, 0xb4);
TLV_AT(currentFreeText, 0xb6); TLV_AT(dynamicShadowIntensity, 0xb8);
TLV_AT(mapBoundaries, 0xba); TLV_AT(staticShadowIntensity, 0xbc);
TLV_AT(legacySceneObjectOn, 0xc2); TLV_AT(reservedD8, 0xd8); TLV_AT(legacySceneObject, 0xdc);
TLV_AT(reserved1cc, 0x1cc); TLV_AT(reserved1d0, 0x1d0); TLV_AT(reserved200, 0x200);
TLV_AT(reserved206, 0x206); TLV_AT(fontStyles, 0x208); TLV_AT(dynamicShadowOn, 0x960);
TLV_AT(reserved964, 0x964); TLV_AT(particlesOn, 0x968); TLV_AT(lensFlareOn, 0x96a);
TLV_AT(waterWavesOn, 0x96b); TLV_AT(displayToggles, 0x96c); TLV_AT(legacyRouteFrames, 0x974);
TLV_AT(boundariesColor, 0x97c); TLV_AT(staticShadowOn, 0x980); TLV_AT(staticShadowAngle, 0x982);
TLV_AT(staticShadowDistance, 0x984); TLV_AT(reserved986, 0x986); TLV_AT(reservedBb0, 0xbb0);
TLV_AT(waterMirroringOn, 0xbb2); TLV_AT(waveHeight, 0xbb4); TLV_AT(waveDirection, 0xbb6);
TLV_AT(mountainHeight, 0xbb8); TLV_AT(cloudHeight, 0xbba); TLV_AT(rollMovementOn, 0xbbc);
TLV_AT(ownMapWest, 0xbc0); TLV_AT(ownMapNorth, 0xbc8); TLV_AT(ownMapEast, 0xbd0);
TLV_AT(ownMapSouth, 0xbd8); TLV_AT(cloudWindDirection, 0xbe0); TLV_AT(cloudWindSpeed, 0xbe2);
TLV_AT(atmosphereOn, 0xbe4); TLV_AT(ownMapMercator, 0xbe5); TLV_AT(reservedBe6, 0xbe6);
TLV_AT(easyAssistCameraPage, 0xbe8); TLV_AT(easyAssistCompassPreset, 0xbe9);
TLV_AT(depthOfFieldOn, 0xbea); TLV_AT(easyAssistGlobePreset, 0xbeb);
TLV_AT(depthOfFieldStrength, 0xbec); TLV_AT(depthOfFieldFocalLength, 0xbee);
TLV_AT(easyAssistTextHeight, 0xbf0); TLV_AT(easyAssistStages, 0xbf4);
TLV_AT(easyAssistLineSize, 0xe20); TLV_AT(easyAssistTextOrientation, 0xe22);
TLV_AT(easyAssistStopSeconds, 0xe23); TLV_AT(freeTextSubPage, 0xe24);
TLV_AT(easyAssistMode, 0xe26); TLV_AT(moonAndStarsOn, 0xe27); TLV_AT(altitudeCurve, 0xe28);
TLV_AT(flatMapMinX, 0xe30); TLV_AT(flatMapMinY, 0xe38); TLV_AT(flatMapMaxX, 0xe40);
TLV_AT(flatMapMaxY, 0xe48); TLV_AT(reservedE50, 0xe50); TLV_AT(objectsFollowTimeline, 0xe58);
TLV_AT(zoomCorrection, 0xe5a); TLV_AT(ownMapBackgroundColor, 0xe5c); TLV_AT(flatMapMode, 0xe60);
TLV_AT(textShininess, 0xe62); TLV_AT(objectShininess, 0xe64); TLV_AT(waterReflections, 0xe66);
TLV_AT(sunStartYear, 0xe68); TLV_AT(cameraPreset, 0xe6a); TLV_AT(singleSunTime, 0xe6c);
TLV_AT(cameraPointSection, 0xe6e); TLV_AT(savedViewRoll, 0xe70); TLV_AT(cameraPage, 0xe78);
TLV_AT(sunTimeZone, 0xe7a); TLV_AT(previewsOutdated, 0xe7c); TLV_AT(textsPage, 0xe7e);
TLV_AT(headObjectEffectShown, 0xe80); TLV_AT(stopoverTextEffectShown, 0xe82);
TLV_AT(stopoverObjectEffectShown, 0xe84); TLV_AT(freeTextEffectShown, 0xe86);
TLV_AT(compassRoseMode, 0xe88); TLV_AT(compassPositionX, 0xe8a); TLV_AT(compassPositionY, 0xe8c);
TLV_AT(compassSize, 0xe8e); TLV_AT(compassOpacity, 0xe90); TLV_AT(freeObjectEffectShown, 0xe92);
TLV_AT(navigationGlobeMode, 0xe94); TLV_AT(navigationGlobeMarker, 0xe96);
TLV_AT(guidePositionX, 0xe98); TLV_AT(guidePositionY, 0xe9a); TLV_AT(guideSize, 0xe9c);
TLV_AT(guideOpacity, 0xe9e); TLV_AT(previewCount, 0xea0); TLV_AT(toolsPage, 0xea4);
TLV_AT(extraMapLayerIndex, 0xea8); TLV_AT(extraMapFadeMode, 0xeae);
TLV_AT(extraMapFadeStart, 0xeb4); TLV_AT(extraMapFadeEnd, 0xeba); TLV_AT(lineCalculation, 0xec0);
TLV_AT(cityNamesOn, 0xec4); TLV_AT(cityLightsOn, 0xec6); TLV_AT(mountainsOn, 0xec7);
TLV_AT(cityNamesColor, 0xec8); TLV_AT(sunArrivalMinute, 0xecc); TLV_AT(sunArrivalDay, 0xece);
TLV_AT(stageEndsOnWaypoints, 0xed0); TLV_AT(global3DObjectSize, 0xed4);
TLV_AT(globalImageObjectSize, 0xed8); TLV_AT(globalTextObjectSize, 0xedc);
TLV_AT(savedViewLatitude, 0xee0); TLV_AT(savedViewLongitude, 0xee8);
TLV_AT(savedViewDistance, 0xef0); TLV_AT(savedViewHeading, 0xef8); TLV_AT(savedViewPitch, 0xf00);
TLV_AT(routeMarkerSizeEditor, 0xf08); TLV_AT(routeMarkerSizeCamera, 0xf0a);
TLV_AT(freeObjectKindChoice, 0xf0c); TLV_AT(sunStartMinute, 0xf0e); TLV_AT(sunStartDay, 0xf10);
TLV_AT(newWaypointAngular, 0xf12); TLV_AT(newWaypointStopover, 0xf14); TLV_AT(cloudsOn, 0xf18);
TLV_AT(cloudKind, 0xf1a); TLV_AT(reservedF1c, 0xf1c); TLV_AT(cloudShiftX, 0xf1e);
TLV_AT(reservedF20, 0xf20); TLV_AT(cloudShiftY, 0xf22); TLV_AT(reservedF24, 0xf24);
TLV_AT(mapLayers, 0xf28); TLV_AT(reserved3368, 0x3368); TLV_AT(reserved336c, 0x336c);
TLV_AT(reserved3370, 0x3370); TLV_AT(sunArrivalYear, 0x3374);
TLV_AT(lineStyleEditedObject, 0x3376); TLV_AT(lineStyleBodyKind, 0x33da);
TLV_AT(lineStyleBody, 0x343e); TLV_AT(lineStyleObject1, 0x3696); TLV_AT(lineStyleObject2, 0x38ee);
TLV_AT(cameraViewOn, 0x3b46); TLV_AT(lineStyleColor1, 0x3b48); TLV_AT(lineStyleColor2, 0x3c10);
TLV_AT(lineStyleDash, 0x3cd8); TLV_AT(lineStyleSpacing, 0x3d3c); TLV_AT(lineStyleUsed, 0x3da0);
TLV_AT(routeStages, 0x3e04);
#undef TLV_AT

// ---------------------------------------------------------------------------------------------
// 3. Globals and constants

// The project's settings; lives for the whole run, main thread only.
extern ProjectSettings projectSettings;

// 1 while the project has changes not yet saved; set by every recorded edit, cleared by a save
// and by a normal load.
extern int32_t projectModified;

// Switches between the globe (0) and the flat map (1), keeping the view's distance scale
// (rangeCurveFactor) in step with the mode.
void setFlatMapMode(int16_t mode);

// "KZX5" and the older "Tlv5" as little-endian int32 values.
constexpr int32_t kProjectMagic = 0x4B5A5835;
constexpr int32_t kOldProjectMagic = 0x546C7635;
// The version every save writes, and the value of a fresh reset.
constexpr int32_t kProjectVersion = 2816;
constexpr int32_t kResetProjectVersion = 1792;
