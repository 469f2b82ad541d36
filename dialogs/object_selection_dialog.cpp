// The object selection dialog.
//
// Sections: state of the open dialog; reference and list helpers; the option controls; the
// thumbnail strip; the static frame; the combo lists; opening, event loop and closing.
#include "dialogs/object_selection_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "animation/overlays.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_object_preview.h"
#include "catalogues/pack_objects.h"
#include "dialogs/colour_requester.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/object_selection_preview.h"
#include "globe/distance_mapping.h"
#include "globe/editor_view.h"
#include "globe/viewpoint.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/control_list.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/string_lists.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "model/project_settings.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "routes/route_objects.h"
#include "scene/object3d.h"

namespace {

// Edits the caller's object reference in place while a live preview and a thumbnail strip follow
// it. objectSelectionDialog settles a starting object, builds the controls and lets runDialogLoop
// call handlers that change the reference, rebuild the preview and redraw. currentPackIndex
// decides the source: below objectPackCount a pack, equal to it the favourites, one above it the
// last used objects. The helpers share the open state and selectedObjectRef, which must be set
// before they draw. Cancel copies back a reference saved at the start.
enum : int32_t {
  idSelectionOk = 100, idSelectionCancel = 101, idPacks = 200, idCategories = 201,
  idStripScroll = 202, idStyles = 205, idStrip = 206, idParticles = 208, idImportAll = 209,
  idRealSize = 210, idAddFavourite = 211, idRemoveFavourite = 212, idGps = 213, idColour = 300,
  idSelectionTitle = 1000, idMainLabel = 1200, idSubLabel = 1201, idParticleLabel = 1208,
  idAppearanceLabel = 1209, idImportAllLabel = 1210, idRealSizeLabel = 1211, idGpsLabel = 1212
};

// ---- state of the open dialog ---------------------------------------------------------------

struct OpenSelection {
  // Null while no dialog is open. The larger drawing functions test it and return, so it is set
  // once the list exists and cleared after the list is freed.
  ControlList* list = nullptr;
  int32_t x = 0, y = 0;
  // Its low two bits take part in deciding whether all objects of a type may be imported.
  int32_t placementFlag = 0;
  int32_t areaWidth = 0, areaHeight = 0;
};
OpenSelection open;

// With three packs, positions 0 to 2 are packs, 3 is the favourites and 4 the last used objects.
// With no pack installed, position 0 is already the favourites.
bool atPack() { return currentPackIndex >= 0 && currentPackIndex < objectPackCount; }
bool atFavourites() { return currentPackIndex == objectPackCount; }

// Dereferences without a test, so selectedObjectRef must be set first; the drawing functions that
// can be called from outside check it before they get here.
PoolObjectRef& ref() { return *selectedObjectRef; }

// The pack whose object the reference names: the pack shown, or at a list position the pack
// named by the reference (0 when none is installed).
int32_t packOfReference() { return atPack() ? currentPackIndex : packIndexOfRef(ref()); }

const PackObject* referencedObject() {
  const int32_t p = packOfReference();
  if (p < 0 || p >= objectPackCount || p >= loadablePackCapacity) return nullptr;
  // The column is tested against both the pack's own count and the capacity of the table, so a
  // pack that lists more objects than the table holds cannot lead past its end. An empty pack
  // gives null even for column 0.
  const int32_t column = ref().itemIndex;
  if (column >= objectPacks[p].objectCount || column >= packObjectCapacity) return nullptr;
  return &packObjects[p][column];
}

void setFlag(uint32_t bit, bool on) {
  if (on) ref().flags |= bit;
  else ref().flags &= ~bit;
}

void redraw(int32_t id) {
  const int32_t index = findControl(open.list, id);
  if (index < 0) return;
  drawControl(mainWindow, open.list->items, index);
}

// The strip's scroll bar over `count` cells with the position at cell `position`.
void setStripRange(int32_t count, int32_t position) {
  // The total is never less than the strip's width, so a short row leaves nothing to scroll. With
  // a pitch of 100 and a width of 800, ten cells at position 5 give a total of 1000, and the
  // wanted 500 is limited to 1000 - 800 = 200.
  const int32_t total = std::max(stripWidth, stripCellPitch * count);
  const int32_t at = std::clamp(stripCellPitch * position, 0, std::max(total - stripWidth, 0));
  setScrollRange(open.list, idStripScroll, stripWidth, at, total);
}

// ---- the option controls ---------------------------------------------------------------------

void drawCaptionLabel(int32_t id, int32_t text) { drawCaption(mainWindow, open.list, id, textOf(text), captionFont); }

void showDisabledOff(int32_t id) {
  showControl(open.list, id, 1);
  setControlDisabled(open.list, id, 1);
  setControlValue(open.list, id, 0);
}

// A disabled toggle shows 0 whatever value is passed. Only the control changes: the matching bit
// in the reference stays as it was.
void setToggle(int32_t id, bool enabled, int32_t value) {
  showControl(open.list, id, 1);
  setControlDisabled(open.list, id, enabled ? 0 : 1);
  setControlValue(open.list, id, enabled ? value : 0);
}

// The style names of an object, joined by "|" into choiceListBuffer.
void buildStyleList(int32_t pack, const PackObject& object) {
  std::u16string items;
  for (int32_t s = 0; s < object.styleCount; ++s) {
    items += styleNameOf(pack, object, s);
    items += u'|';
    // Tested after each name, so 512 characters of room remain whenever another name is added. The
    // text goes into choiceListBuffer, which the pack and category lists use too, so it has to be
    // turned into combo images before another list is built.
    if (items.size() > size_t(choiceListBufferSize) - 512) break;
  }
  platform::u16ToArray(choiceListBuffer, choiceListBufferSize, items);
}

// ---- the thumbnail strip ---------------------------------------------------------------------

void drawStripBackground() {
  // Covers the whole strip, which removes the cells of the previous scroll position before new
  // ones are blended on top.
  std::vector<uint32_t> pixels(size_t(stripWidth) * stripHeight);
  fillStripBackground(pixels.data());
  blitImage(mainWindow, pixels.data(), open.x + 14, open.y + 408, stripWidth, stripHeight, BlitBgra,
            nullptr);
  saveToBackground(open.x + 14, open.y + 408, stripWidth, stripHeight);
  invalidateWindowRect(mainWindow, open.x + 14, open.y + 408, stripWidth, stripHeight);
}

void blitInStrip(const void* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  // Cells at either end may lie partly outside the strip; clipping keeps them off the panel. The
  // 115 rows are those of the idStrip area that takes the clicks.
  blitClipped(pixels, x, y, width, height, BlitRgbaBlend, open.x + 14, open.y + 408, stripWidth, 115);
}

// The name under a cell: cut one character at a time until narrower than 100 pixels.
void drawCellName(std::u16string name, int32_t x) {
  if (name.size() > 511) name.resize(511);
  while (!name.empty() && textWidth(name.c_str(), captionFont) >= 100) name.pop_back();
  // The label image is one shared buffer, so the previous name has to be cleared before a shorter
  // one is rendered into it.
  std::memset(labelImage, 0, sizeof labelImage);
  renderLabelImage(labelImageWidth, name.c_str());
  blitInStrip(labelImage, x + 10, open.y + 500, labelImageWidth, labelImageHeight);
}

void drawCellFrame(bool selected, int32_t x) {
  blitInStrip(objectPagePictures[selected ? 0 : 1], x, open.y + 413, 116, 105);
}

// Lets the strip loops skip a cell before its picture is converted and its name is measured. The
// test uses the label's position for the cell as a whole.
bool cellVisible(int32_t x) { return labelBoxVisible(x, open.y + 500, open.x + 14, open.y + 408, stripWidth); }

// ---- the combo lists -------------------------------------------------------------------------

void setUpPackList(bool fresh) {
  std::u16string items;
  for (int32_t p = 0; p < objectPackCount; ++p) {
    items += packLocaleText(objectPacks[p], objectPacks[p].titleIndex);
    if (p + 1 < objectPackCount) items += u'|';
  }
  // No bar is added after the last pack because this text is expected to begin with one and to
  // name two entries. Packs A and B with a text of the form "|F|L" give "A|B|F|L|" and a count of
  // 2 + 2 = 4. Without packs the leading bar would make an empty first entry, so it is removed.
  items += textOf(txt::FavoriteList);
  if (objectPackCount == 0 && !items.empty() && items[0] == u'|') items.erase(0, 1);
  items += u'|';
  platform::u16ToArray(choiceListBuffer, choiceListBufferSize, items);
  const int32_t count = objectPackCount + 2;
  // The table only changes the order of display. The combo's values remain the unsorted positions,
  // as the handler uses the selected value directly as currentPackIndex.
  int32_t* table = sortChoiceList(count, 0);
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  if (fresh)
    addCombo(open.list, open.x + 648, open.y + 66, 215, 24, Fade, idPacks, currentPackIndex, count,
             1, nullptr, nullptr, nullptr, nullptr, pieces, 9, table);
  buildComboImages(open.list, idPacks, choiceListBuffer, count);
  selectComboValue(open.list, idPacks, currentPackIndex);
}

void setUpCategoryList(bool fresh) {
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  // At the favourites and the last used objects there are no categories: the combo then holds the
  // single entry "---" and is disabled at the end.
  int32_t count = 1;
  int32_t* table = nullptr;
  if (atPack()) {
    const ObjectPack& pack = objectPacks[currentPackIndex];
    std::u16string items;
    count = std::max(pack.maxTypes, 1);
    for (int32_t c = 0; c < pack.maxTypes; ++c) {
      // The name of category c is the pack's text c + 1.
      items += packLocaleText(pack, c + 1);
      items += u'|';
      if (items.size() > size_t(choiceListBufferSize) - 512) break;
    }
    if (pack.maxTypes <= 0) items = u"---|";
    platform::u16ToArray(choiceListBuffer, choiceListBufferSize, items);
    table = sortChoiceList(count, 0);
  } else {
    platform::u16ToArray(choiceListBuffer, choiceListBufferSize, u"---|");
  }
  // On reuse the combo already has images, made for the former entries; they are released before
  // buildComboImages makes new ones.
  if (!fresh) freeControlImages(open.list, idCategories);
  if (fresh)
    addCombo(open.list, open.x + 648, open.y + 94, 215, 24, Fade, idCategories,
             atPack() ? refCategory(ref()) : 0, count, 1, nullptr, nullptr, nullptr, nullptr, pieces,
             9, table);
  else
    resetCombo(open.list, -1, -1, -1, -1, -1, idCategories, 0, count, 1, nullptr, nullptr, nullptr,
               nullptr, keepSetting<const uint8_t* const>(), -1, table);
  buildComboImages(open.list, idCategories, choiceListBuffer, count);
  if (atPack()) selectComboValue(open.list, idCategories, refCategory(ref()));
  showControl(open.list, idCategories, 1);
  setControlDisabled(open.list, idCategories, atPack() ? 0 : 1);
}

// ---- preview ---------------------------------------------------------------------------------

double previewLon = 0, previewLat = 0;

// Pack positions and list positions have different builders, but both work from the coordinates
// the dialog was opened with.
void rebuildPreview(int mode) {
  if (atPack()) buildPackObjectPreview(mode, previewLon, previewLat);
  else buildListEntryPreview(mode, previewLon, previewLat);
}

// Puts the list entry into the reference and builds its preview, keeping its stored switches.
void chooseListEntry(const FavoriteEntry& entry) {
  ref() = entry.ref;
  const uint32_t flags = ref().flags;
  buildListEntryPreview(0, previewLon, previewLat);
  ref().flags = flags;
}

// Makes a pack object the current choice. The category is read from the object itself, so
// reference and table agree, and the style returns to 0 because the former object's style may not
// exist here. The reference is filled from the pack only after index, category and style are set,
// and the preview is built last.
void choosePackObject(int32_t column) {
  setRefObjectIndex(ref(), uint16_t(column));
  if (atPack() && column < objectPacks[currentPackIndex].objectCount)
    setRefCategory(ref(), uint16_t(packObjects[currentPackIndex][column].category));
  setRefStyle(ref(), 0);
  fillRefFromPackObject(ref(), currentPackIndex);
  buildPackObjectPreview(0, previewLon, previewLat);
}

// Renders the still picture of the chosen object into a list entry's picture.
void renderListPicture(uint8_t* picture) {
  // The flat backdrop is only for the snapshot. The object has to be posed after it is filled, and
  // the gradient is put back afterwards for the live preview.
  fillBackdropFlat();
  posePreview(1);
  snapshotPreview(picture);
  fillBackdropGradient();
}

// The colour file beside the object's model, written when the object can be tinted.
void writeColourFile() {
  // The pack is found by the name in the reference and not by the position shown, so this also
  // works for an object chosen from the favourites or the last used list.
  const int32_t p = packIndexOfRef(ref());
  if (p < 0 || p >= objectPackCount) return;
  const PackObject* object = nullptr;
  if (ref().itemIndex < objectPacks[p].objectCount) object = &packObjects[p][ref().itemIndex];
  // Without either of the two low flag bits no file is written.
  if (!object || !(object->flags & 0x3)) return;
  const std::u16string pack = platform::u16FromArray(ref().packName, 32);
  const std::u16string folder = platform::u16FromArray(ref().objectName, 32);
  // Both names become parts of a path, so a name that isSafeChildName refuses ends the write
  // before the path is put together.
  if (!platform::isSafeChildName(pack) || !platform::isSafeChildName(folder)) return;
  const std::string path = catalogueDataFolder + "/3vozer/objects/" + platform::utf16ToUtf8(pack) +
                           "/" + platform::utf16ToUtf8(folder) + "/color.prf";
  // A file that cannot be opened is passed over without a message; the colour still stands in the
  // reference.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&currentObjectColour, 4, 1, f);
    std::fclose(f);
  }
}

}  // namespace

