// The terrain's own shading, injected into the terrain program: day and night, aerial
// perspective from the atmosphere tables, city lights, overlays and the water highlight.
#pragma once

#include <cstddef>
#include <string>

namespace terrain_shading {

// Whether the atmosphere table `name` of the scene data folder holds at least `bytes` bytes;
// the ground model is only installed with complete tables (empty ones would paint it black).
bool tableComplete(const std::string& name, size_t bytes);

// The atmosphere's scattering texts in the dialect of the terrain program (GLSL 1.20).
std::string scatteringForTerrain();

// Sources of the injected functions, for tests: each defines the function of its name.
std::string vertexSetupSource();
std::string fragmentApplySource();

}  // namespace terrain_shading
