// The skin atlas and the cutting of the sheet: table size and bounds, no piece drawn over
// another, the byte orders of each piece kind, refusal of sheets that are missing or small,
// and the generated sheet of the build.
#include "gui/skin_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "tests/gui/image_output.h"

namespace {

int rowCount() {
  int n = 0;
  while (skinAtlas[n].piece) ++n;
  return n;
}

TEST(SkinAtlas, HasItsRowsAndEveryRowLiesInsideTheSheet) {
  ASSERT_EQ(rowCount(), skinAtlasRowCount);
  for (int i = 0; i < skinAtlasRowCount; ++i) {
    const SkinAtlasEntry& e = skinAtlas[i];
    EXPECT_GE(e.x, 0) << i;
    EXPECT_GE(e.y, 0) << i;
    EXPECT_GT(e.width, 0) << i;
    EXPECT_GT(e.height, 0) << i;
    EXPECT_LE(e.x + e.width, skinSheetWidth) << i;
    EXPECT_LE(e.y + e.height, skinSheetHeight) << i;
  }
}

bool mayOverlap(const SkinAtlasEntry& e) {
  for (auto& storage : pictureToggleStorage)
    if (e.piece == storage) return true;   // image storage, never shown
  for (const EdgeBody* t : {&pageTabNormal, &pageTabHover, &pageTabActive})
    if (e.piece == t->left || e.piece == t->middle || e.piece == t->right) return true;
  // box14's top and bottom edges are columns inside its left corners.
  if (e.piece == box14.top || e.piece == box14.bottom) return true;
  return e.x == 311 && e.y == 197;        // an unused body piece over an unused box
}

TEST(SkinAtlas, NoTwoPiecesShareSheetPixelsExceptStorageAndCutColumns) {
  for (int i = 0; i < skinAtlasRowCount; ++i) {
    const SkinAtlasEntry& a = skinAtlas[i];
    for (int j = i + 1; j < skinAtlasRowCount; ++j) {
      const SkinAtlasEntry& b = skinAtlas[j];
      bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                     b.y < a.y + a.height;
      if (overlap && !mayOverlap(a) && !mayOverlap(b)) {
        ADD_FAILURE() << "rows " << i << " (" << a.x << "," << a.y << " " << a.width << "x"
                      << a.height << ") and " << j << " (" << b.x << "," << b.y << " " << b.width
                      << "x" << b.height << ")";
      }
    }
  }
}

TEST(SkinAtlas, PinnedPiecesSitWhereTheToolkitReadsThem) {
  struct Case { const void* piece; int x, y, w, h; int32_t kind; };
  const Case cases[] = {
      {buttonNormal.left, 206, 1, 16, 32, SkinRgb},   {buttonNormal.middle, 223, 1, 1, 32, SkinRgb},
      {buttonNormal.right, 225, 1, 16, 32, SkinRgb},  {buttonHover.left, 278, 1, 16, 32, SkinRgb},
      {buttonAlpha.right, 333, 1, 16, 32, SkinAlpha}, {tabActive.middle, 741, 603, 1, 32, SkinRgb},
      {listCellSelected.left, 350, 1, 16, 32, SkinRgb}, {iconWellHover, 800, 209, 37, 32, SkinRgba},
      {comboArrowHover, 521, 768, 28, 32, SkinRgba},  {iconBase28[3], 458, 1, 28, 32, SkinRgba},
      {toolbarBase[2], 724, 704, 36, 33, SkinRgba},   {pageTabHover.right, 385, 96, 1, 24, SkinRgb},
      {swatchFramePressed, 290, 34, 37, 28, SkinRgba}, {frame24.right, 414, 168, 24, 1, SkinRgba},
      {frame36.bottom, 424, 106, 1, 36, SkinRgba},    {box8.bottomRight, 324, 159, 8, 8, SkinRgb},
      {listFillColour, 322, 157, 1, 1, SkinRgb},      {box14.right, 288, 224, 14, 1, SkinRgb},
      {box14.top, 286, 154, 1, 14, SkinRgb},          {scrollThumbBottomAlpha, 376, 163, 10, 12, SkinAlpha},
      {arrowUp[1], 274, 298, 28, 18, SkinRgb},        {stepRaise[2], 150, 127, 18, 28, SkinRgb},
      {trackRightEnd, 192, 21, 9, 1, SkinRgba},       {panelColours, 192, 23, 2, 1, SkinRgba},
      {captionColours, 199, 12, 2, 1, SkinRgb},       {knobAlpha, 193, 156, 80, 192, SkinAlpha},
      {checkSwitch[2], 434, 291, 23, 20, SkinRgb},    {mainThumbEndAlpha, 352, 159, 12, 10, SkinAlpha},
      {lineShapes, 1018, 1, 215, 864, SkinRgba},      {toolIcons36[0][0], 1, 69, 36, 33, SkinRgba},
      {icons28[0][0], 550, 603, 28, 32, SkinRgba},    {smallIcons[0][0], 550, 801, 28, 24, SkinRgba},
      {transportButtons[0][0], 380, 384, 28, 32, SkinRgb}, {comboFrame.topLeft, 341, 175, 9, 9, SkinRgba}};
  for (const Case& c : cases) {
    const SkinAtlasEntry* found = nullptr;
    for (int i = 0; i < skinAtlasRowCount; ++i)
      if (skinAtlas[i].piece == c.piece) found = &skinAtlas[i];
    ASSERT_NE(found, nullptr) << c.x << "," << c.y;
    EXPECT_EQ(found->x, c.x);
    EXPECT_EQ(found->y, c.y);
    EXPECT_EQ(found->width, c.w);
    EXPECT_EQ(found->height, c.h);
    EXPECT_EQ(found->kind, c.kind) << c.x << "," << c.y;
  }
}

// A sheet of the minimum size, each pixel's bytes derived from its place, with one marked
// pixel (blue 10, green 20, red 30, alpha 40) under a piece of each kind.
struct SyntheticSheet {
  std::vector<uint8_t> bytes;
  SkinImage image;
  SyntheticSheet(int w = skinSheetWidth, int h = skinSheetHeight) : bytes(size_t(w) * h * 4, 0) {
    image.pixels = bytes.data();
    image.width = w;
    image.height = h;
  }
  void set(int x, int y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    uint8_t* p = &bytes[(size_t(y) * image.width + x) * 4];
    p[0] = b; p[1] = g; p[2] = r; p[3] = a;
  }
};

TEST(SkinSheet, EachPieceKindTakesItsBytesInItsOrder) {
  SyntheticSheet sheet;
  sheet.set(206, 1, 10, 20, 30, 40);    // buttonNormal.left (RGB)
  sheet.set(387, 143, 10, 20, 30, 40);  // frame24 top-left (RGBA)
  sheet.set(314, 1, 10, 20, 30, 40);    // buttonAlpha.left (alpha)
  sheet.set(192, 10, 10, 20, 30, 40);   // theme colour
  sheet.set(199, 10, 10, 20, 30, 40);   // gradient corner 0
  sheet.set(202, 10, 1, 2, 3, 4);       // gradient corner 3
  sheet.set(1232, 864, 7, 8, 9, 10);    // the last pixel of the line shapes
  ASSERT_EQ(cutSkinSheet(sheet.image), 0);
  EXPECT_EQ(buttonNormal.left[0], 30);
  EXPECT_EQ(buttonNormal.left[1], 20);
  EXPECT_EQ(buttonNormal.left[2], 10);
  EXPECT_EQ(std::vector<uint8_t>(frame24.topLeft, frame24.topLeft + 4),
            (std::vector<uint8_t>{30, 20, 10, 40}));
  EXPECT_EQ(buttonAlpha.left[0], 10);
  EXPECT_EQ(themeColour[0], 10);
  EXPECT_EQ(themeColour[1], 20);
  EXPECT_EQ(themeColour[2], 30);
  EXPECT_EQ(backgroundGradient[0], 0x0A141Eu);
  EXPECT_EQ(backgroundGradient[3], 0x010203u);
  EXPECT_EQ(lineShapes[sizeof lineShapes - 4], 9);
  EXPECT_EQ(lineShapes[sizeof lineShapes - 1], 10);
}

TEST(SkinSheet, MissingUnreadableOrSmallSheetsChangeNothing) {
  SyntheticSheet marked;
  marked.set(192, 10, 1, 2, 3, 4);
  ASSERT_EQ(cutSkinSheet(marked.image), 0);
  SyntheticSheet small(skinSheetWidth - 1, skinSheetHeight);
  small.set(192, 10, 99, 99, 99, 99);
  EXPECT_EQ(cutSkinSheet(small.image), -1);
  EXPECT_EQ(themeColour[0], 1);
  EXPECT_EQ(loadSkinSheetFrom("/nonexistent/tlv2plusbuttons.tga"), -1);
  std::string junk = guiOutputFolder() + "/not_an_image.tga";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("this is not an image", f);
  std::fclose(f);
  EXPECT_EQ(loadSkinSheetFrom(junk), -1);
  EXPECT_EQ(themeColour[0], 1);
}

TEST(SkinSheet, GeneratedSheetLoadsWithItsColours) {
  std::string path = std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga";
  SkinImage* image = loadSkinImage(path);
  ASSERT_NE(image, nullptr) << path;
  EXPECT_EQ(image->width, skinSheetWidth);
  EXPECT_EQ(image->height, skinSheetHeight);
  std::vector<uint8_t> rgba(image->pixels, image->pixels + size_t(image->width) * image->height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  EXPECT_TRUE(saveRgbaPng(guiOutputFolder() + "/skin_sheet.png", rgba.data(), image->width,
                          image->height));
  freeSkinImage(image);
  ASSERT_EQ(loadSkinSheetFrom(path), 0);
  // The palette: readable light captions on a dark theme, an opaque panel colour.
  EXPECT_GT(captionColour()[0], 180);
  EXPECT_LT(themeColour[0] + themeColour[1] + themeColour[2], 3 * 100);
  EXPECT_EQ(panelColour()[3], 255);
  EXPECT_NE(backgroundGradient[0], 0u);
  // The button's alpha is opaque in its middle and transparent at its outer corner.
  EXPECT_EQ(buttonAlpha.middle[12], 255);
  EXPECT_EQ(buttonAlpha.left[0], 0);
}

// The preview's transport row is first frame, -10, -1, play, +1, +10, last frame, in mark, play
// the marked range, out mark, and picture n belongs to button n of the row: each backward
// picture is the mirror image of its forward one, the in mark of the out mark, and the
// first-frame picture has its bar at the left edge.
TEST(SkinSheet, TransportPicturesFollowTheButtonOrder) {
  ASSERT_EQ(loadSkinSheetFrom(std::string(TLV_BINARY_DIR) + "/app/gfx/tlv2plusbuttons.tga"), 0);
  auto grey = [](int picture, int x, int y) {
    const uint8_t* p = transportButtons[picture][0] + (y * 28 + x) * 3;
    return p[0] + p[1] + p[2];
  };
  auto mirrorDifference = [&](int a, int b) {
    int most = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 28; ++x) most = std::max(most, std::abs(grey(a, x, y) - grey(b, 27 - x, y)));
    return most;
  };
  const int pairs[4][2] = {{0, 6}, {1, 5}, {2, 4}, {7, 9}};
  for (const auto& pair : pairs) {
    EXPECT_LE(mirrorDifference(pair[0], pair[1]), 24) << pair[0] << " and " << pair[1];
    EXPECT_GT(mirrorDifference(pair[0], pair[0]), 200) << pair[0] << " is not symmetric";
  }
  // The play pictures are symmetric neither; the brightest column of "first" lies left.
  EXPECT_GT(mirrorDifference(3, 3), 200);
  EXPECT_GT(mirrorDifference(8, 8), 100);
  int brightest = 0, best = 0;
  for (int x = 0; x < 28; ++x) {
    int sum = 0;
    for (int y = 0; y < 32; ++y) sum += grey(0, x, y);
    if (sum > best) best = sum, brightest = x;
  }
  EXPECT_LT(brightest, 10);
}

}  // namespace
