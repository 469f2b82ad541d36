// The Rovi Zidizo panel: the stage list of the current route with its duration and the
// route-editing buttons, and four boxes for the current stage and waypoint (route line,
// transportation, object at the waypoint, text at the waypoint). Everything shown comes from
// the stage table and the waypoints; the only write is the emptied text of a waypoint whose
// text is switched off.
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "catalogues/object_page.h"
#include "gui/text_names.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "mainwindow/panel_frames.h"
#include "model/free_objects.h"
#include "model/line_styles.h"
#include "model/route_slots.h"
#include "routes/easy_assist_stages.h"
#include "scene/image_object.h"

namespace {

EasyAssistStages& table() { return projectSettings.easyAssistStages; }

// The stage count and current stage as the panel may use them: a count from a file outside
// 1..50 never addresses more rows than list 5000 has.
int32_t stageCount() { return std::clamp<int32_t>(table().easyStageCount, 1, kEasyAssistMaxStages); }
int32_t currentStage() {
  return std::clamp<int32_t>(table().easyStageCurrent, 0, stageCount() - 1);
}

void setDisabled(std::initializer_list<int32_t> ids, int32_t disabled) {
  for (int32_t id : ids) setControlDisabled(mainControls, id, disabled);
}
void setRangeDisabled(int32_t first, int32_t last, int32_t disabled) {
  for (int32_t id = first; id <= last; ++id) setControlDisabled(mainControls, id, disabled);
}

void title(int textNumber, int32_t x, int32_t y) {
  drawText(mainWindow, textOf(textNumber), captionFont, panelX + x, panelY + y);
}

// A caption label of the panel in the value font, written over the saved background: the label
// reaches left of its group box, and a fill in the panel colour would show there as a block.
using panel::caption;

void easyPercentLabel(ControlId id, int32_t value) {
  formatLabelInt(txt::FormatIntPercent, value);
  drawValueLabel(id, labelText);
}

// A picture head or stopover object's pixels scaled into the thumbnail cell; formats other than
// RGB, RGBA and luminance (or no pixels) leave the strip empty.
void drawPictureThumbnail(TLV::Object* object, int32_t x, int32_t y) {
  auto* image = dynamic_cast<TLV::Image*>(object);
  if (!image) return;
  const unsigned char* pixels = image->getPixelData();
  const int32_t width = image->getPixelWidth(), height = image->getPixelHeight();
  if (!pixels || width <= 0 || height <= 0) return;
  uint32_t layout = 0;
  switch (image->getPixelFormat()) {
    case 0x1907: layout = BlitRgb; break;    // GL_RGB
    case 0x1908: layout = BlitRgba; break;   // GL_RGBA
    case 0x1909: layout = BlitGrey; break;   // GL_LUMINANCE
    default: return;
  }
  drawThumbnail(pixels, x, y, width, height, layout);
}

// One thumbnail cell: the shaded strip, the picture (or the empty piece) and the frame.
void drawCell(int32_t cellY, TLV::Object* object, bool isPicture, const PoolObjectRef* ref,
              const uint8_t* emptyPiece) {
  const int32_t x = panelX, y = panelY + cellY;
  drawShadedStrip(x + 16, y + 2, 98, 73);
  if (object) {
    if (isPicture) {
      drawPictureThumbnail(object, x + 17, y + 3);
    } else if (ref) {
      if (const uint8_t* thumb = packObjectThumbnail(*ref)) drawObjectThumbnail(thumb, x + 17, y + 3);
    }
  } else {
    blitImage(mainWindow, emptyPiece, x + 17, y + 3, 96, 71, BlitRgbaBlend, nullptr);
  }
  blitImage(mainWindow, sidePanelPicture, x + 14, y, 102, 77, BlitRgbaBlend, nullptr);
}

// Draws the whole Rovi Zidizo panel from the project: its group boxes, the stage list with one
// row per stage, the stage's duration, and for the current stage's waypoint its line, transport,
// text and object settings. A route without points shows every group empty and disabled, so
// nothing on the panel acts on a waypoint that is not there.
void buildEasyAssistPanel() {
  if (!mainControls) return;
  const int32_t slot = projectSettings.currentSlot;
  const bool validSlot = slot >= 0 && slot < 10;
  const int32_t points = validSlot ? slotPointCount(slot) : 0;
  const int32_t count = stageCount();
  const int32_t stage = currentStage();

  // 1-2: the group and its five boxes.
  showPanelGroup(ctl::EasyStageCombo, 1);
  for (const auto& box : {std::pair<int32_t, int32_t>{15, 136}, {155, 80}, {239, 164},
                          {407, 108}, {519, 108}})
    drawOpaqueGroupBox(panelX + 8, panelY + box.first, panelWidth - 16, box.second);

  // 3: the colour buttons' defaults.
  setColourSwatch(mainControls, ctl::EasyLineColor1Button, 0xFFFFFF00u, 1);
  setColourSwatch(mainControls, ctl::EasyLineColor2Button, 0xFFFF0000u, 1);

  // 4: title and captions of the travel section.
  title(txt::TravelSection, 14, 22);
  caption(ctl::EasySectionCaptionLabel, txt::Section);
  caption(ctl::EasySectionTimeCaptionLabel, txt::SectionTime);
  caption(ctl::EasyAccelerationCaptionLabel, txt::AccelerationAndDeceleration);

  // 5: the stage list with one row per stage.
  resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::EasyStageCombo, -1, count, -1, keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<const uint8_t* const>(), -1, keepSetting<int32_t>());
  selectComboValue(mainControls, ctl::EasyStageCombo, stage);

