// The globe view of the wiring tests, kept in a file of its own: the globe test support and the
// program's window headers name their native window types alike.
#pragma once

#include <string>

namespace TLV {
class Earth;
}

namespace wiring_test {

// Makes the globe view (width x height) with the build's scene resources; false without an
// OpenGL context. The scene becomes the program's globe.
bool openScene(int width, int height);
// Ends the scene made by openScene.
void closeScene();
TLV::Earth* earth();
// The X window the scene renders into (0 without a scene).
unsigned long window();
// The gfx folder of the build.
std::string gfxFolder();

}  // namespace wiring_test
