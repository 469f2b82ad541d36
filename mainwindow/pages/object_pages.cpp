// The pages of the Objects tab: the head object and stopover object of the current waypoint
// (here), the free objects and the drag-and-drop page (object_free_pages.cpp).
#include "mainwindow/pages/pages.h"

#include "animation/field_evaluation.h"
#include "animation/object_updates.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/gui_window.h"
#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_page_parts.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"

void buildFreeObjectsPage();
void buildDragAndDropPage();

namespace {

using namespace object_pages;

Waypoint* currentWaypoint(int32_t& slot, int32_t& index) {
  slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

double keyValue(int32_t slot, int32_t track, int32_t index) {
  return keyTracks[slot].tracks[track].keys[index].value;
}

// The point's page, or its notice; null when the notice was shown.
Waypoint* stopoverOrNotice(int32_t& slot, int32_t& index) {
  Waypoint* p = currentWaypoint(slot, index);
  if (!p) {
    showNoWaypointNotice();
    return nullptr;
  }
  if (p->stopover == 0) {
    showSupportingPointNotice();
    return nullptr;
  }
  return p;
}

// The sixteen effect values of the head object (one run from +2222) and of the stopover object
// (the rotations from +2198, the other ten from +2254).
const int16_t* headEffects(const Waypoint& p) { return &p.effects[waypointEffectIndex(2222)]; }
void stopoverEffects(const Waypoint& p, int16_t out[16]) {
  for (int k = 0; k < 6; ++k) out[k] = p.effects[waypointEffectIndex(2198) + k];
  for (int k = 0; k < 10; ++k) out[6 + k] = p.effects[waypointEffectIndex(2254) + k];
}

// The head object page of the current stopover: the kind and the fixed part, greyed by what the
// kind allows, the size and flight altitude, the thumbnail of the head object in force at this
// waypoint (which may have been chosen at an earlier one), and the section chosen below.
void buildHeadObjectPage() {
  int32_t slot = 0, index = 0;
  Waypoint* point = stopoverOrNotice(slot, index);
  if (!point) return;
  Waypoint& p = *point;
  const int32_t kind = p.headObjectKind;
  const bool chosen = kind == 1 || kind == 2;
  const bool sized = !(kind == 0 || kind == 4);
  // 2-3: boxes, titles, captions.
  groupBox(61, 52, txt::HeadObjectSettings_292);
  groupBox(117, 248, txt::ObjectSelectionForHeaderObject);
  groupBox(369, 192, txt::SettingsForHeadObject);
  separator(414);
  captions({{ctl::HeadObjectKindCaptionLabel, txt::HeadObject}, {ctl::HeadObjectSizeCaptionLabel, txt::Size_297}, {ctl::HeadObjectMotionModeCaptionLabel, txt::MotionMode}, {ctl::HeadObjectFlightAltitudeCaptionLabel, txt::FlightAltitude}, {ctl::HeadObjectAnimationCaptionLabel, txt::Animation}, {ctl::HeadObjectSizeStaticCaptionLabel, txt::SizeStatic}});
  // 4: the fixed part.
  showPanelGroup(ctl::HeadObjectEffectsOption, 1);
  drawImages({ctl::HeadObjectKindCombo, ctl::HeadObjectSelectButton, ctl::HeadObjectAutomaticDirectionSwitch, ctl::HeadObjectCalmMovementCombo, ctl::HeadObjectMotionModeCombo, ctl::HeadObjectFlightAltitudeKnob, ctl::HeadObjectStopAtStopoverSwitch, ctl::HeadObjectSizeDown, ctl::HeadObjectSizeUp, ctl::HeadObjectSizeStaticSwitch, ctl::HeadObjectPositionOption, ctl::HeadObjectViewOption, ctl::HeadObjectFadeOption, ctl::HeadObjectEffectsOption});
  const int32_t section = projectSettings.headObjectSection;
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? ctl::HeadObjectEffectsOption : 639 + section);
  // 5: greying by kind.
  grey({ctl::HeadObjectSelectButton, ctl::HeadObjectAutomaticDirectionSwitch, ctl::HeadObjectCalmMovementCombo, ctl::HeadObjectMotionModeCombo, ctl::HeadObjectFlightAltitudeKnob, ctl::HeadObjectStopAtStopoverSwitch, ctl::HeadObjectSizeStaticSwitch}, !chosen);
  grey({ctl::HeadObjectFlightAltitudeKnob, ctl::HeadObjectFlightAltitudeDown, ctl::HeadObjectFlightAltitudeUp}, !chosen || p.motionMode != 1);
  grey({ctl::HeadObjectSizeKnob, ctl::HeadObjectSizeDown, ctl::HeadObjectSizeUp}, !sized);
  // 6: values.
  selectComboValue(mainControls, ctl::HeadObjectKindCombo, kind);
  setControlValue(mainControls, ctl::HeadObjectAutomaticDirectionSwitch, p.headAutoDirection);
  selectComboValue(mainControls, ctl::HeadObjectCalmMovementCombo, p.headCalmMovement);
  selectComboValue(mainControls, ctl::HeadObjectMotionModeCombo, p.motionMode);
  setControlValue(mainControls, ctl::HeadObjectStopAtStopoverSwitch, 1 - p.headAnimationStops);
  setControlValue(mainControls, ctl::HeadObjectSizeStaticSwitch, p.headSizeStatic);
  setKnobValue(mainControls, ctl::HeadObjectFlightAltitudeKnob, p.flightAltitude);
  const int32_t size = truncated(keyValue(slot, 8, index));
  setKnobValue(mainControls, ctl::HeadObjectSizeKnob, size);
  intLabel(ctl::HeadObjectFlightAltitudeValueLabel, txt::FormatIntPercent, p.motionMode == 1 ? p.flightAltitude : 0);
  intLabel(ctl::HeadObjectSizeValueLabel, txt::FormatIntPercent, size);
  // 7: the head object in force at this waypoint.
  {
    const int32_t saved = outputRenderActive;
    outputRenderActive = 1;
    // The object in force is asked at the waypoint's key time (track 0), not at its value.
    const int32_t active = activeHeadObjectAt(keyTracks[slot].tracks[0].keys[index].time);
    outputRenderActive = saved;
    const TLV::Object* node = nullptr;
    const Waypoint* owner = nullptr;
    if (active >= 0 && active < slotPointCount(slot) && active < kMaxPoints) {
      node = headObjects[slot][active];
      owner = waypoints[slot][active];
    }
    if (!owner) node = nullptr;
    thumbnailCell(143, node != nullptr, node, owner && owner->headObjectKind == 2,
                  owner ? &owner->headObject : nullptr);
  }
  // 8-9: the section.
  switch (section) {
    case 0:
      showPanelGroup(ctl::HeadObjectRotationAroundPointKnob, 1);
      drawImages({ctl::HeadObjectRotationAroundPointDown, ctl::HeadObjectRotationAroundPointUp, ctl::HeadObjectDistanceDown, ctl::HeadObjectDistanceUp, ctl::HeadObjectAltitudeDown, ctl::HeadObjectAltitudeUp});
      captions({{ctl::HeadObjectRotationAroundPointCaptionLabel, txt::Rotation}, {ctl::HeadObjectDistanceCaptionLabel, txt::Distance_318}, {ctl::HeadObjectAltitudeCaptionLabel, txt::Altitude}});
      greyRange(ctl::HeadObjectRotationAroundPointKnob, ctl::HeadObjectAltitudeUp, !sized);
      setKnobValue(mainControls, ctl::HeadObjectRotationAroundPointKnob, truncated(keyValue(slot, 9, index)));
      setKnobValue(mainControls, ctl::HeadObjectDistanceKnob, truncated(keyValue(slot, 10, index)));
      setKnobValue(mainControls, ctl::HeadObjectAltitudeKnob, truncated(keyValue(slot, 11, index)));
      intLabel(ctl::HeadObjectRotationAroundPointValueLabel, txt::FormatIntDegree, truncated(keyValue(slot, 9, index)));
      hundredthsLabel(ctl::HeadObjectDistanceValueLabel, keyValue(slot, 10, index));
      hundredthsLabel(ctl::HeadObjectAltitudeValueLabel, keyValue(slot, 11, index));
      break;
    case 1:
      showPanelGroup(ctl::HeadObjectRotationXKnob, 1);
      drawImages({ctl::HeadObjectOrientationCombo, ctl::HeadObjectRotationXDown, ctl::HeadObjectRotationXUp, ctl::HeadObjectRotationYDown, ctl::HeadObjectRotationYUp, ctl::HeadObjectRotationZDown, ctl::HeadObjectRotationZUp});
      captions({{ctl::HeadObjectOrientationCaptionLabel, txt::FaceToCamera}, {ctl::HeadObjectRotationXCaptionLabel, txt::RotationX}, {ctl::HeadObjectRotationYCaptionLabel, txt::RotationY}, {ctl::HeadObjectRotationZCaptionLabel, txt::RotationZ}});
      grey({ctl::HeadObjectOrientationCombo}, !sized);
      greyRange(ctl::HeadObjectRotationXKnob, ctl::HeadObjectRotationZUp, !sized);
      selectComboValue(mainControls, ctl::HeadObjectOrientationCombo, p.headAutoRotate);
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t v = truncated(keyValue(slot, 12 + k, index));
        setKnobValue(mainControls, 629 + 3 * k, v);
        intLabel(1621 + 2 * k, txt::FormatIntDegree, v);
      }
      break;
    case 2: {
      showPanelGroup(ctl::HeadObjectDepartureFadeCombo, 1);
      captions({{ctl::HeadObjectFadeInCaptionLabel, txt::FadeInEffect}, {ctl::HeadObjectFadeInTimeCaptionLabel, txt::FadeInTime}, {ctl::HeadObjectFadeOutCaptionLabel, txt::FadeOutEffect}, {ctl::HeadObjectFadeOutTimeCaptionLabel, txt::FadeOutTime}});
      drawImages({ctl::HeadObjectDepartureFadeCombo, ctl::HeadObjectFadeInTimeDown, ctl::HeadObjectFadeInTimeUp, ctl::HeadObjectArrivalFadeCombo, ctl::HeadObjectFadeOutTimeDown, ctl::HeadObjectFadeOutTimeUp});
      const int32_t count = slotPointCount(slot);
      // The last point has no leg to fade in on, the first none to fade out on.
      if (index == count - 1) {
        if (p.departureEffect != 0) markPageRepair();
        p.departureEffect = 0;
        grey({ctl::HeadObjectDepartureFadeCombo}, true);
        greyRange(ctl::HeadObjectFadeInTimeKnob, ctl::HeadObjectFadeInTimeUp, true);
      } else {
        grey({ctl::HeadObjectDepartureFadeCombo}, false);
        greyRange(ctl::HeadObjectFadeInTimeKnob, ctl::HeadObjectFadeInTimeUp, p.departureEffect == 0);
      }
      if (index == 0) {
        if (p.arrivalEffect != 0) markPageRepair();
        p.arrivalEffect = 0;
        grey({ctl::HeadObjectArrivalFadeCombo}, true);
        greyRange(ctl::HeadObjectFadeOutTimeKnob, ctl::HeadObjectFadeOutTimeUp, true);
      } else {
        grey({ctl::HeadObjectArrivalFadeCombo}, false);
        greyRange(ctl::HeadObjectFadeOutTimeKnob, ctl::HeadObjectFadeOutTimeUp, p.arrivalEffect == 0);
      }
      selectComboValue(mainControls, ctl::HeadObjectDepartureFadeCombo, p.departureEffect);
      selectComboValue(mainControls, ctl::HeadObjectArrivalFadeCombo, p.arrivalEffect);
      setKnobValue(mainControls, ctl::HeadObjectFadeInTimeKnob, p.departurePause);
      setKnobValue(mainControls, ctl::HeadObjectFadeOutTimeKnob, p.arrivalPause);
      timecodeLabel(ctl::HeadObjectFadeInTimeValueLabel, p.departurePause);
      timecodeLabel(ctl::HeadObjectFadeOutTimeValueLabel, p.arrivalPause);
      break;
    }
    case 3:
      fillEffectGroup(ctl::HeadObjectEffectCombo, projectSettings.headObjectEffectShown, headEffects(p), !chosen);
      break;
    default:
      break;
  }
}

