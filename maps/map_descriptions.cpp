// Map descriptions: the .gbn reader, the four tables, folder migration, copy and delete, and
// the map-package preview.
//
// Sections: 1. tables and tokenizer  2. reader and scan  3. folder operations
//           4. map caches  5. preview picture
#include "maps/map_descriptions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maps/map_folders.h"
#include "maps/map_image_file.h"
#include "maps/maps_hooks.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/hook_registry.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/text.h"

// These asserts pin the front of MapDescription to the layout of MapLayerConfig, so the leading
// bytes of a description can stand for a layer configuration. Inserting, resizing or reordering a
// field ahead of Simple stops the build instead of shifting the layout silently. The fields
// particular to a description start exactly where the configuration ends.
static_assert(sizeof(MapDescription) >= sizeof(MapLayerConfig), "");
static_assert(offsetof(MapDescription, Name) == offsetof(MapLayerConfig, name), "");
static_assert(offsetof(MapDescription, Format) == offsetof(MapLayerConfig, format), "");
static_assert(offsetof(MapDescription, Filename) == offsetof(MapLayerConfig, file), "");
static_assert(offsetof(MapDescription, CachePath) == offsetof(MapLayerConfig, cachePath), "");
static_assert(offsetof(MapDescription, Width) == offsetof(MapLayerConfig, width), "");
static_assert(offsetof(MapDescription, Height) == offsetof(MapLayerConfig, height), "");
static_assert(offsetof(MapDescription, minLevel) == offsetof(MapLayerConfig, minLevel), "");
static_assert(offsetof(MapDescription, maxLevel) == offsetof(MapLayerConfig, maxLevel), "");
static_assert(offsetof(MapDescription, TileSize) == offsetof(MapLayerConfig, tileSize), "");
static_assert(offsetof(MapDescription, MBTiles) == offsetof(MapLayerConfig, tmsSource), "");
static_assert(offsetof(MapDescription, Mode) == offsetof(MapLayerConfig, tmsFlags), "");
static_assert(offsetof(MapDescription, Simple) == sizeof(MapLayerConfig), "");

// In each table the entries below its count are valid. The entry at the count is the reader's
// working slot: readMapDescription clears it for every file, so nothing may be kept there.
MapDescription baseLayers[kBaseLayerCapacity];
MapDescription imageLayers[kImageLayerCapacity];
MapDescription heightfieldLayers[kHeightfieldLayerCapacity];
MapDescription extraLayers[kExtraLayerCapacity];
int32_t baseLayerCount = 0;
int32_t imageLayerCount = 0;
int32_t heightfieldLayerCount = 0;
int32_t extraLayerCount = 0;
// The one token buffer, shared by collectToken and its callers. The next token overwrites it, so a
// value has to be stored before reading on.
std::u16string descriptionToken;
FIBITMAP* mapPackPreview = nullptr;

// One weight per preview pixel, 192 rows of 384: 0 leaves the picture as it is, 255 replaces it
// with the boundary colour.
uint8_t boundaryMask[192][384] = {};

namespace {
// The default target of the hook below, so that drawing without an installed painter does nothing
// instead of calling a null pointer.
void noPreviewRow(const uint8_t*, int32_t, int32_t, int32_t) {}
}  // namespace
// Receives one row of 24-bit pixels, three bytes each, with its position and its width in pixels.
// The pixels lie in a buffer on the caller's stack that the next row overwrites, so a receiver
// that needs them later must copy them.
void (*mapsBlitPreviewRow)(const uint8_t* pixels, int32_t x, int32_t y, int32_t width) = noPreviewRow;

// ---- 1. Tables and tokenizer ----------------------------------------------------------------
namespace {

// Paths of 520 wide units or more are skipped by the scan.
constexpr std::size_t kMaxScanPath = 520;

// The index of a name is its section number, which goes straight into tableOf and the reader's
// entries array. The order therefore has to follow the mapLayer constants.
const char16_t* const kSectionNames[4] = {u"BaseLayer", u"ImageLayer", u"HeightfieldLayer",
                                          u"ExtraLayer"};

struct Table {
  MapDescription* entries;
  int32_t* count;
  int32_t capacity;
};
// A number that is none of the three named cases yields the base table, so the result can be used
// without a null check.
Table tableOf(int section) {
  switch (section) {
    case mapLayerImage: return {imageLayers, &imageLayerCount, kImageLayerCapacity};
    case mapLayerHeightfield:
      return {heightfieldLayers, &heightfieldLayerCount, kHeightfieldLayerCapacity};
    case mapLayerExtra: return {extraLayers, &extraLayerCount, kExtraLayerCapacity};
    default: return {baseLayers, &baseLayerCount, kBaseLayerCapacity};
  }
}

enum class Field { None, Text, Double, Int32, Int16 };
// Tells storeValue where in a MapDescription a key's value goes and how to convert it. The type
// must be that of the member itself, because the value is copied in as raw bytes of that type's
// size.
struct KeyInfo {
  const char16_t* key;
  Field type;
  std::size_t offset;
  std::size_t capacity;  // of text fields
};
// The key text is made from the member's own name. Renaming a member of MapDescription therefore
// also changes the key that is recognised in the description files.
#define TLV_TEXT_KEY(n) {u## #n, Field::Text, offsetof(MapDescription, n), \
                         sizeof(MapDescription::n) / sizeof(char16_t)}
