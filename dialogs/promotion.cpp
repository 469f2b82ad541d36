// The promotion download.
#include "dialogs/promotion.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "dialogs/start_screen.h"
#include "edition/edition.h"
#include "gui/text_tables.h"
#include "model/preferences.h"
#include "platform/curl_library.h"
#include "platform/settings.h"
#include "platform/system_language.h"
#include "platform/text.h"

// Fetches a list of promotions on a background thread and shows their pictures in turn on the
// start screen. connectPromotionToStartScreen hands over the hooks; startPromotion runs
// runPromotion, which loads the list once and then fetches a picture per slide until promoStop is
// set. All transfers go through the url functions, which read a local file or a libcurl transfer
// as one kind of stream. The thread and the start screen share the list under listLock, and the
// index and the picture flag as atomics. An index of -1 means that no slide is shown.
std::atomic<int32_t> shownPromoIndex{-1};
int32_t promoConnectTimeoutSeconds = 5;
// Works with the limit of 1 byte per second set in urlOpen: a transfer that stays below it for
// this long is ended by libcurl.
int32_t promoLowSpeedSeconds = 10;

namespace {

using Clock = std::chrono::steady_clock;

// The multi handle of the running promotion thread (one thread at a time uses it).
CURLM* multi = nullptr;

PromoList promoList;
std::mutex listLock;   // the start screen reads the shown entry's link on a click
std::atomic<int32_t> pictureWaiting{0};
std::thread promotionThread;
// Guards the thread object itself, so that starting and joining cannot overlap.
std::mutex threadLock;

// libcurl calls this from curl_multi_perform with the next piece of the body, which is appended to
// the stream's buffer.
size_t urlWriteCallback(char* data, size_t size, size_t count, void* userData) {
  UrlStream* s = static_cast<UrlStream*>(userData);
  size_t amount = size * count;
  // fill never exceeds capacity, so the subtraction cannot wrap round.
  if (amount > s->capacity - s->fill) {
    void* grown = std::realloc(s->buffer, s->fill + amount);
    if (!grown) {
      std::fputs("callback buffer grow failed\n", stderr);
      // Only what still fits is stored. Returning less than was offered makes libcurl end the
      // transfer with a write error.
      amount = s->capacity - s->fill;
    } else {
      s->buffer = static_cast<uint8_t*>(grown);
      s->capacity = s->fill + amount;
    }
  }
  std::memcpy(s->buffer + s->fill, data, amount);
  s->fill += amount;
  return amount;
}

// Drops the first n bytes and moves the rest to the front. When nothing remains the buffer is
// released and both sizes become 0, so the next piece starts with a fresh allocation.
void urlConsume(UrlStream* s, size_t n) {
  if (n >= s->fill) {
    std::free(s->buffer);
    s->buffer = nullptr;
    s->capacity = s->fill = 0;
    return;
  }
  std::memmove(s->buffer, s->buffer + n, s->fill - n);
  s->fill -= n;
}

// Waits for received data until 4 MiB are buffered, the transfer ends, or the start screen
// ends (so a slow server never holds up the program's shut-down).
int32_t urlFill(UrlStream* s) {
  if (!s->stillRunning || s->fill > urlReadLimit) return 0;
  // A web stream exists only once libcurl is loaded.
  const platform::CurlLibrary* curl = platform::curlLibrary();
  while (curl && s->stillRunning && s->fill < urlReadLimit && promoStop.load() == 0) {
    // Each wait lasts at most 100 ms, so promoStop is looked at about ten times a second even when
    // no data arrives.
    if (curl->curl_multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK) break;
    curl->curl_multi_perform(multi, &s->stillRunning);
  }
  return 1;
}

bool isWebAddress(const char* address) {
  return std::strncmp(address, "http://", 7) == 0 || std::strncmp(address, "https://", 8) == 0;
}

// Removes blanks and tabs at both ends, and carriage returns at the end only.
std::string trimmed(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r')) --b;
  return text.substr(a, b - a);
}

// A downloaded address: read through a stream, at most 4 MiB; empty on failure.
struct Download {
  // Owned by this object and released with free, so it must come from malloc. A copied Download
  // would free the same block twice; pass it by reference or swap the members.
  uint8_t* bytes = nullptr;
  size_t size = 0;
  ~Download() { std::free(bytes); }
};

// True means that the address was opened and the buffer allocated, not that data arrived: a
// transfer that fails later leaves size 0, so callers test the size too.
bool download(const char* address, bool allowLocalFile, Download& out) {
  UrlStream* stream = new (std::nothrow) UrlStream();
  // urlOpen takes over the stream and has already deleted it when it returns null.
  if (!stream || !urlOpen(address, "rb", stream, allowLocalFile)) return false;
  out.bytes = static_cast<uint8_t*>(std::malloc(urlReadLimit));
  if (out.bytes) out.size = urlRead(out.bytes, stream);
  urlClose(stream);
  return out.bytes != nullptr;
}

void startPromotion() {
  std::lock_guard<std::mutex> hold(threadLock);
  // Assigning to a thread that is still joinable would terminate the program. The wait ends only
  // when the earlier run does, and a run in its slide loop needs promoStop set for that.
  if (promotionThread.joinable()) promotionThread.join();
  promotionThread = std::thread(runPromotion);
}

// Does not set promoStop itself; the caller has to do so first, or a run in its slide loop is
// waited for without end.
void joinPromotion() {
  std::lock_guard<std::mutex> hold(threadLock);
  if (promotionThread.joinable()) promotionThread.join();
}

std::string shownLink() {
  const int32_t index = shownPromoIndex.load();
  std::lock_guard<std::mutex> hold(listLock);
  if (index < 0 || index >= promoList.count) return std::string();
  // The text is copied into the returned string while the lock is held, so the caller keeps
  // nothing that points into the list.
  return promoList.lines[index][0];
}

}  // namespace

