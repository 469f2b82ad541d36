// Small place files for the place database and search tests.
#include "tests/catalogues/place_fixture.h"

#include "platform/folders.h"
#include "platform/text.h"

namespace place_test {

// Sends records through a real file so that tests use the same loader as the program. The folder
// is made once per run and places.bin is written again on later calls, replacing the earlier
// records.
int loadPlaces(const std::vector<PlaceRecord>& records) {
  static std::string folder = platform::makePrivateTempFolder("tlv-place-test");
  std::string path = folder + "/places.bin";
  placetools::writePlaceFile(path, records);
  return loadPlaceDatabaseFrom(path);
}

std::vector<std::string> namesOf(const std::vector<const PlaceNode*>& places) {
  std::vector<std::string> names;
  for (const PlaceNode* p : places) names.push_back(platform::utf16ToUtf8(p->name));
  return names;
}

}  // namespace place_test
