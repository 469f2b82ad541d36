// The project's look applied to the globe scene before every render of the editor, the player
// and the exports: clouds, sun light colours, drop shadows of screen-fixed objects, depth of
// field, moon and stars, lens flares.
#pragma once

#include <cstdint>

// The scale of the cloud shells for the project's cloud height h (1 ... 1000): a curve up to
// 100, then linear; continuous at 100 (1.01).
double cloudScaleOfHeight(int32_t h);

// Copies the project's visual settings into globeScene (nothing without a scene).
void updateScene();

// The water part of updateScene: the ocean's waves and the mirroring of the sea.
void applyWaterSettings();
