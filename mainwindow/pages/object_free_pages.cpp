// The free objects page and the drag-and-drop page of the Objects tab: the same free-object
// controls at two places, the object list, the position cases, and the catalogue browser
// below the 3D view.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/object_gallery_panel.h"
#include "mainwindow/pages/object_page_parts.h"
#include "mainwindow/pages/pages.h"
#include "model/free_objects.h"
#include "model/project_settings.h"
#include "routes/point_lookups.h"

void buildFreeObjectsPage();
void buildDragAndDropPage();

namespace {

using namespace object_pages;

// The name field's buffer while there is no current object.
char16_t noObjectName[30] = {};

FreeObject* currentObject() {
  const ProjectSettings& p = projectSettings;
  const int32_t c = p.currentFreeObject;
  return c >= 0 && c < p.freeObjectCount && c < kMaxFreeObjects ? &freeObjects[c] : nullptr;
}

void checkLink(FreeObject& o) {
  if (o.linkedPointId != -1 && waypointIndexOfId(o.linkedPointId) == -1) {
    o.linkedPointId = -1;
    o.panelState = -1;
    markPageRepair();
  }
}

void drawText187(int32_t label) { drawValueLabel(label, textOf(txt::Dashes)); }

// The section rows start at `top` (477 on the free objects page, 393 on the drag-and-drop page).
void placeSections(int32_t top) {
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t y = top + 28 * k;
    at(907 + 3 * k, 138, y);
    at(908 + 3 * k, 120, y);
    at(909 + 3 * k, 218, y);
    at(1906 + 2 * k, 0, y + 2);
    at(1907 + 2 * k, 240, y + 2);
  }
  at(ctl::FreeObjectOrientationCombo, 120, top);
  at(ctl::FreeObjectOrientationCaptionLabel, 0, top + 2);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t y = top + 28 * (k + 1);
    at(916 + 3 * k, 138, y);
    at(917 + 3 * k, 120, y);
    at(918 + 3 * k, 218, y);
    at(1913 + 2 * k, 0, y + 2);
    at(1914 + 2 * k, 240, y + 2);
  }
  at(ctl::FreeObjectFadeInCombo, 120, top);
  at(ctl::FreeObjectFadeOutCombo, 120, top + 56);
  const int32_t fadeKnobs[3][4] = {{933, 934, 935, 1}, {937, 938, 939, 3}, {940, 941, 942, 4}};
  for (const auto& k : fadeKnobs) {
    const int32_t y = top + 28 * k[3];
    at(k[0], 138, y);
    at(k[1], 120, y);
    at(k[2], 218, y);
  }
  for (int32_t k = 0; k < 5; ++k) at(1921 + k, 0, top + 28 * k);
  at(ctl::FreeObjectFadeInTimeValueLabel, 240, top + 28);
  at(ctl::FreeObjectFadeOutTimeValueLabel, 240, top + 84);
  at(ctl::FreeObjectStopTimeValueLabel, 240, top + 112);
  placeEffectGroup(ctl::FreeObjectEffectCombo, top);
}

