// The "Search place" dialog: finds a place of the place database by name, country, region and
// population, and hands the chosen place with its coordinates and up to five text lines back.
#pragma once

#include <cstdint>

#include "catalogues/place_selection.h"
#include "gui/control_list.h"

enum PlaceSearchFlags : int32_t { StopoverPoint = 1, FirstLineOnly = 2, TextLines = 4 };

constexpr int32_t placeSearchDialogWidth = 730, placeSearchDialogHeight = 649;
constexpr int32_t placeTextLineCapacity = 256, coordinateTextCapacity = 30;
constexpr int32_t altNameRowCapacity = 400, altNameRowLength = 200;

// The dialog's state, kept from one opening to the next while the program runs.
extern char16_t placeTextLines[5][placeTextLineCapacity];
extern char16_t longitudeText[coordinateTextCapacity];
extern char16_t latitudeText[coordinateTextCapacity];
extern int32_t createStopoverText;
extern char16_t altNameRows[altNameRowCapacity][altNameRowLength];
extern int32_t altNameRowCount;
extern int32_t countryChoiceCount;
extern int32_t regionChoiceCount;

// The dialog's top-left corner in an area of this size: centred (the laid-out origin added),
// then kept inside the area.
void placeSearchDialogOrigin(int32_t areaWidth, int32_t areaHeight, int32_t& x, int32_t& y);

// Runs the dialog modally over the main window. The int behind createText always receives
// createStopoverText. Returns the chosen place, valid until the next opening, or null when the
// user cancelled, nothing was found or loaded, the dialog could not open or the program quits.
PlaceSelection* placeSearchDialog(int32_t flags, int32_t areaWidth, int32_t areaHeight,
                                  int32_t* createText);

// Fill choiceListBuffer with the "|"-joined country or region items (of the countryFilter-th
// country) and set countryChoiceCount or regionChoiceCount.
void buildCountryChoiceList();
void buildRegionChoiceList();

// Redraw the result list (and with it the coordinates, the text lines and the alternative
// names of the selected place) and the alternative-name list of the open dialog.
void drawResultList();
void drawAltNameList();
// The search run of the open dialog: searches with the current text and filters, puts the
// result list at its first row and redraws it (what a finished edit of the search field does).
void runPlaceSearch();
// Draws the search's progress bar of the open dialog filled up to `filledWidth` of its 248
// columns and paints it at once (nothing without an open dialog): what the search calls while
// it walks the places.
void drawPlaceSearchProgress(int filledWidth);
// Copies the selected alternative name into text line `line` + 1 (0..4).
void copyAltNameToLine(int32_t line);
