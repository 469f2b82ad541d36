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

// Lays out and fills two pages of the Objects tab from the current free object and the project
// settings. Each builder places its controls, rebuilds the object list, greys and sets the shared
// controls, and then draws the thumbnail cell and the one section chosen by freeObjectSection.
// Without a current object the same helpers show zeros and greyed controls. Building a page can
// also change the model: a dead waypoint link is dropped and a position outside the flat map is
// clamped, both followed by markPageRepair. The drag-and-drop page also hands objectPageArea and
// the edited reference to the catalogue browser.
void buildFreeObjectsPage();
void buildDragAndDropPage();

namespace {

using namespace object_pages;

// The name field's buffer while there is no current object.
char16_t noObjectName[30] = {};

// Returns null for a negative index, an index past the object count, or one past the array's
// capacity. Otherwise the result points into freeObjects itself, so writes through it change the
// project's object.
FreeObject* currentObject() {
  const ProjectSettings& p = projectSettings;
  const int32_t c = p.currentFreeObject;
  return c >= 0 && c < p.freeObjectCount && c < kMaxFreeObjects ? &freeObjects[c] : nullptr;
}

// Drops a link whose waypoint id can no longer be found; -1 stands for no link. objectCell calls
// this before it greys the controls that depend on the link, so a dead link already counts as none
// in the same pass.
void checkLink(FreeObject& o) {
  if (o.linkedPointId != -1 && waypointIndexOfId(o.linkedPointId) == -1) {
    o.linkedPointId = -1;
    o.panelState = -1;
    markPageRepair();
  }
}

// Stands in for a percentage on a flat map whose maximum bound is 0.
void drawText187(int32_t label) { drawValueLabel(label, textOf(txt::Dashes)); }

// The section rows start at `top` (477 on the free objects page, 393 on the drag-and-drop page).
void placeSections(int32_t top) {
  // Each row is 28 pixels high and takes three control ids, with the caption and value label 2
  // pixels lower. With top 477 and k = 1, knob 910 lands at y 505, and caption 1908 and label 1909
  // at y 507.
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t y = top + 28 * k;
    at(907 + 3 * k, 138, y);
    at(908 + 3 * k, 120, y);
    at(909 + 3 * k, 218, y);
    at(1906 + 2 * k, 0, y + 2);
    at(1907 + 2 * k, 240, y + 2);
  }
  // The sections overlap: each starts at the same top, and the panel group shown later decides
  // which one is seen. This one has its list in the first row, so its three knobs start one row
  // lower, at top + 28.
  at(945, 120, top);
  at(1945, 0, top + 2);
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t y = top + 28 * (k + 1);
    at(916 + 3 * k, 138, y);
    at(917 + 3 * k, 120, y);
    at(918 + 3 * k, 218, y);
    at(1913 + 2 * k, 0, y + 2);
    at(1914 + 2 * k, 240, y + 2);
  }
  at(932, 120, top);
  at(936, 120, top + 56);
  // The fourth number is the row, not a control id. Rows 0 and 2 hold the lists 932 and 936, so
  // the knobs go to rows 1, 3 and 4; with top 477, knob 937 lands at 477 + 84 = 561.
  const int32_t fadeKnobs[3][4] = {{933, 934, 935, 1}, {937, 938, 939, 3}, {940, 941, 942, 4}};
  for (const auto& k : fadeKnobs) {
    const int32_t y = top + 28 * k[3];
    at(k[0], 138, y);
    at(k[1], 120, y);
    at(k[2], 218, y);
  }
  for (int32_t k = 0; k < 5; ++k) at(1921 + k, 0, top + 28 * k);
  at(1926, 240, top + 28);
  at(1927, 240, top + 84);
  at(1928, 240, top + 112);
  // The base 3000 has to match the one sectionOf passes to fillEffectGroup, because the effect
  // controls are addressed relative to it.
  placeEffectGroup(3000, top);
}

