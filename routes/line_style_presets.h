// The 36 ready-made line styles of a route section and applying them to a line-style slot.
#pragma once

#include <cstdint>

constexpr int32_t kLineStylePresetCount = 36;

// Spacing of the dashes of a dashed tube for a line size in thousandths.
int32_t dashDistance(int32_t lineSize);
// Fills line-style slot `slot` (0..49) from preset `preset` (0..35) at line size `lineSize`;
// any other slot or preset changes nothing. The slot's bodies are not rebuilt.
void applyLineStylePreset(int32_t slot, int32_t preset, int32_t lineSize);
// Applies the preset of the current waypoint of the current route to its slot, then rebuilds the
// slot's bodies (through the undo hooks' rebuildLineStyleSlot).
void applyWaypointLineStyle();
