// Sorting the "|"-separated choice lists with umlaut, accent and case folding (keeping each
// item's original index), and the list of installed font faces shown by the font chooser.
#pragma once

#include <cstdint>
#include <string>

// One item while a choice list is sorted: the text is a heap string owned by the node.
struct SortedStringNode {
  SortedStringNode* previous;
  SortedStringNode* next;
  char16_t* text;
  int32_t originalIndex;
};

// The list sortChoiceList builds; empty (null) between calls.
extern SortedStringNode* sortedStrings;

// The choice list that sortChoiceList sorts in place: items separated by "|", zero-terminated.
constexpr int32_t choiceListBufferSize = 65536;
extern char16_t choiceListBuffer[choiceListBufferSize];

// The sort key of a text: umlauts and sharp s folded, A-Z lowered, lower-case accented letters
// and '-' replaced by their plain letter (a blank for '-').
std::u16string sortKeyOf(const char16_t* text);

// Inserts a heap string (new[]; the list owns it from here) before the first node whose key is
// greater, so equal keys keep their insertion order. Dropped silently when memory runs out.
void insertSortedString(char16_t* text, int32_t originalIndex);

// Sorts the first n items of choiceListBuffer, rewrites it in the new order (items after the
// n-th are dropped) and returns a table (std::malloc; the caller frees it) of n original
// indices, sorted position to original index. With keepFirst 1 item 0 stays first. n = 0
// changes nothing and returns an empty table; null when the table cannot be allocated.
int32_t* sortChoiceList(int32_t n, int32_t keepFirst);

// One installed font: next, previous, the font file's own name, "family - style".
struct FontFaceEntry {
  FontFaceEntry* next;
  FontFaceEntry* previous;
  char16_t fileName[80];
  char16_t displayName[128];
};

extern FontFaceEntry* fontFaces;
extern int32_t fontFaceCount;

// Adds the face of one font file to fontFaces, sorted by display name without case (equal
// names keep their scan order). Directories, unreadable files and faces without names or
// glyphs are skipped; so is a file name that does not fit an entry.
void collectFontFace(const std::string& path, bool isDirectory);

// Walks a folder and its sub-folders and collects every "*.ttf" file (any case).
void collectFontFolder(const std::string& folder);

// Collects the system font folders (/usr/share/fonts, /usr/local/share/fonts, ~/.fonts,
// $XDG_DATA_HOME/fonts and Wine's fonts).
void collectSystemFontFaces();

// Frees the font face list.
void clearFontFaces();
