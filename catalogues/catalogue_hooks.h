// Services of higher layers that the catalogue calls (UI texts, the system error box, the
// themed message box), as replaceable function pointers with stderr stand-ins.
#pragma once
#include <string>
#include <vector>

// Returns the UI text of a text number in the current language. The stand-in knows the English
// wording of the texts the catalogue uses.
extern std::u16string (*catalogueTextHook)(int textNumber);

// Shows the system error box with its lines (title "Request:", error icon). Stand-in: stderr.
extern void (*catalogueErrorBoxHook)(const std::vector<std::u16string>& lines);

// Reports a file or library that the catalogue skipped, for the log. Stand-in: stderr.
extern void (*catalogueNoticeHook)(const std::string& message);

// The user's language for catalogue texts: 0 Automatic, 1 German, 2 English, 3 French,
// 4 Italian, and the system language's low byte (7 German, 12 French, 16 Italian) used when it
// is Automatic. The start-up sets both from the preferences and the system.
extern int catalogueLanguage;
extern int catalogueSystemLanguageId;

// True when German texts are to be shown (German chosen, or Automatic on a German system).
bool catalogueUsesGerman();
