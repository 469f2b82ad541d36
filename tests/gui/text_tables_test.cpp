// Tests of the UI text tables: the language choice, the English texts, the quoted translations,
// and that every translation keeps the choice lists, formats and line breaks of the English text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edition/edition.h"
#include "gui/text_format.h"
#include "gui/text_tables.h"
#include "platform/text.h"

using platform::utf16ToUtf8;

namespace {

// These numbers are passed to textOfLanguage, stored in activeLanguage and used as array indexes
// further down. They start at 1 because 0 in activeLanguage leaves the choice to the system
// language.
constexpr int32_t german = 1, english = 2, french = 3, italian = 4;
const int32_t translated[] = {german, french, italian};

// A text as stored: the file-dialog filters run on to their closing double zero.
std::u16string storedText(int number, int32_t language)
{
    const char16_t* p = textOfLanguage(number, language);
    // An ordinary text ends at its first zero, so the conversion from the pointer takes all of it.
    // For a filter it would keep only the first description.
    if (number < 520 || number > 527)
        return p;
    size_t n = 0;
    // Stops at the first of two adjacent zeros. "Project", zero, "*.prj", zero, zero has them at
    // 13 and 14, so n is 13 and the result has 15 characters, both closing zeros included. A
    // filter without a double zero would send the loop past its end.
    while (!(p[n] == 0 && p[n + 1] == 0))
        ++n;
    return std::u16string(p, n + 2);
}

// Converts to UTF-8 so that a failed comparison prints readable text. Passing a table pointer
// directly builds the string up to the first zero, so the pointer must not be null and filters
// have to come through storedText.
std::string show(const std::u16string& s)
{
    return utf16ToUtf8(s);
}

// The printf conversions of a text in order ("%%" included), as written.
std::vector<std::u16string> placeholders(const std::u16string& text)
{
    // The percent sign is listed as a conversion, which lets "%%" count as one entry of its own.
    static const std::u16string conversions = u"diouxXeEfFgGaAcsSp%";
    std::vector<std::u16string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        size_t j = i + 1;
        // Skips flags, width, precision and length modifiers to reach the conversion letter. A
        // space counts as a flag, so a percent sign, a space and a "d" are read as one conversion.
        while (j < text.size() && std::u16string(u"-+ #0123456789.*hlLzjt").find(text[j]) != std::u16string::npos)
            ++j;
        if (j < text.size() && conversions.find(text[j]) != std::u16string::npos) {
            found.push_back(text.substr(i, j - i + 1));
            // Continuing after the conversion keeps the second sign of "%%" from starting another
            // one: "%d%%" gives "%d" and "%%".
            i = j;
        } else {
            // A percent sign with no valid conversion leaves a marker, so a stray one in only one
            // language still makes the lists differ.
            found.push_back(u"%?");
        }
    }
    return found;
}

// Goes by the string's length rather than a terminator, so it can also count the zeros inside a
// filter.
size_t countOf(const std::u16string& text, char16_t c)
{
    size_t n = 0;
    for (char16_t x : text)
        n += x == c;
    return n;
}

// textOf takes no language argument and depends on two globals. Tests that change them use this
// fixture, which puts both back even when an assertion ends the test early. Tests that call
// textOfLanguage name their language and don't need it.
class LanguageChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLanguage = activeLanguage;
        savedSystem = systemLanguageId;
    }
    void TearDown() override
    {
        activeLanguage = savedLanguage;
        systemLanguageId = savedSystem;
    }
    int32_t savedLanguage = 0;
    uint16_t savedSystem = 0;
};

struct ChoiceCase {
    int32_t language;
    // Matters only while language is 0: system 12 then gives French, but with language 1 the same
    // system still gives German.
    uint16_t system;
    const char16_t* text87;
};

TEST_F(LanguageChoice, ActiveLanguageAndSystemLanguagePickTheTable)
{
    const ChoiceCase cases[] = {
        {0, 7, u"kein Projekt geöffnet"},
        {0, 12, u"Aucun projet ouvert"},
        {0, 16, u"nessun progetto aperto"},
        {0, 9, u"no open project"},
        {0, 10, u"no open project"}, // Spanish system: English
        {0, 0, u"no open project"},
        {1, 12, u"kein Projekt geöffnet"},
        {2, 7, u"no open project"},
        {3, 7, u"Aucun projet ouvert"},
        {4, 7, u"nessun progetto aperto"},
        {7, 7, u"no open project"}, // outside the enumeration: English
        {-1, 16, u"no open project"},
    };
    for (const ChoiceCase& c : cases) {
        activeLanguage = c.language;
        systemLanguageId = c.system;
        EXPECT_EQ(show(textOf(txt::NoOpenProject)), show(c.text87)) << "language " << c.language << " system " << c.system;
    }
}

