// Start-up wiring: every subsystem's hooks set to the program's real services.
#pragma once

#include <cstdint>

// What createViewContext answered for the 3D view (0 none, 1 ready, 2 Radeon, 3 Intel).
extern int32_t viewContextKind;

// Sets every hook of the lower layers to its real service. Called once, first thing at start-up.
void wireServices();
