// The caption images of the side panel's lists are made when their page is first shown, not at
// start: every page looks exactly as with every list made at start, no shown list is ever
// without its images, and a list shown outside the side panel's build gets them too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/control_ids.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

const int32_t pageCounts[6] = {3, 4, 3, 2, 6, 2};

class StartupLists : public MainWindowFixture {
 protected:
  // Shows every page of every tab, then the Rovi Zidizo panel, and keeps the window's pixels
  // of each; checks on the way that every shown list has its images.
  std::vector<std::vector<uint32_t>> drawEveryPage() {
    std::vector<std::vector<uint32_t>> pictures;
    auto keep = [&](const std::string& name) {
      for (int32_t i = 0; i < mainControls->count; ++i) {
        const Control& c = mainControls->items[i];
        if (c.kind == Combo && c.shown) {
          EXPECT_NE(c.normalOff, nullptr) << name << ": list " << c.id;
        }
      }
      pictures.emplace_back(record.pixels, record.pixels + size_t(record.stride) * size_t(record.clientHeight));
    };
    for (int16_t tab = 0; tab < 6; ++tab)
      for (int32_t page = 0; page < pageCounts[tab]; ++page) {
        projectSettings.easyAssistMode = 0;
        projectSettings.mainTab = tab;
        int16_t* const selectors[6] = {&projectSettings.routePage, &projectSettings.objectsPage,
                                       &projectSettings.textsPage, &projectSettings.cameraPage,
                                       &projectSettings.opticalFxPage, nullptr};
        if (selectors[tab]) *selectors[tab] = int16_t(page);
        else projectSettings.toolsPage = page;
        repaint();
        keep("tab " + std::to_string(tab) + " page " + std::to_string(page));
      }
    projectSettings.easyAssistMode = 1;
    repaint();
    keep("Rovi Zidizo panel");
    return pictures;
  }

  // Makes every caption list at once, as if every control were shown when the captions are made.
  void makeEveryListNow() {
    freeControlCaptions();
    std::vector<int32_t> shown(size_t(mainControls->count));
    for (int32_t i = 0; i < mainControls->count; ++i) {
      shown[size_t(i)] = mainControls->items[i].shown;
      mainControls->items[i].shown = 1;
    }
    setControlCaptions();
    for (int32_t i = 0; i < mainControls->count; ++i) mainControls->items[i].shown = shown[size_t(i)];
    EXPECT_EQ(buildShownListCaptions(false), 0) << "nothing left to make";
  }

  int32_t listsWithoutImages() const {
    int32_t count = 0;
    for (int32_t i = 0; i < mainControls->count; ++i)
      count += mainControls->items[i].kind == Combo && !mainControls->items[i].normalOff;
    return count;
  }
};

TEST_F(StartupLists, ThePagesLookTheSameWithTheirListsMadeWhenShown) {
  // The first page painted, most lists still wait.
  EXPECT_GT(listsWithoutImages(), 40);
  const std::vector<std::vector<uint32_t>> late = drawEveryPage();
  close();
  open(1024, 720);
  const int32_t waiting = listsWithoutImages();
  makeEveryListNow();
  EXPECT_LT(listsWithoutImages(), waiting - 40);
  const std::vector<std::vector<uint32_t>> early = drawEveryPage();
  ASSERT_EQ(late.size(), early.size());
  for (size_t i = 0; i < late.size(); ++i) EXPECT_TRUE(late[i] == early[i]) << "picture " << i;
}

TEST_F(StartupLists, AListShownOutsideTheSidePanelIsMadeAndDrawn) {
  // The camera mode list of the Camera tab, shown by hand on the Route tab's page.
  Control* list = controlById(mainControls, ctl::CameraModeCombo);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->normalOff, nullptr);
  EXPECT_EQ(buildShownListCaptions(true), 0) << "a hidden list waits";
  const uint32_t before = pixel(list->x + list->width / 2, list->y + list->height / 2);
  showControl(mainControls, ctl::CameraModeCombo, 1);
  EXPECT_EQ(buildShownListCaptions(true), 1);
  EXPECT_NE(list->normalOff, nullptr);
  EXPECT_NE(pixel(list->x + list->width / 2, list->y + list->height / 2), before) << "drawn";
  EXPECT_EQ(buildShownListCaptions(true), 0) << "made once";
}

TEST_F(StartupLists, NewCaptionsForgetTheListsThatWaited) {
  // A language change frees the captions and makes them again: the lists that waited in the
  // old captions are not made over the new ones; the shown page gets its lists at once.
  const int32_t waiting = listsWithoutImages();
  ASSERT_GT(waiting, 0);
  freeControlCaptions();
  std::vector<int32_t> shown(size_t(mainControls->count));
  for (int32_t i = 0; i < mainControls->count; ++i) {
    shown[size_t(i)] = mainControls->items[i].shown;
    mainControls->items[i].shown = 1;
  }
  EXPECT_EQ(buildShownListCaptions(false), 0) << "freed captions leave nothing to make";
  for (int32_t i = 0; i < mainControls->count; ++i) mainControls->items[i].shown = shown[size_t(i)];
  setControlCaptions();
  EXPECT_EQ(listsWithoutImages(), waiting);
}

}  // namespace
