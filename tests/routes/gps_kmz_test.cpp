// KMZ archives, built here with minizip: what is unpacked and read, which entry names are
// refused, the limits on entries and sizes, and the removal of the private folder.
#include <cstring>
#include <dirent.h>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/folders.h"
#include "routes/gps_import.h"
#include "routes/gps_kml_reader.h"
#include "tests/routes/gps_test_support.h"

namespace {

struct ZipEntry {
  std::string name;
  std::string content;
  bool folder = false;
};

// Writes a ZIP archive; folder entries are stored with sizes and CRC 0, as archivers write
// them.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    int method = e.folder ? 0 : Z_DEFLATED;
    if (zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              e.folder ? 0 : Z_BEST_SPEED, 0) != ZIP_OK) {
      ok = false;
      break;
    }
    if (!e.content.empty() &&
        zipWriteInFileInZip(zip, e.content.data(), static_cast<unsigned>(e.content.size())) !=
            ZIP_OK) {
      ok = false;
    }
    zipCloseFileInZip(zip);
  }
  zipClose(zip, nullptr);
  return ok;
}

const char lineKml[] =
    "<kml><Document><Placemark><name>Line</name><LineString><coordinates>"
    "8.5,47.3,410 8.6,47.4,420</coordinates></LineString></Placemark></Document></kml>";
const char pointKml[] =
    "<kml><Document><Placemark><name>Other</name><Point><coordinates>1,2,3</coordinates>"
    "</Point></Placemark></Document></kml>";

class GpsKmzTest : public GpsScratchTest {
 protected:
  void TearDown() override {
    removeKmzFolder();
    GpsScratchTest::TearDown();
  }
  std::string makeKmz(const std::string& name, const std::vector<ZipEntry>& entries) {
    std::string path = folder_ + "/" + name;
    EXPECT_TRUE(writeZip(path, entries));
    return path;
  }
};

TEST_F(GpsKmzTest, ArchiveIsUnpackedWholeIntoAPrivateFolderAndItsKmlRead) {
  std::string kmz = makeKmz("trip.kmz", {{"doc.kml", lineKml},
                                         {"files/", "", true},
                                         {"files/a.png", std::string("\x89PNG\r\n", 6)}});
  ASSERT_EQ(extractKmz(wide(kmz)), 0);
  const std::string folder = kmzFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(kmzKmlPath), folder + "/doc.kml");
  EXPECT_TRUE(platform::fileExists(folder + "/doc.kml"));
  EXPECT_TRUE(platform::folderExists(folder + "/files"));
  EXPECT_EQ(platform::fileSize(folder + "/files/a.png"), 6);
  removeKmzFolder();
  EXPECT_FALSE(platform::folderExists(folder));

  // Through the driver the points arrive and nothing of the extraction is left behind.
  ASSERT_EQ(importGpsFile(wide(kmz)), 0);
  ASSERT_EQ(gpsPointCount, 2);
  EXPECT_EQ(gpsPoints[0].longitude, 8.5);
  EXPECT_EQ(std::u16string(gpsPoints[0].name), u"Line");
  EXPECT_TRUE(kmzFolder().empty());
  EXPECT_EQ(kmzKmlPath[0], '\0');
}

TEST_F(GpsKmzTest, LastKmlEntryWinsAndExtensionCaseIsIgnored) {
  std::string kmz = makeKmz("two.KMZ", {{"first.kml", lineKml}, {"sub/Second.KML", pointKml}});
  ASSERT_EQ(importGpsFile(wide(kmz)), 0);
  ASSERT_EQ(gpsPointCount, 1);
  EXPECT_EQ(gpsPoints[0].latitude, 2.0);
}

TEST_F(GpsKmzTest, ArchivesThatCannotBeReadAreRefused) {
  EXPECT_EQ(importGpsFile(wide(makeKmz("nokml.kmz", {{"image.png", "png"}}))), -1);
  EXPECT_EQ(importGpsFile(wide(makeKmz("empty.kmz", {}))), -1);
  EXPECT_EQ(importGpsFile(wide(writeFile("text.kmz", lineKml))), -1);
  EXPECT_EQ(importGpsFile(wide(writeFile("nothing.kmz", ""))), -1);
  // A damaged entry fails its CRC check.
  std::string kmz = makeKmz("damaged.kmz", {{"doc.kml", std::string(lineKml) + lineKml}});
  FILE* f = std::fopen(kmz.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 50, SEEK_SET);
  std::fputc(0x55, f);
  std::fclose(f);
  EXPECT_EQ(importGpsFile(wide(kmz)), -1);
  EXPECT_TRUE(kmzFolder().empty());
}