  // 6: add and delete.
  setControlDisabled(mainControls, ctl::EasyDeleteStageButton, points == 0 ? 1 : 0);
  setControlDisabled(mainControls, ctl::EasyAddStageButton, lastEasyAssistStagePointCount() < 2 ? 1 : 0);

  // 7: the stage's duration.
  const int32_t duration = table().easyStageDuration[stage];
  setKnobValue(mainControls, ctl::EasySectionTimeKnob, duration);
  {
    char16_t timecode[32] = {};
    formatTimecode(duration, timecode);
    drawValueLabel(ctl::EasySectionTimeValueLabel, timecode);
  }

  // 8-10: the titles and captions of the four boxes.
  title(txt::RouteLineForStage, 41, 162);
  caption(ctl::EasyLineShapeCaptionLabel, txt::LineShape);
  caption(ctl::EasyLineColorCaptionLabel, txt::LineColor);
  caption(ctl::EasyMotionModeCaptionLabel, txt::MotionMode);
  caption(ctl::EasyFlightAltitudeCaptionLabel, txt::FlightAltitude);
  caption(ctl::EasyTextEffectsCaptionLabel, txt::TextEffects);
  caption(ctl::EasyFadeInOutCaptionLabel, txt::FadeInOut);
  title(txt::TransportationForStage, 41, 246);
  title(txt::ObjectAtWaypoint, 41, 414);
  title(txt::TextAtWaypoint, 41, 526);

  // 11: a route without points: everything empty, dimmed and disabled.
  if (points == 0) {
    drawCell(263, nullptr, false, nullptr, thumbnailCellPictures[0]);
    drawCell(431, nullptr, false, nullptr, thumbnailCellPictures[1]);
    const uint8_t* c = panelColour();
    shadeRect(panelX + 17, panelY + 266, 96, 71, c[0], c[1], c[2]);
    shadeRect(panelX + 17, panelY + 434, 96, 71, c[0], c[1], c[2]);
    setColourSwatch(mainControls, ctl::EasyLineColor1Button, 0, 1);
    setColourSwatch(mainControls, ctl::EasyLineColor2Button, 0, 1);
    for (int32_t id : {ctl::EasyLineLookCombo, ctl::EasyStageTransitionCombo, ctl::EasyMotionModeCombo, ctl::EasyTextEffectCombo, ctl::EasyTextTransitionCombo, ctl::EasyCalmMovementCombo}) selectComboValue(mainControls, id, 0);
    static char16_t emptyLine[41] = {};
    emptyLine[0] = 0;
    setTextFieldBuffer(ctl::EasyTextField, emptyLine, 40);
    for (int32_t id : {ctl::EasyRouteLineSwitch, ctl::EasyHeadObjectSwitch, ctl::EasyStopoverTextSwitch, ctl::EasyStopObjectSwitch, ctl::EasyLineShapeSwitch, ctl::EasyBrakeAndAccelerateSwitch}) setControlValue(mainControls, id, 0);
    setDisabled({ctl::EasyBrakeAndAccelerateSwitch, ctl::EasyWaypointToPlaceButton, ctl::EasyDeleteWaypointButton, ctl::EasyLineShapeSwitch, ctl::EasyFontButton}, 1);
    setRangeDisabled(ctl::EasyRouteLineSwitch, ctl::EasyLineColor2Button, 1);
    setRangeDisabled(ctl::EasyHeadObjectSwitch, ctl::EasyFlightAltitudeUp, 1);
    setRangeDisabled(ctl::EasyStopoverTextSwitch, ctl::EasyTextTransitionCombo, 1);
    setRangeDisabled(ctl::EasyStopObjectSwitch, ctl::EasyObjectTransitionCombo, 1);
    easyPercentLabel(ctl::EasyFlightAltitudeValueLabel, 0);
    return;
  }

