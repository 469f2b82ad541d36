/*
 * Runs one dragWaypoint step on the current free object by filling the shared viewDrag state just
 * for that call.
 */
#include "routes/free_object_drag.h"

#include "model/free_objects.h"
#include "model/project_settings.h"
#include "routes/view_picking.h"

void dragCurrentFreeObject(int32_t x, int32_t y, int32_t sizeDelta) {
  const ProjectSettings& p = projectSettings;
  const int32_t c = p.currentFreeObject;
  // The index tests must precede the freeObjectNodes lookup.
  if (c < 0 || c >= p.freeObjectCount || c >= kMaxFreeObjects || !freeObjectNodes[c]) return;
  const ViewDragState before = viewDrag;
  viewDrag.draggedObject = freeObjectNodes[c];
  viewDrag.dragKind = 4;  // a free object
  viewDrag.dragGrabOffsetX = viewDrag.dragGrabOffsetY = 0;
  dragWaypoint(x, y, sizeDelta);
  // Anything dragWaypoint itself changed in viewDrag is dropped here too.
  viewDrag = before;
}