UrlStream* urlOpen(const char* address, const char* mode, UrlStream* stream, bool allowLocalFile) {
  if (!address || !stream) {
    delete stream;
    return nullptr;
  }
  if (allowLocalFile) {
    if (FILE* file = std::fopen(address, mode)) {
      // kind says what handle holds: 1 is a stdio file, 2 a libcurl easy handle. Reading and
      // closing both branch on it.
      stream->kind = 1;
      stream->handle = file;
      return stream;
    }
  }
  // Addresses from a downloaded list are only ever fetched over HTTP(S), never read locally.
  if (!isWebAddress(address)) {
    delete stream;
    return nullptr;
  }
  // libcurl is loaded with the first web address; without it the address cannot be opened.
  const platform::CurlLibrary* curl = platform::curlLibrary();
  if (curl && !multi) multi = curl->curl_multi_init();
  CURL* easy = curl && multi ? curl->curl_easy_init() : nullptr;
  if (!easy) {
    delete stream;
    return nullptr;
  }
  stream->kind = 2;
  stream->handle = easy;
  curl->curl_easy_setopt(easy, CURLOPT_URL, address);
  // libcurl keeps this pointer and passes it to urlWriteCallback, so the stream must not move or
  // be deleted before the handle is removed.
  curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, stream);
  curl->curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
  curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, urlWriteCallback);
  curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which does not work reliably in a program
  // with several threads.
  curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(promoConnectTimeoutSeconds));
  curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(promoLowSpeedSeconds));
  curl->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(urlReadLimit));
  curl->curl_multi_add_handle(multi, easy);
  curl->curl_multi_perform(multi, &stream->stillRunning);
  // The first perform may already have ended the transfer. With no data that is a failed open;
  // with data the stream stays valid and can still be read.
  if (!stream->fill && !stream->stillRunning) {
    curl->curl_multi_remove_handle(multi, easy);
    curl->curl_easy_cleanup(easy);
    std::free(stream->buffer);
    delete stream;
    return nullptr;
  }
  return stream;
}

size_t urlRead(uint8_t* destination, UrlStream* s) {
  if (!s || !destination) return 0;
  if (s->kind == 1) return std::fread(destination, 1, urlReadLimit, static_cast<FILE*>(s->handle));
  if (s->kind != 2) {
    errno = EBADF;
    return 0;
  }
  urlFill(s);
  if (!s->fill) return 0;
  // The last piece received can carry the buffer past the limit, while the destination holds only
  // urlReadLimit bytes.
  const size_t n = s->fill < urlReadLimit ? s->fill : urlReadLimit;
  std::memcpy(destination, s->buffer, n);
  urlConsume(s, n);
  return n;
}

