// Services of higher layers that the map code calls (messages): function pointers
// set by the program at start-up, with harmless stand-ins that write to stderr.
#pragma once

#include <string>

// Shows a problem the user must know about (a map that cannot be written, a bad description
// file). The stand-in writes the text to stderr; tests capture it.
extern void (*mapsReportProblem)(const std::string& text);

// Shows the UI text with the given number as a warning with one Ok button.
extern void (*mapsShowMessageText)(int textNumber);
