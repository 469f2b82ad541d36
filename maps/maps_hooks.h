// Services of higher layers that the map code calls (messages): function pointers
// set by the program at start-up, with harmless stand-ins that write to stderr.
#pragma once

#include <string>

// Shows a problem the user must know about (a map that cannot be written, a bad description
// file). The stand-in writes the text to stderr; tests capture it.
extern void (*mapsReportProblem)(const std::string& text);

// Shows the UI text with the given number as a warning with one Ok button.
extern void (*mapsShowMessageText)(int textNumber);

struct MapImportBounds;

// Asks the UI text with the given number as a question with Yes and No (icon 1 information,
// 2 warning); 1 for Yes. The stand-in answers No, so nothing is deleted or built unasked.
extern int (*mapsAskYesNo)(int textNumber, int icon);

// The progress window of a long map operation (text number of its line, no Cancel button).
extern void (*mapsOpenProgress)(int textNumber);
extern void (*mapsUpdateProgress)(int percent);
extern void (*mapsCloseProgress)();
// Draws the 3D view once so that the window behind a progress box stays drawn.
extern void (*mapsRenderView)();

// Lets the user place an image being imported (the adapt-map dialog): 0 on OK with `bounds`
// filled in, 1 when cancelled. The stand-in cancels.
extern int (*mapsAdaptMapDialog)(MapImportBounds* bounds, int x, int y, int haveBounds);