#define TLV_KEY(n, t) {u## #n, t, offsetof(MapDescription, n), 0}
const KeyInfo kKeys[] = {
    TLV_TEXT_KEY(Name), TLV_TEXT_KEY(Format), TLV_TEXT_KEY(Filename), TLV_TEXT_KEY(CachePath),
    TLV_KEY(Width, Field::Double), TLV_KEY(Height, Field::Double),
    TLV_KEY(minLevel, Field::Int32), TLV_KEY(maxLevel, Field::Int32),
    TLV_KEY(TileSize, Field::Int32), TLV_KEY(MBTiles, Field::Int16), TLV_KEY(Mode, Field::Int16),
    TLV_KEY(Simple, Field::Int32), TLV_KEY(MapMinLon, Field::Double),
    TLV_KEY(MapMaxLon, Field::Double), TLV_KEY(MapMinLat, Field::Double),
    TLV_KEY(MapMaxLat, Field::Double), TLV_KEY(Mercator, Field::Int32),
    TLV_KEY(MapMinLonOriGPS, Field::Double), TLV_KEY(MapMaxLonOriGPS, Field::Double),
    TLV_KEY(MapMinLatOriGPS, Field::Double), TLV_KEY(MapMaxLatOriGPS, Field::Double),
};
#undef TLV_TEXT_KEY
#undef TLV_KEY

// Units are 0 to 65535, so -1 cannot be mistaken for one. This is why units travel as int and not
// as char16_t.
constexpr int kEndOfFile = -1;
// One UTF-16 little-endian unit, or kEndOfFile (a lone last byte ends the file).
int readUnit(FILE* file) {
  int lo = std::fgetc(file);
  if (lo == EOF) return kEndOfFile;
  int hi = std::fgetc(file);
  if (hi == EOF) return kEndOfFile;
  return lo | (hi << 8);
}

// The line feed is left out on purpose of the callers: they must see it, since it ends a line and
// drops a key still waiting for its value.
bool isBlank(int c) { return c == u' ' || c == u'\t' || c == u'\r'; }

// Collects a token starting with `first` into descriptionToken, up to a tab, CR, "=" or the end
// of the file, which is returned. Units beyond the token capacity are dropped.
int collectToken(FILE* file, int first) {
  descriptionToken.clear();
  int c = first;
  // A space does not end a token, so a name such as "North Sea" stays whole. Neither does a line
  // feed, so lines have to end in CR LF: with a bare line feed the token would run on into the
  // next line.
  while (c != kEndOfFile && c != u'\t' && c != u'\r' && c != u'=') {
    // Surplus units are still read, just not kept, so the next token starts behind the terminator
    // and not in the middle of this one.
    if (descriptionToken.size() < kMaxDescriptionToken) {
      descriptionToken.push_back(static_cast<char16_t>(c));
    }
    c = readUnit(file);
  }
  // The terminator has already been consumed. The caller can learn of an "=" from this result
  // alone, not by reading again.
  return c;
}

// The longest leading number after leading blanks, 0 without one.
double numberOf(const std::u16string& text) {
  // Text behind the number is ignored: "12abc" gives 12, and "abc" gives 0.
  std::string s = platform::utf16ToUtf8(text);
  return std::strtod(s.c_str(), nullptr);
}
long long integerOf(const std::u16string& text) {
  std::string s = platform::utf16ToUtf8(text);
  return std::strtoll(s.c_str(), nullptr, 10);
}

