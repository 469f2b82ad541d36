// Byte-wise reading of text track files: the buffered file, the token readers with their
// separators and line rules, and the number conversions the text and XML readers share.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The token buffer of the text readers: a token of at most 4095 bytes and its terminator.
// Longer tokens are cut to 4095 bytes; the rest of them is read and dropped.
constexpr std::size_t kGpsTokenSize = 4096;
extern char gpsToken[kGpsTokenSize];
// Scratch string into which a fixed-position digit group is copied before conversion.
constexpr std::size_t kGpsDigitsSize = 256;
extern char gpsDigits[kGpsDigitsSize];

// A text file opened in binary mode and read one byte at a time through a buffer, with what
// the last token reader saw at the end of its token.
class GpsTextFile {
 public:
  GpsTextFile() = default;
  ~GpsTextFile();
  GpsTextFile(const GpsTextFile&) = delete;
  GpsTextFile& operator=(const GpsTextFile&) = delete;

  // Opens a file by its UTF-8 path; false when it cannot be opened or is not a regular file.
  bool open(const std::string& path);
  // The next byte, or -1 at the end of the file (and for ever after).
  int next() {
    if (pos_ < len_) return static_cast<unsigned char>(buffer_[pos_++]);
    return refill();
  }
  // Skips every byte up to and including the next LF.
  void skipLine();

  std::size_t tokenLength = 0;   // bytes in gpsToken
  bool tokenEndedLine = false;   // the token's separator was an LF: the line ended with it
  bool tokenCutByEnd = false;    // the end of the file cut the token off
  bool sentenceStarted = false;  // readNmeaField passed a recommended-minimum sentence head

 private:
  int refill();

  std::FILE* file_ = nullptr;
  bool ended_ = false;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  char buffer_[65536];
};

// The token readers. Each skips tab, CR and space before a token, returns 2 when an LF ends
// the line before a token, -1 at the end of the file, and otherwise leaves the token in
// gpsToken with the result given below.
// Token ends at tab, CR, LF, space. Result 0.
int readFieldToken(GpsTextFile& file);
// Token ends at tab, CR, LF, space or "="; an "=" where a token would begin is passed over.
// Result 0.
int readKeyToken(GpsTextFile& file);
// Token ends at tab, CR, LF, space or comma; a comma where a token would begin ends an empty
// token. Result 3.
int readCommaToken(GpsTextFile& file);
// As readCommaToken, result 0; a "#" where a token would begin skips the rest of the line
// (result 2).
int readPlainField(GpsTextFile& file);
// As readPlainField without comments; where a token would begin, "$" followed by the talker
// of a satellite receiver (GP, GN, GL, GA, GB, BD, GQ, QZ, GI) and "RMC," is passed over (sentenceStarted is set) and the token
// begins after the comma; any other "$" and an "@" skip the rest of the line (result 2).
int readNmeaField(GpsTextFile& file);
// Reads a token beginning with "T" (result 3, ends at tab, CR, LF, space); a token that would
// begin with anything else skips the rest of the line (result 2).
int readTrackLineHead(GpsTextFile& file);

// The position after the number that starts at `text` and after the separators that follow
// it: the next character that can begin a number, or the end of the text.
const char* skipToNextNumber(const char* text);

// The decimal integer in `count` characters of `text` from position `from` (fewer when the
// text is shorter): leading blanks and a sign allowed, stops at the first non-digit, 0 when
// there is no digit.
int fixedDigits(std::string_view text, std::size_t from, std::size_t count);

// The longest decimal number at the start of `text` after leading blanks (sign, digits,
// decimal point, exponent); 0 when there is none. `used` receives the characters taken,
// blanks included, or 0 when there was no number.
double leadingNumber(std::string_view text, std::size_t* used = nullptr);

// True when `text` is exactly one decimal number (blanks around it allowed); the value goes
// to `value`.
bool wholeNumber(std::string_view text, double& value);
