// The main window's event dispatch (runLoopPass) on a main window in memory. Undo as the user
// reaches it: every edit, Ctrl+Z and the save go through the dispatch, and the result is read
// back from the saved project file. And which presses reach the 3D view's mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "animation/animation.h"
#include "app/app.h"
#include "app/service_wiring.h"
#include "app/view_mouse.h"
#include "catalogues/pack_object_preview.h"
#include "dialogs/message_box.h"
#include "gui/toolkit.h"
#include "mainwindow/control_ids.h"
#include "mainwindow/pages/pages.h"
#include "model/model.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "routes/gps_import.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

std::string scratch(const std::string& name) {
  std::string folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/" + name;
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  return folder;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int16_t int16At(const std::vector<uint8_t>& bytes, size_t offset) {
  int16_t value = 0;
  if (offset + 2 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 2);
  return value;
}

class UndoThroughTheWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", scratch("wiring_undo_data").c_str(), 1);
    registerCameraFxPages();
    registerObjectPages();
    MainWindowFixture::SetUp();
    // Minimised: the loop tail leaves the (absent) 3D view alone.
    preferences.windowState = 0x8;
    preferences.suppressedQuestions = kAskRemoveFreeObject;
    loopState = LoopState();
    pushUndo(kUndoClearHistory);
    projectModified = 0;
    folder = scratch("wiring_undo");
    platform::u16ToArray(preferences.lastProjectPath, platform::utf8ToUtf16(folder + "/undo.prj"));
  }
  void TearDown() override {
    clearToolkitQuit();
    clearProjectScene();
    MainWindowFixture::TearDown();
  }

  // A press and release of a main-window control, as the toolkit reports them.
  void click(int32_t id) {
    GuiEvent event;
    event.index = findControl(mainControls, id);
    ASSERT_GE(event.index, 0) << "no control " << id;
    event.x = event.y = 0;
    event.kind = EventLeftDown;
    runLoopPass(event);
    event.kind = EventLeftUp;
    runLoopPass(event);
  }
  static void typeCharacter(int32_t character) {
    GuiEvent event;
    event.kind = EventChar;
    event.value = character;
    runLoopPass(event);
  }
  // The Save button; the file as it was written.
  std::vector<uint8_t> save() {
    click(452);
    return readBytes(folder + "/undo.prj");
  }
  void showOceanPage() {
    projectSettings.mainTab = TabOpticalFx;
    projectSettings.opticalFxPage = PageOcean;
    projectSettings.waterWavesOn = 1;
    repaint();
    ASSERT_TRUE(shown(ctl::WaveHeightUp));
    ASSERT_TRUE(shown(ctl::WaveDirectionUp));
  }

  std::string folder;
};

TEST_F(UndoThroughTheWindow, AnUndoneWaveHeightStepIsSavedWithTheOldValue) {
  showOceanPage();
  projectSettings.waveHeight = 1000;
  click(4517);  // one step up
  EXPECT_EQ(projectSettings.waveHeight, 1001);
  EXPECT_EQ(int16At(save(), 0xBB4), 1001);
  typeCharacter(26);  // Ctrl+Z
  EXPECT_EQ(projectSettings.waveHeight, 1000);
  EXPECT_EQ(int16At(save(), 0xBB4), 1000);
}

TEST_F(UndoThroughTheWindow, ADeletedFreeObjectComesBackAtItsIndex) {
  const std::u16string picture =
      platform::utf8ToUtf16(std::string(TLV_BINARY_DIR) + "/app/gfx/markers/none.png");
  ProjectSettings& p = projectSettings;
  p.freeObjectCount = 10;
  for (int j = 0; j < 10; ++j) {
    FreeObject& o = freeObjects[j];
    std::memset(&o, 0, sizeof o);
    o.kind = 1;
    platform::u16ToArray(o.imagePath, picture);
    o.longitude = j;
    o.latitude = 40 + j;
    o.size = int16_t(100 + j);
    o.linkedPointId = -1;
    o.panelState = -1;
  }
  p.mainTab = TabObjects;
  p.objectsPage = PageFreeObjects;
  p.currentFreeObject = 3;
  repaint();
  ASSERT_TRUE(shown(ctl::FreeObjectDeleteButton));
  const FreeObject third = freeObjects[3];

  click(902);  // delete
  ASSERT_EQ(p.freeObjectCount, 9);
  EXPECT_EQ(freeObjects[3].longitude, 4) << "the later objects moved down";
  typeCharacter(26);
  ASSERT_EQ(p.freeObjectCount, 10);
  // Back at index 3 with its own fields (the picture's name and base size are read again from
  // the file when its object is rebuilt).
  EXPECT_EQ(freeObjects[3].longitude, third.longitude);
  EXPECT_EQ(freeObjects[3].latitude, third.latitude);
  EXPECT_EQ(freeObjects[3].size, third.size);
  EXPECT_EQ(freeObjects[3].kind, third.kind);
  EXPECT_EQ(std::memcmp(freeObjects[3].imagePath, third.imagePath, sizeof third.imagePath), 0);
  EXPECT_EQ(freeObjects[4].longitude, 4);
  EXPECT_EQ(freeObjects[9].longitude, 9);

  save();
  resetProjectDefaults();
  ASSERT_EQ(loadProject(preferences.lastProjectPath, 0), 0);
  ASSERT_EQ(projectSettings.freeObjectCount, 10);
  for (int j = 0; j < 10; ++j) {
    EXPECT_EQ(freeObjects[j].longitude, j) << j;
    EXPECT_EQ(freeObjects[j].size, 100 + j) << j;
  }
}