// The position section of the free-object page: the knobs, captions and labels of a
// screen-fixed object or of an object on the globe, greyed out while there is no current object.
void positionSection(FreeObject* o) {
  const ProjectSettings& p = projectSettings;
  showPanelGroup(907, 1);
  drawImages({908, 909, 911, 912});
  // False without an object too, so an empty page shows the layout with the altitude row.
  const bool screen = o && o->screenFixed != 0;
  for (int32_t id : {913, 914, 915}) showControl(mainControls, id, screen ? 0 : 1);
  if (!screen) drawImages({914, 915});
  if (!o) {
    captions({{1906, 308}, {1908, 309}, {1910, 307}});
    greyRange(907, 915, true);
    for (int32_t id : {907, 910, 913}) setKnobValue(mainControls, id, 0);
    intLabel(1907, 462, 0);
    intLabel(1909, 462, 0);
    hundredthsLabel(1911, 0);
    return;
  }
  greyRange(907, 915, false);
  if (screen) {
    captions({{1906, 305}, {1908, 306}});
    // The same two knobs serve three kinds of position with different ranges, so every branch that
    // shows an object sets the limits again. Here one knob step is a hundredth of a percent: a
    // stored 12.5 becomes 1250, and 10000 is 100 percent.
    for (int32_t id : {907, 910}) {
      setKnobMinimum(id, 0);
      setKnobMaximum(id, 10000);
    }
    setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(o->longitude * 100));
    setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(o->latitude * 100));
    formatLabelDouble(465, o->longitude);
    drawValueLabel(1907, labelText);
    formatLabelDouble(465, o->latitude);
    drawValueLabel(1909, labelText);
    return;
  }
  captions({{1910, 307}});
  // Done before the flat map test because the altitude row is the same for the flat map and the
  // globe.
  setKnobValue(mainControls, ctl::FreeObjectAltitudeKnob, truncated(o->altitude));
  hundredthsLabel(1911, o->altitude);
  if (p.flatMapMode == 1) {
    captions({{1906, 305}, {1908, 306}});
    for (int32_t id : {907, 910}) {
      // The knobs count 3600 steps per map unit here, so the limits stand for -3 to 3 units, and a
      // longitude of 0.5 sets the knob to 1800.
      setKnobMinimum(id, -10800);
      setKnobMaximum(id, 10800);
    }
    // std::clamp needs its lower bound first, so min and max put the two bounds in order. A map
    // stored with minimum 1 and maximum -1 still clamps to the range from -1 to 1.
    const double lon = std::clamp(o->longitude, std::min(p.flatMapMinX, p.flatMapMaxX),
                                  std::max(p.flatMapMinX, p.flatMapMaxX));
    const double lat = std::clamp(o->latitude, std::min(p.flatMapMinY, p.flatMapMaxY),
                                  std::max(p.flatMapMinY, p.flatMapMaxY));
    // The page repair is marked only when the clamp moved something. With the bounds unchanged,
    // the next build finds the position inside and marks nothing, so the repair does not repeat
    // itself.
    if (lon != o->longitude || lat != o->latitude) {
      o->longitude = lon;
      o->latitude = lat;
      markPageRepair();
    }
    setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(lon * 3600));
    setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(lat * 3600));
    // Unconfigured maps have bounds of 0: no percentage of them.
    if (p.flatMapMaxX != 0) {
      // The percentage is taken of the maximum bound, not of the distance between the bounds: with
      // a maximum of 0.5, a longitude of 0.25 reads 50 and one of -0.25 reads -50.
      formatLabelDouble(465, lon * 100.0 / p.flatMapMaxX);
      drawValueLabel(1907, labelText);
    } else {
      drawText187(1907);
    }
    if (p.flatMapMaxY != 0) {
      formatLabelDouble(465, lat * 100.0 / p.flatMapMaxY);
      drawValueLabel(1909, labelText);
    } else {
      drawText187(1909);
    }
    return;
  }
  captions({{1906, 308}, {1908, 309}});
  // On the globe a step is one minute of arc: 10800 / 60 is 180 degrees of longitude and 5400 / 60
  // is 90 degrees of latitude. A longitude of 10.5 sets the knob to 630.
  setKnobMinimum(907, -10800);
  setKnobMaximum(907, 10800);
  setKnobMinimum(910, -5400);
  setKnobMaximum(910, 5400);
  setKnobValue(mainControls, ctl::FreeObjectLongitudeKnob, truncated(o->longitude * 60));
  setKnobValue(mainControls, ctl::FreeObjectLatitudeKnob, truncated(o->latitude * 60));
  char16_t text[32] = {};
  // The labels are formatted from the stored degrees, not from the knob values, so they do not
  // lose what the knob's whole minutes drop.
  formatLongitude(text, o->longitude);
  drawValueLabel(1907, text);
  formatLatitude(text, o->latitude);
  drawValueLabel(1909, text);
}

