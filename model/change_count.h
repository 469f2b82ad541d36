// A count of the edits the model hears of: every recorded undo step (also one that merges with
// the newest), every text-edit record, undo, load and reset, and the writes that change records
// without a step (drags of free objects and texts in the view, the simple mode's rewrite of a
// route's points, the frame-rate rescale), which note the change themselves. Data derived from
// the records and kept across fields of the film remembers the count it was built at and is
// rebuilt when the count has moved.
#pragma once

#include <cstdint>

extern uint32_t projectChangeCount;
inline void noteProjectChange() { ++projectChangeCount; }
