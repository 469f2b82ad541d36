// The "Search place" dialog.
#include "dialogs/place_search_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "catalogues/place_database.h"
#include "catalogues/place_search.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/program_texts.h"
#include "gui/string_lists.h"
#include "gui/text_tables.h"
#include "gui/value_format.h"
#include "mainwindow/mainwindow.h"

// Runs the modal place search: the user narrows the places by text, country, region and
// population, picks one, and gets it back with the texts and coordinates as edited. The search
// button, the search field and the three combo boxes lead to runPlaceSearch, which searches, sets
// the list's scroll range and redraws. The selected row is the scroll position itself, drawn as
// the sixth of eleven rows, and drawResultList fills the coordinates, the first text line and the
// alternative names from it. The buffers here back the edit fields directly, and
// openPlaceSearch.list is set only while the dialog has its controls.
char16_t placeTextLines[5][placeTextLineCapacity] = {};
char16_t longitudeText[coordinateTextCapacity] = {};
char16_t latitudeText[coordinateTextCapacity] = {};
int32_t createStopoverText = 1;
// Row 0 holds the place's own name, and altNameRowCount includes it.
char16_t altNameRows[altNameRowCapacity][altNameRowLength] = {};
int32_t altNameRowCount = 0;
int32_t countryChoiceCount = 0;
int32_t regionChoiceCount = 0;

