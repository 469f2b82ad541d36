// The system language from locale names and the key translation of the window layer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keys.h"
#include "platform/system_language.h"

namespace {

// X key symbol values (the key symbol table of the X protocol).
constexpr unsigned long XK_a = 0x61;
constexpr unsigned long XK_Z = 0x5a;
constexpr unsigned long XK_7 = 0x37;
constexpr unsigned long XK_Return = 0xff0d;
constexpr unsigned long XK_Escape = 0xff1b;
constexpr unsigned long XK_Delete = 0xffff;
constexpr unsigned long XK_Left = 0xff51;
constexpr unsigned long XK_KP_Up = 0xff97;
constexpr unsigned long XK_Prior = 0xff55;
constexpr unsigned long XK_F1 = 0xffbe;
// Function keys run in step on both sides: F12 is 0xffbe + 11 = 0xffc9 here and must come out as
// 0x70 + 11 = 0x7B.
constexpr unsigned long XK_F12 = 0xffc9;
constexpr unsigned long XK_Shift_R = 0xffe2;
constexpr unsigned long XK_Control_L = 0xffe3;
constexpr unsigned long XK_Alt_L = 0xffe9;
// Keypad digits are 0xffb0 plus the digit, so 3 is 0xffb3, and the expected virtual key is 0x60 +
// 3 = 0x63.
constexpr unsigned long XK_KP_3 = 0xffb3;
constexpr unsigned long XK_KP_Add = 0xffab;
constexpr unsigned long XK_space = 0x20;
constexpr unsigned long XK_BackSpace = 0xff08;
constexpr unsigned long XK_Tab = 0xff09;
constexpr unsigned long XK_Home = 0xff50;
constexpr unsigned long XK_Scroll_Lock = 0xff14;
constexpr unsigned long XK_adiaeresis = 0xe4;
constexpr unsigned long XK_EuroSign = 0x20ac;
constexpr unsigned long XK_KP_5 = 0xffb5;

TEST(SystemLanguage, LocaleNamesGiveGermanFrenchItalianOrEnglish) {
  struct Case { const char* name; uint16_t language; };
  // The whole language code has to match: "de", "de_DE.UTF-8" and "de_CH@euro" give German, while
  // "dea_XX" merely begins with the same letters and falls back to English, as Spanish does.
  const Case cases[] = {{"de_DE.UTF-8", platform::LangGerman}, {"de", platform::LangGerman},
                        {"de_CH@euro", platform::LangGerman}, {"fr_CA.UTF-8", platform::LangFrench},
                        {"it_IT", platform::LangItalian},     {"en_US.UTF-8", platform::LangEnglish},
                        {"C", platform::LangEnglish},         {"POSIX", platform::LangEnglish},
                        {"es_ES", platform::LangEnglish},     {"", platform::LangEnglish},
                        {"dea_XX", platform::LangEnglish}};
  for (const Case& c : cases) EXPECT_EQ(platform::languageOfLocaleName(c.name), c.language) << c.name;
}

// The variables belong to the whole process, so each step builds on the values left by the one
// before, and the test ends with all three unset.
TEST(SystemLanguage, TheFirstSetLocaleVariableDecides) {
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
  setenv("LANG", "fr_FR.UTF-8", 1);
  // LC_MESSAGES must win over LANG, or the French value would show here.
  EXPECT_EQ(platform::systemLanguageId(), platform::LangItalian);
  setenv("LC_ALL", "de_AT", 1);
  EXPECT_EQ(platform::systemLanguageId(), platform::LangGerman);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  EXPECT_EQ(platform::systemLanguageId(), platform::LangEnglish);
}

TEST(Keys, KeySymbolsMapToTheVirtualKeysTheProgramTests) {
  struct Case { unsigned long keysym; int32_t vk; };
  // Both letter cases give the upper-case key, so 0x61 becomes 0x41. The right Shift gives the
  // general Shift key 0x10, and Scroll Lock, which has no virtual key in this mapping, gives 0.
  const Case cases[] = {{XK_a, 'A'},        {XK_Z, 'Z'},          {XK_7, '7'},
                        {XK_Return, 0x0D},  {XK_Escape, 0x1B},    {XK_Delete, 0x2E},
                        {XK_Left, 0x25},    {XK_KP_Up, 0x26},     {XK_Prior, 0x21},
                        {XK_F1, 0x70},      {XK_F12, 0x7B},       {XK_Shift_R, 0x10},
                        {XK_Control_L, 0x11}, {XK_Alt_L, 0x12},   {XK_KP_3, 0x63},
                        {XK_KP_Add, 0x6B},  {XK_space, 0x20},     {XK_BackSpace, 0x08},
                        {XK_Tab, 0x09},     {XK_Home, 0x24},      {XK_Scroll_Lock, 0}};
  for (const Case& c : cases) EXPECT_EQ(platform::virtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(Keys, TypedCharactersIncludeLatinOneUnicodeAndControlCharacters) {
  EXPECT_EQ(platform::characterOfKeysym(XK_a), u'a');
  EXPECT_EQ(platform::characterOfKeysym(XK_adiaeresis), u'\u00E4');
  EXPECT_EQ(platform::characterOfKeysym(XK_EuroSign), u'\u20AC');
  // Unicode key symbols are 0x01000000 plus the code point, so this one must give 0x0416.
  EXPECT_EQ(platform::characterOfKeysym(0x01000416), u'\u0416');
  EXPECT_EQ(platform::characterOfKeysym(XK_Return), u'\r');
  EXPECT_EQ(platform::characterOfKeysym(XK_KP_5), u'5');
  EXPECT_EQ(platform::characterOfKeysym(XK_Left), 0);
  // 0xD800 is half of a surrogate pair and no character by itself, so it must give 0, as the arrow
  // key does.
  EXPECT_EQ(platform::characterOfKeysym(0x0100D800), 0);
}

}  // namespace
