// What other subsystems may call of the animation engine: timing, track evaluation, great-circle
// positions, camera points and track, sun position, and the hooks it needs from the view.
#pragma once

#include "animation/animation_hooks.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/great_circle.h"
#include "animation/key_tracks.h"
#include "animation/route_timing.h"
#include "animation/sun_position.h"
