// The start screen's promotion slideshow: a list of pictures and links fetched over HTTP from
// the server named in the settings file, shown one after the other while the start screen is
// open. Nothing is fetched while no server is set (the default).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// A stream that reads a local file or a URL into memory.
struct UrlStream {
  int32_t kind = 0;              // 1 local file, 2 URL transfer
  void* handle = nullptr;        // FILE* or the transfer's easy handle
  uint8_t* buffer = nullptr;     // received bytes not yet read (URL only)
  size_t capacity = 0, fill = 0;
  int32_t stillRunning = 0;
};

// The most one read returns, and the most a transfer may deliver at all.
constexpr size_t urlReadLimit = 4 * 1024 * 1024;

// Opens a URL (http and https only), or, with allowLocalFile, first the address as a local
// file. The stream, or null (and the stream freed) when nothing can be read from it.
UrlStream* urlOpen(const char* address, const char* mode, UrlStream* stream, bool allowLocalFile);
// Copies what is received (waiting for it) into destination, at most urlReadLimit bytes.
size_t urlRead(uint8_t* destination, UrlStream* stream);
// Closes the file or ends the transfer, and frees the buffer and the stream.
int32_t urlClose(UrlStream* stream);

// One list line from data[cursor..size) into line (at most 511 bytes and a terminator); the
// cursor moves past the line's CR LF. Never reads past size; false when no data was left.
bool readPromoLine(const uint8_t* data, size_t size, size_t& cursor, char line[512]);

// The list read from the server: up to 10 entries of a link and four picture addresses.
struct PromoList {
  int32_t count = 0;
  char lines[10][5][512] = {};
};
// Parses a received list; false when it is not a list of version 1 or ends early.
bool parsePromoList(const uint8_t* data, size_t size, PromoList& list);

// The list address for a server setting ("host", "host:port" or with "http(s)://"); "" when
// the setting is empty or not a plain host.
std::string promoListAddress(const std::string& hostSetting);

// The server setting of trelvana.conf ("" when none is set).
std::string promoHostSetting();

// The language column of the picture addresses (1 German, 2 English, 3 French, 4 Italian).
int32_t promoLanguageColumn(int32_t language, uint16_t systemLanguage);

// The thread's body; it ends soon after promoStop is set.
void runPromotion();

// The entry whose picture the start screen shows (-1 none yet).
extern std::atomic<int32_t> shownPromoIndex;

// Connects the slideshow to the start screen (its start, link, picture and end hooks).
void connectPromotionToStartScreen();

// Time-outs of every transfer: connecting, and a transfer slower than 1 byte/s this long.
extern int32_t promoConnectTimeoutSeconds;
extern int32_t promoLowSpeedSeconds;
