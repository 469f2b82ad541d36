// Small place files for the place database and search tests.
#pragma once
#include <string>
#include <vector>

#include "catalogues/place_database.h"
#include "tools/placegen/place_file_writer.h"

namespace place_test {

using placetools::PlaceRecord;

inline PlaceRecord place(const char* country, const char* subdivision, const std::u16string& name,
                         uint32_t population, const std::u16string& alternatives = u"",
                         uint16_t kind = 1000, float lon = 1, float lat = 2) {
  PlaceRecord r;
  r.countryCode = placetools::countryCodeOf(country);
  r.regionCode = regionCodeOf(country, subdivision);
  r.name = name;
  r.population = population;
  r.alternativeNames = alternatives;
  r.kind = kind;
  r.longitude = lon;
  r.latitude = lat;
  return r;
}

// Writes the records to a fresh file and loads it; returns loadPlaceDatabaseFrom's result.
int loadPlaces(const std::vector<PlaceRecord>& records);

// The names of a list of places in list order, as UTF-8.
std::vector<std::string> namesOf(const std::vector<const PlaceNode*>& places);

}  // namespace place_test
