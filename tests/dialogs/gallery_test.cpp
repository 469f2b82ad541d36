// The object gallery's drag and drop without a display: a drag that reaches the 3D view
// creates one free object under the pointer, which one undo removes; a drag that stays outside
// adds nothing; a full table adds nothing; the cell under the pointer; the tint file's path.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "animation/scene_objects.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/object_page.h"
#include "catalogues/object_page_panel.h"
#include "catalogues/pack_objects.h"
#include "dialogs/gallery_drag.h"
#include "dialogs/gallery_free_objects.h"
#include "gui/control_access.h"
#include "gui/control_list.h"
#include "mainwindow/mainwindow.h"
#include "model/free_objects.h"
#include "model/model_hooks.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/undo.h"
#include "platform/text.h"
#include "routes/pool_objects.h"
#include "scene/object3d.h"

namespace {

int32_t loads = 0;
TLV::Object3D* fakeModel(const PoolObjectRef& ref, int32_t) {
  ++loads;
  if (ref.objectName[0] == 0) return nullptr;
  return new TLV::Object3D(nullptr, false, false, 0, 0, 0, 0, 0, 0);
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProjectDefaults();
    resetUndoHooks();
    resetModelHooks();
    // Undo releases the nodes it removes as the program does.
    modelHooks.releaseSceneObject = [](TLV::Object* object) { removeSceneObject(object); };
    undoCount = 0;
    sceneObjectHooks.loadPoolObject = fakeModel;
    // The 3D view's place in the window.
    viewX = 100;
    viewY = 50;
    viewWidth = 600;
    viewHeight = 400;
    mainControls = newControlList(20);
    addMainDragArea(10, 500, 600, 115, 0, 3704, 75, onObjectGalleryIdle, onObjectGalleryEvent);
    objectPackCount = 0;
    currentPackIndex = 1;  // the last-used list, empty: the reference stays as chosen
    lastUsedCount = 0;
    catalogueSelection = PoolObjectRef{};
    platform::u16ToArray(catalogueSelection.packName, u"travel");
    platform::u16ToArray(catalogueSelection.objectName, u"bus");
    platform::u16ToArray(catalogueSelection.displayName, u"Bus");
    editedPoolObjectRef = &catalogueSelection;
    nextObjectSize = 100;
    objectPageRealSize = 0;
    loads = 0;
  }
  void TearDown() override {
    while (projectSettings.freeObjectCount > 0) removeFreeObjectRecord(0);
    freeControlList(mainControls);
    mainControls = nullptr;
    resetSceneObjectHooks();
    resetModelHooks();
  }
  // A whole drag: press, tracking, the moves, release.
  void drag(std::initializer_list<std::pair<int32_t, int32_t>> moves) {
    Control* items = mainControls->items;
    onObjectGalleryEvent(items, 0, 64, 20, 520);
    onObjectGalleryEvent(items, 0, 8, 20, 520);
    for (const auto& m : moves) onObjectGalleryEvent(items, 0, 16, m.first, m.second);
    const auto& last = *(moves.end() - 1);
    onObjectGalleryEvent(items, 0, 32, last.first, last.second);
  }
};

TEST_F(Gallery, DragIntoTheViewCreatesOneFreeObjectThatOneUndoRemoves) {
  projectSettings.frameRate = 25;
  drag({{60, 480}, {130, 420}, {300, 200}, {320, 210}});
  ASSERT_EQ(projectSettings.freeObjectCount, 1);
  EXPECT_EQ(projectSettings.currentFreeObject, 0);
  EXPECT_EQ(loads, 1);  // later moves drag the placed object, they add none
  const FreeObject& o = freeObjects[0];
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(o.screenFixed, 0);
  EXPECT_EQ(o.size, 100);
  EXPECT_EQ(o.fadeInTime, 25);
  EXPECT_EQ(o.fadeOutTime, 25);
  EXPECT_EQ(o.linkedPointId, -1);
  EXPECT_EQ(o.panelState, -1);
  EXPECT_EQ(std::u16string(o.object.displayName), u"Bus");
  EXPECT_NE(freeObjectNodes[0], nullptr);
  ASSERT_EQ(undoCount, 1);
  undoLastStep();
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_EQ(freeObjectNodes[0], nullptr);
}

TEST_F(Gallery, FadeTimesAreOneSecondAtTheFrameRate) {
  const struct {
    double rate;
    int16_t frames;
  } cases[] = {{25, 25}, {29.97, 30}, {30, 30}, {23.976, 24}};
  for (const auto& c : cases) {
    projectSettings.frameRate = c.rate;
    drag({{300, 200}});
    ASSERT_GE(projectSettings.freeObjectCount, 1);
    const FreeObject& o = freeObjects[projectSettings.freeObjectCount - 1];
    EXPECT_EQ(o.fadeInTime, c.frames) << c.rate;
    EXPECT_EQ(o.fadeOutTime, c.frames) << c.rate;
  }
}

