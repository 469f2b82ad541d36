// The program's four UI text tables (German, English, French, Italian) and the choice of the
// language in use: every visible text, choice list and value-label format comes from here.
#pragma once

#include <cstdint>

#include "gui/text_names.h"  // txt:: names of the text numbers

// Languages of the user interface; the numbers are those stored in the preferences.
enum class UiLanguage : int32_t { Automatic = 0, German = 1, English = 2, French = 3, Italian = 4 };

// Number of texts in each table; text numbers run 0..uiTextCount-1.
constexpr int uiTextCount = 1000;

// The UiLanguage in use, as an int32 because it is copied from the preferences and any
// value outside the enumeration must still work (it shows English). Set at start-up from the
// preferences and again when the program settings change the language; GUI thread only.
extern int32_t activeLanguage;

// Primary language of the system (7 German, 12 French, 16 Italian, anything else English).
// Start-up sets it once from the system locale; until then it is 0, which means English.
extern uint16_t systemLanguageId;

// One set of tables per edition (in the order of Edition), since a few texts carry the
// edition's name: German, English, French and Italian tables, in this order, each with every
// text number. Entries are constant zero-terminated UTF-16 texts; the file-dialog filters
// (520-527) hold further zero characters inside.
constexpr int uiTextEditionCount = 4;
extern const char16_t* const editionUiTexts[uiTextEditionCount][4][uiTextCount];

// The table that activeLanguage selects (Automatic follows systemLanguageId); never fails.
UiLanguage effectiveLanguage();
// The table that a stored language value selects (Automatic and unknown values as above).
UiLanguage languageOf(int32_t language);

// Text `number` in the language in use; the caller must neither change nor free it.
// A number outside 0..uiTextCount-1 gives the empty text.
const char16_t* textOf(int number);

// Text `number` of one language's table (Automatic and unknown values act as in textOf).
const char16_t* textOfLanguage(int number, int32_t language);
