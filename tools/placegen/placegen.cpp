// Generator of the world place database of the default data: the cities of libgeonames with
// their names in English, German, French and Italian (from libgeonames' translation catalogues),
// one record per country and per continent, grouped by country and region.
//
// Usage: placegen <output place file>
// Kinds written: 1004 city of a million or more, 1002 city of 100,000 or more, 1000 other
// towns, 2 country record, 1 continent record.
#include <geonames/geonames.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "catalogues/place_database.h"
#include "platform/text.h"
#include "tools/placegen/place_file_writer.h"

namespace {

using placetools::PlaceRecord;

// A gettext message catalogue (.mo) read into a map from message id to translation.
std::map<std::string, std::string> readMessageCatalogue(const std::string& path) {
  std::map<std::string, std::string> messages;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  // Reads past the end give 0 instead of failing, so the callers need no check of their own. The
  // bytes are taken in the machine's own order.
  auto word = [&](std::size_t at) -> uint32_t {
    if (at + 4 > data.size()) return 0;
    uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  // A file that cannot be opened leaves no data and also ends here: the run goes on with an empty
  // catalogue, and places merely lack names in that language.
  if (data.size() < 28 || word(0) != 0x950412deu) {
    std::fprintf(stderr, "placegen: no translations in %s\n", path.c_str());
    return messages;
  }
  // Both tables hold 8 bytes per message, the text's length and then its offset, and entry i of
  // one belongs to entry i of the other.
  uint32_t count = word(8), originals = word(12), translations = word(16);
  auto text = [&](uint32_t table, uint32_t i) -> std::string {
    uint32_t length = word(table + 8 * i), offset = word(table + 8 * i + 4);
    // Added in 64 bits, because a large offset plus length could wrap in 32 bits and pass the
    // test.
    if (uint64_t(offset) + length > data.size()) return std::string();
    return std::string(reinterpret_cast<const char*>(data.data() + offset), length);
  };
  for (uint32_t i = 0; i < count && originals + 8 * i + 8 <= data.size(); ++i)
    messages[text(originals, i)] = text(translations, i);
  return messages;
}

// "name" of each "alpha_2" entry of iso-codes' ISO 3166-1 table.
std::map<std::string, std::string> readIsoCountryNames(const std::string& path) {
  std::map<std::string, std::string> names;
  std::ifstream in(path);
  std::string json((std::istreambuf_iterator<char>(in)), {});
  // Finds the quoted key, then returns what stands between the next two quotes after its colon:
  // "alpha_2": "DE" gives DE. A missing key gives an empty string.
  auto valueOf = [&](const std::string& block, const std::string& key) {
    std::size_t at = block.find("\"" + key + "\"");
    if (at == std::string::npos) return std::string();
    at = block.find('"', block.find(':', at) + 1);
    std::size_t end = block.find('"', at + 1);
    return block.substr(at + 1, end - at - 1);
  };
  // The search starts at 1 to step over the brace of the outer object. Each block then runs to the
  // next closing brace, which relies on entries having no nested objects.
  for (std::size_t open = json.find('{', 1); open != std::string::npos;
       open = json.find('{', open + 1)) {
    std::size_t close = json.find('}', open);
    if (close == std::string::npos) break;
    std::string block = json.substr(open, close - open);
    std::string code = valueOf(block, "alpha_2");
    if (!code.empty()) names[code] = valueOf(block, "name");
  }
  return names;
}

// Index l means the same language in both arrays. The places are looked up by libgeonames' city
// id, the countries by their English ISO name.
struct Languages {
  std::map<std::string, std::string> places[3];     // de, fr, it of libgeonames
  std::map<std::string, std::string> countries[3];  // de, fr, it of iso-codes
};

// Keeps the first occurrence of each name in the given order. Names equal to the main one are
// dropped, and so are names containing a comma, since the comma is the separator. Africa with
// Afrika, Afrique, Africa gives "Afrika,Afrique".
std::u16string joinAlternatives(const std::string& name, const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& n : names) {
    if (n.empty() || n == name || n.find(',') != std::string::npos) continue;
    if (std::find(kept.begin(), kept.end(), n) == kept.end()) kept.push_back(n);
  }
  std::string joined;
  for (const std::string& n : kept) joined += (joined.empty() ? "" : ",") + n;
  return platform::utf8ToUtf16(joined);
}

struct Continent {
  const char* english;
  const char* german;
  const char* french;
  const char* italian;
  float longitude, latitude;
};

const Continent continents[] = {
    {"Africa", "Afrika", "Afrique", "Africa", 20.0f, 5.0f},
    {"Antarctica", "Antarktis", "Antarctique", "Antartide", 0.0f, -82.0f},
    {"Asia", "Asien", "Asie", "Asia", 90.0f, 45.0f},
    {"Europe", "Europa", "Europe", "Europa", 15.0f, 52.0f},
    {"North America", "Nordamerika", "Amérique du Nord", "America del Nord", -100.0f, 45.0f},
    {"Oceania", "Ozeanien", "Océanie", "Oceania", 135.0f, -25.0f},
    {"South America", "Südamerika", "Amérique du Sud", "America del Sud", -60.0f, -15.0f},
};

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage, 1 a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: placegen <output place file>\n");
    return 2;
  }
  const char* languages[3] = {"de", "fr", "it"};
  Languages tr;
  for (int l = 0; l < 3; ++l) {
    std::string folder = std::string("/usr/share/locale/") + languages[l] + "/LC_MESSAGES/";
    tr.places[l] = readMessageCatalogue(folder + "geonames.mo");
    tr.countries[l] = readMessageCatalogue(folder + "iso_3166-1.mo");
  }
  std::map<std::string, std::string> isoNames =
      readIsoCountryNames("/usr/share/iso-codes/json/iso_3166-1.json");

  struct City {
    std::string country, subdivision;
    PlaceRecord record;
  };
  std::vector<City> cities;
  // Running totals over a country's accepted cities; the division by weight comes only when the
  // country record is made.
  struct CountrySum {
    std::string name;
    double lon = 0, lat = 0, weight = 0;
    uint64_t population = 0;
  };
  std::map<std::string, CountrySum> countrySums;
  int n = geonames_get_n_cities();
  for (int i = 0; i < n; ++i) {
    GeonamesCity* city = geonames_get_city(i);
    const gchar *id, *name, *subdivision, *state, *cc, *country, *timezone;
    guint32 population;
    gdouble latitude, longitude;
    // "&s" lends pointers into the city's own data, so the strings must be copied before
    // geonames_city_free below. The variables' types must match the format letter by letter.
    g_variant_get(city, "(&s&s&s&s&s&s&sudd)", &id, &name, &subdivision, &state, &cc, &country,
                  &timezone, &population, &latitude, &longitude);
    City c;
    c.country = cc;
    c.subdivision = subdivision;
    PlaceRecord& r = c.record;
    r.longitude = float(longitude);
    r.latitude = float(latitude);
    r.population = population;
    r.countryCode = placetools::countryCodeOf(cc);
    r.regionCode = regionCodeOf(cc, subdivision);
    // The limits are inclusive: exactly 100,000 inhabitants gives 1002, 99,999 gives 1000.
    r.kind = population >= 1000000 ? 1004 : population >= 100000 ? 1002 : 1000;
    r.name = platform::utf8ToUtf16(name);
    std::vector<std::string> alternatives;
    for (int l = 0; l < 3; ++l) {
      auto it = tr.places[l].find(id);
      if (it != tr.places[l].end()) alternatives.push_back(it->second);
    }
    r.alternativeNames = joinAlternatives(name, alternatives);
    // A city without a two-letter country code or a name is left out of the country's sums as well
    // as of the file.
    if (r.countryCode != 0 && !r.name.empty()) {
      CountrySum& sum = countrySums[cc];
      sum.name = country;
      // The added 1 lets towns of population 0 count and keeps the weight above zero for the later
      // division. Populations 0 at longitude 10 and 2 at 14 weigh 1 and 3, giving 52 / 4 = 13.
      double w = double(population) + 1;
      sum.lon += longitude * w;
      sum.lat += latitude * w;
      sum.weight += w;
      sum.population += population;
      // r refers into c, so neither may be used after this move.
      cities.push_back(std::move(c));
    }
    geonames_city_free(city);
  }
  // The database expects the records of one region together; largest places first in each.
  std::stable_sort(cities.begin(), cities.end(), [](const City& a, const City& b) {
    // Cities equal in all three keys keep libgeonames' order, as the sort is stable.
    if (a.country != b.country) return a.country < b.country;
    if (a.subdivision != b.subdivision) return a.subdivision < b.subdivision;
    return a.record.population > b.record.population;
  });

  std::vector<PlaceRecord> records;
  for (const Continent& c : continents) {
    PlaceRecord r;
    r.longitude = c.longitude;
    r.latitude = c.latitude;
    // The same constant serves as country and region, so the continents form a group of their own
    // ahead of the countries.
    r.countryCode = continentCountryCode;
    r.regionCode = continentCountryCode;
    r.kind = 1;
    r.name = platform::utf8ToUtf16(c.english);
    r.alternativeNames = joinAlternatives(c.english, {c.german, c.french, c.italian});
    records.push_back(r);
  }
  // The map yields the countries sorted by their letters, the same order as the cities below.
  for (const auto& [letters, sum] : countrySums) {
    PlaceRecord r;
    r.longitude = float(sum.lon / sum.weight);
    r.latitude = float(sum.lat / sum.weight);
    // The sum is kept in 64 bits and capped here, so a total too large for the field becomes its
    // maximum instead of wrapping.
    r.population = uint32_t(std::min<uint64_t>(sum.population, UINT32_MAX));
    r.countryCode = countryCountryCode;
    r.regionCode = countryCountryCode;
    r.kind = 2;
    r.name = platform::utf8ToUtf16(sum.name);
    std::vector<std::string> alternatives;
    auto iso = isoNames.find(letters);
    // The ISO name is both an alternative itself and the key to its translations, so a country
    // absent from the ISO table gets no alternatives.
    if (iso != isoNames.end()) {
      alternatives.push_back(iso->second);
      for (int l = 0; l < 3; ++l) {
        auto it = tr.countries[l].find(iso->second);
        if (it != tr.countries[l].end()) alternatives.push_back(it->second);
      }
    }
    r.alternativeNames = joinAlternatives(sum.name, alternatives);
    records.push_back(r);
  }
  // Only the record is taken; the country and subdivision strings served the sorting and are not
  // written.
  for (City& c : cities) records.push_back(std::move(c.record));
  if (!placetools::writePlaceFile(argv[1], records)) {
    std::fprintf(stderr, "placegen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("placegen: %zu places written to %s\n", records.size(), argv[1]);
  return 0;
}
