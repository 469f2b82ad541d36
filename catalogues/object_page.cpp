// The catalogue strip of the side panel's object pages.
#include "catalogues/object_page.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_objects.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"

// Paints a horizontal strip of 116-pixel cells into the main window and supplies the scroll
// numbers and object pictures that go with it. A refresh first repaints the grey ramp and then
// draws each visible cell as thumbnail, frame and name, clipped to the gallery. currentPackIndex
// picks the source: an index below objectPackCount shows one category of that pack, the index
// equal to it the favourites, and a higher one the last-used list. All positions derive from
// objectPageArea, so it must be set before a refresh, and without a main window or an edited
// reference no cells appear.
PoolObjectRef* editedPoolObjectRef = nullptr;
int32_t objectPageRealSize = 0;
int32_t keepGalleryScrollBar = 0;
ObjectPageArea objectPageArea;

namespace {

// Clip height for cells, five rows more than the painted ramp. The frame starts 5 rows below the
// gallery top and is 105 high, so it ends at row 110.
constexpr int32_t galleryHeight = 115;

bool isKeyPixel(const uint8_t* p) {
  return p[0] >= 57 && p[0] <= 59 && p[1] >= 57 && p[1] <= 59 && p[2] >= 57 && p[2] <= 59;
}

int32_t galleryX() { return objectPageArea.x + 8; }
int32_t galleryY() { return objectPageArea.y + 88; }
// Held at zero for a panel narrower than the left margin, which drawStripBackground takes as
// nothing to paint.
int32_t galleryWidth() { return std::max(objectPageArea.width - 8, 0); }

void drawStripBackground() {
  if (!mainWindow || galleryWidth() <= 0) return;
  const int32_t height = thumbnailHeight + 26;
  for (int32_t row = 0; row < height; ++row) {
    // The strip's grey ramp, light top edge first.
    const int32_t k = row * stripHeight / height;
    // Same ramp as fillStripBackground: k = 54 gives 2509 / 55 = 45, and k = 55 starts the darker
    // part at 1705 / 55 = 31.
    const uint8_t grey = uint8_t(k == 0 ? 118 : k < 55 ? (4345 - 34 * k) / 55 : (1705 - 7 * (k - 55)) / 55);
    fillRect(mainWindow, galleryX(), galleryY() + row, galleryWidth(), 1, grey, grey, grey);
  }
  // Must follow the ramp and precede the cells, so that the strip is saved without any cell on it.
  saveToBackground(galleryX(), galleryY(), galleryWidth(), height);
}

void drawInGallery(const void* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  blitClipped(pixels, x, y, width, height, BlitRgbaBlend, galleryX(), galleryY(), galleryWidth(),
              galleryHeight);
}

// Draw order matters: the frame is blended over the thumbnail and the label goes on top. The name
// is taken by value because it is shortened here, one unit at a time, until it measures less than
// 100 pixels.
void drawCell(const uint8_t* rgba, bool selected, std::u16string name, int32_t x) {
  if (rgba) drawInGallery(rgba, x, objectPageArea.y + 93, thumbnailWidth, thumbnailHeight);
  drawInGallery(objectPagePictures[selected ? 0 : 1], x, objectPageArea.y + 93, 116, 105);
  while (!name.empty() && textWidth(name.c_str(), captionFont) >= 100) name.pop_back();
  // One label buffer serves every cell, so it is emptied before the next name is rendered.
  std::memset(labelImage, 0, sizeof labelImage);
  renderLabelImage(labelImageWidth, name.c_str());
  drawInGallery(labelImage, x + 10, objectPageArea.y + thumbnailHeight + 96, labelImageWidth,
                labelImageHeight);
}

bool visible(int32_t x) {
  return labelBoxVisible(x, objectPageArea.y + thumbnailHeight + 96, galleryX(), galleryY(),
                         galleryWidth());
}

}  // namespace

void objectPageScrollRange(int32_t count, int32_t position, int32_t pageWidth, int32_t& total,
                           int32_t& scrollPosition) {
  // With 10 objects and a 400-pixel page the total is 1160; position 3 scrolls to 348, while
  // position 9 would give 1044 and is held at 760. Two objects need only 232, so the total becomes
  // 400 and the scroll position 0.
  total = std::max(stripCellPitch * count, pageWidth);
  scrollPosition = std::clamp(stripCellPitch * position, 0, std::max(total - pageWidth, 0));
}