  // 12: a route with points.
  const int32_t startIndex = std::clamp<int32_t>(currentEasyAssistStageStart(), 0, points - 1);
  const int32_t currentIndex =
      std::clamp<int32_t>(projectSettings.currentPoint[slot], 0, points - 1);
  Waypoint* start = waypoints[slot][startIndex];
  Waypoint* point = waypoints[slot][currentIndex];
  if (!start || !point) return;

  // 12.1: the line colours of the current waypoint's slot.
  if (point->lineStyleSlot < kLineStyleSlots) {
    const LineStyle style = readLineStyle(point->lineStyleSlot);
    setColourSwatch(mainControls, ctl::EasyLineColor1Button, style.color1, 1);
    setColourSwatch(mainControls, ctl::EasyLineColor2Button, style.color2, 1);
  }

  // 12.2-12.3: the two thumbnails.
  TLV::Object* head = headObjects[slot][startIndex];
  const bool transportOn = table().easyStageTransportOn[stage] == 1;
  if (transportOn && head)
    drawCell(263, head, start->headObjectKind == 2, &start->headObject, thumbnailCellPictures[0]);
  else
    drawCell(263, nullptr, false, nullptr, thumbnailCellPictures[0]);
  TLV::Object* stopover = stopoverObjects[slot][currentIndex];
  if (point->stopoverObjectKind != 0 && stopover)
    drawCell(431, stopover, point->stopoverObjectKind == 2, &point->stopoverObject,
             thumbnailCellPictures[1]);
  else
    drawCell(431, nullptr, false, nullptr, thumbnailCellPictures[1]);

  // 12.4: values.
  const int32_t shape = table().easyStageLinePreset[stage];
  selectComboValue(mainControls, ctl::EasyLineLookCombo, shape);
  selectComboValue(mainControls, ctl::EasyStageTransitionCombo, table().easyStageTransition[stage]);
  selectComboValue(mainControls, ctl::EasyMotionModeCombo, start->motionMode);
  setKnobValue(mainControls, ctl::EasyFlightAltitudeKnob, start->flightAltitude);
  selectComboValue(mainControls, ctl::EasyObjectEffectCombo, point->stopoverEffectPreset);
  selectComboValue(mainControls, ctl::EasyObjectTransitionCombo, point->stopoverTransitionPreset);
  selectComboValue(mainControls, ctl::EasyCalmMovementCombo, start->headCalmMovement);
  const bool lineOn = table().easyStageLineOn[stage] == 1;
  setControlValue(mainControls, ctl::EasyRouteLineSwitch, lineOn ? 1 : 0);
  setControlValue(mainControls, ctl::EasyHeadObjectSwitch, transportOn ? 1 : 0);
  setControlValue(mainControls, ctl::EasyStopoverTextSwitch, point->stopoverTextOn != 0 ? 1 : 0);
  setControlValue(mainControls, ctl::EasyStopObjectSwitch, point->stopoverObjectKind != 0 ? 1 : 0);
  setControlValue(mainControls, ctl::EasyLineShapeSwitch, table().easyStageAngular[stage] == 1 ? 1 : 0);
  setControlValue(mainControls, ctl::EasyBrakeAndAccelerateSwitch, table().easyStageEase[stage] == 1 ? 1 : 0);