// The position section of the free-object page: the knobs, captions and labels of a
// screen-fixed object or of an object on the globe, greyed out while there is no current object.
void positionSection(FreeObject* o) {
  const ProjectSettings& p = projectSettings;
  showPanelGroup(ctl::FreeObjectLongitudeKnob, 1);
  drawImages({ctl::FreeObjectLongitudeDown, ctl::FreeObjectLongitudeUp, ctl::FreeObjectLatitudeDown, ctl::FreeObjectLatitudeUp});
  const bool screen = o && o->screenFixed != 0;
  for (int32_t id : {ctl::FreeObjectAltitudeKnob, ctl::FreeObjectAltitudeDown, ctl::FreeObjectAltitudeUp}) showControl(mainControls, id, screen ? 0 : 1);
  if (!screen) drawImages({ctl::FreeObjectAltitudeDown, ctl::FreeObjectAltitudeUp});
  if (!o) {
    captions({{ctl::FreeObjectLongitudeCaptionLabel, txt::Longitude_308}, {ctl::FreeObjectLatitudeCaptionLabel, txt::Latitude_309}, {ctl::FreeObjectAltitudeCaptionLabel, txt::Altitude}});
    greyRange(ctl::FreeObjectLongitudeKnob, ctl::FreeObjectAltitudeUp, true);
    for (int32_t id : {ctl::FreeObjectLongitudeKnob, ctl::FreeObjectLatitudeKnob, ctl::FreeObjectAltitudeKnob}) setKnobValue(mainControls, id, 0);
    intLabel(ctl::FreeObjectLongitudeValueLabel, txt::FormatInt, 0);
    intLabel(ctl::FreeObjectLatitudeValueLabel, txt::FormatInt, 0);
    hundredthsLabel(ctl::FreeObjectAltitudeValueLabel, 0);
    return;
  }
  greyRange(ctl::FreeObjectLongitudeKnob, ctl::FreeObjectAltitudeUp, false);
  if (screen) {
    captions({{ctl::FreeObjectLongitudeCaptionLabel, txt::Horizontal}, {ctl::FreeObjectLatitudeCaptionLabel, txt::Vertical}});
    for (int32_t id : {ctl::FreeObjectLongitudeKnob, ctl::FreeObjectLatitudeKnob}) {
      setKnobMinimum(id, 0);
      setKnobMaximum(id, 10000);
    }
    setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(o->longitude * 100));
    setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(o->latitude * 100));
    formatLabelDouble(txt::FormatFixed2Percent, o->longitude);
    drawValueLabel(ctl::FreeObjectLongitudeValueLabel, labelText);
    formatLabelDouble(txt::FormatFixed2Percent, o->latitude);
    drawValueLabel(ctl::FreeObjectLatitudeValueLabel, labelText);
    return;
  }
  captions({{ctl::FreeObjectAltitudeCaptionLabel, txt::Altitude}});
  setKnobValue(mainControls, ctl::FreeObjectAltitudeKnob, truncated(o->altitude));
  hundredthsLabel(ctl::FreeObjectAltitudeValueLabel, o->altitude);
  if (p.flatMapMode == 1) {
    captions({{ctl::FreeObjectLongitudeCaptionLabel, txt::Horizontal}, {ctl::FreeObjectLatitudeCaptionLabel, txt::Vertical}});
    for (int32_t id : {ctl::FreeObjectLongitudeKnob, ctl::FreeObjectLatitudeKnob}) {
      setKnobMinimum(id, -10800);
      setKnobMaximum(id, 10800);
    }
    const double lon = std::clamp(o->longitude, std::min(p.flatMapMinX, p.flatMapMaxX),
                                  std::max(p.flatMapMinX, p.flatMapMaxX));
    const double lat = std::clamp(o->latitude, std::min(p.flatMapMinY, p.flatMapMaxY),
                                  std::max(p.flatMapMinY, p.flatMapMaxY));
    if (lon != o->longitude || lat != o->latitude) {
      o->longitude = lon;
      o->latitude = lat;
      markPageRepair();
    }
    setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(lon * 3600));
    setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(lat * 3600));
    // Unconfigured maps have bounds of 0: no percentage of them.
    if (p.flatMapMaxX != 0) {
      formatLabelDouble(txt::FormatFixed2Percent, lon * 100.0 / p.flatMapMaxX);
      drawValueLabel(ctl::FreeObjectLongitudeValueLabel, labelText);
    } else {
      drawText187(ctl::FreeObjectLongitudeValueLabel);
    }
    if (p.flatMapMaxY != 0) {
      formatLabelDouble(txt::FormatFixed2Percent, lat * 100.0 / p.flatMapMaxY);
      drawValueLabel(ctl::FreeObjectLatitudeValueLabel, labelText);
    } else {
      drawText187(ctl::FreeObjectLatitudeValueLabel);
    }
    return;
  }
  captions({{ctl::FreeObjectLongitudeCaptionLabel, txt::Longitude_308}, {ctl::FreeObjectLatitudeCaptionLabel, txt::Latitude_309}});
  setKnobMinimum(ctl::FreeObjectLongitudeKnob, -10800);
  setKnobMaximum(ctl::FreeObjectLongitudeKnob, 10800);
  setKnobMinimum(ctl::FreeObjectLatitudeKnob, -5400);
  setKnobMaximum(ctl::FreeObjectLatitudeKnob, 5400);
  setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(o->longitude * 60));
  setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(o->latitude * 60));
  char16_t text[32] = {};
  formatLongitude(text, o->longitude);
  drawValueLabel(ctl::FreeObjectLongitudeValueLabel, text);
  formatLatitude(text, o->latitude);
  drawValueLabel(ctl::FreeObjectLatitudeValueLabel, text);
}

