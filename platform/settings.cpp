// The read-only machine settings file (registry stand-in).
#include "platform/settings.h"

#include <cctype>
#include <sstream>
#include <map>
#include <mutex>
#include <vector>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace platform {

namespace {
// Answers lookups from an INI-style file that is parsed into a map on first use. Queries take the
// mutex and call loadLocked, which returns at once after the first attempt; choosing another file
// just clears the loaded flag, so the next query parses afresh.
std::mutex settingsMutex;
std::string overridePath;
bool loaded = false;
std::string loadedPath;
std::map<std::string, std::string> entries;  // "lower(key)\nlower(name)" -> value

std::string lowerAscii(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Applied to section headers and to looked-up keys alike, so both meet in one form: "
// Software/Foo/ " becomes "software\foo".
std::string normaliseKey(std::string key) {
  key = trim(key);
  for (auto& c : key) {
    if (c == '/') c = '\\';
  }
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return lowerAscii(key);
}

std::string findFile() {
  // A missing override means no settings at all; the usual places are not tried.
  if (!overridePath.empty()) return fileExists(overridePath) ? overridePath : "";
  std::string exeDir = executableFolder();
  if (!exeDir.empty() && fileExists(exeDir + "/trelvana.conf")) return exeDir + "/trelvana.conf";
  if (fileExists("/etc/trelvana/trelvana.conf")) return "/etc/trelvana/trelvana.conf";
  return "";
}

// Far above any settings file the program or an installer writes.
constexpr std::size_t kMaxSettingsBytes = 16 << 20;

void loadLocked() {
  if (loaded) return;
  // Set before the attempt, so a missing or unreadable file is not tried again until
  // setSettingsFile is called.
  loaded = true;
  entries.clear();
  loadedPath = findFile();
  if (loadedPath.empty()) return;
  // Read as a regular file only: a FIFO named as the settings file never blocks the start.
  std::vector<unsigned char> bytes;
  if (!readWholeFile(loadedPath, bytes, kMaxSettingsBytes)) return;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line, section;
  while (std::getline(in, line)) {
    line = trim(line);
    // Comments are whole lines only; a ';' further along stays part of the value.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = normaliseKey(line.substr(1, line.size() - 2));
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The first '=' splits the line, so "a=b=c" gives "a" the value "b=c". A repeated name keeps
    // its last value.
    entries[section + "\n" + lowerAscii(trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
  }
}
}  // namespace

void setSettingsFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  overridePath = path;
  loaded = false;
}

std::string settingsFilePath() {
  std::lock_guard<std::mutex> lock(settingsMutex);
  loadLocked();
  return loadedPath;
}

bool readSettingString(const std::u16string& keyPath, const std::u16string& valueName,
                       std::u16string& value) {
  std::lock_guard<std::mutex> lock(settingsMutex);
  loadLocked();
  auto it = entries.find(normaliseKey(utf16ToUtf8(keyPath)) + "\n" +
                         lowerAscii(trim(utf16ToUtf8(valueName))));
  // The caller's value is left unchanged when nothing is found.
  if (it == entries.end()) return false;
  value = utf8ToUtf16(it->second);
  return true;
}

}  // namespace platform