uint8_t* packObjectThumbnail(const PoolObjectRef& ref) {
  int32_t pack = -1;
  // The pack is found by its path, not by currentPackIndex, so the reference may belong to a pack
  // that is not on show. The whole array is compared, including the units after the terminator.
  for (int32_t p = 0; p < objectPackCount && p < loadablePackCapacity; ++p)
    if (std::memcmp(objectPacks[p].path, ref.packName, sizeof ref.packName) == 0) {
      pack = p;
      break;
    }
  if (pack < 0 || ref.itemIndex >= objectPacks[pack].objectCount || ref.itemIndex >= packObjectCapacity)
    return nullptr;
  uint8_t* pixels = packThumbnail(objectPacks[pack], packObjects[pack][ref.itemIndex].thumbnailIndex);
  if (!pixels) return nullptr;
  // Writes into the library's own picture. The colour bytes stay as they are, so keying the same
  // thumbnail again gives the same result.
  for (int32_t i = 0; i < thumbnailWidth * thumbnailHeight; ++i)
    if (isKeyPixel(pixels + 4 * i)) pixels[4 * i + 3] = 0;
  return pixels;
}

DragImage& objectDragImage(DragImage& image, const PoolObjectRef& ref) {
  image.width = thumbnailWidth;
  image.height = thumbnailHeight;
  // Zeroed on allocation, so the early return below and a missing thumbnail both leave a fully
  // transparent image. The previous pointer is overwritten without being freed.
  image.pixels = new (std::nothrow) uint32_t[size_t(thumbnailWidth) * thumbnailHeight]();
  if (!image.pixels) return image;
  const int32_t pack = currentPackIndex;
  if (pack < 0 || pack >= objectPackCount || pack >= loadablePackCapacity ||
      ref.itemIndex >= objectPacks[pack].objectCount || ref.itemIndex >= packObjectCapacity)
    return image;
  if (const uint8_t* pixels =
          packThumbnail(objectPacks[pack], packObjects[pack][ref.itemIndex].thumbnailIndex))
    std::memcpy(image.pixels, pixels, size_t(thumbnailWidth) * thumbnailHeight * 4);
  return image;
}

void refreshObjectListPage(int32_t category, int32_t scrollPosition) {
  // Has to come before objectPacks is indexed, since the two list pages use indices past the last
  // pack.
  if (currentPackIndex >= objectPackCount) {
    drawFavoritesPage(scrollPosition);
    return;
  }
  drawStripBackground();
  if (!mainWindow || !editedPoolObjectRef || currentPackIndex < 0 ||
      currentPackIndex >= loadablePackCapacity || countCategoryObjects(*editedPoolObjectRef) <= 0)
    return;
  const ObjectPack& pack = objectPacks[currentPackIndex];
  std::vector<uint8_t> keyedPicture(size_t(thumbnailWidth) * thumbnailHeight * 4);
  const int32_t objects = std::min(pack.objectCount, packObjectCapacity);
  for (int32_t k = 0, n = 0; k < objects; ++k) {
    const PackObject& object = packObjects[currentPackIndex][k];
    if (object.category != category) continue;
    // n counts only objects of this category and advances before the visibility test, so cells
    // scrolled out of view still keep their slot. The third match at scroll position 116 lands at
    // galleryX() + 116.
    const int32_t x = galleryX() + stripCellPitch * n++ - scrollPosition;
    if (!visible(x)) continue;
    const uint8_t* thumbnail = packThumbnail(pack, object.thumbnailIndex);
    // Keys a copy, leaving the library's picture untouched; one buffer is reused for all cells.
    if (thumbnail) keyThumbnail(thumbnail, keyedPicture.data());
    drawCell(thumbnail ? keyedPicture.data() : nullptr, k == editedPoolObjectRef->itemIndex,
             packLocaleText(pack, object.nameIndex), x);
  }
}

void drawFavoritesPage(int32_t scrollPosition) {
  drawStripBackground();
  if (!mainWindow || !editedPoolObjectRef) return;
  const bool favourites = currentPackIndex == objectPackCount;
  const int32_t count = favourites ? favoriteCount : lastUsedCount;
  const FavoriteEntry* entries = favourites ? favoriteObjects : lastUsedObjects;
  std::vector<uint8_t> rgba(size_t(thumbnailWidth) * thumbnailHeight * 4);
  for (int32_t e = 0; e < count; ++e) {
    const int32_t x = galleryX() + stripCellPitch * e - scrollPosition;
    if (!visible(x)) continue;
    // The picture comes from the entry itself, so an entry whose pack is not found is still drawn,
    // only without a name.
    listPictureToRgba(entries[e].picture, rgba.data());
    const int32_t p = favourites ? packOfFavorite(e) : packOfLastUsed(e);
    std::u16string name;
    if (p >= 0 && p < objectPackCount && entries[e].ref.itemIndex < objectPacks[p].objectCount)
      name = packLocaleText(objectPacks[p], packObjects[p][entries[e].ref.itemIndex].nameIndex);
    drawCell(rgba.data(), sameListObject(entries[e].ref, *editedPoolObjectRef), name, x);
  }
}