// Valid numbers run from 0 to uiTextCount - 1, so the two numbers tried are the nearest ones
// outside on either side. Such a number must give a readable empty text, not a null pointer.
TEST_F(LanguageChoice, NumbersOutsideTheTablesGiveTheEmptyText)
{
    activeLanguage = english;
    EXPECT_EQ(show(textOf(-1)), "");
    EXPECT_EQ(show(textOf(uiTextCount)), "");
    // A valid number under the same settings shows that the empty results come from the numbers
    // and not from the language choice.
    EXPECT_EQ(show(textOf(txt::MoonAndStars)), "Moon and stars");
}

TEST(TextTables, EveryTextExistsAndTextFortyEightIsEmptyInEveryLanguage)
{
    for (int32_t language = german; language <= italian; ++language) {
        // The null check covers the whole table before any text is converted, since show cannot
        // take a null pointer. The assertion ends the test at the first gap.
        for (int n = 0; n < uiTextCount; ++n)
            ASSERT_NE(textOfLanguage(n, language), nullptr) << n;
        EXPECT_EQ(show(textOfLanguage(txt::EmptyLine, language)), "") << language;
    }
}

TEST(TextTables, RouteListHasTenItemsInEveryLanguage)
{
    for (int32_t language = german; language <= italian; ++language) {
        const char16_t* list = textOfLanguage(txt::Route1Route2List, language);
        // An assertion, because the lines below read items 0 and 9 and take the last characters of
        // each, which needs a full list.
        ASSERT_EQ(choiceListCount(list), 10) << language;
        EXPECT_EQ(show(choiceListItem(list, 0)).back(), '1');
        // Items count from 0 and routes from 1, so item 9 is route 10. Its last two characters are
        // compared because the last one alone would be just "0"; for "Route 10", of length 8, that
        // is the part from position 6.
        EXPECT_EQ(show(choiceListItem(list, 9)).substr(show(choiceListItem(list, 9)).size() - 2), "10");
    }
    EXPECT_EQ(show(choiceListItem(textOfLanguage(txt::Route1Route2List, english), 0)), "Route 1");
    EXPECT_EQ(show(choiceListItem(textOfLanguage(txt::Route1Route2List, english), 9)), "Route 10");
}

// Takes the length from the literal's size, less the terminator, so zeros inside a filter survive;
// a string built from the pointer alone would stop at the first. The argument has to be a literal,
// as sizeof on a pointer would give the pointer's size.
#define T(n, s) {n, std::u16string(s, sizeof(s) / sizeof(char16_t) - 1)}

struct Expected {
    int number;
    std::u16string text;
};