// On the globe placed import is always allowed. On a flat map of mode 1 at least one edge of the
// own map must be non-zero: 0, 0, 0, 0 gives false, while a west edge of 5 alone gives true. Any
// other mode gives false.
bool mapAllowsPlacedImport() {
  if (projectSettings.flatMapMode == 0) return true;
  return projectSettings.flatMapMode == 1 &&
         (projectSettings.ownMapWest != 0 || projectSettings.ownMapNorth != 0 ||
          projectSettings.ownMapEast != 0 || projectSettings.ownMapSouth != 0);
}

void objectSelectionOrigin(int32_t areaWidth, int32_t areaHeight, int32_t& x, int32_t& y) {
  x = dialogX(areaWidth, objectSelectionWidth);
  y = dialogY(areaHeight, objectSelectionHeight);
}

// Brings the option controls in line with the reference and the position. It also writes state: it
// switches import-all off and, where real size is not possible, clears that flag. It must
// therefore run after the reference has changed and before the strip is drawn, since the strip's
// frames depend on importAllOfType.
void refreshSelectionOptions() {
  if (!open.list || !selectedObjectRef) return;
  ControlList* list = open.list;
  const int32_t pack = packOfReference();
  const PackObject* object = referencedObject();
  uint32_t& flags = ref().flags;

  // The two favourite buttons share one rectangle, so exactly one is shown. Adding is disabled
  // only at an empty last used list, where there is no object to add.
  if (atFavourites()) {
    showControl(list, idAddFavourite, 0);
    showControl(list, idRemoveFavourite, 1);
    setControlDisabled(list, idRemoveFavourite, favoriteCount == 0 ? 1 : 0);
  } else {
    showControl(list, idAddFavourite, 1);
    showControl(list, idRemoveFavourite, 0);
    setControlDisabled(list, idAddFavourite, !atPack() && lastUsedCount == 0 ? 1 : 0);
  }

  // Nothing can be chosen here, so the options are switched off and the import switches cleared;
  // otherwise Ok could still report a setting made for an earlier object.
  if (countCategoryObjects(ref()) <= 0 || !object) {
    showControl(list, idColour, 1);
    setColourSwatch(list, idColour, 0, 0);
    setControlDisabled(list, idColour, 1);
    showControl(list, idStyles, 0);
    setControlDisabled(list, idStyles, 1);
    for (int32_t id : {idParticles, idImportAll, idRealSize}) showDisabledOff(id);
    setToggle(idGps, false, 0);
    importInRealSize = importAllOfType = 0;
    flags &= ~refRealSize;
  } else {
    // Colour button and style combo share one place. No style, or one style with flag bit 0, gives
    // a live colour button; one style without that bit gives a disabled one; two or more give the
    // combo. So one style with flags 0x2 cannot be coloured here, and three styles show the list.
    if (object->styleCount == 0 || (object->styleCount == 1 && (object->flags & 0x1))) {
      showControl(list, idColour, 1);
      setControlDisabled(list, idColour, 0);
      setColourSwatch(list, idColour, ref().color, 0);
      showControl(list, idStyles, 0);
    } else if (object->styleCount == 1) {
      showControl(list, idColour, 1);
      setColourSwatch(list, idColour, 0, 0);
      setControlDisabled(list, idColour, 1);
      showControl(list, idStyles, 0);
      setControlDisabled(list, idStyles, 1);
    } else {
      buildStyleList(pack, *object);
      int32_t* table = sortChoiceList(object->styleCount, 0);
      freeControlImages(list, idStyles);
      resetCombo(list, -1, -1, -1, -1, -1, idStyles, 0, object->styleCount, 1, nullptr, nullptr,
                 nullptr, nullptr, keepSetting<const uint8_t* const>(), -1, table);
      buildComboImages(list, idStyles, choiceListBuffer, object->styleCount);
      showControl(list, idStyles, 1);
      setControlDisabled(list, idStyles, 0);
      showControl(list, idColour, 0);
      selectComboValue(list, idStyles, refStyle(ref()));
    }
    const bool mapOk = mapAllowsPlacedImport();
    // The object, the place of the call and the map must all permit it. A placementFlag of 5
    // passes, as 5 & 3 is 1; a value of 3 does not.
    const bool importAllOk =
        (flags & ObjectImportAllOfType) && (open.placementFlag & 3) == 1 && mapOk;
    setToggle(idImportAll, importAllOk, 0);
    // Cleared on each refresh, even when the option is available, so the switch does not carry
    // over from one object to the next.
    importAllOfType = 0;
    // Either object flag is enough, so an object that can be imported as a whole type also offers
    // real size. importInRealSize mirrors the flag in the reference, and the two are changed
    // together.
    const bool realSizeOk = (flags & (ObjectImportAllOfType | ObjectRealSizeCapable)) && mapOk;
    if (realSizeOk) {
      importInRealSize = (flags & refRealSize) ? 1 : 0;
      setToggle(idRealSize, true, importInRealSize);
    } else {
      flags &= ~refRealSize;
      importInRealSize = 0;
      setToggle(idRealSize, false, 0);
    }
    // When the object lacks particles or a position, the toggle reads off although the user's bit
    // in the flags is left untouched.
    setToggle(idParticles, (flags & ObjectHasParticles) != 0, (flags & refParticlesOn) ? 1 : 0);
    setToggle(idGps, (flags & ObjectHasPosition) != 0, (flags & refUseGpsData) ? 1 : 0);
  }
  for (int32_t id : {idColour, idStyles, idParticles, idImportAll, idRealSize, idGps,
                     idAddFavourite, idRemoveFavourite})
    redraw(id);
  drawCaptionLabel(idAppearanceLabel, 492);
  drawCaptionLabel(idGpsLabel, 501);
  drawCaptionLabel(idImportAllLabel, 494);
  drawCaptionLabel(idRealSizeLabel, 495);
  drawCaptionLabel(idParticleLabel, 489);
}