void viewSection(const FreeObject* o) {
  captions({{ctl::FreeObjectOrientationCaptionLabel, txt::FaceToCamera}, {ctl::FreeObjectRotationXCaptionLabel, txt::RotationX}, {ctl::FreeObjectRotationYCaptionLabel, txt::RotationY}, {ctl::FreeObjectRotationZCaptionLabel, txt::RotationZ}});
  showPanelGroup(ctl::FreeObjectRotationXKnob, 1);
  drawImages({ctl::FreeObjectOrientationCombo, ctl::FreeObjectRotationXDown, ctl::FreeObjectRotationXUp, ctl::FreeObjectRotationYDown, ctl::FreeObjectRotationYUp, ctl::FreeObjectRotationZDown, ctl::FreeObjectRotationZUp});
  if (!o) {
    grey({ctl::FreeObjectOrientationCombo}, true);
    greyRange(ctl::FreeObjectRotationXKnob, ctl::FreeObjectRotationZUp, true);
    selectComboValue(mainControls, ctl::FreeObjectOrientationCombo, 0);
    for (int32_t k = 0; k < 3; ++k) {
      setKnobValue(mainControls, 916 + 3 * k, 0);
      intLabel(1914 + 2 * k, txt::FormatIntDegree, 0);
    }
    return;
  }
  grey({ctl::FreeObjectOrientationCombo}, o->screenFixed == 1);
  greyRange(ctl::FreeObjectRotationXKnob, ctl::FreeObjectRotationZUp, false);
  selectComboValue(mainControls, ctl::FreeObjectOrientationCombo, o->autoRotate);
  const double rotations[3] = {o->rotX, o->rotY, o->rotZ};
  for (int32_t k = 0; k < 3; ++k) {
    setKnobValue(mainControls, 916 + 3 * k, truncated(rotations[k]));
    intLabel(1914 + 2 * k, txt::FormatIntDegree, truncated(rotations[k]));
  }
}

void fadeSection(const FreeObject* o) {
  showPanelGroup(ctl::FreeObjectFadeInCombo, 1);
  captions({{ctl::FreeObjectFadeInCaptionLabel, txt::FadeInEffect}, {ctl::FreeObjectFadeInTimeCaptionLabel, txt::FadeInTime}, {ctl::FreeObjectFadeOutCaptionLabel, txt::FadeOutEffect}, {ctl::FreeObjectFadeOutTimeCaptionLabel, txt::FadeOutTime}, {ctl::FreeObjectStopTimeCaptionLabel, txt::StopTime_235}});
  drawImages({ctl::FreeObjectFadeInCombo, ctl::FreeObjectFadeInTimeDown, ctl::FreeObjectFadeInTimeUp, ctl::FreeObjectFadeOutCombo, ctl::FreeObjectFadeOutTimeDown, ctl::FreeObjectFadeOutTimeUp, ctl::FreeObjectStopTimeKnob, ctl::FreeObjectStopTimeDown, ctl::FreeObjectStopTimeUp});
  if (!o) {
    greyRange(ctl::FreeObjectFadeInCombo, ctl::FreeObjectStopTimeUp, true);
    selectComboValue(mainControls, ctl::FreeObjectFadeInCombo, 0);
    selectComboValue(mainControls, ctl::FreeObjectFadeOutCombo, 0);
    for (int32_t id : {ctl::FreeObjectFadeInTimeKnob, ctl::FreeObjectFadeOutTimeKnob, ctl::FreeObjectStopTimeKnob}) setKnobValue(mainControls, id, 0);
    for (int32_t id : {ctl::FreeObjectFadeInTimeValueLabel, ctl::FreeObjectFadeOutTimeValueLabel, ctl::FreeObjectStopTimeValueLabel}) timecodeLabel(id, 0);
    return;
  }
  grey({ctl::FreeObjectFadeInCombo, ctl::FreeObjectFadeOutCombo, ctl::FreeObjectStopTimeKnob, ctl::FreeObjectStopTimeDown, ctl::FreeObjectStopTimeUp}, false);
  greyRange(ctl::FreeObjectFadeInTimeKnob, ctl::FreeObjectFadeInTimeUp, o->fadeInKind == 0);
  greyRange(ctl::FreeObjectFadeOutTimeKnob, ctl::FreeObjectFadeOutTimeUp, o->fadeOutKind == 0);
  selectComboValue(mainControls, ctl::FreeObjectFadeInCombo, o->fadeInKind);
  selectComboValue(mainControls, ctl::FreeObjectFadeOutCombo, o->fadeOutKind);
  setKnobValue(mainControls, ctl::FreeObjectFadeInTimeKnob, o->fadeInTime);
  setKnobValue(mainControls, ctl::FreeObjectFadeOutTimeKnob, o->fadeOutTime);
  setKnobValue(mainControls, ctl::FreeObjectStopTimeKnob, o->stopTime);
  timecodeLabel(ctl::FreeObjectFadeInTimeValueLabel, o->fadeInTime);
  timecodeLabel(ctl::FreeObjectFadeOutTimeValueLabel, o->fadeOutTime);
  timecodeLabel(ctl::FreeObjectStopTimeValueLabel, o->stopTime);
}

