// Services of higher layers that the catalogue calls (the system error box over the main
// window, the log of skipped files), as replaceable function pointers with stderr stand-ins.
// The catalogue's UI texts come from the toolkit's text tables (gui/text_tables.h) directly.
#pragma once
#include <string>
#include <vector>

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
