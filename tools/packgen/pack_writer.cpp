// Writing of pack descriptions and info texts.
#include "tools/packgen/pack_writer.h"

#include "catalogues/pack_scramble.h"
#include "platform/file_io.h"

namespace packtools {

// Turns UTF-16 texts into bytes, low byte first, and passes them to the file writer. Descriptions
// go through scrambleText, while info texts are stored as they are. XOR undoes itself, so applying
// the same mask again restores the text; the byte count stays at two per unit.
std::vector<unsigned char> scrambleText(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    uint16_t unit = uint16_t(c) ^ packScrambleMask;
    bytes.push_back(uint8_t(unit & 0xFF));
    bytes.push_back(uint8_t(unit >> 8));
  }
  return bytes;
}

bool writeScrambledDescription(const std::string& path, const std::u16string& text) {
  std::vector<unsigned char> bytes = scrambleText(text);
  return platform::writeFileSafely(path, bytes.data(), bytes.size());
}

bool writePlainUtf16(const std::string& path, const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (char16_t c : text) {
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
  return platform::writeFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace packtools
