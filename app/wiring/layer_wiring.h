// The wiring of the services that the middle layers give the layers below them: the scene
// objects, the animation engine with its part of undoing, and the route editor. Each is a small
// library of its own, so that a test of one layer sets the hooks exactly as the program does
// without linking the whole program; wireServices calls every one of them once.
#pragma once

namespace TLV {
// The scene objects behind the globe's hooks (object nodes, deletion, cache clearing, what the
// view picks) and the project code's (releasing a scene object, forgetting the route objects).
void registerSceneHooks();
}  // namespace TLV

// The animation engine behind the project code's hooks: re-timing, camera-track regeneration,
// the play-position clamp, the camera start state and the scene objects after a project load;
// and its camera and scene-object services of the undo history (registerUndoServices).
void registerAnimationHooks();
void registerUndoServices();

// The route editor behind the undo history's, the project code's and the scene objects' route
// services.
void registerRouteEditingServices();
