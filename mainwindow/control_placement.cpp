// The placement of every main-window control that has a fixed place: the top and bottom bars,
// the area below the view, and the side-panel pages on their grid (rows 28 pixels apart from
// y 85 below the panel's origin; captions at x 0, controls at 120, knobs at 138 between their
// step buttons, value labels at 240). Positions only: nothing is shown, hidden or drawn.

#include "mainwindow/mainwindow.h"

namespace {

// Rows count from 0, so row 0 lies at y 85, row 5 at 225 and row 18 at 589. Many literal offsets
// further down are a row plus a few pixels, such as 227 for row 5 plus 2. A change to the 85 or
// the 28 here does not reach them and has to be carried over by hand.
int32_t rowY(int32_t row) { return 85 + 28 * row; }

// At a panel offset.
void at(ControlId id, int32_t x, int32_t y) { moveControl(panelX + x, panelY + y, id); }
// The id comes first in at and atRow but last in moveControl and setControlRect, so an argument
// list cannot be carried from one to the other unchanged.
void atRow(ControlId id, int32_t x, int32_t row) { at(id, x, rowY(row)); }

// A knob row K (D, U) of the panel grid.
void knobRow(ControlId knob, ControlId lower, ControlId raise, int32_t row) {
  // The parameters run knob, lower button, raise button, which is not the order on screen: the
  // lower button sits 18 pixels left of the knob and the raise button 80 pixels right of it. The
  // ids give no hint of the order. Knob 7004 takes 7006 to lower and 7005 to raise, while knob 505
  // takes 506 and 507.
  atRow(knob, 138, row);
  atRow(lower, 120, row);
  atRow(raise, 218, row);
}

void captionRow(std::initializer_list<ControlId> ids, int32_t row) {
  // Every id of the list lands on the same spot. A list of several ids therefore means captions
  // that alternate in one place and would cover each other if shown together. The value and
  // control rows work the same way.
  for (ControlId id : ids) atRow(id, 0, row);
}
void valueRow(std::initializer_list<ControlId> ids, int32_t row) {
  for (ControlId id : ids) atRow(id, 240, row);
}
void controlRow(std::initializer_list<ControlId> ids, int32_t row) {
  for (ControlId id : ids) atRow(id, 120, row);
}

void sectionSelector(ControlId position, ControlId view, ControlId fade, ControlId effects,
                     int32_t row) {
  // Four buttons with a pitch of 79 pixels, 20 + 79 * i, so the last one starts at 257. The pages
  // put the contents of all four sections on the same rows below this selector.
  atRow(position, 20, row);
  atRow(view, 99, row);
  atRow(fade, 178, row);
  atRow(effects, 257, row);
}

// The animation effect section of base B from row R.
void effectSection(ControlId b, int32_t r) {
  // Ids are built from the base: controls are b plus 0 to 46 and their labels b plus 1000 to 1044.
  // Base 3200 thus has controls 3200 to 3246 and labels 4200 to 4244. A new base needs both ranges
  // free; with 3300 the labels end at 4344, just below the text style block that starts at 4350.
  captionRow({b + 1000}, r);
  controlRow({b}, r);
  captionRow({b + 1001, b + 1004, b + 1007, b + 1020, b + 1030, b + 1040}, r + 1);
  controlRow({b + 1, b + 5, b + 9, b + 20, b + 30, b + 40}, r + 1);
  captionRow({b + 1002, b + 1005, b + 1008, b + 1021, b + 1031, b + 1041}, r + 2);
  // Six knobs share this row, one for each caption and value label listed for it. The second
  // triple is numbered differently from the others: its knob b + 8 follows its step buttons b + 6
  // and b + 7.
  knobRow(b + 2, b + 3, b + 4, r + 2);
  knobRow(b + 8, b + 6, b + 7, r + 2);
  knobRow(b + 10, b + 11, b + 12, r + 2);
  knobRow(b + 21, b + 22, b + 23, r + 2);
  knobRow(b + 31, b + 32, b + 33, r + 2);
  knobRow(b + 41, b + 42, b + 43, r + 2);
  valueRow({b + 1003, b + 1006, b + 1009, b + 1022, b + 1032, b + 1042}, r + 2);
  captionRow({b + 1023, b + 1033, b + 1043}, r + 3);
  knobRow(b + 24, b + 25, b + 26, r + 3);
  knobRow(b + 34, b + 35, b + 36, r + 3);
  knobRow(b + 44, b + 45, b + 46, r + 3);
  valueRow({b + 1024, b + 1034, b + 1044}, r + 3);
  // The last row holds a single control, so a section covers the five rows r to r + 4. Whatever a
  // page puts below it has to start at r + 5 or later.
  captionRow({b + 1035}, r + 4);
  controlRow({b + 37}, r + 4);
}

// The font, colour and frame block of a text page from base T and first row R0.
void textStyleBlock(ControlId t, ControlId fontList, int32_t r0) {
  // The block covers seven rows, r0 to r0 + 6. The font list has its own id outside the range of
  // t, which is why it is passed separately.
  atRow(t + 5, 14, r0);
  atRow(t + 6, 42, r0);
  atRow(t + 7, 70, r0);
  atRow(t + 8, 307, r0);
  atRow(fontList, 120, r0);
  atRow(t + 9, 14, r0 + 1);
  atRow(t + 10, 175, r0 + 1);
  atRow(t + 17, 120, r0 + 2);
  atRow(t + 25, 0, r0 + 2);
  knobRow(t + 14, t + 15, t + 16, r0 + 3);
  atRow(t + 23, 0, r0 + 3);
  atRow(t + 24, 240, r0 + 3);
  // Three controls and their captions on rows r0 + 4 to r0 + 6, numbered in step: t + 11 pairs
  // with t + 20, t + 12 with t + 21 and t + 13 with t + 22.
  for (int32_t k = 0; k < 3; ++k) {
    atRow(t + 11 + k, 120, r0 + 4 + k);
    atRow(t + 20 + k, 0, r0 + 4 + k);
  }
  // Five controls in a column at x 24, beside rows r0 + 2 to r0 + 6 and 4 pixels lower than each
  // row. With r0 = 0 they lie at y 145, 173, 201, 229 and 257.
  for (int32_t k = 0; k < 5; ++k) at(t + k, 24, rowY(r0 + 2) + 4 + 28 * k);
}

void placeTopBar() {
  // Both groups are centred from their full width: nine slots of 110 pixels make 990, four make
  // 440. At a layoutWidth of 1280 the wide group starts at 145 and the narrow one at 420. Adding a
  // button means changing the width here as well as the offsets below. Below a width of 990 the
  // wide start turns negative, for example -95 at 800.
  const int32_t expert = (layoutWidth - 990) / 2, easy = (layoutWidth - 440) / 2;
  const bool easyMode = easyAssistMode != 0;
  moveControl(topBarX + (easyMode ? easy : expert), topBarY, 407);
  moveControl(topBarX + (easyMode ? easy : expert) + 110, topBarY, 408);
  // Buttons 410 to 415 use the wide group's start in both modes, and 409 below uses the narrow
  // one. Only 407, 408 and 416 belong to both groups and change place with the mode.
  for (int32_t i = 0; i < 6; ++i) moveControl(topBarX + expert + 220 + 110 * i, topBarY, 410 + i);
  moveControl(topBarX + easy + 220, topBarY, 409);
  moveControl(topBarX + (easyMode ? easy + 330 : expert + 880), topBarY, 416);
  // When the expert mode is not available, 417 is left where it was rather than moved.
  if (expertModeAvailable()) moveControl(topBarX + layoutWidth - 120, topBarY, 417);
}

void placeBottomBar() {
  // Each pair is a control id and its distance from the left end of the bar. The three controls
  // after the loop are measured from the right end instead, so they follow the width of the
  // layout.
  const int32_t fixed[][2] = {{450, 20},  {451, 56},  {452, 92},  {453, 128},
                              {458, 182}, {460, 236}, {464, 290}};
  for (const auto& f : fixed) moveControl(bottomBarX + f[1], bottomBarY, f[0]);
  moveControl(bottomBarX + layoutWidth - 211, bottomBarY, 461);
  moveControl(bottomBarX + layoutWidth - 122, bottomBarY, 462);
  moveControl(bottomBarX + layoutWidth - 50, bottomBarY, 457);
}

void placeBelowView() {
  const int32_t r = belowViewX + belowViewWidth;
  moveControl(belowViewX + 10, belowViewY + 72, 151);
  moveControl(belowViewX + 212, belowViewY + 72, 152);
  // Control 400 stretches with the area: it starts 12 pixels in and ends 83 pixels before the
  // right edge, which leaves 14 pixels before 1400 begins at r - 69. Changing one of the two
  // widths or offsets means checking that gap.
  setControlRect(belowViewX + 12, belowViewY - 2, belowViewWidth - 95, 8, 400);
  setControlRect(r - 69, belowViewY - 4, 50, 16, 1400);
  setControlRect(r - 336, belowViewY + 49, 330, 165, 880);
}

void placePanelHead() {
  // This one takes a pixel offset, y 95, while 398 on the next line takes a row, row 2, which is y
  // 141.
  at(399, 14, 95);
  atRow(398, 14, 2);
  // Page selectors.
  at(420, 14, 20); at(419, 50, 20); at(421, 104, 20);
  at(422, 14, 20); at(423, 50, 20); at(424, 86, 20); at(425, 152, 20);
  at(426, 14, 20); at(427, 50, 20); at(428, 104, 20);
  at(442, 14, 20); at(443, 50, 20); at(750, 104, 24);
  // Six selectors with a pitch of 36 pixels, from x 14 for 432 to x 194 for 437. The other
  // selector sets start on the same slots at 14 and 50, so two sets shown at once would overlap.
  for (int32_t id = 432; id <= 437; ++id) at(id, 14 + 36 * (id - 432), 20);
  at(440, 14, 20); at(441, 50, 20);
}

// The Route tab's pages on the panel grid: the waypoint page, the line section page and the
// global line page. They share rows, as only one of them is shown at a time.
void placeRoutePages() {
  // Waypoint page.
  captionRow({7100}, 0);
  atRow(7000, 120, 0);
  atRow(7002, 279, 0);
  atRow(7003, 307, 0);
  captionRow({7101}, 1);
  // Row 1 starts at 113, so this control sits 7 pixels below the top of its row, and 8 pixels to
  // the right of the control column.
  at(7001, 128, 120);
  captionRow({7102}, 2);
  knobRow(7004, 7006, 7005, 2);
  valueRow({7103}, 2);
  controlRow({7010}, 3);
  atRow(7007, 14, 3);
  atRow(7008, 42, 3);
  atRow(7009, 70, 3);
  knobRow(505, 506, 507, 5);
  knobRow(509, 510, 511, 7);
  knobRow(513, 514, 515, 8);
  // Line of the section.
  at(2508, 14, 61);
  // At y 61 this pair lies 24 pixels above row 0, in the strip between the page selectors at y 20
  // and the grid.
  at(2509, 175, 61);
  captionRow({3500}, 0);
  controlRow({2500}, 0);
  captionRow({3507, 3601}, 1);
  controlRow({2603, 2510}, 1);
  // These two lie on row 2, which starts at 141, lowered by 2 pixels. No other control of the line
  // section page is placed on that row.
  at(2604, 20, 143);
  at(2605, 93, 143);
  captionRow({3602, 3603}, 3);
  controlRow({2606, 2607}, 3);
  captionRow({3508, 3604}, 4);
  controlRow({2608}, 4);
  knobRow(2511, 2513, 2512, 4);
  valueRow({3509}, 4);
  captionRow({3605, 1503}, 5);
  controlRow({2609}, 5);
  valueRow({1504}, 5);
  captionRow({3607}, 6);
  knobRow(2611, 2613, 2612, 6);
  valueRow({3608}, 6);
  captionRow({3609, 1991}, 7);
  knobRow(2614, 2616, 2615, 7);
  valueRow({3610, 1992}, 7);
  // Row 8 gets a caption and a value but no control of this page, so it only displays something.
  captionRow({1994}, 8);
  valueRow({1995}, 8);
  captionRow({3504}, 9);
  controlRow({2504}, 9);
  captionRow({3505}, 10);
  knobRow(2505, 2506, 2507, 10);
  valueRow({3506}, 10);
  captionRow({3502}, 11);
  controlRow({2502}, 11);
  captionRow({3503}, 12);
  controlRow({2503}, 12);
  // Line global.
  const ControlId captions[] = {1369, 1350, 1368, 1357};
  const ControlId controls[] = {374, 363, 373, 366};
  // Caption and control are paired by their index, which is also the row. An entry has to be added
  // to or moved in both arrays alike, and the loop's 4 must match their length.
  for (int32_t i = 0; i < 4; ++i) {
    atRow(captions[i], 0, i);
    atRow(controls[i], 120, i);
  }
  captionRow({1358}, 4);
  knobRow(367, 368, 369, 4);
  valueRow({1359}, 4);
  captionRow({1351}, 6);
  controlRow({364}, 6);
  captionRow({1356}, 7);
  controlRow({365}, 7);
}

void placeStopoverObjectPage() {
  controlRow({520}, 0);
  // The literal offsets of this page put its captions and values 2 pixels below the top of a row:
  // 87 is row 0, 227 row 5, 283 row 7, 367 row 10 and 451 row 13.
  at(1520, 0, 87);
  controlRow({521}, 2);
  controlRow({518}, 5);
  at(1521, 0, 227);
  controlRow({549}, 6);
  at(1541, 0, 255);
  knobRow(522, 523, 524, 7);
  at(1522, 0, 283);
  at(1523, 240, 283);
  sectionSelector(545, 546, 547, 519, 9);
  captionRow({1800}, 10);
  controlRow({548, 800}, 10);
  knobRow(526, 527, 528, 10);
  at(1526, 0, 367); at(1540, 0, 367); at(1527, 240, 367);
  captionRow({1801}, 11);
  knobRow(529, 530, 531, 11);
  knobRow(536, 537, 538, 11);
  knobRow(801, 802, 803, 11);
  valueRow({1802}, 11);
  at(1529, 0, 395); at(1534, 0, 395); at(1530, 240, 395); at(1535, 240, 395);
  captionRow({1803}, 12);
  controlRow({804}, 12);
  knobRow(532, 533, 534, 12);
  knobRow(539, 540, 541, 12);
  at(1531, 0, 423); at(1536, 0, 423); at(1532, 240, 423); at(1537, 240, 423);
  captionRow({1804}, 13);
  knobRow(542, 543, 544, 13);
  knobRow(805, 806, 807, 13);
  valueRow({1805}, 13);
  at(1538, 0, 451); at(1539, 240, 451);
  captionRow({1806}, 14);
  knobRow(808, 809, 810, 14);
  valueRow({1807}, 14);
  // The effect section starts on row 10 like the other three sections, directly below the selector
  // on row 9, and reaches row 14.
  effectSection(3200, 10);
}

void placeHeadObjectPage() {
  controlRow({615}, 0);
  at(1610, 0, 87);
  controlRow({616}, 2);
  controlRow({638}, 3);
  controlRow({645}, 4);
  controlRow({648}, 5);
  at(1631, 0, 227);
  knobRow(649, 650, 651, 6);
  at(1632, 0, 255); at(1633, 240, 255);
  controlRow({647}, 7);
  at(1630, 0, 283);
  controlRow({644}, 8);
  at(1628, 0, 311);
  knobRow(617, 618, 619, 9);
  at(1612, 0, 339); at(1613, 240, 339);
  // The selector stands two rows lower than on the stopover object page, so the section contents
  // start on row 12, and so does the effect section at the end. These row numbers have to move
  // together.
  sectionSelector(639, 640, 641, 588, 11);
  captionRow({1614, 1627, 1850}, 12);
  controlRow({643, 850}, 12);
  knobRow(620, 621, 622, 12);
  at(1615, 240, 423);
  captionRow({1616, 1620, 1851}, 13);
  knobRow(623, 624, 625, 13);
  knobRow(629, 630, 631, 13);
  knobRow(851, 852, 853, 13);
  valueRow({1852}, 13);
  at(1617, 240, 451); at(1621, 240, 451);
  captionRow({1618, 1622, 1853}, 14);
  controlRow({854}, 14);
  knobRow(626, 627, 628, 14);
  knobRow(632, 633, 634, 14);
  at(1619, 240, 479); at(1623, 240, 479);
  captionRow({1624, 1854}, 15);
  knobRow(635, 636, 637, 15);
  knobRow(855, 856, 857, 15);
  valueRow({1855}, 15);
  at(1625, 240, 507);
  effectSection(3400, 12);
}

void placeStopoverTextPage() {
  at(550, 14, 62);
  // Starting at row 0, the style block ends on row 6. Row 7 stays free, the selector takes row 8
  // and the sections start on row 9.
  textStyleBlock(4350, 551, 0);
  sectionSelector(583, 584, 585, 587, 8);
  captionRow({1562, 1574, 1554}, 9);
  controlRow({586, 554}, 9);
  knobRow(565, 566, 567, 9);
  valueRow({1568}, 9);
  captionRow({1563, 1565, 1555}, 10);
  knobRow(568, 569, 570, 10);
  knobRow(574, 575, 576, 10);
  knobRow(555, 556, 557, 10);
  valueRow({1569, 1571, 1556}, 10);
  captionRow({1564, 1566, 1559}, 11);
  controlRow({558}, 11);
  knobRow(571, 572, 573, 11);
  knobRow(577, 578, 579, 11);
  valueRow({1570, 1572}, 11);
  captionRow({1567, 1560}, 12);
  knobRow(580, 581, 582, 12);
  knobRow(559, 560, 561, 12);
  valueRow({1573, 1561}, 12);
  captionRow({1557}, 13);
  knobRow(562, 563, 564, 13);
  valueRow({1558}, 13);
  effectSection(3300, 9);
}

// The free texts page: the text list and its buttons, the style block, the section selector and
// the position, size, turn and fade knobs of the section shown.
void placeFreeTextsPage() {
  captionRow({1950}, 0);
  controlRow({950}, 0);
  controlRow({952}, 1);
  atRow(953, 20, 1);
  atRow(946, 48, 1);
  atRow(954, 76, 1);
  // Here the style block starts below the list and its buttons and fills rows 3 to 9, so the
  // buttons that follow begin on row 11 and the selector on row 13.
  textStyleBlock(4150, 958, 3);
  atRow(956, 20, 11);
  atRow(955, 125, 11);
  atRow(957, 230, 11);
  sectionSelector(980, 981, 982, 3099, 13);
  captionRow({1961, 1947, 1948}, 14);
  controlRow({947, 948}, 14);
  knobRow(961, 962, 963, 14);
  valueRow({1962}, 14);
  captionRow({1963, 1974, 1968}, 15);
  knobRow(964, 965, 966, 15);
  knobRow(983, 984, 985, 15);
  knobRow(971, 972, 973, 15);
  valueRow({1964, 1975, 1971}, 15);
  captionRow({1965, 1976, 1949}, 16);
  controlRow({949}, 16);
  knobRow(967, 968, 969, 16);
  knobRow(986, 987, 988, 16);
  valueRow({1966, 1977}, 16);
  captionRow({1978, 1969}, 17);
  knobRow(989, 990, 991, 17);
  knobRow(974, 975, 976, 17);
  valueRow({1979, 1972}, 17);
  captionRow({1970}, 18);
  knobRow(977, 978, 979, 18);
  valueRow({1973}, 18);
  effectSection(3100, 14);
  // Text styles page.
  captionRow({1715}, 0);
  // This page holds little and starts again at row 0, so it lies over the text list and its
  // buttons.
  controlRow({715}, 0);
  atRow(716, 20, 1);
  atRow(717, 180, 1);
}

// The Camera tab's pages: the camera point page (mode, knobs of the point and their captions and
// values, the camera strip's buttons) and the sun page below it on the same grid.
void placeCameraPages() {
  captionRow({1751, 1986}, 0);
  controlRow({751}, 0);
  knobRow(354, 355, 356, 0);
  valueRow({1987}, 0);
  captionRow({1758, 1988}, 1);
  controlRow({760}, 1);
  knobRow(357, 358, 359, 1);
  valueRow({1989}, 1);
  captionRow({1752}, 2);
  controlRow({752}, 2);
  captionRow({1753, 1981}, 3);
  knobRow(753, 754, 755, 3);
  knobRow(348, 349, 350, 3);
  valueRow({1754, 1982}, 3);
  captionRow({1984}, 4);
  knobRow(351, 352, 353, 4);
  valueRow({1985}, 4);
  // In the easy mode the whole block is skipped, and the controls in it keep the places of the
  // last call that ran it.
  if (easyAssistMode == 0) {
    // Two units are mixed here: p and tY are pixel offsets from the panel origin, while k, s and b
    // are grid rows. The value -1 means that the mode does not use that group, which is then not
    // moved. The sun rows s have no such test, so each case must set s.
    int32_t p = -1, k = -1, tY = -1, s = -1, b = -1;
    bool toggle360 = false;
    switch (projectSettings.cameraMode) {
      case 0: tY = 201; s = 5; b = 8; break;
      case 2: p = 61; k = 0; s = 4; break;
      // The groups follow each other downwards. In mode 3 the button pair is at 145 (row 2 plus
      // 4), the knobs fill rows 3 to 5, the toggles are at 257 (row 6 plus 4), the sun takes rows
      // 7 to 9 and 377 row 10.
      case 3: p = 145; k = 3; tY = 257; s = 7; b = 10; break;
      case 4:
        p = 201; k = 5; tY = 313; s = 9; b = 12;
        atRow(761, 120, 3);
        atRow(1761, 0, 3);
        break;
      case 5: p = 145; k = 3; tY = 258; s = 7; toggle360 = true; break;
      default:
        p = 229; k = 6; tY = 342; s = 10; toggle360 = true;
        // These four were already placed on rows 0 and 1 above and are moved here to rows 3 and 4,
        // so the switch has to run after the common placement. In other modes the common lines
        // alone decide, which brings them back.
        atRow(751, 120, 3);
        atRow(1751, 0, 3);
        atRow(760, 120, 4);
        atRow(1758, 0, 4);
        break;
    }
    if (p >= 0) {
      at(319, 14, p);
      at(320, 175, p);
    }
    if (k >= 0) {
      const ControlId knobs[6][3] = {{321, 323, 322}, {324, 326, 325}, {327, 329, 328},
                                     {330, 332, 331}, {333, 335, 334}, {336, 338, 337}};
      const ControlId captions[6] = {1321, 1323, 1325, 1327, 1329, 1331};
      const ControlId values[6] = {1322, 1324, 1326, 1328, 1330, 1332};
      for (int32_t i = 0; i < 6; ++i) {
        // The remainder puts six knobs on three rows: knobs 0 and 3 share row k, 1 and 4 row k +
        // 1, 2 and 5 row k + 2.
        const int32_t row = k + i % 3;
        knobRow(knobs[i][0], knobs[i][1], knobs[i][2], row);
        atRow(captions[i], 0, row);
        atRow(values[i], 240, row);
      }
    }
    if (tY >= 0) {
      if (toggle360) {
        at(360, 14, tY);
      } else {
        at(361, 14, tY);
        at(362, 175, tY);
      }
    }
    const ControlId sun[3][3] = {{339, 340, 341}, {342, 343, 344}, {345, 346, 347}};
    const ControlId sunCaptions[3] = {1513, 1515, 1517}, sunValues[3] = {1514, 1516, 1518};
    for (int32_t i = 0; i < 3; ++i) {
      knobRow(sun[i][0], sun[i][1], sun[i][2], s + i);
      atRow(sunCaptions[i], 0, s + i);
      atRow(sunValues[i], 240, s + i);
    }
    if (b >= 0) atRow(377, 14, b);
  }
  captionRow({1659}, 0);
  controlRow({659}, 0);
}

// The Optical FX pages: the three size knobs shared by the effects, the light and shadow page
// and the orientation guide page, each control with its caption at x 0 and its value at 240.
void placeOpticalFxPages() {
  const ControlId sizes[3][3] = {{250, 251, 252}, {253, 254, 255}, {256, 257, 258}};
  for (int32_t i = 0; i < 3; ++i) {
    knobRow(sizes[i][0], sizes[i][1], sizes[i][2], i);
    // Captions and values alternate in number: captions 1250, 1252, 1254 and values 1251, 1253,
    // 1255.
    atRow(1250 + 2 * i, 0, i);
    atRow(1251 + 2 * i, 240, i);
  }
  atRow(661, 120, 0); atRow(662, 120, 1); atRow(663, 120, 3); atRow(667, 120, 5); atRow(672, 120, 8);
  knobRow(669, 670, 671, 6);
  knobRow(673, 674, 675, 9);
  knobRow(676, 677, 678, 10);
  knobRow(679, 680, 681, 11);
  const ControlId lightCaptions[9] = {1661, 1662, 1663, 1666, 1668, 1670, 1671, 1673, 1675};
  // These rows must match those given to the light controls just above: rows 0, 1, 3, 5 and 8 hold
  // plain controls, rows 6, 9, 10 and 11 knobs. Only the knob rows get a value label.
  const int32_t lightRows[9] = {0, 1, 3, 5, 6, 8, 9, 10, 11};
  for (int32_t i = 0; i < 9; ++i) atRow(lightCaptions[i], 0, lightRows[i]);
  valueRow({1669}, 6); valueRow({1672}, 9); valueRow({1674}, 10); valueRow({1676}, 11);
  // Orientation guide.
  atRow(682, 120, 0);
  knobRow(683, 685, 684, 1);
  knobRow(686, 688, 687, 2);
  knobRow(689, 691, 690, 3);
  knobRow(692, 694, 693, 4);
  atRow(860, 120, 6);
  atRow(861, 120, 7);
  knobRow(862, 864, 863, 8);
  knobRow(865, 867, 866, 9);
  knobRow(868, 870, 869, 10);
  const ControlId guideCaptions[10] = {1678, 1679, 1681, 1683, 1685, 1860, 1861, 1863, 1866, 1869};
  const int32_t guideRows[10] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
  for (int32_t i = 0; i < 10; ++i) atRow(guideCaptions[i], 0, guideRows[i]);
  const ControlId guideValues[7] = {1680, 1682, 1684, 1686, 1864, 1867, 1870};
  // Values exist only for the knob rows, so rows 0, 6 and 7 of the guide page are absent from this
  // list.
  const int32_t guideValueRows[7] = {1, 2, 3, 4, 8, 9, 10};
  for (int32_t i = 0; i < 7; ++i) atRow(guideValues[i], 240, guideValueRows[i]);
  // Effects, ocean, clouds.
  atRow(668, 120, 0); atRow(695, 120, 1); atRow(2710, 120, 2);
  knobRow(4522, 4524, 4523, 4);
  at(2700, 14, 230);
  knobRow(2701, 2703, 2702, 6);
  knobRow(2704, 2706, 2705, 7);
  atRow(696, 120, 0); atRow(4525, 120, 3); atRow(697, 120, 4);
  knobRow(4516, 4518, 4517, 1);
  knobRow(4519, 4521, 4520, 2);
  at(698, 14, 62);
  atRow(699, 120, 0);
  knobRow(4513, 4515, 4514, 1);
  knobRow(4500, 4502, 4501, 2);
  knobRow(4503, 4505, 4504, 3);
  knobRow(4506, 4508, 4507, 4);
  knobRow(4509, 4512, 4510, 5);
  // From here the labels of three pages are placed row by row, not page by page. A row has one
  // value label for each of its knobs: row 4 has three captions but two values, as 697 is not a
  // knob.
  captionRow({1667, 1688, 1690}, 0);
  captionRow({1687, 7510, 7508}, 1);
  valueRow({7511, 7509}, 1);
  captionRow({3719, 7512, 7500}, 2);
  valueRow({7513, 7501}, 2);
  captionRow({7516, 7502}, 3);
  valueRow({7503}, 3);
  captionRow({1689, 7514, 7504}, 4);
  valueRow({7515, 7505}, 4);
  captionRow({7506}, 5);
  valueRow({7507}, 5);
  captionRow({3715}, 6);
  valueRow({3716}, 6);
  captionRow({3717}, 7);
  valueRow({3718}, 7);
}

void placeToolsPages() {
  controlRow({771}, 0);
  captionRow({1771}, 0);
  atRow(770, 20, 2);
  // The arrays give the order on screen, which differs from the order of the ids: 783 to 785 stand
  // between 780 and 781.
  const ControlId controls[6] = {780, 783, 784, 785, 781, 782};
  const ControlId captions[6] = {1780, 1783, 1784, 1785, 1781, 1782};
  for (int32_t i = 0; i < 6; ++i) {
    atRow(controls[i], 120, i);
    atRow(captions[i], 0, i);
  }
  atRow(787, 20, 7);
}

// The Rovi Zidizo panel, which lays out its own groups rather than the common grid, and its
// camera column beside the 3D view, placed from the right edge of the area below the view.
void placeEasyAssistPanel() {
  // The groups keep the 28 pixel pitch inside but start at their own offsets. A heading such as
  // 5100 at 156 comes 33 pixels after the row above it and 23 before its first row at 179.
  at(5011, 14, 39); at(5000, 120, 39); at(5001, 279, 39); at(5002, 307, 39);
  at(6000, 0, 41);
  at(5003, 138, 67); at(5005, 120, 67); at(5004, 218, 67);
  at(6001, 0, 69); at(6002, 240, 69);
  at(5006, 14, 95);
  at(6003, 48, 97);
  at(5007, 14, 123); at(5008, 42, 123); at(5009, 70, 123); at(5010, 120, 123);
  at(5100, 14, 156);
  at(5101, 120, 179);
  at(6100, 0, 181);
  at(5102, 120, 207); at(5103, 229, 207);
  at(6101, 0, 209);
  at(5200, 14, 240);
  at(5201, 120, 263); at(5202, 120, 291); at(5203, 120, 319); at(5204, 120, 347);
  at(6200, 0, 349);
  at(5205, 138, 375); at(5206, 120, 375); at(5207, 218, 375);
  at(6201, 0, 377); at(6202, 240, 377);
  at(5400, 14, 408);
  at(5401, 120, 431); at(5402, 120, 459); at(5403, 120, 487);
  at(5300, 14, 520);
  at(5301, 14, 543); at(5302, 42, 543); at(5303, 70, 543); at(5615, 307, 543);
  at(5304, 128, 550);
  at(5305, 120, 571);
  at(6300, 0, 573);
  at(5306, 120, 599);
  at(6301, 0, 601);
  // The column beside the 3D view.
  const int32_t r = belowViewX + belowViewWidth, t = belowViewY;
  moveControl(r - 333, t + 20, 5450);
  moveControl(r - 172, t + 20, 5451);
  const int32_t rows[4] = {t + 44, t + 72, t + 100, t + 128};
  const ControlId knobs[4][3] = {{5600, 5602, 5601}, {5603, 5605, 5604}, {5612, 5614, 5613},
                                 {5609, 5611, 5610}};
  const ControlId values[4] = {6601, 6603, 6605, 6607};
  for (int32_t i = 0; i < 4; ++i) {
    // The columns count back from the right edge, so they move with it. With r = 1000 the lower
    // button is at 774, the knob at 792, the raise button at 872 and the value at 892.
    moveControl(r - 208, rows[i], knobs[i][0]);
    moveControl(r - 226, rows[i], knobs[i][1]);
    moveControl(r - 128, rows[i], knobs[i][2]);
    moveControl(r - 108, rows[i], values[i]);
  }
  moveControl(r - 346, t + 44, 6600);
  moveControl(r - 346, t + 72, 6602);
  moveControl(r - 346, t + 100, 6604);
  moveControl(belowViewX + 10, t + 72, 5460);
  moveControl(belowViewX + 10, t + 100, 5461);
  // The fourth knob row has these three buttons, 28 pixels apart, where the rows above have a
  // caption.
  moveControl(r - 333, t + 128, 5606);
  moveControl(r - 305, t + 128, 5607);
  moveControl(r - 277, t + 128, 5608);
  moveControl(r - 346, t + 156, 6609);
  moveControl(r - 226, t + 156, 5616);
  moveControl(r - 346, t + 184, 6610);
  moveControl(r - 226, t + 184, 5617);
}

}  // namespace

void layoutControls() {
  // The helpers do not test the control list themselves, so this check has to come before them.
  // All pages are placed, shown or not, from the sizes, origins and modes as they are now; a
  // change to one of these reaches the controls at the next call.
  if (!mainControls) return;
  placeTopBar();
  placeBottomBar();
  placeBelowView();
  placePanelHead();
  placeRoutePages();
  placeStopoverObjectPage();
  placeHeadObjectPage();
  placeStopoverTextPage();
  placeFreeTextsPage();
  placeCameraPages();
  placeOpticalFxPages();
  placeToolsPages();
  placeEasyAssistPanel();
}
