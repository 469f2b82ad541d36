// "Select your own map" and "Visibility settings". The own-map dialog is shown again after a
// failed import or an empty field, with what the user entered kept.
#include "dialogs/map_own_file_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_loop.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/message_box.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/event_fetch.h"
#include "gui/file_dialog.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "mainwindow/mainwindow.h"
#include "maps/own_map_import.h"
#include "maps/own_map_import_data.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"

namespace {

// Capacities count the closing zero: 512 leaves room for 511 characters, and 30 for the 29 of a
// map name.
constexpr int32_t kPathCapacity = 512;
constexpr int32_t kNameCapacity = 30;
constexpr int32_t kMaxNameLength = 29;
// The zoom scale of the camera's zoom knob: 4645 is the nearest view.
constexpr int32_t kZoomScale = 4645;

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The path cut after its last separator: the folder with its separator, or "" without one.
std::u16string folderOf(const char16_t* path) {
  // Counts down and tests the character before `i`, so the unsigned index never wraps below 0.
  // "/maps/a.png" stops at i = 6 and gives "/maps/"; a path that already ends in a separator comes
  // back whole.
  const std::u16string p(path);
  for (size_t i = p.size(); i > 0; --i)
    if (isSeparator(p[i - 1])) return p.substr(0, i);
  return u"";
}

// Cuts longer text without notice and always writes the closing zero: 40 characters into a
// capacity of 30 become 29 and a zero. `capacity` must be at least 1 and no larger than the
// buffer. As `text` is a string of its own, a call may pass characters taken from `out` itself.
void copyInto(char16_t* out, int32_t capacity, const std::u16string& text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(out, text.data(), n * sizeof(char16_t));
  out[n] = 0;
}

void redrawField(ControlList* list, int32_t id) {
  const int32_t index = findControl(list, id);
  if (index < 0) return;
  // Erased first, because a shorter new text would leave the end of the old one standing. An id
  // that is not in the list is ignored.
  eraseControl(mainWindow, list->items, index);
  drawControl(mainWindow, list->items, index);
}

// The open-file dialog for the image, starting in the folder of the current image path; on a
// choice the path becomes the image path and fills the map name.
bool browseForImage() {
  char16_t* imagePath = preferences.mapsFolder;
  // The folder is copied out before the preference is overwritten with it, as imagePath points
  // straight into the preferences.
  std::u16string start = folderOf(imagePath);
  copyInto(imagePath, kPathCapacity, start);
  std::vector<char16_t> buffer(fileDialogPathSize, 0);
  // The copy brings no closing zero. It stops one character short of the zero-filled buffer, so
  // the text stays terminated even at full length.
  std::memcpy(buffer.data(), start.data(), std::min<size_t>(start.size(), fileDialogPathSize - 1) * 2);
  int32_t filterIndex = 0;
  if (fileDialog(mainWindow, buffer.data(), textOf(txt::ImagesFilter_522), FileDialogOpen, &filterIndex) != 1)
    return false;
  copyInto(imagePath, kPathCapacity, buffer.data());
  mapNameFromPath(imagePath);
  return true;
}

// The cache folder's chooser: asks with the toolkit's file dialog and keeps the folder part of
// the answer; on 1, `folder` holds the chosen folder.
int32_t chooseFolderWithFileDialog(std::u16string& folder) {
  std::vector<char16_t> buffer(fileDialogPathSize, 0);
  std::memcpy(buffer.data(), folder.data(),
              std::min<size_t>(folder.size(), fileDialogPathSize - 1) * 2);
  int32_t filterIndex = 0;
  // One label and one pattern, each closed by its own zero; the literal's implicit zero follows as
  // the end of the list.
  static const char16_t kAllFiles[] = u"*\0*\0";
  if (fileDialog(mainWindow, buffer.data(), kAllFiles, FileDialogSave, &filterIndex) != 1) return 0;
  folder = folderPartOf(buffer.data());
  // An answer without a folder part counts as no choice. `folder` has been overwritten by then, so
  // callers may use it only after a 1.
  return folder.empty() ? 0 : 1;
}

// Working copy of the visibility dialog.
ControlList* visibilityList = nullptr;
// Start and end are knob positions from 0 to 4645, not the values the project stores.
int32_t visibilityMode = 0, visibilityStart = 0, visibilityEnd = 0;

void drawVisibilityValue(int32_t labelId, int32_t value) {
  if (!visibilityList) return;
  drawCaption(mainWindow, visibilityList, labelId,
              visibilityValueText(value, visibilityMode == 0).c_str(), captionFont);
}

}  // namespace