// Shows the orientation list and the three rotation knobs. With screenFixed at 1 the list is
// greyed, but the rotation knobs stay usable for any current object.
void viewSection(const FreeObject* o) {
  captions({{1945, 211}, {1913, 320}, {1915, 321}, {1917, 322}});
  showPanelGroup(916, 1);
  drawImages({945, 917, 918, 920, 921, 923, 924});
  if (!o) {
    grey({945}, true);
    greyRange(916, 924, true);
    selectComboValue(mainControls, ctl::FreeObjectOrientationCombo, 0);
    for (int32_t k = 0; k < 3; ++k) {
      setKnobValue(mainControls, 916 + 3 * k, 0);
      intLabel(1914 + 2 * k, 464, 0);
    }
    return;
  }
  grey({945}, o->screenFixed == 1);
  greyRange(916, 924, false);
  selectComboValue(mainControls, ctl::FreeObjectOrientationCombo, o->autoRotate);
  const double rotations[3] = {o->rotX, o->rotY, o->rotZ};
  // Knob and label get the same truncated rotation, so they agree with each other; the stored
  // value is left as it is. The ids step by 3 for the knobs and by 2 for the labels.
  for (int32_t k = 0; k < 3; ++k) {
    setKnobValue(mainControls, 916 + 3 * k, truncated(rotations[k]));
    intLabel(1914 + 2 * k, 464, truncated(rotations[k]));
  }
}

// A fade kind of 0 greys the time knob of that fade with its neighbours, while the values are
// still filled in. The stop time does not depend on either kind.
void fadeSection(const FreeObject* o) {
  showPanelGroup(932, 1);
  captions({{1921, 214}, {1922, 215}, {1923, 216}, {1924, 217}, {1925, 235}});
  drawImages({932, 934, 935, 936, 938, 939, 940, 941, 942});
  if (!o) {
    greyRange(932, 942, true);
    selectComboValue(mainControls, ctl::FreeObjectFadeInCombo, 0);
    selectComboValue(mainControls, ctl::FreeObjectFadeOutCombo, 0);
    for (int32_t id : {933, 937, 940}) setKnobValue(mainControls, id, 0);
    for (int32_t id : {1926, 1927, 1928}) timecodeLabel(id, 0);
    return;
  }
  // Together these three calls cover every id from 932 to 942, which undoes the greying left by a
  // build without an object.
  grey({932, 936, 940, 941, 942}, false);
  greyRange(933, 935, o->fadeInKind == 0);
  greyRange(937, 939, o->fadeOutKind == 0);
  selectComboValue(mainControls, ctl::FreeObjectFadeInCombo, o->fadeInKind);
  selectComboValue(mainControls, ctl::FreeObjectFadeOutCombo, o->fadeOutKind);
  setKnobValue(mainControls, ctl::FreeObjectFadeInTimeKnob, o->fadeInTime);
  setKnobValue(mainControls, ctl::FreeObjectFadeOutTimeKnob, o->fadeOutTime);
  setKnobValue(mainControls, ctl::FreeObjectStopTimeKnob, o->stopTime);
  timecodeLabel(1926, o->fadeInTime);
  timecodeLabel(1927, o->fadeOutTime);
  timecodeLabel(1928, o->stopTime);
}

// Fills only the section in use; an unknown section number draws nothing. Each case accepts a null
// object, and the effects case then passes sixteen zeros and asks for greyed controls.
void sectionOf(FreeObject* o) {
  switch (projectSettings.freeObjectSection) {
    case 0: positionSection(o); break;
    case 1: viewSection(o); break;
    case 2: fadeSection(o); break;
    case 3: {
      static const int16_t none[16] = {};
      fillEffectGroup(3000, projectSettings.freeObjectEffectShown, o ? o->effects : none, o == nullptr);
      break;
    }
    default: break;
  }
}

// The fourth option, 898, lies outside the run 929 to 931 and needs its own case. A section number
// outside 0 to 3 selects no option.
void selectSection() {
  const int32_t section = projectSettings.freeObjectSection;
  if (section >= 0 && section <= 3) selectOption(mainWindow, mainControls, section == 3 ? 898 : 929 + section);
}

// The thumbnail cell and the name field of the current object (or of none).
void objectCell(int32_t y, FreeObject* o) {
  // Used as an index only after the null test below, and a non-null object means currentObject has
  // accepted this index.
  const int32_t c = projectSettings.currentFreeObject;
  if (!o) {
    thumbnailCell(y, false, nullptr, false, nullptr);
    // The buffer is emptied on each pass, so text left in it does not show up as the name of no
    // object.
    noObjectName[0] = 0;
    setTextFieldBuffer(943, noObjectName, 30);
    setKnobValue(mainControls, ctl::FreeObjectSizeKnob, 0);
    intLabel(1904, 463, 0);
    return;
  }
  thumbnailCell(y, true, freeObjectNodes[c], o->kind != 0, &o->object);
  // The field works on the object's own 30-character array. Ending it at index 29 keeps a name
  // without a terminator from being read past the array.
  o->object.displayName[29] = 0;
  setTextFieldBuffer(943, o->object.displayName, 30);
  checkLink(*o);
  // Narrows the greying done by the page builders, which enable 925 and 927 for any object. The
  // cell therefore has to be drawn after their grey call, or an unlinked object would keep both
  // enabled.
  grey({925, 927}, o->linkedPointId == -1);
  setKnobValue(mainControls, ctl::FreeObjectSizeKnob, o->size);
  intLabel(1904, 463, o->size);
}

}  // namespace

