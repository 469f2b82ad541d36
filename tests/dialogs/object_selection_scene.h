// The globe view behind the object selection dialog's tests, kept apart from the toolkit's
// headers (the two name the native window differently).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selection_test {

// Makes a 512 x 352 globe view with the build's resources; false without a GL context.
bool makeScene();
// Renders the view into a top-row-first BGR buffer of 512 x 352.
void render(std::vector<uint8_t>& bgr);
// Removes the preview object and deletes the view.
void destroyScene();
// Writes a BGR picture as a PNG in the test output.
void writePng(const std::string& name, const std::vector<uint8_t>& bgr, int width, int height);

}  // namespace selection_test
