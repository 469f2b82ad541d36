// The rotary knobs' value-changed handlers: the table of the knobs that only store one value,
// their common steps, and the lookup from a knob's id to its handler.
#include "mainwindow/knobs/knob_handlers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "catalogues/object_page_panel.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "gui/control_drawing.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"

namespace {

using H = KnobHolder;
using W = KnobWidth;
using F = KnobFormat;
using X = KnobExtra;

constexpr int32_t of(std::size_t offset) { return static_cast<int32_t>(offset); }
#define FO(field) of(offsetof(FreeObject, field))
#define FT(field) of(offsetof(FreeText, field))
#define WP(field) of(offsetof(Waypoint, field))
#define PS(field) of(offsetof(ProjectSettings, field))

// The knobs of the five effect groups: nine per holder, at the holder's base.
struct EffectField {
  const char* field;
  int32_t knobOffset, labelOffset, minimum, maximum;
  F format;
  // Byte offsets of the field in the free object, free text, and the waypoint's stopover
  // object, stopover text and head object words.
  int32_t offsets[5];
  int32_t undo[5];
};
constexpr EffectField kEffectFields[9] = {
    {"RotateXSpeed", 2, 3, -200, 200, F::percent, {874, 492, 2200, 2212, 2224},
     {undo::FreeObjectRotateXSpeed, undo::FreeTextRotateXSpeed, undo::StopObjectRotateXSpeed,
      undo::StopTextRotateXSpeed, undo::HeadObjectRotateXSpeed}},
    {"RotateYSpeed", 8, 6, -200, 200, F::percent, {878, 496, 2204, 2216, 2228},
     {undo::FreeObjectRotateYSpeed, undo::FreeTextRotateYSpeed, undo::StopObjectRotateYSpeed,
      undo::StopTextRotateYSpeed, undo::HeadObjectRotateYSpeed}},
    {"RotateZSpeed", 10, 9, -200, 200, F::percent, {882, 500, 2208, 2220, 2232},
     {undo::FreeObjectRotateZSpeed, undo::FreeTextRotateZSpeed, undo::StopObjectRotateZSpeed,
      undo::StopTextRotateZSpeed, undo::HeadObjectRotateZSpeed}},
    {"BounceSpeed", 21, 22, -200, 200, F::percent, {886, 504, 2256, 2276, 2236},
     {undo::FreeObjectBounceSpeed, undo::FreeTextBounceSpeed, undo::StopObjectBounceSpeed,
      undo::StopTextBounceSpeed, undo::HeadObjectBounceSpeed}},
    {"BounceHeight", 24, 24, 0, 10000, F::hundredths, {888, 506, 2258, 2278, 2238},
     {undo::FreeObjectBounceHeight, undo::FreeTextBounceHeight, undo::StopObjectBounceHeight,
      undo::StopTextBounceHeight, undo::HeadObjectBounceHeight}},
    {"ScaleSpeed", 31, 32, -200, 200, F::percent, {892, 510, 2262, 2282, 2242},
     {undo::FreeObjectScaleSpeed, undo::FreeTextScaleSpeed, undo::StopObjectScaleSpeed,
      undo::StopTextScaleSpeed, undo::HeadObjectScaleSpeed}},
    {"ScaleRange", 34, 34, 0, 200, F::percent, {894, 512, 2264, 2284, 2244},
     {undo::FreeObjectScaleRange, undo::FreeTextScaleRange, undo::StopObjectScaleRange,
      undo::StopTextScaleRange, undo::HeadObjectScaleRange}},
    {"MoveAroundSpeed", 41, 42, -200, 200, F::percent, {900, 518, 2270, 2290, 2250},
     {undo::FreeObjectOrbitSpeed, undo::FreeTextOrbitSpeed, undo::StopObjectOrbitSpeed,
      undo::StopTextOrbitSpeed, undo::HeadObjectOrbitSpeed}},
    {"MoveAroundDistance", 44, 44, 0, 10000, F::hundredths, {902, 520, 2272, 2292, 2252},
     {undo::FreeObjectOrbitDistance, undo::FreeTextOrbitDistance, undo::StopObjectOrbitDistance,
      undo::StopTextOrbitDistance, undo::HeadObjectOrbitDistance}},
};
struct EffectHolder {
  const char* prefix;
  int32_t base;
  H holder;
};
constexpr EffectHolder kEffectHolders[5] = {
    {"setFreeObject", ctl::FreeObjectEffectCombo, H::freeObject},
    {"setFreeText", ctl::FreeTextEffectCombo, H::freeText},
    {"setStopoverObject", ctl::StopObjectEffectCombo, H::waypoint},
    {"setStopoverText", ctl::StopTextEffectCombo, H::waypoint},
    {"setHeadObject", ctl::HeadObjectEffectCombo, H::waypoint},
};

// Every plain knob but the effect groups, in the order of the panel's pages.
const PatternKnob kPlainKnobs[] = {
    // Free object.
    {"setFreeObjectSize", ctl::FreeObjectSizeKnob, 1, 1000, 10, ctl::FreeObjectSizeValueLabel,
     undo::FreeObjectSize, H::freeObject, FO(size), W::int16, F::percent, true, X::nextObjectSize},
    {"setFreeObjectAltitude", ctl::FreeObjectAltitudeKnob, 0, 10000, 0,
     ctl::FreeObjectAltitudeValueLabel, undo::FreeObjectAltitude, H::freeObject, FO(altitude),
     W::float64, F::hundredths, true, X::none},
    {"setFreeObjectRotationX", ctl::FreeObjectRotationXKnob, -180, 180, 0,
     ctl::FreeObjectRotationXValueLabel, undo::FreeObjectRotationX, H::freeObject, FO(rotX),
     W::float64, F::degrees, true, X::none},
    {"setFreeObjectRotationY", ctl::FreeObjectRotationYKnob, -180, 180, 0,
     ctl::FreeObjectRotationYValueLabel, undo::FreeObjectRotationY, H::freeObject, FO(rotY),
     W::float64, F::degrees, true, X::none},
    {"setFreeObjectRotationZ", ctl::FreeObjectRotationZKnob, -180, 180, 0,
     ctl::FreeObjectRotationZValueLabel, undo::FreeObjectRotationZ, H::freeObject, FO(rotZ),
     W::float64, F::degrees, true, X::none},
    {"setFreeObjectFadeInTime", ctl::FreeObjectFadeInTimeKnob, 0, 300, 30,
     ctl::FreeObjectFadeInTimeValueLabel, undo::FreeObjectFadeInTime, H::freeObject, FO(fadeInTime),
     W::uint16, F::timecode, false, X::none},
    {"setFreeObjectFadeOutTime", ctl::FreeObjectFadeOutTimeKnob, 0, 300, 30,
     ctl::FreeObjectFadeOutTimeValueLabel, undo::FreeObjectFadeOutTime, H::freeObject,
     FO(fadeOutTime), W::uint16, F::timecode, false, X::none},
    {"setFreeObjectStopTime", ctl::FreeObjectStopTimeKnob, 0, 300, 50,
     ctl::FreeObjectStopTimeValueLabel, undo::FreeObjectStopTime, H::freeObject, FO(stopTime),
     W::uint16, F::timecode, false, X::none},
    // Free text.
    {"setFreeTextAltitude", ctl::FreeTextAltitudeKnob, 0, 10000, 0, ctl::FreeTextAltitudeValueLabel,
     undo::FreeTextAltitude, H::freeText, FT(altitude), W::float64, F::hundredths, true, X::none},
    {"setFreeTextRotationX", ctl::FreeTextRotationXKnob, -180, 180, 0,
     ctl::FreeTextRotationXValueLabel, undo::FreeTextRotationX, H::freeText, FT(rotX), W::float64,
     F::degrees, true, X::none},
    {"setFreeTextRotationY", ctl::FreeTextRotationYKnob, -180, 180, 0,
     ctl::FreeTextRotationYValueLabel, undo::FreeTextRotationY, H::freeText, FT(rotY), W::float64,
     F::degrees, true, X::none},
    {"setFreeTextRotationZ", ctl::FreeTextRotationZKnob, -180, 180, 0,
     ctl::FreeTextRotationZValueLabel, undo::FreeTextRotationZ, H::freeText, FT(rotZ), W::float64,
     F::degrees, true, X::none},
    {"setFreeTextFadeInTime", ctl::FreeTextFadeInTimeKnob, 0, 300, 30,
     ctl::FreeTextFadeInTimeValueLabel, undo::FreeTextFadeInTime, H::freeText, FT(fadeInTime),
     W::uint16, F::timecode, false, X::none},
    {"setFreeTextFadeOutTime", ctl::FreeTextFadeOutTimeKnob, 0, 300, 30,
     ctl::FreeTextFadeOutTimeValueLabel, undo::FreeTextFadeOutTime, H::freeText, FT(fadeOutTime),
     W::uint16, F::timecode, false, X::none},
    {"setFreeTextStopTime", ctl::FreeTextStopTimeKnob, 0, 300, 50, ctl::FreeTextStopTimeValueLabel,
     undo::FreeTextStopTime, H::freeText, FT(stopTime), W::uint16, F::timecode, false, X::none},
    // Stopover object of the current waypoint.
    {"setStopoverObjectSize", ctl::StopObjectSizeKnob, 1, 1000, 10, ctl::StopObjectSizeValueLabel,
     undo::StopObjectSize, H::waypoint, WP(stopoverObjectSize), W::int16, F::percent, true,
     X::nextObjectSize},
    {"setStopoverObjectRotation", ctl::StopObjectRotationAroundPointKnob, 0, 359, 0,
     ctl::StopObjectRotationAroundPointValueLabel, undo::StopObjectRotationAroundPoint, H::waypoint,
     WP(stopoverObjectOrbit), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectDistance", ctl::StopObjectDistanceKnob, 0, 10000, 0,
     ctl::StopObjectDistanceValueLabel, undo::StopObjectDistance, H::waypoint,
     WP(stopoverObjectDistance), W::float64, F::hundredths, true, X::none},
    {"setStopoverObjectAltitude", ctl::StopObjectAltitudeKnob, 0, 10000, 0,
     ctl::StopObjectAltitudeValueLabel, undo::StopObjectAltitude, H::waypoint,
     WP(stopoverObjectAltitude), W::float64, F::hundredths, true, X::none},
    {"setStopoverObjectRotationX", ctl::StopObjectRotationXKnob, -180, 180, 0,
     ctl::StopObjectRotationXValueLabel, undo::StopObjectRotationX, H::waypoint,
     WP(stopoverObjectRotX), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectRotationY", ctl::StopObjectRotationYKnob, -180, 180, 0,
     ctl::StopObjectRotationYValueLabel, undo::StopObjectRotationY, H::waypoint,
     WP(stopoverObjectRotY), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectRotationZ", ctl::StopObjectRotationZKnob, -180, 180, 0,
     ctl::StopObjectRotationZValueLabel, undo::StopObjectRotationZ, H::waypoint,
     WP(stopoverObjectRotZ), W::float64, F::degrees, true, X::none},
    {"setStopoverObjectFadeInTime", ctl::StopObjectFadeInTimeKnob, 0, 300, 30,
     ctl::StopObjectFadeInTimeValueLabel, undo::StopObjectFadeInTime, H::waypoint,
     WP(stopoverFadeInTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverObjectFadeOutTime", ctl::StopObjectFadeOutTimeKnob, 0, 300, 30,
     ctl::StopObjectFadeOutTimeValueLabel, undo::StopObjectFadeOutTime, H::waypoint,
     WP(stopoverFadeOutTime), W::uint16, F::timecode, false, X::none},
    {"setStopoverObjectStopTime", ctl::StopObjectStopTimeKnob, 0, 15000, 50,
     ctl::StopObjectStopTimeValueLabel, undo::StopObjectStopTime, H::waypoint, WP(stopoverStopTime),
     W::uint16, F::timecode, false, X::none},
    // Stopover text of the current waypoint.
    {"setStopoverTextRotation", ctl::StopTextRotationAroundPointKnob, 0, 359, 0,
     ctl::StopTextRotationAroundPointValueLabel, undo::StopTextRotationAroundPoint, H::waypoint,
     WP(stopoverTextOrbit), W::float64, F::degrees, true, X::none},
    {"setStopoverTextDistance", ctl::StopTextDistanceKnob, 0, 10000, 0,
     ctl::StopTextDistanceValueLabel, undo::StopTextDistance, H::waypoint, WP(stopoverTextDistance),
     W::float64, F::hundredths, true, X::none},
    {"setStopoverTextAltitude", ctl::StopTextAltitudeKnob, 0, 10000, 0,
     ctl::StopTextAltitudeValueLabel, undo::StopTextAltitude, H::waypoint, WP(stopoverTextAltitude),
     W::float64, F::hundredths, true, X::none},
    {"setStopoverTextRotationX", ctl::StopTextRotationXKnob, -180, 180, 0,
     ctl::StopTextRotationXValueLabel, undo::StopTextRotationX, H::waypoint, WP(stopoverTextRotX),
     W::float64, F::degrees, true, X::none},
    {"setStopoverTextRotationY", ctl::StopTextRotationYKnob, -180, 180, 0,
     ctl::StopTextRotationYValueLabel, undo::StopTextRotationY, H::waypoint, WP(stopoverTextRotY),
     W::float64, F::degrees, true, X::none},
    {"setStopoverTextRotationZ", ctl::StopTextRotationZKnob, -180, 180, 0,
     ctl::StopTextRotationZValueLabel, undo::StopTextRotationZ, H::waypoint, WP(stopoverTextRotZ),
     W::float64, F::degrees, true, X::none},
    {"setStopoverTextFadeInTime", ctl::StopTextFadeInTimeKnob, 0, 300, 30,
     ctl::StopTextFadeInTimeValueLabel, undo::StopTextFadeInTime, H::waypoint, WP(textFadeInTime),
     W::uint16, F::timecode, false, X::none},
    {"setStopoverTextStopTime", ctl::StopTextStopTimeKnob, 0, 15000, 50,
     ctl::StopTextStopTimeValueLabel, undo::StopTextStopTime, H::waypoint, WP(textStopTime),
     W::uint16, F::timecode, false, X::none},
    {"setStopoverTextFadeOutTime", ctl::StopTextFadeOutTimeKnob, 0, 300, 30,
     ctl::StopTextFadeOutTimeValueLabel, undo::StopTextFadeOutTime, H::waypoint,
     WP(textFadeOutTime), W::uint16, F::timecode, false, X::none},
    // Head object of the current waypoint: placement as key values of tracks 8 to 14.
    {"setHeadObjectFlightAltitude", ctl::HeadObjectFlightAltitudeKnob, 1, 1000, 100,
     ctl::HeadObjectFlightAltitudeValueLabel, undo::HeadObjectFlightAltitude, H::waypoint,
     WP(flightAltitude), W::int16, F::percent, true, X::none},
    {"setHeadObjectSize", ctl::HeadObjectSizeKnob, 1, 1000, 10, ctl::HeadObjectSizeValueLabel,
     undo::HeadObjectSize, H::headTrack, 8, W::float64, F::percent, true, X::nextObjectSize},
    {"setHeadObjectRotation", ctl::HeadObjectRotationAroundPointKnob, 0, 359, 10,
     ctl::HeadObjectRotationAroundPointValueLabel, undo::HeadObjectRotationAroundPoint,
     H::headTrack, 9, W::float64, F::degrees, true, X::none},
    {"setHeadObjectDistance", ctl::HeadObjectDistanceKnob, 0, 10000, 10,
     ctl::HeadObjectDistanceValueLabel, undo::HeadObjectDistance, H::headTrack, 10, W::float64,
     F::hundredths, true, X::none},
    {"setHeadObjectAltitude", ctl::HeadObjectAltitudeKnob, 0, 10000, 0,
     ctl::HeadObjectAltitudeValueLabel, undo::HeadObjectAltitude, H::headTrack, 11, W::float64,
     F::hundredths, true, X::none},
    {"setHeadObjectRotationX", ctl::HeadObjectRotationXKnob, -1800, 1800, 10,
     ctl::HeadObjectRotationXValueLabel, undo::HeadObjectRotationX, H::headTrack, 12, W::float64,
     F::degrees, true, X::none},
    {"setHeadObjectRotationY", ctl::HeadObjectRotationYKnob, -1800, 1800, 10,
     ctl::HeadObjectRotationYValueLabel, undo::HeadObjectRotationY, H::headTrack, 13, W::float64,
     F::degrees, true, X::none},
    {"setHeadObjectRotationZ", ctl::HeadObjectRotationZKnob, -1800, 1800, 10,
     ctl::HeadObjectRotationZValueLabel, undo::HeadObjectRotationZ, H::headTrack, 14, W::float64,
     F::degrees, true, X::none},
    {"setHeadObjectFadeInTime", ctl::HeadObjectFadeInTimeKnob, 0, 300, 30,
     ctl::HeadObjectFadeInTimeValueLabel, undo::HeadObjectFadeInTime, H::waypoint,
     WP(departurePause), W::int32, F::timecode, false, X::none},
    {"setHeadObjectFadeOutTime", ctl::HeadObjectFadeOutTimeKnob, 0, 300, 30,
     ctl::HeadObjectFadeOutTimeValueLabel, undo::HeadObjectFadeOutTime, H::waypoint,
     WP(arrivalPause), W::int32, F::timecode, false, X::none},
    // Timing of the current waypoint and the stages.
    {"setWaypointPause", ctl::WaypointPauseKnob, 0, 15000, 10, ctl::WaypointPauseValueLabel,
     undo::WaypointPause, H::waypoint, WP(stopFrames), W::uint16, F::timecode, false, X::none},
    {"setAccelerationDistance", ctl::AccelerationDistanceKnob, 0, 100, 25,
     ctl::AccelerationDistanceValueLabel, undo::StopoverAcceleration, H::waypoint,
     WP(accelerationPercent), W::int32, F::percentOrOff, false, X::none},
    {"setBrakingDistance", ctl::BrakingDistanceKnob, 0, 100, 25, ctl::BrakingDistanceValueLabel,
     undo::StopoverBraking, H::waypoint, WP(brakingPercent), W::int32, F::percentOrOff, false,
     X::none},
    {"setStageTime", ctl::StageTimeKnob, 12, 60000, 250, ctl::StageTimeValueLabel,
     undo::EasyAssistStageTime, H::routeStage, 0, W::uint16, F::timecode, false, X::none},
    {"setEasyAssistSectionTime", ctl::EasySectionTimeKnob, 12, 60000, 250,
     ctl::EasySectionTimeValueLabel, undo::EasyAssistSectionTime, H::easyStage, 0, W::uint16,
     F::timecode, false, X::none},
    // Rovi Zidizo panel.
    {"setEasyAssistObjectSize", ctl::EasyObjectSizeKnob, 1, 1000, 100,
     ctl::EasyObjectSizeValueLabel, undo::GlobalSize3dObjects, H::settings, PS(global3DObjectSize),
     W::int32, F::percent, true, X::none},
    {"setEasyAssistFontSize", ctl::EasyFontSizeKnob, 1, 1000, -1, ctl::EasyFontSizeValueLabel,
     undo::EasyAssistFontSize, H::settings, PS(fontStyles) + of(offsetof(FontStyle, fontSize)),
     W::int16, F::percent, true, X::none},
    {"setEasyAssistFlightAltitude", ctl::EasyFlightAltitudeKnob, 1, 1000, 100,
     ctl::EasyFlightAltitudeValueLabel, undo::EasyAssistFlightAltitude, H::easyStageStart,
     WP(flightAltitude), W::int16, F::percent, true, X::none},
    // Scene settings.
    {"setGlobal3DObjectSize", ctl::GlobalSize3dObjectsKnob, 1, 1000, 100,
     ctl::GlobalSize3dObjectsValueLabel, undo::GlobalSize3dObjects, H::settings,
     PS(global3DObjectSize), W::int32, F::percent, true, X::none},
    {"setGlobalImageObjectSize", ctl::GlobalSizeImageObjectsKnob, 1, 1000, 100,
     ctl::GlobalSizeImageObjectsValueLabel, undo::GlobalSizeImageObjects, H::settings,
     PS(globalImageObjectSize), W::int32, F::percent, true, X::none},
    {"setGlobalTextObjectSize", ctl::GlobalSizeTextObjectsKnob, 1, 1000, 100,
     ctl::GlobalSizeTextObjectsValueLabel, undo::GlobalSizeTextObjects, H::settings,
     PS(globalTextObjectSize), W::int32, F::percent, true, X::none},
    {"setLineFadeoffLength", ctl::LineFadeOffLengthKnob, 1, 100, 20,
     ctl::LineFadeOffLengthValueLabel, undo::FadeOffLength, H::settings, PS(lineFadeoffLength),
     W::int32, F::percent, true, X::none},
    {"setDynamicShadowIntensity", ctl::DynamicShadowIntensityKnob, 0, 100, 50,
     ctl::DynamicShadowIntensityValueLabel, undo::DynamicShadowIntensity, H::settings,
     PS(dynamicShadowIntensity), W::int16, F::percent, true, X::none},
    {"setStaticShadowDistance", ctl::StaticShadowDistanceKnob, 0, 100, 20,
     ctl::StaticShadowDistanceValueLabel, undo::StaticShadowDistance, H::settings,
     PS(staticShadowDistance), W::int16, F::percent, true, X::none},
    {"setStaticShadowAngle", ctl::StaticShadowAngleKnob, 0, 359, 135,
     ctl::StaticShadowAngleValueLabel, undo::StaticShadowAngle, H::settings, PS(staticShadowAngle),
     W::int16, F::degrees, true, X::none},
    {"setStaticShadowIntensity", ctl::StaticShadowIntensityKnob, 0, 100, 50,
     ctl::StaticShadowIntensityValueLabel, undo::StaticShadowIntensity, H::settings,
     PS(staticShadowIntensity), W::int16, F::percent, true, X::none},
    {"setCompassPositionX", ctl::CompassXKnob, 0, 100, 15, ctl::CompassXValueLabel, undo::CompassX,
     H::settings, PS(compassPositionX), W::int16, F::percent, true, X::none},
    {"setCompassPositionY", ctl::CompassYKnob, 0, 100, 75, ctl::CompassYValueLabel, undo::CompassY,
     H::settings, PS(compassPositionY), W::int16, F::percent, true, X::none},
    {"setCompassSize", ctl::CompassSizeKnob, 0, 100, 75, ctl::CompassSizeValueLabel,
     undo::CompassSize, H::settings, PS(compassSize), W::int16, F::percent, true, X::none},
    {"setCompassOpacity", ctl::CompassOpacityKnob, 0, 100, 100, ctl::CompassOpacityValueLabel,
     undo::CompassOpacity, H::settings, PS(compassOpacity), W::int16, F::percent, true, X::none},
    {"setGuidePositionX", ctl::NavigationGlobeXKnob, 0, 100, 15, ctl::NavigationGlobeXValueLabel,
     undo::NavigationGlobeX, H::settings, PS(guidePositionX), W::int16, F::percent, true, X::none},
    {"setGuidePositionY", ctl::NavigationGlobeYKnob, 0, 100, 75, ctl::NavigationGlobeYValueLabel,
     undo::NavigationGlobeY, H::settings, PS(guidePositionY), W::int16, F::percent, true, X::none},
    {"setGuideSize", ctl::NavigationGlobeSizeKnob, 0, 100, 75, ctl::NavigationGlobeSizeValueLabel,
     undo::NavigationGlobeSize, H::settings, PS(guideSize), W::int16, F::percent, true, X::none},
    {"setDepthOfFieldStrength", ctl::DepthOfFieldStrengthKnob, 0, 100, 50,
     ctl::DepthOfFieldStrengthValueLabel, undo::DepthOfFieldStrength, H::settings,
     PS(depthOfFieldStrength), W::int16, F::percent, true, X::dofStrength},
    {"setDepthOfFieldFocalLength", ctl::FocalLengthKnob, 0, 100, 50, ctl::FocalLengthValueLabel,
     undo::FocalLength, H::settings, PS(depthOfFieldFocalLength), W::int16, F::percent, true,
     X::dofFocalLength},
    {"setCloudShiftX", ctl::CloudShiftXKnob, 0, 359, 0, ctl::CloudShiftXValueLabel,
     undo::CloudShiftX, H::settings, PS(cloudShiftX), W::int16, F::percent, true, X::none},
    {"setCloudShiftY", ctl::CloudShiftYKnob, 0, 179, 0, ctl::CloudShiftYValueLabel,
     undo::CloudShiftY, H::settings, PS(cloudShiftY), W::int16, F::percent, true, X::none},
    {"setCloudWindDirection", ctl::WindDirectionKnob, 0, 359, 75, ctl::WindDirectionValueLabel,
     undo::WindDirection, H::settings, PS(cloudWindDirection), W::int16, F::percent, true, X::none},
    {"setCloudWindSpeed", ctl::WindSpeedKnob, 0, 1000, 50, ctl::WindSpeedValueLabel,
     undo::WindSpeed, H::settings, PS(cloudWindSpeed), W::int16, F::tenths, true, X::none},
    {"setCloudHeight", ctl::CloudHeightKnob, 1, 1000, 100, ctl::CloudHeightValueLabel,
     undo::CloudHeight, H::settings, PS(cloudHeight), W::int16, F::percent, true, X::none},
    {"setWaveHeight", ctl::WaveHeightKnob, 1, 2000, 1000, ctl::WaveHeightValueLabel,
     undo::WaveHeight, H::settings, PS(waveHeight), W::int16, F::tenths, true, X::none},
    {"setWaveDirection", ctl::WaveDirectionKnob, 0, 359, 90, ctl::WaveDirectionValueLabel,
     undo::WaveDirection, H::settings, PS(waveDirection), W::int16, F::degrees, true, X::none},
    {"setMountainHeight", ctl::MountainHeightKnob, 1, 200, 100, ctl::MountainHeightValueLabel,
     undo::MountainHeight, H::settings, PS(mountainHeight), W::int16, F::percent, true, X::none},
};

static_assert(std::size(kPlainKnobs) == 77, "77 plain knobs beside the 45 effect knobs");

#undef FO
#undef FT
#undef WP
#undef PS

// The effect-group rows are named from their holder and field ("setHeadObject" + "BounceSpeed").
std::vector<std::string>& effectNames() {
  static std::vector<std::string> names;
  return names;
}

const std::vector<PatternKnob>& allKnobs() {
  static const std::vector<PatternKnob> rows = [] {
    std::vector<PatternKnob> r(std::begin(kPlainKnobs), std::end(kPlainKnobs));
    auto& names = effectNames();
    names.reserve(45);
    for (int h = 0; h < 5; ++h)
      for (const EffectField& f : kEffectFields)
        names.push_back(std::string(kEffectHolders[h].prefix) + f.field);
    int n = 0;
    for (int h = 0; h < 5; ++h) {
      const EffectHolder& holder = kEffectHolders[h];
      for (const EffectField& f : kEffectFields) {
        r.push_back({names[n++].c_str(), holder.base + f.knobOffset, f.minimum, f.maximum, 0,
                     holder.base + 1000 + f.labelOffset, f.undo[h], holder.holder, f.offsets[h],
                     W::int16, f.format, true, X::none});
      }
    }
    return r;
  }();
  return rows;
}

Waypoint* currentWaypointOf(int32_t slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  const int32_t index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// The address a row's value goes to, or null when its item does not exist.
void* targetOf(const PatternKnob& row) {
  const int32_t slot = projectSettings.currentSlot;
  switch (row.holder) {
    case H::freeObject: {
      const int32_t i = projectSettings.currentFreeObject;
      if (i < 0 || i >= projectSettings.freeObjectCount || i >= kMaxFreeObjects) return nullptr;
      return reinterpret_cast<uint8_t*>(&freeObjects[i]) + row.offset;
    }
    case H::freeText: {
      const int32_t i = projectSettings.currentFreeText;
      if (i < 0 || i >= projectSettings.freeTextCount || i >= kMaxFreeTexts) return nullptr;
      return reinterpret_cast<uint8_t*>(&freeTexts[i]) + row.offset;
    }
    case H::waypoint: {
      Waypoint* w = currentWaypointOf(slot);
      return w ? reinterpret_cast<uint8_t*>(w) + row.offset : nullptr;
    }
    case H::headTrack: {
      if (!currentWaypointOf(slot)) return nullptr;
      return &keyTracks[slot].tracks[row.offset].keys[projectSettings.currentPoint[slot]].value;
    }
    case H::settings:
      return reinterpret_cast<uint8_t*>(&projectSettings) + row.offset;
    case H::routeStage: {
      if (slot < 0 || slot >= kRouteCount) return nullptr;
      const int32_t stage = projectSettings.routeStages.stageCurrent[slot];
      if (stage < 0 || stage >= kMaxRouteStages) return nullptr;
      return &projectSettings.routeStages.stageDuration[slot][stage];
    }
    case H::easyStage: {
      const int32_t stage = projectSettings.easyAssistStages.easyStageCurrent;
      if (stage < 0 || stage >= kEasyAssistMaxStages) return nullptr;
      return &projectSettings.easyAssistStages.easyStageDuration[stage];
    }
    case H::easyStageStart: {
      if (slot < 0 || slot >= kRouteCount) return nullptr;
      int32_t index = 0;
      if (projectSettings.easyAssistMode == 1) {
        const int32_t stage = projectSettings.easyAssistStages.easyStageCurrent;
        if (stage < 0 || stage >= kEasyAssistMaxStages) return nullptr;
        index = projectSettings.easyAssistStages.easyStageFirstPoint[stage];
      }
      if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
      Waypoint* w = waypoints[slot][index];
      return w ? reinterpret_cast<uint8_t*>(w) + row.offset : nullptr;
    }
  }
  return nullptr;
}

void store(void* target, KnobWidth width, int32_t value) {
  switch (width) {
    case W::int16: {
      const int16_t v = static_cast<int16_t>(value);
      std::memcpy(target, &v, sizeof v);
      break;
    }
    case W::uint16: {
      const uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(target, &v, sizeof v);
      break;
    }
    case W::int32:
      std::memcpy(target, &value, sizeof value);
      break;
    case W::float64: {
      const double v = value;
      std::memcpy(target, &v, sizeof v);
      break;
    }
  }
}

void formatLabel(KnobFormat format, int32_t value) {
  switch (format) {
    case F::percent: formatLabelInt(txt::FormatIntPercent, value); break;
    case F::degrees: formatLabelInt(txt::FormatIntDegree, value); break;
    case F::hundredths: formatLabelDouble(txt::FormatFixed2Percent, value / 100.0); break;
    case F::tenths: formatLabelDouble(txt::FormatFixed1Percent, value / 10.0); break;
    case F::timecode: formatTimecode(value, labelText); break;
    case F::percentOrOff:
      if (value == 0) {
        const char16_t* off = textOf(txt::Off_237);
        size_t n = 0;
        while (off && off[n] && n < 31) {
          labelText[n] = off[n];
          ++n;
        }
        labelText[n] = 0;
      } else {
        formatLabelInt(txt::FormatIntPercent, value);
      }
      break;
  }
}

template <int Index>
void plainKnobHandler(Control*, int32_t, int32_t value) {
  applyPatternKnob(allKnobs()[Index], value);
}

// One handler function per row: the toolkit passes the knob's id, but a handler is tied to its
// row as the knob is to its field.
template <int... I>
constexpr auto makeHandlers(std::integer_sequence<int, I...>) {
  return std::array<KnobCallback, sizeof...(I)>{plainKnobHandler<I>...};
}
constexpr int kRowCount = int(std::size(kPlainKnobs)) + 45;
const auto kHandlers = makeHandlers(std::make_integer_sequence<int, kRowCount>{});

}  // namespace

const PatternKnob* patternKnobs(int32_t& count) {
  count = static_cast<int32_t>(allKnobs().size());
  return allKnobs().data();
}

const PatternKnob* patternKnobOf(int32_t knob) {
  for (const PatternKnob& row : allKnobs())
    if (row.knob == knob) return &row;
  return nullptr;
}

void applyPatternKnob(const PatternKnob& row, int32_t value) {
  void* target = targetOf(row);
  if (target) {
    pushUndo(row.undo);
    store(target, row.width, value);
    switch (row.extra) {
      case X::none: break;
      case X::nextObjectSize: nextObjectSize = value; break;
      case X::dofStrength: setDofStrength(static_cast<int16_t>(value)); break;
      case X::dofFocalLength: setDofFocus(static_cast<int16_t>(value)); break;
    }
  }
  formatLabel(row.format, value);
  drawValueLabel(row.label, labelText);
  if (target && row.view) {
    invalidateView();
    refreshView(0);
  }
}

void stepPanelKnob(int32_t knob, int32_t delta) {
  const int32_t index = mainControls ? findControl(mainControls, knob) : -1;
  if (index < 0) return;
  Control& c = mainControls->items[index];
  const int32_t low = std::min(c.position, c.total), high = std::max(c.position, c.total);
  const int32_t value = std::clamp(c.page + delta, low, high);
  if (value == c.page) return;
  setKnobValue(mainControls, knob, value);
  if (mainWindow && c.shown) drawControl(mainWindow, mainControls->items, index);
  if (KnobCallback handler = panelKnobHandler(knob)) handler(mainControls->items, knob, value);
}

void restoreKnobValue(int32_t knob, int32_t value) {
  const int32_t index = mainControls ? findControl(mainControls, knob) : -1;
  if (index < 0) return;
  setKnobValue(mainControls, knob, value);
  if (mainWindow && mainControls->items[index].shown)
    drawControl(mainWindow, mainControls->items, index);
  if (knob == ctl::StageTimeKnob || knob == ctl::EasySectionTimeKnob) {
    formatTimecode(value, labelText);
    drawValueLabel(
        knob == ctl::StageTimeKnob ? ctl::StageTimeValueLabel : ctl::EasySectionTimeValueLabel,
        labelText);
  }
}

KnobCallback panelKnobHandler(int32_t knob) {
  const auto& rows = allKnobs();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].knob == knob) return kHandlers[i];
  switch (knob) {
    case ctl::CameraLongitudeKnob: return setCameraLongitude;
    case ctl::CameraLatitudeKnob: return setCameraLatitude;
    case ctl::CameraZoomKnob: return setCameraZoom;
    case ctl::CameraAzimuthKnob: return setCameraAzimuth;
    case ctl::CameraPitchKnob: return setCameraPitch;
    case ctl::CameraHorizonKnob: return setCameraHorizon;
    case ctl::SunMinuteKnob: return setSunTime;
    case ctl::SunDayKnob: return setSunDate;
    case ctl::SunYearKnob: return setSunYear;
    case ctl::CameraAccelerationDistanceKnob: return setCameraAccelerationDistance;
    case ctl::CameraBrakingDistanceKnob: return setCameraBrakingDistance;
    case ctl::CameraArrivalTimeKnob: return setCameraArrivalTime;
    case ctl::CameraPauseKnob: return setCameraPause;
    case ctl::CameraZoomCorrectionKnob: return setZoomCorrection;
    case ctl::ZoomKnob: return setViewZoom;
    case ctl::MarkerSizeKnob: return setRouteMarkerSize;
    case ctl::FreeObjectLongitudeKnob: return setFreeObjectLongitude;
    case ctl::FreeObjectLatitudeKnob: return setFreeObjectLatitude;
    case ctl::FreeTextLongitudeKnob: return setFreeTextLongitude;
    case ctl::FreeTextLatitudeKnob: return setFreeTextLatitude;
    case ctl::EasyLineSizeKnob: return onEasyAssistLineSizeKnob;
    case ctl::LineSizeKnob: return setLineSize;
    case ctl::LineBodyHeightKnob: return setLineBodyHeight;
    case ctl::LineBodyWidthKnob: return setLineBodyWidth;
    case ctl::LineObjectDistanceKnob: return setLineObjectDistance;
    case ctl::FreeTextStyleFontSizeKnob: return setFreeTextFontSize;
    case ctl::StopTextStyleFontSizeKnob: return setStopoverTextFontSize;
    case ctl::EasyTextHeightKnob: return onEasyAssistTextHeightKnob;
    default: return nullptr;
  }
}
