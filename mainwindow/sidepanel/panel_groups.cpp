// The panel groups: fixed lists of control identifiers that the side panel shows and hides
// together. A group is keyed by its lowest identifier (3700 and 2510 by the lowest one only
// they hold). The table is written as inclusive ranges; members are expanded once.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "mainwindow/mainwindow.h"

namespace {

struct GroupRanges {
  int32_t key;
  std::vector<std::pair<ControlId, ControlId>> ranges;
};

// The members of every panel group, keyed by the group's lowest id, as inclusive ranges of ids
// (a page's controls with the captions and value labels that go with them). Written as ranges
// because the groups are the pages' id blocks; the table below expands them once.
std::vector<GroupRanges> groupRanges() {
  std::vector<GroupRanges> groups = {
      {ctl::GlobalSize3dObjectsKnob, {{ctl::GlobalSize3dObjectsKnob, ctl::GlobalSizeTextObjectsUp}}},
      {ctl::CameraPositionSection, {{ctl::CameraPositionSection, ctl::CameraViewSection}}},
      {ctl::CameraLongitudeKnob, {{ctl::CameraLongitudeKnob, ctl::CameraZoomDown}}},
      {ctl::CameraAzimuthKnob, {{ctl::CameraAzimuthKnob, ctl::CameraHorizonDown}}},
      {ctl::SunMinuteKnob, {{ctl::SunMinuteKnob, ctl::SunYearUp}, {ctl::SunMinuteValueLabel, ctl::SunMinuteValueLabel}, {ctl::SunDayValueLabel, ctl::SunDayValueLabel}, {ctl::SunYearValueLabel, ctl::SunYearValueLabel}}},
      {ctl::CameraAccelerationDistanceKnob, {{ctl::CameraAccelerationDistanceKnob, ctl::CameraBrakingDistanceUp}, {ctl::CameraAccelerationDistanceCaptionLabel, ctl::CameraAccelerationDistanceValueLabel}, {ctl::CameraBrakingDistanceCaptionLabel, ctl::CameraBrakingDistanceValueLabel}}},
      {ctl::CameraArrivalTimeKnob, {{ctl::CameraArrivalTimeKnob, ctl::CameraPauseUp}}},
      {ctl::LineProgressionSwitch, {{ctl::LineProgressionSwitch, ctl::LineFadeOffLengthUp}, {ctl::LineStaticWidthSwitch, ctl::LineCalculationCombo}}},
      {ctl::WaypointPauseKnob, {{ctl::WaypointPauseKnob, ctl::WaypointPauseUp}, {ctl::AccelerationDistanceKnob, ctl::AccelerationDistanceUp}, {ctl::BrakingDistanceKnob, ctl::BrakingDistanceUp}, {ctl::WaypointPauseValueLabel, ctl::WaypointPauseValueLabel}, {ctl::AccelerationDistanceValueLabel, ctl::AccelerationDistanceValueLabel}, {ctl::BrakingDistanceValueLabel, ctl::BrakingDistanceValueLabel}}},
      {ctl::StopObjectAnimationSwitch, {{ctl::StopObjectAnimationSwitch, ctl::StopObjectSizeUp}, {ctl::StopObjectPositionOption, ctl::StopObjectFadeOption}, {ctl::StopObjectSizeStaticSwitch, ctl::StopObjectSizeStaticSwitch}, {ctl::StopObjectSizeValueLabel, ctl::StopObjectSizeValueLabel}}},
      {ctl::StopObjectRotationAroundPointKnob, {{ctl::StopObjectRotationAroundPointKnob, ctl::StopObjectAltitudeUp}, {ctl::StopObjectRotationAroundPointValueLabel, ctl::StopObjectRotationAroundPointValueLabel}, {ctl::StopObjectDistanceValueLabel, ctl::StopObjectDistanceValueLabel}, {ctl::StopObjectAltitudeValueLabel, ctl::StopObjectAltitudeValueLabel}}},
      {ctl::StopObjectRotationXKnob, {{ctl::StopObjectRotationXKnob, ctl::StopObjectRotationZUp}, {ctl::StopObjectOrientationCombo, ctl::StopObjectOrientationCombo}, {ctl::StopObjectRotationXValueLabel, ctl::StopObjectRotationXValueLabel}, {ctl::StopObjectRotationYValueLabel, ctl::StopObjectRotationYValueLabel}, {ctl::StopObjectRotationZValueLabel, ctl::StopObjectRotationZValueLabel}}},
      {ctl::StopTextSwitch, {{ctl::StopTextSwitch, ctl::StopTextStyleCombo}, {ctl::StopTextPositionOption, ctl::StopTextFadeOption}, {ctl::StopTextEffectsOption, ctl::StopTextEffectsOption}, {ctl::StopTextLine1Field, ctl::StopTextStyleSizeStaticSwitch}}},
      {ctl::StopTextFadeInCombo, {{ctl::StopTextFadeInCombo, ctl::StopTextStopTimeUp}, {ctl::StopTextFadeInTimeValueLabel, ctl::StopTextFadeInTimeValueLabel}, {ctl::StopTextStopTimeValueLabel, ctl::StopTextStopTimeValueLabel}, {ctl::StopTextFadeOutTimeValueLabel, ctl::StopTextFadeOutTimeValueLabel}}},
      {ctl::StopTextRotationAroundPointKnob, {{ctl::StopTextRotationAroundPointKnob, ctl::StopTextAltitudeUp}, {ctl::StopTextRotationAroundPointValueLabel, ctl::StopTextAltitudeValueLabel}}},
      {ctl::StopTextRotationXKnob, {{ctl::StopTextRotationXKnob, ctl::StopTextRotationZUp}, {ctl::StopTextOrientationCombo, ctl::StopTextOrientationCombo}, {ctl::StopTextRotationXValueLabel, ctl::StopTextRotationZValueLabel}}},
      {ctl::HeadObjectEffectsOption, {{ctl::HeadObjectEffectsOption, ctl::HeadObjectEffectsOption}, {ctl::HeadObjectKindCombo, ctl::HeadObjectSizeUp}, {ctl::HeadObjectAutomaticDirectionSwitch, ctl::HeadObjectFadeOption}, {ctl::HeadObjectSizeStaticSwitch, ctl::HeadObjectCalmMovementCombo}, {ctl::HeadObjectStopAtStopoverSwitch, ctl::HeadObjectFlightAltitudeUp}}},
      {ctl::HeadObjectRotationAroundPointKnob, {{ctl::HeadObjectRotationAroundPointKnob, ctl::HeadObjectAltitudeUp}}},
      {ctl::HeadObjectRotationXKnob, {{ctl::HeadObjectRotationXKnob, ctl::HeadObjectRotationZUp}, {ctl::HeadObjectOrientationCombo, ctl::HeadObjectOrientationCombo}}},
      {ctl::SunTimeZoneCombo, {{ctl::SunTimeZoneCombo, ctl::SunTimeZoneCombo}}},
      {ctl::LightColorButton, {{ctl::LightColorButton, ctl::AtmosphereSwitch}, {ctl::DynamicShadowSwitch, ctl::DynamicShadowSwitch}, {ctl::DynamicShadowIntensityKnob, ctl::StaticShadowIntensityUp}}},
      {ctl::ParticlesSwitch, {{ctl::ParticlesSwitch, ctl::ParticlesSwitch}, {ctl::LensFlareSwitch, ctl::LensFlareSwitch}, {ctl::DepthOfFieldSwitch, ctl::FocalLengthDown}, {ctl::MoonAndStarsSwitch, ctl::MoonAndStarsSwitch}, {ctl::MountainHeightKnob, ctl::MountainHeightDown}}},
      {ctl::CompassRoseCombo, {{ctl::CompassRoseCombo, ctl::CompassOpacityDown}, {ctl::NavigationGlobeTextureCombo, ctl::NavigationGlobeSizeDown}}},
      {ctl::WaterWavesSwitch, {{ctl::WaterWavesSwitch, ctl::WaterReflectionsCombo}, {ctl::WaveHeightKnob, ctl::WaveDirectionDown}, {ctl::WaterMirroringSwitch, ctl::WaterMirroringSwitch}}},
      {ctl::CloudsSwitch, {{ctl::CloudsSwitch, ctl::CloudKindCombo}, {ctl::CloudShiftXKnob, ctl::WindSpeedUp}, {ctl::WindSpeedDown, ctl::CloudHeightDown}}},
      {ctl::SelectedFontStyleCombo, {{ctl::SelectedFontStyleCombo, ctl::SaveFontStyleButton}}},
      {ctl::InvertRouteButton, {{ctl::InvertRouteButton, ctl::InvertRouteModeCombo}}},
      {ctl::CopyOrShiftCombo, {{ctl::CopyOrShiftCombo, ctl::CopyTextsSwitch}, {ctl::CopyShiftStartButton, ctl::CopyShiftStartButton}}},
      {ctl::StopObjectFadeInCombo, {{ctl::StopObjectFadeInCombo, ctl::StopObjectStopTimeUp}, {ctl::StopObjectFadeInTimeValueLabel, ctl::StopObjectFadeInTimeValueLabel}, {ctl::StopObjectFadeOutTimeValueLabel, ctl::StopObjectFadeOutTimeValueLabel}, {ctl::StopObjectStopTimeValueLabel, ctl::StopObjectStopTimeValueLabel}}},
      {ctl::HeadObjectDepartureFadeCombo, {{ctl::HeadObjectDepartureFadeCombo, ctl::HeadObjectFadeOutTimeUp}, {ctl::HeadObjectFadeInTimeValueLabel, ctl::HeadObjectFadeInTimeValueLabel}, {ctl::HeadObjectFadeOutTimeValueLabel, ctl::HeadObjectFadeOutTimeValueLabel}}},
      {ctl::FreeObjectAnimationSwitch, {{ctl::FreeObjectAnimationSwitch, ctl::FreeObjectSizeUp}, {ctl::FreeObjectShowCameraButton, ctl::FreeObjectDeleteCameraButton}, {ctl::FreeObjectPositionOption, ctl::FreeObjectFadeOption}, {ctl::FreeObjectNameField, ctl::FreeObjectKindCombo}, {ctl::FreeObjectSizeValueLabel, ctl::FreeObjectSizeValueLabel}}},
      {ctl::FreeObjectLongitudeKnob, {{ctl::FreeObjectLongitudeKnob, ctl::FreeObjectAltitudeUp}, {ctl::FreeObjectLongitudeValueLabel, ctl::FreeObjectLongitudeValueLabel}, {ctl::FreeObjectLatitudeValueLabel, ctl::FreeObjectLatitudeValueLabel}, {ctl::FreeObjectAltitudeValueLabel, ctl::FreeObjectAltitudeValueLabel}}},
      {ctl::FreeObjectRotationXKnob, {{ctl::FreeObjectRotationXKnob, ctl::FreeObjectRotationZUp}, {ctl::FreeObjectOrientationCombo, ctl::FreeObjectOrientationCombo}, {ctl::FreeObjectRotationXValueLabel, ctl::FreeObjectRotationXValueLabel}, {ctl::FreeObjectRotationYValueLabel, ctl::FreeObjectRotationYValueLabel}, {ctl::FreeObjectRotationZValueLabel, ctl::FreeObjectRotationZValueLabel}, {ctl::FreeObjectOrientationCaptionLabel, ctl::FreeObjectOrientationCaptionLabel}}},
      {ctl::FreeObjectFadeInCombo, {{ctl::FreeObjectFadeInCombo, ctl::FreeObjectStopTimeUp}}},
      {ctl::FreeTextFromPlaceButton, {{ctl::FreeTextFromPlaceButton, ctl::FreeTextFromPlaceButton}, {ctl::FreeTextKindCombo, ctl::FreeTextKindCombo}, {ctl::CurrentFreeTextCombo, ctl::FreeTextStyleCombo}, {ctl::FreeTextPositionOption, ctl::FreeTextFadeOption}, {ctl::FreeTextEffectsOption, ctl::FreeTextEffectsOption}, {ctl::FreeTextLine1Field, ctl::FreeTextStyleSizeStaticSwitch}}},
      {ctl::FreeTextOrientationCombo, {{ctl::FreeTextOrientationCombo, ctl::FreeTextOrientationCombo}, {ctl::FreeTextRotationXKnob, ctl::FreeTextRotationZUp}}},
      {ctl::FreeTextFadeInCombo, {{ctl::FreeTextFadeInCombo, ctl::FreeTextFadeOutCombo}, {ctl::FreeTextFadeInTimeKnob, ctl::FreeTextStopTimeUp}}},
      {ctl::FreeTextLongitudeKnob, {{ctl::FreeTextLongitudeKnob, ctl::FreeTextAltitudeUp}}},
      {ctl::LineLookCombo, {{ctl::LineLookCombo, ctl::LineLookCombo}, {ctl::LineColor1Button, ctl::LineExpertModeOption}, {ctl::LineFormCombo, ctl::LineFormCombo}}},
      {ctl::LineShapeCombo, {{ctl::LineLookCombo, ctl::LineLookCombo}, {ctl::LineColor1Button, ctl::LineColor2Button}, {ctl::LineSmartModeOption, ctl::LineSizeDown}}},
      {ctl::LineObject1Option, {{ctl::LineObject1Option, ctl::LineBodyShineCombo}, {ctl::LineBodyWidthKnob, ctl::LineBodyHeightDown}}},
      {ctl::DragDropObjectPackCombo,
       {{ctl::FreeObjectAnimationSwitch, ctl::CurrentFreeObjectCombo}, {ctl::FreeObjectSizeKnob, ctl::FreeObjectSizeUp}, {ctl::FreeObjectShowCameraButton, ctl::FreeObjectDeleteCameraButton}, {ctl::FreeObjectPositionOption, ctl::FreeObjectFadeOption}, {ctl::FreeObjectNameField, ctl::FreeObjectNameField}, {ctl::FreeObjectSizeValueLabel, ctl::FreeObjectSizeValueLabel}, {ctl::DragDropObjectPackCombo, ctl::DragDropFavoriteSwitch},
        {ctl::DragDropLastUsedSwitch, ctl::DragDropDeleteObjectButton}}},
      {ctl::EasyStageCombo,
       {{ctl::EasyStageCombo, ctl::EasyGpsImportButton}, {ctl::EasyRouteLineSwitch, ctl::EasyLineColor2Button}, {ctl::EasyHeadObjectSwitch, ctl::EasyFlightAltitudeUp}, {ctl::EasyStopoverTextSwitch, ctl::EasyTextTransitionCombo}, {ctl::EasyStopObjectSwitch, ctl::EasyObjectTransitionCombo}, {ctl::EasyFontButton, ctl::EasyFontButton}}},
      {ctl::StageCombo, {{ctl::StageCombo, ctl::GpsImportButton}, {ctl::StageCaptionLabel, ctl::StageTimeValueLabel}}},
  };
  // The five effect sections share one shape around their base.
  for (int32_t base : {3000, 3100, 3200, 3300, 3400}) {
    groups.push_back({base, {{base, base}}});
    groups.push_back({base + 1, {{base + 1, base + 4}}});
    groups.push_back({base + 5, {{base + 5, base + 8}}});
    groups.push_back({base + 9, {{base + 9, base + 12}}});
    groups.push_back({base + 20, {{base + 20, base + 26}}});
    groups.push_back({base + 30, {{base + 30, base + 37}}});
    groups.push_back({base + 40, {{base + 40, base + 46}}});
  }
  return groups;
}

struct GroupTable {
  std::vector<int32_t> keys;
  std::map<int32_t, std::vector<int32_t>> members;
  GroupTable() {
    for (const GroupRanges& group : groupRanges()) {
      keys.push_back(group.key);
      std::vector<int32_t>& list = members[group.key];
      for (const auto& range : group.ranges)
        for (int32_t id = range.first; id <= range.second; ++id) list.push_back(id);
    }
    std::sort(keys.begin(), keys.end());
  }
};

const GroupTable& groupTable() {
  static const GroupTable table;
  return table;
}

}  // namespace

const int32_t* panelGroupKeys(int32_t& count) {
  const GroupTable& t = groupTable();
  count = static_cast<int32_t>(t.keys.size());
  return t.keys.data();
}

const int32_t* panelGroupMembers(int32_t key, int32_t& count) {
  const GroupTable& t = groupTable();
  auto it = t.members.find(key);
  if (it == t.members.end()) {
    count = 0;
    return nullptr;
  }
  count = static_cast<int32_t>(it->second.size());
  return it->second.data();
}

void showPanelGroup(int32_t key, int32_t shown) {
  int32_t count = 0;
  const int32_t* ids = panelGroupMembers(key, count);
  if (!mainControls) return;
  for (int32_t i = 0; i < count; ++i) {
    Control* c = controlById(mainControls, ids[i]);
    if (c) c->shown = shown;
  }
}