TEST_F(GpsKmzTest, EntryNamesLeadingOutOfTheFolderAreRefused) {
  const char* names[] = {"../evil.kml", "a/../../evil.kml", "..\\evil.kml", "/tmp/evil.kml",
                         "\\evil.kml", "C:/evil.kml", "c:evil.kml"};
  for (const char* name : names) {
    std::string kmz = makeKmz("bad.kmz", {{"doc.kml", lineKml}, {name, pointKml}});
    EXPECT_EQ(importGpsFile(wide(kmz)), -1) << name;
    EXPECT_FALSE(platform::fileExists(folder_ + "/evil.kml")) << name;
    EXPECT_TRUE(kmzFolder().empty()) << name;
  }
  // "." components and doubled separators stay inside and are harmless.
  EXPECT_EQ(importGpsFile(wide(makeKmz("dots.kmz", {{"./tracks//doc.kml", lineKml}}))), 0);
  EXPECT_EQ(gpsPointCount, 2);
}

TEST_F(GpsKmzTest, ArchivesPastTheLimitsAreRefusedBeforeUnpacking) {
  std::vector<ZipEntry> many;
  for (uint64_t i = 0; i <= kMaxKmzEntries; ++i) many.push_back({"f" + std::to_string(i), ""});
  many.push_back({"doc.kml", lineKml});
  EXPECT_EQ(importGpsFile(wide(makeKmz("many.kmz", many))), -1);

  // An archive whose directory promises more than the limit is refused before anything is
  // written; the sizes are patched into a small archive, as a crafted one would carry them.
  std::string bomb = makeKmz("bomb.kmz", {{"doc.kml", lineKml}, {"a.bin", "zeros"}});
  std::string bytes;
  {
    FILE* f = std::fopen(bomb.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  std::size_t central = bytes.rfind(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  uint32_t huge = static_cast<uint32_t>(kMaxKmzUnpackedBytes + 1);
  std::memcpy(&bytes[central + 24], &huge, 4);
  writeFile("bomb.kmz", bytes);
  EXPECT_EQ(importGpsFile(wide(bomb)), -1);
  EXPECT_TRUE(kmzFolder().empty());
}

// The names left in a folder.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

TEST_F(GpsKmzTest, HostileOrTooLargeArchivesFailWithinBoundedMemoryAndLeaveNoFolder) {
  if (kSanitizerBuild) GTEST_SKIP() << "an address-space limit cannot work under a sanitizer";
  // The extraction folders are made below a runtime folder of the test's own.
  const std::string runtime = folder_ + "/run";
  ASSERT_TRUE(platform::makeFolders(runtime));
  // A few kilobytes packed: twelve megabytes of tiny elements inside one coordinate.
  std::string tiny;
  tiny.reserve(12u << 20);
  while (tiny.size() < (12u << 20)) tiny += "<a/>";
  const std::string swollen = makeKmz(
      "swollen.kmz", {{"doc.kml", "<kml><Document><Placemark><gx:Track><gx:coord>1 2 3" + tiny +
                                      "</gx:coord></gx:Track></Placemark></Document></kml>"}});
  // Within every bound of the reader, but more than the second child may take.
  std::string placemarks;
  for (int i = 0; i < 40000; ++i) {
    placemarks += "<Placemark><name>Place " + std::to_string(i) +
                  "</name><Point><coordinates>11.5,48.1,500</coordinates></Point></Placemark>\n";
  }
  const std::string large = makeKmz(
      "large.kmz", {{"doc.kml", "<kml><Document>" + placemarks + "</Document></kml>"}});
  struct Case {
    std::string path;
    std::size_t addressSpace;
  } cases[] = {{swollen, 4 * tiny.size() + (320u << 20)}, {large, 24u << 20}};
  for (const Case& c : cases) {
    ChildOutcome outcome = runInChild(
        [&] {
          setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
          int result = importGpsFile(wide(c.path));
          if (!entriesOf(runtime).empty()) return kChildLeftFiles;
          return result == 0 ? kChildImported : kChildRefused;
        },
        c.addressSpace, 120);
    EXPECT_TRUE(outcome.exited && outcome.code == kChildRefused)
        << c.path << ": " << describe(outcome);
    EXPECT_TRUE(entriesOf(runtime).empty()) << c.path;
  }
  // Unlimited, the large archive reads.
  EXPECT_EQ(importGpsFile(wide(large)), 0);
  EXPECT_EQ(gpsPointCount, 40000);
}

}  // namespace
