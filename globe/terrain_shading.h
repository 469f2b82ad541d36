// The terrain's own shading, injected into the terrain program: day and night, aerial
// perspective from the atmosphere tables, city lights, overlays and the water highlight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace TLV {
class Earth;
}

namespace terrain_shading {

// Share of the atmosphere tables' inscatter laid over the ground ("groundHaze"): the generated
// single-scattering tables make the whole day side milky from far away at full strength; at
// this share coasts, deserts and forests read clearly from 20,000 km while the limb keeps its
// blue.
constexpr float kGroundHaze = 0.45f;

// Whether the atmosphere table `name` of the scene data folder holds at least `bytes` bytes;
// the ground model is only installed with complete tables (empty ones would paint it black).
bool tableComplete(const std::string& name, size_t bytes);

// The atmosphere's scattering texts in the dialect of the terrain program (GLSL 1.20).
std::string scatteringForTerrain();

// Sources of the injected functions, for tests: each defines the function of its name.
std::string vertexSetupSource();
std::string fragmentApplySource();

// The boundary and city-name uniforms from the project's colours (0xAARRGGBB) and boundaries
// mode (0 none, 1 on land, 2 on land and at sea; other values leave the land and sea flags).
void applyOverlayColours(TLV::Earth& earth, uint32_t boundariesColour, int16_t boundariesMode,
                         uint32_t cityNamesColour);

}  // namespace terrain_shading
