// The catalogue browser of the drag-and-drop object page in the main window's controls: the
// category chooser, the gallery with its scroll bar and the three insert switches, kept
// consistent with the chosen pack and the browser's selection; and the sorted combos of the
// object pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Makes combo `id` of mainControls show `entries` sorted, with a value table from shown row to
// entry index and the row of `selectedValue` selected (row 0 when none has it). An entry's
// "|" stays part of its entry. False when the images cannot be made.
bool setSortedCombo(int32_t id, const std::vector<std::u16string>& entries, int32_t selectedValue);