void sectionOf(FreeObject* o) {
  switch (projectSettings.freeObjectSection) {
    case 0: positionSection(o); break;
    case 1: viewSection(o); break;
    case 2: fadeSection(o); break;
    case 3: {
      static const int16_t none[16] = {};
      fillEffectGroup(ctl::FreeObjectEffectCombo, projectSettings.freeObjectEffectShown, o ? o->effects : none, o == nullptr);
      break;
    }
    default: break;
  }
}

void selectSection() {
  const int32_t section = projectSettings.freeObjectSection;
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? ctl::FreeObjectEffectsOption : 929 + section);
}

// The thumbnail cell and the name field of the current object (or of none).
void objectCell(int32_t y, FreeObject* o) {
  const int32_t c = projectSettings.currentFreeObject;
  if (!o) {
    thumbnailCell(y, false, nullptr, false, nullptr);
    noObjectName[0] = 0;
    setTextFieldBuffer(ctl::FreeObjectNameField, noObjectName, 30);
    setKnobValue(mainControls, ctl::FreeObjectSizeKnob, 0);
    intLabel(ctl::FreeObjectSizeValueLabel, txt::FormatIntPercent, 0);
    return;
  }
  thumbnailCell(y, true, freeObjectNodes[c], o->kind != 0, &o->object);
  o->object.displayName[29] = 0;
  setTextFieldBuffer(ctl::FreeObjectNameField, o->object.displayName, 30);
  checkLink(*o);
  grey({ctl::FreeObjectShowCameraButton, ctl::FreeObjectDeleteCameraButton}, o->linkedPointId == -1);
  setKnobValue(mainControls, ctl::FreeObjectSizeKnob, o->size);
  intLabel(ctl::FreeObjectSizeValueLabel, txt::FormatIntPercent, o->size);
}

}  // namespace

