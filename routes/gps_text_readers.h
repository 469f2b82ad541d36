// The line-oriented GPS track readers: NMEA logs, plain coordinate lists, and the TRK, TK,
// OVL and G7T text formats.
#pragma once

#include <string_view>

#include "routes/gps_track_points.h"

// Each reader counts (CountPass) or writes (FillPass) the points of the file at the wide path
// `path` and sets one unmarked stage. 0 when the file was read (also without points), -1 when
// it cannot be opened. A line whose position is missing, is no number or lies off the globe
// adds no point.

// Recommended-minimum sentences ("$GPRMC", "$GNRMC" and the other talkers) and lines of
// fields without a sentence head.
int readNmea(std::u16string_view path, GpsPass pass);
// A file that holds recommended-minimum sentences is read by readNmea; otherwise one point
// per line: latitude, longitude, altitude, date YYYYMMDD; "#" starts a comment.
int readPlainTextPoints(std::u16string_view path, GpsPass pass);
// Lines "T latitude longitude DD-MMM-YY HH:MM:SS altitude".
int readTrk(std::u16string_view path, GpsPass pass);
// Lines "latitude,longitude".
int readTk(std::u16string_view path, GpsPass pass);
// Keys XKoord<n> and YKoord<n> with their values, n counting up from 0.
int readOvl(std::u16string_view path, GpsPass pass);
// Lines "T N<lat> E<lon> <weekday> <Mon> <day> <HH:MM:SS> <year> <altitude>".
int readG7t(std::u16string_view path, GpsPass pass);
