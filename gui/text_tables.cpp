// The program's four UI text tables and the choice of the language in use.
// The tables themselves are generated at build time from data/texts.
#include "gui/text_tables.h"

#include "edition/edition.h"

static_assert(uiTextEditionCount == editionCount, "one set of text tables per edition");

int32_t activeLanguage = static_cast<int32_t>(UiLanguage::Automatic);
uint16_t systemLanguageId = 0;

namespace {

// Index into a set of tables for a language that is neither Automatic nor unknown.
int tableIndex(UiLanguage language)
{
    switch (language) {
    case UiLanguage::German: return 0;
    case UiLanguage::French: return 2;
    case UiLanguage::Italian: return 3;
    default: return 1;
    }
}

UiLanguage resolve(int32_t language)
{
    switch (language) {
    case static_cast<int32_t>(UiLanguage::German): return UiLanguage::German;
    case static_cast<int32_t>(UiLanguage::French): return UiLanguage::French;
    case static_cast<int32_t>(UiLanguage::Italian): return UiLanguage::Italian;
    case static_cast<int32_t>(UiLanguage::Automatic):
        switch (systemLanguageId) {
        case 7: return UiLanguage::German;
        case 12: return UiLanguage::French;
        case 16: return UiLanguage::Italian;
        default: return UiLanguage::English;
        }
    default: return UiLanguage::English;
    }
}

} // namespace

UiLanguage effectiveLanguage()
{
    return resolve(activeLanguage);
}

UiLanguage languageOf(int32_t language)
{
    return resolve(language);
}

const char16_t* textOfLanguage(int number, int32_t language)
{
    if (number < 0 || number >= uiTextCount)
        return u"";
    return editionUiTexts[static_cast<int>(currentEdition().edition)][tableIndex(resolve(language))][number];
}

const char16_t* textOf(int number)
{
    return textOfLanguage(number, activeLanguage);
}