// 1,001 edits that do not merge (a wave-height step up, then a wave-direction step up or down,
// in turn) leave the newest 1,000 steps: undoing them all brings back the state after the first
// edit, not before it.
TEST_F(UndoThroughTheWindow, AThousandAndOneEditsLeaveAThousandSteps) {
  showOceanPage();
  ProjectSettings& p = projectSettings;
  p.waveHeight = 1000;
  p.waveDirection = 0;
  for (int edit = 0; edit < 1001; ++edit)
    click(edit % 2 == 0 ? 4517 : (edit % 4 == 1 ? 4520 : 4521));
  EXPECT_EQ(p.waveHeight, 1501);
  EXPECT_EQ(p.waveDirection, 0);
  EXPECT_EQ(undoCount, 1000);
  for (int k = 0; k < 1001; ++k) typeCharacter(26);
  EXPECT_EQ(undoCount, 0);
  EXPECT_EQ(p.waveHeight, 1001) << "the first edit's step was dropped";
  EXPECT_EQ(p.waveDirection, 0);
  const std::vector<uint8_t> file = save();
  EXPECT_EQ(int16At(file, 0xBB4), 1001);
  EXPECT_EQ(int16At(file, 0xBB6), 0);
}

// A control that tracks its press (the gallery's drag) reports the press only after the
// release, when the pointer may stand over the 3D view: the press began outside the view and
// is not the view's. A press inside the view is.
TEST_F(UndoThroughTheWindow, OnlyPressesThatBeganInTheViewReachTheViewMouse) {
  projectSettings.mainTab = TabObjects;
  projectSettings.objectsPage = PageDragAndDrop;
  repaint();
  viewMouse = ViewMouseState();
  const int32_t steps = undoCount;
  GuiEvent event;
  event.kind = EventLeftDown;
  event.index = findControl(mainControls, ctl::DragDropGallery);
  ASSERT_GE(event.index, 0);
  const Control& gallery = mainControls->items[event.index];
  event.x = gallery.x + 20;
  event.y = gallery.y + 20;
  ASSERT_FALSE(event.y >= viewY && event.y < viewY + viewHeight);
  mainWindow->pointerX = viewX + viewWidth / 2;  // where the drag ended
  mainWindow->pointerY = viewY + viewHeight / 2;
  runLoopPass(event);
  EXPECT_EQ(viewMouse.viewLeftPressed, 0);
  EXPECT_EQ(undoCount, steps);

  event.index = -1;
  event.x = mainWindow->pointerX;
  event.y = mainWindow->pointerY;
  runLoopPass(event);
  EXPECT_EQ(viewMouse.viewLeftPressed, 1);
  event.kind = EventLeftUp;
  runLoopPass(event);
  EXPECT_EQ(viewMouse.viewLeftPressed, 0);
}

// The object preview's and the GPS import's warnings reach the user as message boxes once the
// program is wired.
int warningBoxes = 0;
class WiredWarnings : public MainWindowFixture {
 protected:
  void SetUp() override {
    wireServices();
    MainWindowFixture::SetUp();
    dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList*) {
      ++warningBoxes;
      requestToolkitQuit();
    });
  }
  void TearDown() override {
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
    clearToolkitQuit();
    MainWindowFixture::TearDown();
  }
};

TEST_F(WiredWarnings, PreviewAndGpsWarningsAreMessageBoxes) {
  const std::pair<void (*)(int32_t), int32_t> cases[] = {
      {previewWarningHook, 30}, {previewWarningHook, 32}, {gpsWarningHook, 427}};
  for (const auto& c : cases) {
    warningBoxes = 0;
    lastMessageBoxText.clear();
    c.first(c.second);
    EXPECT_EQ(warningBoxes, 1) << "text " << c.second;
    EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(c.second))) << "text " << c.second;
    clearToolkitQuit();
  }
}

}  // namespace