void storeValue(MapDescription& entry, const KeyInfo& key, const std::u16string& value) {
  // The key table describes members by byte offset, so the value is written through a byte
  // pointer. The memcpy calls below avoid typed access through it.
  auto* base = reinterpret_cast<unsigned char*>(&entry) + key.offset;
  switch (key.type) {
    case Field::Text:
      platform::u16ToArray(reinterpret_cast<char16_t*>(base), key.capacity, value);
      break;
    case Field::Double: {
      double v = numberOf(value);
      std::memcpy(base, &v, sizeof v);
      break;
    }
    case Field::Int32: {
      // Keeps the low 32 bits, as an int conversion of the value would.
      auto v = static_cast<int32_t>(static_cast<uint32_t>(integerOf(value)));
      std::memcpy(base, &v, sizeof v);
      break;
    }
    case Field::Int16: {
      // Keeps the low 16 bits: 65537 is stored as 1, and 40000 as -25536.
      auto v = static_cast<int16_t>(static_cast<uint16_t>(integerOf(value)));
      std::memcpy(base, &v, sizeof v);
      break;
    }
    case Field::None: break;
  }
}

int sectionOf(const std::u16string& token) {
  // The comparison is exact, including upper and lower case. The result -1 tells the reader that
  // the token is a value or unknown text.
  for (int i = 0; i < 4; ++i) {
    if (token == kSectionNames[i]) return i;
  }
  return -1;
}

const KeyInfo* keyOf(const std::u16string& token) {
  for (const KeyInfo& k : kKeys) {
    if (token == k.key) return &k;
  }
  return nullptr;
}

}  // namespace

// Returns 1 for a token that ended at "=", 0 for one that ended at a tab or CR, 2 for a line feed
// and -1 at the end of the file. A last token that runs into the end of the file also gives -1,
// but its text is then in descriptionToken.
int32_t readDescriptionToken(FILE* file) {
  descriptionToken.clear();
  int c = readUnit(file);
  while (c != kEndOfFile && isBlank(c)) c = readUnit(file);
  if (c == u'\n') return 2;
  if (c == kEndOfFile) return -1;
  int end = collectToken(file, c);
  if (end == kEndOfFile) return -1;
  return end == u'=' ? 1 : 0;
}

// ---- 2. Reader and scan ---------------------------------------------------------------------

int32_t readMapDescription(FILE* file) {
  readUnit(file);  // byte-order mark
  // A full table still gets the file read into a scratch entry, which is then dropped.
  MapDescription scratch[4];
  MapDescription* entries[4];
  for (int s = 0; s < 4; ++s) {
    Table t = tableOf(s);
    // Values are parsed straight into the first free entry of each table. Such an entry stays
    // invisible until its count is raised at the end. All four are prepared because the section
    // can still change while reading.
    entries[s] = *t.count < t.capacity ? &t.entries[*t.count] : &scratch[s];
    // Keys that the file does not give thus read as 0 or empty, and nothing remains of an earlier
    // file that used the same slot.
    std::memset(entries[s], 0, sizeof(MapDescription));
  }
  // Values that come before any section line go into the base entry.
  int section = mapLayerBase;
  // The key whose value is expected next on the same line; null when no value is due.
  const KeyInfo* pending = nullptr;
  for (;;) {
    int c = readUnit(file);
    if (c == kEndOfFile) break;
    if (isBlank(c)) continue;
    if (c == u'\n') {
      // In "Filename=" with nothing behind it, the line end cancels the key. Otherwise the first
      // token of the next line could be stored as the file name.
      pending = nullptr;
      continue;
    }
    int end = collectToken(file, c);
    if (end == u'=') {
      // On a line with an unknown key nothing is pending, so the value that follows finds no field
      // and is passed over.
      if (const KeyInfo* key = keyOf(descriptionToken)) pending = key;
    } else {
      int s = sectionOf(descriptionToken);
      if (s >= 0) {
        section = s;
        pending = nullptr;
      } else if (pending) {
        storeValue(*entries[section], *pending, descriptionToken);
        pending = nullptr;
      }
    }
    // Checked only after the token was handled, so a last line without a line end still counts.
    if (end == kEndOfFile) break;
  }
  // The reader owns the stream and closes it whether or not the entry is kept; callers must not
  // close it again.
  std::fclose(file);
  // One file adds one entry, in the table of the last section it named. Values read under an
  // earlier section stay in that table's uncounted slot and are cleared by the next file. A file
  // without a section line counts as a base layer.
  Table t = tableOf(section);
  if (*t.count >= t.capacity) {
    mapsReportProblem("too many map descriptions of the kind " +
                      platform::utf16ToUtf8(kSectionNames[section]) + "; one is left out");
    return -1;
  }
  ++*t.count;
  return 0;
}

