// The XML track readers for GPS exchange files (tracks, routes, waypoints), training-centre
// activities and courses, and course files. They walk the document by element names only.
#include "routes/gps_xml_readers.h"

#include <cstring>

#include "platform/text.h"
#include "routes/gps_text_tokens.h"
#include "routes/gps_xml_document.h"

namespace {

const TiXmlElement* firstChild(const TiXmlNode* parent, const char* name) {
  return parent ? parent->FirstChildElement(name) : nullptr;
}

double numberOf(const char* text) { return leadingNumber(text ? text : ""); }

// The position from the "lat" and "lon" attributes. A point element without them, or whose
// values are no numbers or lie outside the globe, has no position and is no track point.
bool readPosition(const TiXmlElement* element, GpsTrackPoint& point) {
  const char* lat = element->Attribute("lat");
  const char* lon = element->Attribute("lon");
  if (!lat || !lon) return false;
  std::size_t usedLat = 0, usedLon = 0;
  point.latitude = leadingNumber(lat, &usedLat);
  point.longitude = leadingNumber(lon, &usedLon);
  return usedLat > 0 && usedLon > 0 && isValidGpsPosition(point.latitude, point.longitude);
}

void readElevationAndTime(const TiXmlElement* element, GpsTrackPoint& point) {
  if (const TiXmlElement* ele = element->FirstChildElement("ele")) {
    point.altitude = numberOf(ele->GetText());
  }
  if (const TiXmlElement* time = element->FirstChildElement("time")) {
    readIsoTime(xmlText(time), point);
  }
}

void readName(const TiXmlElement* element, GpsTrackPoint& point) {
  if (const TiXmlElement* name = element->FirstChildElement("name")) {
    setGpsPointName(point, xmlText(name));
  }
}

bool isDigitAt(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// A waypoint comment of the form DD-MMM-YY HH:MM carries the waypoint's date and time. A
// comment of any other form is free text and gives no date.
void readCommentDate(std::string_view text, GpsTrackPoint& point) {
  if (text.size() < 9 || !isDigitAt(text, 0) || !isDigitAt(text, 1) || text[2] != '-' ||
      text[6] != '-' || !isDigitAt(text, 7) || !isDigitAt(text, 8)) {
    return;
  }
  point.day = static_cast<int16_t>(fixedDigits(text, 0, 2));
  point.month = static_cast<int16_t>(monthFromName(text.substr(3, 3), true));
  point.year = static_cast<int16_t>(2000 + fixedDigits(text, 7, 2));
  point.timeOfDay = fixedDigits(text, 10, 2) * 3600 + fixedDigits(text, 13, 2) * 60;
}

// Takes a point of a pass; a marked point opens its stage. Returns false when the reader
// must stop (see takeGpsPoint).
bool takePoint(GpsPass pass, GpsTrackPoint& point, bool& markNext) {
  if (markNext) point.stageStart = 1;
  markNext = false;
  return takeGpsPoint(pass, point);
}

// The three forms of a GPS exchange file, in the order in which they are chosen.
int readGpxTracks(const XmlTrackDocument& document, const TiXmlElement* gpx, GpsPass pass) {
  for (const TiXmlElement* trk = gpx->FirstChildElement("trk"); trk;
       trk = trk->NextSiblingElement("trk")) {
    for (const TiXmlElement* seg = trk->FirstChildElement("trkseg"); seg;
         seg = seg->NextSiblingElement("trkseg")) {
      ++gpsStageCount;
      if (pass == CountPass) {
        if (!countGpsPoints(document.countChildren(seg, "trkpt"))) return 0;
        continue;
      }
      bool markNext = true;
      int walked = document.forEachChild(seg, "trkpt", [&](const TiXmlElement* pt) {
        GpsTrackPoint point{};
        if (pass == FillPass) {
          if (!readPosition(pt, point)) return true;
          readElevationAndTime(pt, point);
        }
        return takePoint(pass, point, markNext);
      });
      if (walked < 0) return -1;
      if (walked == 0) return 0;
    }
  }
  return 0;
}

int readGpxRoute(const XmlTrackDocument& document, const TiXmlElement* gpx, GpsPass pass) {
  const TiXmlElement* rte = gpx->FirstChildElement("rte");
  if (!document.hasChild(rte, "rtept")) return -1;
  bool shapePointsSeen = false;
  bool markNext = false;
  int walked = document.forEachChild(rte, "rtept", [&](const TiXmlElement* rtept) {
    if (gpsStageCount == 0 || shapePointsSeen) {
      ++gpsStageCount;
      markNext = true;
    }
    GpsTrackPoint point{};
    bool placed = true;
    if (pass == FillPass) {
      placed = readPosition(rtept, point);
      readName(rtept, point);
      readElevationAndTime(rtept, point);
    }
    if (placed && !takePoint(pass, point, markNext)) return false;
    const TiXmlElement* extension =
        firstChild(firstChild(rtept, "extensions"), "gpxx:RoutePointExtension");
    const TiXmlElement* rpt = firstChild(extension, "gpxx:rpt");
    if (!rpt) return true;
    shapePointsSeen = true;
    for (; rpt; rpt = rpt->NextSiblingElement("gpxx:rpt")) {
      GpsTrackPoint shape{};
      if (pass == FillPass) {
        if (!readPosition(rpt, shape)) continue;
        readElevationAndTime(rpt, shape);
      }
      if (!takePoint(pass, shape, markNext)) return false;
    }
    return true;
  });
  return walked < 0 ? -1 : 0;
}

int readGpxWaypoints(const TiXmlElement* gpx, GpsPass pass) {
  gpsStageCount = 1;
  for (const TiXmlElement* wpt = gpx->FirstChildElement("wpt"); wpt;
       wpt = wpt->NextSiblingElement("wpt")) {
    GpsTrackPoint point{};
    if (pass == FillPass) {
      if (!readPosition(wpt, point)) continue;
      readName(wpt, point);
      if (const TiXmlElement* ele = wpt->FirstChildElement("ele")) {
        point.altitude = numberOf(ele->GetText());
      }
      if (const TiXmlElement* cmt = wpt->FirstChildElement("cmt")) {
        readCommentDate(xmlText(cmt), point);
      }
    }
    if (!takeGpsPoint(pass, point)) return 0;
  }
  return 0;
}

// The trackpoints of one training-centre track. `dropUnplaced` leaves out, in the fill pass,
// a trackpoint that ends up at exactly 0/0 (one without a position).
// Returns forEachChild's result.
int readTrainingTrack(const XmlTrackDocument& document, const TiXmlElement* track, GpsPass pass,
                      bool dropUnplaced) {
  if (pass == CountPass) {
    return countGpsPoints(document.countChildren(track, "Trackpoint")) ? 1 : 0;
  }
  return document.forEachChild(track, "Trackpoint", [&](const TiXmlElement* tp) {
    GpsTrackPoint point{};
    if (pass == FillPass) {
      if (const TiXmlElement* time = tp->FirstChildElement("Time")) {
        readIsoTime(xmlText(time), point);
      }
      if (const TiXmlElement* e = tp->FirstChildElement("AltitudeMeters")) {
        point.altitude = numberOf(e->GetText());
      }
      if (const TiXmlElement* e = tp->FirstChildElement("DistanceMeters")) {
        point.distance = numberOf(e->GetText());
      }
      if (const TiXmlElement* position = tp->FirstChildElement("Position")) {
        if (const TiXmlElement* e = position->FirstChildElement("LatitudeDegrees")) {
          point.latitude = numberOf(e->GetText());
        }
        if (const TiXmlElement* e = position->FirstChildElement("LongitudeDegrees")) {
          point.longitude = numberOf(e->GetText());
        }
      }
      if (dropUnplaced && point.latitude == 0.0 && point.longitude == 0.0) return true;
      if (!isValidGpsPosition(point.latitude, point.longitude)) return true;
    }
    return takeGpsPoint(pass, point);
  });
}

// The long lists of each kind, parsed batch by batch in a large file.
const char* const gpxLists[] = {"trkseg", "rte", nullptr};
const char* const gpxPoints[] = {"trkpt", "rtept", nullptr};
const char* const trainingLists[] = {"Track", nullptr};
const char* const trainingPoints[] = {"Trackpoint", nullptr};

// The parsed document of the given wide path for the pass, when its root element has the
// given name; null otherwise.
std::shared_ptr<const XmlTrackDocument> documentWithRoot(std::u16string_view path,
                                                         GpsPass pass, const char* rootName,
                                                         const char* const* lists,
                                                         const char* const* points) {
  auto document = xmlTrackDocument(platform::utf16ToUtf8(path), pass, lists, points);
  if (!document) return nullptr;
  const TiXmlElement* root = document->root();
  if (!root || root->ValueStr() != rootName) return nullptr;
  return document;
}

// A reader's result once its walk is done. The count pass counts long lists without parsing
// them; the fill pass parses them all, those it did not walk included, so a document with a
// broken batch fails there (and with it the import).
int finish(const XmlTrackDocument& document, GpsPass pass, int result) {
  if (result != 0 || pass == CountPass) return result;
  return document.allBatchesParse() ? 0 : -1;
}

}  // namespace

void readIsoTime(std::string_view text, GpsTrackPoint& point) {
  if (text.empty()) return;
  point.year = static_cast<int16_t>(fixedDigits(text, 0, 4));
  point.month = static_cast<int16_t>(fixedDigits(text, 5, 2));
  point.day = static_cast<int16_t>(fixedDigits(text, 8, 2));
  int seconds = fixedDigits(text, 11, 2) * 3600;
  seconds += fixedDigits(text, 14, 2) * 60;
  seconds += fixedDigits(text, 17, 2);
  point.timeOfDay = seconds;
}

int readGpx(std::u16string_view path, GpsPass pass) {
  gpsPointCount = 0;
  gpsStageCount = 0;
  auto document = documentWithRoot(path, pass, "gpx", gpxLists, gpxPoints);
  if (!document) return -1;
  const TiXmlElement* gpx = document->root();
  int result = -1;
  if (gpx->FirstChildElement("trk")) {
    result = readGpxTracks(*document, gpx, pass);
  } else if (gpx->FirstChildElement("rte")) {
    result = readGpxRoute(*document, gpx, pass);
  } else if (gpx->FirstChildElement("wpt")) {
    result = readGpxWaypoints(gpx, pass);
  } else {
    return -1;
  }
  return finish(*document, pass, result);
}

int readTcx(std::u16string_view path, GpsPass pass) {
  gpsPointCount = 0;
  gpsStageCount = 1;
  auto document =
      documentWithRoot(path, pass, "TrainingCenterDatabase", trainingLists, trainingPoints);
  if (!document) return -1;
  const TiXmlElement* root = document->root();
  const TiXmlElement* tracksOwner = nullptr;
  if (const TiXmlElement* courses = root->FirstChildElement("Courses")) {
    const TiXmlElement* course = courses->FirstChildElement("Course");
    if (!firstChild(course, "Track")) return -1;
    tracksOwner = course;
  } else {
    // An activity: only the first lap of the first activity is read.
    const TiXmlElement* lap =
        firstChild(firstChild(firstChild(root, "Activities"), "Activity"), "Lap");
    if (!firstChild(lap, "Track")) return -1;
    tracksOwner = lap;
  }
  for (const TiXmlElement* track = tracksOwner->FirstChildElement("Track"); track;
       track = track->NextSiblingElement("Track")) {
    int walked = readTrainingTrack(*document, track, pass, true);
    if (walked < 0) return -1;
    if (walked == 0) break;
  }
  return finish(*document, pass, 0);
}

int readCrs(std::u16string_view path, GpsPass pass) {
  gpsPointCount = 0;
  gpsStageCount = 1;
  auto document =
      documentWithRoot(path, pass, "TrainingCenterDatabase", trainingLists, trainingPoints);
  if (!document) return -1;
  const TiXmlElement* track =
      firstChild(firstChild(firstChild(firstChild(document->root(), "Courses"), "CourseFolder"),
                            "Course"),
                 "Track");
  if (!document->hasChild(track, "Trackpoint")) return -1;
  if (readTrainingTrack(*document, track, pass, false) < 0) return -1;
  return finish(*document, pass, 0);
}
