// The 3D windows' X connection made ready ahead of the first 3D window (see gl_window.h).
#pragma once

namespace platform {

// Opens the 3D windows' X connection and loads the OpenGL driver for its screen on a thread of
// its own, so that the first 3D window need not wait for them; every function of gl_window.h
// waits for that thread before it uses the connection. Nothing when the connection is already
// open.
void startPreparingGlDisplay();

// Waits for the thread of `startPreparingGlDisplay` (also done at exit).
void finishPreparingGlDisplay();

}  // namespace platform
