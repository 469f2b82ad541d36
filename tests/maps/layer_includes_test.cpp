// The layers as the includes show them: the map code, the globe and every other folder below
// the program include only headers of their own layer and of the layers below, so the map
// library stays below the globe that links it. A header of a higher layer compiles without
// linking its library, which the link graph alone never catches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The layer of each folder, lowest first.
const std::map<std::string, int> kLayerOf = {
    {"platform", 0},  {"edition", 0},    {"model", 1},      {"gui", 1},
    {"imaging", 1},   {"maps", 2},       {"globe", 3},      {"animation", 3},
    {"scene", 3},     {"routes", 4},     {"catalogues", 4}, {"video", 4},
    {"dialogs", 5},   {"mainwindow", 5}, {"app", 5},
};

// "file: folder" for every include of a folder above `folder`, or of a folder not in the table.
std::vector<std::string> includesAbove(const std::string& folder) {
  std::vector<std::string> found;
  const int layer = kLayerOf.at(folder);
  const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  const std::filesystem::path root = std::filesystem::path(TLV_SOURCE_DIR) / folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, m, include)) continue;
      const auto target = kLayerOf.find(m[1]);
      if (target == kLayerOf.end() || target->second > layer)
        found.push_back(entry.path().lexically_relative(TLV_SOURCE_DIR).string() + ": " +
                        m[1].str());
    }
  }
  return found;
}

TEST(Layers, MapsAndGlobeIncludeNothingAbove) {
  for (const char* folder : {"maps", "globe"}) {
    SCOPED_TRACE(folder);
    const std::vector<std::string> above = includesAbove(folder);
    EXPECT_TRUE(above.empty()) << ::testing::PrintToString(above);
  }
}

// The content, editing and export layer and everything below it: the catalogues draw no
// controls of the main window, the film evaluation calls no editing code, and so on down.
TEST(Layers, NoFolderBelowTheProgramIncludesALayerAbove) {
  for (const auto& [folder, layer] : kLayerOf) {
    if (layer >= kLayerOf.at("app")) continue;
    SCOPED_TRACE(folder);
    const std::vector<std::string> above = includesAbove(folder);
    EXPECT_TRUE(above.empty()) << ::testing::PrintToString(above);
  }
}

}  // namespace