// Takes the text after the last separator and stops at the first dot, so "/maps/old.town.png"
// gives "old". A file name that starts with a dot gives an empty name, which the own-map dialog
// refuses at Ok.
void mapNameFromPath(const std::u16string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (isSeparator(path[i])) start = i + 1;
  std::u16string name;
  for (size_t i = start; i < path.size() && path[i] != u'.' && path[i] != 0; ++i) name += path[i];
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  // Clearing the whole array supplies the closing zero, since the copy below writes only the
  // characters. The array needs at least 30 elements.
  std::memset(mapImportName, 0, sizeof mapImportName);
  std::memcpy(mapImportName, name.data(), name.size() * sizeof(char16_t));
}

// Opens the file chooser first and then the form, whether or not an image was chosen. The form is
// rebuilt while `result` is -2; the entered texts live outside the loop, in the preferences and in
// nameText. Every way out, also a failed build, reaches the pop at the end that matches
// pushOverlay.
int32_t selectOwnMapDialog(int32_t, int32_t areaWidth, int32_t areaHeight) {
  pushOverlay();
  // Without this, cancelling the file chooser would leave the name of an earlier import in the
  // name field.
  std::memset(mapImportName, 0, sizeof mapImportName);
  const int32_t savedModal = modalDialogOpen;
  browseForImage();
  // The name field edits its own buffer; mapImportName is filled from it at Ok.
  char16_t nameText[kNameCapacity + 1] = {};
  copyInto(nameText, kNameCapacity, mapImportName);

  constexpr int32_t kWidth = 433, kHeight = 258;
  const int32_t x = dialogX(areaWidth, kWidth), y = dialogY(areaHeight, kHeight);
  bool firstBuild = true;
  int32_t result = -2;
  while (result == -2) {
    ControlList* list = mainWindow ? newControlList(50) : nullptr;
    if (!list) {
      showButtonInitError();
      result = 1;
      break;
    }
    addLabel(list, x + 20, y + 8, 262, 26, TextLeft, 102);
    const uint8_t* pieces[8];
    box8.clockwise(pieces);
    // Packs the three bytes as 0xRRGGBB: 0x20, 0x30 and 0x40 become 0x203040.
    const uint32_t fieldColour = uint32_t(listFillColour[0]) << 16 |
                                 uint32_t(listFillColour[1]) << 8 | listFillColour[2];
    // Light text: the skin's field colour is dark.
    constexpr uint32_t fieldText = 0xE8E8E8;
    const int32_t captions[3] = {600, 601, 602};
    // The three rows are 56 pixels apart: captions at y + 45, 101 and 157, their fields 26 below
    // at y + 71, 127 and 183.
    for (int32_t i = 0; i < 3; ++i)
      addLabel(list, x + 20, y + 45 + 56 * i, 262, 19, TextLeft, 1100 + i);
    // This field and the cache field edit the preferences directly, so Cancel does not take typed
    // text back.
    addTextField(list, x + 26, y + 71, 355, 16, TextLeft, 103, preferences.mapsFolder,
                 kPathCapacity, &captionFont, fieldText, fieldColour, pieces, 8);
    addButton(list, x + 384, y + 65, 28, 24, Fade, 104, nullptr, nullptr, nullptr, nullptr);
    buildCaptionButtonImages(list, 104, u"...");
    addTextField(list, x + 26, y + 127, 355, 16, TextLeft, 105, preferences.mapCacheFolder,
                 kPathCapacity, &captionFont, fieldText, fieldColour, pieces, 8);
    addButton(list, x + 384, y + 121, 28, 24, Fade, 106, nullptr, nullptr, nullptr, nullptr);
    buildCaptionButtonImages(list, 106, u"...");
    addTextField(list, x + 26, y + 183, 386, 16, TextLeft, 107, nameText, kNameCapacity,
                 &captionFont, fieldText, fieldColour, pieces, 8);
    addCaptionButton(list, x + 227, y + 213, 100, textOf(txt::Ok_64));
    addCaptionButton(list, x + 321, y + 213, 101, textOf(txt::Cancel_65));
    for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);
    if (firstBuild) drawDialogPanel(x, y, kWidth, kHeight);
    firstBuild = false;
    const uint8_t* panel = panelColour();
    for (int32_t i = 0; i < 3; ++i)
      drawGroupBox(x + 10, y + 41 + 56 * i, 411, 52, panel[0], panel[1], panel[2]);
    drawInnerPanel(x + 222, y + 209, 199, 32);
    drawCaption(mainWindow, list, 102, textOf(txt::SelectYourOwnMap), titleFont);
    for (int32_t i = 0; i < 3; ++i) drawGroupCaption(list, 1100 + i, textOf(captions[i]));
    drawControls(list);
    // Set in each pass, because the end of a pass puts savedModal back.
    modalDialogOpen = 1;
    flushWindow(mainWindow);
    notifyDialogShown(DialogKind::SelectOwnMap, list);

    // Ends the event loop without a result: the controls are freed and built again from the kept
    // texts.
    bool again = false;
    // Only Ok and Cancel end this dialog; a quit request of the toolkit itself ends it as
    // Cancel, or a closed display would leave it waiting for ever.
    DialogLoop loop;
    loop.wait.quitRequested = toolkitQuitRequested;
    loop.quitResult = 1;
    loop.rebuild = &again;
    DialogEvents events;
    events.released = [&](const Control& c, const GuiEvent&) {
      if (c.kind == TextField) {
        if (c.id == 103) {
          // A path typed by hand names the map anew.
          mapNameFromPath(preferences.mapsFolder);
          // Replaces whatever stood in the name field, also a name typed by hand; the field is
          // then redrawn from nameText.
          copyInto(nameText, kNameCapacity, mapImportName);
          redrawField(list, 107);
        }
        flushWindow(mainWindow);
        return;
      }
      if (c.kind != Button) return;
      switch (c.id) {
        case 104:
          if (browseForImage()) {
            copyInto(nameText, kNameCapacity, mapImportName);
            redrawField(list, 103);
            redrawField(list, 107);
          }
          break;
        case 106: {
          std::u16string folder = folderOf(preferences.mapCacheFolder);
          // A cache folder typed without any separator has no folder part, so the whole text
          // serves as the start. "/tmp/cache" starts in "/tmp/", plain "cache" in "cache".
          if (folder.empty()) folder = preferences.mapCacheFolder;
          if (chooseFolderWithFileDialog(folder) == 1) {
            copyInto(preferences.mapCacheFolder, kPathCapacity, folder);
            redrawField(list, 105);
          }
          break;
        }
        case 100: {
          std::u16string cache(preferences.mapCacheFolder);
          // All three texts are required. The test also makes the cache.back() below valid, which
          // needs a non-empty string.
          if (preferences.mapsFolder[0] == 0 || cache.empty() || nameText[0] == 0) {
            showMessageBox(textOf(txt::PleaseFillInAllFieldsTo), 0x0A, areaWidth, areaHeight);
            again = true;
            break;
          }
          // The import is handed a folder that ends in a separator: "/tmp/cache" becomes
          // "/tmp/cache/", in the preferences as well.
          if (!isSeparator(cache.back())) {
            cache += u'/';
            copyInto(preferences.mapCacheFolder, kPathCapacity, cache);
          }
          std::memset(mapImportName, 0, sizeof mapImportName);
          // importOwnMap is not passed nameText, so the typed name has to be in mapImportName
          // before the call.
          copyInto(mapImportName, kMaxNameLength + 1, nameText);
          // Only 0 closes the dialog; any other result shows the form again.
          if (importOwnMap(preferences.mapsFolder, cache, u"", areaWidth, areaHeight) == 0)
            result = 0;
          else
            again = true;
          break;
        }
        case 101: result = 1; break;
        default: break;
      }
      flushWindow(mainWindow);
    };
    runDialogLoop(list, result, loop, events);
    // The images are looked up by id in the list, so they go before the list itself.
    freeButtonImages(list, 104);
    freeButtonImages(list, 106);
    freeDialogList(list);
    if (mainWindow) mainWindow->fullRepaint = 1;
    modalDialogOpen = savedModal;
  }
  popDialogOverlay(0);
  return result;
}