// Both folder functions return a trailing "/", which their callers rely on when they append a file
// name directly.
std::string baseMapsFolder() {
  return platform::commonAppDataFolder() + "/Qorvane/Globion/BaseMaps/";
}
std::string ownMapsFolder() { return platform::commonAppDataFolder() + "/Qorvane/Globion/OwnMaps/"; }

namespace {

// A folder path with '/' separators and one trailing '/'; empty when a part of it is "." or
// "..", so that a path can only be compared as written, never climb out of a folder.
std::u16string comparableFolder(std::u16string path) {
  for (char16_t& c : path)
    if (c == u'\\') c = u'/';
  if (path.empty()) return path;
  if (path.back() != u'/') path += u'/';
  // Rebuilt part by part: "\maps\\a" becomes "/maps/a/". The empty part at the very start is kept,
  // as it is what makes the path absolute.
  std::u16string out;
  std::size_t start = 0;
  while (start < path.size()) {
    // The path was given a trailing "/" above, so a separator is found for every part and the
    // search cannot fail.
    const std::size_t end = path.find(u'/', start);
    const std::u16string part = path.substr(start, end - start);
    if (part == u"." || part == u"..") return u"";
    // Repeated separators count as one.
    if (!part.empty() || start == 0) out += part + u'/';
    start = end + 1;
  }
  return out;
}

}  // namespace

bool isKnownOwnMapCachePath(const std::u16string& name, const std::u16string& cachePath) {
  // The name is joined to the folder further down, so a name that could lead elsewhere has to be
  // refused before any path is built.
  if (!platform::isSafeChildName(name)) return false;
  const std::u16string folder = comparableFolder(cachePath);
  if (folder.empty()) return false;
  // The folder a description of the map names is the one the import itself wrote.
  for (int32_t i = 0; i < imageLayerCount && i < kImageLayerCapacity; ++i) {
    const MapDescription& d = imageLayers[i];
    if (platform::u16FromArray(d.Name) != name) continue;
    if (comparableFolder(platform::u16FromArray(d.CachePath)) == folder) return true;
  }
  // Inside OwnMaps: judged by where the map's folder really is, so that a link inside OwnMaps
  // (to the folder, or to the map's own folder) never leads a map record out of it.
  const std::u16string own = comparableFolder(platform::utf8ToUtf16(ownMapsFolder()));
  // Compares the paths as written before anything is looked up on disk. The prefix ends in "/", so
  // a neighbour such as "OwnMaps2" does not match.
  if (own.empty() || folder.compare(0, own.size(), own) != 0) return false;
  const std::string realOwn = platform::resolveLinks(fileSystemPath(own));
  const std::string realMap = platform::resolveLinks(fileSystemPath(folder + name));
  if (realOwn.empty() || realMap.empty()) return false;
  // The separator keeps "/data/OwnMaps2/x" from passing as inside "/data/OwnMaps". The root
  // already ends in one, and a second would match nothing.
  const std::string inside = realOwn == "/" ? realOwn : realOwn + "/";
  return realMap.compare(0, inside.size(), inside) == 0;
}

// The first description with exactly this name decides. An empty result means either that no image
// layer has the name or that its description gives no cache path.
std::u16string ownMapCachePath(const std::u16string& name) {
  for (int32_t i = 0; i < std::min(imageLayerCount, kImageLayerCapacity); ++i)
    if (platform::u16FromArray(imageLayers[i].Name, 32) == name)
      return platform::u16FromArray(imageLayers[i].CachePath, 260);
  return std::u16string();
}

namespace {

// The per-user application-data folder that older versions kept their descriptions in.
std::string perUserAppDataFolder() {
  // An empty variable counts as unset. If HOME gives nothing either, the result is empty and
  // migrateMapFolders does nothing.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return config;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.config" : std::string();
}

bool hasGbnExtension(const std::string& name) {
  std::string ext = platform::extensionOf(name);
  if (ext.size() != 3) return false;
  // The cast is needed because tolower is undefined for negative values, which bytes of non-ASCII
  // names can be where char is signed.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "gbn";
}

// The entries of a folder (without "." and ".."), sorted so that every scan sees one order.
std::vector<std::string> listFolder(const std::string& folder, bool* ok = nullptr) {
  std::vector<std::string> names;
  DIR* dir = opendir(fileSystemPath(folder).c_str());
  // Lets the caller tell a folder that cannot be opened from one that is empty; both give an empty
  // list.
  if (ok) *ok = dir != nullptr;
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Counts UTF-16 units and not bytes, as the path limit does: "é" takes two bytes in UTF-8 but
// counts as 1.
std::size_t wideLength(const std::string& utf8) { return platform::utf8ToUtf16(utf8).size(); }

void scanFolder(const std::string& folder) {
  if (wideLength(folder + "*.gbn") >= kMaxScanPath) return;
  for (const std::string& name : listFolder(folder)) {
    if (!hasGbnExtension(name)) continue;
    std::string path = folder + name;
    if (wideLength(path) >= kMaxScanPath) continue;
    // Opened only as a regular file, checked on the descriptor: a FIFO never blocks the scan.
    const int fd = platform::openRegularFileForReading(path);
    if (fd < 0) continue;
    // On success the stream owns the descriptor, and readMapDescription closes both. Only when
    // fdopen fails is the descriptor still to be closed here.
    if (FILE* file = fdopen(fd, "rb")) readMapDescription(file);
    else ::close(fd);
  }
}

}  // namespace

namespace {
// The data folder's map packages ("<data folder>/maps/"); empty when no data folder is known.
std::string packageMapsFolder() {
  std::u16string dataFolder = databaseDir;
  if (dataFolder.empty()) {
    platform::readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR",
                                dataFolder);
  }
  return dataFolder.empty() ? std::string() : fileSystemPath(dataFolder) + "/maps/";
}
}  // namespace

