// Damaged pack descriptions, positions files, style info texts, list files and place files
// must be read or refused without any access outside their data.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "platform/text.h"
#include "tests/catalogues/catalogue_fixture.h"
#include "tools/packgen/pack_writer.h"

namespace {

using catalogue_test::DataFolder;

// Starts from valid files, damages their bytes at random, writes them into a DataFolder, runs the
// real loaders on them and checks that counts and name lengths stay within their arrays. One test
// covers descriptions, positions and style texts, the other the favourites lists and the place
// database with its search. Both call mutate, which makes one to ten edits: overwrite a byte, cut
// the tail, insert a run of letters, or insert a line feed or blank. The generators have fixed
// seeds, while the number of rounds depends on the time left.
std::string mutate(std::string bytes, std::mt19937& random) {
  int edits = 1 + int(random() % 10);
  // The check for empty keeps the modulo below from dividing by zero: a cut at position 0 leaves
  // nothing, and the remaining edits are dropped.
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    size_t at = random() % bytes.size();
    switch (random() % 4) {
      case 0: bytes[at] = char(random()); break;
      case 1: bytes.resize(at); break;
      // Up to 699 equal letters in a row, far more than a fixed-size name field holds, so readers
      // have to cut the value.
      case 2: bytes.insert(at, std::string(random() % 700, char('a' + random() % 26))); break;
      default: bytes.insert(at, 1, char(random() % 3 == 0 ? '\n' : ' ')); break;
    }
  }
  return bytes;
}

std::string asBytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

TEST(CatalogueFuzz, DamagedDescriptionsPositionsAndStyleTextsAreHandled) {
  DataFolder data;
  data.installLibraries("fixturepack");
  // The text is scrambled before it is damaged, so the edits hit the stored form, as damage to a
  // file on disk would.
  std::string description = asBytes(packtools::scrambleText(
      u"#NAME fixturepack\r\n#DESCRIPTION 0\r\n#PRODNAME 0\r\n#PATH TestPack\r\n#TYPE\r\n"
      u"car 0 0 3 6 5 11.5 48.25 1 2 3 4 2 0.5 1.25 7.5\r\n"
      u"tower 1 1 4 6 0 -3 -2 0 0 0 0 1 0 1e2 -0.5\r\n"));
  std::string positions =
      "<Points><Point id=\"car\" lon=\"1.5\" lat=\"2.5\"/><Point id=\"tower\" lon=\"3\" "
      "lat=\"4\"/></Points>";
  std::u16string styleText = u"#NAME_GER \"Rot lackiert\"\r\n#NAME_ENG Red\r\n";
  // size() counts 16-bit units, hence the factor 2. Editing bytes and not units lets an insertion
  // of odd length shift all later characters by half a unit.
  std::string style(reinterpret_cast<const char*>(styleText.data()), styleText.size() * 2);
  // style1 stays intact, so that counting the style folders gets past it and reaches the damaged
  // style2.
  data.writeFile("3vozer/objects/TestPack/car/style1/info.txt", style);
  std::mt19937 random(99);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  // At least 60 mutations whatever the machine's load, more while the 3 seconds last.
  while (runs < 60 || std::chrono::steady_clock::now() < end) {
    data.writeFile("3vozer/info/a.tlv", mutate(description, random));
    data.writeFile("3vozer/info/agps.xml", mutate(positions, random));
    data.writeFile("3vozer/objects/TestPack/car/style2/info.txt", mutate(style, random));
    loadObjectCatalogue(data.path());
    // There is one description file, so one pack at most; zero is also right, since damage may
    // make the pack unacceptable.
    ASSERT_LE(objectPackCount, 1);
    if (objectPackCount == 1) {
      ASSERT_LE(objectPacks[0].objectCount, packObjectCapacity);
      ASSERT_LT(platform::u16Length(objectPacks[0].name, 33), 33u);
      styleNameOf(0, packObjects[0][0], 1);
    }
    // Read directly as well, so the damaged style text is exercised even in rounds where the pack
    // was refused.
    readStyleName(data.path() + "/3vozer/objects/TestPack/car/style2/info.txt");
    ++runs;
  }
  EXPECT_GT(runs, 50);
}

}  // namespace

#include "catalogues/catalogue_queries.h"
#include "catalogues/place_search.h"
#include "tools/placegen/place_file_writer.h"

namespace {

TEST(CatalogueFuzz, DamagedListFilesAndPlaceFilesAreHandled) {
  DataFolder data;
  std::mt19937 random(7);
  std::string listBytes(4 + 3 * sizeof(FavoriteEntry), '\0');
  // The low byte of the leading count, which makes it 3 and matches the three zeroed entries that
  // follow.
  listBytes[0] = 3;
  std::vector<unsigned char> places;
  for (int i = 0; i < 30; ++i) {
    placetools::PlaceRecord r;
    r.countryCode = placetools::countryCodeOf(i % 2 ? "DE" : "FR");
    // Five places in a row share a region code while their country alternates, so the same region
    // code turns up under both countries.
    r.regionCode = i / 5;
    r.name = u"Place" + platform::utf8ToUtf16(std::to_string(i));
    r.alternativeNames = u"Alt,Other-Name,Ort";
    r.population = uint32_t(i * 1000);
    placetools::appendPlaceRecord(places, r);
  }
  std::string placeBytes(places.begin(), places.end());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int runs = 0;
  // At least 60 mutations whatever the machine's load, more while the 3 seconds last.
  while (runs < 60 || std::chrono::steady_clock::now() < end) {
    data.writeFile("appdata/Qorvane/Trelvana 15/FavoritesList.bin", mutate(listBytes, random));
    data.writeFile("appdata/Qorvane/Trelvana 15/LastUsedList.bin", mutate(listBytes, random));
    loadFavoriteLists();
    ASSERT_GE(favoriteCount, 0);
    ASSERT_LE(favoriteCount, favoriteCapacity);
    ASSERT_LE(lastUsedCount, lastUsedCapacity);
    for (int32_t i = 0; i < favoriteCount; ++i) {
      // These references come from damaged bytes and this test loads no pack, so both calls must
      // cope with names and columns that match nothing.
      relinkPoolObjectRef(&favoriteObjects[i].ref);
      packOfFavorite(i);
    }
    data.writeFile("places.bin", mutate(placeBytes, random));
    // Damage is no load error: the result must still be 0, and the search then runs on whatever
    // could be read.
    ASSERT_EQ(loadPlaceDatabaseFrom(data.path() + "/places.bin"), 0);
    platform::u16ToArray(searchText, runs % 2 ? u"ort" : u"");
    // Threshold 0 comes every third round and the text changes every second one, so six rounds
    // cover each text with both thresholds.
    parallelSearchThreshold = runs % 3 == 0 ? 0 : 200000;  // the split search as well
    searchPlaces();
    ASSERT_LE(placeSearchResultCount, placesLoaded);
    ++runs;
  }
  EXPECT_GT(runs, 50);
}

}  // namespace
