// The line-oriented GPS track readers: NMEA logs, plain coordinate lists, and the TRK, TK,
// OVL and G7T text formats. Every reader runs the same code in both passes, so the fill pass
// meets exactly the points the count pass counted.
#include "routes/gps_text_readers.h"

#include <string>

#include "platform/text.h"
#include "routes/gps_text_tokens.h"

namespace {

std::string_view currentToken(const GpsTextFile& file) {
  return std::string_view(gpsToken, file.tokenLength);
}

// Starts a reader's pass: no points counted yet, one stage, and the file opened. False when
// the file cannot be opened.
bool beginTextPass(GpsTextFile& file, std::u16string_view path) {
  gpsPointCount = 0;
  gpsStageCount = 1;
  return file.open(platform::utf16ToUtf8(path));
}

// Passes a point on when its position was read and lies on the globe. False when
// takeGpsPoint refused it: the reader stops there.
bool offerPoint(GpsPass pass, const GpsTrackPoint& point, bool placed) {
  return !placed || !isValidGpsPosition(point.latitude, point.longitude) ||
         takeGpsPoint(pass, point);
}

// Calls visit(position, field) for each token readToken gives, with the token's position in
// its line counted from 0; an LF before a token starts the next line at 0. Ends at the end of
// the file or when visit returns false. visit takes the position by reference so that a
// reader can restart the count where a record begins inside a line.
template <typename ReadToken, typename Visit>
void forEachLineField(GpsTextFile& file, ReadToken readToken, Visit visit) {
  int position = 0;
  for (;;) {
    int result = readToken(file);
    if (result < 0) return;
    if (result == 2) {
      position = 0;
      continue;
    }
    if (!visit(position, currentToken(file))) return;
    ++position;
    if (file.tokenEndedLine) position = 0;
  }
}

// Degrees and minutes of an NMEA field "ddmm.mmmm" (latitude, two degree digits) or
// "dddmm.mmmm" (longitude, three): the degree digits as a number plus the rest as minutes.
// False when the field does not have that layout.
bool nmeaDegrees(std::string_view field, std::size_t degreeDigits, double& value) {
  if (field.size() <= degreeDigits) return false;
  int dots = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c == '.' && i >= degreeDigits) {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  if (dots > 1) return false;
  value = fixedDigits(field, 0, degreeDigits) + leadingNumber(field.substr(degreeDigits)) / 60.0;
  return true;
}

int timeOfDayFrom(std::string_view text, std::size_t hourAt, std::size_t minuteAt,
                  std::size_t secondAt) {
  int seconds = fixedDigits(text, hourAt, 2) * 3600;
  seconds += fixedDigits(text, minuteAt, 2) * 60;
  return seconds + fixedDigits(text, secondAt, 2);
}

// Reads the points of an NMEA log; stops early when takeGpsPoint refuses one.
int readNmeaFile(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  GpsTrackPoint point{};
  bool placed = false;
  forEachLineField(file, readNmeaField, [&](int& position, std::string_view field) {
    if (file.sentenceStarted) position = 0;
    switch (position) {
      case 0:
        point = GpsTrackPoint{};
        placed = true;
        point.timeOfDay = timeOfDayFrom(field, 0, 2, 4);
        break;
      case 2: placed = nmeaDegrees(field, 2, point.latitude) && placed; break;
      case 3:
        if (!field.empty() && (field[0] == 'S' || field[0] == 's')) {
          point.latitude = -point.latitude;
        }
        break;
      case 4: placed = nmeaDegrees(field, 3, point.longitude) && placed; break;
      case 5:
        if (!field.empty() && (field[0] == 'W' || field[0] == 'w')) {
          point.longitude = -point.longitude;
        }
        break;
      case 8:
        point.day = static_cast<int16_t>(fixedDigits(field, 0, 2));
        point.month = static_cast<int16_t>(fixedDigits(field, 2, 2));
        point.year = static_cast<int16_t>(2000 + fixedDigits(field, 4, 2));
        return offerPoint(pass, point, placed);
      default: break;
    }
    return true;
  });
  return 0;
}

// One point per line: latitude, longitude, altitude, date.
int readPlainLines(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  GpsTrackPoint point{};
  bool placed = false;
  forEachLineField(file, readPlainField, [&](int position, std::string_view field) {
    switch (position) {
      case 0:
        point = GpsTrackPoint{};
        placed = wholeNumber(field, point.latitude);
        break;
      case 1: placed = wholeNumber(field, point.longitude) && placed; break;
      case 2: point.altitude = leadingNumber(field); break;
      case 3:
        point.year = static_cast<int16_t>(fixedDigits(field, 0, 4));
        point.month = static_cast<int16_t>(fixedDigits(field, 4, 2));
        point.day = static_cast<int16_t>(fixedDigits(field, 6, 2));
        return offerPoint(pass, point, placed);
      default: break;
    }
    return true;
  });
  return 0;
}

// Reads up to `wanted` fields after a line head into `fields`; stops where the line or the
// file ends. Returns the number of fields read; `lineOver` tells whether the line (or the
// file) ended with them.
int readLineFields(GpsTextFile& file, std::string* fields, int wanted, bool& lineOver) {
  int count = 0;
  lineOver = file.tokenEndedLine || file.tokenCutByEnd;
  while (!lineOver && count < wanted) {
    int result = readFieldToken(file);
    if (result != 0) {
      lineOver = true;
      break;
    }
    fields[count++].assign(gpsToken, file.tokenLength);
    lineOver = file.tokenEndedLine || file.tokenCutByEnd;
  }
  return count;
}

// A latitude or longitude token behind a hemisphere letter: the letter becomes "-" for the
// given negative hemisphere and "+" for anything else.
bool hemisphereNumber(std::string field, char negative, double& value) {
  if (field.empty()) return false;
  field[0] = field[0] == negative ? '-' : '+';
  return wholeNumber(field, value);
}

}  // namespace

