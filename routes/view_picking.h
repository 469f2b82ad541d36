// Picking on the route line in the 3D view: the time unit of the current route whose line
// passes within a few pixels of a window point, where a click inserts a waypoint.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/route_line.h"

namespace TLV {
class Earth;
class Object;
}

// The index of the sample nearest (in space, at height 0) to the globe point under the window
// point (x, y counted up from the view's bottom row), or -1 when that sample's place on the
// screen lies farther than `radius` pixels away, when the point misses the globe or when there
// are no samples. Of equally near samples the first wins.
int32_t nearestSampleOnScreen(TLV::Earth* earth, const std::vector<RouteSample>& samples, int x,
                              int yFromBottom, int radius);

// The route time unit (0 ... 19,999) of the current route's line nearest to the window point,
// or -1 (no route object, fewer than two line points, or nothing within `radius` pixels).
// Builds the route samples first when they are out of date.
int32_t pickNearestPoint(int x, int yFromBottom, int radius);

// --- Dragging and selecting in the 3D view -----------------------------------------------------

// What a press in the view fixed for the drag that follows it: the free object (kind 4) or free
// text (kind 8) being moved, the pending undo step of a waypoint drag (one drag, one step) and
// the offset from the pointer to the grabbed item.
struct ViewDragState {
  TLV::Object* draggedObject = nullptr;
  int32_t dragKind = 0;
  int32_t dragUndoPending = 0;
  int32_t dragGrabOffsetX = 0, dragGrabOffsetY = 0;
};
extern ViewDragState viewDrag;

// Services of the main window that the drags call; harmless stand-ins until the program sets
// them (the size of the 3D view and the panel's read-outs of a dragged item). The modifier keys
// held during a drag are the main window's input bits (Shift 1, Ctrl 2, Alt 4).
struct ViewDragHooks {
  // The size of the editor's 3D view in the main window's layout.
  void (*viewSize)(int32_t& width, int32_t& height);
  // The size knob of the current free object (after a Ctrl drag).
  void (*showFreeObjectSize)();
  // The position knobs and labels of the current free object (kind 4) or free text (kind 8).
  void (*showItemPosition)(int32_t kind);
  // The three angle knobs and labels of the current free object or free text.
  void (*showItemAngles)(int32_t kind);
  // The time bar's fill and the play timecode for playPosition.
  void (*drawPlayBar)();
  void (*refreshSidePanel)();
};
extern ViewDragHooks viewDragHooks;
void resetViewDragHooks();

// One step of a drag at window point (x, y from the view's bottom row): moves the current
// waypoint (not on the Objects and Texts tabs; on the Camera tab only re-renders), or the
// dragged free object or free text, then scrolls the view while the pointer is outside it
// (not with Shift held). sizeDelta changes a free object's size while Ctrl is held.
void dragWaypoint(int x, int y, int sizeDelta);
// Moves the current waypoint of the current route to (latitude, longitude): the first move of
// a drag records undo code 15; the longitude key is unwrapped against the previous point.
// False when there is no current waypoint or route object.
bool moveDraggedWaypoint(double latitude, double longitude);
// Turns the dragged free object or free text by dx pixels: a drag across the view turns it
// once (Ctrl: pitch, Shift: heading over the view's height, else roll). No undo step.
void rotateObjectByDrag(int dx);
// What a picked scene object is: 1 a stopover object of a point of the current route, 2 its
// stopover text, 4 a free object, 8 a free text, 0 anything else. With select 1 the item
// becomes current and the side panel is rebuilt.
int32_t classifyPick(TLV::Object* object, int32_t select);
