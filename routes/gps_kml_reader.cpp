// The KML reader (tracks, lines, points and camera tours, one stage per geometry) and the
// unpacking of KMZ archives into a private temporary folder for it.
#include "routes/gps_kml_reader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unzip.h>

#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "routes/gps_regular_file.h"
#include "routes/gps_text_tokens.h"
#include "routes/gps_xml_document.h"

char kmzKmlPath[kKmzKmlPathSize];

namespace {

std::string extractionFolder;

const TiXmlElement* child(const TiXmlNode* parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

const TiXmlElement* nextPlacemark(const TiXmlElement* placemark) {
  return placemark->NextSiblingElement("Placemark");
}

bool canStartNumber(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// One walk through a KML document for one pass.
class KmlWalk {
 public:
  KmlWalk(const XmlTrackDocument& document, GpsPass pass, const TiXmlElement* container)
      : document_(document), pass_(pass), container_(container) {}

  bool stopped() const { return stopped_; }
  bool broken() const { return broken_; }

  // A LineString or Point of a Placemark: one stage from its "coordinates" text.
  void readGeometry(const TiXmlElement* geometry, const TiXmlElement* placemark) {
    ++gpsStageCount;
    const TiXmlElement* coordinates = child(geometry, "coordinates");
    const char* text = coordinates ? coordinates->GetText() : nullptr;
    if (!text || stopped_) return;
    bool markNext = true;
    if (!readCoordinateText(text, pass_, markNext, placemarkName(placemark))) stopped_ = true;
  }

  // A Placemark with a gx:Track: one stage from its gx:coord elements, unless the placemark
  // says that the track covers no distance.
  void readTrack(const TiXmlElement* placemark) {
    ++gpsStageCount;
    for (const TiXmlElement* data = child(child(placemark, "ExtendedData"), "Data"); data;
         data = data->NextSiblingElement("Data")) {
      const char* name = data->Attribute("name");
      const TiXmlElement* value = data->FirstChildElement("value");
      if (!name || !value || !equalsNoCase(name, "distance")) continue;
      std::string_view text = xmlText(value);
      if (fixedDigits(text, 0, text.size()) < 1) return;
      break;
    }
    bool markNext = true;
    const char* name = placemarkName(placemark);
    int walked = document_.forEachChild(
        child(placemark, "gx:Track"), "gx:coord", [&](const TiXmlElement* coord) {
          const char* text = coord->GetText();
          if (!text) return true;
          return readCoordinateText(text, pass_, markNext, name);
        });
    if (walked < 0) broken_ = true;
    if (walked <= 0) stopped_ = true;
  }

  // A camera tour: one stage of the LookAt positions of its fly-to steps.
  int readTour(const TiXmlElement* tour) {
    const TiXmlElement* playlist = child(tour, "gx:Playlist");
    if (!playlist) return -1;
    ++gpsStageCount;
    if (!child(playlist, "gx:FlyTo")) return -1;
    bool markNext = true;
    for (const TiXmlElement* fly = child(playlist, "gx:FlyTo"); fly && !stopped_;
         fly = fly->NextSiblingElement("gx:FlyTo")) {
      const TiXmlElement* lookAt = child(fly, "LookAt");
      if (!lookAt) continue;
      GpsTrackPoint point{};
      std::size_t usedLon = 0, usedLat = 0;
      point.longitude = leadingNumber(xmlText(child(lookAt, "longitude")), &usedLon);
      point.latitude = leadingNumber(xmlText(child(lookAt, "latitude")), &usedLat);
      point.altitude = leadingNumber(xmlText(child(lookAt, "altitude")));
      if (!usedLon || !usedLat || !isValidGpsPosition(point.latitude, point.longitude)) continue;
      if (markNext) point.stageStart = 1;
      markNext = false;
      if (!takeGpsPoint(pass_, point)) stopped_ = true;
    }
    return 0;
  }

  // The line phase from placemark `start` with `folder` as the current folder.
  void readLines(const TiXmlElement* start, const TiXmlElement* folder) {
    while (start && !stopped_) {
      const TiXmlElement* found = nullptr;
      const TiXmlElement* foundFolder = folder;
      for (const TiXmlElement* p = start; p && !found; p = nextPlacemark(p)) {
        if (p->FirstChildElement("LineString")) found = p;
      }
      for (const TiXmlElement* f = nextFolder(folder); f && !found;
           f = f->NextSiblingElement("Folder")) {
        for (const TiXmlElement* p = f->FirstChildElement("Placemark"); p; p = nextPlacemark(p)) {
          if (p->FirstChildElement("LineString")) {
            found = p;
            foundFolder = f;
            break;
          }
        }
      }
      if (found) {
        folder = foundFolder;
        for (const TiXmlElement* p = found; p && !stopped_; p = nextPlacemark(p)) {
          const TiXmlElement* line = p->FirstChildElement("LineString");
          if (!line) break;
          readGeometry(line, p);
        }
      } else {
        // No line anywhere ahead: multi-geometries, lines and points of this list in turn.
        for (const TiXmlElement* p = start; p && !stopped_; p = nextPlacemark(p)) {
          if (const TiXmlElement* multi = p->FirstChildElement("MultiGeometry")) {
            if (const TiXmlElement* line = multi->FirstChildElement("LineString")) {
              readGeometry(line, p);
            }
          } else if (const TiXmlElement* line = p->FirstChildElement("LineString")) {
            readGeometry(line, p);
          } else if (const TiXmlElement* point = p->FirstChildElement("Point")) {
            readGeometry(point, p);
          }
        }
      }
      const TiXmlElement* next = nextFolder(folder);
      if (!next || !next->FirstChildElement("Placemark")) return;
      folder = next;
      start = next->FirstChildElement("Placemark");
    }
  }

 private:
  // The folder after `folder`, or the container's first folder when there is no current one.
  const TiXmlElement* nextFolder(const TiXmlElement* folder) const {
    return folder ? folder->NextSiblingElement("Folder") : container_->FirstChildElement("Folder");
  }

  const char* placemarkName(const TiXmlElement* placemark) const {
    const TiXmlElement* name = child(placemark, "name");
    return name ? xmlText(name) : nullptr;
  }

  static bool equalsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
      char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
      if (ca != *b) return false;
    }
    return *a == *b;
  }

  const XmlTrackDocument& document_;
  GpsPass pass_;
  const TiXmlElement* container_;
  bool stopped_ = false;
  bool broken_ = false;  // a batch of a track did not parse
};

// Finds the route in a KML document: a bare placemark's line, a tour of a nested folder, else the
// placemarks of the document or its first folder that has any, whose gx:Track elements are read
// first and the lines after them. 0 when a route was read, -1 when there is none or a track is
// broken.
int readKmlDocument(const XmlTrackDocument& document, const TiXmlElement* kml, GpsPass pass) {
  const TiXmlElement* container = kml->FirstChildElement("Document");
  if (!container) container = kml->FirstChildElement("Folder");
  if (!container) {
    // A bare Placemark: its LineString, else the first line inside a MultiGeometry.
    const TiXmlElement* first = kml->FirstChildElement("Placemark");
    if (!first) return -1;
    KmlWalk walk(document, pass, kml);
    if (const TiXmlElement* line = first->FirstChildElement("LineString")) {
      walk.readGeometry(line, first);
      return 0;
    }
    for (const TiXmlElement* p = first; p; p = nextPlacemark(p)) {
      if (const TiXmlElement* line = child(child(p, "MultiGeometry"), "LineString")) {
        walk.readGeometry(line, p);
        return 0;
      }
    }
    return -1;
  }

  KmlWalk walk(document, pass, container);
  const TiXmlElement* list = container->FirstChildElement("Placemark");
  const TiXmlElement* folder = nullptr;
  if (!list) {
    const TiXmlElement* searchFrom = nullptr;
    for (const TiXmlElement* f = container->FirstChildElement("Folder"); f;
         f = f->NextSiblingElement("Folder")) {
      if (const TiXmlElement* sub = f->FirstChildElement("Folder")) {
        if (const TiXmlElement* tour = sub->FirstChildElement("gx:Tour")) {
          return walk.readTour(tour);
        }
        searchFrom = sub;
        break;
      }
    }
    if (!searchFrom) searchFrom = container->FirstChildElement("Folder");
    for (folder = searchFrom; folder; folder = folder->NextSiblingElement("Folder")) {
      if (folder->FirstChildElement("Placemark")) break;
    }
    if (!folder) return -1;
    list = folder->FirstChildElement("Placemark");
  }

  // Tracks first: every placemark with a gx:Track, until none is left ahead; from there on
  // the lines.
  const TiXmlElement* start = list;
  while (start && !walk.stopped()) {
    const TiXmlElement* track = start;
    while (track && !track->FirstChildElement("gx:Track")) track = nextPlacemark(track);
    if (!track) {
      walk.readLines(start, folder);
      break;
    }
    walk.readTrack(track);
    start = nextPlacemark(track);
  }
  return walk.broken() ? -1 : 0;
}

}  // namespace

