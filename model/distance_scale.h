// The view's distance scale: a project value (1.0 on the globe, 60.7405775641 on a flat map)
// that the zoom-scale mapping of the 3D view reads.
#pragma once

// k of the zoom-scale mapping. The project code sets it whenever the flat-map mode changes
// (new project, load); the view's mapping only reads it.
inline double rangeCurveFactor = 1.0;

// The distance scale of a project shown as a flat map.
constexpr double kFlatMapRangeCurveFactor = 60.7405775641;
