// The gallery panel of the drag-and-drop object page drawn with the main window's controls:
// the category chooser, the gallery over its strip, the scroll bar and the insert switches.
#include "mainwindow/pages/object_gallery_panel.h"

#include <algorithm>
#include <cstdlib>

#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/object_selection.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/pack_objects.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/control_list.h"
#include "gui/gui_window.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/control_ids.h"

namespace {

// Shows the catalogue browser inside objectPageArea and keeps the edited reference consistent with
// what is shown. currentPackIndex chooses the source: a pack below objectPackCount, the favourites
// at objectPackCount, or the last used objects one above. Showing the panel first brings the
// reference inside that source, then builds the category chooser and scroll bar from it, and last
// refreshes the switches and the strip. Scrolling redraws only the strip, from the chooser's value
// and the bar's position.
constexpr int32_t galleryRows = 115;

int32_t galleryLeft() { return objectPageArea.x + 8; }
int32_t galleryTop() { return objectPageArea.y + 88; }
// Never below 1, because it is also the scroll bar's page size: a width of 808 gives 800, a width
// of 5 gives 1.
int32_t galleryWidth() { return std::max(objectPageArea.width - 8, 1); }

// False for the two lists that follow the packs, so it has to hold before objectPacks is indexed
// with currentPackIndex.
bool atPackPosition() { return currentPackIndex >= 0 && currentPackIndex < objectPackCount; }

// A hidden control keeps its new value and state but is not painted.
void drawIfShown(int32_t id) {
  const Control* c = controlById(mainControls, id);
  if (c && c->shown && mainWindow) drawControlImage(mainWindow, mainControls, id);
}

// Whether the edited reference names an object at all.
bool hasObject(const PoolObjectRef& ref) { return ref.objectName[0] != 0; }

// Copies the first entry of the list in view. With 5 packs, index 5 means the favourites and 6 the
// last used objects. An empty list leaves the reference unchanged.
void listEntryReference(PoolObjectRef& ref) {
  const bool favourites = currentPackIndex == objectPackCount;
  const int32_t count = favourites ? favoriteCount : lastUsedCount;
  if (count <= 0) return;
  ref = (favourites ? favoriteObjects : lastUsedObjects)[0].ref;
}

}  // namespace

// Shows the entries in sorted order while each row's value stays its index in the caller's list.
// For Ship and Car the order is 1, 0, so selecting value 0 picks the second row. A value not in
// the list selects the first row. An empty list or a failed allocation returns false with the
// combo untouched.
bool setSortedCombo(int32_t id, const std::vector<std::u16string>& entries, int32_t selectedValue) {
  if (!mainControls || entries.empty()) return false;
  const std::vector<int32_t> order = sortedChoiceOrder(entries);
  auto* table = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * order.size()));
  if (!table) return false;
  std::vector<std::u16string> rows;
  rows.reserve(order.size());
  int32_t selectedRow = 0;
  for (size_t row = 0; row < order.size(); ++row) {
    table[row] = order[row];
    if (order[row] == selectedValue) selectedRow = int32_t(row);
    rows.push_back(entries[size_t(order[row])]);
  }
  // The old row images go before the reset and the new ones are built after it, once the combo has
  // its new row count.
  freeControlImages(mainControls, id);
  resetCombo(mainControls, -1, -1, -1, -1, -1, id, table[selectedRow], int32_t(rows.size()), -1,
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<const uint8_t* const>(), -1, table);
  const bool built = buildComboImages(mainControls, id, rows) == 0;
  selectComboValue(mainControls, id, table[selectedRow]);
  return built;
}

// Returns the category index, not the row in the chooser, because setSortedCombo stores the
// original indexes as values.
int32_t shownObjectCategory() {
  if (!mainControls) return 0;
  return selectedValueOf(mainControls, ctl::DragDropCategoryCombo);
}

