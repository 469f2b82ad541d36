// The water part of the project's visual settings: waves, their direction, the mirroring of
// the sea and the surface program.
#include <cmath>

#include "globe/earth.h"
#include "globe/ocean.h"
#include "globe/visual_settings.h"
#include "model/project_settings.h"

namespace {

// The last wave direction handed to the ocean: turning the direction rebuilds the wave frame,
// so it is only sent when it changed.
double lastWaveDirection = -1.0;

}  // namespace

void applyWaterSettings() {
  TLV::Earth* e = globeScene;
  TLV::Ocean* ocean = TLV::oceanOf(e);
  if (!ocean) return;
  const ProjectSettings& p = projectSettings;
  ocean->setWaveHeight(static_cast<float>(p.waveHeight / 10.0));
  if (static_cast<double>(p.waveDirection) != lastWaveDirection) {
    lastWaveDirection = p.waveDirection;
    ocean->setWaveDirection(p.waveDirection);
  }
  const bool mirroring = p.waterMirroringOn != 0 && p.flatMapMode == 0;
  if (e->reflectionUniform.valid()) e->reflectionUniform->set(mirroring);
  // Without mirroring the surface ignores the mirror image: no need to render it.
  if (ocean->reflectionCamera.valid()) ocean->reflectionCamera->setNodeMask(mirroring ? ~0u : 0u);
  ocean->setNodeMask(1);
  if (e->oceanEnabledUniform.valid()) e->oceanEnabledUniform->set(true);
  ocean->selectProgram(p.flatMapMode == 0 && p.waterWavesOn != 0 ? 0 : 1);
}
