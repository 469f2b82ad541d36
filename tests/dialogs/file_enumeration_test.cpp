// File enumeration and font file paths, headless: the walk order, the pattern, recursion,
// the 260-character limit, unreadable folders, and font names that try to leave the font
// folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/file_enumeration.h"
#include "dialogs/font_requester.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Kept at file scope because the callback below has no parameter through which a test could pass
// its own storage.
std::vector<std::string> seen;
std::vector<uint32_t> seenAttributes;
void record(const char16_t* path, const FindData& data) {
  seen.push_back(platform::utf16ToUtf8(path));
  seenAttributes.push_back(data.attributes);
}

// Each test gets a fresh tree with matches at three depths, one file that must not match and a
// folder that does.
class Enumeration : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time apart; the removal below clears what an
    // earlier process with the same id left.
    root = fs::temp_directory_path() / ("tlv-enum-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "fonts.ttf");   // a folder whose name matches
    for (const char* name : {"a.ttf", "B.TTF", "notes.txt", "sub/c.ttf", "sub/deeper/d.ttf"})
      std::ofstream(root / name) << "x";
    seen.clear();
    seenAttributes.clear();
  }
  void TearDown() override { fs::remove_all(root); }
  // Success is expected of every walk, even one that finds nothing, so callers tell an empty
  // result by the list alone.
  std::vector<std::string> walk(const std::string& folder, const char16_t* pattern, int recurse) {
    char16_t path[enumerationPathSize] = {};
    const std::u16string start = platform::utf8ToUtf16(folder);
    // The copy is made only if a terminating zero still fits; a longer folder leaves the path
    // empty.
    if (start.size() < size_t(enumerationPathSize)) start.copy(path, start.size());
    seen.clear();
    EXPECT_TRUE(forEachFile(path, pattern, recurse, record));
    return seen;
  }
  // Cuts the root and the slash after it, so the path must lie below the root.
  std::string rel(const std::string& path) const { return path.substr(root.string().size() + 1); }
  fs::path root;
};

TEST_F(Enumeration, MatchesIgnoreCaseAndRecursionGoesDepthFirst) {
  std::vector<std::string> flat = walk(root.string() + "/", u"*.ttf", 0);
  std::vector<std::string> names;
  for (const std::string& p : flat) names.push_back(rel(p));
  // Directory order is not fixed, so the names are sorted before comparing; capital B sorts ahead
  // of small a.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.TTF", "a.ttf", "fonts.ttf"}));

  std::vector<std::string> deep = walk(root.string() + "/", u"*.ttf", 1);
  // The three matches of the flat walk plus c.ttf and d.ttf.
  ASSERT_EQ(deep.size(), 5u);
  // A folder's own matches come before anything of its sub-folders, and d after c.
  auto at = [&](const std::string& name) {
    // A name that was not found gives deep.size(), which is 5 here.
    return std::find(deep.begin(), deep.end(), root.string() + "/" + name) - deep.begin();
  };
  EXPECT_LT(at("a.ttf"), at("sub/c.ttf"));
  EXPECT_LT(at("B.TTF"), at("sub/c.ttf"));
  EXPECT_LT(at("sub/c.ttf"), at("sub/deeper/d.ttf"));
  // The matching folder is reported (as a folder) and descended into.
  const size_t folder = size_t(at("fonts.ttf"));
  ASSERT_LT(folder, seenAttributes.size());
  EXPECT_EQ(seenAttributes[folder], findDirectory);
}

TEST_F(Enumeration, LongPathsAndUnreadableFoldersReportNothing) {
  // Root, slash, filler and slash come to 255 characters whatever the root's length, and the five
  // of "*.ttf" make 260. A root of 18 characters gets 235 x's. The root must not exceed 253, or
  // the subtraction wraps.
  const std::string longFolder = root.string() + "/" + std::string(253 - root.string().size(), 'x') + "/";
  fs::create_directories(longFolder);
  std::ofstream(longFolder + "e.ttf") << "x";
  EXPECT_TRUE(walk(longFolder, u"*.ttf", 1).empty());   // folder + pattern reach 260
  EXPECT_TRUE(walk(root.string() + "/missing/", u"*", 1).empty());
  EXPECT_TRUE(wildcardMatch(u"*.ttf", u"Arial.TTF"));
  EXPECT_TRUE(wildcardMatch(u"a?c*", u"abcdef"));
  // The pattern has to cover the whole name, not just a part of it.
  EXPECT_FALSE(wildcardMatch(u"*.ttf", u"a.ttf.bak"));
  EXPECT_TRUE(wildcardMatch(u"*", u""));
}

TEST(FontFiles, ProjectFontNamesNeverLeaveTheFontFolders) {
  // A name with a folder part, a bare ".." and an empty name all give an empty path.
  EXPECT_EQ(fontFilePath(u"../../etc/passwd"), "");
  EXPECT_EQ(fontFilePath(u"/etc/passwd"), "");
  EXPECT_EQ(fontFilePath(u"sub/LiberationSans-Regular.ttf"), "");
  EXPECT_EQ(fontFilePath(u".."), "");
  EXPECT_EQ(fontFilePath(u""), "");
  const std::string sans = fontFilePath(u"LiberationSans-Regular.ttf");
  ASSERT_FALSE(sans.empty()) << "Liberation fonts are installed by the set-up";
  // rfind from position 0 matches only at the start, so this checks the prefix.
  EXPECT_EQ(sans.rfind("/usr/share/fonts/", 0), 0u) << sans;
  EXPECT_FALSE(fontFilePath(u"tahoma.ttf").empty());
}

}  // namespace
