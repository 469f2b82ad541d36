// What other subsystems may call of the globe: the scene, its rendering, settings, viewpoint
// operations, map layers, quality levels, the stopwatch and the hooks the application wires.
#pragma once

#include "globe/distance_mapping.h"
#include "globe/earth.h"
#include "globe/frame_render.h"
#include "globe/globe_hooks.h"
#include "globe/graphics_settings.h"
#include "globe/high_res_timer.h"
#include "globe/manipulator/earth_manipulator.h"
#include "globe/map_layers.h"
#include "globe/scene_settings.h"
#include "globe/viewpoint.h"

// The shadow node-mask filter and the instanced-drawing switch the view build sets for the
// scene objects (0xFFFFFFFF and 1 until then).
extern uint32_t activeShadowMask;
extern uint8_t instancingSupported;
