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
  // The first three are control ids: the knob itself and the buttons that add or take away 1. The
  // undo code goes to pushUndo.
  int32_t knob, raise, lower, undoCode;
  // Counted in bytes from the start of ProjectSettings, which lets one table serve members of
  // different widths.
  size_t offset;
  int32_t width;  // 2 or 4 bytes
  // Both ends are allowed values. A step past them is refused, neither clamped nor wrapped, so an
  // angle of 359 does not go on to 0.
  int32_t minimum, maximum;
};

// Expands to two initialisers, offset and then width, so it must stand where FxKnob declares those
// two fields. Taking the width from the member itself keeps the row right if the member changes
// between 2 and 4 bytes.
#define FX_FIELD(name) offsetof(ProjectSettings, name), int32_t(sizeof(ProjectSettings::name))

// stepFxKnob searches this table by button id and takes the first match, so a button id must not
// appear in two rows. Both the field access and the range check of a step rest on the row alone. A
// 2-byte field has room for all the ranges here, the largest being 2000.
const FxKnob fxKnobs[] = {
    {ctl::GlobalSize3dObjectsKnob, ctl::GlobalSize3dObjectsUp, ctl::GlobalSize3dObjectsDown,
     undo::GlobalSize3dObjects, FX_FIELD(global3DObjectSize), 1, 1000},
    {ctl::GlobalSizeImageObjectsKnob, ctl::GlobalSizeImageObjectsUp,
     ctl::GlobalSizeImageObjectsDown, undo::GlobalSizeImageObjects, FX_FIELD(globalImageObjectSize),
     1, 1000},
    {ctl::GlobalSizeTextObjectsKnob, ctl::GlobalSizeTextObjectsUp, ctl::GlobalSizeTextObjectsDown,
     undo::GlobalSizeTextObjects, FX_FIELD(globalTextObjectSize), 1, 1000},
    {ctl::DynamicShadowIntensityKnob, ctl::DynamicShadowIntensityUp,
     ctl::DynamicShadowIntensityDown, undo::DynamicShadowIntensity,
     FX_FIELD(dynamicShadowIntensity), 0, 100},
    {ctl::StaticShadowDistanceKnob, ctl::StaticShadowDistanceUp, ctl::StaticShadowDistanceDown,
     undo::StaticShadowDistance, FX_FIELD(staticShadowDistance), 0, 100},
    {ctl::StaticShadowAngleKnob, ctl::StaticShadowAngleUp, ctl::StaticShadowAngleDown,
     undo::StaticShadowAngle, FX_FIELD(staticShadowAngle), 0, 359},
    {ctl::StaticShadowIntensityKnob, ctl::StaticShadowIntensityUp, ctl::StaticShadowIntensityDown,
     undo::StaticShadowIntensity, FX_FIELD(staticShadowIntensity), 0, 100},
    {ctl::CompassXKnob, ctl::CompassXUp, ctl::CompassXDown, undo::CompassX,
     FX_FIELD(compassPositionX), 0, 100},
    {ctl::CompassYKnob, ctl::CompassYUp, ctl::CompassYDown, undo::CompassY,
     FX_FIELD(compassPositionY), 0, 100},
    {ctl::CompassSizeKnob, ctl::CompassSizeUp, ctl::CompassSizeDown, undo::CompassSize,
     FX_FIELD(compassSize), 0, 100},
    {ctl::CompassOpacityKnob, ctl::CompassOpacityUp, ctl::CompassOpacityDown, undo::CompassOpacity,
     FX_FIELD(compassOpacity), 0, 100},
    {ctl::NavigationGlobeXKnob, ctl::NavigationGlobeXUp, ctl::NavigationGlobeXDown,
     undo::NavigationGlobeX, FX_FIELD(guidePositionX), 0, 100},
    {ctl::NavigationGlobeYKnob, ctl::NavigationGlobeYUp, ctl::NavigationGlobeYDown,
     undo::NavigationGlobeY, FX_FIELD(guidePositionY), 0, 100},
    {ctl::NavigationGlobeSizeKnob, ctl::NavigationGlobeSizeUp, ctl::NavigationGlobeSizeDown,
     undo::NavigationGlobeSize, FX_FIELD(guideSize), 0, 100},
    {ctl::DepthOfFieldStrengthKnob, ctl::DepthOfFieldStrengthUp, ctl::DepthOfFieldStrengthDown,
     undo::DepthOfFieldStrength, FX_FIELD(depthOfFieldStrength), 0, 100},
    {ctl::FocalLengthKnob, ctl::FocalLengthUp, ctl::FocalLengthDown, undo::FocalLength,
     FX_FIELD(depthOfFieldFocalLength), 0, 100},
    {ctl::CloudShiftXKnob, ctl::CloudShiftXUp, ctl::CloudShiftXDown, undo::CloudShiftX,
     FX_FIELD(cloudShiftX), 0, 359},
    {ctl::CloudShiftYKnob, ctl::CloudShiftYUp, ctl::CloudShiftYDown, undo::CloudShiftY,
     FX_FIELD(cloudShiftY), 0, 179},
    {ctl::WindDirectionKnob, ctl::WindDirectionUp, ctl::WindDirectionDown, undo::WindDirection,
     FX_FIELD(cloudWindDirection), 0, 359},
    {ctl::WindSpeedKnob, ctl::WindSpeedUp, ctl::WindSpeedDown, undo::WindSpeed,
     FX_FIELD(cloudWindSpeed), 0, 1000},
    {ctl::CloudHeightKnob, ctl::CloudHeightUp, ctl::CloudHeightDown, undo::CloudHeight,
     FX_FIELD(cloudHeight), 1, 1000},
    {ctl::WaveHeightKnob, ctl::WaveHeightUp, ctl::WaveHeightDown, undo::WaveHeight,
     FX_FIELD(waveHeight), 1, 2000},
    {ctl::WaveDirectionKnob, ctl::WaveDirectionUp, ctl::WaveDirectionDown, undo::WaveDirection,
     FX_FIELD(waveDirection), 0, 359},
    {ctl::MountainHeightKnob, ctl::MountainHeightUp, ctl::MountainHeightDown, undo::MountainHeight,
     FX_FIELD(mountainHeight), 1, 200},
};

