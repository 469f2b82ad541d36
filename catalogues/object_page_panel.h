// What the object pages share beside their controls: the size the next chosen object receives,
// the catalogue object chosen in the browser, the map condition of the insert switches and the
// order in which a choice list shows its entries.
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

// The order in which a choice list shows its entries: entry indices sorted by their folded
// sort key, entries with equal keys in their original order.
std::vector<int32_t> sortedChoiceOrder(const std::vector<std::u16string>& entries);
