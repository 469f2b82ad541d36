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
// Deletes the last stage (made current) with its points; the only stage resets the whole project.
void deleteLastEasyAssistStage();
int32_t isWaypointInCurrentEasyAssistStage();
// The first point of the current stage in the simple mode, 0 in Expert mode.
int32_t currentEasyAssistStageStart();
int32_t lastEasyAssistStagePointCount();

// The line style of one stage: its first waypoint takes the stage's shape and the simple mode's
// line size, its line-style slot is filled from that preset and its bodies are rebuilt. A stage
// outside the table, or without a waypoint, changes nothing.
void applyEasyAssistLineStyle(int32_t stage);
// After the line size changed in every slot: each stage's first waypoint takes the stage's shape
// and the line size, its slot's spacing follows the size, and the slot's bodies are rebuilt
// (the preset itself is not applied again).
void applyAllEasyAssistLineStyles();
// The delete-waypoint command of the simple mode: refuses section starts (UI text 447) unless
// the point ends the route while the last section is current; otherwise undo code 20, the point
// is removed and stages, timing, time bar, panel and view follow.
void deleteEasyAssistWaypoint();
// The marker update of the current route for the panel mode: the stage list in the simple
// mode, the route's stage table otherwise (what a loaded project needs before it plays).
void rebuildMarkersForMode();
