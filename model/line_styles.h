// The 50 line-style slots of the project settings block: allocation, release and access to one
// slot as a whole.
#pragma once

#include <cstdint>

#include "model/project_settings.h"

// Claims the lowest unused slot, fills it with the defaults of a new slot and returns its
// index; -1 when all 50 are in use.
int32_t allocLineStyleSlot();

// Marks a slot unused; indices outside 0..49 are ignored.
void freeLineStyleSlot(int32_t slot);

// Gathers slot `slot` (0..49) from the parallel arrays.
LineStyle readLineStyle(int32_t slot);

// Stores `style` into slot `slot` (0..49) of the parallel arrays.
void writeLineStyle(int32_t slot, const LineStyle& style);
