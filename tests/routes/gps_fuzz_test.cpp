// A bounded fuzz run over the GPS readers, built with AddressSanitizer: every fixture file,
// and a KMZ archive made from one, is mutated again and again and imported through the
// driver for a few seconds. Each import must end cleanly with points on the globe only.
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>

#include "platform/file_io.h"
#include "routes/gps_import.h"
#include "routes/gps_kml_reader.h"
#include "tests/routes/gps_test_support.h"

namespace {

struct Seed {
  std::string extension;
  std::string bytes;
};

std::vector<Seed> loadSeeds(const std::string& scratch) {
  std::vector<Seed> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps")) {
    std::vector<unsigned char> data;
    if (!platform::readWholeFile(entry.path().string(), data, 1 << 20)) continue;
    seeds.push_back({entry.path().extension().string(), std::string(data.begin(), data.end())});
  }
  // A track long enough to be parsed in batches.
  std::string points, few;
  for (int i = 0; i < 3000; ++i) {
    if (i == 5) few = points;
    points += "<trkpt lat=\"" + std::to_string(47 + i * 1e-4) + "\" lon=\"11\"><ele>" +
              std::to_string(i) + "</ele><time>2021-06-12T10:00:00Z</time>"
              "<extensions><hr>90</hr></extensions></trkpt>\n";
  }
  seeds.push_back({".gpx", "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>" + points +
                               "</trkseg><trkseg>" + few +
                               "</trkseg></trk></gpx>\n"});
  // A KMZ seed: one of the KML fixtures stored in an archive.
  std::string kml;
  for (const Seed& s : seeds) {
    if (s.extension == ".kml" && s.bytes.size() > kml.size()) kml = s.bytes;
  }
  std::string zipPath = scratch + "/seed.kmz";
  zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
  if (zip) {
    zip_fileinfo info{};
    zipOpenNewFileInZip64(zip, "doc.kml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0);
    zipWriteInFileInZip(zip, kml.data(), static_cast<unsigned>(kml.size()));
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
    std::vector<unsigned char> data;
    if (platform::readWholeFile(zipPath, data, 1 << 20)) {
      seeds.push_back({".kmz", std::string(data.begin(), data.end())});
    }
  }
  return seeds;
}

// Words that steer mutations into the paths the readers care about.
const char* const dictionary[] = {
    "<", ">", "</", "/>", "\"", "'", "=", ",", ",,", "\n", "\r\n", " ", "\t", "#", "$", "@",
    "$GPRMC,", "$GNRMC,123519,A,4807.038,N,01131.000,E,,,230394\n", "T ", "XKoord0=",
    "YKoord0=", "<trkpt lat='1' lon='2'>", "</trkpt>", "<trkseg>", "<Placemark>",
    "<LineString><coordinates>", "</coordinates>", "<gx:coord>", "<![CDATA[", "]]>", "<!--",
    "-->", "<?xml version='1.0'?>", "9999999999999", "-1e308", "1e999", "nan", "-", ".",
    "\xff", std::string("\0", 1).c_str(), "S", "W", "05-AUG-11", "14:35:09", "20110805"};

std::string mutate(const std::string& input, std::mt19937& random) {
  std::string s = input;
  int steps = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < steps; ++i) {
    std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
    switch (random() % 6) {
      case 0:  // flip a byte
        if (!s.empty()) s[at % s.size()] = static_cast<char>(random());
        break;
      case 1: {  // insert a word of the dictionary
        const char* word = dictionary[random() % (sizeof dictionary / sizeof dictionary[0])];
        s.insert(at, word[0] ? word : std::string(1, '\0'));
        break;
      }
      case 2:  // delete a range
        if (!s.empty()) s.erase(at, random() % 64);
        break;
      case 3: {  // repeat a range
        std::size_t len = std::min<std::size_t>(s.size() - std::min(at, s.size()), random() % 256);
        std::string part = s.substr(std::min(at, s.size()), len);
        for (int r = static_cast<int>(random() % 4); r >= 0; --r) s.insert(at, part);
        break;
      }
      case 4:  // cut the file off
        s.resize(at);
        break;
      default:  // random bytes
        for (int r = static_cast<int>(random() % 16); r >= 0; --r) {
          s.insert(std::min(at, s.size()), 1, static_cast<char>(random()));
        }
        break;
    }
  }
  return s;
}

using GpsFuzzTest = GpsScratchTest;

TEST_F(GpsFuzzTest, MutatedFilesOfEveryKindImportCleanly) {
  std::vector<Seed> seeds = loadSeeds(folder_);
  ASSERT_GT(seeds.size(), 10u);
  // A few seconds in every test run; TLV_GPS_FUZZ_SECONDS and TLV_GPS_FUZZ_SEED make a longer
  // or different run by hand.
  const char* seconds = std::getenv("TLV_GPS_FUZZ_SECONDS");
  const char* seed = std::getenv("TLV_GPS_FUZZ_SEED");
  std::mt19937 random(seed ? static_cast<unsigned>(std::atoi(seed)) : 20261217u);
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::seconds(seconds ? std::atoi(seconds) : 3);
  int runs = 0, accepted = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const Seed& seed = seeds[random() % seeds.size()];
    std::string bytes = mutate(seed.bytes, random);
    int result = importText("fuzz" + seed.extension, bytes);
    ++runs;
    ASSERT_TRUE(result == 0 || result == -1);
    if (result != 0) {
      ASSERT_EQ(gpsPoints, nullptr);
      continue;
    }
    ++accepted;
    for (int i = 0; i < gpsPointCount; ++i) {
      const GpsTrackPoint& p = gpsPoints[i];
      ASSERT_TRUE(std::isfinite(p.latitude) && std::fabs(p.latitude) <= 90 &&
                  std::isfinite(p.longitude) && std::fabs(p.longitude) <= 360)
          << seed.extension << " run " << runs;
      ASSERT_TRUE(p.stageStart == 0 || p.stageStart == 1);
    }
    ASSERT_TRUE(kmzFolder().empty());
  }
  std::printf("fuzz: %d imports, %d accepted\n", runs, accepted);
  EXPECT_GT(runs, 100);
}

}  // namespace
