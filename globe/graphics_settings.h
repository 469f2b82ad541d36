// The terrain detail level of the globe (0, 1 or 2), its listeners, the terrain options of
// each level and the probe that lowers the level on Intel graphics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "globe/geo/terrain_engine.h"

// The current level: 0, 1 or 2; 0 at program start.
extern int32_t graphicsQuality;

namespace TLV {

class GraphicsSettings {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void graphicsSettingsChanged(uint8_t flag) = 0;
  };
  // Appends a listener (not owned).
  static void addListener(Listener* listener);
  // Removes the first occurrence of a listener; nothing when absent.
  static void removeListener(Listener* listener);
  // Sets the level and tells every listener, in order; nothing when the level is unchanged.
  static void setQuality(int32_t level, uint8_t flag);
  static const std::vector<Listener*>& listeners();
};

}  // namespace TLV

// The terrain options of the current level: flag 1 (flat map) always the "rex" set; else
// the "rex" set at level 2 and the "mp" set below. The sets live for the whole run.
geo::TerrainOptions& terrainOptionsForQuality(uint8_t flag);

// Lower-case name of the primary display adapter ("" when none is known): the OpenGL renderer
// of the display here, set by the view build, or the hook's answer.
std::string primaryDisplayDevice();
// Remembers the adapter name (the view build calls it with the renderer string).
void setPrimaryDisplayDevice(const std::string& name);

// Level 1 when the primary adapter's name contains "intel" in any case; else unchanged.
void detectIntelGraphics();