int readNmea(std::u16string_view path, GpsPass pass) { return readNmeaFile(path, pass); }

int readPlainTextPoints(std::u16string_view path, GpsPass pass) {
  if (readNmeaFile(path, CountPass) == 0 && gpsPointCount > 0) return readNmeaFile(path, pass);
  return readPlainLines(path, pass);
}

int readTrk(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  std::string fields[5];
  for (;;) {
    int result = readTrackLineHead(file);
    if (result < 0) break;
    if (result != 3) continue;
    bool lineOver = false;
    int count = readLineFields(file, fields, 5, lineOver);
    if (count < 2) continue;  // no position: the line is no point
    GpsTrackPoint point{};
    if (!wholeNumber(fields[0], point.latitude) || !wholeNumber(fields[1], point.longitude) ||
        !isValidGpsPosition(point.latitude, point.longitude)) {
      continue;
    }
    if (count > 2) {
      std::string_view date = fields[2];
      point.day = static_cast<int16_t>(fixedDigits(date, 0, 2));
      point.month = static_cast<int16_t>(
          monthFromName(date.size() >= 6 ? date.substr(3, 3) : std::string_view(), true));
      point.year = static_cast<int16_t>(2000 + fixedDigits(date, 7, 2));
    }
    if (count > 3) point.timeOfDay = timeOfDayFrom(fields[3], 0, 3, 6);
    if (count > 4) point.altitude = leadingNumber(fields[4]);
    if (!takeGpsPoint(pass, point)) return 0;
  }
  return 0;
}

int readTk(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  GpsTrackPoint point{};
  bool placed = false;
  forEachLineField(file, readCommaToken, [&](int position, std::string_view field) {
    if (file.tokenCutByEnd) return false;  // a value cut off by the end of the file is dropped
    if (position == 0) {
      point = GpsTrackPoint{};
      placed = wholeNumber(field, point.latitude);
    } else if (position == 1) {
      return offerPoint(pass, point, placed && wholeNumber(field, point.longitude));
    }
    return true;
  });
  return 0;
}

int readOvl(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  int next = 0;  // the number the next point's keys carry
  std::string xKey = "XKoord0", yKey = "YKoord0";
  double longitude = 0.0;
  bool haveLongitude = false;
  // The value after a key, wherever it stands: the file is read regardless of lines.
  auto readValue = [&file](double& value) {
    for (;;) {
      int result = readKeyToken(file);
      if (result < 0) return false;
      if (result == 0) return wholeNumber(currentToken(file), value);
    }
  };
  for (;;) {
    int result = readKeyToken(file);
    if (result < 0) break;
    if (result != 0) continue;
    std::string_view key = currentToken(file);
    if (key == xKey) {
      haveLongitude = readValue(longitude);
    } else if (key == yKey) {
      GpsTrackPoint point{};
      bool placed = readValue(point.latitude) && haveLongitude;
      point.longitude = longitude;
      if (!offerPoint(pass, point, placed)) return 0;
      ++next;
      haveLongitude = false;
      xKey = "XKoord" + std::to_string(next);
      yKey = "YKoord" + std::to_string(next);
    }
  }
  return 0;
}

int readG7t(std::u16string_view path, GpsPass pass) {
  GpsTextFile file;
  if (!beginTextPass(file, path)) return -1;
  std::string fields[8];
  for (;;) {
    int result = readTrackLineHead(file);
    if (result < 0) break;
    if (result != 3) continue;
    bool lineOver = false;
    int count = readLineFields(file, fields, 8, lineOver);
    // Only a line's first token can open a point: the rest of the line is passed over.
    if (!lineOver) file.skipLine();
    if (count < 2) continue;
    GpsTrackPoint point{};
    if (!hemisphereNumber(fields[0], 'S', point.latitude) ||
        !hemisphereNumber(fields[1], 'W', point.longitude) ||
        !isValidGpsPosition(point.latitude, point.longitude)) {
      continue;
    }
    if (count > 3) point.month = static_cast<int16_t>(monthFromName(fields[3], false));
    if (count > 4) point.day = static_cast<int16_t>(fixedDigits(fields[4], 0, fields[4].size()));
    if (count > 5) point.timeOfDay = timeOfDayFrom(fields[5], 0, 3, 6);
    if (count > 6) point.year = static_cast<int16_t>(fixedDigits(fields[6], 0, fields[6].size()));
    if (count > 7) {
      std::string altitude = fields[7];
      if (!altitude.empty() && altitude[0] == ';') altitude[0] = '0';
      point.altitude = leadingNumber(altitude);
    }
    if (!takeGpsPoint(pass, point)) return 0;
  }
  return 0;
}
