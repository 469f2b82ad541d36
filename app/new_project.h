// The reset to a new project, shared by the start screen's and the bottom bar's "new project".
#pragma once

#include <cstdint>

// Empties the project after the mode and project settings dialogs: routes, waypoints, objects,
// texts and settings back to their defaults, keeping the film format, the map mode, Easy
// Assist and whether stages end on waypoints as the dialogs left them; every page back to its
// first, the play position inside the (now empty) film, the maps dialog of a flat-map project,
// the last project's folder kept, and the map layers detached for the caller to build again.
void resetToNewProject(int32_t areaWidth, int32_t areaHeight);

// The two dialogs of a new project, the mode choice then the project settings; 1 when both were
// answered Ok and the new project is to be made. The mode choice writes its answers into the
// project, so a cancel of the second dialog puts the open project's mode back (Rovi Zidizo or
// Expert, globe or flat map): that project goes on as it was, and is saved in its own mode.
int32_t chooseNewProjectSettings(int32_t areaWidth, int32_t areaHeight);