bool readCoordinateText(const char* text, GpsPass pass, bool& markNext, const char* name) {
  const bool tuples = std::strchr(text, ',') != nullptr;
  double values[3] = {0.0, 0.0, 0.0};
  int count = 0;
  auto flush = [&]() -> bool {
    int n = count;
    count = 0;
    if (n < 2) return true;
    GpsTrackPoint point{};
    point.longitude = values[0];
    point.latitude = values[1];
    point.altitude = n >= 3 ? values[2] : 0.0;
    if (!isValidGpsPosition(point.latitude, point.longitude)) return true;
    if (markNext) {
      point.stageStart = 1;
      if (pass == FillPass && name) setGpsPointName(point, name);
    }
    markNext = false;
    return takeGpsPoint(pass, point);
  };
  const char* p = text;
  while (*p) {
    bool comma = false;
    while (*p && !canStartNumber(*p)) comma |= *p++ == ',';
    if (!*p) break;
    // In a list of tuples a gap of blanks alone ends the tuple.
    if (tuples && !comma && count > 0 && !flush()) return false;
    std::size_t used = 0;
    double value = leadingNumber(p, &used);
    if (used == 0) {
      ++p;  // a sign or a dot without digits
      continue;
    }
    values[count++] = value;
    p += used;
    if (count == 3 && !flush()) return false;
  }
  return flush();
}

