// Byte-wise reading of text track files: the buffered file, the token readers with their
// separators and line rules, and the number conversions the text and XML readers share.
#include "routes/gps_text_tokens.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "routes/gps_regular_file.h"

char gpsToken[kGpsTokenSize];
char gpsDigits[kGpsDigitsSize];

GpsTextFile::~GpsTextFile() {
  if (file_) std::fclose(file_);
}

bool GpsTextFile::open(const std::string& path) {
  // A folder, a FIFO or a device may carry a track file's name but is no track file.
  file_ = openRegularFile(path);
  return file_ != nullptr;
}

int GpsTextFile::refill() {
  if (ended_ || !file_) return -1;
  len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  pos_ = 0;
  if (len_ == 0) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void GpsTextFile::skipLine() {
  for (int c = next(); c >= 0 && c != '\n'; c = next()) {
  }
}

namespace {

enum class TokenMode { Field, Key, Comma, Plain, Nmea, Head };

bool isBlank(int c) { return c == '\t' || c == '\r' || c == ' '; }

bool endsToken(int c, TokenMode mode) {
  if (c == '\t' || c == '\r' || c == '\n' || c == ' ') return true;
  switch (mode) {
    case TokenMode::Key: return c == '=';
    case TokenMode::Comma:
    case TokenMode::Plain:
    case TokenMode::Nmea: return c == ',';
    default: return false;
  }
}

bool isCapital(int c) { return c >= 'A' && c <= 'Z'; }

// The talkers of satellite receivers: GPS, several systems combined, GLONASS, Galileo,
// BeiDou (two names), QZSS (two names) and NavIC. Proprietary sentences ("$P...") are not
// among them.
bool isSatelliteTalker(char first, char second) {
  static const char* const talkers[] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "QZ", "GI"};
  for (const char* t : talkers) {
    if (t[0] == first && t[1] == second) return true;
  }
  return false;
}

// After a "$" where a token would begin: passes over a satellite talker, "RMC" and a comma.
// Anything else skips the rest of the line. Returns true when the head was passed over.
bool passRecommendedMinimumHead(GpsTextFile& file) {
  static const char tail[] = "RMC,";
  char talker[2] = {0, 0};
  for (int i = 0; i < 6; ++i) {
    int c = file.next();
    if (c < 0 || c == '\n') return false;  // the line (or the file) ended right here
    bool fits = i < 2 ? isCapital(c) : c == tail[i - 2];
    if (i < 2) talker[i] = static_cast<char>(c);
    if (i == 1 && fits) fits = isSatelliteTalker(talker[0], talker[1]);
    if (!fits) {
      file.skipLine();
      return false;
    }
  }
  return true;
}

// The one tokenizer of the text track formats, its separators chosen by mode: it skips blanks,
// returns 2 at a line's end (and for a comment, an NMEA sentence that is not a recommended
// minimum, or a line that is not a track point), -1 at the file's end, and otherwise
// tokenResult with the token in gpsToken, cut to its size. It notes whether the token ended
// its line or was cut by the file's end, which the readers use to tell a short last line.
int readToken(GpsTextFile& file, TokenMode mode, int tokenResult) {
  file.tokenLength = 0;
  file.tokenEndedLine = false;
  file.tokenCutByEnd = false;
  file.sentenceStarted = false;
  gpsToken[0] = '\0';
  int c;
  for (;;) {
    c = file.next();
    if (c < 0) return -1;
    if (isBlank(c)) continue;
    if (c == '\n') return 2;
    if (c == ',' && (mode == TokenMode::Comma || mode == TokenMode::Plain ||
                     mode == TokenMode::Nmea)) {
      return tokenResult;  // an empty field between two commas
    }
    if (c == '=' && mode == TokenMode::Key) continue;
    if (c == '#' && mode == TokenMode::Plain) {
      file.skipLine();
      return 2;
    }
    if (mode == TokenMode::Nmea && c == '$') {
      if (!passRecommendedMinimumHead(file)) return 2;
      file.sentenceStarted = true;
      // The first field follows the comma at once; an empty one is a comma right here.
      c = file.next();
      if (c < 0) return -1;
      if (c == ',') return tokenResult;
      if (c == '\n') return 2;
      if (isBlank(c)) continue;
      break;
    }
    if (mode == TokenMode::Nmea && c == '@') {
      file.skipLine();
      return 2;
    }
    if (mode == TokenMode::Head && c != 'T') {
      file.skipLine();
      return 2;
    }
    break;
  }
  std::size_t n = 0;
  gpsToken[n++] = static_cast<char>(c);
  for (;;) {
    c = file.next();
    if (c < 0) {
      file.tokenCutByEnd = true;
      break;
    }
    if (endsToken(c, mode)) {
      if (c == '\n') file.tokenEndedLine = true;
      break;
    }
    if (n < kGpsTokenSize - 1) gpsToken[n++] = static_cast<char>(c);
  }
  gpsToken[n] = '\0';
  file.tokenLength = n;
  return tokenResult;
}

}  // namespace

int readFieldToken(GpsTextFile& file) { return readToken(file, TokenMode::Field, 0); }
int readKeyToken(GpsTextFile& file) { return readToken(file, TokenMode::Key, 0); }
int readCommaToken(GpsTextFile& file) { return readToken(file, TokenMode::Comma, 3); }
int readPlainField(GpsTextFile& file) { return readToken(file, TokenMode::Plain, 0); }
int readNmeaField(GpsTextFile& file) { return readToken(file, TokenMode::Nmea, 0); }
int readTrackLineHead(GpsTextFile& file) { return readToken(file, TokenMode::Head, 3); }

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool canBelongToNumber(char c) {
  return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}
bool canBeginNumber(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.'; }
bool isSpaceChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

const char* skipToNextNumber(const char* text) {
  while (*text && canBelongToNumber(*text)) ++text;
  while (*text && !canBeginNumber(*text)) ++text;
  return text;
}

int fixedDigits(std::string_view text, std::size_t from, std::size_t count) {
  std::size_t n = 0;
  if (from < text.size()) {
    n = std::min(count, text.size() - from);
    n = std::min(n, kGpsDigitsSize - 1);
    std::memcpy(gpsDigits, text.data() + from, n);
  }
  gpsDigits[n] = '\0';
  const char* p = gpsDigits;
  while (isSpaceChar(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long value = 0;
  while (isDigit(*p) && value < 100000000) value = value * 10 + (*p++ - '0');
  return static_cast<int>(negative ? -value : value);
}

double leadingNumber(std::string_view text, std::size_t* used) {
  if (used) *used = 0;
  std::size_t i = 0;
  while (i < text.size() && isSpaceChar(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  bool tinyExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) tinyExponent = text[j++] == '-';
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  // from_chars rejects a leading "+" and reads no sign: the sign was taken above.
  auto result = std::from_chars(text.data() + mantissa, text.data() + end, value,
                                std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond a double: an overflow is infinite (never a position), an underflow is 0.
    value = tinyExponent ? 0.0 : HUGE_VAL;
  }
  if (used) *used = end;
  return negative ? -value : value;
}

bool wholeNumber(std::string_view text, double& value) {
  std::size_t used = 0;
  value = leadingNumber(text, &used);
  if (used == 0) return false;
  while (used < text.size() && isSpaceChar(text[used])) ++used;
  return used == text.size();
}