TEST(TextTables, EnglishTextsAreExact)
{
    // Every character counts, including double spaces, the blank that ends text 101 and the German
    // wording in texts such as 673 and 681. A deliberate change to one of these table texts has to
    // be made here as well.
    const Expected expected[] = {
    T(0, u"Error, the graphics card functionality is not available!\n\nIn the majority of cases it can be helpful to install  the latest graphics card driver.  If this is not successful, please visit our website for more help in finding a solution:\n\nInternet: https://www.trelvana.com/help\n\nOr you can contact our support team who will help you to find a solution to the problem:\n\nE-mail: support@trelvana.com\n\nThe program will now exit."),
    T(1, u"Error, can't open window!"),
    T(12, u"Error, wrong Devil.dll version!\nPlease install a newer version!\n\nProgram exiting!"),
    T(15, u"Error, can not load map!\n\nDo you want to choose another map\?"),
    T(20, u"Error, you must have at least a displaydepth of 24bit!\n\nProgram exiting!"),
    T(41, u"The arrival time at the first camera point must not be changed! The arrival time is reset to zero."),
    T(42, u"The previous camera point contains a stop time, therefore the next arrival time is only possible as from %s!"),
    T(47, u"You start Trelvana with an Intel HD graphics, this chipset is not suitable for Trelvana and causes more crashes, as well as incorrect display of texts, routes and the globe. Use a NVIDIA Geforce or AMD/ATI Radeon graphics card (not older than 5 years) with the latest drivers. If your system already has such a graphics card, make sure that Trelvana is started with it."),
    T(48, u""),
    T(84, u"Off|With 3 axes|With 2 axes"),
    T(85, u"Route 1|Route 2|Route 3|Route 4|Route 5|Route 6|Route 7|Route 8|Route 9|Route 10"),
    T(90, u"Trelvana 15"),
    T(101, u"Auxiliary tools for routes processing "),
    T(130, u"Use \"dynamic\" Light, if you want to"),
    T(198, u"Textnumber %d"),
    T(228, u"\u008C|\u0081|\u0082|\u0083|\u0084|\u0085|\u0086|\u0087|\u0088"),
    T(300, u"Acc. distance"),
    T(353, u"January|February|March|April|May|June|July|August|September|October|November|December"),
    T(412, u"Loading a new project causes the loss of the current project!\n\nDo you want to Continue\?"),
    T(462, u"%d"),
    T(463, u"%d%%"),
    T(465, u"%.2f%%"),
    T(466, u"Map level %d"),
    T(470, u"%2d:%02d o'clock"),
    T(471, u"Stage %d"),
    T(506, u"|• Favorite|• Last used"),
    T(520, u"Project\000*.prj\000\000"),
    T(523, u"BMP\000*.bmp\000JPEG\000*.jpg;*.jpeg\000PNG\000*.png\000PPM\000*.ppm\000TGA\000*.tga\000TIFF (GeoTiff)\000*.tif\000WEBP\000*.webp\000\000"),
    T(526, u"All GPS formats\000*.crs;*.g7t;*.gpx;*.kml;*.kmz;*.log;*.ovl;*.tcx;*.tk;*.trk;*.txt\000CRS\000*.crs\000G7T\000*.g7t\000GPX\000*.gpx\000KML\000*.kml\000KMZ\000*.kmz\000LOG\000*.log\000OVL\000*.ovl\000TCX\000*.tcx\000TK\000*.tk\000TRK\000*.trk\000TXT\000*.txt\000\000"),
    T(530, u"PAL DV|PAL DV Widescreen|NTSC DV|NTSC DV Widescreen|HDV 1080/50i|HDV 1080/60i|HDTV 720/25p|HDTV 720/30p|HDTV 1080/50i|HDTV 1080/60i|HDTV 1080/24p|HDTV 1080/25p|HDTV 1080/30p|HDTV 1080/50p|HDTV 1080/60p|Ultra HDTV 2160/50i|Ultra HDTV 2160/60i|Ultra HDTV 2160/24p|Ultra HDTV 2160/25p|Ultra HDTV 2160/30p|Ultra HDTV 2160/48p|Ultra HDTV 2160/50p|Ultra HDTV 2160/60p|4k2k 2304/24p|4k2k 2304/48p|4k2k 2304/50p|4k2k 2304/60p|PC 640x480|PC 800x600|PC 1024x768|PC 1280x1024|Eigenes Format"),
    T(577, u"%d° %02d' %02d\" E"),
    T(581, u"%3.6f°"),
    T(584, u"E %d° %2.4f"),
    T(620, u"Automatic|Deutsch|English|Français|Italiano"),
    T(650, u"Calculation mode"),
    T(673, u"Kartenausschnitt wählen"),
    T(681, u"Farbe|Landhöhen|Vegetation"),
    T(750, u"Go to the previous camera point"),
    T(838, u"Route contains %d waypoints"),
    T(839, u"Route contains %d stages"),
    T(900, u"Speed"),
    T(960, u"No effect|Rotate left|Rotate right|Scale|Rotate left/Scale|Rotate right/Scale"),
    T(986, u"Mode Selection"),
    T(989, u"Rovi Zidizo mode:\nThis will allow you to easily create beautiful itinerary animations in a few minutes. The Rovi Zidizo takes care of the necessary settings, so that you can just concentrate on creating the actual itinerary. You can switch from Rovi Zidizo to Expert mode at any time, so this mode is also recommended for all users who would like to make changes by hand afterwards"),
    T(990, u"Expert mode:\nThis mode is intended for all users who already have experience with Trelvana. You can individually make every small setting, thus creating unique itineraries. A tip: Create the actual itinerary with the Rovi Zidizo and then switch to Expert mode. That way you benefit from fast itinerary creation with individual setting options."),
    T(998, u"Moon and stars"),
        T(87, u"no open project"),
        T(88, u"    (alteration not saved!)"),
        T(578, u"%d° %02d' %02d\" W"),
        T(582, u"S %d° %2.4f"),
    };
    // Reading through storedText makes the filters 520, 523 and 526 compare with all their pieces,
    // closing zeros included.
    for (const Expected& e : expected)
        EXPECT_EQ(show(storedText(e.number, english)), show(e.text)) << "text " << e.number;
}

