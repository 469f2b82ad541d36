// The skin sheet's atlas: where every piece of the user interface's artwork lies in the sheet
// "tlv2plusbuttons.tga", and the fixed buffers the pieces are cut into at start-up.
#pragma once

#include <cstdint>

constexpr int32_t skinSheetWidth = 1233, skinSheetHeight = 1023;

enum SkinPieceKind : int32_t {
  SkinRgb = 0,                 // 3 bytes: red, green, blue
  SkinRgba = 1,                // 4 bytes: red, green, blue, alpha
  SkinThemeColour = 2,         // one pixel's blue, green, red into themeColour
  SkinBackgroundGradient = 3,  // four pixels into the backgroundGradient corners
  SkinAlpha = 4                // 1 byte: the blue byte of a grey picture
};

struct SkinAtlasEntry {
  uint8_t* piece;   // the buffer that receives the piece; null ends the table
  int32_t x, y, width, height;
  int32_t kind;     // SkinPieceKind
};

constexpr int skinAtlasRowCount = 703;
// The table, in a fixed order, followed by its null end row.
extern const SkinAtlasEntry* const skinAtlas;

// Bytes per pixel of a piece kind (0 for the colour kinds).
int32_t skinPieceBytes(int32_t kind);

// ---- pieces the toolkit composes controls and panels from -------------------------------

// A stretchable body: left cap, one middle column, right cap (each `H` rows high).
template <int CapWidth, int Height, int Bytes>
struct CapSet {
  uint8_t left[CapWidth * Height * Bytes];
  uint8_t middle[Height * Bytes];
  uint8_t right[CapWidth * Height * Bytes];
};

// A frame of eight pieces: corners C x C, top and bottom edges 1 x C, left and right C x 1.
template <int C, int Bytes>
struct FrameSet {
  uint8_t topLeft[C * C * Bytes];
  uint8_t top[C * Bytes];
  uint8_t topRight[C * C * Bytes];
  uint8_t right[C * Bytes];
  uint8_t bottomRight[C * C * Bytes];
  uint8_t bottom[C * Bytes];
  uint8_t bottomLeft[C * C * Bytes];
  uint8_t left[C * Bytes];
  // The pieces clockwise from the top-left corner, as drawBox and drawPanel take them.
  void clockwise(const uint8_t* out[8]) const {
    out[0] = topLeft; out[1] = top; out[2] = topRight; out[3] = right;
    out[4] = bottomRight; out[5] = bottom; out[6] = bottomLeft; out[7] = left;
  }
};

using ButtonBody = CapSet<16, 32, 3>;
using ButtonAlphaBody = CapSet<16, 32, 1>;
using EdgeBody = CapSet<1, 24, 3>;

extern ButtonBody buttonNormal, buttonHover, buttonPressed;
extern ButtonAlphaBody buttonAlpha;
extern ButtonBody tabNormal, tabHover, tabActive;
extern ButtonBody listCellNormal, listCellHover, listCellSelected;
extern EdgeBody pageTabNormal, pageTabHover, pageTabActive;

extern uint8_t iconWellNormal[37 * 32 * 4], iconWellPressed[37 * 32 * 4], iconWellHover[37 * 32 * 4];
extern uint8_t comboArrowNormal[28 * 32 * 4], comboArrowMiddle[28 * 32 * 4], comboArrowHover[28 * 32 * 4];
// Bases by style: index 0 style 1 (first), 1 style 2 (inner), 2 style 4 (last), 3 default.
extern uint8_t iconBase36[4][36 * 33 * 4], toolbarBase[4][36 * 33 * 4], iconOverlay36[3][36 * 33 * 4];
extern uint8_t iconBase28[4][28 * 32 * 4], iconOverlay28[3][28 * 32 * 4];
extern uint8_t wideOptionNormal[73 * 26 * 3], wideOptionHover[73 * 26 * 3], wideOptionActive[73 * 26 * 3];
extern uint8_t swatchFrameNormal[37 * 28 * 4], swatchFrameHover[37 * 28 * 4],
    swatchFramePressed[37 * 28 * 4], swatchGloss[37 * 28 * 4];

