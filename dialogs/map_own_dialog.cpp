// The own-maps dialog: rebuilt from the map descriptions after every choice, with the working
// copy kept across rebuilds.
#include "dialogs/map_own_dialog.h"

#include "dialogs/dialog_loop.h"
#include "dialogs/map_own_file_dialog.h"

#include <string>
#include <vector>

#include "dialogs/colour_requester.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/map_dialog_parts.h"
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
#include "platform/text.h"

// Each pass of the loop scans the maps, builds the controls from `work`, runs them until a choice
// is made and frees them again. Choices travel between passes in `work`; the project receives them
// through applyOwnMapSelection on Ok.
int32_t ownMapsDialog(int32_t areaWidth, int32_t areaHeight) {
  constexpr int32_t kWidth = 433, kHeight = 308;
  constexpr int32_t idOk = 100, idCancel = 101, idTitle = 102, idImport = 111, idMap = 112,
                    idDelete = 115, idDeleteList = 118, idBackground = 125;
  const int32_t x0 = dialogX(areaWidth, kWidth), y0 = dialogY(areaHeight, kHeight);
  OwnMapSelection work = ownMapSelectionFromProject();
  // Read before the first showDialog, so that endMapDialogBuild can put back the caller's value
  // after every pass.
  const int32_t savedModal = modalDialogOpen;
  bool firstBuild = true;
  // Negative means undecided. A pass that ends for a rebuild leaves it at -1 and the loop goes
  // round again; 0, 1 or 4 ends it.
  int32_t result = -1;

  while (result < 0) {
    // Scanned anew in each pass, so an import or a removal of the previous pass shows up. The
    // lists below hold indices into imageLayers and must therefore be built after the scan.
    scanMapDescriptions();
    OwnMapSelectionLists lists = buildOwnMapSelectionLists(work);
    int32_t closeResult = 0;
    ControlList* list = newMapDialogList(work.result, closeResult);
    // Leaves without popDialogOverlay, since newMapDialogList has already popped it.
    if (!list) return closeResult;
    // Item 0 is "off", so item n stands for lists.maps[n - 1]; with two maps the combo has three
    // items.
    std::vector<std::u16string> maps = {textOf(txt::Off_563)}, deletable;
    appendLayerNames(maps, lists.maps, imageLayers);
    appendLayerNames(deletable, lists.deletable, imageLayers);

    // Row labels are 170 wide and end 10 pixels before their controls.
    addLabel(list, x0 + 20, y0 + 8, 262, 26, TextLeft, idTitle);
    addGroupCaption(list, x0 + 20, y0 + 45, 1104);
    addRowLabel(list, x0, y0 + 67, 1100);
    addButton(list, x0 + 180, y0 + 65, 232, 24, Fade, idBackground, nullptr, nullptr, nullptr, nullptr);
    buildCaptionButtonImages(list, idBackground, textOf(txt::ChooseColor));
    // Sets the top byte for the swatch alone: 0x00336699 is shown as 0xFF336699, while the working
    // colour keeps its value.
    setColourSwatch(list, idBackground, work.backgroundColour | 0xFF000000u, 0);
    addGroupCaption(list, x0 + 20, y0 + 101, 110);
    addButton(list, x0 + 20, y0 + 121, 392, 24, Fade, idImport, nullptr, nullptr, nullptr, nullptr);
    buildCaptionButtonImages(list, idImport, textOf(txt::ImportNewMap));
    addRowLabel(list, x0, y0 + 151, 1112);
    addItemCombo(list, x0 + 180, y0 + 149, 232, idMap, lists.chosen, joinedItems(maps).c_str(),
                 static_cast<int32_t>(maps.size()));
    const bool canDelete = addDeleteGroup(list, x0, y0 + 185, y0 + 207, y0 + 235, idDeleteList,
                                          idDelete, deletable, work.deleteIndex);
    addCaptionButton(list, x0 + 227, y0 + 269, idOk, textOf(txt::Ok_64));
    addCaptionButton(list, x0 + 321, y0 + 269, idCancel, textOf(txt::Cancel_65));
    for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);

    // The panel is drawn in the first pass only; the group boxes, captions and controls are drawn
    // again in each pass.
    if (firstBuild) drawDialogPanel(x0, y0, kWidth, kHeight);
    firstBuild = false;
    const uint8_t* panel = panelColour();
    drawGroupBox(x0 + 10, y0 + 41, 411, 52, panel[0], panel[1], panel[2]);
    drawGroupBox(x0 + 10, y0 + 97, 411, 80, panel[0], panel[1], panel[2]);
    drawGroupBox(x0 + 10, y0 + 181, 411, 80, panel[0], panel[1], panel[2]);
    drawInnerPanel(x0 + 222, y0 + 265, 199, 32);
    drawCaption(mainWindow, list, idTitle, textOf(txt::SelectMap_550), titleFont);
    drawGroupCaption(list, 1104, textOf(txt::ChooseColorForBackground));
    drawRowLabel(list, 1100, textOf(txt::BackgroundColor));
    drawGroupCaption(list, 110, textOf(txt::AdditionalMapsSelection));
    drawRowLabel(list, 1112, textOf(txt::SelectMap_564));
    drawDeleteGroupTexts(list);
    showDialog(list, DialogKind::OwnMaps);

    // Belongs to one pass. The handlers set it to end the event loop while `result` is still -1.
    bool rebuild = false;
    DialogLoop loop;
    loop.openResult = -1;
    loop.quitResult = 1;
    loop.rebuild = &rebuild;
    DialogEvents events;
    events.comboChosen = [&](const Control& c) {
      const int32_t chosen = selectedValueOf(list, c.id);
      if (c.id == idMap) {
        chooseOwnMap(work, lists, chosen);
        rebuild = true;
      } else if (c.id == idDeleteList) {
        // Kept in `work`, because the next pass hands it to addDeleteGroup as the chosen item.
        work.deleteIndex = chosen;
        rebuild = true;
      }
    };
    events.released = [&](const Control& c, const GuiEvent&) {
      switch (c.id) {
        case idImport:
          // The import reads this mode from a global, so it has to be set before the dialog opens.
          // Only a return of 0 means that mapImportName names an imported map.
          importAsFlatMap = 1;
          if (selectOwnMapDialog(0, areaWidth, areaHeight) == 0)
            work.mapName = platform::u16FromArray(mapImportName);
          work.result |= kMapsChanged;
          rebuild = true;
          break;
        case idDelete:
          // Without a map the delete list holds just its placeholder, and deleteIndex would point
          // at no own map; canDelete is tested first, so the question is not even asked then.
          if (canDelete && confirmMapDeletion(areaWidth, areaHeight)) {
            work.result |= kMapsChanged;
            removeFlatOwnMap(lists, work.deleteIndex);
          }
          rebuild = true;
          break;
        case idBackground:
          // Edits the working colour in place; the rebuild then repaints the swatch from it.
          chooseColor(&work.backgroundColour, 0, areaWidth, areaHeight);
          rebuild = true;
          break;
        case idOk:
          applyOwnMapSelection(work, lists);
          // work.result is 0, or has kMapsChanged set by an import or a deletion; being
          // non-negative, it ends the outer loop.
          result = work.result;
          break;
        case idCancel: result = 1; break;
        default: break;
      }
    };
    runDialogLoop(list, result, loop, events);
    endMapDialogBuild(list, savedModal);
  }
  // The one pop of the normal way out, after the last pass has freed its list.
  popDialogOverlay(0);
  return result;
}