namespace {

// Several ids are the start of a run reached by adding an index: five from idFirstLine, five from
// idFirstCopy, three from idColumnLabels and the four switches from idCaseSensitive. A new id must
// not fall inside such a run.
enum : int32_t {
  idSearchOk = 100, idSearchCancel = 101, idResultScroll = 200, idResultUp = 201,
  idResultDown = 202, idResultRows = 203, idSearchField = 204, idCountry = 205, idRegion = 206,
  idPopulation = 207, idStopoverText = 208, idLongitude = 209, idLatitude = 210, idFirstLine = 211,
  idCaseSensitive = 300, idWholeName = 301, idAltNames = 302, idKindFilter = 303, idFirstCopy = 304,
  idAltScroll = 310, idAltUp = 311, idAltDown = 312, idAltRows = 309, idSearch = 313,
  idSearchTitle = 1000, idCountryLabel = 1003, idRegionLabel = 1004, idPopulationLabel = 1005,
  idLongitudeLabel = 1007, idLatitudeLabel = 1008, idColumnLabels = 1010, idAltLabel = 1013,
  idLinesLabel = 1014, idSearchCoordinatesLabel = 1015
};

constexpr int32_t rowHeight = 19, listWidth = 670;
// 662 * 30 / 100 is cut to 198; the third column takes what is left, 670 - 396 - 8 = 266.
constexpr int32_t columnWidth = (listWidth - 8) * 30 / 100;   // 198
// Light texts on the skin's dark field colour; the selected row's light band takes dark text.
constexpr uint32_t rowText = 0xE0E0E0, selectedRowText = 0x202020, fieldText = 0xE8E8E8;
// Indexed by the chosen entry of the population box, so the steps must keep the order and number
// of its six items.
constexpr uint32_t populationSteps[6] = {0, 50000, 100000, 250000, 500000, 1000000};

struct OpenPlaceSearch {
  ControlList* list = nullptr;
  int32_t x = 0, y = 0;
  int32_t flags = 0;
};
// The drawing functions take the dialog's corner and controls from here, because the scroll bars
// call them without arguments.
OpenPlaceSearch openPlaceSearch;
PlaceSelection placeSelection;

// Packs the three bytes with the first one highest: 0x10, 0x20, 0x30 become 0x102030.
uint32_t fieldColourValue() {
  return uint32_t(listFillColour[0]) << 16 | uint32_t(listFillColour[1]) << 8 | listFillColour[2];
}

// The k-th (1-based) comma-separated alternative name of a place.
std::u16string alternativeNameOf(const PlaceNode* place, int32_t k) {
  const char16_t* p = place ? place->alternativeNames : nullptr;
  if (!p) return std::u16string();
  // For "Roma,Rom,Rome" k = 2 gives "Rom"; k = 4 meets the end of the text after the third name
  // and gives an empty string.
  for (int32_t n = 1; *p; ++n) {
    const char16_t* end = p;
    while (*end && *end != u',') ++end;
    if (n == k) return std::u16string(p, end);
    if (!*end) break;
    p = end + 1;
  }
  return std::u16string();
}

// Copies a text into a fixed buffer, cut to its capacity and always terminated.
void copyText(char16_t* destination, int32_t capacity, const char16_t* source) {
  // With a capacity of 5, "Berlin" becomes "Berl" and the terminator; a null source gives an empty
  // text.
  int32_t n = 0;
  if (source)
    for (; n < capacity - 1 && source[n]; ++n) destination[n] = source[n];
  destination[n] = 0;
}

// The formatters write up to 64 units; the coordinate fields hold 30.
void setLongitudeText(double longitude) {
  char16_t text[64];
  formatLongitude(text, longitude);
  copyText(longitudeText, coordinateTextCapacity, text);
}
void setLatitudeText(double latitude) {
  char16_t text[64];
  formatLatitude(text, latitude);
  copyText(latitudeText, coordinateTextCapacity, text);
}

// Changes the colour of the shared captionFont and leaves it changed, so the list functions save
// it before their rows and put it back after.
void drawListText(const char16_t* text, int32_t x, int32_t y, int32_t width, bool selected) {
  setFontColour(captionFont, selected ? selectedRowText : rowText);
  drawWrappedText(text, captionFont, x, y, width, 20, 1);
}

void redrawField(int32_t id) {
  // An id without a control in the list is passed over, so callers need not know which controls
  // this opening has.
  const int32_t index = findControl(openPlaceSearch.list, id);
  if (index >= 0) drawControl(mainWindow, openPlaceSearch.list->items, index);
}

void redrawTextFields() {
  redrawField(idLongitude);
  redrawField(idLatitude);
  for (int32_t i = 0; i < 5; ++i) redrawField(idFirstLine + i);
}

// Row 0 the place's name, then its alternative names as they stand.
void fillAltNameRows(const PlaceNode* place) {
  altNameRowCount = 0;
  copyText(altNameRows[0], altNameRowLength, place->name);
  // With the own name in row 0, the k-th alternative name lands in row k. An empty name between
  // two commas takes a row too.
  altNameRowCount = 1;
  const char16_t* p = place->alternativeNames;
  // A name that reaches a row's length ends the filling; so does the last row (a place with
  // more names than rows keeps the first ones).
  while (p && *p && altNameRowCount < altNameRowCapacity) {
    const char16_t* end = p;
    while (*end && *end != u',') ++end;
    if (end - p >= altNameRowLength) break;
    std::copy(p, end, altNameRows[altNameRowCount]);
    altNameRows[altNameRowCount][end - p] = 0;
    ++altNameRowCount;
    if (!*end) break;
    p = end + 1;
  }
}

// Selects the row under (x, y) of a list whose rows start at rowTop; as documented the row
// origin of the result list lies 6 pixels above its drawn rows.
void selectRowAt(int32_t scrollId, int32_t left, int32_t width, int32_t rowTop, int32_t x,
                 int32_t y) {
  const int32_t dx = x - openPlaceSearch.x, dy = y - openPlaceSearch.y;
  // Clicks outside the eleven rows, 209 pixels in height, change nothing.
  if (dx < left || dx >= left + width || dy < rowTop || dy >= rowTop + 11 * rowHeight) return;
  const int32_t row = (dy - rowTop) / rowHeight;
  const int32_t total = scrollTotalOf(openPlaceSearch.list, scrollId);
  // Row 5 is the selected one, so a click moves the position by the distance from it: at position
  // 10 a click on row 7 selects entry 12.
  int32_t next = scrollPositionOf(openPlaceSearch.list, scrollId) + row - 5;
  // The total counts ten more than the entries. With 20 entries it is 30, and a click below the
  // last one is held at 30 - 11 = 19.
  if (next < 0) next = 0;
  else if (next + 10 >= total) next = total - 11;
  // An empty list has a total of 10, which would give -1 above; the position stays at 0.
  setScrollPosition(openPlaceSearch.list, scrollId, std::max(next, 0));
}

// Moves the selection by one entry and stops at both ends; the caller redraws the list.
void stepList(int32_t scrollId, int32_t delta) {
  const int32_t position = scrollPositionOf(openPlaceSearch.list, scrollId);
  const int32_t total = scrollTotalOf(openPlaceSearch.list, scrollId);
  if (delta < 0 && position > 0) setScrollPosition(openPlaceSearch.list, scrollId, position - 1);
  // With 20 entries the total is 30: from position 18 the step is allowed, as 29 < 30, and from 19
  // it is not.
  if (delta > 0 && position + 1 + 10 < total)
    setScrollPosition(openPlaceSearch.list, scrollId, position + 1);
}

// Paints panels and boxes first, then captions and button pictures on top of them. It covers
// whatever the lists showed, so the controls and the results must be drawn again afterwards.
void drawPlaceSearchFrame() {
  const int32_t x = openPlaceSearch.x, y = openPlaceSearch.y;
  const uint8_t* panel = panelColour();
  drawDialogPanel(x, y, placeSearchDialogWidth, placeSearchDialogHeight);
  drawInnerPanel(x + 10, y + 41, 708, 62);
  drawInnerPanel(x + 519, y + 604, 199, 32);
  drawGroupBox(x + 10, y + 107, 708, 241, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 10, y + 352, 370, 248, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 385, y + 352, 334, 164, panel[0], panel[1], panel[2]);
  drawGroupBox(x + 385, y + 520, 334, 80, panel[0], panel[1], panel[2]);
  drawListBox(x + 14, y + 132, 670, 212);
  drawListBox(x + 14, y + 377, 332, 217);
  ControlList* list = openPlaceSearch.list;
  drawCaption(mainWindow, list, idSearchTitle, textOf(txt::SearchPlace), titleFont);
  drawCaption(mainWindow, list, idPopulationLabel, textOf(txt::Population), captionFont);
  drawCaption(mainWindow, list, idCountryLabel, textOf(txt::Country_860), captionFont);
  drawCaption(mainWindow, list, idRegionLabel, textOf(txt::Region_861), captionFont);
  // The three column headings have consecutive text numbers in the same order as their label ids.
  for (int32_t i = 0; i < 3; ++i)
    drawCaption(mainWindow, list, idColumnLabels + i, textOf(864 + i), captionFont);
  drawCaption(mainWindow, list, idAltLabel, textOf(txt::AlternativePlaceNames), captionFont);
  drawCaption(mainWindow, list, idSearchCoordinatesLabel, textOf(txt::GPSCoordinates_874),
              captionFont);
  drawCaption(mainWindow, list, idLongitudeLabel, textOf(txt::Longitude_867), captionFont);
  drawCaption(mainWindow, list, idLatitudeLabel, textOf(txt::Latitude_868), captionFont);
  drawCaption(mainWindow, list, idLinesLabel,
              textOf((openPlaceSearch.flags & StopoverPoint) ? txt::CreateTextAtStopoverPoint : txt::PlaceName), captionFont);
  for (int32_t id : {idSearchOk, idSearchCancel, idSearch, idCaseSensitive, idWholeName, idAltNames,
                     idKindFilter, idResultUp, idResultDown, idAltUp, idAltDown})
    drawControlImage(mainWindow, list, id);
  // These controls are drawn only for a stopover point, to match placeSearchDialog, which hides
  // the copy buttons and does not create the switch otherwise.
  if (openPlaceSearch.flags & StopoverPoint) {
    for (int32_t i = 0; i < 5; ++i) drawControlImage(mainWindow, list, idFirstCopy + i);
    drawControlImage(mainWindow, list, idStopoverText);
  }
}

// The combo images of the region list, built from choiceListBuffer.
void setUpRegionCombo(bool reset) {
  // This comes first because it sets both the choiceListBuffer and the regionChoiceCount used
  // below.
  buildRegionChoiceList();
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  const int32_t value = reset ? 0 : regionFilter;
  if (reset) {
    // On a reset the box already exists: its old images are freed before it is set up again under
    // the same id, at entry 0.
    freeControlImages(openPlaceSearch.list, idRegion);
    resetCombo(openPlaceSearch.list, openPlaceSearch.x + 490, openPlaceSearch.y + 74, 222, 24, Fade,
               idRegion, 0, regionChoiceCount, 1, nullptr, nullptr, nullptr, nullptr, pieces, 9,
               nullptr);
  } else {
    addCombo(openPlaceSearch.list, openPlaceSearch.x + 490, openPlaceSearch.y + 74, 222, 24, Fade,
             idRegion, value, regionChoiceCount, 1, nullptr, nullptr, nullptr, nullptr, pieces, 9,
             nullptr);
  }
  buildComboImages(openPlaceSearch.list, idRegion, choiceListBuffer, regionChoiceCount);
  showControl(openPlaceSearch.list, idRegion, 1);
}

// The order matters: the frame paints over everything, then the controls and last the result rows
// come back.
void drawWholeDialog() {
  drawPlaceSearchFrame();
  drawControls(openPlaceSearch.list);
  drawResultList();
}

}  // namespace

