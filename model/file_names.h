// File-name helpers shared by the project and font-style files.
#pragma once

#include <string>

// Makes `name` end in '.' + `ext` (three lower-case letters): an existing extension of those
// letters in any case is set to lower case, anything else gets the extension appended.
void ensureFileExtension(std::u16string& name, const char16_t* ext);