void drawListStrip() {
  if (!open.list || !selectedObjectRef) return;
  drawStripBackground();
  const bool favourites = atFavourites();
  const int32_t n = favourites ? favoriteCount : lastUsedCount;
  const FavoriteEntry* entries = favourites ? favoriteObjects : lastUsedObjects;
  const int32_t s = scrollPositionOf(open.list, idStripScroll);
  std::vector<uint8_t> rgba(size_t(listPictureWidth) * listPictureHeight * 4);
  for (int32_t e = 0; e < n; ++e) {
    // The scroll position is in pixels, not cells. With a pitch of 120 and a scroll of 150, entry
    // 2 starts at 240 - 150 = 90 pixels from the strip's left edge.
    const int32_t x = open.x + 14 - s + stripCellPitch * e;
    if (!cellVisible(x)) continue;
    listPictureToRgba(entries[e].picture, rgba.data());
    blitInStrip(rgba.data(), x, open.y + 413, listPictureWidth, listPictureHeight);
    // The selected cell is found by comparing objects, not by index. With import-all on, every
    // visible cell gets the selected frame.
    drawCellFrame(sameListObject(entries[e].ref, ref()) || importAllOfType == 1, x);
    const int32_t p = favourites ? packOfFavorite(e) : packOfLastUsed(e);
    std::u16string name;
    // An entry whose pack is not installed, or whose index is past the pack's objects, keeps its
    // stored picture and gets an empty name.
    if (p >= 0 && p < objectPackCount && entries[e].ref.itemIndex < objectPacks[p].objectCount)
      name = packLocaleText(objectPacks[p], packObjects[p][entries[e].ref.itemIndex].nameIndex);
    drawCellName(name, x);
  }
}

