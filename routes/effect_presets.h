// The simple mode's short preset lists for the current waypoint's stopover object and text:
// fade transitions and animation effects, and re-applying a font style to its text nodes.
#pragma once

#include <cstdint>

constexpr int32_t kTransitionPresetCount = 13;

// Fade kind and frames of transition preset `preset` (0..12) at the project's frame rate; false
// for any other value.
bool transitionPresetFades(int32_t preset, int16_t& inKind, int16_t& inFrames, int16_t& outKind,
                           int16_t& outFrames);
// Fade fields of the current waypoint's stopover object / text; other values change nothing.
void setStopoverObjectTransition(int32_t preset);
void setStopoverTextTransition(int32_t preset);
// Clears and sets the effect fields of the current waypoint's stopover object (1..5) / text (1..3).
void setStopoverObjectEffect(int32_t preset);
void setStopoverTextEffect(int32_t preset);