// Frees the stream whatever its kind, so the pointer must not be used afterwards.
int32_t urlClose(UrlStream* s) {
  if (!s) return -1;
  int32_t result = 0;
  if (s->kind == 1) {
    result = std::fclose(static_cast<FILE*>(s->handle));
  } else if (s->kind == 2) {
    // A web stream exists only once libcurl is loaded.
    if (const platform::CurlLibrary* curl = platform::curlLibrary()) {
      // The handle has to leave the multi handle before it is cleaned up; libcurl requires this
      // order.
      curl->curl_multi_remove_handle(multi, static_cast<CURL*>(s->handle));
      curl->curl_easy_cleanup(static_cast<CURL*>(s->handle));
    }
  } else {
    errno = EBADF;
    result = -1;
  }
  std::free(s->buffer);
  delete s;
  return result;
}

// Copies one line without its ending and moves the cursor behind it. Only a carriage return ends a
// line, and a line feed right after it is skipped: "12\r\n" gives "12" and advances by 4.
// Characters beyond 511 are passed over, so the next call still begins at the next line. False
// means that no data was left.
bool readPromoLine(const uint8_t* data, size_t size, size_t& cursor, char line[512]) {
  line[0] = 0;
  if (!data || cursor >= size) return false;
  size_t n = 0;
  // The first character is always taken; then up to the carriage return, at most 511 bytes.
  line[n++] = char(data[cursor++]);
  while (cursor < size && data[cursor] != '\r') {
    if (n < 511) line[n++] = char(data[cursor]);
    ++cursor;
  }
  line[n] = 0;
  if (cursor < size && data[cursor] == '\r') ++cursor;
  if (cursor < size && data[cursor] == '\n') ++cursor;
  return true;
}

// Expects two fixed header lines, a count, and then five lines per entry: the link, followed by a
// picture address for each of the columns 1 to 4. A count of 12 reads ten entries, or 50 lines.
bool parsePromoList(const uint8_t* data, size_t size, PromoList& list) {
  list = PromoList();
  size_t cursor = 0;
  char line[512];
  if (!readPromoLine(data, size, cursor, line) || std::strcmp(line, "Promo_List") != 0) return false;
  if (!readPromoLine(data, size, cursor, line) || std::strcmp(line, "Version = 1") != 0) return false;
  if (!readPromoLine(data, size, cursor, line)) return false;
  int32_t count = std::atoi(line);
  // The table holds ten entries; more are ignored, a negative count is none.
  if (count < 0) count = 0;
  if (count > 10) count = 10;
  for (int32_t k = 0; k < count; ++k)
    for (int32_t j = 0; j < 5; ++j)
      if (!readPromoLine(data, size, cursor, list.lines[k][j])) {
        // A list that ends early is dropped as a whole, so half-read entries are never used.
        list = PromoList();
        return false;
      }
  list.count = count;
  return true;
}

// Builds the list's address from a host with an optional scheme and port; without a scheme http is
// used. Slashes at the end are dropped, but a path, a blank or a user name makes the result empty,
// and runPromotion then fetches nothing.
std::string promoListAddress(const std::string& hostSetting) {
  std::string host = trimmed(hostSetting);
  std::string scheme = "http://";
  if (host.rfind("https://", 0) == 0) {
    scheme = "https://";
    host = host.substr(8);
  } else if (host.rfind("http://", 0) == 0) {
    host = host.substr(7);
  }
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) return std::string();
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
          c == '[' || c == ']'))
      return std::string();
  return scheme + host + currentEdition().promotionListPath;
}

std::string promoHostSetting() {
  std::u16string value;
  if (!platform::readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\Promotion", u"PromoHost", value))
    return std::string();
  return platform::utf16ToUtf8(value);
}

int32_t promoLanguageColumn(int32_t language, uint16_t systemLanguage) {
  switch (language) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 0:
      switch (systemLanguage & 0x3FF) {
        // The low ten bits are the primary language without the region: 0x0407 and 0x0C07 both
        // reduce to 0x007, the Windows id of German.
        case platform::LangGerman: return 1;
        case platform::LangFrench: return 3;
        case platform::LangItalian: return 4;
        default: return 2;
      }
    default: return 1;
  }
}