// Draws the strip for whichever position is current, handing list positions to drawListStrip. It
// is also the scroll bar's callback, so it takes no arguments and gets everything from the shared
// state.
void drawPackStrip() {
  if (!open.list || !selectedObjectRef) return;
  if (!atPack()) {
    drawListStrip();
    return;
  }
  drawStripBackground();
  if (countCategoryObjects(ref()) <= 0) return;
  const int32_t s = scrollPositionOf(open.list, idStripScroll);
  // Taken from the combo and not from the reference, so the category list must be set up and
  // selected before the strip is drawn.
  const int32_t category = selectedValueOf(open.list, idCategories);
  const ObjectPack& pack = objectPacks[currentPackIndex];
  std::vector<uint8_t> keyedPicture(size_t(listPictureWidth) * listPictureHeight * 4);
  const int32_t objects = std::min(pack.objectCount, packObjectCapacity);
  // k is the column in the pack and j the cell, which advances only for objects of the category.
  // With categories 0, 1, 0, 1 and category 1 shown, columns 1 and 3 become cells 0 and 1. A click
  // is turned back into a column by nthCategoryObject, which has to count in the same order.
  for (int32_t k = 0, j = 0; k < objects; ++k) {
    const PackObject& object = packObjects[currentPackIndex][k];
    if (object.category != category) continue;
    const int32_t x = open.x + 14 - s + stripCellPitch * j++;
    if (!cellVisible(x)) continue;
    // Without a thumbnail the cell still gets its frame and name, so it can be recognised and
    // clicked.
    if (const uint8_t* thumbnail = packThumbnail(pack, object.thumbnailIndex)) {
      keyThumbnail(thumbnail, keyedPicture.data());
      blitInStrip(keyedPicture.data(), x, open.y + 413, listPictureWidth, listPictureHeight);
    }
    drawCellFrame(k == ref().itemIndex || importAllOfType == 1, x);
    drawCellName(packLocaleText(pack, object.nameIndex), x);
  }
}

