// Picking on the route line in the 3D view: the time unit of the current route whose line
// passes within a few pixels of a window point, where a click inserts a waypoint.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/route_line.h"

namespace TLV {
class Earth;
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