void runPlaceSearch() {
  searchPlaces();
  // The search can run without an open dialog; only then is there no list to update.
  if (!openPlaceSearch.list) return;
  // The ten extra entries let the last result reach the middle row: 20 results give a total of 30,
  // and with 11 visible rows the highest position is 19.
  setScrollRange(openPlaceSearch.list, idResultScroll, 11, 0, placeSearchResultCount + 10);
  drawResultList();
}

void drawPlaceSearchProgress(int filledWidth) {
  if (!openPlaceSearch.list || !mainWindow) return;
  constexpr int32_t barWidth = 248, barHeight = 3;
  const int32_t x = openPlaceSearch.x + 135, y = openPlaceSearch.y + 70;
  // A width outside the bar is limited, so neither part is drawn beyond its 248 pixels.
  const int32_t filled = std::clamp(filledWidth, 0, barWidth);
  // A filled column is the top three pixels of the skin's thumb piece; the rest is the field.
  for (int32_t row = 0; row < barHeight; ++row) {
    const uint8_t* c = mainThumbMiddle + row * 3;
    if (filled > 0) fillRect(mainWindow, x, y + row, filled, 1, c[0], c[1], c[2]);
  }
  const uint8_t* f = listFillColour;
  if (filled < barWidth)
    fillRect(mainWindow, x + filled, y, barWidth - filled, barHeight, f[0], f[1], f[2]);
  invalidateWindowRect(mainWindow, x, y, barWidth, barHeight);
  // Flushed at once, so the bar is visible before the caller goes on working.
  flushWindow(mainWindow);
}

void placeSearchDialogOrigin(int32_t areaWidth, int32_t areaHeight, int32_t& x, int32_t& y) {
  x = std::max(dialogX(areaWidth, placeSearchDialogWidth), 0);
  y = std::max(dialogY(areaHeight, placeSearchDialogHeight), 0);
  x = std::min(x, areaWidth - placeSearchDialogWidth);
  y = std::min(y, areaHeight - placeSearchDialogHeight);
}

