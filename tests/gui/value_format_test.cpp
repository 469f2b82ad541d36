// Tests of the value formatters (time codes, coordinates, days), the coordinate parsers, the
// window title and the UTF-16 printf formatting they rest on.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <unistd.h>
#include <string>

#include "edition/edition.h"
#include "gui/text_format.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "platform/text.h"

using platform::utf16ToUtf8;

namespace {

// The formatters write UTF-16, while the expected texts are narrow literals; as UTF-8 the two
// compare directly and a failed check prints readable text.
std::string show(const char16_t* s)
{
    return utf16ToUtf8(s);
}

// Keeps the language and the data sources of the formatters as each test found them.
class ValueFormat : public ::testing::Test {
protected:
    // The tables of expected texts assume English unless a row or test sets another language. The
    // language is saved here, whereas the source pointers are saved by the member initializers
    // below.
    void SetUp() override
    {
        savedLanguage = activeLanguage;
        activeLanguage = static_cast<int32_t>(UiLanguage::English);
    }
    // gtest calls this after a failed check as well, so a language or lambda installed by one test
    // does not reach the next. A test that replaces a further global has to add it here and to the
    // saved members.
    void TearDown() override
    {
        activeLanguage = savedLanguage;
        frameRateSource = savedRate;
        coordinateFormatSource = savedFormat;
        lastProjectPathSource = savedPath;
        projectModifiedSource = savedModified;
        setMainWindowTitle = savedTitle;
    }
    int32_t savedLanguage = 0;
    // gtest builds a new fixture object for each test, so these initializers capture the pointers
    // before SetUp and the test body can change them.
    double (*savedRate)() = frameRateSource;
    int (*savedFormat)() = coordinateFormatSource;
    const char16_t* (*savedPath)() = lastProjectPathSource;
    bool (*savedModified)() = projectModifiedSource;
    void (*savedTitle)(const char16_t*) = setMainWindowTitle;
};

// The rate is first turned into a whole number of frames per second: 29.97 counts as 30, so frame
// 1800 is exactly one minute, and 12.5 counts as 12. Frame 1512 at 25 is 60 seconds and 12 frames,
// hence "001:00.12". The frame field has two digits up to rate 100 and three at 120. A rate that
// is not a number counts as one, like 0.2.
TEST_F(ValueFormat, TimecodesAtWholeFractionalAndHighFrameRates)
{
    const struct {
        double rate;
        int32_t frame;
        const char* text;
    } cases[] = {
        {25, 0, "000:00.00"},
        {25, 1512, "001:00.12"},
        {25, 24, "000:00.24"},
        {25, 25, "000:01.00"},
        {25, 25 * 60 * 999 + 25 * 59 + 24, "999:59.24"},
        {29.97, 29, "000:00.29"},
        {29.97, 30, "000:01.00"},
        {29.97, 1799, "000:59.29"},
        {29.97, 1800, "001:00.00"},
        {23.976, 24, "000:01.00"},
        {12.5, 12, "000:01.00"},
        {100, 99, "000:00.99"},
        {120, 5, "000:00.005"},
        {120, 119, "000:00.119"},
        {120, 120, "000:01.000"},
        {120, 7200, "001:00.000"},
        {0.2, 3, "000:03.00"}, // a rate below one counts as one frame per second
        {std::nan(""), 3, "000:03.00"},
    };
    for (const auto& c : cases) {
        char16_t out[16] = {};
        // The longest text expected here has ten characters, which with the terminator fits the 16
        // units.
        formatTimecodeAt(c.frame, c.rate, out);
        EXPECT_EQ(show(out), c.text) << c.frame << " at " << c.rate;
    }
}

// Frame 5 would read "000:00.05" at 25 frames per second; the third frame digit shows that the
// rate came from the installed source.
TEST_F(ValueFormat, TimecodeUsesTheProjectFrameRate)
{
    // A lambda without captures converts to the plain function pointer the source variable holds;
    // one with captures would not compile.
    frameRateSource = [] { return 120.0; };
    char16_t out[16] = {};
    formatTimecode(5, out);
    EXPECT_EQ(show(out), "000:00.005");
}

// Format 0 gives degrees, minutes and seconds: 73.9856 leaves 59.136 minutes, whose fraction is
// 8.16 seconds, so 73° 59' 08". Format 1 puts the letter first and shows decimal minutes, format 2
// shows signed degrees without a letter. The letter follows the sign of the value even where all
// digits round to zero, so -0.0000001 is still S. East is E in English (2) and O in German (1).
TEST_F(ValueFormat, CoordinatesInEveryFormatInEnglishAndGerman)
{
    const struct {
        int32_t language;
        bool longitude;
        double value;
        int format;
        const char* text;
    } cases[] = {
        {2, false, -0.0000001, 0, "0° 00' 00\" S"},
        {2, false, 48.5, 0, "48° 30' 00\" N"},
        {2, true, 8.5, 0, "8° 30' 00\" E"},
        {2, true, -73.9856, 0, "73° 59' 08\" W"},
        {2, true, 8.5, 1, "E 8° 30.0000"},
        {2, true, -70.25, 1, "W 70° 15.0000"},
        {2, false, -33.5, 1, "S 33° 30.0000"},
        {2, false, 12.3456784, 2, "12.345679°"},
        {2, true, -122.4194, 2, "-122.419400°"},
        {2, true, 8.5, 7, "8° 30' 00\" E"}, // an unknown format shows degrees, minutes, seconds
        {1, true, 8.5, 0, "8° 30' 00\" O"},
        {1, true, -8.5, 0, "8° 30' 00\" W"},
        {1, true, 8.5, 1, "O 8° 30.0000"},
        {1, false, 48.5, 1, "N 48° 30.0000"},
        {1, false, -0.0000001, 0, "0° 00' 00\" S"},
        {1, true, 12.3456784, 2, "12.345679°"},
        {2, true, std::nan(""), 0, "0° 00' 00\" E"}, // no coordinate: shown as zero
        {2, false, 1e300, 1, "N 0° 0.0000"},
    };
    for (const auto& c : cases) {
        // Replaces the English set by SetUp for this row; TearDown brings back the language from
        // before the test.
        activeLanguage = c.language;
        char16_t out[64] = {};
        if (c.longitude)
            formatLongitudeAs(out, c.value, c.format);
        else
            formatLatitudeAs(out, c.value, c.format);
        EXPECT_EQ(show(out), c.text) << c.value << " format " << c.format << " language " << c.language;
    }
}

// The same value goes through both functions, so the letter alone tells longitude from latitude,
// and its place in front shows that format 1 was taken from the source.
TEST_F(ValueFormat, CoordinatesFollowThePreferredFormat)
{
    coordinateFormatSource = [] { return 1; };
    char16_t out[64] = {};
    formatLongitude(out, 8.5);
    EXPECT_EQ(show(out), "E 8° 30.0000");
    formatLatitude(out, 8.5);
    EXPECT_EQ(show(out), "N 8° 30.0000");
}

// Days count from 0 in a year of 365 days: 58 is 31 + 27, the 28th of February, and 59 is already
// the 1st of March. Day 365 lies past the end and is expected to give the 1st of December.
TEST_F(ValueFormat, DayOfYearNamesTheMonth)
{
    const struct {
        int32_t language;
        int day;
        const char* text;
    } cases[] = {
        {2, 0, "1. January"}, {2, 58, "28. February"}, {2, 59, "1. March"}, {2, 333, "30. November"},
        {2, 334, "1. December"}, {2, 364, "31. December"}, {2, 365, "1. December"}, {1, 59, "1. März"},
        {3, 212, "1. Août"}, {4, 0, "1. Gennaio"},
    };
    for (const auto& c : cases) {
        activeLanguage = c.language;
        // The result lands in the shared dayOfYearText, so it has to be read before the next call
        // replaces it.
        formatDayOfYear(c.day);
        EXPECT_EQ(show(dayOfYearText), c.text) << c.day;
    }
}

// Numbers are taken in order as degrees, minutes and seconds, whatever separates them: "10°15'" is
// 10 + 15/60. A minus sign counts even after the number. Results are limited to 180 for longitudes
// and 90 for latitudes, and text without a number gives 0. Of nine numbers the eighth supplies the
// seconds and the ninth is ignored.
TEST_F(ValueFormat, ParsersReadDegreesMinutesSecondsAndHemispheres)
{
    const struct {
        bool longitude;
        const char16_t* text;
        double value;
    } cases[] = {
        {false, u"48 30 0 N", 48.5},
        {false, u"S 33.5", -33.5},
        {false, u"s 33.5", -33.5},
        {true, u"200", 180.0},
        {true, u"-200", -180.0},
        {false, u"95", 90.0},
        {false, u"-", 0.0},
        {false, u"", 0.0},
        {false, u"north", 0.0},
        {false, u"12.5.7", 12.5},
        {false, u"10°15'", 10.25},
        {false, u"10 20 30 36", 10.0 + 20.0 / 60 + 36.0 / 3600}, // later seconds replace earlier
        {true, u"W 10", -10.0},
        {true, u"w10", -10.0},
        {true, u"S 10", 10.0}, // S is no hemisphere of a longitude
        {false, u"W 10", 10.0},
        {false, u"10-", -10.0},
        {false, u"12345678901234 5", 90.0}, // the number cut off at 16 characters is dropped
        {false, u"1 2 3 4 5 6 7 8 9", 1.0 + 2.0 / 60 + 8.0 / 3600},
    };
    for (const auto& c : cases) {
        const double v = c.longitude ? parseLongitude(c.text) : parseLatitude(c.text);
        // Sums such as 10 + 20/60 + 36/3600 may differ in the last bits depending on the order of
        // adding, so the values are compared with a tolerance.
        EXPECT_NEAR(v, c.value, 1e-12) << show(c.text);
    }
    // Null reads as zero like the empty text. It stays outside the table because the loop's
    // failure message would pass the pointer to show().
    EXPECT_EQ(parseLatitude(nullptr), 0.0);
}

// The name is what follows the last slash or backslash, less its last extension: "Rome.trip.prj"
// becomes "Rome.trip". A path ending in a slash leaves an empty name and is titled like no project
// at all, yet still gets the unsaved mark.
TEST_F(ValueFormat, WindowTitleShowsProjectNameAndUnsavedMark)
{
    // These are static because the lambdas below must stay free of captures to become function
    // pointers, and such lambdas can still reach static locals.
    static const char16_t* path;
    static bool modified;
    static std::u16string shown;
    lastProjectPathSource = [] { return path; };
    projectModifiedSource = [] { return modified; };
    // Stands in for the real window and copies the text, so the check sees what was handed over
    // rather than the title buffer itself.
    setMainWindowTitle = [](const char16_t* t) { shown = t; };
    const struct {
        const char16_t* path;
        bool modified;
        const char* name;
        const char* title;
    } cases[] = {
        {u"C:\\Projects\\Tour.prj", false, "Tour", "Tour"},
        {u"C:\\Projects\\Tour.prj", true, "Tour", "Tour    (alteration not saved!)"},
        {u"/home/anna/films/Rome.trip.prj", false, "Rome.trip", "Rome.trip"},
        {u"Tour", false, "Tour", "Tour"},
        {u"", false, "", "no open project"},
        {u"/home/anna/films/", true, "", "no open project    (alteration not saved!)"},
    };
    // Each edition's program shows its own name.
    for (Edition edition : {Edition::Zenara, Edition::Altoma, Edition::Veroda, Edition::Basinor}) {
        selectEdition(edition);
        const std::string name = editionSettings(edition).name;
        const std::string head = "Trelvana 15 " + name + "    Project: ";
        // Needed in each round, since the German check at the end of the previous edition leaves
        // German active.
        activeLanguage = static_cast<int32_t>(UiLanguage::English);
        for (const auto& c : cases) {
            // Both values must be in place before updateWindowTitle, which fetches them through
            // the installed sources.
            path = c.path;
            modified = c.modified;
            updateWindowTitle();
            EXPECT_EQ(show(projectTitleName), c.name);
            EXPECT_EQ(show(windowTitleText), head + c.title);
            EXPECT_EQ(utf16ToUtf8(shown), head + c.title);
        }
        activeLanguage = static_cast<int32_t>(UiLanguage::German);
        path = u"";
        modified = true;
        updateWindowTitle();
        EXPECT_EQ(show(windowTitleText),
                  "Trelvana 15 " + name + "    Projekt: kein Projekt geöffnet    (Änderungen noch nicht gespeichert!)");
    }
    // The fixture does not restore the edition, so a fixed one is selected for the tests that
    // follow.
    selectEdition(Edition::Zenara);
}

// Folder and extension are dropped, which leaves 600 letters as the name. The name is cut to its
// own buffer and the title to its own, both keeping room for the terminator. The check of the cut
// needs projectTitleNameCapacity to be at most 600; a larger name buffer calls for a longer path.
TEST_F(ValueFormat, OverlongWindowTitleIsCutToItsBuffer)
{
    static std::u16string longPath;
    longPath = u"/p/" + std::u16string(600, u'x') + u".prj";
    lastProjectPathSource = [] { return longPath.c_str(); };
    projectModifiedSource = [] { return true; };
    updateWindowTitle();
    EXPECT_EQ(std::u16string(windowTitleText).size(), windowTitleCapacity - 1);
    EXPECT_EQ(std::u16string(projectTitleName), std::u16string(projectTitleNameCapacity - 1, u'x'));
}

TEST(TextFormat, ConversionsOfTheTextTables)
{
    char16_t out[128];
    const struct {
        // The comma expression formats first and then copies `out` into this string. Braced
        // initializers run from left to right, so all rows can share one buffer; a pointer here
        // would leave every row showing the last text.
        std::u16string produced;
        const char* expected;
    } cases[] = {
        {(formatText(out, 128, u"%d° %02d' %02d\" E", 8, 5, 7), out), "8° 05' 07\" E"},
        {(formatText(out, 128, u"E %d° %2.4f", 8, 30.0), out), "E 8° 30.0000"},
        {(formatText(out, 128, u"%3.6f°", -1.5), out), "-1.500000°"},
        {(formatText(out, 128, u"%d%%", 40), out), "40%"},
        {(formatText(out, 128, u"%.1f%%", 12.25), out), "12.2%"},
        {(formatText(out, 128, u"%2d:%02d Uhr", 7, 5), out), " 7:05 Uhr"},
        {(formatText(out, 128, u"ab %s!", u"März"), out), "ab März!"},
        {(formatText(out, 128, u"[%5s|%-5s|%.2s]", u"ab", u"cd", u"xyz"), out), "[   ab|cd   |xy]"},
        {(formatText(out, 128, u"%c%ld %lld %u %x", u'é', 5L, 6LL, 7u, 255u), out), "é5 6 7 ff"},
        {(formatText(out, 128, u"%*d|%-*d|", 4, 1, 3, 2), out), "   1|2  |"},
        {(formatText(out, 128, u"50%"), out), "50%"},
        {(formatText(out, 128, u"%y %d", 3), out), "%y 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.produced), c.expected);
}

// "abcd-12345" needs ten characters; a capacity of 6 keeps five and the terminator, and the return
// value counts what was written, not what was needed as snprintf does. With capacity 1 just the
// terminator fits, and it must overwrite the 'a' left by the first call. formatToString has no
// such limit here: 300 + 1 + 1 characters.
TEST(TextFormat, OutputIsCutAndTerminatedAtTheCapacity)
{
    char16_t out[6];
    EXPECT_EQ(formatText(out, 6, u"%s-%d", u"abcd", 12345), 5u);
    EXPECT_EQ(utf16ToUtf8(out), "abcd-");
    EXPECT_EQ(formatText(out, 1, u"abc"), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(utf16ToUtf8(formatToString(u"%s %d", std::u16string(300, u'a').c_str(), 1)).size(), 302u);
}

// A leading bar makes an empty first piece, so that list has three items, and an empty list still
// counts as one. An index out of range also gives an empty text, so callers cannot tell it from an
// empty item without the count.
TEST(TextFormat, ChoiceListItemsCountEmptyPieces)
{
    EXPECT_EQ(choiceListCount(u"|• Favorite|• Last used"), 3);
    EXPECT_EQ(utf16ToUtf8(choiceListItem(u"|• Favorite|• Last used", 0)), "");
    EXPECT_EQ(utf16ToUtf8(choiceListItem(u"|• Favorite|• Last used", 2)), "• Last used");
    EXPECT_EQ(utf16ToUtf8(choiceListItem(u"a|b", 2)), "");
    EXPECT_EQ(utf16ToUtf8(choiceListItem(u"a|b", -1)), "");
    EXPECT_EQ(choiceListCount(u""), 1);
}


// formatText against glibc's swprintf for the same format and arguments. The format is written
// once and spelled as both a UTF-16 and a wide literal.
template <class... Args>
void expectSameAsSwprintf(const char16_t* format, const wchar_t* wideFormat, Args... args)
{
    wchar_t wide[256];
    const int n = std::swprintf(wide, 256, wideFormat, args...);
    // Unlike snprintf, swprintf returns a negative number when the output does not fit, so this
    // also catches a format too long for the buffer. The assertion leaves this helper, not the
    // calling test.
    ASSERT_GE(n, 0) << utf16ToUtf8(format);
    // One wide character becomes one UTF-16 unit, which is right up to 0xFFFF; the formats
    // compared here produce plain ASCII.
    std::u16string expected;
    for (int i = 0; i < n; ++i)
        expected += static_cast<char16_t>(wide[i]);
    char16_t out[256];
    formatText(out, 256, format, args...);
    EXPECT_EQ(utf16ToUtf8(out), utf16ToUtf8(expected)) << "format " << utf16ToUtf8(format);
}

// Joining an empty prefixed literal to `format` gives the whole its prefix, so `format` must be a
// string literal. At least one argument has to follow it.
#define EXPECT_AS_SWPRINTF(format, ...) expectSameAsSwprintf(u"" format, L"" format, __VA_ARGS__)

TEST(TextFormat, NumbersAgreeWithTheCLibraryForEveryLengthModifier)
{
    // The values need more than 32 bits, so reading an argument as an int would change the digits.
    EXPECT_AS_SWPRINTF("%lld", 1234567890123LL);
    EXPECT_AS_SWPRINTF("%lli|%llx|%llu", -1234567890123LL, 0x123456789abcULL,
                       18446744073709551615ULL);
    EXPECT_AS_SWPRINTF("%ld|%lu|%lx", -9876543210L, 9876543210UL, 0xfedcba9876UL);
    EXPECT_AS_SWPRINTF("%zu|%zd|%zx", static_cast<size_t>(5000000000ULL),
                       static_cast<ptrdiff_t>(-5000000000LL), static_cast<size_t>(0x1234567890ULL));
    EXPECT_AS_SWPRINTF("%jd|%ju", static_cast<intmax_t>(-7000000000LL),
                       static_cast<uintmax_t>(7000000000ULL));
    EXPECT_AS_SWPRINTF("%td", static_cast<ptrdiff_t>(-6000000000LL));
    // The short modifiers narrow the promoted int: 70000 becomes 70000 - 65536 = 4464 and 300
    // becomes 300 - 256 = 44.
    EXPECT_AS_SWPRINTF("%hd|%hu|%hhd|%hhu", 70000, 70000, 300, 300);
    // A long double must be fetched from the argument list as such; read as a double, it would
    // spoil its own value and those after it.
    EXPECT_AS_SWPRINTF("%Lf|%.3Le|%Lg", 1.5L, 12345.678L, 0.0001L);
    EXPECT_AS_SWPRINTF("%f|%e|%g|%a", 8.5, -1e-300, 1e20, 1.0);
    EXPECT_AS_SWPRINTF("%+08.3f|% d|%#x|%#o|%-6d|", 3.14159, 42, 255, 8, -3);
    EXPECT_AS_SWPRINTF("%lc|%5.1lf", L'x', 2.25);
}

TEST(TextFormat, StarWidthAndPrecisionFollowTheCLibrary)
{
    // A negative width left-aligns, a negative precision counts as none.
    EXPECT_AS_SWPRINTF("[%*d]", -5, 42);
    EXPECT_AS_SWPRINTF("[%*d]", 5, 42);
    EXPECT_AS_SWPRINTF("[%-*d]", -5, 42);
    EXPECT_AS_SWPRINTF("[%*.*f]", -9, 2, 1.5);
    // Without a precision %f falls back to six decimals, "1.500000", whereas the explicit 0 below
    // rounds to "2".
    EXPECT_AS_SWPRINTF("[%.*f]", -1, 1.5);
    EXPECT_AS_SWPRINTF("[%.*f]", 0, 1.5);
    EXPECT_AS_SWPRINTF("[%.*d]", -1, 7);
    EXPECT_AS_SWPRINTF("[%.*d]", 3, 7);
    EXPECT_AS_SWPRINTF("[%*lld]", -14, 1234567890123LL);
    EXPECT_AS_SWPRINTF("[%.*e]", -3, 0.125);
    // Texts take the same rules.
    char16_t out[64];
    // Checked against a literal, because %s takes UTF-16 text here but a narrow string in
    // swprintf.
    formatText(out, 64, u"[%*s|%.*s]", -4, u"ab", -1, u"xyz");
    EXPECT_EQ(utf16ToUtf8(out), "[ab  |xyz]");
}

// Makes a German locale available: the system's own when it is installed, else one compiled
// into the test's output folder with localedef. Empty when neither works.
std::string germanLocale()
{
    const char* name = "de_DE.UTF-8";
    // newlocale tries the name without changing the process locale; the object is a mere probe and
    // is released at once.
    if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
        freelocale(l);
        return name;
    }
    // One compiled by an earlier run is used again. (The C library remembers a locale it
    // did not find, so it is only looked up once the files are there.)
    const std::string folder = std::string(TLV_TEST_OUTPUT_DIR) + "/locales";
    const std::string numeric = folder + "/de_DE.UTF-8/LC_NUMERIC";
    if (access(numeric.c_str(), R_OK) != 0) {
        const std::string command = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" +
                                    folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || access(numeric.c_str(), R_OK) != 0)
            return {};
    }
    // On success LOCPATH stays set, because the caller's setlocale has to find the same files by
    // name; it is removed again when the lookup fails.
    setenv("LOCPATH", folder.c_str(), 1);
    if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
        freelocale(l);
        return name;
    }
    unsetenv("LOCPATH");
    return {};
}

TEST(TextFormat, NumbersUseTheDecimalPointWhateverTheProcessLocale)
{
    const std::string german = germanLocale();
    if (german.empty())
        GTEST_SKIP() << "no German locale can be made on this system";
    // Copied, since a later setlocale call may overwrite the string behind the returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, german.c_str()), nullptr);
    char narrow[32];
    // Serves as the control: if the C library did not print a comma here, the point in
    // formatText's output would prove nothing.
    std::snprintf(narrow, sizeof narrow, "%.1f", 8.5);
    const std::string seenByTheCLibrary = narrow;
    char16_t out[64];
    // The grouping flag in %'d is accepted but adds no separators, so 1234567 stays in one piece.
    formatText(out, 64, u"%.1f°|%'d|%g", 8.5, 1234567, 0.25);
    // The old locale returns before the checks, so neither they nor later tests run under the
    // German one.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(seenByTheCLibrary, "8,5") << "the locale did not take effect";
    EXPECT_EQ(utf16ToUtf8(out), "8.5°|1234567|0.25");
}

} // namespace