void installPackageDescriptions() {
  const std::string packages = packageMapsFolder();
  if (packages.empty()) return;
  std::string source = packages + "BaseMaps/";
  std::string target = baseMapsFolder();
  std::vector<std::string> names = listFolder(source);
  if (names.empty() || !platform::makeFolders(target)) return;
  for (const std::string& name : names) {
    // A description already in the target stays as it is, even if the package holds a different
    // one under that name.
    if (!hasGbnExtension(name) || platform::fileExists(target + name)) continue;
    std::vector<unsigned char> bytes;
    if (platform::readWholeFile(source + name, bytes, 1 << 20)) {
      platform::writeFileSafely(target + name, bytes.data(), bytes.size());
    }
  }
}

void scanMapDescriptions() {
  // The order matters: migrated descriptions must be in place before the package's are installed,
  // since an existing file is not replaced, and both must be there before the folders are scanned.
  migrateMapFolders();
  installPackageDescriptions();
  baseLayerCount = imageLayerCount = heightfieldLayerCount = extraLayerCount = 0;
  platform::makeFolders(baseMapsFolder());
  platform::makeFolders(ownMapsFolder());
  const int32_t firstBaseImage = imageLayerCount;
  scanFolder(baseMapsFolder());
  // A map that comes with the data folder (the flat world map) names no folder: its tiles lie
  // beside the other packages of the data folder, wherever that is installed.
  const std::u16string packages = platform::utf8ToUtf16(packageMapsFolder());
  // Runs between the two scans, so it touches only image layers from the base folder. A
  // description in OwnMaps without a cache path keeps it empty.
  for (int32_t i = firstBaseImage; i < std::min(imageLayerCount, kImageLayerCapacity); ++i) {
    if (imageLayers[i].CachePath[0] == 0 && !packages.empty())
      platform::u16ToArray(imageLayers[i].CachePath, packages);
  }
  scanFolder(ownMapsFolder());
}

// ---- 3. Folder operations -------------------------------------------------------------------
namespace {

// Removes the files of `source` that now exist in `destination`, then the folders that became
// empty: what was copied is gone from the old place, nothing else is.
void removeCopied(const std::string& source, const std::string& destination) {
  for (const std::string& name : listFolder(source)) {
    std::string from = source + "/" + name, to = destination + "/" + name;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) continue;
    // The type comes from lstat, so a link to a folder is not entered and nothing behind it is
    // removed.
    if (S_ISDIR(st.st_mode)) {
      removeCopied(from, to);
    } else if (platform::fileExists(to) && platform::fileSize(to) == st.st_size) {
      clearReadOnly(from);
      ::unlink(from.c_str());
    }
  }
  ::rmdir(source.c_str());
}

bool sameFolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Device and inode together identify a folder whatever path or link leads to it. If either
  // cannot be examined the answer is false.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void migrateTree(const std::string& source, const std::string& destination) {
  if (!platform::folderExists(source)) return;
  // Must come before the comparison below, which needs both folders to exist.
  platform::makeFolders(destination);
  // Where both names lead to one folder there is nothing to move (and deleting would lose it).
  if (sameFolder(source, destination)) return;
  // The result can be ignored because removeCopied checks each file for itself: one that was not
  // copied has no counterpart of its size and stays in the old place.
  copyFolderTree(source, destination);
  removeCopied(source, destination);
}

