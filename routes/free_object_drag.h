// Moving the current free object under the pointer as a drag of it in the 3D view does, for
// callers that hold no view drag of their own (the gallery's drop onto the globe).
#pragma once

#include <cstdint>

// One drag step of the current free object at window point (x, y from the view's bottom row):
// it goes to the globe point under the pointer, its position knobs and labels follow, a size
// delta (Ctrl) changes its size, and the view scrolls at its edges. The view's own drag state
// is put back afterwards, so no pointer to the node outlives the step. Does nothing without a
// current free object with a scene node.
void dragCurrentFreeObject(int32_t x, int32_t y, int32_t sizeDelta);
