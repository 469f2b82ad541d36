// The place-name pack library loaded as the program loads it: its single export, its German
// and English texts by index, and its answer to indices outside the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/module.h"

namespace {

using ApplyEffect = const char16_t* (*)(int32_t);

// The module handle is not released here, so the returned entry stays callable after this function
// ends. Callers assert that it is not null before the first call.
ApplyEffect loadEntry() {
  std::string error;
  platform::ModuleHandle module = platform::loadModule(PLACEPACK_LIBRARY, &error);
  EXPECT_NE(module, nullptr) << error;
  return reinterpret_cast<ApplyEffect>(platform::findModuleSymbol(module, "DLLApplyEffect"));
}

// Returns only standard output; the exit status is dropped. An empty result means that the pipe
// did not open or that the command printed nothing.
std::string runCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

// LC_ALL and LC_MESSAGES outrank LANG, so values inherited from the shell would hide the language
// set here. The change lasts for the whole process.
void setLanguage(const char* lang) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", lang, 1);
}

TEST(PlacePackLibrary, ExportsOnlyDllApplyEffectAndNeedsNoCxxRuntime) {
  std::string symbols = runCommand(std::string("nm -D --defined-only ") + PLACEPACK_LIBRARY);
  ASSERT_FALSE(symbols.empty());
  int lines = 0;
  for (size_t pos = 0; pos < symbols.size();) {
    size_t end = symbols.find('\n', pos);
    std::string line = symbols.substr(pos, end - pos);
    // A last line without a newline gives end == npos; substr then stops at the end of the text.
    if (!line.empty()) {
      ++lines;
      EXPECT_NE(line.find(" DLLApplyEffect"), std::string::npos) << line;
    }
    pos = end == std::string::npos ? symbols.size() : end + 1;
  }
  EXPECT_EQ(lines, 1);
  std::string needed = runCommand(std::string("objdump -p ") + PLACEPACK_LIBRARY + " | grep NEEDED");
  EXPECT_EQ(needed.find("libstdc++"), std::string::npos) << needed;
}

struct IndexCase {
  int32_t index;
  const char16_t* german;
  const char16_t* english;
};

TEST(PlacePackLibrary, AnswersEachIndexInTheSystemLanguage) {
  ApplyEffect entry = loadEntry();
  ASSERT_NE(entry, nullptr);
  const IndexCase cases[] = {
      {130, u" Algerien", u" Algeria"},
      {1, u"ARE / Abu Dhabi", u"ARE / Abu Dhabi"},
      {165, u"Dummy", u"Dummy"},
      {499, u"Dummy", u"Dummy"},
      {500, u"Etihad Towers", u"Etihad Towers"},
      {3390, u"Monumento Pedro de Heredia", u"Monumento Pedro de Heredia"},
      {1285, u"", u""},
  };
  for (const char* lang : {"de_AT.UTF-8", "de"}) {
    // The entry pointer stays the same across languages, so these checks pass only if the library
    // follows the environment after loading.
    setLanguage(lang);
    for (const IndexCase& c : cases) {
      // Building a u16string from null is undefined, so the test must stop here first.
      ASSERT_NE(entry(c.index), nullptr);
      EXPECT_EQ(std::u16string(entry(c.index)), c.german) << lang << " " << c.index;
    }
  }
  for (const char* lang : {"en_GB.UTF-8", "C", "dk_DK"}) {
    setLanguage(lang);
    for (const IndexCase& c : cases)
      EXPECT_EQ(std::u16string(entry(c.index)), c.english) << lang << " " << c.index;
  }
  // LC_ALL outranks LANG, as it does for every other program.
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // The two variables disagree on purpose, and index 130 differs by language, so the answer shows
  // which one won.
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(std::u16string(entry(130)), u" Algerien");
  unsetenv("LC_ALL");
}

TEST(PlacePackLibrary, TitlesDifferAndPointersAreStable) {
  ApplyEffect entry = loadEntry();
  ASSERT_NE(entry, nullptr);
  setLanguage("de_DE.UTF-8");
  std::u16string germanTitle = entry(0);
  // Compares addresses, not characters: repeated calls must return the same pointer.
  EXPECT_EQ(entry(777), entry(777));
  setLanguage("en_US.UTF-8");
  EXPECT_NE(germanTitle, std::u16string(entry(0)));
  EXPECT_FALSE(germanTitle.empty());
}

TEST(PlacePackLibrary, IndicesOutsideTheTableGiveAnEmptyText) {
  ApplyEffect entry = loadEntry();
  ASSERT_NE(entry, nullptr);
  // 3391 directly follows the highest index tested above. 0x10000 cut to 16 bits would be 0 and
  // fetch the title.
  for (int32_t index : {-1, 3391, 0x10000, INT32_MIN, INT32_MAX}) {
    ASSERT_NE(entry(index), nullptr) << index;
    EXPECT_EQ(entry(index)[0], u'\0') << index;
  }
}

}  // namespace
