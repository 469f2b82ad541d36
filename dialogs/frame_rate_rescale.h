// Rescaling every frame-counted duration of the project when its frame rate changes, so
// each keeps its length in seconds.
#pragma once

// Multiplies the project's frame counts by newRate / oldRate, truncating toward zero: the play
// position, the stage durations, the points' stop, pause and fade times, the section lengths
// of stage ends, and (in Expert mode) the fade and stop times of free objects and texts that
// have a scene object. 16-bit counts are read unsigned and clamped to 65,535. The caller sets
// the frame rate itself. Non-positive or not-a-number rates change nothing.
void rescaleForFrameRate(double oldRate, double newRate);