int readKmlFile(const std::string& path, GpsPass pass) {
  gpsPointCount = 0;
  gpsStageCount = 0;
  static const char* const kmlLists[] = {"gx:Track", nullptr};
  static const char* const kmlPoints[] = {"gx:coord", "when", nullptr};
  auto document = xmlTrackDocument(path, pass, kmlLists, kmlPoints);
  if (!document) return -1;
  const TiXmlElement* kml = document->root();
  if (!kml || kml->ValueStr() != "kml") return -1;
  int result = readKmlDocument(*document, kml, pass);
  if (result == 0 && pass == FillPass && !document->allBatchesParse()) return -1;
  return result;
}

int readKml(std::u16string_view path, GpsPass pass) {
  return readKmlFile(platform::utf16ToUtf8(path), pass);
}

bool isKmlPath(std::string_view path) {
  if (path.size() < 4) return false;
  std::string_view tail = path.substr(path.size() - 4);
  static const char want[] = ".kml";
  for (int i = 0; i < 4; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != want[i]) return false;
  }
  return true;
}

const std::string& kmzFolder() { return extractionFolder; }

void removeKmzFolder() {
  if (!extractionFolder.empty()) platform::removeFolderTree(extractionFolder);
  extractionFolder.clear();
  kmzKmlPath[0] = '\0';
}

namespace {

// The entry's name as a relative path below the extraction folder, or false when it would
// lead outside it: a leading separator, a drive letter, a ".." component. "." and empty
// components are dropped; both separators are accepted.
bool safeEntryPath(std::string_view name, std::string& relative) {
  relative.clear();
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (!platform::isSafeChildName(part)) return false;
      if (!relative.empty()) relative += '/';
      relative.append(part);
    }
    start = end + 1;
  }
  return true;
}