// The stopover object page of the current stopover: kind, model thumbnail and size, then the
// section chosen (place, turn, fades or effects). With no object every control but the kind is
// greyed.
void buildStopoverObjectPage() {
  int32_t slot = 0, index = 0;
  Waypoint* point = stopoverOrNotice(slot, index);
  if (!point) return;
  Waypoint& p = *point;
  const int32_t kind = p.stopoverObjectKind;
  const bool off = kind == 0;
  groupBox(61, 52, txt::StopoverObjectSettings);
  groupBox(117, 192, txt::ObjectSelectionForStopoverPoints);
  groupBox(313, 192, txt::SettingsForKeyObject);
  separator(358);
  captions({{ctl::StopObjectKindCaptionLabel, txt::Object_178}, {ctl::StopObjectSizeCaptionLabel, txt::Size_183}, {ctl::StopObjectAnimationCaptionLabel, txt::Animation}, {ctl::StopObjectSizeStaticCaptionLabel, txt::SizeStatic}});
  showPanelGroup(ctl::StopObjectAnimationSwitch, 1);
  drawImages({ctl::StopObjectKindCombo, ctl::StopObjectAnimationSwitch, ctl::StopObjectSizeStaticSwitch, ctl::StopObjectSelectButton, ctl::StopObjectSizeDown, ctl::StopObjectSizeUp, ctl::StopObjectPositionOption, ctl::StopObjectViewOption, ctl::StopObjectFadeOption, ctl::StopObjectEffectsOption});
  const int32_t section = projectSettings.stopoverObjectSection;
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? ctl::StopObjectEffectsOption : 545 + section);
  if (off) {
    grey({ctl::StopObjectSelectButton, ctl::StopObjectSizeKnob, ctl::StopObjectSizeDown, ctl::StopObjectSizeUp, ctl::StopObjectAnimationSwitch, ctl::StopObjectSizeStaticSwitch}, true);
  } else {
    greyRange(ctl::StopObjectSelectButton, ctl::StopObjectSizeUp, false);
    grey({ctl::StopObjectSizeStaticSwitch}, false);
    grey({ctl::StopObjectAnimationSwitch}, kind != 1);
  }
  thumbnailCell(143, stopoverObjects[slot][index] != nullptr, stopoverObjects[slot][index], kind == 2,
                &p.stopoverObject);
  selectComboValue(mainControls, ctl::StopObjectKindCombo, kind);
  setControlValue(mainControls, ctl::StopObjectAnimationSwitch, p.stopoverAnimationOn);
  setControlValue(mainControls, ctl::StopObjectSizeStaticSwitch, p.stopoverSizeStatic);
  setKnobValue(mainControls, ctl::StopObjectSizeKnob, p.stopoverObjectSize);
  intLabel(ctl::StopObjectSizeValueLabel, txt::FormatIntPercent, p.stopoverObjectSize);
  switch (section) {
    case 0: {
      showPanelGroup(ctl::StopObjectRotationAroundPointKnob, 1);
      captions({{ctl::StopObjectRotationAroundPointCaptionLabel, txt::Rotation}, {ctl::StopObjectDistanceCaptionLabel, txt::Distance_318}, {ctl::StopObjectAltitudeCaptionLabel, txt::Altitude}});
      drawImages({ctl::StopObjectRotationAroundPointDown, ctl::StopObjectRotationAroundPointUp, ctl::StopObjectDistanceDown, ctl::StopObjectDistanceUp, ctl::StopObjectAltitudeDown, ctl::StopObjectAltitudeUp});
      greyRange(ctl::StopObjectRotationAroundPointKnob, ctl::StopObjectAltitudeUp, off);
      const int32_t orbit = truncated(p.stopoverObjectOrbit);
      setKnobValue(mainControls, ctl::StopObjectRotationAroundPointKnob, orbit);
      setKnobValue(mainControls, ctl::StopObjectDistanceKnob, truncated(p.stopoverObjectDistance));
      setKnobValue(mainControls, ctl::StopObjectAltitudeKnob, truncated(p.stopoverObjectAltitude));
      intLabel(ctl::StopObjectRotationAroundPointValueLabel, txt::FormatIntDegree, orbit);
      hundredthsLabel(ctl::StopObjectDistanceValueLabel, p.stopoverObjectDistance);
      hundredthsLabel(ctl::StopObjectAltitudeValueLabel, p.stopoverObjectAltitude);
      break;
    }
    case 1: {
      showPanelGroup(ctl::StopObjectRotationXKnob, 1);
      captions({{ctl::StopObjectOrientationCaptionLabel, txt::FaceToCamera}, {ctl::StopObjectRotationXCaptionLabel, txt::RotationX}, {ctl::StopObjectRotationYCaptionLabel, txt::RotationY}, {ctl::StopObjectRotationZCaptionLabel, txt::RotationZ}});
      drawImages({ctl::StopObjectRotationXDown, ctl::StopObjectRotationXUp, ctl::StopObjectRotationYDown, ctl::StopObjectRotationYUp, ctl::StopObjectRotationZDown, ctl::StopObjectRotationZUp});
      grey({ctl::StopObjectOrientationCombo}, off);
      greyRange(ctl::StopObjectRotationXKnob, ctl::StopObjectRotationZUp, off);
      selectComboValue(mainControls, ctl::StopObjectOrientationCombo, p.stopoverAutoRotate);
      const double rotations[3] = {p.stopoverObjectRotX, p.stopoverObjectRotY, p.stopoverObjectRotZ};
      for (int32_t k = 0; k < 3; ++k) {
        setKnobValue(mainControls, 536 + 3 * k, truncated(rotations[k]));
        intLabel(1535 + 2 * k, txt::FormatIntDegree, truncated(rotations[k]));
      }
      break;
    }
    case 2:
      showPanelGroup(ctl::StopObjectFadeInCombo, 1);
      captions({{ctl::StopObjectFadeInCaptionLabel, txt::FadeInEffect}, {ctl::StopObjectFadeInTimeCaptionLabel, txt::FadeInTime}, {ctl::StopObjectFadeOutCaptionLabel, txt::FadeOutEffect}, {ctl::StopObjectFadeOutTimeCaptionLabel, txt::FadeOutTime}, {ctl::StopObjectStopTimeCaptionLabel, txt::StopTime_235}});
      drawImages({ctl::StopObjectFadeInCombo, ctl::StopObjectFadeInTimeDown, ctl::StopObjectFadeInTimeUp, ctl::StopObjectFadeOutCombo, ctl::StopObjectFadeOutTimeDown, ctl::StopObjectFadeOutTimeUp, ctl::StopObjectStopTimeKnob, ctl::StopObjectStopTimeDown, ctl::StopObjectStopTimeUp});
      if (off) {
        greyRange(ctl::StopObjectFadeInCombo, ctl::StopObjectStopTimeUp, true);
      } else {
        grey({ctl::StopObjectFadeInCombo, ctl::StopObjectFadeOutCombo}, false);
        greyRange(ctl::StopObjectStopTimeKnob, ctl::StopObjectStopTimeUp, false);
        greyRange(ctl::StopObjectFadeInTimeKnob, ctl::StopObjectFadeInTimeUp, p.stopoverFadeInKind == 0);
        greyRange(ctl::StopObjectFadeOutTimeKnob, ctl::StopObjectFadeOutTimeUp, p.stopoverFadeOutKind == 0);
      }
      selectComboValue(mainControls, ctl::StopObjectFadeInCombo, p.stopoverFadeInKind);
      selectComboValue(mainControls, ctl::StopObjectFadeOutCombo, p.stopoverFadeOutKind);
      setKnobValue(mainControls, ctl::StopObjectFadeInTimeKnob, p.stopoverFadeInTime);
      setKnobValue(mainControls, ctl::StopObjectFadeOutTimeKnob, p.stopoverFadeOutTime);
      setKnobValue(mainControls, ctl::StopObjectStopTimeKnob, p.stopoverStopTime);
      timecodeLabel(ctl::StopObjectFadeInTimeValueLabel, off || p.stopoverFadeInKind == 0 ? 0 : p.stopoverFadeInTime);
      timecodeLabel(ctl::StopObjectFadeOutTimeValueLabel, off || p.stopoverFadeOutKind == 0 ? 0 : p.stopoverFadeOutTime);
      timecodeLabel(ctl::StopObjectStopTimeValueLabel, off ? 0 : p.stopoverStopTime);
      break;
    case 3: {
      int16_t effects[16];
      stopoverEffects(p, effects);
      fillEffectGroup(ctl::StopObjectEffectCombo, projectSettings.stopoverObjectEffectShown, effects, off);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void registerObjectPages() {
  registerSidePanelPage(TabObjects, PageHeadObject, buildHeadObjectPage);
  registerSidePanelPage(TabObjects, PageStopoverObject, buildStopoverObjectPage);
  registerSidePanelPage(TabObjects, PageFreeObjects, buildFreeObjectsPage);
  registerSidePanelPage(TabObjects, PageDragAndDrop, buildDragAndDropPage);
}