void buildCountryChoiceList() {
  // The items are separated by '|'. Item 0 stands for no restriction, so the n-th country of the
  // tree becomes item n, which is the number countryFilter holds.
  std::u16string items = textOf(txt::AllContinentsCountriesList);
  int32_t count = 1;
  const UiLanguage language = effectiveLanguage();
  // Two codes in the tree mark groups, continents and countries, rather than a single country, and
  // get a wording instead of a name from the table.
  for (CountryNode* c = placeTree; c; c = c->next, ++count) {
    // The German wordings are the documented ones; the others are the program's own texts in
    // the language in use.
    if (c->code == continentCountryCode) {
      items += language == UiLanguage::German ? u" Kontinente"
                                              : programText(ProgramText::PlaceContinents);
    } else if (c->code == countryCountryCode) {
      // German picked by the user and German found by the automatic setting have different
      // wordings, so activeLanguage is tested as well as the effective language.
      if (activeLanguage == int32_t(UiLanguage::German)) items += u" Länder";
      else if (activeLanguage == int32_t(UiLanguage::Automatic) && language == UiLanguage::German)
        items += u" Länder / Staaten";
      else items += programText(ProgramText::PlaceCountries);
    } else {
      const char16_t* name = countryNameOf(c->code);
      // A code without a name still gives an empty item, so that the later items keep their tree
      // positions.
      items += name ? name : u"";
    }
    items += u'|';
    if (items.size() >= size_t(choiceListBufferSize) - 256) break;
  }
  copyText(choiceListBuffer, choiceListBufferSize, items.c_str());
  countryChoiceCount = count;
}

void buildRegionChoiceList() {
  CountryNode* country = placeTree;
  // Filter 1 is the first country and filter 3 is two steps on. Filter 0 also stops at the first,
  // which is why the next test asks for it separately.
  for (int32_t n = 1; country && n < countryFilter; ++n) country = country->next;
  if (countryFilter == 0 || !country) {
    // Without a single country there are no regions to offer; the box still needs one entry, so it
    // shows dashes.
    copyText(choiceListBuffer, choiceListBufferSize, u"---|");
    regionChoiceCount = 1;
    return;
  }
  std::u16string items = textOf(txt::AllRegionsList);
  int32_t count = 1;
  for (RegionNode* r = country->firstRegion; r; r = r->next, ++count) {
    const char16_t* name = regionNameOf(r->code);
    items += name ? name : u"";
    items += u'|';
    if (items.size() >= size_t(choiceListBufferSize) - 256) break;
  }
  copyText(choiceListBuffer, choiceListBufferSize, items.c_str());
  regionChoiceCount = count;
}

void drawResultList() {
  // Every call empties the coordinates and all five text lines, and then the selected row fills in
  // the coordinates and the first line. Texts typed into the lines are therefore lost on each
  // redraw of the list.
  longitudeText[0] = latitudeText[0] = 0;
  for (auto& line : placeTextLines) line[0] = 0;
  if (!openPlaceSearch.list || !mainWindow) return;
  const int32_t x = openPlaceSearch.x, y = openPlaceSearch.y;
  const uint32_t savedColour = captionFont.colour;
  if (placesLoaded > 0) {
    const uint8_t* f = listFillColour;
    // Eleven rows of 19 pixels less 3 make 206, the height of the clickable area of this list.
    const int32_t h = 11 * rowHeight - 3;
    const int32_t third = listWidth - 2 * columnWidth - 8;
    // Stops at 0, since a field colour below 8 would otherwise wrap round to a bright value.
    auto darker = [](uint8_t v) { return uint8_t(v > 8 ? v - 8 : 0); };
    fillRect(mainWindow, x + 18, y + 135, columnWidth, h, f[0], f[1], f[2]);
    // The middle column is a shade darker, so the three columns can be told apart without lines.
    fillRect(mainWindow, x + 18 + columnWidth, y + 135, columnWidth + 8, h, darker(f[0]),
             darker(f[1]), darker(f[2]));
    fillRect(mainWindow, x + 18 + 2 * columnWidth + 8, y + 135, third, h, f[0], f[1], f[2]);
    invalidateWindowRect(mainWindow, x + 18, y + 135, listWidth, h);
    const int32_t position = scrollPositionOf(openPlaceSearch.list, idResultScroll);
    // Without a chosen place the alternative names of the place chosen before go with the
    // results: the list below is emptied and drawn empty.
    if (placeSearchResultCount == 0 || position >= placeSearchResultCount) {
      altNameRowCount = 0;
      setScrollRange(openPlaceSearch.list, idAltScroll, 11, 0, 10);
      drawAltNameList();
    }
    for (int32_t j = 0; j <= 10; ++j) {
      // At position 0 the first five rows would be entries -5 to -1 and stay blank, and entry 0
      // appears in the middle row.
      const int32_t i = position - 5 + j;
      if (i < 0) continue;
      if (i >= placeSearchResultCount) break;
      const PlaceSearchResult result = placeSearchResults[size_t(i)];
      const PlaceNode* place = result.place;
      if (!place) continue;
      // An altIndex of 1 or more picks that alternative name of the place as the row's text;
      // otherwise the result's own name is shown.
      std::u16string text = result.altIndex >= 1 ? alternativeNameOf(place, result.altIndex)
                                                 : std::u16string(result.name ? result.name : u"");
      const int32_t rowY = y + 140 + rowHeight * j;
      const bool middle = j == 5;
      // The selected row's band goes down before its picture and texts. It starts 5 pixels above
      // the text and keeps the column shading in its own greys.
      if (middle) {
        fillRect(mainWindow, x + 18, rowY - 5, columnWidth, rowHeight, 154, 151, 152);
        fillRect(mainWindow, x + 18 + columnWidth, rowY - 5, columnWidth + 8, rowHeight, 146, 143,
                 144);
        fillRect(mainWindow, x + 18 + 2 * columnWidth + 8, rowY - 5, third, rowHeight, 154, 151,
                 152);
        setLongitudeText(place->longitude);
        setLatitudeText(place->latitude);
        // The first line takes the text shown in the row, which can be an alternative name, while
        // row 0 of the list below has the place's own name.
        copyText(placeTextLines[0], placeTextLineCapacity, text.c_str());
        fillAltNameRows(place);
        // The same ten extra entries as in the result list, so that the last name can be selected
        // too.
        setScrollRange(openPlaceSearch.list, idAltScroll, 11, 0, altNameRowCount + 10);
      }
      // Only these two kinds have a picture; for the others the space left of the name stays
      // blank.
      if (place->kind == 1002 || place->kind == 1004)
        blitImage(mainWindow, placeSearchPictures[place->kind == 1002 ? 0 : 1], x + 18, rowY, 8,
                  8, BlitRgbaBlend, nullptr);
      drawListText(text.c_str(), x + 28, rowY, 178, middle);
      // This changes the font colour in between, which does no harm because drawListText sets it
      // for each text.
      if (middle) drawAltNameList();
      // A place may lack a region, a region its country, and either code a name; each gap is drawn
      // as an empty text.
      const RegionNode* region = place->region;
      const char16_t* regionName = region ? regionNameOf(region->code) : nullptr;
      const char16_t* countryName =
          region && region->country ? countryNameOf(region->country->code) : nullptr;
      drawListText(regionName ? regionName : u"", x + 28 + columnWidth, rowY, 178, middle);
      drawListText(countryName ? countryName : u"", x + 28 + 2 * columnWidth, rowY, 246, middle);
    }
  }
  setFontColour(captionFont, savedColour);
  // The fields show buffers changed above, so they are redrawn even when no row was selected and
  // the buffers are now empty.
  redrawTextFields();
}