TEST_F(Gallery, DragThatStaysOutsideTheViewOrNearItsEdgeAddsNothing) {
  // 20 pixels inside every edge is needed: (110, 60) is 10 pixels in.
  drag({{60, 480}, {110, 60}, {690, 440}});
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_EQ(undoCount, 0);
}

TEST_F(Gallery, OriginalSizeGivesOneHundredPercentWhateverTheNextSize) {
  nextObjectSize = 250;
  drag({{300, 200}});
  ASSERT_EQ(projectSettings.freeObjectCount, 1);
  EXPECT_EQ(freeObjects[0].size, 250);
  objectPageRealSize = 1;
  catalogueSelection.scale = 2.0f;
  drag({{300, 200}});
  ASSERT_EQ(projectSettings.freeObjectCount, 2);
  EXPECT_EQ(freeObjects[1].size, 100);
  EXPECT_DOUBLE_EQ(freeObjects[1].baseSize, 250000.0);
}

TEST_F(Gallery, FullTableAddsNothing) {
  projectSettings.freeObjectCount = kMaxFreeObjects;
  drag({{300, 200}});
  EXPECT_EQ(projectSettings.freeObjectCount, kMaxFreeObjects);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(undoCount, 0);
  projectSettings.freeObjectCount = 0;
}

TEST_F(Gallery, ObjectThatCannotBeLoadedAddsNothingAndNoUndoStep) {
  catalogueSelection.objectName[0] = 0;
  drag({{300, 200}, {310, 210}});
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_EQ(undoCount, 0);
}

std::vector<int32_t> messages;
int32_t recordMessage(int32_t text, int32_t) {
  messages.push_back(text);
  return 1;
}

TEST_F(Gallery, ObjectThatCannotBeLoadedIsReportedOncePerDrag) {
  // The catalogue's own loader refuses a name that would leave the objects folder, with
  // message 30; the drag then crosses the view on many moves.
  sceneObjectHooks.loadPoolObject = loadPoolObject;
  modelHooks.showMessageBox = recordMessage;
  messages.clear();
  platform::u16ToArray(catalogueSelection.objectName, u"..");
  drag({{300, 200}, {310, 210}, {320, 220}, {60, 480}, {330, 230}});
  EXPECT_EQ(messages, std::vector<int32_t>{30});
  EXPECT_EQ(projectSettings.freeObjectCount, 0);
  EXPECT_EQ(undoCount, 0);
  // The next drag tries again, and says so again once.
  drag({{300, 200}, {310, 210}});
  EXPECT_EQ(messages, (std::vector<int32_t>{30, 30}));
}

TEST_F(Gallery, OriginalSizeOnAGeoreferencedFlatMapScalesByTheLatitudeSpan) {
  ProjectSettings& p = projectSettings;
  p.flatMapMode = 1;
  p.flatMapMaxY = 20.0;
  objectPageRealSize = 1;
  catalogueSelection.scale = 2.0f;  // 250,000 before the map's scale
  const struct {
    double north, south, baseSize;
  } cases[] = {
      {50, 40, 125000.0},   // 10 degrees over 20 map units
      {40, 50, 125000.0},   // bounds stored the other way round: still the span
      {10, -30, 500000.0},  // across the equator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.north);
    p.ownMapWest = 5;
    p.ownMapEast = 15;
    p.ownMapNorth = c.north;
    p.ownMapSouth = c.south;
    drag({{300, 200}});
    ASSERT_GE(p.freeObjectCount, 1);
    const FreeObject& o = freeObjects[p.freeObjectCount - 1];
    EXPECT_EQ(o.size, 100);
    EXPECT_DOUBLE_EQ(o.baseSize, c.baseSize);
  }
}

TEST_F(Gallery, CellUnderThePointerCountsFromTheScrolledStrip) {
  EXPECT_EQ(galleryCellAt(18, 8, 0), 0);
  EXPECT_EQ(galleryCellAt(8 + 115, 8, 0), 0);
  EXPECT_EQ(galleryCellAt(8 + 116, 8, 0), 1);
  EXPECT_EQ(galleryCellAt(8, 8, 810), 6);
  EXPECT_EQ(galleryCellAt(2, 8, 0), -1);
}

TEST_F(Gallery, TintOfANameThatLeavesTheDataFolderIsTheDefault) {
  PoolObjectRef ref{};
  platform::u16ToArray(ref.packName, u"..");
  platform::u16ToArray(ref.objectName, u"etc");
  EXPECT_EQ(readObjectTint(ref), 0xFFFF0000u);
  platform::u16ToArray(ref.packName, u"travel");
  platform::u16ToArray(ref.objectName, u"../../x");
  EXPECT_EQ(readObjectTint(ref), 0xFFFF0000u);
}

}  // namespace
