// Where the font list comes from: the system font folders, and the faces of a set of font files
// added to the list in a fixed order (the list itself is in string_lists.h).
#pragma once

#include <string>
#include <vector>

// Collects the faces of these font files in the order of their paths.
void collectFontFiles(std::vector<std::string> files);
// The folders the font list is made from (see collectSystemFontFaces).
std::vector<std::string> systemFontFolders();
