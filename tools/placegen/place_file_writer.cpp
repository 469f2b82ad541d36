// Encoding of place files.
#include "tools/placegen/place_file_writer.h"

#include <cstring>

#include "platform/file_io.h"

namespace placetools {
namespace {

// Builds a place file in memory as one run of variable-length records, with no header or count,
// and hands the whole buffer to the platform layer in a single write. Numbers keep the byte order
// of the machine that runs it.
template <typename T>
void put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

void putString(std::vector<unsigned char>& out, const std::u16string& text) {
  for (char16_t c : text) put<uint16_t>(out, uint16_t(c));
  // No length is stored, so this zero unit is the only mark of the string's end; an empty string
  // is just these two bytes.
  put<uint16_t>(out, 0);
}

}  // namespace

uint16_t countryCodeOf(const std::string& letters) {
  if (letters.size() < 2) return 0;
  return uint16_t((uint8_t(letters[0]) << 8) | uint8_t(letters[1]));
}

void appendPlaceRecord(std::vector<unsigned char>& out, const PlaceRecord& record) {
  // The field types set the layout: 20 bytes of numbers, then the two strings.
  put(out, record.longitude);
  put(out, record.latitude);
  put(out, record.population);
  put(out, record.regionCode);
  put(out, record.kind);
  put(out, record.countryCode);
  putString(out, record.name);
  putString(out, record.alternativeNames);
}

bool writePlaceFile(const std::string& path, const std::vector<PlaceRecord>& records) {
  std::vector<unsigned char> bytes;
  for (const PlaceRecord& record : records) appendPlaceRecord(bytes, record);
  return platform::writeFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace placetools