// Builds the free-object page of the Objects tab for the current free object, section by
// section (the side panel's page table calls it).
void buildFreeObjectsPage() {
  ProjectSettings& p = projectSettings;
  FreeObject* o = currentObject();
  // 1: places.
  at(ctl::FreeObjectKindCombo, 120, 85);
  at(ctl::FreeObjectNewCaptionLabel, 0, 87);
  at(ctl::CurrentFreeObjectCombo, 120, 113);
  at(ctl::FreeObjectListCaptionLabel, 0, 115);
  at(ctl::FreeObjectNameField, 128, 148);
  at(ctl::FreeObjectNameCaptionLabel, 0, 143);
  at(ctl::FreeObjectAddButton, 120, 197);
  at(ctl::FreeObjectChangeButton, 120, 225);
  at(ctl::FreeObjectDeleteButton, 120, 253);
  at(ctl::FreeObjectAnimationSwitch, 120, 281);
  at(ctl::FreeObjectAnimationCaptionLabel, 0, 283);
  at(ctl::FreeObjectSizeStaticSwitch, 120, 309);
  at(ctl::FreeObjectSizeStaticCaptionLabel, 0, 311);
  at(ctl::FreeObjectSizeKnob, 138, 337);
  at(ctl::FreeObjectSizeDown, 120, 337);
  at(ctl::FreeObjectSizeUp, 218, 337);
  at(ctl::FreeObjectSizeCaptionLabel, 0, 339);
  at(ctl::FreeObjectSizeValueLabel, 240, 339);
  at(ctl::FreeObjectSetCameraButton, 20, 393);
  at(ctl::FreeObjectShowCameraButton, 125, 393);
  at(ctl::FreeObjectDeleteCameraButton, 230, 393);
  const int32_t xs[4] = {20, 99, 178, 257};
  const ControlId options[4] = {ctl::FreeObjectPositionOption, ctl::FreeObjectViewOption, ctl::FreeObjectFadeOption, ctl::FreeObjectEffectsOption};
  for (int k = 0; k < 4; ++k) at(options[k], xs[k], 449);
  placeSections(477);
  // 2-3: boxes, titles, captions.
  groupBox(61, 108, txt::FreeObjectSettings);
  groupBox(173, 192, txt::ObjectSelectionForFreeObject);
  groupBox(369, 52, txt::LinkToStopoverPoint_192);
  groupBox(425, 192, txt::SettingsForFreeObject);
  separator(470);
  captions({{ctl::FreeObjectNewCaptionLabel, txt::NewObject}, {ctl::FreeObjectListCaptionLabel, txt::ObjectList}, {ctl::FreeObjectNameCaptionLabel, txt::ChangeName}, {ctl::FreeObjectSizeCaptionLabel, txt::Size_183}, {ctl::FreeObjectSizeStaticCaptionLabel, txt::SizeStatic}, {ctl::FreeObjectAnimationCaptionLabel, txt::Animation}});
  // 4: the list.
  rebuildFreeObjectList(false);
  // 5-8.
  showPanelGroup(ctl::FreeObjectAnimationSwitch, 1);
  drawImages({ctl::CurrentFreeObjectCombo, ctl::FreeObjectShowCameraButton, ctl::FreeObjectSetCameraButton, ctl::FreeObjectDeleteCameraButton, ctl::FreeObjectKindCombo, ctl::FreeObjectAnimationSwitch, ctl::FreeObjectSizeStaticSwitch, ctl::FreeObjectAddButton, ctl::FreeObjectDeleteButton, ctl::FreeObjectChangeButton, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp, ctl::FreeObjectPositionOption, ctl::FreeObjectViewOption, ctl::FreeObjectFadeOption, ctl::FreeObjectEffectsOption});
  selectSection();
  grey({ctl::FreeObjectNameField, ctl::FreeObjectChangeButton, ctl::FreeObjectDeleteButton, ctl::FreeObjectShowCameraButton, ctl::FreeObjectSetCameraButton, ctl::FreeObjectDeleteCameraButton, ctl::FreeObjectAnimationSwitch, ctl::FreeObjectSizeStaticSwitch, ctl::FreeObjectSizeKnob, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp}, o == nullptr);
  if (o && o->kind != 0) grey({ctl::FreeObjectAnimationSwitch}, true);
  selectComboValue(mainControls, ctl::FreeObjectKindCombo, p.freeObjectKindChoice);
  setControlValue(mainControls, ctl::FreeObjectAnimationSwitch, o ? o->animationOn : 0);
  setControlValue(mainControls, ctl::FreeObjectSizeStaticSwitch, o ? o->sizeStatic : 0);
  // 9-10: the cell, the name, the link.
  objectCell(199, o);
  if (!o) selectComboValue(mainControls, ctl::CurrentFreeObjectCombo, 0);
  // 11: the section.
  sectionOf(o);
}

