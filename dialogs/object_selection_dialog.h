// The object selection dialog: choose the catalogue object a reference names from the packs,
// the favourites or the last-used list, with its style or tint, switches and import options,
// beside a turning 3D preview and over a strip of thumbnails.
#pragma once

#include <cstdint>

#include "catalogues/object_selection.h"
#include "gui/control_list.h"
#include "model/pool_object_ref.h"

constexpr int32_t objectSelectionWidth = 881, objectSelectionHeight = 586;

// The dialog's top-left corner in an area of this size.
void objectSelectionOrigin(int32_t areaWidth, int32_t areaHeight, int32_t& x, int32_t& y);

// Runs the dialog modally over the main window on the reference (edited in place; restored on
// Cancel). placementFlag & 3 = 1 offers "Import all objects of this type". The preview is
// built at longitude, latitude. Returns the ObjectSelectionResult bits (0 after Cancel).
int32_t objectSelectionDialog(PoolObjectRef* ref, int32_t placementFlag, int32_t areaWidth,
                              int32_t areaHeight, double longitude, double latitude);

// The drawing routines of the open dialog: the static frame with everything on it, the option
// controls from the reference, and the thumbnail strip (packs, or the two lists).
void drawSelectionDialog();
void refreshSelectionOptions();
void drawPackStrip();
void drawListStrip();

// Whether the map shown lets objects be imported at their positions: the globe, or a flat own
// map with bounds.
bool mapAllowsPlacedImport();