void drawAltNameList() {
  if (placesLoaded == 0 || !openPlaceSearch.list || !mainWindow) return;
  const int32_t x = openPlaceSearch.x, y = openPlaceSearch.y;
  fillRect(mainWindow, x + 18, y + 381, 320, 209, listFillColour[0], listFillColour[1],
           listFillColour[2]);
  invalidateWindowRect(mainWindow, x + 18, y + 381, 320, 209);
  const uint32_t savedColour = captionFont.colour;
  const int32_t position = scrollPositionOf(openPlaceSearch.list, idAltScroll);
  for (int32_t k = 0; k <= 10; ++k) {
    const int32_t i = position - 5 + k;
    if (i < 0) continue;
    if (i >= altNameRowCount) break;
    // The band is drawn only when there is a name at the position, so an empty list has none.
    if (k == 5) fillRect(mainWindow, x + 18, y + 381 + rowHeight * 5, 320, rowHeight, 154, 151, 152);
    drawListText(altNameRows[i], x + 28, y + 386 + rowHeight * k, 300, k == 5);
  }
  setFontColour(captionFont, savedColour);
}

void copyAltNameToLine(int32_t line) {
  // Without results there is no selected place, so the names left in the rows must not be copied.
  if (line < 0 || line > 4 || altNameRowCount <= 0 || placeSearchResultCount <= 0 ||
      !openPlaceSearch.list)
    return;
  // The scroll position is the row number of the selected name, as it is for the results.
  const int32_t row = scrollPositionOf(openPlaceSearch.list, idAltScroll);
  if (row < 0 || row >= altNameRowCount) return;
  copyText(placeTextLines[line], placeTextLineCapacity, altNameRows[row]);
  redrawField(idFirstLine + line);
}

