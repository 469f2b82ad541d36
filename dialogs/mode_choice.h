// The "Mode Selection" dialog of every new project: guided (Rovi Zidizo) or Expert mode, and
// globe or flat map; the answers go into the project and become the next project's defaults.
#pragma once

#include <cstdint>

struct ControlList;

// Asks both questions (only globe or flat map where the edition has no Expert mode) over
// the main window's client area. 1 Ok (values written to the preferences and the project),
// 2 Cancel, -1 quit or no control list (nothing written then).
int32_t selectProjectMode(int32_t areaWidth, int32_t areaHeight);
