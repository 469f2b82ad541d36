/*
 * Builds and tears down the pieces a map dialog needs again on each rebuild. A pass takes its
 * control list from newMapDialogList, adds the delete group with addDeleteGroup, draws that
 * group's texts with drawDeleteGroupTexts once its controls exist, and ends with
 * endMapDialogBuild. No state is kept here: the modal flag, the main window and the layer count
 * are globals, and the list is handed from call to call.
 */
#include "dialogs/map_dialog_parts.h"

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/message_box.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "platform/text.h"

ControlList* newMapDialogList(int32_t resultSoFar, int32_t& closeResult) {
  if (baseLayerCount == 0) {
    // Both null exits pop the overlay themselves, so a caller returns closeResult at once and must
    // not pop again.
    popDialogOverlay(0);
    closeResult = 1;
    return nullptr;
  }
  ControlList* list = mainWindow ? newControlList(50) : nullptr;
  if (!list) {
    showButtonInitError();
    popDialogOverlay(0);
    closeResult = resultSoFar;
  }
  return list;
}

std::u16string joinedItems(const std::vector<std::u16string>& items) {
  std::u16string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += u'|';
    text += items[i];
  }
  return text;
}

void appendLayerNames(std::vector<std::u16string>& names, const std::vector<int32_t>& indices,
                      const MapDescription* layers) {
  for (int32_t i : indices) names.push_back(platform::u16FromArray(layers[i].Name));
}

bool addDeleteGroup(ControlList* list, int32_t x0, int32_t y, int32_t comboY, int32_t buttonY,
                    int32_t comboId, int32_t deleteId, std::vector<std::u16string> deletable,
                    int32_t chosen) {
  const bool canDelete = !deletable.empty();
  // canDelete is read before this placeholder goes in. The vector comes by value, so the caller's
  // own list stays empty.
  if (!canDelete) deletable.push_back(textOf(txt::Dashes));
  addGroupCaption(list, x0 + 20, y, 1116);
  addRowLabel(list, x0, y + 22, 1115);
  addItemCombo(list, x0 + 180, comboY, 232, comboId, chosen, joinedItems(deletable).c_str(),
               static_cast<int32_t>(deletable.size()));
  addButton(list, x0 + 20, buttonY, 392, 24, Fade, deleteId, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, deleteId, textOf(txt::RemoveMapAndDeleteCache));
  if (!canDelete) setControlDisabled(list, deleteId, 1);
  return canDelete;
}

void drawDeleteGroupTexts(ControlList* list) {
  drawGroupCaption(list, 1116, textOf(txt::RemoveMapDataAndDeleteCache));
  drawRowLabel(list, 1115, textOf(txt::DeleteMap));
}

bool confirmMapDeletion(int32_t areaWidth, int32_t areaHeight) {
  // 0x5A is 0x40 + 0x10 + 0x8 + 0x2: a warning with Yes and No. No gives 2 and a quit gives -1, so
  // both count as a refusal.
  return showMessageBox(textOf(txt::ConfirmDischargeMapAndDeleteCache), 0x5A, areaWidth, areaHeight) == 1;
}

void endMapDialogBuild(ControlList* list, int32_t savedModal) {
  freeDialogList(list);
  modalDialogOpen = savedModal;
  if (mainWindow) mainWindow->fullRepaint = 1;
}
