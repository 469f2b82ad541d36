// Reading the position at which a photo was taken from the EXIF GPS tags of its image file,
// through FreeImage's narrow-path calls (its wide-path calls exist only on Windows).
#include "routes/gps_photo_position.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <FreeImage.h>

#include "maps/map_image_file.h"
#include "platform/text.h"
#include "routes/gps_regular_file.h"
#include "routes/gps_track_points.h"

namespace {

// EXIF GPS tag numbers.
constexpr WORD kLatitudeRef = 1;
constexpr WORD kLatitude = 2;
constexpr WORD kLongitudeRef = 3;
constexpr WORD kLongitude = 4;

// Degrees, minutes and seconds as three unsigned rationals (24 bytes); a part whose
// denominator is 0 is left out.
double degreesOf(const void* value) {
  uint32_t parts[6];
  std::memcpy(parts, value, sizeof parts);
  const double scale[3] = {1.0, 60.0, 3600.0};
  double degrees = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (parts[2 * i + 1] != 0) {
      degrees += static_cast<double>(parts[2 * i]) / static_cast<double>(parts[2 * i + 1]) /
                 scale[i];
    }
  }
  return degrees;
}

bool firstCharIs(FITAG* tag, char wanted) {
  const char* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
  return value && FreeImage_GetTagLength(tag) >= 1 && value[0] == wanted;
}

}  // namespace

int readImageGpsPosition(std::u16string_view path, double& longitude, double& latitude) {
  // FreeImage reads from a file this reader opened itself: only a regular file, and a FIFO
  // named like a photo cannot hang the program in FreeImage's own fopen.
  std::FILE* file = openRegularFile(platform::utf16ToUtf8(path));
  if (!file) return 0;
  FreeImageIO io = readOnlyFileIo();
  FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, file, 0);
  FIBITMAP* image = nullptr;
  if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) &&
      std::fseek(file, 0, SEEK_SET) == 0) {
    // Only the metadata is needed: formats that can skip the pixels do.
    int flags = FreeImage_FIFSupportsNoPixels(format) ? FIF_LOAD_NOPIXELS : 0;
    image = FreeImage_LoadFromHandle(format, &io, file, flags);
  }
  std::fclose(file);
  if (!image) return 0;
  int result = 0;
  double lat = 0.0, lon = 0.0;
  bool south = false, west = false;
  FITAG* tag = nullptr;
  FIMETADATA* search = nullptr;
  if (FreeImage_GetMetadataCount(FIMD_EXIF_GPS, image) > 0) {
    search = FreeImage_FindFirstMetadata(FIMD_EXIF_GPS, image, &tag);
  }
  if (search) {
    do {
      switch (FreeImage_GetTagID(tag)) {
        case kLatitudeRef: south = firstCharIs(tag, 'S'); break;
        case kLongitudeRef: west = firstCharIs(tag, 'W'); break;
        case kLatitude:
        case kLongitude: {
          bool isLatitude = FreeImage_GetTagID(tag) == kLatitude;
          double value = 0.0;
          const void* data = FreeImage_GetTagValue(tag);
          if (data && FreeImage_GetTagLength(tag) == 24) {
            value = degreesOf(data);
            result = 1;
          }
          (isLatitude ? lat : lon) = value;
          break;
        }
        default: break;
      }
    } while (FreeImage_FindNextMetadata(search, &tag));
    FreeImage_FindCloseMetadata(search);
  }
  FreeImage_Unload(image);
  if (result != 1) return 0;
  if (south) lat = -lat;
  if (west) lon = -lon;
  if (!isValidGpsPosition(lat, lon)) return 0;
  longitude = lon;
  latitude = lat;
  return 1;
}
