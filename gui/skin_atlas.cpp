// The atlas table of the skin sheet and the piece buffers it fills.
//
// The table is laid out once, in a fixed order, by the rules below; the sheet generator draws
// its artwork at exactly these places, so the two cannot disagree. Pieces whose place the
// toolkit relies on have it written out; the icon triplets fill fixed columns of the sheet.
#include "gui/skin_atlas.h"

#include <array>
#include <vector>

ButtonBody buttonNormal, buttonHover, buttonPressed;
ButtonAlphaBody buttonAlpha;
ButtonBody tabNormal, tabHover, tabActive;
ButtonBody listCellNormal, listCellHover, listCellSelected;
EdgeBody pageTabNormal, pageTabHover, pageTabActive;
uint8_t iconWellNormal[37 * 32 * 4], iconWellPressed[37 * 32 * 4], iconWellHover[37 * 32 * 4];
uint8_t comboArrowNormal[28 * 32 * 4], comboArrowMiddle[28 * 32 * 4], comboArrowHover[28 * 32 * 4];
uint8_t iconBase36[4][36 * 33 * 4], toolbarBase[4][36 * 33 * 4], iconOverlay36[3][36 * 33 * 4];
uint8_t iconBase28[4][28 * 32 * 4], iconOverlay28[3][28 * 32 * 4];
uint8_t wideOptionNormal[73 * 26 * 3], wideOptionHover[73 * 26 * 3], wideOptionActive[73 * 26 * 3];
uint8_t swatchFrameNormal[37 * 28 * 4], swatchFrameHover[37 * 28 * 4],
    swatchFramePressed[37 * 28 * 4], swatchGloss[37 * 28 * 4];
FrameSet<24, 4> frame24;
FrameSet<36, 4> frame36;
FrameSet<8, 3> box8;
FrameSet<14, 3> box14;
FrameSet<9, 4> comboFrame;
uint8_t listFillColour[3];
uint8_t scrollThumbTop[10 * 12 * 3], scrollThumbMiddle[10 * 3], scrollThumbBottom[10 * 12 * 3];
uint8_t scrollThumbTopAlpha[10 * 12], scrollThumbMiddleAlpha[10], scrollThumbBottomAlpha[10 * 12];
uint8_t mainThumbStart[12 * 10 * 3], mainThumbMiddle[10 * 3], mainThumbEnd[12 * 10 * 3];
uint8_t mainThumbStartAlpha[12 * 10], mainThumbMiddleAlpha[10], mainThumbEndAlpha[12 * 10];
uint8_t arrowUp[3][28 * 18 * 3], arrowDown[3][28 * 18 * 3];
uint8_t stepLower[3][18 * 28 * 3], stepRaise[3][18 * 28 * 3];
uint8_t trackLeftEnd[9 * 4], trackRightEnd[9 * 4];
uint8_t panelColours[2 * 4];
uint8_t captionColours[2 * 3];
uint8_t themeColour[3];
uint8_t knobStrip[80 * 192 * 3], knobPressedStrip[80 * 192 * 3], knobAlpha[80 * 192];
uint8_t checkSwitch[6][23 * 20 * 3];
uint8_t pictureToggleStorage[6][26 * 26 * 3];
uint8_t toolIcons36[69][3][36 * 33 * 4];
uint8_t icons28[69][3][28 * 32 * 4];
uint8_t smallIcons[5][3][28 * 24 * 4];
uint8_t transportButtons[10][3][28 * 32 * 3];
uint8_t messageIcons[3][68 * 73 * 3];
CapSet<16, 32, 4> colourRequesterBody;
uint8_t colourWheel[141 * 141 * 3];
uint8_t fontRequesterMask[18 * 18];
uint8_t lineShapes[215 * 864 * 4];
uint8_t cameraStripPicture[42 * 42 * 4];
uint8_t cameraPointPictures[2][162 * 110 * 4];
uint8_t objectPagePictures[2][116 * 105 * 4];
uint8_t sidePanelPicture[102 * 77 * 4];
uint8_t thumbnailCellPictures[2][96 * 71 * 4];
uint8_t overviewMarker[17 * 17 * 4];
uint8_t progressRamp[10 * 3];
uint8_t inMarkPicture[6 * 8 * 4], outMarkPicture[6 * 8 * 4];
uint8_t bottomBarPicture[269 * 38 * 3];
uint8_t placeSearchPictures[2][8 * 8 * 4];
uint8_t overviewMapBackground[333 * 166 * 3];

