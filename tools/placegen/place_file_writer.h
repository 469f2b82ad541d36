// Encoding of place files: records of coordinates, population, region, kind, country and two
// UTF-16 strings, written one after the other as the place database reads them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace placetools {

struct PlaceRecord {
  float longitude = 0;
  float latitude = 0;
  uint32_t population = 0;
  int32_t regionCode = 0;
  uint16_t kind = 0;
  uint16_t countryCode = 0;  // ISO letters, first in the high byte; 256 continent, 257 country
  std::u16string name;
  std::u16string alternativeNames;  // separated by ","
};

// The country code of two ISO letters ("DE" -> 0x4445).
uint16_t countryCodeOf(const std::string& letters);

// Appends one encoded record to `out`.
void appendPlaceRecord(std::vector<unsigned char>& out, const PlaceRecord& record);

// Writes all records as a place file; false when it cannot be written.
bool writePlaceFile(const std::string& path, const std::vector<PlaceRecord>& records);

}  // namespace placetools
