// The XML track readers for GPS exchange files (tracks, routes, waypoints), training-centre
// activities and courses, and course files.
#pragma once

#include <string>
#include <string_view>

#include "routes/gps_track_points.h"

// Each reader counts (CountPass) or writes (FillPass) the points of the file at the wide
// path `path`; 0 when the file was read (also without points), -1 when it cannot be opened,
// is not XML or is not a document of the reader's kind.
int readGpx(std::u16string_view path, GpsPass pass);
int readTcx(std::u16string_view path, GpsPass pass);
int readCrs(std::u16string_view path, GpsPass pass);

// Date and time of an ISO 8601 text (YYYY-MM-DDTHH:MM:SS, fraction and zone ignored) from its
// fixed positions into a point; positions past the end of a short text read as 0.
void readIsoTime(std::string_view text, GpsTrackPoint& point);
