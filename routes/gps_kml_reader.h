// The KML reader (tracks, lines, points and camera tours, one stage per geometry) and the
// unpacking of KMZ archives into a private temporary folder for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "routes/gps_track_points.h"

// Path of the KML document unpacked from the last KMZ archive; empty when it held none.
constexpr std::size_t kKmzKmlPathSize = 2048;
extern char kmzKmlPath[kKmzKmlPathSize];

// Limits of one KMZ archive: more entries, or more unpacked bytes in all, refuse it.
constexpr uint64_t kMaxKmzEntries = 10000;
constexpr uint64_t kMaxKmzUnpackedBytes = 256u * 1024u * 1024u;

// Counts (CountPass) or writes (FillPass) the points of the KML file at the wide path;
// 0 when read (also without points), -1 when the file does not open or parse, its root is no
// "kml", or it holds no usable placemark, folder or tour.
int readKml(std::u16string_view path, GpsPass pass);
// The same for a file named by its UTF-8 path, as unpacked from a KMZ archive.
int readKmlFile(const std::string& path, GpsPass pass);

// Unpacks every entry of the KMZ archive at the wide path into a fresh private folder and
// leaves the path of the last ".kml" entry in kmzKmlPath. -1 when the archive cannot be
// opened or read, an entry cannot be written, an entry's name would lead outside the folder,
// or the archive passes the entry or size limits; the entries unpacked so far stay until
// removeKmzFolder.
int extractKmz(std::u16string_view path);

// The folder of the last extraction ("" when none is left).
const std::string& kmzFolder();

// Removes the folder of the last extraction with everything in it and empties kmzKmlPath.
void removeKmzFolder();

// True when the narrow path ends in ".kml", compared without regard to case.
bool isKmlPath(std::string_view path);

// Reads a KML coordinate text into points, one stage's worth, and takes them for the pass.
// Tuples are "longitude,latitude[,altitude]" separated by blanks; a text without commas is
// read three numbers at a time. The first point taken gets stageStart 1 and `name` (fill
// pass). Returns false when the reader must stop (see takeGpsPoint).
bool readCoordinateText(const char* text, GpsPass pass, bool& markNext, const char* name);
