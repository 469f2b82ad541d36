// The Optical FX tab's commands: the step buttons beside its knobs, its switches, its lists and
// its two colour buttons. The knobs themselves change their fields through their own handlers.
#include <cstddef>
#include <cstring>

#include "animation/camera_points.h"
#include "animation/overlays.h"
#include "app/camera_fx.h"
#include "app/view_area.h"
#include "dialogs/colour_requester.h"
#include "globe/editor_view.h"
#include "globe/scene_settings.h"
#include "gui/toolkit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/camera_fx_pages.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/undo.h"

namespace {

// One knob of the tab: its field (offset and width in the project settings), its range and
// the undo code its handler and its step buttons record.
struct FxKnob {
  int32_t knob, raise, lower, undoCode;
  size_t offset;
  int32_t width;  // 2 or 4 bytes
  int32_t minimum, maximum;
};

#define FX_FIELD(name) offsetof(ProjectSettings, name), int32_t(sizeof(ProjectSettings::name))

const FxKnob fxKnobs[] = {
    {250, 252, 251, 285, FX_FIELD(global3DObjectSize), 1, 1000},
    {253, 255, 254, 286, FX_FIELD(globalImageObjectSize), 1, 1000},
    {256, 258, 257, 287, FX_FIELD(globalTextObjectSize), 1, 1000},
    {669, 671, 670, 307, FX_FIELD(dynamicShadowIntensity), 0, 100},
    {673, 675, 674, 310, FX_FIELD(staticShadowDistance), 0, 100},
    {676, 678, 677, 311, FX_FIELD(staticShadowAngle), 0, 359},
    {679, 681, 680, 308, FX_FIELD(staticShadowIntensity), 0, 100},
    {683, 684, 685, 294, FX_FIELD(compassPositionX), 0, 100},
    {686, 687, 688, 295, FX_FIELD(compassPositionY), 0, 100},
    {689, 690, 691, 296, FX_FIELD(compassSize), 0, 100},
    {692, 693, 694, 297, FX_FIELD(compassOpacity), 0, 100},
    {862, 863, 864, 300, FX_FIELD(guidePositionX), 0, 100},
    {865, 866, 867, 301, FX_FIELD(guidePositionY), 0, 100},
    {868, 869, 870, 302, FX_FIELD(guideSize), 0, 100},
    {2701, 2702, 2703, 271, FX_FIELD(depthOfFieldStrength), 0, 100},
    {2704, 2705, 2706, 272, FX_FIELD(depthOfFieldFocalLength), 0, 100},
    {4500, 4501, 4502, 278, FX_FIELD(cloudShiftX), 0, 359},
    {4503, 4504, 4505, 279, FX_FIELD(cloudShiftY), 0, 179},
    {4506, 4507, 4508, 280, FX_FIELD(cloudWindDirection), 0, 359},
    {4509, 4510, 4512, 281, FX_FIELD(cloudWindSpeed), 0, 1000},
    {4513, 4514, 4515, 282, FX_FIELD(cloudHeight), 1, 1000},
    {4516, 4517, 4518, 274, FX_FIELD(waveHeight), 1, 2000},
    {4519, 4520, 4521, 275, FX_FIELD(waveDirection), 0, 359},
    {4522, 4523, 4524, 269, FX_FIELD(mountainHeight), 1, 200},
};

#undef FX_FIELD

int32_t fieldValue(const FxKnob& k) {
  const char* base = reinterpret_cast<const char*>(&projectSettings) + k.offset;
  if (k.width == 4) {
    int32_t v;
    std::memcpy(&v, base, 4);
    return v;
  }
  int16_t v;
  std::memcpy(&v, base, 2);
  return v;
}

void storeField(const FxKnob& k, int32_t value) {
  char* base = reinterpret_cast<char*>(&projectSettings) + k.offset;
  if (k.width == 4) {
    std::memcpy(base, &value, 4);
  } else {
    const int16_t v = static_cast<int16_t>(value);
    std::memcpy(base, &v, 2);
  }
}

// A step button: the undo step comes first and stays even at the end of the range; a step
// within the range hands the new value to the knob's own handler, which records and shows it.
bool stepFxKnob(int32_t id) {
  for (const FxKnob& k : fxKnobs) {
    if (id != k.raise && id != k.lower) continue;
    pushUndo(k.undoCode);
    const int32_t value = fieldValue(k);
    const int32_t next = id == k.raise ? value + 1 : value - 1;
    if (next < k.minimum || next > k.maximum) return true;
    storeField(k, next);
    setKnobValue(mainControls, k.knob, next);
    callKnobHandler(k.knob, next);
    invalidateView();
    return true;
  }
  return false;
}

void storeToggle(int32_t id, int32_t value) {
  ProjectSettings& p = projectSettings;
  switch (id) {
    case 663: p.atmosphereOn = uint8_t(value); break;
    case 667: p.dynamicShadowOn = value; break;
    case 672: p.staticShadowOn = int16_t(value); break;
    case 668: p.particlesOn = int16_t(value); break;
    case 695: p.lensFlareOn = uint8_t(value); break;
    case 2710: p.moonAndStarsOn = uint8_t(value); break;
    case 2700: p.depthOfFieldOn = uint8_t(value); break;
    case 696: p.waterWavesOn = uint8_t(value); break;
    case 4525: p.waterMirroringOn = int16_t(value); break;
    case 698: p.cloudsOn = int16_t(value); break;
    default: break;
  }
}

bool onFxToggle(int32_t id) {
  int32_t code = 0;
  switch (id) {
    case 663: code = 267; break;
    case 667: code = 283; break;
    case 672: code = 284; break;
    case 668: code = 288; break;
    case 695: code = 289; break;
    case 2710: code = 268; break;
    case 2700: code = 270; break;
    case 696: code = 273; break;
    case 4525: code = 276; break;
    case 698: code = 304; break;
    default: return false;
  }
  pushUndo(code);
  const int32_t value = controlValueOf(mainControls, id);
  storeToggle(id, value);
  switch (id) {
    case 2700:
      setDofEnabled(int16_t(value));
      refreshSidePanel();
      break;
    case 696:
      applyWaveControlsState();
      for (ControlId c = 4516; c <= 4521; ++c) drawControlImage(mainWindow, mainControls, c);
      break;
    case 2710:
    case 4525:
      break;
    default:
      refreshSidePanel();
      break;
  }
  invalidateView();
  return true;
}

// The water's highlight for a reflection entry; a flat map has no reflections at all.
void applyWaterReflection(int32_t entry) {
  freeCameraPreviews();
  if (projectSettings.flatMapMode == 1 || entry == 0) {
    setWaterShininess(100.0f);
    setWaterSpecular(0.0f, 0.0f, 0.0f);
    setOceanSpecularStrength(0.0f);
  } else if (entry == 1) {
    setWaterShininess(100.0f);
    setWaterSpecular(1.0f, 1.0f, 1.0f);
    setOceanSpecularStrength(0.5f);
  } else if (entry == 2) {
    setWaterShininess(50.0f);
    setWaterSpecular(1.0f, 1.0f, 1.0f);
    setOceanSpecularStrength(1.0f);
  }
  projectModified = 1;
}

bool onFxCombo(int32_t id) {
  ProjectSettings& p = projectSettings;
  const int32_t entry = selectedValueOf(mainControls, id);
  switch (id) {
    case 682:
      pushUndo(undo::CompassRoseMode);
      p.compassRoseMode = int16_t(entry);
      break;
    case 860:
    case 861: {
      pushUndo(id == 860 ? undo::NavigationGlobeTexture : undo::NavigationGlobeMarker);
      int16_t& field = id == 860 ? p.navigationGlobeMode : p.navigationGlobeMarker;
      if (entry != field) releaseNavigationGlobe();
      field = int16_t(entry);
      break;
    }
    case 697:
      if (entry != p.waterReflections) {
        pushUndo(undo::WaterReflections);
        p.waterReflections = int16_t(entry);
        applyWaterReflection(entry);
      }
      break;
    case 699:
      if (entry != p.cloudKind) {
        pushUndo(undo::CloudKind);
        p.cloudKind = int16_t(entry);
        applyWeatherClouds();
        freeCameraPreviews();
        projectModified = 1;
      }
      break;
    default:
      return false;
  }
  refreshSidePanel();
  invalidateView();
  return true;
}

bool onFxColour(int32_t id) {
  if (id != 661 && id != 662) return false;
  // The undo step holds the colour before the dialog; a cancelled dialog leaves it.
  pushUndo(id == 661 ? undo::LightColor : undo::AmbientLightColor);
  uint32_t* field = id == 661 ? &projectSettings.lightColor : &projectSettings.ambientLightColor;
  chooseColor(field, 0, areaWidth(), areaHeight());
  if (mainWindow) mainWindow->fullRepaint = 1;
  refreshSidePanel();
  invalidateView();
  return true;
}

}  // namespace

bool onOpticalFxCommand(int32_t kind, int32_t id) {
  switch (kind) {
    case Button:
      return stepFxKnob(id) || onFxColour(id);
    case Toggle:
      return onFxToggle(id);
    case Combo:
      return onFxCombo(id);
    default:
      return false;
  }
}
