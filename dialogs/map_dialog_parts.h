// What the base-map and own-maps dialogs share: the list of a rebuild, the combo lists of map
// names and the delete group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control_access.h"
#include "maps/map_descriptions.h"

// The control list of one build of a map dialog. Null when the dialog closes with
// `closeResult`: 1 without any base map, or `resultSoFar` when no list could be made (after
// the error message).
ControlList* newMapDialogList(int32_t resultSoFar, int32_t& closeResult);
// The items of a combo list, joined with '|'.
std::u16string joinedItems(const std::vector<std::u16string>& items);
// The names of the chosen layers appended to `names`.
void appendLayerNames(std::vector<std::u16string>& names, const std::vector<int32_t>& indices,
                      const MapDescription* layers);
// The delete group at `y`: caption 1116, label 1115, the own maps that can be deleted (or "none")
// at `comboY` and the delete button (id `deleteId`) at `buttonY`, disabled without any map.
// True when there is a map to delete. Add before the controls are shown.
bool addDeleteGroup(ControlList* list, int32_t x0, int32_t y, int32_t comboY, int32_t buttonY,
                    int32_t comboId, int32_t deleteId, std::vector<std::u16string> deletable,
                    int32_t chosen);
// The texts of the delete group's caption and label.
void drawDeleteGroupTexts(ControlList* list);
// Asks whether the chosen own map is to be deleted; true on Yes.
bool confirmMapDeletion(int32_t areaWidth, int32_t areaHeight);
// The end of one build: the list freed, the modal flag as it was before the dialog, and a full
// repaint of the main window.
void endMapDialogBuild(ControlList* list, int32_t savedModal);
