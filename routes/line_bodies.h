// The drawable line bodies of the route lines: for every used line-style slot and every route
// one body in the slot's own colours and one in the whole-route colour (each with a second
// object kind where the slot alternates two), plus one default body per route.
#pragma once

#include <cstdint>

// Builds the ten default bodies (sections without a slot of their own).
void buildDefaultLineBody();
// The own-colour bodies of body index slot + 50 x route (index 0 first rebuilds the defaults).
void buildSecondLineBody(int32_t bodyIndex);
// The whole-route-colour bodies of one body index.
void buildLineBody(int32_t bodyIndex);
// Rebuilds every body of a used slot; slot 0 while free rebuilds only the default bodies.
void rebuildLineStyleSlot(int32_t slot);
// Whole-route bodies of every used slot (after the whole-route colour changed).
void rebuildLineBodies();
// Every body of every slot (after a project load).
void rebuildAllLineBodies();
