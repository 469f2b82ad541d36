// The water part of the project's visual settings: waves and the mirroring of the sea.
#include "globe/visual_settings.h"

void applyWaterSettings() {}
