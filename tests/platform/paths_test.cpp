/*
 * Checks the path helpers purely on strings, with no access to the disk: splitting a path, joining
 * two parts, and judging whether a name can stand as a single child of a folder. The cases mix
 * both separators, and some run on UTF-16 text as well as on bytes.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"

using namespace platform;

TEST(Paths, SplittingAcceptsBothSeparators) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"a/b/c.prj", "a/b", "c.prj", "prj"},
      {"C:\\Users\\x\\trip.GPX", "C:\\Users\\x", "trip.GPX", "GPX"},
      {"mixed\\dir/file.tar.gz", "mixed\\dir", "file.tar.gz", "gz"},
      {"plain", "", "plain", ""},
      {"dir/.hidden", "dir", ".hidden", ""},
      {"dir/", "dir", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderOf(std::string(c.path)), c.folder) << c.path;
    EXPECT_EQ(fileNameOf(std::string(c.path)), c.name) << c.path;
    EXPECT_EQ(extensionOf(std::string(c.path)), c.ext) << c.path;
  }
  EXPECT_EQ(fileNameOf(std::u16string(u"x\\Ä.kmz")), u"Ä.kmz");
}

TEST(Paths, JoiningPutsExactlyOneSeparator) {
  EXPECT_EQ(joinPath(std::string("a"), std::string("b")), "a/b");
  EXPECT_EQ(joinPath(std::string("a/"), std::string("b")), "a/b");
  // The left part's own separator stays and the right part's leading one goes, so the result keeps
  // the backslash.
  EXPECT_EQ(joinPath(std::string("a\\"), std::string("/b")), "a\\b");
  EXPECT_EQ(joinPath(std::string(""), std::string("b")), "b");
  EXPECT_EQ(joinPath(std::u16string(u"Qorvane"), std::u16string(u"Trelvana 15")),
            u"Qorvane/Trelvana 15");
  EXPECT_EQ(toStoredPath(std::string("a\\b\\c")), "a/b/c");
}

TEST(Paths, SafeChildNamesRejectEscapes) {
  const char* bad[] = {"", ".", "..", "a/b", "a\\b", "../x", "C:evil", "/abs"};
  for (const char* n : bad) EXPECT_FALSE(isSafeChildName(std::string(n))) << n;
  const char* good[] = {"BlueMarble", "my map 2", "..hidden", "a..b", "Karte_ü"};
  for (const char* n : good) EXPECT_TRUE(isSafeChildName(std::string(n))) << n;
  // The explicit length 3 keeps the NUL inside the string; built from the pointer alone it would
  // be just "a", an acceptable name.
  EXPECT_FALSE(isSafeChildName(std::string("a\0b", 3)));
}