bool copyFile(const std::string& from, const std::string& to) {
  if (platform::fileExists(to)) return false;  // never replaces a file
  std::vector<unsigned char> bytes;
  int64_t size = platform::fileSize(from);
  if (size < 0 || !platform::readWholeFile(from, bytes, static_cast<std::size_t>(size) + 1)) {
    return false;
  }
  return platform::writeFileSafely(to, bytes.data(), bytes.size());
}

}  // namespace

void migrateMapFolders() {
  std::string user = perUserAppDataFolder();
  if (user.empty()) return;
  // Deleted before the trees are moved, so these four descriptions are not carried over into the
  // common folder.
  for (const char* old : {"Boundaries.gbn", "Citynames.gbn", "ClassicEarth.gbn", "ClassicSat.gbn"}) {
    platform::removeFile(user + "/Qorvane/Globion/BaseMaps/" + old);
  }
  std::string common = platform::commonAppDataFolder();
  if (common.empty()) return;
  migrateTree(user + "/Qorvane/Globion/OwnMaps", common + "/Qorvane/Globion/OwnMaps");
  migrateTree(user + "/Qorvane/Globion/BaseMaps", common + "/Qorvane/Globion/BaseMaps");
}

int32_t clearReadOnly(const std::string& path) {
  std::string p = fileSystemPath(path);
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return 0;
  if (S_ISLNK(st.st_mode)) return 1;  // a link has no attribute of its own
  // Adds the owner's write bit and keeps the rest: 0444 becomes 0644. Links had to be sorted out
  // first, because chmod would change the file they point to.
  return ::chmod(p.c_str(), st.st_mode | S_IWUSR) == 0 ? 1 : 0;
}

int32_t copyFolderTree(const std::string& source, const std::string& destination) {
  std::string from = fileSystemPath(source), to = fileSystemPath(destination);
  while (from.size() > 1 && from.back() == '/') from.pop_back();
  while (to.size() > 1 && to.back() == '/') to.pop_back();
  // An existing destination is fine: the source is then merged into it.
  bool created = ::mkdir(to.c_str(), 0755) == 0 || errno == EEXIST;
  bool listed = false;
  std::vector<std::string> names = listFolder(from, &listed);
  if (!listed) return 0;
  bool ok = created;
  for (const std::string& name : names) {
    std::string a = from + "/" + name, b = to + "/" + name;
    struct stat st;
    if (::lstat(a.c_str(), &st) != 0) {
      ok = false;
      continue;
    }
    clearReadOnly(b);
    if (S_ISDIR(st.st_mode)) {
      if (!copyFolderTree(a, b)) ok = false;
    } else if (S_ISREG(st.st_mode)) {
      // A file that already exists at the destination is kept, and counts as not copied. A result
      // of 0 therefore means that something was left out, not that nothing was copied; the loop
      // carries on after each failure.
      if (!copyFile(a, b)) ok = false;
    }  // links and special files are not copied
  }
  return ok ? 1 : 0;
}

