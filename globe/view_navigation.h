// The editor view's zoom by the mouse wheel: the same square-root scale as the zoom knob, so a
// wheel notch is a fixed number of knob steps at every distance.
#pragma once

#include <cstdint>

// The distance after a wheel turn of `wheelValue` (+120 per notch away from the user) from
// `distance`, with the scale factor k (rangeCurveFactor): the step s = sqrt((distance - 500) * k)
// moves by wheelValue / 5 truncated toward zero, at least one step in the wheel's direction;
// the result is 500 + s^2 / k. Rolling away from the user moves the camera away.
double wheelZoomDistance(double distance, int32_t wheelValue, double rangeFactor);