// Sets the three switches from the reference's flags, so the reference has to be corrected first.
// It also writes back: a real-size choice that is not on offer is cleared from the flags.
void refreshObjectCategoryControls() {
  if (!mainControls || !editedPoolObjectRef) return;
  PoolObjectRef& ref = *editedPoolObjectRef;
  if (countCategoryObjects(ref) <= 0) {
    for (int32_t id : {3706, 3707, 3710}) setControlValue(mainControls, id, 0);
    setControlDisabled(mainControls, ctl::DragDropInsertButton, 1);
    setControlDisabled(mainControls, ctl::DragDropFavoriteSwitch, 1);
    objectPageRealSize = 0;
    ref.flags &= ~uint32_t(ObjectRealSizeChosen);
    for (int32_t id : {3706, 3707, 3710}) drawIfShown(id);
    return;
  }
  const bool mapAllows = objectMapAllowsPlacement();
  const bool importAll = (ref.flags & ObjectImportAllOfType) != 0 && mapAllows;
  setControlValue(mainControls, ctl::DragDropInsertButton, 0);
  setControlDisabled(mainControls, ctl::DragDropInsertButton, importAll ? 0 : 1);
  // This switch carries the real-size choice. It needs one of the two flags and a map that allows
  // placement; objectPageRealSize is kept equal to the value shown.
  if ((ref.flags & (ObjectRealSizeCapable | ObjectImportAllOfType)) != 0 && mapAllows) {
    objectPageRealSize = (ref.flags & ObjectRealSizeChosen) ? 1 : 0;
    setControlDisabled(mainControls, ctl::DragDropFavoriteSwitch, 0);
    setControlValue(mainControls, ctl::DragDropFavoriteSwitch, objectPageRealSize);
  } else {
    ref.flags &= ~uint32_t(ObjectRealSizeChosen);
    objectPageRealSize = 0;
    setControlDisabled(mainControls, ctl::DragDropFavoriteSwitch, 1);
    setControlValue(mainControls, ctl::DragDropFavoriteSwitch, 0);
  }
  if (ref.flags & ObjectHasPosition) {
    setControlDisabled(mainControls, ctl::DragDropLastUsedSwitch, 0);
    setControlValue(mainControls, ctl::DragDropLastUsedSwitch, (ref.flags & ObjectUsePosition) ? 1 : 0);
  } else {
    setControlDisabled(mainControls, ctl::DragDropLastUsedSwitch, 1);
    setControlValue(mainControls, ctl::DragDropLastUsedSwitch, 0);
  }
  for (int32_t id : {3706, 3707, 3710}) drawIfShown(id);
}

void onObjectStripScroll() {
  refreshObjectListPage(shownObjectCategory(), scrollPositionOf(mainControls, ctl::DragDropObjectStripScrollBar));
}