int32_t deleteFolderTree(const std::string& folder) {
  std::string path = fileSystemPath(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Never the root or an empty path, whatever a caller passes.
  if (path.empty() || path == "/") return 0;
  bool listed = false;
  std::vector<std::string> names = listFolder(path, &listed);
  if (!listed) return 0;
  bool ok = true;
  for (const std::string& name : names) {
    std::string entry = path + "/" + name;
    struct stat st;
    if (::lstat(entry.c_str(), &st) != 0) {
      ok = false;
      continue;
    }
    clearReadOnly(entry);
    // A link to a folder is not a directory to lstat, so the link itself is unlinked and its
    // target's contents are left alone.
    if (S_ISDIR(st.st_mode)) {
      if (!deleteFolderTree(entry)) ok = false;
    } else if (::unlink(entry.c_str()) != 0) {
      ok = false;
    }
  }
  clearReadOnly(path);
  if (::rmdir(path.c_str()) != 0) ok = false;
  return ok ? 1 : 0;
}

// ---- 4. Own-map descriptions and map caches --------------------------------------------------------------------------

namespace {
void appendFormatted(std::u16string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendFormatted(std::u16string& out, const char* format, ...) {
  // Longer output is cut at 511 bytes. Names and paths, whose length is open, are therefore
  // appended directly and not formatted through here.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += platform::utf8ToUtf16(buffer);
}

// Values are written without any escaping, and each of these characters would end the token or the
// line when the file is read back, leaving the rest to be taken for keys or sections.
bool endsLineEarly(const std::u16string& value) {
  return value.find_first_of(u"\r\n\t") != std::u16string::npos;
}
}  // namespace

std::u16string formatOwnMapDescription(const OwnMapDescriptionValues& v) {
  // The section line has to come first, as the reader files earlier values under the base layer.
  // CR LF is what its tokenizer expects at a line end.
  std::u16string text = u"ImageLayer\r\nName=" + v.name + u"\r\n";
  appendFormatted(text, "Width=%d\r\nHeight=%d\r\nminLevel=%d\r\nmaxLevel=%d\r\nTileSize=%d\r\n",
                  v.width, v.height, v.minLevel, v.maxLevel, v.tileSize);
  if (v.flatMap) {
    text += u"Format=PNG\r\nMode=1\r\nMBTiles=1\r\nSimple=1\r\n";
    // Both bounds arrays are ordered minimum longitude, maximum longitude, minimum latitude,
    // maximum latitude. Eight decimals of a degree are about a millimetre on the ground.
    appendFormatted(text,
                    "MapMinLon=%.8f\r\nMapMaxLon=%.8f\r\nMapMinLat=%.8f\r\nMapMaxLat=%.8f\r\n"
                    "MapMinLonOriGPS=%.8f\r\nMapMaxLonOriGPS=%.8f\r\nMapMinLatOriGPS=%.8f\r\n"
                    "MapMaxLatOriGPS=%.8f\r\nMercator=%d\r\n",
                    v.flatBounds[0], v.flatBounds[1], v.flatBounds[2], v.flatBounds[3],
                    v.gpsBounds[0], v.gpsBounds[1], v.gpsBounds[2], v.gpsBounds[3],
                    v.mercator ? 1 : 0);
  } else {
    // Here the projection is expressed by Mode, 3 for Mercator and 1 otherwise. A flat map has
    // Mode 1 in both cases and states its projection in the Mercator key.
    text += v.mercator ? u"Format=PNG\r\nMode=3\r\nMBTiles=1\r\n"
                       : u"Format=PNG\r\nMode=1\r\nMBTiles=1\r\n";
  }
  text += u"Filename=" + v.filename + u"\r\nCachePath=" + v.cachePath + u"\r\n";
  return text;
}

int32_t writeOwnMapDescription(const OwnMapDescriptionValues& values) {
  if (!platform::isSafeChildName(values.name) || endsLineEarly(values.name) ||
      endsLineEarly(values.filename) || endsLineEarly(values.cachePath)) {
    mapsReportProblem("the map description of \"" + platform::utf16ToUtf8(values.name) +
                      "\" cannot be written under that name or with these paths");
    return -1;
  }
  std::u16string text = formatOwnMapDescription(values);
  // The UTF-16 little-endian byte-order mark, which readMapDescription skips as the file's first
  // unit. The text follows low byte first: "N" becomes 4E 00.
  std::vector<unsigned char> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  std::string folder = ownMapsFolder();
  std::string path = folder + platform::utf16ToUtf8(values.name) + ".gbn";
  if (!platform::makeFolders(folder) ||
      !platform::writeFileSafely(path, bytes.data(), bytes.size())) {
    mapsReportProblem("the map description " + path + " could not be written");
    return -1;
  }
  return 0;
}

int32_t deleteMapCache(const std::u16string& cachePath, const std::u16string& name) {
  if (!platform::isSafeChildName(name) || cachePath.empty()) {
    mapsReportProblem("refused to delete the map cache of \"" + platform::utf16ToUtf8(name) + "\"");
    return 0;
  }
  std::string folder = fileSystemPath(cachePath);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string mapName = platform::utf16ToUtf8(name);
  std::string mapFolder = folder + "/" + mapName;
  struct stat st;
  // A map that is already gone counts as success, so deleting twice is harmless. A refusal, or a
  // file that could not be removed, gives 0.
  if (::lstat(mapFolder.c_str(), &st) != 0) return 1;  // nothing left to delete
  if (!S_ISDIR(st.st_mode)) return 0;                 // a link or a file is not the map's folder
  bool ok = true;
  // The database of an MBTiles map with what SQLite or an unfinished import left beside it.
  for (const char* suffix : {".mbtiles", ".mbtiles-journal", ".mbtiles.partial",
                             ".mbtiles.partial-journal"}) {
    std::string file = mapFolder + "/" + mapName + suffix;
    // A file that is not there is no failure; an existing one that cannot be removed is, but the
    // others are still tried.
    if (::lstat(file.c_str(), &st) == 0 && ::unlink(file.c_str()) != 0) ok = false;
  }
  // The level folders and description of a tile folder.
  for (int level = 0; level < 20; ++level) {
    // Just the folders named "0" to "19" are removed, so anything else kept in the map's folder
    // survives, and with it the folder itself. That does not turn the result into a failure.
    std::string levelFolder = mapFolder + "/" + std::to_string(level);
    if (::lstat(levelFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        !deleteFolderTree(levelFolder)) {
      ok = false;
    }
  }
  std::string tms = mapFolder + "/tms.xml";
  if (::lstat(tms.c_str(), &st) == 0 && ::unlink(tms.c_str()) != 0) ok = false;
  ::rmdir(mapFolder.c_str());  // only when nothing else lives there
  return ok ? 1 : 0;
}

// ---- 5. Preview picture ---------------------------------------------------------------------

int32_t readMapPackPreview(const std::u16string& name) {
  const std::u16string key = u"SOFTWARE\\Qorvane\\Trelvana\\Globion\\" + name;
  std::u16string value;
  bool found = platform::readSettingString(key, u"MapDir", value) ||
               platform::readSettingString(key, u"MapDir", value);
  if (!found || value.size() >= 256) return -1;
  if (!value.empty() && !platform::isPathSeparator(value.back())) value += u'/';
  // mapDirPath now holds the path of the picture, not of a folder. loadMapPackPreview reads it
  // from there, so it has to run before something else sets the variable.
  mapDirPath = value + u"preview.png";
  return 0;
}

int32_t loadMapPackPreview() {
  // Releases the previous picture first, so that after a failure mapPackPreview is null and not a
  // leftover of another map.
  freeMapPackPreview();
  std::string path = fileSystemPath(mapDirPath);
  FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
  if (format == FIF_UNKNOWN) return -1;
  mapPackPreview = loadRegularImageFile(path, format);
  return mapPackPreview ? 0 : -1;
}

void freeMapPackPreview() {
  if (mapPackPreview) FreeImage_Unload(mapPackPreview);
  mapPackPreview = nullptr;
}

void loadBoundaryMask() {
  std::vector<unsigned char> bytes;
  const std::string path = platform::utf16ToUtf8(databaseDir) + "maps/boundary_mask.raw";
  // Accepted at exactly 192 * 384 = 73728 bytes. Anything else leaves a mask of zeros, with which
  // no boundary shows.
  if (!databaseDir.empty() && platform::readWholeFile(path, bytes, sizeof boundaryMask) &&
      bytes.size() == sizeof boundaryMask)
    std::memcpy(boundaryMask, bytes.data(), sizeof boundaryMask);
  else
    std::memset(boundaryMask, 0, sizeof boundaryMask);
}

void drawMapPackPreview(int32_t dialogX, int32_t dialogY, bool boundariesOn,
                        uint32_t boundaryColour) {
  if (loadMapPackPreview() != 0) return;
  if (boundariesOn) loadBoundaryMask();
  // The conversion makes a separate image, so the loaded one can be released before the result is
  // even checked.
  FIBITMAP* rgb = FreeImage_ConvertTo24Bits(mapPackPreview);
  freeMapPackPreview();
  if (!rgb) return;
  const int width = static_cast<int>(FreeImage_GetWidth(rgb));
  const int height = static_cast<int>(FreeImage_GetHeight(rgb));
  // The colour value's bytes in memory order: blue, green, red.
  const uint8_t colour[3] = {static_cast<uint8_t>(boundaryColour),
                             static_cast<uint8_t>(boundaryColour >> 8),
                             static_cast<uint8_t>(boundaryColour >> 16)};
  uint8_t row[384 * 3];
  // A picture narrower than 384 pixels is not drawn at all, because each copy takes a full 384
  // pixels from its row. Of a wider one the left 384 columns are shown.
  for (int i = 0; width >= 384 && i < height; ++i) {
    // The image library stores rows bottom-up, so the index is reversed to draw from the top.
    std::memcpy(row, FreeImage_GetScanLine(rgb, height - 1 - i), sizeof row);
    // The mask has 192 rows; rows of a taller picture below that are drawn without boundaries.
    if (boundariesOn && i < 192) {
      for (int j = 0; j < 384; ++j) {
        unsigned w = boundaryMask[i][j];
        for (int k = 0; k < 3; ++k) {
          // A weighted mean of picture and boundary colour. With a pixel value of 100, a colour of
          // 200 and a weight of 51, it is (100 * 204 + 200 * 51) / 255 = 120.
          row[3 * j + k] = static_cast<uint8_t>((row[3 * j + k] * (255 - w) + colour[k] * w) / 255);
        }
      }
    }
    mapsBlitPreviewRow(row, dialogX + 24, dialogY + 96 + i, 384);
  }
  FreeImage_Unload(rgb);
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mapsBlitPreviewRow)