#undef FX_FIELD

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble. A
// width other than 4 is read as a signed 16-bit value and widened.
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

// Mirror of fieldValue. The 2-byte path narrows the value, so callers must check the range first,
// as stepFxKnob does.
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
    // Recorded before the field is touched, so the step can hold the old value.
    pushUndo(k.undoCode);
    const int32_t value = fieldValue(k);
    const int32_t next = id == k.raise ? value + 1 : value - 1;
    // True means that the button was recognised, not that the value changed. Raising a shadow
    // angle of 359 gives 360, which is over the maximum, so the field, the knob and the view stay
    // as they are.
    if (next < k.minimum || next > k.maximum) return true;
    // The field, the knob's display and its handler all get the same number, in this order, so the
    // handler already finds the new value in the settings.
    storeField(k, next);
    setKnobValue(mainControls, k.knob, next);
    callKnobHandler(k.knob, next);
    invalidateView();
    return true;
  }
  // Not a step button; onOpticalFxCommand then tries the colour buttons.
  return false;
}

// The casts follow the differing widths of the members. An id outside the list stores nothing.
void storeToggle(int32_t id, int32_t value) {
  ProjectSettings& p = projectSettings;
  switch (id) {
    case ctl::AtmosphereSwitch: p.atmosphereOn = uint8_t(value); break;
    case ctl::DynamicShadowSwitch: p.dynamicShadowOn = value; break;
    case ctl::StaticShadowSwitch: p.staticShadowOn = int16_t(value); break;
    case ctl::ParticlesSwitch: p.particlesOn = int16_t(value); break;
    case ctl::LensFlareSwitch: p.lensFlareOn = uint8_t(value); break;
    case ctl::MoonAndStarsSwitch: p.moonAndStarsOn = uint8_t(value); break;
    case ctl::DepthOfFieldSwitch: p.depthOfFieldOn = uint8_t(value); break;
    case ctl::WaterWavesSwitch: p.waterWavesOn = uint8_t(value); break;
    case ctl::WaterMirroringSwitch: p.waterMirroringOn = int16_t(value); break;
    case ctl::CloudsSwitch: p.cloudsOn = int16_t(value); break;
    default: break;
  }
}

