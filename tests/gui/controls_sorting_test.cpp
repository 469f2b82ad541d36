// Sorting choice lists with umlaut, accent and case folding, stable for equal keys, with the
// keep-first rule; and the font face list sorted without case in scan order for equal names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/string_lists.h"
#include "platform/text.h"

namespace {

// Sorts the items (joined by "|") and returns the rewritten list and the index table.
std::u16string sortItems(const std::u16string& items, int n, int keepFirst, std::vector<int>* table = nullptr) {
  platform::u16ToArray(choiceListBuffer, choiceListBufferSize, items);
  int32_t* result = sortChoiceList(n, keepFirst);
  EXPECT_NE(result, nullptr);
  if (table && result) table->assign(result, result + n);
  std::free(result);
  EXPECT_EQ(sortedStrings, nullptr);
  return std::u16string(choiceListBuffer);
}

struct SortCase {
  const char16_t* input;
  int keepFirst;
  const char16_t* expected;
};

class ChoiceSorting : public ::testing::TestWithParam<SortCase> {};

TEST_P(ChoiceSorting, SortsWithFolding) {
  const SortCase& c = GetParam();
  std::u16string input = c.input;
  int n = 1;
  for (char16_t ch : input) n += ch == u'|';
  EXPECT_EQ(platform::utf16ToUtf8(sortItems(input, n, c.keepFirst)),
            platform::utf16ToUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ChoiceSorting,
    ::testing::Values(
        // Umlauts fold to their letter and equal keys keep their input order.
        SortCase{u"Zebra|Äpfel|apfel", 0, u"Äpfel|apfel|Zebra"},
        SortCase{u"Zebra|apfel|Äpfel", 0, u"apfel|Äpfel|Zebra"},
        // Lower-case é folds to e; upper-case É keeps its code, after every letter a to z.
        SortCase{u"fig|éclair|duck", 0, u"duck|éclair|fig"},
        SortCase{u"Éclair|zulu|apple", 0, u"apple|zulu|Éclair"},
        // ß sorts as "ss"; a hyphen as a blank.
        SortCase{u"strasse|straße|strase", 0, u"strase|strasse|straße"},
        SortCase{u"a-c|a b|a-b", 0, u"a b|a-b|a-c"},
        // Keep-first: item 0 stays in front, unless another item is empty.
        SortCase{u"Zulu|alpha|beta", 1, u"Zulu|alpha|beta"},
        SortCase{u"Zulu|beta||alpha", 1, u"|Zulu|alpha|beta"},
        SortCase{u"Zulu|beta|alpha", 0, u"alpha|beta|Zulu"}));

TEST(ChoiceSortingTable, MapsSortedPositionsToOriginalIndices) {
  std::vector<int> table;
  sortItems(u"c|a|b|z", 3, 0, &table);
  EXPECT_EQ(table, (std::vector<int>{1, 2, 0}));
  // Items after the n-th are dropped from the rewritten list.
  EXPECT_EQ(platform::utf16ToUtf8(choiceListBuffer), "a|b|c");
}

TEST(ChoiceSortingTable, ZeroItemsChangeNothing) {
  platform::u16ToArray(choiceListBuffer, choiceListBufferSize, u"b|a");
  int32_t* table = sortChoiceList(0, 0);
  EXPECT_NE(table, nullptr);
  std::free(table);
  EXPECT_EQ(platform::utf16ToUtf8(choiceListBuffer), "b|a");
}

TEST(ChoiceSortingTable, MoreItemsAskedThanPresentGiveMinusOne) {
  std::vector<int> table;
  sortItems(u"b|a", 4, 0, &table);
  // The missing items read as empty texts: they sort first.
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2], 1);
  EXPECT_EQ(table[3], 0);
}

TEST(ChoiceSortingTable, LongItemsAreCutAndThousandsOfItemsSortStably) {
  std::u16string items;
  const int count = 3000;
  for (int i = 0; i < count; ++i) {
    if (i) items += u'|';
    items += (i % 2) ? u"same" : platform::utf8ToUtf16(std::to_string(count - i));
  }
  items += u"|" + std::u16string(600, u'x');
  std::vector<int> table;
  std::u16string sorted = sortItems(items, count + 1, 0, &table);
  // Every "same" keeps the order it had.
  int last = -1;
  for (int k = 0; k < count + 1; ++k) {
    if (table[k] % 2 == 1 && table[k] < count) {
      EXPECT_GT(table[k], last);
      last = table[k];
    }
  }
  EXPECT_NE(sorted.find(std::u16string(255, u'x')), std::u16string::npos);
  EXPECT_EQ(sorted.find(std::u16string(256, u'x')), std::u16string::npos);
}

TEST(SortKeys, FoldAsDescribed) {
  EXPECT_EQ(platform::utf16ToUtf8(sortKeyOf(u"ÄÖÜäöüß")), "aouaouss");
  EXPECT_EQ(platform::utf16ToUtf8(sortKeyOf(u"Łódź-X")), "Łodz x");
  EXPECT_EQ(sortKeyOf(u"×ÿ"), u"xy");
}

// ---- font faces ----

class FontFaces : public ::testing::Test {
 protected:
  void TearDown() override { clearFontFaces(); }
};

std::string liberationFolder() {
  for (const char* folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"})
    if (std::filesystem::exists(folder)) return folder;
  return "";
}

TEST_F(FontFaces, CollectsNamesSortedWithoutCase) {
  std::string folder = liberationFolder();
  if (folder.empty()) GTEST_SKIP() << "no Liberation fonts";
  collectFontFolder(folder);
  ASSERT_GT(fontFaceCount, 1);
  int n = 0;
  for (FontFaceEntry* e = fontFaces; e; e = e->next, ++n) {
    std::string name = platform::utf16ToUtf8(e->displayName);
    EXPECT_NE(name.find(" - "), std::string::npos) << name;
    if (e->next) {
      std::u16string a = e->displayName, b = e->next->displayName;
      for (auto* s : {&a, &b})
        for (char16_t& c : *s)
          if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
      EXPECT_LE(a, b);
      EXPECT_EQ(e->next->previous, e);
    }
  }
  EXPECT_EQ(n, fontFaceCount);
}

TEST_F(FontFaces, NamesDifferingOnlyInCaseKeepTheirScanOrder) {
  std::string folder = liberationFolder();
  if (folder.empty()) GTEST_SKIP() << "no Liberation fonts";
  std::string file;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".ttf") file = entry.path().string();
  ASSERT_FALSE(file.empty());
  collectFontFace(file, false);
  collectFontFace(file, false);
  ASSERT_EQ(fontFaceCount, 2);
  // Make the first name differ in case only, then add a third: it goes after both.
  for (char16_t& c : fontFaces->displayName)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  FontFaceEntry* first = fontFaces;
  collectFontFace(file, false);
  EXPECT_EQ(fontFaces, first);
  EXPECT_EQ(fontFaces->next->next->next, nullptr);
  EXPECT_EQ(fontFaceCount, 3);
}

TEST_F(FontFaces, SkipsFoldersAndFilesThatAreNoFonts) {
  collectFontFace("/usr/share", true);
  collectFontFace("/etc/hostname", false);
  collectFontFace("/no/such/file.ttf", false);
  EXPECT_EQ(fontFaceCount, 0);
  EXPECT_EQ(fontFaces, nullptr);
}

}  // namespace
