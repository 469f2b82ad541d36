// The pages of the Objects tab: the head object and stopover object of the current waypoint
// (here), the free objects and the drag-and-drop page (object_free_pages.cpp).
#include "mainwindow/pages/pages.h"

#include "animation/field_evaluation.h"
#include "animation/object_updates.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/gui_window.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_page_parts.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "model/route_slots.h"

// Declared outside the unnamed namespace so that they link to their definitions in
// object_free_pages.cpp.
void buildFreeObjectsPage();
void buildDragAndDropPage();

namespace {

using namespace object_pages;

// Hands back the slot and index along with the waypoint. They may be used only when the result is
// not null: with a slot out of range, index is never written. The index is checked against the
// route's count and against the table size, and the result can still be null when the table holds
// no waypoint there.
Waypoint* currentWaypoint(int32_t& slot, int32_t& index) {
  slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kRouteCount) return nullptr;
  index = projectSettings.currentPoint[slot];
  if (index < 0 || index >= slotPointCount(slot) || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

// Checks nothing: slot and index must come from a successful currentWaypoint call. The pages below
// use track 8 for the size, 9 to 11 for the place and 12 to 14 for the turn.
double keyValue(int32_t slot, int32_t track, int32_t index) {
  return keyTracks[slot].tracks[track].keys[index].value;
}

// The point's page, or its notice; null when the notice was shown.
Waypoint* stopoverOrNotice(int32_t& slot, int32_t& index) {
  // A missing waypoint is handled first because the stopover test reads the record. After either
  // notice the builders return at once, so none of the page's controls are added.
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
// Joins the two separate runs into one array of sixteen, rotations in 0 to 5 and the rest in 6 to
// 15, as fillEffectGroup expects one continuous run. The head object's values already lie that way
// and are passed without a copy.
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
  // The two conditions differ for a kind such as 3: it is not chosen, so the object's own settings
  // are greyed, yet it is sized, so size, place and turn stay editable.
  const bool chosen = kind == 1 || kind == 2;
  const bool sized = !(kind == 0 || kind == 4);
  // 2-3: boxes, titles, captions.
  groupBox(61, 52, 292);
  groupBox(117, 248, 293);
  groupBox(369, 192, 304);
  separator(414);
  captions({{1610, 294}, {1612, 297}, {1631, 948}, {1632, 952}, {1630, 942}, {1628, 286}});
  // 4: the fixed part.
  showPanelGroup(588, 1);
  drawImages({615, 616, 638, 645, 648, 649, 647, 618, 619, 644, 639, 640, 641, 588});
  const int32_t section = projectSettings.headObjectSection;
  // The options for sections 0 to 2 are 639 to 641, while section 3 has the separate id 588. A
  // stored section outside 0 to 3 selects no option and builds no lower part.
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? 588 : 639 + section);
  // 5: greying by kind.
  grey({616, 638, 645, 648, 649, 647, 644}, !chosen);
  // Must follow the call above: 649 is in both lists, and the later, stricter rule has to win.
  grey({649, 650, 651}, !chosen || p.motionMode != 1);
  grey({617, 618, 619}, !sized);
  // 6: values.
  selectComboValue(mainControls, ctl::HeadObjectKindCombo, kind);
  setControlValue(mainControls, ctl::HeadObjectAutomaticDirectionSwitch, p.headAutoDirection);
  selectComboValue(mainControls, ctl::HeadObjectCalmMovementCombo, p.headCalmMovement);
  selectComboValue(mainControls, ctl::HeadObjectMotionModeCombo, p.motionMode);
  // The switch shows the opposite of the stored flag: a stored 0 appears as 1.
  setControlValue(mainControls, ctl::HeadObjectStopAtStopoverSwitch, 1 - p.headAnimationStops);
  setControlValue(mainControls, ctl::HeadObjectSizeStaticSwitch, p.headSizeStatic);
  setKnobValue(mainControls, ctl::HeadObjectFlightAltitudeKnob, p.flightAltitude);
  // The head object's size is read from the key track, not from the waypoint record.
  const int32_t size = truncated(keyValue(slot, 8, index));
  setKnobValue(mainControls, ctl::HeadObjectSizeKnob, size);
  // The label reads 0 outside motion mode 1, although the knob still receives the stored altitude.
  intLabel(1633, 463, p.motionMode == 1 ? p.flightAltitude : 0);
  intLabel(1613, 463, size);
  // 7: the head object in force at this waypoint.
  {
    // The flag is global, so it is raised only for this one query and put back before anything
    // else runs. A return added in between would leave it raised.
    const int32_t saved = outputRenderActive;
    outputRenderActive = 1;
    // The object in force is asked at the waypoint's key time (track 0), not at its value.
    const int32_t active = activeHeadObjectAt(keyTracks[slot].tracks[0].keys[index].time);
    outputRenderActive = saved;
    const TLV::Object* node = nullptr;
    const Waypoint* owner = nullptr;
    // The result may be negative or beyond the tables; node and owner then stay null and the cell
    // shows the empty piece.
    if (active >= 0 && active < slotPointCount(slot) && active < kMaxPoints) {
      node = headObjects[slot][active];
      owner = waypoints[slot][active];
    }
    // Kind and catalogue reference come from the owner, so a node without one cannot be drawn and
    // counts as absent.
    if (!owner) node = nullptr;
    thumbnailCell(143, node != nullptr, node, owner && owner->headObjectKind == 2,
                  owner ? &owner->headObject : nullptr);
  }
  // 8-9: the section.
  switch (section) {
    case 0:
      showPanelGroup(620, 1);
      drawImages({621, 622, 624, 625, 627, 628});
      captions({{1614, 319}, {1616, 318}, {1618, 307}});
      // Covers all three knobs with their buttons, and depends on sized, not on chosen.
      greyRange(620, 628, !sized);
      setKnobValue(mainControls, ctl::HeadObjectRotationAroundPointKnob, truncated(keyValue(slot, 9, index)));
      setKnobValue(mainControls, ctl::HeadObjectDistanceKnob, truncated(keyValue(slot, 10, index)));
      setKnobValue(mainControls, ctl::HeadObjectAltitudeKnob, truncated(keyValue(slot, 11, index)));
      intLabel(1615, 464, truncated(keyValue(slot, 9, index)));
      // The label gets the full value and the knob the truncated one: 1234.7 sets the knob to 1234
      // and reads 12.35%.
      hundredthsLabel(1617, keyValue(slot, 10, index));
      hundredthsLabel(1619, keyValue(slot, 11, index));
      break;
    case 1:
      showPanelGroup(629, 1);
      drawImages({643, 630, 631, 633, 634, 636, 637});
      captions({{1627, 211}, {1620, 320}, {1622, 321}, {1624, 322}});
      grey({643}, !sized);
      greyRange(629, 637, !sized);
      selectComboValue(mainControls, ctl::HeadObjectOrientationCombo, p.headAutoRotate);
      // Each axis takes three control ids and two label ids: k = 1 reads track 13, sets knob 632
      // and writes label 1623.
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t v = truncated(keyValue(slot, 12 + k, index));
        setKnobValue(mainControls, 629 + 3 * k, v);
        intLabel(1621 + 2 * k, 464, v);
      }
      break;
    case 2: {
      showPanelGroup(850, 1);
      captions({{1850, 214}, {1851, 215}, {1853, 216}, {1854, 217}});
      drawImages({850, 852, 853, 854, 856, 857});
      const int32_t count = slotPointCount(slot);
      // The last point has no leg to fade in on, the first none to fade out on.
      if (index == count - 1) {
        // The test comes before the assignment, so the project counts as modified only when a
        // stored effect is really removed. On a route with a single point both this branch and the
        // one for index 0 run, and both effects are cleared.
        if (p.departureEffect != 0) markPageRepair();
        p.departureEffect = 0;
        grey({850}, true);
        greyRange(851, 853, true);
      } else {
        grey({850}, false);
        // Only the time controls depend on the effect; the combo itself stays usable so that an
        // effect can be chosen again.
        greyRange(851, 853, p.departureEffect == 0);
      }
      if (index == 0) {
        if (p.arrivalEffect != 0) markPageRepair();
        p.arrivalEffect = 0;
        grey({854}, true);
        greyRange(855, 857, true);
      } else {
        grey({854}, false);
        greyRange(855, 857, p.arrivalEffect == 0);
      }
      // Filled after the repairs above, so the combos show the values that remain in the record.
      selectComboValue(mainControls, ctl::HeadObjectDepartureFadeCombo, p.departureEffect);
      selectComboValue(mainControls, ctl::HeadObjectArrivalFadeCombo, p.arrivalEffect);
      setKnobValue(mainControls, ctl::HeadObjectFadeInTimeKnob, p.departurePause);
      setKnobValue(mainControls, ctl::HeadObjectFadeOutTimeKnob, p.arrivalPause);
      timecodeLabel(1852, p.departurePause);
      timecodeLabel(1855, p.arrivalPause);
      break;
    }
    case 3:
      // The values are passed straight from the waypoint record, and the whole section is greyed
      // unless the kind is 1 or 2.
      fillEffectGroup(3400, projectSettings.headObjectEffectShown, headEffects(p), !chosen);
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
  groupBox(61, 52, 167);
  groupBox(117, 192, 168);
  groupBox(313, 192, 165);
  separator(358);
  captions({{1520, 178}, {1522, 183}, {1521, 942}, {1541, 286}});
  showPanelGroup(518, 1);
  drawImages({520, 518, 549, 521, 523, 524, 545, 546, 547, 519});
  const int32_t section = projectSettings.stopoverObjectSection;
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? 519 : 545 + section);
  // The kind combo is left out of the greying, otherwise an object could never be chosen again.
  if (off) {
    grey({521, 522, 523, 524, 518, 549}, true);
  } else {
    greyRange(521, 524, false);
    grey({549}, false);
    // 518 is usable for kind 1 only; the other controls of this part need just some object.
    grey({518}, kind != 1);
  }
  // Unlike the head object, a stopover object belongs to this waypoint alone, so no earlier one is
  // searched. A null node gives the empty piece whatever the kind says.
  thumbnailCell(143, stopoverObjects[slot][index] != nullptr, stopoverObjects[slot][index], kind == 2,
                &p.stopoverObject);
  selectComboValue(mainControls, ctl::StopObjectKindCombo, kind);
  setControlValue(mainControls, ctl::StopObjectAnimationSwitch, p.stopoverAnimationOn);
  setControlValue(mainControls, ctl::StopObjectSizeStaticSwitch, p.stopoverSizeStatic);
  // The stopover object's size, place and turn come from the waypoint record, not from key tracks.
  setKnobValue(mainControls, ctl::StopObjectSizeKnob, p.stopoverObjectSize);
  intLabel(1523, 463, p.stopoverObjectSize);
  switch (section) {
    case 0: {
      showPanelGroup(526, 1);
      captions({{1526, 319}, {1529, 318}, {1531, 307}});
      drawImages({527, 528, 530, 531, 533, 534});
      greyRange(526, 534, off);
      const int32_t orbit = truncated(p.stopoverObjectOrbit);
      setKnobValue(mainControls, ctl::StopObjectRotationAroundPointKnob, orbit);
      setKnobValue(mainControls, ctl::StopObjectDistanceKnob, truncated(p.stopoverObjectDistance));
      setKnobValue(mainControls, ctl::StopObjectAltitudeKnob, truncated(p.stopoverObjectAltitude));
      intLabel(1527, 464, orbit);
      hundredthsLabel(1530, p.stopoverObjectDistance);
      hundredthsLabel(1532, p.stopoverObjectAltitude);
      break;
    }
    case 1: {
      showPanelGroup(536, 1);
      captions({{1540, 211}, {1534, 320}, {1536, 321}, {1538, 322}});
      drawImages({537, 538, 540, 541, 543, 544});
      // 548 lies outside the range greyed next and needs its own call.
      grey({548}, off);
      greyRange(536, 544, off);
      selectComboValue(mainControls, ctl::StopObjectOrientationCombo, p.stopoverAutoRotate);
      // Gathered into an array so that one loop serves the three axes: k = 1 takes the Y rotation
      // to knob 539 and label 1537.
      const double rotations[3] = {p.stopoverObjectRotX, p.stopoverObjectRotY, p.stopoverObjectRotZ};
      for (int32_t k = 0; k < 3; ++k) {
        setKnobValue(mainControls, 536 + 3 * k, truncated(rotations[k]));
        intLabel(1535 + 2 * k, 464, truncated(rotations[k]));
      }
      break;
    }
    case 2:
      showPanelGroup(800, 1);
      captions({{1800, 214}, {1801, 215}, {1803, 216}, {1804, 217}, {1806, 235}});
      drawImages({800, 802, 803, 804, 806, 807, 808, 809, 810});
      if (off) {
        // Without an object the whole group is greyed. Otherwise the two fade combos and the stop
        // time are usable, and each fade's time controls follow whether that fade has a kind.
        greyRange(800, 810, true);
      } else {
        grey({800, 804}, false);
        greyRange(808, 810, false);
        greyRange(801, 803, p.stopoverFadeInKind == 0);
        greyRange(805, 807, p.stopoverFadeOutKind == 0);
      }
      selectComboValue(mainControls, ctl::StopObjectFadeInCombo, p.stopoverFadeInKind);
      selectComboValue(mainControls, ctl::StopObjectFadeOutCombo, p.stopoverFadeOutKind);
      setKnobValue(mainControls, ctl::StopObjectFadeInTimeKnob, p.stopoverFadeInTime);
      setKnobValue(mainControls, ctl::StopObjectFadeOutTimeKnob, p.stopoverFadeOutTime);
      setKnobValue(mainControls, ctl::StopObjectStopTimeKnob, p.stopoverStopTime);
      // A time that does not apply reads as zero frames while its knob keeps the stored value:
      // with fade kind 0 and a time of 50, the knob stands at 50 and the label shows the timecode
      // of 0.
      timecodeLabel(1802, off || p.stopoverFadeInKind == 0 ? 0 : p.stopoverFadeInTime);
      timecodeLabel(1805, off || p.stopoverFadeOutKind == 0 ? 0 : p.stopoverFadeOutTime);
      timecodeLabel(1807, off ? 0 : p.stopoverStopTime);
      break;
    case 3: {
      // A local copy, so nothing done to this array could reach the waypoint.
      int16_t effects[16];
      stopoverEffects(p, effects);
      fillEffectGroup(3200, projectSettings.stopoverObjectEffectShown, effects, off);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The first two builders are local to this source file and can be reached from elsewhere only
// through this registration.
void registerObjectPages() {
  registerSidePanelPage(TabObjects, PageHeadObject, buildHeadObjectPage);
  registerSidePanelPage(TabObjects, PageStopoverObject, buildStopoverObjectPage);
  registerSidePanelPage(TabObjects, PageFreeObjects, buildFreeObjectsPage);
  registerSidePanelPage(TabObjects, PageDragAndDrop, buildDragAndDropPage);
}