PlaceSelection* placeSearchDialog(int32_t flags, int32_t areaWidth, int32_t areaHeight,
                                  int32_t* createText) {
  pushOverlay();
  // Clears what the last opening left; with the list null the drawing functions return early until
  // the new controls exist.
  openPlaceSearch = OpenPlaceSearch();
  openPlaceSearch.flags = flags;
  placeSearchDialogOrigin(areaWidth, areaHeight, openPlaceSearch.x, openPlaceSearch.y);
  const int32_t x = openPlaceSearch.x, y = openPlaceSearch.y;
  // The country list has to stay in choiceListBuffer until the country box is built further down,
  // so nothing in between may write to that buffer.
  buildCountryChoiceList();
  // The result array holds every place, so that no search allocates while the user types.
  placeSearchResults.allocate(size_t(std::max(placeNodeCount, 0)));
  placeSearchResultCount = 0;
  // Each opening starts with an empty search text, while the country, region and population
  // choices and the switches are kept.
  searchText[0] = 0;

  ControlList* list = mainWindow ? newControlList(60) : nullptr;
  const int32_t savedModal = modalDialogOpen;
  // On failure the overlay is popped and the result array released again. The caller still gets
  // the switch value, but no selection.
  if (!list) {
    showButtonInitError();
    popDialogOverlay(0);
    if (createText) *createText = createStopoverText;
    placeSearchResults.release();
    return nullptr;
  }
  openPlaceSearch.list = list;
  placeSearchControls = list;

  const uint8_t* fieldPieces[8];
  box8.clockwise(fieldPieces);
  const uint8_t* comboPieces[8];
  comboFrame.clockwise(comboPieces);
  const uint32_t fieldColour = fieldColourValue();
  // The four search switches are created without pictures; buildSearchToggleImages supplies them
  // below.
  uint8_t* none[6] = {};
  uint8_t* thumb[6] = {scrollThumbTop,      scrollThumbMiddle,      scrollThumbBottom,
                       scrollThumbTopAlpha, scrollThumbMiddleAlpha, scrollThumbBottomAlpha};

  addLabel(list, x + 20, y + 5, 262, 26, TextLeft, idSearchTitle);
  addButton(list, x + 525, y + 608, 93, 24, Fade, idSearchOk, nullptr, nullptr, nullptr, nullptr);
  addButton(list, x + 619, y + 608, 93, 24, Fade, idSearchCancel, nullptr, nullptr, nullptr,
            nullptr);
  // The field edits searchText in place, so there is nothing to copy before a search.
  addTextField(list, x + 143, y + 51, 212, 16, TextLeft, idSearchField, searchText,
               searchTextCapacity, &captionFont, fieldText, fieldColour, fieldPieces, 8);
  for (int32_t i = 0; i < 5; ++i)
    addButton(list, x + 390, y + 377 + 28 * i, 28, 24, Fade, idFirstCopy + i, nullptr, nullptr,
              nullptr, nullptr);
  for (int32_t i = 0; i < 5; ++i)
    addTextField(list, x + 427, y + 383 + 28 * i, 285, 16, TextLeft, idFirstLine + i,
                 placeTextLines[i], placeTextLineCapacity, &captionFont, fieldText, fieldColour,
                 fieldPieces, 8);
  addToggle(list, x + 18, y + 46, 28, 24, Fade, idCaseSensitive, searchCaseSensitive, none, nullptr);
  addToggle(list, x + 46, y + 46, 28, 24, Fade, idWholeName, searchWholeName, none, nullptr);
  addToggle(list, x + 74, y + 46, 28, 24, Fade, idAltNames, searchAltNames, none, nullptr);
  addToggle(list, x + 102, y + 46, 28, 24, Fade, idKindFilter, searchKindFilter, none, nullptr);
  addButton(list, x + 356, y + 46, 28, 24, Fade, idSearch, nullptr, nullptr, nullptr, nullptr);
  // The bar gets drawAltNameList as its callback, so moving the thumb redraws the names.
  addScrollBar(list, x + 356, y + 400, 10, 171, 0, idAltScroll, 0, 10, 11, 12, 1, thumb,
               drawAltNameList);
  addButton(list, x + 348, y + 377, 28, 18, Fade, idAltUp, arrowUp[0], arrowUp[1], arrowUp[2],
            nullptr);
  addButton(list, x + 348, y + 576, 28, 18, Fade, idAltDown, arrowDown[0], arrowDown[1],
            arrowDown[2], nullptr);
  addArea(list, x + 18, y + 381, 330, 209, 0, idAltRows);
  addLabel(list, x + 404, y + 47, 80, 26, TextRight, idPopulationLabel);
  addLabel(list, x + 48, y + 75, 80, 26, TextRight, idCountryLabel);
  addLabel(list, x + 404, y + 75, 80, 26, TextRight, idRegionLabel);
  for (int32_t i = 0; i < 3; ++i)
    addLabel(list, x + 22 + 200 * i, y + 107, 150, 26, TextLeft, idColumnLabels + i);
  // The heading of the alternative names runs to the right over its empty row: its rectangle
  // reaches the list's arrow column, so the whole text is drawn and erased in every language.
  addLabel(list, x + 18, y + 352, 320, 26, TextLeft, idAltLabel);
  addLabel(list, x + 393, y + 520, 80, 26, TextLeft, idSearchCoordinatesLabel);
  // The choice is limited to the six entries, because it also serves as the index into
  // populationSteps.
  addCombo(list, x + 490, y + 46, 222, 24, Fade, idPopulation, std::clamp(populationChoice, 0, 5),
           6, 1, nullptr, nullptr, nullptr, nullptr, comboPieces, 9, nullptr);
  addScrollBar(list, x + 694, y + 154, 10, 168, 0, idResultScroll, 0, 10, 11, 12, 1, thumb,
               drawResultList);
  addButton(list, x + 686, y + 131, 28, 18, Fade, idResultUp, arrowUp[0], arrowUp[1], arrowUp[2],
            nullptr);
  addButton(list, x + 686, y + 327, 28, 18, Fade, idResultDown, arrowDown[0], arrowDown[1],
            arrowDown[2], nullptr);
  addArea(list, x + 18, y + 135, listWidth, 206, 0, idResultRows);
  addTextField(list, x + 500, y + 551, 212, 16, TextLeft, idLongitude, longitudeText,
               coordinateTextCapacity, &captionFont, fieldText, fieldColour, fieldPieces, 8);
  addTextField(list, x + 500, y + 579, 212, 16, TextLeft, idLatitude, latitudeText,
               coordinateTextCapacity, &captionFont, fieldText, fieldColour, fieldPieces, 8);
  addLabel(list, x + 404, y + 546, 80, 26, TextRight, idLongitudeLabel);
  addLabel(list, x + 404, y + 574, 80, 26, TextRight, idLatitudeLabel);
  if (flags & StopoverPoint) {
    uint8_t* switches[6];
    for (int32_t k = 0; k < 6; ++k) switches[k] = checkSwitch[k];
    addToggle(list, x + 390, y + 353, 23, 20, Fade, idStopoverText, createStopoverText, switches,
              nullptr);
  }
  // The heading of the text lines runs to the right over its group box's empty title row, as
  // the alternative names' heading does: the switch's longer text fits in every language.
  addLabel(list, x + ((flags & StopoverPoint) ? 419 : 393), y + 352, 290, 26, TextLeft,
           idLinesLabel);

  // The country list sorted, item 0 first; its table maps sorted positions to tree positions.
  int32_t* countryTable = sortChoiceList(countryChoiceCount, 1);
  addCombo(list, x + 134, y + 74, 250, 24, Fade, idCountry, countryFilter, countryChoiceCount, 1,
           nullptr, nullptr, nullptr, nullptr, comboPieces, 9, countryTable);
  buildComboImages(list, idCountry, choiceListBuffer, countryChoiceCount);
  buildComboImages(list, idPopulation, textOf(txt::AllFrom50000List), 6);
  // The region box comes after the country box because building its list overwrites
  // choiceListBuffer.
  setUpRegionCombo(false);

  buildCaptionButtonImages(list, idSearchOk, textOf(txt::Ok_64));
  buildCaptionButtonImages(list, idSearchCancel, textOf(txt::Cancel_65));
  const uint8_t* searchPictures[4][3];
  // The order must follow the four ids from idCaseSensitive on, since the loop adds t to that id.
  const int32_t iconOf[4] = {12, 11, 13, 6};   // case, whole name, alternative names, kind
  for (int32_t t = 0; t < 4; ++t) {
    for (int32_t k = 0; k < 3; ++k) searchPictures[t][k] = icons28[iconOf[t]][k];
    buildSearchToggleImages(idCaseSensitive + t, searchPictures[t]);
  }
  const uint8_t* findPicture[3] = {icons28[15][0], icons28[15][1], icons28[15][2]};
  buildIconButtonImages(list, idSearch, findPicture, 0);
  const uint8_t* copyPicture[3] = {icons28[14][0], icons28[14][1], icons28[14][2]};
  for (int32_t i = 0; i < 5; ++i) buildIconButtonImages(list, idFirstCopy + i, copyPicture, 8);

  // Shows every control except the labels. The copy buttons are hidden further down, so this loop
  // has to run before that.
  for (int32_t i = 0; i < list->count; ++i)
    if (list->items[i].kind != Label) list->items[i].shown = 1;
  // Without a stopover point or text lines all five lines are locked, even if FirstLineOnly is
  // set; otherwise that flag locks lines two to five.
  if (!(flags & (StopoverPoint | TextLines))) {
    for (int32_t i = 0; i < 5; ++i) {
      setControlDisabled(list, idFirstCopy + i, 1);
      setControlDisabled(list, idFirstLine + i, 1);
    }
  } else if (flags & FirstLineOnly) {
    for (int32_t i = 1; i < 5; ++i) {
      setControlDisabled(list, idFirstCopy + i, 1);
      setControlDisabled(list, idFirstLine + i, 1);
    }
  }
  // The copy buttons belong to the stopover texts only.
  if (!(flags & StopoverPoint))
    for (int32_t i = 0; i < 5; ++i) showControl(list, idFirstCopy + i, 0);

  drawPlaceSearchFrame();
  modalDialogOpen = 1;
  drawControls(list);
  // This fills the list for the first time; it runs after the frame and the controls are drawn, so
  // that the results appear on top.
  runPlaceSearch();
  hidePreviewWindow();
  flushWindow(mainWindow);
  mainWindow->pendingFocus = 0;
  notifyDialogShown(DialogKind::PlaceSearch, list);

  // -2 keeps the loop running, -1 means nothing was chosen, and a value from 0 up is an index into
  // the results.
  int32_t chosen = -2;
  DialogLoop loop;
  loop.wait.flushOnTimer = false;
  DialogEvents events;
  events.comboChosen = [&](const Control& c) {
    if (c.id == idCountry) {
      // The country box is sorted, so its choice is read through selectedValueOf, which yields the
      // tree position; the unsorted boxes use controlValueOf.
      countryFilter = std::max(selectedValueOf(list, idCountry), 0);
      // The old region number counts within the old country, so it goes back to 0 before the
      // region list is rebuilt.
      regionFilter = 0;
      setUpRegionCombo(true);
      // The window is redrawn and flushed before the search, so the new choice is visible while
      // the search runs.
      drawWholeDialog();
      flushWindow(mainWindow);
      runPlaceSearch();
    } else if (c.id == idRegion) {
      regionFilter = std::max(controlValueOf(list, idRegion), 0);
      drawWholeDialog();
      flushWindow(mainWindow);
      runPlaceSearch();
    } else if (c.id == idPopulation) {
      populationChoice = std::clamp(controlValueOf(list, idPopulation), 0, 5);
      // Entry 2, for example, sets the threshold to 100000.
      populationThreshold = populationSteps[populationChoice];
      runPlaceSearch();
    }
    flushWindow(mainWindow);
  };
  events.released = [&](const Control& c, const GuiEvent& event) {
    switch (c.id) {
      case idSearchOk:
        // The scroll position is the index of the selected result. With no results it is still 0
        // here, and the range test after the loop turns that into no selection.
        chosen = placesLoaded > 0 ? scrollPositionOf(list, idResultScroll) : -1;
        break;
      case idSearchCancel: chosen = -1; break;
      case idResultUp: stepList(idResultScroll, -1); drawResultList(); break;
      case idResultDown: stepList(idResultScroll, 1); drawResultList(); break;
      case idAltUp: stepList(idAltScroll, -1); drawAltNameList(); break;
      case idAltDown: stepList(idAltScroll, 1); drawAltNameList(); break;
      case idSearch: runPlaceSearch(); break;
      case idStopoverText: createStopoverText = controlValueOf(list, idStopoverText); break;
      // The switches only store their value; it takes effect with the next search.
      case idCaseSensitive: searchCaseSensitive = controlValueOf(list, idCaseSensitive); break;
      case idWholeName: searchWholeName = controlValueOf(list, idWholeName); break;
      case idAltNames: searchAltNames = controlValueOf(list, idAltNames); break;
      case idKindFilter: searchKindFilter = controlValueOf(list, idKindFilter); break;
      case idResultRows:
        selectRowAt(idResultScroll, 18, listWidth, 129, event.x, event.y);
        drawResultList();
        break;
      case idAltRows:
        selectRowAt(idAltScroll, 18, 340, 381, event.x, event.y);
        drawAltNameList();
        break;
      case idSearchField: runPlaceSearch(); break;
      case idLongitude:
        // The typed text is parsed and written back, so the field shows the value as the program
        // understood it.
        setLongitudeText(parseLongitude(longitudeText));
        redrawField(idLongitude);
        break;
      case idLatitude:
        setLatitudeText(parseLatitude(latitudeText));
        redrawField(idLatitude);
        break;
      default:
        if (c.id >= idFirstCopy && c.id < idFirstCopy + 5) copyAltNameToLine(c.id - idFirstCopy);
        break;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, chosen, loop, events);

  // The images are freed by control id, so this must happen while the list still exists.
  for (int32_t id : {idSearchOk, idSearchCancel, idSearch}) freeButtonImages(list, id);
  for (int32_t id = idCaseSensitive; id <= idKindFilter; ++id) freeToggleImages(list, id);
  for (int32_t id : {idCountry, idRegion, idPopulation}) freeControlImages(list, id);
  for (int32_t i = 0; i < 5; ++i) freeButtonImages(list, idFirstCopy + i);
  freeControlList(list);
  placeSearchControls = nullptr;
  // From here on the drawing functions find no list and do not touch the freed controls.
  openPlaceSearch.list = nullptr;
  showPreviewWindow();
  modalDialogOpen = savedModal;
  mainWindow->fullRepaint = 1;
  popDialogOverlay(0);
  if (createText) *createText = createStopoverText;

  PlaceSelection* selection = nullptr;
  // The range test covers Cancel's -1 as well as Ok on an empty list.
  PlaceNode* place =
      chosen >= 0 && chosen < placeSearchResultCount ? placeSearchResults[size_t(chosen)].place : nullptr;
  if (place) {
    placeSelection.previous = place->previous;
    placeSelection.next = place->next;
    placeSelection.region = place->region;
    // The coordinates come from the text fields rather than the place, so the user's corrections
    // count; they are parsed again and narrowed to float.
    placeSelection.latitude = float(parseLatitude(latitudeText));
    placeSelection.longitude = float(parseLongitude(longitudeText));
    placeSelection.population = place->population;
    placeSelection.kind = place->kind;
    // The name and line1 share one buffer, so an edited first line becomes the place's name.
    placeSelection.name = placeTextLines[0];
    placeSelection.alternativeNames = place->alternativeNames;
    placeSelection.line1 = placeTextLines[0];
    placeSelection.line2 = placeTextLines[1];
    placeSelection.line3 = placeTextLines[2];
    placeSelection.line4 = placeTextLines[3];
    placeSelection.line5 = placeTextLines[4];
    // The selection is a single shared object whose texts point to the dialog's buffers. The
    // caller must use or copy it before the next opening, and must not free it.
    selection = &placeSelection;
  }
  // The array is released only after the chosen entry has been read; the selection keeps pointers
  // taken from the place itself, not into the array.
  placeSearchResults.release();
  placeSearchResultCount = 0;
  forgetLastPlaceSearch();
  return selection;
}