// Builds the drag-and-drop page of the Objects tab: the list of the objects on the globe, the
// catalogue browser below the 3D view, and the current object's cell and style choice (the side
// panel's page table calls it).
void buildDragAndDropPage() {
  ProjectSettings& p = projectSettings;
  FreeObject* o = currentObject();
  if (!editedPoolObjectRef) editedPoolObjectRef = &catalogueSelection;
  // 1: boxes and the bar behind the two lists below the view.
  groupBox(61, 220, txt::ObjectSelectionForFreeObject);
  groupBox(285, 52, txt::LinkToStopoverPoint_192);
  groupBox(341, 192, txt::SettingsForFreeObject);
  separator(386);
  {
    const uint8_t* pieces[8];
    frame24.clockwise(pieces);
    const uint8_t* panel = panelColour();
    drawPanel(mainWindow, belowViewX + 4, belowViewY + 20, viewAreaWidth - 8, 60, 24, panel[0],
              panel[1], panel[2], panel[3], 3, pieces);
  }
  // 2: places in the panel and below the view.
  at(ctl::CurrentFreeObjectCombo, 120, 85);
  at(ctl::DeleteDroppedObjectButton, 307, 85);
  at(ctl::FreeObjectNameField, 128, 120);
  at(ctl::FreeObjectAnimationSwitch, 120, 141);
  at(ctl::FreeObjectSizeStaticSwitch, 120, 169);
  at(ctl::FreeObjectSizeStaticCaptionLabel, 0, 171);
  at(ctl::FreeObjectSizeKnob, 138, 197);
  at(ctl::FreeObjectSizeDown, 120, 197);
  at(ctl::FreeObjectSizeUp, 218, 197);
  at(ctl::FreeObjectSizeCaptionLabel, 0, 199);
  at(ctl::FreeObjectSizeValueLabel, 240, 199);
  at(ctl::DragDropAppearanceCombo, 120, 225);
  at(ctl::DragDropColorButton, 120, 225);
  at(ctl::DragDropAppearanceCaptionLabel, 0, 227);
  at(ctl::DragDropLinkSwitch, 120, 253);
  at(ctl::DragDropParticleCaptionLabel, 0, 255);
  at(ctl::FreeObjectSetCameraButton, 20, 309);
  at(ctl::FreeObjectShowCameraButton, 125, 309);
  at(ctl::FreeObjectDeleteCameraButton, 230, 309);
  const int32_t xs[4] = {20, 99, 178, 257};
  const ControlId options[4] = {ctl::FreeObjectPositionOption, ctl::FreeObjectViewOption, ctl::FreeObjectFadeOption, ctl::FreeObjectEffectsOption};
  for (int k = 0; k < 4; ++k) at(options[k], xs[k], 365);
  placeSections(393);
  const int32_t bx = belowViewX, by = belowViewY, right = belowViewX + viewAreaWidth;
  moveControl(bx, by + 26, ctl::DragDropMainCategoryLabel);
  moveControl(bx + 105, by + 24, ctl::DragDropObjectPackCombo);
  moveControl(bx, by + 54, ctl::DragDropSubcategoryLabel);
  moveControl(bx + 105, by + 52, ctl::DragDropCategoryCombo);
  moveControl(right - 347, by + 24, ctl::DragDropInsertButton);
  moveControl(right - 313, by + 24, ctl::DragDropNewObjectButton);
  moveControl(right - 285, by + 24, ctl::DragDropDeleteObjectButton);
  moveControl(right - 347, by + 52, ctl::DragDropLastUsedSwitch);
  moveControl(right - 174, by + 52, ctl::DragDropFavoriteSwitch);
  // 3: titles and captions.
  captions({{ctl::FreeObjectSizeCaptionLabel, txt::Size_183}, {ctl::FreeObjectSizeStaticCaptionLabel, txt::SizeStatic}});
  // 4-5: the list of the 3D objects on the globe.
  rebuildFreeObjectList(true);
  // 6: shown controls.
  showPanelGroup(ctl::DragDropObjectPackCombo, 1);
  drawImages({ctl::CurrentFreeObjectCombo, ctl::FreeObjectShowCameraButton, ctl::FreeObjectSetCameraButton, ctl::FreeObjectDeleteCameraButton, ctl::FreeObjectAnimationSwitch, ctl::FreeObjectSizeStaticSwitch, ctl::DragDropNewObjectButton, ctl::DeleteDroppedObjectButton, ctl::DragDropDeleteObjectButton, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp, ctl::FreeObjectPositionOption, ctl::FreeObjectViewOption, ctl::FreeObjectFadeOption, ctl::FreeObjectEffectsOption});
  // 7: the catalogue browser.
  objectPageArea.x = belowViewX;
  objectPageArea.y = belowViewY;
  objectPageArea.width = objectStripWidth;
  showObjectCategoryPanel();
  // 8-9.
  selectSection();
  grey({ctl::FreeObjectNameField, ctl::DragDropDeleteObjectButton, ctl::DeleteDroppedObjectButton, ctl::FreeObjectShowCameraButton, ctl::FreeObjectSetCameraButton, ctl::FreeObjectDeleteCameraButton, ctl::FreeObjectAnimationSwitch, ctl::FreeObjectSizeStaticSwitch, ctl::FreeObjectSizeKnob, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp}, o == nullptr);
  if (o && o->kind != 0) grey({ctl::FreeObjectAnimationSwitch}, true);
  setControlValue(mainControls, ctl::FreeObjectAnimationSwitch, o ? o->animationOn : 0);
  setControlValue(mainControls, ctl::FreeObjectSizeStaticSwitch, o ? o->sizeStatic : 0);
  // 10: the cell.
  objectCell(87, o);
  if (!o) {
    captions({{ctl::DragDropParticleCaptionLabel, txt::Particle_489}, {ctl::DragDropAppearanceCaptionLabel, txt::Appearance}});
    grey({ctl::DragDropLinkSwitch, ctl::DragDropColorButton, ctl::DragDropAppearanceCombo}, true);
    setColourSwatch(mainControls, ctl::DragDropColorButton, 0, 0);
    showControl(mainControls, ctl::DragDropColorButton, 1);
    showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
    drawImages({ctl::DragDropColorButton});
  } else {
    // 11: particles and appearance.
    const bool particles = (o->object.flags & ObjectHasParticles) != 0;
    grey({ctl::DragDropLinkSwitch}, !particles);
    setControlValue(mainControls, ctl::DragDropLinkSwitch, particles && (o->object.flags & ObjectParticlesOn) ? 1 : 0);
    drawImages({ctl::DragDropLinkSwitch});
    captions({{ctl::DragDropParticleCaptionLabel, txt::Particle_489}, {ctl::DragDropAppearanceCaptionLabel, txt::Appearance}});
    int32_t pack = 0;
    for (int32_t k = 0; k < objectPackCount; ++k)
      if (std::memcmp(objectPacks[k].path, o->object.packName, sizeof o->object.packName) == 0) {
        pack = k;
        break;
      }
    // Without any pack, or an object index past the pack, there is no style to offer.
    const bool known = pack < objectPackCount && pack < loadablePackCapacity &&
                       o->object.itemIndex < objectPacks[pack].objectCount &&
                       o->object.itemIndex < packObjectCapacity;
    const PackObject* source = known ? &packObjects[pack][o->object.itemIndex] : nullptr;
    const int32_t styles = source ? source->styleCount : 0;
    if (styles == 0 || (styles == 1 && (source->flags & 1))) {
      setColourSwatch(mainControls, ctl::DragDropColorButton, o->object.color, 0);
      showControl(mainControls, ctl::DragDropColorButton, 1);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
      grey({ctl::DragDropColorButton, ctl::DragDropAppearanceCombo}, false);
      drawImages({ctl::DragDropColorButton});
    } else if (styles == 1) {
      setColourSwatch(mainControls, ctl::DragDropColorButton, 0, 0);
      showControl(mainControls, ctl::DragDropColorButton, 1);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
      drawImages({ctl::DragDropColorButton});
      grey({ctl::DragDropColorButton, ctl::DragDropAppearanceCombo}, true);
    } else {
      std::vector<std::u16string> names;
      const int32_t count = std::min(styles, 256);
      for (int32_t k = 0; k < count; ++k) names.push_back(styleNameOf(pack, *source, k));
      setSortedCombo(ctl::DragDropAppearanceCombo, names, refStyle(o->object));
      showControl(mainControls, ctl::DragDropColorButton, 0);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 1);
      grey({ctl::DragDropColorButton, ctl::DragDropAppearanceCombo}, false);
    }
  }
  sectionOf(o);
  (void)p;
}
