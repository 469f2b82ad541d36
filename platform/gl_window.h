// The 3D view's window: an X child window with an OpenGL visual, and the OpenSceneGraph
// graphics context that renders into it (the scene graph's X11 window on an inherited window).
#pragma once

#include <osg/GraphicsContext>

#include <cstdint>

namespace platform {

// An X window id; 0 means none.
using NativeWindow = uint64_t;

// Creates a child window of `parent` (0: a top-level window of the default screen, for tools
// and tests) at (x, y) with the given size, with a double-buffered RGB visual with depth.
// Returns 0 when there is no display or no such visual.
NativeWindow createGlChildWindow(NativeWindow parent, int x, int y, int width, int height,
                                 bool visible);

// Destroys a window made by `createGlChildWindow`; nothing for 0.
void destroyGlWindow(NativeWindow window);

// Moves and resizes the window; the caller then tells the scene (the context follows).
void moveResizeGlWindow(NativeWindow window, int x, int y, int width, int height);

// Maps or unmaps the window.
void showGlWindow(NativeWindow window, bool visible);

// The window's client size; false when the window does not exist.
bool glWindowClientSize(NativeWindow window, int& width, int& height);

// A graphics context rendering into `window` with the window's own visual, requiring at
// least `samples` multisample samples (0: any). nullptr when the window is missing, its
// visual has fewer samples, or the context cannot be created.
osg::GraphicsContext* createWindowGraphicsContext(NativeWindow window, int samples);

// Whether an X display can be opened (GL tests skip without one).
bool displayAvailable();

}  // namespace platform