TEST(TextTables, QuotedTranslationsAreExact)
{
    // Plain pointers are enough here because none of these texts contains a zero. A filter from
    // 520 to 527 would be cut at its first zero and would need the T macro instead.
    const struct {
        int number;
        const char16_t* de;
        const char16_t* fr;
        const char16_t* it;
    } quoted[] = {
        {87, u"kein Projekt geöffnet", u"Aucun projet ouvert", u"nessun progetto aperto"},
        {88, u"    (Änderungen noch nicht gespeichert!)", u"    (Les modifications n'ont pas encore été enregistrées!)",
         u"    (modifica non salvata!)"},
        {198, u"Textnummer %d", u"Numéro du texte%d", u"Numero testo %d"},
        {353, u"Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember",
         u"Janvier|Février|Mars|Avril|Mai|Juin|Juillet|Août|Septembre|Octobre|Novembre|Décembre",
         u"Gennaio|Febbraio|Marzo|Aprile|Maggio|Giugno|Luglio|Agosto|Settembre|Ottobre|Novembre|Dicembre"},
        {466, u"Kartenlevel %d", u"Niveau cartogr. %d", u"Mappa livello %d"},
        {470, u"%2d:%02d Uhr", u"%2d:%02d heures", u"%2d:%02d ore"},
        {471, u"Etappe %d", u"Étape %d", u"Tappa %d"},
        {577, u"%d° %02d' %02d\" O", u"%d° %02d' %02d\" E", u"%d° %02d' %02d\" E"},
        {584, u"O %d° %2.4f", u"E %d° %2.4f", u"E %d° %2.4f"},
        {620, u"Automatisch|Deutsch|English|Français|Italiano", u"Automatique|Deutsch|English|Français|Italiano",
         u"Automatica|Deutsch|English|Français|Italiano"},
        {676, u"Kartenbreite: %d", u"Largeur de carte: %d", u"Kartenbreite: %d"},
        {677, u"Kartenhöhe: %d", u"Hauteur de carte: %d", u"Kartenhöhe: %d"},
        {838, u"Wegstrecke enthält %d Wegpunkte", u"Le trajet contient %d points de chemin",
         u"L'itinerario contiene %d punti itinerario"},
        {839, u"Wegstrecke enthält %d Etappen", u"L'itinéraire comprend %d étapes", u"Il percorso contiene %d tappe"},
    };
    // The checks don't end the test, so one run reports every differing text with its language and
    // number.
    for (const auto& q : quoted) {
        EXPECT_EQ(show(textOfLanguage(q.number, german)), show(q.de)) << "German text " << q.number;
        EXPECT_EQ(show(textOfLanguage(q.number, french)), show(q.fr)) << "French text " << q.number;
        EXPECT_EQ(show(textOfLanguage(q.number, italian)), show(q.it)) << "Italian text " << q.number;
    }
}

TEST(TextTables, MapWindowTextsAreGermanInTheEnglishAndGermanTables)
{
    // Covers 673 to 702 inclusive. French is left out because it has its own wording, for instance
    // "Largeur de carte: %d" for text 676.
    for (int n = 673; n <= 702; ++n)
        EXPECT_EQ(show(textOfLanguage(n, german)), show(textOfLanguage(n, english))) << n;
    // Equality alone would also hold if both tables were English, so one text is pinned to its
    // German wording.
    EXPECT_EQ(show(textOfLanguage(txt::KartenausschnittWHlen, english)), "Kartenausschnitt wählen");
}

