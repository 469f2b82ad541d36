// The stage list of the simple (Rovi Zidizo) editing mode: applying its per-stage choices to the
// waypoints of the route, adding and deleting stages, and the queries on it.
#pragma once

#include <cstdint>

// One second in frames for the stage transitions: the frame rate rounded, .5 rounding down.
int32_t secondInFrames(double frameRate);
// Rewrites the stop, fade, ease, stage-end, line, corner and marker fields of every point of the
// current route from the stage list.
void applyEasyAssistStages();
// Appends a stage that inherits the choices of the last one and makes it current.
void addEasyAssistStage();
// Deletes the current (last) stage with its points; the only stage resets the whole project.
void deleteLastEasyAssistStage();
int32_t isWaypointInCurrentEasyAssistStage();
// The first point of the current stage in the simple mode, 0 in Expert mode.
int32_t currentEasyAssistStageStart();
int32_t lastEasyAssistStagePointCount();
