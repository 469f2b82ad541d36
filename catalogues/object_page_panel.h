// The catalogue browser of the drag-and-drop object page: the category chooser, the gallery
// with its scroll bar and the three insert switches, kept consistent with the chosen pack and
// the browser's selection; and the values the three object pages share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/pool_object_ref.h"

// The size in percent that the next chosen head, stopover or free object receives; every size
// control of the object pages writes it (starts at 100, lives for the run).
extern int32_t nextObjectSize;
// The catalogue object chosen in the browser (never saved); editedPoolObjectRef points at it
// from start-up on.
extern PoolObjectRef catalogueSelection;

// The map condition of the insert switches: the project shows the globe, or its flat own map
// has at least one bound that is not zero.
bool objectMapAllowsPlacement();

// Builds the browser below the 3D view for currentPackIndex: captions, gallery panel, the
// category chooser 3701, the scroll bar 3702 (kept while keepGalleryScrollBar is set), the
// gallery 3704, the switches and the strip. Draws inside objectPageArea.
void showObjectCategoryPanel();
// Re-applies the switches 3706, 3707 and 3710 to the edited reference's flags.
void refreshObjectCategoryControls();
// The category the chooser shows (its selected entry through the sort table).
int32_t shownObjectCategory();
// Redraws the strip at the scroll bar's position (the scroll bar's change callback).
void onObjectStripScroll();

// The order in which a choice list shows its entries: entry indices sorted by their folded
// sort key, entries with equal keys in their original order.
std::vector<int32_t> sortedChoiceOrder(const std::vector<std::u16string>& entries);
// Makes combo `id` of mainControls show `entries` sorted, with a value table from shown row to
// entry index and the row of `selectedValue` selected (row 0 when none has it). An entry's
// "|" stays part of its entry. False when the images cannot be made.
bool setSortedCombo(int32_t id, const std::vector<std::u16string>& entries, int32_t selectedValue);
