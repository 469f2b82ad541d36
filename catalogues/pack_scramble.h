// The 16-bit mask with which pack description files are stored: every UTF-16 unit of the text
// is XOR-ed with it. Shared by the catalogue reader and the tool that writes the descriptions.
#pragma once
#include <cstdint>

constexpr uint16_t packScrambleMask = 0xA5C3;