// Paints from back to front: group boxes and captions, then the controls, then the strip. The
// options are refreshed before drawControls because the refresh decides which controls are shown.
void drawSelectionDialog() {
  if (!open.list) return;
  const int32_t x = open.x, y = open.y;
  const uint8_t* panel = panelColour();
  drawInnerPanel(x + 10, y + 41, 520, 360);
  // Top and height of each box; every box starts 4 pixels below the end of the one before, as in
  // 41 + 80 + 4 = 125. Their headings are the consecutive texts 496 to 500.
  const int32_t boxes[5][2] = {{41, 80}, {125, 80}, {209, 52}, {265, 52}, {321, 80}};
  for (int32_t b = 0; b < 5; ++b) {
    drawGroupBox(x + 535, y + boxes[b][0], 334, boxes[b][1], panel[0], panel[1], panel[2]);
    drawText(mainWindow, textOf(496 + b), captionFont, x + 541, y + boxes[b][0] + 7);
  }
  drawInnerPanel(x + 670, y + 543, 199, 32);
  drawCaption(mainWindow, open.list, idSelectionTitle, textOf(txt::ObjectSelection), titleFont);
  drawCaption(mainWindow, open.list, idMainLabel, textOf(txt::MainCategory), captionFont);
  drawCaption(mainWindow, open.list, idSubLabel, textOf(txt::Subcategory), captionFont);
  refreshSelectionOptions();
  drawControls(open.list);
  // The two favourite buttons share one rectangle: only the shown one is drawn, or the hidden
  // one, drawn last, would cover it.
  for (int32_t id :
       {idSelectionOk, idSelectionCancel, idAddFavourite, idRemoveFavourite, idColour}) {
    const Control* c = controlById(open.list, id);
    if (c && c->shown) drawControlImage(mainWindow, open.list, id);
  }
  drawPackStrip();
}

