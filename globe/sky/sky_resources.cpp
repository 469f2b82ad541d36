// Sky data file lookup.
#include "globe/sky/sky_resources.h"

#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>

#include "globe/earth.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace sky {

namespace {
std::string withSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

std::string sceneFile(const std::string& relative) {
  std::string base = sceneDataPath.empty() ? platform::joinPath(platform::executableFolder(), "gfx/")
                                           : withSlashes(sceneDataPath);
  if (!base.empty() && base.back() != '/') base += '/';
  return base + withSlashes(relative);
}

std::string installationFile(const std::string& relative) {
  std::string rel = withSlashes(relative);
  if (!rel.empty() && rel[0] == '/') return rel;
  std::string base;
  if (!sceneDataPath.empty()) {
    std::string data = withSlashes(sceneDataPath);
    while (!data.empty() && data.back() == '/') data.pop_back();
    base = platform::folderOf(data);
  } else {
    base = platform::executableFolder();
  }
  return platform::joinPath(base, rel);
}

std::string readShaderFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void reportMissingOnce(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> lock(mutex);
  if (!said.insert(text).second) return;
  std::cerr << text << std::endl;
}

}  // namespace sky
