// Writing of object-pack files: the scrambled pack description and plain UTF-16 style info
// texts, as the catalogue reads them.
#pragma once
#include <string>
#include <vector>

namespace packtools {

// The bytes of a text stored as a scrambled description: UTF-16 little-endian, every unit
// XOR-ed with the pack mask.
std::vector<unsigned char> scrambleText(const std::u16string& text);

// Writes `text` (lines ending in CR LF) as a scrambled description file.
bool writeScrambledDescription(const std::string& path, const std::u16string& text);

// Writes a plain UTF-16 little-endian text file without a byte-order mark.
bool writePlainUtf16(const std::string& path, const std::u16string& text);

}  // namespace packtools