// 46.45 is a hundredth of kZoomScale and must change with it: 4645 gives "100.00%", 1161 gives
// "24.99%".
std::u16string visibilityValueText(int32_t knobValue, bool alwaysVisible) {
  if (alwaysVisible) return u"--.--%";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", knobValue / 46.45);
  return platform::utf8ToUtf16(text);
}

// The knobs of where the map starts and ends to show, with their value labels.
const DialogKnobRow kVisibilityRows[2] = {{117, 118, 119, 1122}, {120, 121, 122, 1124}};

// Stores the position for the Ok handler, then redraws the label. With the dialog closed only the
// value is stored.
void onVisibilityStartKnob(Control*, int32_t, int32_t value) {
  visibilityStart = value;
  drawVisibilityValue(1122, value);
}

void onVisibilityEndKnob(Control*, int32_t, int32_t value) {
  visibilityEnd = value;
  drawVisibilityValue(1124, value);
}

// Works on file-level copies of the slot's mode, start and end, and writes them to the project
// only on Ok. The knobs show the distance from the far end of the scale, while the project stores
// the distance from the nearest view, so values are mirrored on reading and on writing.
int32_t visibilitySettingsDialog(int32_t slot, int32_t, int32_t areaWidth, int32_t areaHeight) {
  // Checked before the slot indexes the project's arrays and before openDialog, so nothing has to
  // be undone here.
  if (slot < 0 || slot > 2) return -1;
  const int32_t savedModal = openDialog();
  ProjectSettings& p = projectSettings;
  // A stored mode outside 0 to 2 is shown as 0; the project keeps it until Ok.
  visibilityMode = p.extraMapFadeMode[slot] >= 0 && p.extraMapFadeMode[slot] <= 2
                       ? p.extraMapFadeMode[slot] : 0;
  auto knobOf = [](int16_t stored) {
    // Read as unsigned first: a stored 3484 gives knob 1161, and a stored -1 counts as 65535 and
    // is clamped to 0, the far end.
    return std::clamp(kZoomScale - static_cast<int32_t>(static_cast<uint16_t>(stored)), 0, kZoomScale);
  };
  visibilityStart = knobOf(p.extraMapFadeStart[slot]);
  visibilityEnd = knobOf(p.extraMapFadeEnd[slot]);

  constexpr int32_t kWidth = 460, kHeight = 176;
  const int32_t x = dialogX(areaWidth, kWidth), y = dialogY(areaHeight, kHeight);
  ControlList* list = newDialogList(50);
  // Shared by all exits after openDialog. Clearing visibilityList keeps a later knob callback from
  // drawing into the closed list.
  auto close = [&](int32_t result) {
    closeDialog(list, savedModal);
    visibilityList = nullptr;
    return result;
  };
  if (!list) return close(-1);
  // Set before the knob rows are added, since their callbacks draw through it.
  visibilityList = list;
  addLabel(list, x + 20, y + 5, 262, 26, TextLeft, 102);
  addLabel(list, x + 20, y + 46, 170, 20, TextLeft, 1116);
  addItemCombo(list, x + 200, y + 46, 239, 116, visibilityMode, textOf(txt::AlwaysVisibleFadeINList), 3);
  addLabel(list, x + 20, y + 74, 170, 20, TextLeft, 1121);
  addDialogKnobRow(list, kVisibilityRows[0], x + 200, y + 74, 0, kZoomScale, visibilityStart,
                   onVisibilityStartKnob, {x + 315, y + 74, 120, 24});
  addLabel(list, x + 20, y + 102, 170, 20, TextLeft, 1123);
  addDialogKnobRow(list, kVisibilityRows[1], x + 200, y + 102, 0, kZoomScale, visibilityEnd,
                   onVisibilityEndKnob, {x + 315, y + 102, 120, 24});
  addCaptionButton(list, x + 254, y + 138, 100, textOf(txt::Ok_64));
  addCaptionButton(list, x + 348, y + 138, 101, textOf(txt::Cancel_65));
  for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);
  auto applyMode = [&] {
    // Ids 117 to 122 are the controls of both knob rows and must stay consecutive. Mode 0 disables
    // them and shows dashes, but the positions are kept and return with another mode.
    for (int32_t id = 117; id <= 122; ++id) setControlDisabled(list, id, visibilityMode == 0 ? 1 : 0);
    drawVisibilityValue(1122, visibilityStart);
    drawVisibilityValue(1124, visibilityEnd);
  };
  drawDialogPanel(x, y, kWidth, kHeight);
  const uint8_t* panel = panelColour();
  drawGroupBox(x + 10, y + 41, 438, 88, panel[0], panel[1], panel[2]);
  drawInnerPanel(x + 249, y + 134, 199, 32);
  drawCaption(mainWindow, list, 102, textOf(txt::VisibilitySettings), titleFont);
  drawRowLabel(list, 1116, textOf(txt::Visibility));
  drawRowLabel(list, 1121, textOf(txt::StartAtCameraZoom));
  drawRowLabel(list, 1123, textOf(txt::EndAtCameraZoom));
  // Comes after the panel and group box, which would otherwise paint over the values.
  applyMode();
  showDialog(list, DialogKind::VisibilitySettings);

  int32_t result = -2;
  DialogEvents events;
  events.comboChosen = [&](const Control& c) {
    if (c.id != 116) return;
    visibilityMode = selectedValueOf(list, 116);
    applyMode();
    drawControls(list);
    flushWindow(mainWindow);
  };
  events.released = [&](const Control& c, const GuiEvent&) {
    if (c.kind != Button) return;
    // A button that belongs to a knob row is dealt with here and must not reach the switch below.
    if (stepDialogKnobRow(list, kVisibilityRows, c.id)) {
      flushWindow(mainWindow);
      return;
    }
    switch (c.id) {
      case 100:
        p.extraMapFadeMode[slot] = static_cast<int16_t>(visibilityMode);
        // Reverses knobOf: knob 1161 is stored as 3484. Positions from 0 to 4645 give values that
        // fit into 16 bits. Start and end are written in mode 0 too.
        p.extraMapFadeStart[slot] = static_cast<int16_t>(kZoomScale - visibilityStart);
        p.extraMapFadeEnd[slot] = static_cast<int16_t>(kZoomScale - visibilityEnd);
        result = 0;
        break;
      case 101: result = 1; break;
      default: break;
    }
    flushWindow(mainWindow);
  };
  runDialogLoop(list, result, DialogLoop(), events);
  return close(result);
}