extern FrameSet<24, 4> frame24;
extern FrameSet<36, 4> frame36;
extern FrameSet<8, 3> box8;
extern FrameSet<14, 3> box14;
extern FrameSet<9, 4> comboFrame;
extern uint8_t listFillColour[3];

// Scroll-bar thumbs: the side panel's (10 wide) and the main window's (10 high).
extern uint8_t scrollThumbTop[10 * 12 * 3], scrollThumbMiddle[10 * 3], scrollThumbBottom[10 * 12 * 3];
extern uint8_t scrollThumbTopAlpha[10 * 12], scrollThumbMiddleAlpha[10], scrollThumbBottomAlpha[10 * 12];
extern uint8_t mainThumbStart[12 * 10 * 3], mainThumbMiddle[10 * 3], mainThumbEnd[12 * 10 * 3];
extern uint8_t mainThumbStartAlpha[12 * 10], mainThumbMiddleAlpha[10], mainThumbEndAlpha[12 * 10];

// Normal, hover, pressed.
extern uint8_t arrowUp[3][28 * 18 * 3], arrowDown[3][28 * 18 * 3];
// Normal, pressed, hover (their order in the sheet).
extern uint8_t stepLower[3][18 * 28 * 3], stepRaise[3][18 * 28 * 3];

extern uint8_t trackLeftEnd[9 * 4], trackRightEnd[9 * 4];
extern uint8_t panelColours[2 * 4];     // panelColour, panelGradientEnd (RGBA)
extern uint8_t captionColours[2 * 3];   // captionColour, selectedCaptionColour (RGB)
extern uint8_t themeColour[3];          // c0, c1, c2: used as red, green, blue

inline const uint8_t* panelColour() { return panelColours; }
inline const uint8_t* panelGradientEnd() { return panelColours + 4; }
inline const uint8_t* captionColour() { return captionColours; }
inline const uint8_t* selectedCaptionColour() { return captionColours + 3; }

// The rotary knob: eight 80 x 24 frames one under the other.
extern uint8_t knobStrip[80 * 192 * 3], knobPressedStrip[80 * 192 * 3], knobAlpha[80 * 192];

// Check switches: off normal, off hover, off pressed, on normal, on hover, on pressed.
extern uint8_t checkSwitch[6][23 * 20 * 3];
// Image storage of the picture toggles (written at start-up by the main window's set-up).
extern uint8_t pictureToggleStorage[6][26 * 26 * 3];

// Icon triplets (normal, hover, pressed): 69 of 36 x 33 and 69 of 28 x 32, 5 small 28 x 24.
extern uint8_t toolIcons36[69][3][36 * 33 * 4];
extern uint8_t icons28[69][3][28 * 32 * 4];
extern uint8_t smallIcons[5][3][28 * 24 * 4];
// The real-time preview window's ten transport buttons, normal, hover, pressed each.
extern uint8_t transportButtons[10][3][28 * 32 * 3];

extern uint8_t messageIcons[3][68 * 73 * 3];   // information, warning, error
extern CapSet<16, 32, 4> colourRequesterBody;
extern uint8_t colourWheel[141 * 141 * 3];
extern uint8_t fontRequesterMask[18 * 18];
extern uint8_t lineShapes[215 * 864 * 4];   // 36 pictures of 215 x 24
extern uint8_t cameraStripPicture[42 * 42 * 4];
extern uint8_t cameraPointPictures[2][162 * 110 * 4];
extern uint8_t objectPagePictures[2][116 * 105 * 4];
extern uint8_t sidePanelPicture[102 * 77 * 4];
extern uint8_t thumbnailCellPictures[2][96 * 71 * 4];
extern uint8_t overviewMarker[17 * 17 * 4];
extern uint8_t progressRamp[10 * 3];           // one RGB pixel per bar row
extern uint8_t inMarkPicture[6 * 8 * 4], outMarkPicture[6 * 8 * 4];
extern uint8_t bottomBarPicture[269 * 38 * 3];
extern uint8_t placeSearchPictures[2][8 * 8 * 4];
extern uint8_t overviewMapBackground[333 * 166 * 3];