// The first switch both finds the undo code and turns away foreign ids, so nothing is recorded or
// stored for a control of another family. A new switch needs a case here and one in storeToggle;
// without the latter it would record an undo step but never store its value.
bool onFxToggle(int32_t id) {
  int32_t code = 0;
  switch (id) {
    case ctl::AtmosphereSwitch: code = undo::Atmosphere; break;
    case ctl::DynamicShadowSwitch: code = undo::DynamicObjectShadows; break;
    case ctl::StaticShadowSwitch: code = undo::StaticObjectShadows; break;
    case ctl::ParticlesSwitch: code = undo::Particles; break;
    case ctl::LensFlareSwitch: code = undo::LensFlare; break;
    case ctl::MoonAndStarsSwitch: code = undo::MoonAndStars; break;
    case ctl::DepthOfFieldSwitch: code = undo::DepthOfField; break;
    case ctl::WaterWavesSwitch: code = undo::WaterWaves; break;
    case ctl::WaterMirroringSwitch: code = undo::WaterMirroring; break;
    case ctl::CloudsSwitch: code = undo::Clouds; break;
    default: return false;
  }
  // Must precede storeToggle, or the step would be recorded with the new value already in the
  // settings.
  pushUndo(code);
  const int32_t value = controlValueOf(mainControls, id);
  storeToggle(id, value);
  switch (id) {
    case ctl::DepthOfFieldSwitch:
      // Depth of field is passed on through its own setter as well as being stored in the project.
      setDofEnabled(int16_t(value));
      refreshSidePanel();
      break;
    case ctl::WaterWavesSwitch:
      // Redraws the wave controls alone rather than refreshing the side panel. The loop relies on
      // the ids from WaveHeightKnob to WaveDirectionDown being consecutive; an unrelated id placed
      // between them would be redrawn too.
      applyWaveControlsState();
      for (ControlId c = ctl::WaveHeightKnob; c <= ctl::WaveDirectionDown; ++c)
        drawControlImage(mainWindow, mainControls, c);
      break;
    case ctl::MoonAndStarsSwitch:
    // These two switches need no panel work, just the redraw of the view below.
    case ctl::WaterMirroringSwitch:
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
  // Previews are dropped and the project is marked as modified whatever the entry is, even one
  // that matches no branch and leaves the water as it was.
  freeCameraPreviews();
  // A flat map takes the path of entry 0 whatever was chosen. Entry 2 there gives strength 0,
  // while onFxCombo still keeps 2 in the settings; on the globe the same entry gives shininess 50
  // and strength 1.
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

// The tab's lists (compass rose, navigation globe texture and marker, water reflections, cloud
// kind): records the undo step, stores the chosen entry and applies it; an unchanged reflection
// or cloud entry records nothing.
bool onFxCombo(int32_t id) {
  ProjectSettings& p = projectSettings;
  // Read before the id is checked, so the value means something just for the ids handled below.
  const int32_t entry = selectedValueOf(mainControls, id);
  switch (id) {
    case ctl::CompassRoseCombo:
      pushUndo(undo::CompassRoseMode);
      p.compassRoseMode = int16_t(entry);
      break;
    case ctl::NavigationGlobeTextureCombo:
    case ctl::NavigationGlobeMarkerCombo: {
      pushUndo(id == ctl::NavigationGlobeTextureCombo ? undo::NavigationGlobeTexture
                                                      : undo::NavigationGlobeMarker);
      // A reference, so that the comparison and the store below work on the member belonging to
      // the chosen list.
      int16_t& field =
          id == ctl::NavigationGlobeTextureCombo ? p.navigationGlobeMode : p.navigationGlobeMarker;
      // Compared before the store, since afterwards both would be equal. The navigation globe is
      // released for a real change, while the undo step is recorded even when the same entry is
      // picked again.
      if (entry != field) releaseNavigationGlobe();
      field = int16_t(entry);
      break;
    }
    case ctl::WaterReflectionsCombo:
      // Picking the same entry again skips the undo step and keeps the camera previews, but the
      // panel and the view are still refreshed.
      if (entry != p.waterReflections) {
        pushUndo(undo::WaterReflections);
        p.waterReflections = int16_t(entry);
        applyWaterReflection(entry);
      }
      break;
    case ctl::CloudKindCombo:
      if (entry != p.cloudKind) {
        pushUndo(undo::CloudKind);
        p.cloudKind = int16_t(entry);
        // Takes no argument, so the new cloud kind has to be in the settings before this call.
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
  if (id != ctl::LightColorButton && id != ctl::AmbientLightColorButton) return false;
  // The undo step holds the colour before the dialog; a cancelled dialog leaves it.
  pushUndo(id == ctl::LightColorButton ? undo::LightColor : undo::AmbientLightColor);
  // The dialog gets the address of the project's own colour, so a choice is written straight into
  // the settings and needs no store afterwards.
  uint32_t* field = id == ctl::LightColorButton ? &projectSettings.lightColor
                                                : &projectSettings.ambientLightColor;
  chooseColor(field, 0, areaWidth(), areaHeight());
  // Asks for a full repaint of the window after the dialog, whether or not a colour was chosen.
  if (mainWindow) mainWindow->fullRepaint = 1;
  refreshSidePanel();
  invalidateView();
  return true;
}

}  // namespace

// Sorts by control kind first, then by id. For a button the step table is tried before the
// colours, and the second test is skipped once the first has handled the id. False tells
// onCameraFxCommand that the control belongs to none of its families, as this one is asked last.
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
