// Photo positions from EXIF GPS tags: JPEG files with hand-built EXIF blocks, made here with
// FreeImage, read back through the narrow-path FreeImage calls.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "routes/gps_photo_position.h"
#include "tests/routes/gps_test_support.h"

namespace {

struct Rational {
  uint32_t numerator, denominator;
};

struct GpsTags {
  const char* latitudeRef = "N";
  std::vector<Rational> latitude;  // empty: no tag
  const char* longitudeRef = "E";
  std::vector<Rational> longitude;
};

void put16(std::string& s, std::size_t at, uint16_t v) { std::memcpy(&s[at], &v, 2); }
void put32(std::string& s, std::size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); }

// The APP1 segment body: "Exif\0\0", a little-endian TIFF header, IFD0 with a pointer to the
// GPS IFD, and the GPS IFD with the reference letters (ASCII) and the rationals.
std::string exifBlock(const GpsTags& tags) {
  std::string tiff(8, '\0');
  tiff[0] = 'I';
  tiff[1] = 'I';
  put16(tiff, 2, 42);
  put32(tiff, 4, 8);
  // IFD0: one entry, GPSInfo (0x8825, LONG) pointing at the GPS IFD at offset 26.
  std::string ifd0(2 + 12 + 4, '\0');
  put16(ifd0, 0, 1);
  put16(ifd0, 2, 0x8825);
  put16(ifd0, 4, 4);
  put32(ifd0, 6, 1);
  put32(ifd0, 10, 26);
  tiff += ifd0;
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::string data;
  };
  std::vector<Entry> entries;
  auto rationals = [](const std::vector<Rational>& r) {
    std::string d(r.size() * 8, '\0');
    for (std::size_t i = 0; i < r.size(); ++i) {
      std::memcpy(&d[i * 8], &r[i].numerator, 4);
      std::memcpy(&d[i * 8 + 4], &r[i].denominator, 4);
    }
    return d;
  };
  entries.push_back({1, 2, 2, std::string(tags.latitudeRef) + '\0'});
  if (!tags.latitude.empty()) {
    entries.push_back(
        {2, 5, static_cast<uint32_t>(tags.latitude.size()), rationals(tags.latitude)});
  }
  entries.push_back({3, 2, 2, std::string(tags.longitudeRef) + '\0'});
  if (!tags.longitude.empty()) {
    entries.push_back(
        {4, 5, static_cast<uint32_t>(tags.longitude.size()), rationals(tags.longitude)});
  }
  std::size_t ifdStart = tiff.size();
  std::size_t dataStart = ifdStart + 2 + entries.size() * 12 + 4;
  std::string ifd(dataStart - ifdStart, '\0'), data;
  put16(ifd, 0, static_cast<uint16_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t at = 2 + i * 12;
    put16(ifd, at, entries[i].tag);
    put16(ifd, at + 2, entries[i].type);
    put32(ifd, at + 4, entries[i].count);
    if (entries[i].data.size() <= 4) {
      std::memcpy(&ifd[at + 8], entries[i].data.data(), entries[i].data.size());
    } else {
      put32(ifd, at + 8, static_cast<uint32_t>(dataStart + data.size()));
      data += entries[i].data;
    }
  }
  return std::string("Exif\0\0", 6) + tiff + ifd + data;
}

// A small JPEG made by FreeImage, with the EXIF block inserted right after its start marker.
std::string jpegWithExif(const std::string* exif) {
  FIBITMAP* image = FreeImage_Allocate(16, 16, 24);
  FIMEMORY* memory = FreeImage_OpenMemory();
  EXPECT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, image, memory, 0));
  BYTE* bytes = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(memory, &bytes, &size);
  std::string jpeg(reinterpret_cast<char*>(bytes), size);
  FreeImage_CloseMemory(memory);
  FreeImage_Unload(image);
  if (!exif) return jpeg;
  std::string segment = "\xFF\xE1";
  uint16_t length = static_cast<uint16_t>(exif->size() + 2);
  segment += static_cast<char>(length >> 8);
  segment += static_cast<char>(length & 0xFF);
  segment += *exif;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

class GpsPhotoTest : public GpsScratchTest {
 protected:
  int read(const GpsTags& tags, double& lon, double& lat) {
    std::string exif = exifBlock(tags);
    return readImageGpsPosition(wide(writeFile("photo.jpg", jpegWithExif(&exif))), lon, lat);
  }
};

const std::vector<Rational> munichLatitude = {{48, 1}, {8, 1}, {2235, 100}};
const std::vector<Rational> munichLongitude = {{11, 1}, {34, 1}, {0, 1}};

TEST_F(GpsPhotoTest, PositionComesFromDegreesMinutesAndSeconds) {
  struct Case {
    const char* latRef;
    const char* lonRef;
    double sign;
  } cases[] = {{"N", "E", 1.0}, {"S", "W", -1.0}};
  for (const Case& c : cases) {
    GpsTags tags{c.latRef, munichLatitude, c.lonRef, munichLongitude};
    double lon = 0, lat = 0;
    ASSERT_EQ(read(tags, lon, lat), 1) << c.latRef;
    EXPECT_NEAR(lat, c.sign * (48 + 8 / 60.0 + 22.35 / 3600.0), 1e-12);
    EXPECT_NEAR(lat, c.sign * 48.139541, 1e-6);
    EXPECT_NEAR(lon, c.sign * 11.566666, 1e-6);
  }
}

TEST_F(GpsPhotoTest, PartialOrOddTagsReadAsDocumented) {
  // Only a latitude: the longitude reads 0.
  GpsTags onlyLatitude{"N", munichLatitude, "E", {}};
  double lon = 99, lat = 99;
  ASSERT_EQ(read(onlyLatitude, lon, lat), 1);
  EXPECT_NEAR(lat, 48.139541, 1e-6);
  EXPECT_EQ(lon, 0.0);
  // A zero denominator leaves its part out.
  GpsTags zeroSeconds{"N", {{48, 1}, {30, 1}, {15, 0}}, "E", {}};
  ASSERT_EQ(read(zeroSeconds, lon, lat), 1);
  EXPECT_DOUBLE_EQ(lat, 48.5);
  // Tags of another size do not count.
  GpsTags twoRationals{"N", {{48, 1}, {30, 1}}, "E", {}};
  lon = lat = 7;
  EXPECT_EQ(read(twoRationals, lon, lat), 0);
  EXPECT_EQ(lat, 7.0);
  // Degrees that leave the globe are no position.
  GpsTags offGlobe{"N", {{300, 1}, {0, 1}, {0, 1}}, "E", {}};
  EXPECT_EQ(read(offGlobe, lon, lat), 0);
}

TEST_F(GpsPhotoTest, FilesWithoutGpsDataGiveNothing) {
  double lon = 5, lat = 6;
  EXPECT_EQ(readImageGpsPosition(wide(writeFile("plain.jpg", jpegWithExif(nullptr))), lon, lat), 0);
  EXPECT_EQ(readImageGpsPosition(wide(writeFile("text.jpg", "not an image at all")), lon, lat), 0);
  EXPECT_EQ(readImageGpsPosition(wide(folder_ + "/missing.jpg"), lon, lat), 0);
  EXPECT_EQ(lon, 5.0);
  EXPECT_EQ(lat, 6.0);
}

}  // namespace
