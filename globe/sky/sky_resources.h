// Where the sky's data files are found: shaders and tables under the scene data folder, and
// pictures named relative to the installation ("gfx/flares/sun.png").
#pragma once

#include <string>

namespace sky {

// `relative` under the scene data folder (sceneDataPath), e.g. "clouds/main_vs.glsl".
std::string sceneFile(const std::string& relative);
// A name relative to the installation folder (the folder that holds "gfx"); absolute names
// stay as they are; '\' counts as a separator.
std::string installationFile(const std::string& relative);
// The text of a shader file, "" when it cannot be read (not reported).
std::string readShaderFile(const std::string& path);
// Writes a message about missing sky data once per distinct text (standard error).
void reportMissingOnce(const std::string& text);

}  // namespace sky