// Unpacks the archive's entries; see extractKmz.
int unpackEntries(unzFile zip, const std::string& folder) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return -1;
  if (global.number_entry > kMaxKmzEntries) return -1;
  if (global.number_entry == 0) return 0;
  // The sizes the archive declares are checked before anything is written; the bytes that
  // are really unpacked are counted as well, since a damaged archive may declare too little.
  uint64_t declared = 0;
  for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return -1;
    }
    declared += info.uncompressed_size;
    if (info.uncompressed_size > kMaxKmzUnpackedBytes || declared > kMaxKmzUnpackedBytes) {
      return -1;
    }
  }
  if (unzGoToFirstFile(zip) != UNZ_OK) return -1;
  uint64_t unpacked = 0;
  std::vector<char> block(8192);
  for (uint64_t entry = 0; entry < global.number_entry; ++entry) {
    char name[513] = {};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, 512, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return -1;
    }
    // A name longer than 511 bytes, or with a zero byte in it, names no file of ours.
    if (info.size_filename > 511 || std::strlen(name) != info.size_filename) return -1;
    std::string relative;
    if (!safeEntryPath(name, relative)) return -1;
    std::string target = relative.empty() ? folder : folder + "/" + relative;
    bool isFolder = (info.compressed_size == 0 && info.uncompressed_size == 0 && info.crc == 0) ||
                    name[info.size_filename - 1] == '/' || name[info.size_filename - 1] == '\\';
    if (isFolder) {
      if (!platform::makeFolders(target)) return -1;
    } else {
      if (relative.empty()) return -1;
      // Entries inside folders the archive does not list get their folders made.
      if (!platform::makeFolders(platform::folderOf(target))) return -1;
      if (unzOpenCurrentFile(zip) != UNZ_OK) return -1;
      std::FILE* out = std::fopen(target.c_str(), "wb");
      if (!out) {
        unzCloseCurrentFile(zip);
        return -1;
      }
      bool ok = true;
      for (;;) {
        int got = unzReadCurrentFile(zip, block.data(), static_cast<unsigned>(block.size()));
        if (got < 0) {
          ok = false;
          break;
        }
        if (got == 0) break;
        unpacked += static_cast<uint64_t>(got);
        if (unpacked > kMaxKmzUnpackedBytes ||
            std::fwrite(block.data(), 1, static_cast<std::size_t>(got), out) !=
                static_cast<std::size_t>(got)) {
          ok = false;
          break;
        }
      }
      if (std::fclose(out) != 0) ok = false;
      // Closing the entry checks its CRC: a damaged entry is a read error.
      if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
      if (!ok) return -1;
      if (isKmlPath(target)) {
        if (target.size() >= kKmzKmlPathSize) return -1;
        std::memcpy(kmzKmlPath, target.c_str(), target.size() + 1);
      }
    }
    if (entry + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) return -1;
  }
  return 0;
}

// minizip's own file functions, but the archive is opened as a regular file only and without
// blocking (a FIFO named like an archive would otherwise hang the import).
voidpf ZCALLBACK openArchive(voidpf, const void* fileName, int mode) {
  if (!fileName || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  return openRegularFile(static_cast<const char*>(fileName));
}

}  // namespace

int extractKmz(std::u16string_view path) {
  removeKmzFolder();
  std::string archive = platform::utf16ToUtf8(path);
  zlib_filefunc64_def files;
  fill_fopen64_filefunc(&files);
  files.zopen64_file = openArchive;
  unzFile zip = unzOpen2_64(archive.c_str(), &files);
  if (!zip) return -1;
  extractionFolder = platform::makePrivateTempFolder("trelvana-kmz");
  int result = -1;
  if (!extractionFolder.empty()) result = unpackEntries(zip, extractionFolder);
  unzClose(zip);
  return result;
}
