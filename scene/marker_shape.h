// The route marker's shape: the 36-sided cylinder wherever the marker is large enough on the
// screen for its outline to show, and cylinders of fewer sides where the difference cannot show.
#pragma once

#include <osg/Group>

#include <cstdint>

namespace TLV {

// The cylinder every marker of every route draws, one shared node; it lives as long as a marker
// uses it. Bounds, picking and every visitor but the cull see the 36-sided cylinder only.
osg::ref_ptr<osg::Group> markerShape();

// Sides of the wall a marker is drawn with when it is `pixels` wide on the screen (or in a shadow
// map's texels): 36 from `kMarkerFullDetailPixels` up, fewer below, never an outline that lies
// more than about a third of a pixel inside the 36-sided one. The end caps keep 36 sides, and
// below that width the marker is one draw call instead of three.
uint32_t markerSidesForWidth(float pixels);

// Off: every marker draws the 36-sided cylinder whatever its size, into the view and into the
// sun's shadow map alike (to compare the two).
extern bool markerLevelsOfDetail;

// From this width on (pixels) a marker is the full 36-sided cylinder, exactly as built.
constexpr float kMarkerFullDetailPixels = 40.0f;

}  // namespace TLV