// Builds the free-object page of the Objects tab for the current free object, section by
// section (the side panel's page table calls it).
void buildFreeObjectsPage() {
  ProjectSettings& p = projectSettings;
  FreeObject* o = currentObject();
  // 1: places.
  at(944, 120, 85);
  at(1944, 0, 87);
  at(900, 120, 113);
  at(1930, 0, 115);
  at(943, 128, 148);
  at(1929, 0, 143);
  at(901, 120, 197);
  at(903, 120, 225);
  at(902, 120, 253);
  at(897, 120, 281);
  at(1901, 0, 283);
  at(899, 120, 309);
  at(1902, 0, 311);
  at(904, 138, 337);
  at(905, 120, 337);
  at(906, 218, 337);
  at(1903, 0, 339);
  at(1904, 240, 339);
  at(926, 20, 393);
  at(925, 125, 393);
  at(927, 230, 393);
  const int32_t xs[4] = {20, 99, 178, 257};
  const int32_t options[4] = {929, 930, 931, 898};
  for (int k = 0; k < 4; ++k) at(options[k], xs[k], 449);
  placeSections(477);
  // 2-3: boxes, titles, captions.
  groupBox(61, 108, 188);
  groupBox(173, 192, 189);
  groupBox(369, 52, 192);
  groupBox(425, 192, 193);
  separator(470);
  captions({{1944, 209}, {1930, 190}, {1929, 208}, {1903, 183}, {1902, 286}, {1901, 942}});
  // 4: the list.
  rebuildFreeObjectList(false);
  // 5-8.
  showPanelGroup(897, 1);
  drawImages({900, 925, 926, 927, 944, 897, 899, 901, 902, 903, 905, 906, 929, 930, 931, 898});
  selectSection();
  grey({943, 903, 902, 925, 926, 927, 897, 899, 904, 905, 906}, o == nullptr);
  // Has to follow the call above, which would otherwise enable 897 again for an object whose kind
  // is not 0.
  if (o && o->kind != 0) grey({897}, true);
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
  // The catalogue browser edits whatever this points to, so it needs a target before the panel is
  // shown.
  if (!editedPoolObjectRef) editedPoolObjectRef = &catalogueSelection;
  // 1: boxes and the bar behind the two lists below the view.
  groupBox(61, 220, 189);
  groupBox(285, 52, 192);
  groupBox(341, 192, 193);
  separator(386);
  {
    // The bar is drawn before the lists so that they land on top of it. It covers 20 to 80 pixels
    // below belowViewY, and the two rows of controls start at 24 and 52.
    const uint8_t* pieces[8];
    frame24.clockwise(pieces);
    const uint8_t* panel = panelColour();
    drawPanel(mainWindow, belowViewX + 4, belowViewY + 20, viewAreaWidth - 8, 60, 24, panel[0],
              panel[1], panel[2], panel[3], 3, pieces);
  }
  // 2: places in the panel and below the view.
  at(900, 120, 85);
  at(3713, 307, 85);
  at(943, 128, 120);
  at(897, 120, 141);
  at(899, 120, 169);
  at(1902, 0, 171);
  at(904, 138, 197);
  at(905, 120, 197);
  at(906, 218, 197);
  at(1903, 0, 199);
  at(1904, 240, 199);
  // The style list 3703 and the colour swatch 3711 share one place. Each branch at the end of this
  // function shows one and hides the other.
  at(3703, 120, 225);
  at(3711, 120, 225);
  at(3723, 0, 227);
  at(3705, 120, 253);
  at(3722, 0, 255);
  at(926, 20, 309);
  at(925, 125, 309);
  at(927, 230, 309);
  const int32_t xs[4] = {20, 99, 178, 257};
  const int32_t options[4] = {929, 930, 931, 898};
  for (int k = 0; k < 4; ++k) at(options[k], xs[k], 365);
  placeSections(393);
  const int32_t bx = belowViewX, by = belowViewY, right = belowViewX + viewAreaWidth;
  moveControl(bx, by + 26, 3720);
  moveControl(bx + 105, by + 24, 3700);
  moveControl(bx, by + 54, 3721);
  moveControl(bx + 105, by + 52, 3701);
  // These are measured from the right edge of the view and the lists from its left edge, so a
  // change of the view's width moves the two groups apart or together.
  moveControl(right - 347, by + 24, 3706);
  moveControl(right - 313, by + 24, 3712);
  moveControl(right - 285, by + 24, 3714);
  moveControl(right - 347, by + 52, 3710);
  moveControl(right - 174, by + 52, 3707);
  // 3: titles and captions.
  captions({{1903, 183}, {1902, 286}});
  // 4-5: the list of the 3D objects on the globe.
  rebuildFreeObjectList(true);
  // 6: shown controls.
  showPanelGroup(3700, 1);
  drawImages({900, 925, 926, 927, 897, 899, 3712, 3713, 3714, 905, 906, 929, 930, 931, 898});
  // 7: the catalogue browser.
  objectPageArea.x = belowViewX;
  objectPageArea.y = belowViewY;
  objectPageArea.width = objectStripWidth;
  showObjectCategoryPanel();
  // 8-9.
  selectSection();
  grey({943, 3714, 3713, 925, 926, 927, 897, 899, 904, 905, 906}, o == nullptr);
  if (o && o->kind != 0) grey({897}, true);
  setControlValue(mainControls, ctl::FreeObjectAnimationSwitch, o ? o->animationOn : 0);
  setControlValue(mainControls, ctl::FreeObjectSizeStaticSwitch, o ? o->sizeStatic : 0);
  // 10: the cell.
  objectCell(87, o);
  if (!o) {
    captions({{3722, 489}, {3723, 492}});
    grey({3705, 3711, 3703}, true);
    setColourSwatch(mainControls, ctl::DragDropColorButton, 0, 0);
    showControl(mainControls, ctl::DragDropColorButton, 1);
    showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
    drawImages({3711});
  } else {
    // 11: particles and appearance.
    const bool particles = (o->object.flags & ObjectHasParticles) != 0;
    grey({3705}, !particles);
    // Reads as on only when the object has particles and they are switched on; the second flag
    // alone shows as off.
    setControlValue(mainControls, ctl::DragDropLinkSwitch, particles && (o->object.flags & ObjectParticlesOn) ? 1 : 0);
    drawImages({3705});
    captions({{3722, 489}, {3723, 492}});
    int32_t pack = 0;
    // The full fixed width of the name field is compared, including what follows the end of the
    // text, and the first match ends the search.
    for (int32_t k = 0; k < objectPackCount; ++k)
      if (std::memcmp(objectPacks[k].path, o->object.packName, sizeof o->object.packName) == 0) {
        pack = k;
        break;
      }
    // Without any pack, or an object index past the pack, there is no style to offer.
    const bool known = pack < objectPackCount && pack < loadablePackCapacity &&
                       o->object.itemIndex < objectPacks[pack].objectCount &&
                       o->object.itemIndex < packObjectCapacity;
    // Both the pack's own object count and the table's capacity were tested above, because a pack
    // may hold more objects than its table row.
    const PackObject* source = known ? &packObjects[pack][o->object.itemIndex] : nullptr;
    const int32_t styles = source ? source->styleCount : 0;
    // The style count picks the control. No style, or a single style with flag bit 1 set, gives a
    // usable colour swatch; a single style without the bit gives a greyed swatch; two or more give
    // the list. A null source counts as 0 styles, so the first test keeps it from being
    // dereferenced.
    if (styles == 0 || (styles == 1 && (source->flags & 1))) {
      setColourSwatch(mainControls, ctl::DragDropColorButton, o->object.color, 0);
      showControl(mainControls, ctl::DragDropColorButton, 1);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
      grey({3711, 3703}, false);
      drawImages({3711});
    } else if (styles == 1) {
      setColourSwatch(mainControls, ctl::DragDropColorButton, 0, 0);
      showControl(mainControls, ctl::DragDropColorButton, 1);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 0);
      drawImages({3711});
      grey({3711, 3703}, true);
    } else {
      std::vector<std::u16string> names;
      // The list stops at 256 entries: with 300 styles, 0 to 255 are offered, and a reference to
      // style 280 shows the first row instead.
      const int32_t count = std::min(styles, 256);
      for (int32_t k = 0; k < count; ++k) names.push_back(styleNameOf(pack, *source, k));
      setSortedCombo(3703, names, refStyle(o->object));
      showControl(mainControls, ctl::DragDropColorButton, 0);
      showControl(mainControls, ctl::DragDropAppearanceCombo, 1);
      grey({3711, 3703}, false);
    }
  }
  sectionOf(o);
  (void)p;
}