void runPromotion() {
  shownPromoIndex = -1;
  const std::string address = promoListAddress(promoHostSetting());
  if (address.empty()) {   // no server set: nothing is fetched, no list is loaded
    preferences.promoIndex = 0;
    return;
  }
  // libcurl is loaded here, on the promotion's thread, the first time a list is fetched;
  // without it nothing is fetched, as when its set-up fails.
  const platform::CurlLibrary* curl = platform::curlLibrary();
  if (!curl) return;
  static std::once_flag curlReady;
  // The set-up is meant to run once per process, while this function runs again with each start of
  // the promotion.
  std::call_once(curlReady, [curl] { curl->curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi = curl->curl_multi_init();
  if (!multi) return;
  // The slide clock starts 3 s in the past: the first slide is due 2 s after the start.
  auto slideClock = Clock::now() - std::chrono::seconds(3);
  const int32_t column = promoLanguageColumn(activeLanguage, systemLanguageId);
  bool loaded = false;
  {
    Download list;
    if (download(address.c_str(), true, list) && list.size) {
      PromoList parsed;
      if (parsePromoList(list.bytes, list.size, parsed)) {
        // Only the swap of the finished list needs the lock; downloading and parsing use local
        // objects, so a click on the start screen never waits for the network.
        std::lock_guard<std::mutex> hold(listLock);
        promoList = parsed;
        loaded = true;
      }
    }
  }
  const int32_t count = loaded ? promoList.count : 0;
  // The stored index may come from an earlier, longer list.
  if (preferences.promoIndex < 0 || preferences.promoIndex >= count) preferences.promoIndex = 0;
  bool attemptFailed = false;
  while (promoStop.load() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!loaded || count == 0 || attemptFailed) continue;
    if (Clock::now() - slideClock < std::chrono::milliseconds(5000)) continue;
    // Assumes failure until a picture has been shown. After a failed slide the loop therefore only
    // waits for promoStop and does not ask the server again.
    attemptFailed = true;
    const char* first = promoList.lines[preferences.promoIndex][column];
    Download picture;
    bool opened = download(first, false, picture);
    if (!opened) {
      preferences.promoIndex = 0;
      opened = download(promoList.lines[0][column], false, picture);
    } else if (picture.size < 2048) {
      preferences.promoIndex = 0;
      Download again;
      opened = download(promoList.lines[0][column], false, again);
      // The swap passes the new bytes to picture and leaves the small ones to again, whose
      // destructor frees them.
      std::swap(picture.bytes, again.bytes);
      std::swap(picture.size, again.size);
    }
    if (!opened || !picture.size || promoStop.load() != 0) continue;
    if (RgbaImage* image = loadImageRgba(nullptr, picture.bytes, picture.size)) {
      // Any size is scaled into the 640 x 480 area, never copied past either buffer.
      copyIntoPromoPicture(*image, promoPicture);
      freeImageRgba(image);
      // Set after the copy, so a thread that sees the flag also sees the finished picture.
      pictureWaiting = 1;
      slideClock = Clock::now();
      shownPromoIndex = preferences.promoIndex;
      // The shown index was stored just above, before this step to the next entry. With three
      // entries the order is 0, 1, 2, 0.
      preferences.promoIndex = int16_t(preferences.promoIndex + 1 >= count ? 0 : preferences.promoIndex + 1);
      attemptFailed = false;
    }
  }
  // Each download has removed its easy handle by now, as the multi handle's clean-up requires.
  // Clearing the pointer lets a later run start with a new one.
  curl->curl_multi_cleanup(multi);
  multi = nullptr;
}

void connectPromotionToStartScreen() {
  startScreenPromotion.start = startPromotion;
  startScreenPromotion.shownLink = shownLink;
  startScreenPromotion.pictureWaiting = &pictureWaiting;
  startScreenPromotion.join = joinPromotion;
}