// The reference is changed while the dialog runs, not just at the end. The result is a set of
// bits: SelectionAccepted is added only by a valid Ok, and the change bits alone do not mean
// acceptance. A null reference, Cancel and an Ok on an empty list give 0.
int32_t objectSelectionDialog(PoolObjectRef* reference, int32_t placementFlag, int32_t areaWidth,
                              int32_t areaHeight, double longitude, double latitude) {
  if (!reference) return 0;
  // Loaded before a starting position is settled, since that may take the first entry of a list.
  // The lists are saved again on the way out, after Cancel too, so changes to the favourites do
  // not depend on Ok.
  loadFavoriteLists();
  selectedFavoriteIndex = 0;
  open = OpenSelection();
  open.placementFlag = placementFlag;
  open.areaWidth = areaWidth;
  open.areaHeight = areaHeight;
  // The preview renders without the screen overlays and the routes' highlight.
  showSceneOverlays(false);
  previewLatitude = previewLat = latitude;
  previewLongitude = previewLon = longitude;
  pushOverlay();
  createPreviewBackdrop();
  // The main tab is 0 while the dialog runs and is put back during closing, with or without a
  // control list.
  const int16_t savedTab = projectSettings.mainTab;
  projectSettings.mainTab = 0;
  int32_t result = 0;
  objectSelectionOrigin(areaWidth, areaHeight, open.x, open.y);
  const int32_t x = open.x, y = open.y;
  // Copied before the defaults below are filled in, so Cancel returns exactly what the caller
  // passed.
  const PoolObjectRef savedRef = *reference;
  selectedObjectRef = reference;
  PoolObjectRef& r = *reference;

  // The position: the reference's pack when it is installed, else the one shown last.
  for (int32_t p = 0; p < objectPackCount; ++p)
    if (std::memcmp(objectPacks[p].path, r.packName, sizeof r.packName) == 0) {
      currentPackIndex = p;
      break;
    }
  // Valid positions run from 0 to objectPackCount + 1, the last two being the lists. A position
  // left from a time with more packs falls back to 0.
  if (currentPackIndex < 0 || currentPackIndex >= objectPackCount + 2) currentPackIndex = 0;
  // An empty object name marks a new reference: it starts from the last accepted choice and
  // colour. One that already names an object keeps its own.
  const bool chosen = r.objectName[0] != 0;
  if (!chosen) {
    currentObjectColour = lastObjectColour;
    setRefCategory(r, lastChosenCategory);
    setRefObjectIndex(r, lastChosenObject);
    setRefStyle(r, lastChosenStyle);
  } else {
    currentObjectColour = r.color;
  }
  // The remembered choice may come from another pack or no longer exist. Category, object and
  // style are checked in this order because each is only meaningful within the one before.
  if (atPack()) {
    if (refCategory(r) >= objectPacks[currentPackIndex].maxTypes) setRefCategory(r, 0);
    if (categoryPositionOf(r) >= countCategoryObjects(r))
      setRefObjectIndex(r, uint16_t(nthCategoryObject(r, 0)));
    const PackObject* object = referencedObject();
    if (object && refStyle(r) >= object->styleCount) setRefStyle(r, 0);
  }
  if (chosen) {
    // An existing object keeps its flags across the build, and the result stays 0 since nothing
    // was chosen yet. The other two branches fill the reference and so already report
    // ObjectChanged.
    const uint32_t flags = r.flags;
    buildPackObjectPreview(1, longitude, latitude);
    r.flags = flags;
  } else if (atPack()) {
    fillRefFromPackObject(r, currentPackIndex);
    buildPackObjectPreview(0, longitude, latitude);
    result |= ObjectChanged;
  } else {
    const FavoriteEntry& first = atFavourites() ? favoriteObjects[0] : lastUsedObjects[0];
    chooseListEntry(first);
    result |= ObjectChanged;
  }

  const int32_t savedModal = modalDialogOpen;
  // Without a window or a list the dialog only shows an error, but it still goes through the
  // clean-up at the end, which has to undo the steps taken so far.
  ControlList* list = mainWindow ? newControlList(50) : nullptr;
  if (!list) {
    showButtonInitError();
  } else {
    open.list = list;
    uint8_t* none[6] = {};
    addLabel(list, x + 20, y + 8, 262, 26, TextLeft, idSelectionTitle);
    addButton(list, x + 675, y + 547, 93, 24, Fade, idSelectionOk, nullptr, nullptr, nullptr,
              nullptr);
    addButton(list, x + 769, y + 547, 93, 24, Fade, idSelectionCancel, nullptr, nullptr, nullptr,
              nullptr);
    setUpPackList(true);
    setUpCategoryList(true);
    addButton(list, x + 648, y + 150, 215, 24, Fade, idColour, nullptr, nullptr, nullptr, nullptr);
    const uint8_t* pieces[8];
    comboFrame.clockwise(pieces);
    // Starts with one entry as a placeholder; refreshSelectionOptions resets it with the styles of
    // the current object.
    addCombo(list, x + 648, y + 150, 215, 24, Fade, idStyles, 0, 1, 1, nullptr, nullptr, nullptr,
             nullptr, pieces, 9, nullptr);
    addToggle(list, x + 648, y + 178, 215, 24, Fade, idParticles, 0, none, nullptr);
    addToggle(list, x + 648, y + 234, 215, 24, Fade, idGps, 0, none, nullptr);
    addButton(list, x + 540, y + 290, 323, 24, Fade, idAddFavourite, nullptr, nullptr, nullptr,
              nullptr);
    addButton(list, x + 540, y + 290, 323, 24, Fade, idRemoveFavourite, nullptr, nullptr, nullptr,
              nullptr);
    uint8_t* checks[6];
    // These pictures are borrowed from checkSwitch, which is why closing frees toggle images only
    // for idParticles and idGps.
    for (int32_t k = 0; k < 6; ++k) checks[k] = checkSwitch[k];
    addToggle(list, x + 540, y + 346, 23, 20, Fade, idImportAll, importAllOfType, checks, nullptr);
    addToggle(list, x + 540, y + 374, 23, 20, Fade, idRealSize, importInRealSize, checks, nullptr);
    addLabel(list, x + 493, y + 68, 150, 24, TextRight, idMainLabel);
    addLabel(list, x + 493, y + 96, 150, 24, TextRight, idSubLabel);
    addLabel(list, x + 493, y + 152, 150, 24, TextRight, idAppearanceLabel);
    addLabel(list, x + 493, y + 180, 150, 24, TextRight, idParticleLabel);
    addLabel(list, x + 493, y + 236, 150, 24, TextRight, idGpsLabel);
    addLabel(list, x + 576, y + 348, 200, 24, TextLeft, idImportAllLabel);
    addLabel(list, x + 576, y + 376, 200, 24, TextLeft, idRealSizeLabel);
    uint8_t* thumb[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                         mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
    addScrollBar(list, x + 14, y + 440 + thumbnailHeight, stripWidth, 10, 0, idStripScroll, 0,
                 stripWidth, stripWidth, 12, 3, thumb, drawPackStrip);
    addArea(list, x + 14, y + 408, stripWidth, 115, 0, idStrip);
    setStripRange(countCategoryObjects(r), atPack() ? categoryPositionOf(r) : 0);
    buildCaptionButtonImages(list, idSelectionOk, textOf(txt::Ok_64));
    buildCaptionButtonImages(list, idSelectionCancel, textOf(txt::Cancel_65));
    buildCaptionButtonImages(list, idAddFavourite, textOf(txt::PlaceObjectInFavoritesList));
    buildCaptionButtonImages(list, idRemoveFavourite, textOf(txt::RemoveObjectFromFavoriteList));
    buildSideIconButtonImages(list, idColour, textOf(txt::ChooseColor));
    buildTwoCaptionToggleImages(list, idParticles, textOf(txt::Off_490), textOf(txt::On_491), nullptr);
    buildTwoCaptionToggleImages(list, idGps, textOf(txt::DoNotUseData), textOf(txt::UseData), nullptr);
    for (int32_t id :
         {idSelectionOk, idSelectionCancel, idPacks, idCategories, idStripScroll, idStrip})
      showControl(list, id, 1);
    highlightAllRoutes(0);

    drawDialogPanel(x, y, objectSelectionWidth, objectSelectionHeight);
    drawInnerPanel(x + 10, y + 404, 859, 135);
    modalDialogOpen = 1;
    drawSelectionDialog();
    setViewpoint(latitude, longitude, rangeToInternalDistance(3000000), 0, 45, 0, true);
    hidePreviewWindow();
    placeView(x + 14, y + 45, 512, 352, 0);
    posePreview(0);
    posePreview(0);
    flushWindow(mainWindow);
    showPreviewWindow();
    notifyDialogShown(DialogKind::ObjectSelection, list);

    int32_t endCode = -1;
    // The ticks pose the object's preview in the dialog's own view. The end code only ends the
    // loop (0 after a valid Ok, 1 otherwise); the result bits say what was chosen.
    DialogLoop loop;
    loop.wait.onTimer = [] { posePreview(0); };
    loop.openResult = -1;
    loop.quitResult = -1;
    DialogEvents events;
    events.comboChosen = [&](const Control& c) {
      if (c.id == idPacks) {
        // The limit keeps the position inside the packs and the two lists, also when the combo
        // returns a negative value.
        currentPackIndex = std::clamp(selectedValueOf(list, idPacks), 0, objectPackCount + 1);
        // A new pack starts at the first object of category 0 with style 0. The reference is set
        // before the category list is rebuilt, because that list selects the reference's category.
        if (atPack()) {
          setRefCategory(r, 0);
          setRefObjectIndex(r, uint16_t(nthCategoryObject(r, 0)));
          setRefStyle(r, 0);
          fillRefFromPackObject(r, currentPackIndex);
          setStripRange(countCategoryObjects(r), 0);
          setUpCategoryList(false);
          buildPackObjectPreview(0, longitude, latitude);
        } else {
          const bool favourites = atFavourites();
          selectedFavoriteIndex = 0;
          chooseListEntry(favourites ? favoriteObjects[0] : lastUsedObjects[0]);
          setStripRange(favourites ? favoriteCount : lastUsedCount, 0);
          setUpCategoryList(false);
        }
        drawSelectionDialog();
        result |= ObjectChanged;
      } else if (c.id == idCategories) {
        const int32_t category = selectedValueOf(list, idCategories);
        // Choosing the category already shown only redraws, so the current object and its preview
        // are kept.
        if (atPack() && category >= 0 && category != refCategory(r)) {
          setRefCategory(r, uint16_t(category));
          choosePackObject(nthCategoryObject(r, 0));
          setStripRange(countCategoryObjects(r), categoryPositionOf(r));
          result |= ObjectChanged;
        }
        drawSelectionDialog();
      } else if (c.id == idStyles) {
        setRefStyle(r, uint16_t(std::max(selectedValueOf(list, idStyles), 0)));
        result |= AppearanceChanged;
        // The flags start again from the pack's entry, so switches set earlier for this object are
        // not carried through a change of style.
        if (const PackObject* object = referencedObject()) r.flags = uint32_t(object->flags);
        rebuildPreview(0);
        drawSelectionDialog();
      }
      flushWindow(mainWindow);
    };
    events.released = [&](const Control& c, const GuiEvent& event) {
      switch (c.id) {
        case idStrip: {
          // Reverses the cell layout of the strip: a click 90 pixels into it with a scroll of 150
          // and a pitch of 120 gives (90 + 150) / 120 = cell 2. Clicks beyond the last cell are
          // ignored.
          const int32_t index =
              (event.x - x - 14 + scrollPositionOf(list, idStripScroll)) / stripCellPitch;
          if (index < 0 || index >= countCategoryObjects(r)) break;
          if (atPack()) {
            choosePackObject(nthCategoryObject(r, index));
          } else if (atFavourites()) {
            selectedFavoriteIndex = index;
            chooseListEntry(favoriteObjects[index]);
          } else {
            chooseListEntry(lastUsedObjects[index]);
          }
          // This order matters: the refresh clears importAllOfType, and the strip then frames only
          // the new object.
          refreshSelectionOptions();
          drawPackStrip();
          result |= ObjectChanged;
          break;
        }
        case idParticles: setFlag(refParticlesOn, controlValueOf(list, idParticles) != 0); break;
        case idImportAll:
          importAllOfType = controlValueOf(list, idImportAll);
          // Importing all objects of a type implies real size, so the variable, the flag and the
          // toggle are set together. Switching import-all off leaves real size on.
          if (importAllOfType == 1) {
            importInRealSize = 1;
            r.flags |= refRealSize;
            setControlValue(list, idRealSize, 1);
            redraw(idRealSize);
          }
          drawPackStrip();
          break;
        case idRealSize:
          importInRealSize = controlValueOf(list, idRealSize);
          setFlag(refRealSize, importInRealSize != 0);
          drawPackStrip();
          break;
        case idGps: setFlag(refUseGpsData, controlValueOf(list, idGps) != 0); break;
        case idSelectionCancel:
          // The result is cleared as well as the reference restored, so changes made before Cancel
          // are not reported.
          result = 0;
          r = savedRef;
          endCode = 1;
          break;
        case idAddFavourite: {
          // An object that is already a favourite is not added again, and its stored picture
          // stays.
          if (findListObject(favoriteObjects, favoriteCount, r) >= 0) break;
          FavoriteEntry entry;
          std::memset(entry.picture, 0, sizeof entry.picture);
          renderListPicture(entry.picture);
          pushListEntry(favoriteObjects, favoriteCount, favoriteCapacity, r, entry.picture);
          break;
        }
        case idRemoveFavourite:
          if (favoriteCount <= 0) break;
          // After the removal the selection moves to the entry before: with three entries and
          // index 2, index 1 is chosen next. Index 0 stays 0 and so names the entry that moved up.
          // Once the list is empty the reference is left alone, and Ok will refuse it.
          removeFavorite(std::clamp(selectedFavoriteIndex, 0, favoriteCount - 1));
          if (selectedFavoriteIndex > 0) --selectedFavoriteIndex;
          if (favoriteCount > 0) {
            chooseListEntry(favoriteObjects[selectedFavoriteIndex]);
            result |= ObjectChanged;
          }
          setStripRange(favoriteCount, 0);
          refreshSelectionOptions();
          drawPackStrip();
          break;
        case idColour: {
          chooseColor(&currentObjectColour, 0, areaWidth, areaHeight);
          // Set again after the colour dialog, so the redraws below work on this dialog's
          // controls.
          open.list = list;
          r.color = currentObjectColour;
          writeColourFile();
          result |= AppearanceChanged;
          if (const PackObject* object = referencedObject()) r.flags = uint32_t(object->flags);
          rebuildPreview(1);
          // The panel is painted again in full, from the back, because the colour dialog was
          // opened over it.
          drawDialogPanel(x, y, objectSelectionWidth, objectSelectionHeight);
          drawInnerPanel(x + 10, y + 404, 859, 135);
          drawSelectionDialog();
          break;
        }
        case idSelectionOk: {
          // A pack position always counts as valid, a list position only when its list has an
          // entry. Otherwise Ok acts like Cancel and restores the saved reference.
          const bool valid = atPack() || (atFavourites() && favoriteCount > 0) ||
                             (!atPack() && !atFavourites() && lastUsedCount > 0);
          if (!valid) {
            result = 0;
            r = savedRef;
            endCode = 1;
            break;
          }
          // Remembered as the starting point for the next reference without an object; Cancel does
          // not get here, so a rejected choice is not remembered.
          lastObjectColour = currentObjectColour;
          lastChosenCategory = refCategory(r);
          lastChosenObject = refObjectIndex(r);
          lastChosenStyle = refStyle(r);
          if (importAllOfType == 1) result |= ImportAllAtOk;
          if (importInRealSize == 1) result |= RealSizeAtOk;
          // An object already in the last used list is not entered a second time. The picture is
          // rendered now, while the preview still exists.
          if (findListObject(lastUsedObjects, lastUsedCount, r) < 0) {
            FavoriteEntry entry;
            std::memset(entry.picture, 0, sizeof entry.picture);
            renderListPicture(entry.picture);
            pushListEntry(lastUsedObjects, lastUsedCount, lastUsedCapacity, r, entry.picture);
          }
          result |= SelectionAccepted;
          endCode = 0;
          break;
        }
        default: break;
      }
      flushWindow(mainWindow);
    };
    runDialogLoop(list, endCode, loop, events);
    // The images are found through the list by control id, so they are freed before the list
    // itself.
    for (int32_t id :
         {idSelectionOk, idSelectionCancel, idColour, idAddFavourite, idRemoveFavourite})
      freeButtonImages(list, id);
    for (int32_t id : {idPacks, idCategories, idStyles}) freeControlImages(list, id);
    for (int32_t id : {idParticles, idGps}) freeToggleImages(list, id);
    freeControlList(list);
    open.list = nullptr;
  }
  removePreviewBackdrop();
  // The preview object is hidden and made unpickable, not deleted here, so it does not remain in
  // the main view.
  if (previewObject) {
    previewObject->setPickable(false);
    previewObject->setVisible(false);
  }
  // From here on the opening steps are undone. This part lies outside the list branch, so it runs
  // after a failed opening too.
  if (mainWindow) mainWindow->fullRepaint = 1;
  modalDialogOpen = savedModal;
  projectSettings.mainTab = savedTab;
  popDialogOverlay(0);
  showSceneOverlays(true);
  saveFavoriteLists();
  return result;
}
