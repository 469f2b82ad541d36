// The reset to a new project, shared by the start screen's and the bottom bar's "new project".
#pragma once

#include <cstdint>

// Empties the project after the mode and project settings dialogs: routes, waypoints, objects,
// texts and settings back to their defaults, keeping the film format, the map mode, Easy
// Assist and whether stages end on waypoints as the dialogs left them; every page back to its
// first, the play position inside the (now empty) film, the maps dialog of a flat-map project,
// the last project's folder kept, and the map layers detached for the caller to build again.
void resetToNewProject(int32_t areaWidth, int32_t areaHeight);
