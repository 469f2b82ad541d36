// The program icon: a globe in the colour of the running edition, given to every window the
// program opens.
#pragma once

#include <cstdint>
#include <vector>

constexpr int programIconSize = 48;

// The icon of the current edition: programIconSize x programIconSize ARGB pixels, rows from
// the top, transparent around the globe.
std::vector<uint32_t> drawProgramIcon();

// Draws the current edition's icon and makes it the icon of every window opened after this.
void installProgramIcon();