TEST(TextTables, TranslationsKeepListsFormatsAndLineBreaks)
{
    for (int n = 0; n < uiTextCount; ++n) {
        const std::u16string en = storedText(n, english);
        for (int32_t language : translated) {
            const std::u16string tr = storedText(n, language);
            const std::string where = "text " + std::to_string(n) + " language " + std::to_string(language) +
                                      ": " + show(tr);
            // Choice items are fetched by position, so a translation with one separator more or
            // fewer would shift the meaning of the items after it.
            EXPECT_EQ(countOf(tr, u'|'), countOf(en, u'|')) << where;
            EXPECT_EQ(countOf(tr, u'\n'), countOf(en, u'\n')) << where;
            // Only filters can contain zeros here, since storedText ends other texts before their
            // first one. A different count means that a description or pattern was lost or added.
            EXPECT_EQ(countOf(tr, u'\0'), countOf(en, u'\0')) << where;
            // Arguments are matched to conversions by position, so order and spelling must both
            // agree. The English "%2d:%02d o'clock" and the German "%2d:%02d Uhr" each give "%2d"
            // and "%02d".
            EXPECT_EQ(placeholders(tr), placeholders(en)) << where;
            // Catches a text left blank in a translation, which the counts above would miss when
            // the English text has no separators, line breaks or conversions.
            EXPECT_EQ(tr.empty(), en.empty()) << where;
        }
    }
}

TEST(TextTables, FileFiltersKeepTheirPatternsInEveryLanguage)
{
    for (int n = 520; n <= 527; ++n) {
        const std::u16string en = storedText(n, english);
        for (int32_t language : translated) {
            const std::u16string tr = storedText(n, language);
            // Pieces alternate description, pattern; the patterns must stay as they are.
            size_t a = 0, b = 0;
            // Walks both texts in step, with a and b at the start of the current piece. In
            // "Project", zero, "*.prj", zero, zero, piece 0 runs from 0 to 7 and piece 1 from 8 to
            // 13.
            for (int piece = 0;; ++piece) {
                const size_t ea = en.find(u'\0', a), eb = tr.find(u'\0', b);
                // A failed search must end the test: npos + 1 wraps to 0, and the walk would begin
                // again at the front.
                ASSERT_NE(ea, std::u16string::npos);
                ASSERT_NE(eb, std::u16string::npos);
                // Odd pieces are patterns and must match exactly. Even ones are descriptions,
                // which may be translated but may be empty only where the English one is empty
                // too.
                if (piece % 2 == 1)
                    EXPECT_EQ(show(tr.substr(b, eb - b)), show(en.substr(a, ea - a))) << n;
                else
                    EXPECT_FALSE(tr.substr(b, eb - b).empty() && ea != a) << n;
                a = ea + 1;
                b = eb + 1;
                // A zero right after a piece's own zero closes the list, at position 14 in the
                // example above. Only the English text ends the walk; surplus pieces in a
                // translation show up in the zero count of the previous test.
                if (en[a] == 0)
                    break;
            }
        }
    }
}

// Texts 19 and 86 carry the running edition's name in every language; no other text differs
// between the editions.
TEST(TextTables, EachEditionNamesItselfInTheReinstallNoticeAndTheTitle)
{
    const struct {
        Edition edition;
        const char16_t* name;
    } editions[] = {{Edition::Zenara, u"Zenara"},
                    {Edition::Altoma, u"Altoma"},
                    {Edition::Veroda, u"Veroda"},
                    {Edition::Basinor, u"Basinor"}};
    // Indexed by language number, so element 0 stays empty. The texts are copied before the first
    // selectEdition call here, and position n in each vector is text n.
    std::vector<std::u16string> zenara[5];
    for (int32_t language : {german, english, french, italian})
        for (int n = 0; n < uiTextCount; ++n)
            zenara[language].push_back(storedText(n, language));
    for (const auto& e : editions) {
        // The selection is global and changes what textOfLanguage returns, so it has to come
        // before the texts of this round are read.
        selectEdition(e.edition);
        const std::u16string name = e.name;
        // Built anew in each round because the expected texts contain the edition's name. The
        // French notice has a no-break space before its exclamation mark, which an ordinary space
        // would not match.
        const struct {
            int number;
            int32_t language;
            std::u16string text;
        } expected[] = {
            {19, english, u"Please install Trelvana 15 " + name + u" again!"},
            {19, german, u"Bitte installieren Sie Trelvana 15 " + name + u" erneut!"},
            {19, french, u"Veuillez réinstaller Trelvana 15 " + name + u"\u00A0!"},
            {19, italian, u"Reinstalla Trelvana 15 " + name + u"!"},
            {86, english, u"Trelvana 15 " + name + u"    Project: "},
            {86, german, u"Trelvana 15 " + name + u"    Projekt: "},
            {86, french, u"Trelvana 15 " + name + u"    Projet: "},
            {86, italian, u"Trelvana 15 " + name + u"    Progetto: "},
        };
        for (const auto& x : expected)
            EXPECT_EQ(show(storedText(x.number, x.language)), show(x.text))
                << show(name) << " text " << x.number << " language " << x.language;
        for (int32_t language : {german, english, french, italian})
            for (int n = 0; n < uiTextCount; ++n)
                if (n != 19 && n != 86) {
                    // Texts 19 and 86 are left out because they must differ; every other text has
                    // to equal the copy taken before the loop.
                    EXPECT_EQ(storedText(n, language), zenara[language][n]) << show(name) << " text " << n;
                }
    }
    // Leaves Zenara selected for the tests that run afterwards in the same process.
    selectEdition(Edition::Zenara);
}