namespace {

// Pieces the sheet holds for completeness but no operation draws.
uint8_t unusedWide[3][120 * 28 * 3];
uint8_t unusedLarge[2][82 * 65 * 4];
uint8_t unusedSmallRgb[2][27 * 32 * 3];
FrameSet<8, 3> spareBox8;
uint8_t spareBox8Centre[3];
FrameSet<24, 4> spareFrame24;
FrameSet<14, 3> spareBox14;
CapSet<12, 24, 3> spareNarrowBodies[3];
CapSet<12, 24, 1> spareNarrowAlpha;
CapSet<16, 32, 3> spareWideBodies[3];
uint8_t unusedTiny[10][4 * 4 * 4];
uint8_t colourPlaceholder[1];

struct Builder {
  std::vector<SkinAtlasEntry> rows;
  void add(uint8_t* piece, int32_t x, int32_t y, int32_t w, int32_t h, SkinPieceKind kind) {
    rows.push_back({piece, x, y, w, h, kind});
  }
  template <int C, int H, int B>
  void caps(CapSet<C, H, B>& set, int32_t x, int32_t y, SkinPieceKind kind) {
    // Left cap, a one-pixel gap, the middle column, a gap, the right cap.
    add(set.left, x, y, C, H, kind);
    add(set.middle, x + C + 1, y, 1, H, kind);
    add(set.right, x + C + 3, y, C, H, kind);
  }
  template <int C, int B>
  void frame(FrameSet<C, B>& f, int32_t x, int32_t y, SkinPieceKind kind) {
    // Cut from one framed picture: corners, and the middle row and column between gaps.
    const int32_t far = x + C + 3, low = y + C + 3;
    add(f.topLeft, x, y, C, C, kind);
    add(f.top, x + C + 1, y, 1, C, kind);
    add(f.topRight, far, y, C, C, kind);
    add(f.right, far, y + C + 1, C, 1, kind);
    add(f.bottomRight, far, low, C, C, kind);
    add(f.bottom, x + C + 1, low, 1, C, kind);
    add(f.bottomLeft, x, low, C, C, kind);
    add(f.left, x, y + C + 1, C, 1, kind);
  }
};

// Column origins of the icon triplets: each entry is a column x and its rows' y values.
struct TripletColumn {
  int32_t x, firstY, step, count;
};

// The places of every piece in the skin sheet, in the order the sheet was laid out: icons and
// their triplets, the message icons, track ends and panel colours, swatch frames, boxes, knobs,
// thumbs, step buttons and the tabs. The skin generator draws at these places and the toolkit
// cuts them out again, so both read this one table.
std::vector<SkinAtlasEntry> layOut() {
  Builder b;
  const SkinPieceKind rgb = SkinRgb, rgba = SkinRgba, alpha = SkinAlpha;
  b.add(scrollThumbBottom, 365, 163, 10, 12, rgb);
  b.add(cameraStripPicture, 386, 248, 42, 42, rgba);
  for (int k = 0; k < 4; ++k) b.add(iconBase36[k], 1 + 37 * k, 1, 36, 33, rgba);
  for (int k = 0; k < 4; ++k) b.add(toolbarBase[k], 724, 636 + 34 * k, 36, 33, rgba);
  for (int k = 0; k < 3; ++k) b.add(iconOverlay36[k], 1 + 37 * k, 35, 36, 33, rgba);

  // 69 triplets of 36 x 33 icons: the left column from (1, 69), then three columns below
  // the knob and arrow pieces.
  {
    const TripletColumn columns[] = {{1, 69, 34, 28}, {112, 430, 34, 16}, {223, 430, 34, 16},
                                     {334, 517, 34, 9}};
    int n = 0;
    for (const TripletColumn& c : columns)
      for (int r = 0; r < c.count && n < 69; ++r, ++n)
        for (int k = 0; k < 3; ++k)
          b.add(toolIcons36[n][k], c.x + 37 * k, c.firstY + c.step * r, 36, 33, rgba);
  }
  for (int t = 0; t < 5; ++t)
    for (int k = 0; k < 3; ++k) b.add(smallIcons[t][k], 550 + 29 * k, 801 + 25 * t, 28, 24, rgba);
  b.add(messageIcons[0], 491, 1, 68, 73, rgb);
  b.add(messageIcons[1], 600, 1, 68, 73, rgb);
  b.add(messageIcons[2], 669, 1, 68, 73, rgb);
  b.add(trackLeftEnd, 192, 19, 9, 1, rgba);
  b.add(panelColours, 192, 23, 2, 1, rgba);
  b.add(trackRightEnd, 192, 21, 9, 1, rgba);
  for (int k = 0; k < 3; ++k) b.add(unusedWide[k], 192, 67 + 29 * k, 120, 28, rgb);
  b.add(swatchFrameNormal, 112, 35, 37, 28, rgba);
  b.add(swatchFrameHover, 328, 34, 37, 28, rgba);
  b.add(swatchFramePressed, 290, 34, 37, 28, rgba);
  b.add(swatchGloss, 150, 35, 37, 28, rgba);

  // 69 triplets of 28 x 32 icons in the free columns around the fixed pieces.
  {
    const TripletColumn columns[] = {{550, 603, 33, 6}, {550, 926, 33, 2}, {637, 532, 33, 14},
                                     {761, 532, 33, 14}, {463, 137, 33, 7}, {463, 517, 33, 7},
                                     {921, 34, 33, 10}, {737, 1, 33, 4}, {840, 1, 33, 1},
                                     {927, 1, 33, 1}, {560, 75, 33, 2}, {647, 75, 33, 2}};
    int n = 0;
    for (const TripletColumn& c : columns)
      for (int r = 0; r < c.count && n < 69; ++r, ++n)
        for (int k = 0; k < 3; ++k)
          b.add(icons28[n][k], c.x + 29 * k, c.firstY + c.step * r, 28, 32, rgba);
  }
  b.add(iconBase28[0], 402, 34, 28, 32, rgba);
  b.add(iconBase28[1], 431, 34, 28, 32, rgba);
  b.add(iconBase28[2], 460, 34, 28, 32, rgba);
  b.add(iconBase28[3], 458, 1, 28, 32, rgba);
  for (int k = 0; k < 3; ++k) b.add(iconOverlay28[k], 463 + 29 * k, 75, 28, 32, rgba);
  b.add(comboArrowNormal, 463, 768, 28, 32, rgba);
  b.add(comboArrowMiddle, 492, 768, 28, 32, rgba);
  b.add(comboArrowHover, 521, 768, 28, 32, rgba);
  b.add(iconWellNormal, 800, 143, 37, 32, rgba);
  b.add(iconWellPressed, 800, 176, 37, 32, rgba);
  b.add(iconWellHover, 800, 209, 37, 32, rgba);
  b.add(checkSwitch[0], 386, 312, 23, 20, rgb);
  b.add(checkSwitch[1], 410, 312, 23, 20, rgb);
  b.add(checkSwitch[2], 434, 291, 23, 20, rgb);
  b.add(checkSwitch[3], 386, 291, 23, 20, rgb);
  b.add(checkSwitch[4], 410, 291, 23, 20, rgb);
  b.add(checkSwitch[5], 434, 312, 23, 20, rgb);
  b.add(sidePanelPicture, 800, 259, 102, 77, rgba);
  b.add(thumbnailCellPictures[0], 848, 744, 96, 71, rgba);
  b.add(thumbnailCellPictures[1], 848, 816, 96, 71, rgba);
  b.add(overviewMarker, 189, 49, 17, 17, rgba);
  b.add(progressRamp, 333, 148, 1, 10, rgb);
  b.frame(frame36, 387, 67, rgba);
  b.frame(frame24, 387, 143, rgba);
  b.frame(spareFrame24, 390, 195, rgba);
  b.add(unusedLarge[0], 303, 248, 82, 65, rgba);
  b.add(unusedLarge[1], 303, 313, 82, 65, rgba);
  b.add(cameraPointPictures[0], 637, 143, 162, 110, rgba);
  b.add(cameraPointPictures[1], 637, 254, 162, 110, rgba);
  b.add(objectPagePictures[0], 848, 532, 116, 105, rgba);
  b.add(objectPagePictures[1], 848, 638, 116, 105, rgba);
  b.add(colourPlaceholder, 192, 10, 1, 1, SkinThemeColour);
  b.add(colourPlaceholder, 199, 10, 4, 1, SkinBackgroundGradient);
  b.add(bottomBarPicture, 112, 985, 269, 38, rgb);
  b.add(placeSearchPictures[0], 429, 256, 8, 8, rgba);
  b.add(placeSearchPictures[1], 438, 256, 8, 8, rgba);
  b.add(overviewMapBackground, 637, 365, 333, 166, rgb);
  b.add(inMarkPicture, 333, 170, 6, 8, rgba);
  b.add(outMarkPicture, 333, 179, 6, 8, rgba);
  b.add(unusedSmallRgb[0], 303, 378, 27, 32, rgb);
  b.add(unusedSmallRgb[1], 331, 378, 27, 32, rgb);
  // box8 is cut from a picture whose side pieces sit right of and below the left corners.
  b.add(box8.topLeft, 313, 148, 8, 8, rgb);
  b.add(box8.top, 322, 148, 1, 8, rgb);
  b.add(box8.topRight, 324, 148, 8, 8, rgb);
  b.add(box8.right, 324, 157, 8, 1, rgb);
  b.add(box8.bottomRight, 324, 159, 8, 8, rgb);
  b.add(box8.bottom, 322, 159, 1, 8, rgb);
  b.add(box8.bottomLeft, 313, 159, 8, 8, rgb);
  b.add(box8.left, 313, 157, 8, 1, rgb);
  b.add(listFillColour, 322, 157, 1, 1, rgb);
  b.frame(spareBox8, 318, 197, rgb);
  b.add(spareBox8Centre, 327, 206, 1, 1, rgb);
  b.caps(tabNormal, 724, 537, rgb);
  b.caps(tabHover, 724, 570, rgb);
  b.caps(tabActive, 724, 603, rgb);
  b.caps(buttonNormal, 206, 1, rgb);
  b.caps(buttonPressed, 242, 1, rgb);
  b.caps(buttonHover, 278, 1, rgb);
  b.caps(buttonAlpha, 314, 1, alpha);
  b.caps(listCellNormal, 386, 1, rgb);
  b.caps(listCellHover, 422, 1, rgb);
  b.caps(listCellSelected, 350, 1, rgb);
  // Two further cap-and-middle sets, kept in the sheet but not drawn: the first piece at
  // (311, 197), the rest in the free block at the lower right.
  b.add(spareNarrowBodies[0].left, 311, 197, 12, 24, rgb);
  {
    int32_t x = 848, y = 888;
    auto next = [&](uint8_t* piece, int32_t w, int32_t h, SkinPieceKind kind) {
      if (x + w > 1018) {
        x = 848;
        y += 33;
      }
      b.add(piece, x, y, w, h, kind);
      x += w + 1;
    };
    next(spareNarrowBodies[0].middle, 1, 24, rgb);
    next(spareNarrowBodies[0].right, 12, 24, rgb);
    for (int k = 1; k < 3; ++k) {
      next(spareNarrowBodies[k].left, 12, 24, rgb);
      next(spareNarrowBodies[k].middle, 1, 24, rgb);
      next(spareNarrowBodies[k].right, 12, 24, rgb);
    }
    next(spareNarrowAlpha.left, 12, 24, alpha);
    next(spareNarrowAlpha.middle, 1, 24, alpha);
    next(spareNarrowAlpha.right, 12, 24, alpha);
    for (auto& set : spareWideBodies) {
      next(set.left, 16, 32, rgb);
      next(set.middle, 1, 32, rgb);
      next(set.right, 16, 32, rgb);
    }
    // The storage of the picture toggles overlaps frame36's lower corners on purpose: its
    // sheet pixels are never shown.
    for (int k = 0; k < 6; ++k) b.add(pictureToggleStorage[k], 387 + 27 * k, 110, 26, 26, rgb);
    b.add(knobStrip, 112, 156, 80, 192, rgb);
    b.add(knobPressedStrip, 840, 34, 80, 192, rgb);
    b.add(knobAlpha, 193, 156, 80, 192, alpha);
    b.add(box14.topLeft, 274, 154, 14, 14, rgb);
    b.add(box14.top, 286, 154, 1, 14, rgb);
    b.add(box14.topRight, 288, 154, 14, 14, rgb);
    b.add(box14.right, 288, 224, 14, 1, rgb);
    b.add(box14.bottomRight, 288, 226, 14, 14, rgb);
    b.add(box14.bottom, 286, 226, 1, 14, rgb);
    b.add(box14.bottomLeft, 274, 226, 14, 14, rgb);
    b.add(box14.left, 274, 224, 14, 1, rgb);
    b.add(spareBox14.topLeft, 303, 219, 14, 14, rgb);
    next(spareBox14.top, 1, 14, rgb);
    next(spareBox14.topRight, 14, 14, rgb);
    next(spareBox14.right, 14, 1, rgb);
    next(spareBox14.bottomRight, 14, 14, rgb);
    next(spareBox14.bottom, 1, 14, rgb);
    next(spareBox14.bottomLeft, 14, 14, rgb);
    next(spareBox14.left, 14, 1, rgb);
  }
  b.caps(colourRequesterBody, 366, 34, rgba);
  b.frame(comboFrame, 341, 175, rgba);
  for (int t = 0; t < 10; ++t)
    for (int k = 0; k < 3; ++k) {
      int i = t * 3 + k;
      b.add(transportButtons[t][k], 380 + 29 * (i % 8), 384 + 33 * (i / 8), 28, 32, rgb);
    }
  b.add(colourWheel, 1018, 866, 141, 141, rgb);
  b.add(scrollThumbTop, 365, 148, 10, 12, rgb);
  b.add(scrollThumbMiddle, 365, 161, 10, 1, rgb);
  b.add(scrollThumbTopAlpha, 376, 148, 10, 12, alpha);
  b.add(scrollThumbMiddleAlpha, 376, 161, 10, 1, alpha);
  b.add(scrollThumbBottomAlpha, 376, 163, 10, 12, alpha);
  for (int k = 0; k < 2; ++k) b.add(unusedTiny[k], 581, 1 + 5 * k, 4, 4, rgba);
  b.add(mainThumbStart, 337, 148, 12, 10, rgb);
  b.add(mainThumbMiddle, 350, 148, 1, 10, rgb);
  b.add(mainThumbEnd, 352, 148, 12, 10, rgb);
  b.add(mainThumbStartAlpha, 337, 159, 12, 10, alpha);
  b.add(mainThumbMiddleAlpha, 350, 159, 1, 10, alpha);
  b.add(mainThumbEndAlpha, 352, 159, 12, 10, alpha);
  b.add(captionColours, 199, 12, 2, 1, rgb);
  for (int k = 2; k < 8; ++k) b.add(unusedTiny[k], 581, 1 + 5 * k, 4, 4, rgba);
  // The page tabs are the first, second and last column of the wide option pieces below
  // their top two rows.
  EdgeBody* pageTabs[3] = {&pageTabNormal, &pageTabHover, &pageTabActive};
  for (int k = 0; k < 3; ++k) {
    int32_t y = 69 + 27 * k;
    b.add(pageTabs[k]->left, 313, y, 1, 24, rgb);
    b.add(pageTabs[k]->middle, 314, y, 1, 24, rgb);
    b.add(pageTabs[k]->right, 385, y, 1, 24, rgb);
  }
  b.add(wideOptionNormal, 313, 67, 73, 26, rgb);
  b.add(wideOptionHover, 313, 94, 73, 26, rgb);
  b.add(wideOptionActive, 313, 121, 73, 26, rgb);
  for (int k = 8; k < 10; ++k) b.add(unusedTiny[k], 581, 1 + 5 * k, 4, 4, rgba);
  b.add(arrowDown[0], 274, 279, 28, 18, rgb);
  b.add(arrowDown[1], 274, 241, 28, 18, rgb);
  b.add(arrowDown[2], 274, 260, 28, 18, rgb);
  for (int k = 0; k < 3; ++k) {
    b.add(stepLower[k], 112 + 19 * k, 98, 18, 28, rgb);
    b.add(stepRaise[k], 112 + 19 * k, 127, 18, 28, rgb);
  }
  b.add(arrowUp[0], 274, 336, 28, 18, rgb);
  b.add(arrowUp[1], 274, 298, 28, 18, rgb);
  b.add(arrowUp[2], 274, 317, 28, 18, rgb);
  b.add(fontRequesterMask, 283, 407, 18, 18, alpha);
  b.add(lineShapes, 1018, 1, 215, 864, rgba);
  b.rows.push_back({nullptr, 0, 0, 0, 0, 0});
  return b.rows;
}

const std::vector<SkinAtlasEntry>& atlasRows() {
  static const std::vector<SkinAtlasEntry> rows = layOut();
  return rows;
}

}  // namespace

const SkinAtlasEntry* const skinAtlas = atlasRows().data();

int32_t skinPieceBytes(int32_t kind) {
  switch (kind) {
    case SkinRgb: return 3;
    case SkinRgba: return 4;
    case SkinAlpha: return 1;
    default: return 0;
  }
}
