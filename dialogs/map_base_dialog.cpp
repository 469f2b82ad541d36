// The base-map dialog: rebuilt from the map descriptions after every choice that changes the
// lists, with the working copy kept across rebuilds.
#include "dialogs/map_base_dialog.h"

#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/map_dialog_parts.h"
#include "dialogs/colour_requester.h"
#include "dialogs/map_own_dialog.h"
#include "dialogs/map_own_file_dialog.h"
#include "dialogs/message_box.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "maps/map_descriptions.h"
#include "maps/map_selection.h"
#include "maps/own_map_import_data.h"
#include "model/project_settings.h"
#include "platform/hook_registry.h"
#include "platform/text.h"

// Each pass of the outer loop scans the maps, builds a fresh control list from `work`, draws it
// and runs the event loop on it. A handler that alters what the lists or pictures show sets
// `rebuild` and leaves `result` at -1, so the next pass starts over from the same `work`. Ok and
// Cancel set a result of 0 or more, which ends the outer loop.
int32_t baseMapDialog(int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t kWidth = 433, kHeight = 708;
  // The gaps are taken: the additional-map combos use 112 to 114 and their visibility buttons 121
  // to 123, each computed as first id plus row. A new control must not reuse these.
  constexpr int32_t idOk = 100, idCancel = 101, idTitle = 102, idBase = 103, idImport = 111,
                    idExtra1 = 112, idDelete = 115, idBoundaries = 116, idBoundariesColour = 117,
                    idDeleteList = 118, idCityNames = 119, idCityNamesColour = 120,
                    idVisibility1 = 121, idCityLights = 124, idMountains = 126;
  const int32_t x0 = dialogX(areaWidth, kWidth), y0 = dialogY(areaHeight, kHeight);
  BaseMapSelection work = baseMapSelectionFromProject();
  // Read once, ahead of the loop, so that every pass hands `endMapDialogBuild` the value from
  // before this dialog opened and not one left by an earlier pass.
  const int32_t savedModal = modalDialogOpen;
  bool firstBuild = true;
  int32_t result = -1;  // -1 while open

  while (result < 0) {
    // Repeated on every pass because an import or a deletion in the previous one may have changed
    // which maps are installed. The lists below must come from the new scan.
    scanMapDescriptions();
    MapSelectionLists lists = buildMapSelectionLists(work);
    int32_t closeResult = 0;
    ControlList* list = newMapDialogList(work.result, closeResult);
    if (!list) return closeResult;
    // `extras` starts with the "off" entry, so index 0 means no map in that row and the first real
    // map is index 1. `bases` has no such entry, as a base map can't be switched off.
    std::vector<std::u16string> bases, extras = {textOf(txt::Off_563)}, deletable;
    appendLayerNames(bases, lists.bases, baseLayers);
    appendLayerNames(extras, lists.additional, imageLayers);
    appendLayerNames(deletable, lists.deletable, imageLayers);

    addLabel(list, x0 + 20, y0 + 8, 262, 26, TextLeft, idTitle);
    // The ids from 1100 up, and 110, only reserve places for texts. The drawing calls further down
    // find them by the same id, so both sides must change together.
    addGroupCaption(list, x0 + 20, y0 + 45, 1104);
    // Row labels are 170 wide and end 10 pixels before their controls.
    addRowLabel(list, x0, y0 + 67, 1100);
    addItemCombo(list, x0 + 180, y0 + 65, 232, idBase, lists.chosenBase, joinedItems(bases).c_str(),
                 static_cast<int32_t>(bases.size()));
    addGroupCaption(list, x0 + 20, y0 + 305, 1101);
    addRowLabel(list, x0, y0 + 327, 1102);
    addItemCombo(list, x0 + 180, y0 + 325, 128, idBoundaries, work.boundariesMode, textOf(txt::OffLandList), 3);
    addButton(list, x0 + 312, y0 + 325, 100, 24, Fade, idBoundariesColour, nullptr, nullptr,
              nullptr, nullptr);
    buildSideIconButtonImages(list, idBoundariesColour, textOf(txt::Color_560));
    setColourSwatch(list, idBoundariesColour, work.boundariesColour, 1);
    addRowLabel(list, x0, y0 + 355, 1103);
    addCaptionToggle(list, x0 + 180, y0 + 353, 128, idCityNames, work.cityNamesShown ? 1 : 0,
                     textOf(txt::Off_561), textOf(txt::On_562));
    addButton(list, x0 + 312, y0 + 353, 100, 24, Fade, idCityNamesColour, nullptr, nullptr,
              nullptr, nullptr);
    buildSideIconButtonImages(list, idCityNamesColour, textOf(txt::Color_560));
    setColourSwatch(list, idCityNamesColour, work.cityNamesColour, 1);
    addRowLabel(list, x0, y0 + 383, 1117);
    addCaptionToggle(list, x0 + 180, y0 + 381, 232, idCityLights, work.cityLightsShown ? 1 : 0,
                     textOf(txt::Off_561), textOf(txt::On_562));
    addRowLabel(list, x0, y0 + 411, 1119);
    addCaptionToggle(list, x0 + 180, y0 + 409, 232, idMountains, work.showMountains ? 1 : 0,
                     textOf(txt::Off_561), textOf(txt::On_562));
    addGroupCaption(list, x0 + 20, y0 + 445, 110);
    addButton(list, x0 + 20, y0 + 465, 392, 24, Fade, idImport, nullptr, nullptr, nullptr, nullptr);
    buildCaptionButtonImages(list, idImport, textOf(txt::ImportNewMap));
    // Three rows, 28 pixels apart. For k = 2 the combo is id 114 at y0 + 549, its button id 123
    // and its label id 1114.
    for (int k = 0; k < 3; ++k) {
      addRowLabel(list, x0, y0 + 495 + 28 * k, 1112 + k);
      addItemCombo(list, x0 + 180, y0 + 493 + 28 * k, 200, idExtra1 + k, lists.chosenExtra[k],
                   joinedItems(extras).c_str(), static_cast<int32_t>(extras.size()));
      addButton(list, x0 + 384, y0 + 493 + 28 * k, 28, 24, Fade, idVisibility1 + k, nullptr,
                nullptr, nullptr, nullptr);
      buildCaptionButtonImages(list, idVisibility1 + k, u"...");
    }
    const bool canDelete = addDeleteGroup(list, x0, y0 + 585, y0 + 605, y0 + 633, idDeleteList,
                                          idDelete, deletable, work.deleteIndex);
    addCaptionButton(list, x0 + 227, y0 + 669, idOk, textOf(txt::Ok_64));
    addCaptionButton(list, x0 + 321, y0 + 669, idCancel, textOf(txt::Cancel_65));
    for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);
    // A visibility button is for a chosen map only.
    for (int k = 0; k < 3; ++k)
      if (lists.chosenExtra[k] == 0) setControlDisabled(list, idVisibility1 + k, 1);

    // Drawn on the first pass only; later passes paint their boxes, texts and controls over the
    // panel already there.
    if (firstBuild) drawDialogPanel(x0, y0, kWidth, kHeight);
    firstBuild = false;
    const uint8_t* panel = panelColour();
    // The boxes are stacked with 4 pixels between them: this one ends at 41 + 256 = 297 and the
    // next starts at 301. A change of height moves everything below it, the controls included.
    drawGroupBox(x0 + 10, y0 + 41, 411, 256, panel[0], panel[1], panel[2]);
    drawGroupBox(x0 + 10, y0 + 301, 411, 136, panel[0], panel[1], panel[2]);
    drawGroupBox(x0 + 10, y0 + 441, 411, 136, panel[0], panel[1], panel[2]);
    drawGroupBox(x0 + 10, y0 + 581, 411, 80, panel[0], panel[1], panel[2]);
    drawInnerPanel(x0 + 222, y0 + 665, 199, 32);
    drawListBox(x0 + 20, y0 + 92, 392, 200);
    drawCaption(mainWindow, list, idTitle, textOf(txt::SelectMap_550), titleFont);
    drawGroupCaption(list, 1104, textOf(txt::SelectionOfBasisMap));
    drawRowLabel(list, 1100, textOf(txt::SelectBasisMap));
    drawGroupCaption(list, 1101, textOf(txt::IndicateAdditionalInformation));
    drawRowLabel(list, 1102, textOf(txt::Boundaries_555));
    drawRowLabel(list, 1103, textOf(txt::CityNames_556));
    drawRowLabel(list, 1117, textOf(txt::CityLights));
    drawRowLabel(list, 1119, textOf(txt::Mountains));
    drawGroupCaption(list, 110, textOf(txt::AdditionalMapsSelection));
    // The three row texts are consecutive entries of the text table, 565 to 567, matched to labels
    // 1112 to 1114.
    for (int k = 0; k < 3; ++k) drawRowLabel(list, 1112 + k, textOf(565 + k));
    drawDeleteGroupTexts(list);
    // The package's preview picture, tinted where boundaries are drawn.
    if (readMapPackPreview(work.baseName) == 0) {
      drawMapPackPreview(x0, y0, work.boundariesMode != 0, work.boundariesColour);
    }
    showDialog(list, DialogKind::BaseMaps);

    bool rebuild = false;
    DialogLoop loop;
    loop.openResult = -1;
    // Quitting the loop gives the same result as Cancel, so nothing from `work` is applied.
    loop.quitResult = 1;
    loop.rebuild = &rebuild;
    DialogEvents events;
    // The handlers capture `list`, `lists` and `rebuild` by reference. These belong to the current
    // pass, so the handlers must not outlive it.
    events.comboChosen = [&](const Control& c) {
      const int32_t chosen = selectedValueOf(list, c.id);
      if (c.id == idBase) {
        chooseBaseMap(work, lists, chosen);
        rebuild = true;
      } else if (c.id >= idExtra1 && c.id < idExtra1 + 3) {
        // The id gives the row: 113 - 112 = 1 is the second additional map. `chosen` refers to
        // this pass's `lists`, which is why both go along.
        chooseAdditionalMap(work, lists, c.id - idExtra1, chosen);
        rebuild = true;
      } else if (c.id == idBoundaries) {
        work.boundariesMode = static_cast<int16_t>(chosen);
        work.result |= kMapsChanged;
        // The preview shows the boundaries as chosen at once; the lists stay as they are.
        if (readMapPackPreview(work.baseName) == 0) {
          drawMapPackPreview(x0, y0, work.boundariesMode != 0, work.boundariesColour);
          flushWindow(mainWindow);
        }
      } else if (c.id == idDeleteList) {
        // Only picks the candidate for deletion. Nothing is removed yet, so the change flag stays
        // as it is.
        work.deleteIndex = chosen;
        rebuild = true;
      }
    };
    events.released = [&](const Control& c, const GuiEvent&) {
      switch (c.id) {
        // The switches need no rebuild, as nothing else in the dialog depends on them. Storing the
        // value in `work` lets a later rebuild create the switch in the same position.
        case idCityNames: work.cityNamesShown = static_cast<int16_t>(controlValueOf(list, c.id)); work.result |= kMapsChanged; break;
        case idCityLights: work.cityLightsShown = static_cast<uint8_t>(controlValueOf(list, c.id)); work.result |= kMapsChanged; break;
        case idMountains: work.showMountains = static_cast<uint8_t>(controlValueOf(list, c.id)); work.result |= kMapsChanged; break;
        case idBoundariesColour:
          // The colour is edited in the working copy. The rebuild then repaints the swatch and the
          // tinted preview from it.
          chooseColor(&work.boundariesColour, 1, areaWidth, areaHeight);
          rebuild = true;
          break;
        case idCityNamesColour:
          chooseColor(&work.cityNamesColour, 1, areaWidth, areaHeight);
          rebuild = true;
          break;
        case idVisibility1:
        case idVisibility1 + 1:
        case idVisibility1 + 2:
          visibilitySettingsDialog(c.id - idVisibility1, 0, areaWidth, areaHeight);
          rebuild = true;
          break;
        case idImport:
          // Set before the import dialog opens, so that a value left in this global by a flat-map
          // import doesn't carry over.
          importAsFlatMap = 0;
          selectOwnMapDialog(0, areaWidth, areaHeight);
          work.result |= kMapsChanged;
          rebuild = true;
          break;
        case idDelete:
          // With nothing to delete, the question isn't asked. A confirmed removal happens at once
          // rather than on Ok, so Cancel doesn't bring the map back. The index is valid only for
          // the `lists` of this pass, hence the removal before the rebuild.
          if (canDelete && confirmMapDeletion(areaWidth, areaHeight)) {
            work.result |= kMapsChanged;
            removeOwnMap(lists, work.deleteIndex);
          }
          rebuild = true;
          break;
        case idOk:
          // The only place where the working copy is written to the project. The result is then 0,
          // or carries the change flag gathered by the handlers.
          applyBaseMapSelection(work, lists);
          result = work.result;
          break;
        case idCancel: result = 1; break;
        default: break;
      }
    };
    runDialogLoop(list, result, loop, events);
    // Must run while the list still exists, on every pass, or each rebuild would leave the
    // previous images behind. A new button with images of its own belongs in this set too.
    for (int32_t id : {idImport, idDelete, idBoundariesColour, idCityNamesColour, idVisibility1,
                       idVisibility1 + 1, idVisibility1 + 2})
      freeButtonImages(list, id);
    endMapDialogBuild(list, savedModal);
  }
  popDialogOverlay(0);
  return result;
}

// Stays null until the program sets it; `mapsDialog` then skips the detaching.
void (*mapsDialogDetachLayers)() = nullptr;

// The layers are detached and the preview hidden before either dialog opens, since both can change
// the installed maps. The preview comes back whatever the result, but the layers are not
// reattached here. Any `flatMapMode` other than 1 leads to the base-map dialog.
int32_t mapsDialog(int32_t, int32_t areaWidth, int32_t areaHeight) {
  pushOverlay();
  if (mapsDialogDetachLayers) mapsDialogDetachLayers();
  hidePreviewWindow();
  const int32_t result = projectSettings.flatMapMode == 1 ? ownMapsDialog(areaWidth, areaHeight)
                                            : baseMapDialog(areaWidth, areaHeight);
  showPreviewWindow();
  return result;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mapsDialogDetachLayers)
