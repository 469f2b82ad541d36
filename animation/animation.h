// What other subsystems may call of the animation engine: timing, track evaluation, great-circle
// positions, camera points and track, sun position, the film at a field with its objects and overlays, and
// the hooks it needs from the view.
#pragma once

#include "animation/camera_evaluation.h"
#include "animation/camera_points.h"
#include "animation/camera_track.h"
#include "animation/field_evaluation.h"
#include "animation/great_circle.h"
#include "animation/key_tracks.h"
#include "animation/object_updates.h"
#include "animation/overlays.h"
#include "animation/route_line.h"
#include "animation/route_timing.h"
#include "animation/scene_objects.h"
#include "animation/sun_position.h"
#include "animation/undo_services.h"
