// GPS track import: picks the reader by the file's extension, runs it twice (count, then
// fill) and owns the allocation of the point list in between.
#include "routes/gps_import.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/hook_registry.h"
#include "routes/gps_kml_reader.h"
#include "routes/gps_text_readers.h"
#include "routes/gps_xml_document.h"
#include "routes/gps_xml_readers.h"

namespace {

void writeWarningToStderr(int textNumber) {
  if (textNumber == kGpsImportFailedText) {
    std::fprintf(stderr, "Unkown GPS format, Data couldn't be imported! (text %d)\n", textNumber);
  } else {
    std::fprintf(stderr, "GPS import: text %d\n", textNumber);
  }
}

void writeLimitWarningToStderr(int textNumber, int limit) {
  std::fprintf(stderr, "GPS import: the file is too large, at most %d points (text %d)\n", limit,
               textNumber);
}

struct FormatEntry {
  const char16_t* extension;
  GpsFormat format;
};

const FormatEntry formats[] = {
    {u".gpx", GpsFormat::Gpx}, {u".txt", GpsFormat::Txt}, {u".trk", GpsFormat::Trk},
    {u".tk", GpsFormat::Tk},   {u".ovl", GpsFormat::Ovl}, {u".g7t", GpsFormat::G7t},
    {u".kml", GpsFormat::Kml}, {u".kmz", GpsFormat::Kmz}, {u".tcx", GpsFormat::Tcx},
    {u".crs", GpsFormat::Crs}, {u".log", GpsFormat::Log},
};

// Makes room for the counted points and two spare records, all zero.
bool allocatePoints() {
  int count = gpsPointCount;
  if (count < 0 || count > kMaxGpsPoints) return false;
  gpsPoints = static_cast<GpsTrackPoint*>(std::calloc(static_cast<std::size_t>(count) + 2,
                                                      sizeof(GpsTrackPoint)));
  if (!gpsPoints) return false;
  gpsPointCapacity = count;
  return true;
}

template <class Counter, class Filler>
int countAndFill(Counter count, Filler fill) {
  gpsPointRefused = false;
  gpsPointLimitReached = false;
  if (count() != 0 || gpsPointRefused || !allocatePoints()) return -1;
  int result = fill();
  if (gpsPointRefused) return -1;
  return result;
}

template <class Path>
int runReader(int (*reader)(Path, GpsPass), Path path) {
  return countAndFill([&] { return reader(path, CountPass); },
                      [&] { return reader(path, FillPass); });
}

int importText(std::u16string_view path) {
  // A file with recommended-minimum sentences is an NMEA log; else one point per line. The
  // fill pass makes the same choice.
  gpsPointRefused = false;
  gpsPointLimitReached = false;
  bool nmea = readNmea(path, CountPass) == 0 && gpsPointCount > 0;
  if (gpsPointRefused) return -1;
  return countAndFill(
      [&] { return nmea ? 0 : readPlainTextPoints(path, CountPass); },
      [&] { return readPlainTextPoints(path, FillPass); });
}

int importKmz(std::u16string_view path) {
  // The unpacked folder goes on every way out, an allocation failure's included.
  struct FolderRemoval {
    ~FolderRemoval() { removeKmzFolder(); }
  } removal;
  int result = -1;
  if (extractKmz(path) == 0 && kmzKmlPath[0] != '\0') {
    // Read under the very path it was written to.
    const std::string kml = kmzKmlPath;
    result = runReader<const std::string&>(readKmlFile, kml);
  }
  return result;
}

int importByFormat(GpsFormat format, std::u16string_view path) {
  switch (format) {
    case GpsFormat::Gpx: return runReader(readGpx, path);
    case GpsFormat::Txt: return importText(path);
    case GpsFormat::Trk: return runReader(readTrk, path);
    case GpsFormat::Tk: return runReader(readTk, path);
    case GpsFormat::Ovl: return runReader(readOvl, path);
    case GpsFormat::G7t: return runReader(readG7t, path);
    case GpsFormat::Kml: return runReader(readKml, path);
    case GpsFormat::Kmz: return importKmz(path);
    case GpsFormat::Tcx: return runReader(readTcx, path);
    case GpsFormat::Crs: return runReader(readCrs, path);
    case GpsFormat::Log: return runReader(readNmea, path);
  }
  return -1;
}

}  // namespace

GpsWarningHook gpsWarningHook = writeWarningToStderr;
GpsLimitWarningHook gpsLimitWarningHook = writeLimitWarningToStderr;

bool gpsFormatOf(std::u16string_view path, GpsFormat& format) {
  for (const FormatEntry& entry : formats) {
    if (endsWithNoCase(path, entry.extension)) {
      format = entry.format;
      return true;
    }
  }
  return false;
}

int importGpsFile(std::u16string_view path) {
  // The caller owns the list until the next import; a list still held is freed rather than
  // lost.
  freeGpsPoints();
  gpsStageCount = 0;
  gpsPointLimitReached = false;
  GpsFormat format;
  if (!gpsFormatOf(path, format)) return -1;
  int result = -1;
  try {
    result = importByFormat(format, path);
  } catch (const std::bad_alloc&) {
    // A file that needs more memory than there is (TinyXML and the standard containers
    // throw) is a file that cannot be imported, not the end of the program.
    result = -1;
  } catch (const std::length_error&) {
    result = -1;
  }
  releaseXmlTrackDocument();
  if (result != 0) {
    freeGpsPoints();
    // A reader that stopped at the point limit refused a file that may well be valid: the
    // user is told its size is the reason, not its format.
    return gpsPointLimitReached ? kGpsFileTooLarge : -1;
  }
  return 0;
}

int importGpsFileOrWarn(std::u16string_view path) {
  int result = importGpsFile(path);
  // A file read without a single point (a track whose lines all give their positions in a form
  // the reader does not take) has nothing to import: it is refused with the same word as a file
  // of an unknown kind, not handed on as an empty route.
  if (result == 0 && gpsPointCount == 0) {
    freeGpsPoints();
    result = -1;
  }
  if (result == kGpsFileTooLarge && gpsLimitWarningHook)
    gpsLimitWarningHook(kGpsTooManyPointsText, std::clamp(gpsPointLimit, 0, kMaxGpsPoints));
  else if (result != 0 && gpsWarningHook)
    gpsWarningHook(kGpsImportFailedText);
  return result;
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(gpsWarningHook)
TLV_REGISTER_HOOK(gpsLimitWarningHook)