  // 12.5: the switches.
  setDisabled({ctl::EasyBrakeAndAccelerateSwitch, ctl::EasyWaypointToPlaceButton, ctl::EasyDeleteWaypointButton, ctl::EasyLineShapeSwitch, ctl::EasyRouteLineSwitch, ctl::EasyHeadObjectSwitch, ctl::EasyStopoverTextSwitch, ctl::EasyStopObjectSwitch, ctl::EasyFontButton}, 0);

  // 12.6: the route line; the second colour only for two-coloured (odd) shapes.
  if (lineOn) {
    setDisabled({ctl::EasyLineLookCombo, ctl::EasyLineColor1Button}, 0);
    setControlDisabled(mainControls, ctl::EasyLineColor2Button, shape % 2 == 1 ? 0 : 1);
  } else {
    setDisabled({ctl::EasyLineLookCombo, ctl::EasyLineColor1Button, ctl::EasyLineColor2Button}, 1);
  }

  // 12.7: the transportation; the flight altitude only in flight mode.
  if (transportOn) {
    setRangeDisabled(ctl::EasyHeadObjectSelectButton, ctl::EasyMotionModeCombo, 0);
    const bool flight = start->motionMode == 1;
    setRangeDisabled(ctl::EasyFlightAltitudeKnob, ctl::EasyFlightAltitudeUp, flight ? 0 : 1);
    easyPercentLabel(ctl::EasyFlightAltitudeValueLabel, flight ? start->flightAltitude : 0);
  } else {
    setRangeDisabled(ctl::EasyHeadObjectSelectButton, ctl::EasyFlightAltitudeUp, 1);
    easyPercentLabel(ctl::EasyFlightAltitudeValueLabel, 0);
  }

  // 12.8: the text at the waypoint. While it is off its lines are emptied, so switching the
  // text off discards it.
  if (point->stopoverTextOn == 0) {
    selectOption(mainWindow, mainControls, ctl::EasyTextAlignLeftOption);
    for (auto& line : point->stopoverText) line[0] = 0;
    setTextFieldBuffer(ctl::EasyTextField, point->stopoverText[0], 40);
    selectComboValue(mainControls, ctl::EasyTextEffectCombo, point->stopoverTextEffectPreset);
    selectComboValue(mainControls, ctl::EasyTextTransitionCombo, point->stopoverTextTransitionPreset);
    setRangeDisabled(ctl::EasyTextAlignLeftOption, ctl::EasyTextTransitionCombo, 1);
  } else {
    switch (point->stopoverTextAlign) {
      case 0: selectOption(mainWindow, mainControls, ctl::EasyTextAlignLeftOption); break;
      case 1: selectOption(mainWindow, mainControls, ctl::EasyTextAlignCentreOption); break;
      case 2: selectOption(mainWindow, mainControls, ctl::EasyTextAlignRightOption); break;
      default:
        for (int32_t id : {ctl::EasyTextAlignLeftOption, ctl::EasyTextAlignCentreOption, ctl::EasyTextAlignRightOption}) setControlValue(mainControls, id, 0);
        break;
    }
    setTextFieldBuffer(ctl::EasyTextField, point->stopoverText[0], 40);
    selectComboValue(mainControls, ctl::EasyTextEffectCombo, point->stopoverTextEffectPreset);
    selectComboValue(mainControls, ctl::EasyTextTransitionCombo, point->stopoverTextTransitionPreset);
    setRangeDisabled(ctl::EasyTextAlignLeftOption, ctl::EasyTextTransitionCombo, 0);
  }

  // 12.9: the object at the waypoint.
  setRangeDisabled(ctl::EasyStopObjectSelectButton, ctl::EasyObjectTransitionCombo, point->stopoverObjectKind == 0 ? 1 : 0);
}

}  // namespace

void registerEasyAssistPanel() { registerSidePanelPage(-1, 0, buildEasyAssistPanel); }