// The table generator refuses damaged text files instead of producing empty labels.
TEST(TextTableGenerator, RefusesMissingRepeatedAndMalformedTexts)
{
    const std::string tool = std::string(TLV_BINARY_DIR) + "/gui/make_text_tables";
    const std::string dir = std::string(TLV_BINARY_DIR) + "/test-output/texts";
    // The folder must exist first, because an output file stream does not create missing
    // directories. The quotes keep a path with spaces together in the shell.
    std::system(("mkdir -p '" + dir + "'").c_str());
    // Writes one line for each number except skip, where -1 leaves out none, and then adds extra
    // unchanged. The stream closes on return, so the tool started next reads a complete file.
    auto writeTable = [&](const std::string& name, int skip, const std::string& extra) {
        std::ofstream f(dir + "/" + name);
        f << "# test table\n";
        for (int n = 0; n < uiTextCount; ++n)
            if (n != skip)
                f << n << "\ttext " << n << "\\n@EDITION@\n";
        f << extra;
    };
    // The file under test is the second of the four text files and the other three are good, so a
    // refusal can only come from that one. A result of 0 means success, and the tool's error
    // messages are discarded.
    auto run = [&](const std::string& bad) {
        const std::string cmd = "'" + tool + "' '" + dir + "/out.cpp' Test '" + dir + "/good.txt' '" + dir + "/" + bad +
                                "' '" + dir + "/good.txt' '" + dir + "/good.txt' 2>/dev/null";
        return std::system(cmd.c_str());
    };
    // This file must be written first, since every later run uses it too. Its success shows that
    // the refusals further down come from the damage and not from a tool that fails on everything.
    writeTable("good.txt", -1, "");
    EXPECT_EQ(run("good.txt"), 0);
    std::ifstream generated(dir + "/out.cpp");
    std::string all((std::istreambuf_iterator<char>(generated)), std::istreambuf_iterator<char>());
    // The table holds a backslash and an "n" as two characters. They must arrive in the generated
    // literal as that same escape, with the edition's name in place of its marker.
    EXPECT_NE(all.find("u\"text 998\\nTest\""), std::string::npos);
    // Given several editions, a text with the name is written once per edition.
    ASSERT_EQ(std::system(("'" + tool + "' '" + dir + "/two.cpp' First,Second '" + dir + "/good.txt' '" + dir +
                           "/good.txt' '" + dir + "/good.txt' '" + dir + "/good.txt'").c_str()),
              0);
    std::ifstream two(dir + "/two.cpp");
    const std::string both((std::istreambuf_iterator<char>(two)), std::istreambuf_iterator<char>());
    EXPECT_NE(both.find("u\"text 998\\nFirst\""), std::string::npos);
    EXPECT_NE(both.find("u\"text 998\\nSecond\""), std::string::npos);

    writeTable("missing.txt", 500, "");
    EXPECT_NE(run("missing.txt"), 0);
    // Number 12 is already in the full table, so the added line is its second entry.
    writeTable("twice.txt", -1, "12\tagain\n");
    EXPECT_NE(run("twice.txt"), 0);
    // Leaving out 7 and adding it again keeps every number present exactly once, so the unknown
    // escape is the only thing wrong with the file.
    writeTable("escape.txt", 7, "7\tbad \\q escape\n");
    EXPECT_NE(run("escape.txt"), 0);
    // The table is complete, so the added line with number 999 is the only reason to refuse it.
    writeTable("range.txt", -1, "999\ttoo far\n");
    EXPECT_NE(run("range.txt"), 0);
}

} // namespace
