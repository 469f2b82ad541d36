// The camera engine's and the scene objects' services of the undo history.
#pragma once

// Sets the undo hooks that the animation engine provides: camera steps, timing, route samples,
// overlay presets and the making of scene objects for restored records.
void registerUndoServices();
