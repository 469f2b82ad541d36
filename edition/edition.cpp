// The values of the four editions.
#include "edition/edition.h"

#include <strings.h>

namespace {

// Zenara and Altoma carry the full data sets (elevation level 10, every place of the world
// file); Veroda and Basinor the smaller ones. Basinor alone has no Expert mode and asks its own
// promotion list.
constexpr EditionSettings editions[editionCount] = {
    {Edition::Zenara, "Zenara", 0x2F6FD0, 1, u"LandHeight10",
     u"LandHeight10/LandHeight10.mbtiles", 10, 4096, "popdata_sort_qex.txt", 4526205,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Altoma, "Altoma", 0x2E9E5B, 1, u"LandHeight10",
     u"LandHeight10/LandHeight10.mbtiles", 10, 4096, "popdata_sort_qex.txt", 4526205,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Veroda, "Veroda", 0xD9822B, 1, u"LandHeight",
     u"LandHeight/LandHeight.mbtiles", 7, 1024, "popdata_sort_jaq.txt", 365269,
     "//promo//tlv15//promo_list.txt"},
    {Edition::Basinor, "Basinor", 0x8E44AD, 0, u"LandHeight",
     u"LandHeight/LandHeight.mbtiles", 7, 1024, "popdata_sort_jaq.txt", 365269,
     "//promo//tlv15basinor//promo_list.txt"},
};

// A copy, not a pointer into the table: readers may keep the address of a field.
EditionSettings current = editions[0];

}  // namespace

const EditionSettings& editionSettings(Edition edition) {
  const int32_t index = static_cast<int32_t>(edition);
  return editions[index >= 0 && index < editionCount ? index : 0];
}

const EditionSettings& currentEdition() { return current; }

void selectEdition(Edition edition) { current = editionSettings(edition); }

bool editionFromName(const char* name, Edition& edition) {
  for (const EditionSettings& e : editions)
    if (name && strcasecmp(name, e.name) == 0) {
      edition = e.edition;
      return true;
    }
  return false;
}