void showObjectCategoryPanel() {
  if (!mainControls || !mainWindow) return;
  // The steps below build on each other: the chooser and the scroll range are derived from the
  // reference, so it is corrected before either is made.
  if (!editedPoolObjectRef) editedPoolObjectRef = &catalogueSelection;
  PoolObjectRef& ref = *editedPoolObjectRef;
  const int32_t x = objectPageArea.x, y = objectPageArea.y, w = objectPageArea.width;
  // 1: the gallery's frame and the two captions.
  {
    const uint8_t* pieces[8];
    frame24.clockwise(pieces);
    const uint8_t* panel = panelColour();
    drawPanel(mainWindow, x + 4, y + 84, w, thumbnailHeight + 51, 24, panel[0], panel[1], panel[2],
              panel[3], 3, pieces);
  }
  drawCaption(mainWindow, mainControls, ctl::DragDropMainCategoryLabel, textOf(txt::MainCategory), valueFont);
  drawCaption(mainWindow, mainControls, ctl::DragDropSubcategoryLabel, textOf(txt::Subcategory), valueFont);
  // 2: a position past the two lists shows the first pack.
  if (currentPackIndex < 0 || currentPackIndex >= objectPackCount + 2) currentPackIndex = 0;
  // 3: a reference without an object takes the last choice of the selection dialog.
  const bool hadObject = hasObject(ref);
  // The answer is kept in a variable because the steps below change the reference, and step 5
  // still needs to know how it arrived.
  if (hadObject) {
    currentObjectColour = ref.color;
  } else {
    currentObjectColour = lastObjectColour;
    setRefCategory(ref, lastChosenCategory);
    setRefObjectIndex(ref, lastChosenObject);
    setRefStyle(ref, lastChosenStyle);
  }
  // 4: keep the reference inside the pack shown.
  if (atPackPosition()) {
    const ObjectPack& pack = objectPacks[currentPackIndex];
    // The category is corrected first, since the object position and count tested next are taken
    // within it. In a pack with 4 categories, 0 to 3 are kept and 4 becomes 0.
    if (ref.itemKind < 0 || ref.itemKind >= pack.maxTypes) setRefCategory(ref, 0);
    // A position past the category's end falls back to its first object; with 12 objects, position
    // 12 is already too far. The index is changed only if that first object lies inside the pack.
    if (categoryPositionOf(ref) >= countCategoryObjects(ref)) {
      const int32_t first = nthCategoryObject(ref, 0);
      if (first >= 0 && first < pack.objectCount) setRefObjectIndex(ref, uint16_t(first));
    }
    // Both index limits are tested before the table is read. With 3 styles, 0 to 2 are kept and 3
    // becomes 0.
    if (ref.itemIndex < pack.objectCount && ref.itemIndex < packObjectCapacity &&
        refStyle(ref) >= packObjects[currentPackIndex][ref.itemIndex].styleCount)
      setRefStyle(ref, 0);
  }
  // 5: fill a reference that had no object.
  if (!hadObject) {
    if (atPackPosition())
      fillRefFromPackObject(ref, currentPackIndex);
    else
      listEntryReference(ref);
  }
  // 6: the category chooser.
  if (atPackPosition()) {
    const ObjectPack& pack = objectPacks[currentPackIndex];
    std::vector<std::u16string> names;
    // The pack's category texts are numbered from 1, so category 0 reads text 1. Names are added
    // in category order, which makes an entry's index equal to itemKind.
    for (int32_t c = 0; c < pack.maxTypes && c < 1000; ++c) names.push_back(packLocaleText(pack, c + 1));
    // setSortedCombo refuses an empty list, so a pack without categories gets one row of dashes.
    if (names.empty()) names.push_back(textOf(txt::Dashes));
    setSortedCombo(3701, names, ref.itemKind);
    setControlDisabled(mainControls, ctl::DragDropCategoryCombo, 0);
  } else {
    setSortedCombo(3701, {textOf(txt::Dashes)}, 0);
    setControlDisabled(mainControls, ctl::DragDropCategoryCombo, 1);
  }
  // 7: the scroll bar, unless the caller keeps it where the user left it.
  const int32_t page = galleryWidth();
  if (!keepGalleryScrollBar) {
    int32_t total = 0, position = 0;
    objectPageScrollRange(countCategoryObjects(ref), categoryPositionOf(ref), page, total, position);
    const Control* bar = controlById(mainControls, ctl::DragDropObjectStripScrollBar);
    uint8_t* images[6] = {};
    // Reads six image pointers in a row starting at normalOff, so those members of Control have to
    // stay adjacent and in this order. Without a bar all six remain null.
    for (int i = 0; bar && i < 6; ++i) images[i] = (&bar->normalOff)[i];
    // The bar's own images and callback are passed back in, so the reset changes its place and
    // range but not its look or handler. An empty category still gets a total of 1.
    resetMainScrollBar(galleryLeft(), y + thumbnailHeight + 120, page, 10, 0, 3702, position,
                       std::max(total, 1), page, 12, 3, images,
                       bar ? reinterpret_cast<ChangeCallback>(bar->onChange) : nullptr);
  }
  // 8: the gallery over the strip.
  setControlRect(galleryLeft(), galleryTop(), page, galleryRows, 3704);
  showControl(mainControls, ctl::DragDropObjectStripScrollBar, 1);
  showControl(mainControls, ctl::DragDropGallery, 1);
  // The gallery's frame above covers the scroll bar: it is drawn again over the frame.
  drawIfShown(3702);
  // 9: switches and strip.
  refreshObjectCategoryControls();
  // Comes last because it reads the chooser and the scroll bar; before steps 6 and 7 it would use
  // the previous category and position.
  refreshObjectListPage(shownObjectCategory(), scrollPositionOf(mainControls, ctl::DragDropObjectStripScrollBar));
}
