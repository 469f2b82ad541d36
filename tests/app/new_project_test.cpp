// The reset to a new project, which both "new project" commands run after their dialogs: what
// it keeps of the dialogs' choices and what it empties, on a main window in memory.
#include <gtest/gtest.h>

#include <string>

#include "animation/animation.h"
#include "app/new_project.h"
#include "model/model.h"
#include "platform/text.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

class NewProject : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    resetProjectDefaults();
    projectModified = 0;
  }
  void TearDown() override {
    resetProjectDefaults();
    playPosition = 0;
    MainWindowFixture::TearDown();
  }
};

TEST_F(NewProject, KeepsTheDialogsChoicesAndEmptiesTheRest) {
  ProjectSettings& p = projectSettings;
  // What the mode and project settings dialogs chose.
  p.frameWidth = 1920;
  p.frameHeight = 1080;
  p.frameRate = 29.97;
  p.pixelAspectKind = 2;
  p.fieldOrder = 1;
  p.easyAssistMode = 1;
  p.stageEndsOnWaypoints = 1;
  // What the old project left.
  p.mainTab = 2;
  p.routePage = 1;
  p.objectsPage = 3;
  p.textsPage = 2;
  p.cameraPage = 1;
  p.opticalFxPage = 2;
  p.toolsPage = 1;
  p.freeTextCount = 1;
  p.currentFreeText = 0;
  platform::u16ToArray(preferences.lastProjectPath, u"/home/anna/trips/Alps.prj");
  undoCount = 3;

  const struct {
    int32_t before, after;
  } positions[] = {{0, 0}, {500, 0}, {-25, 0}};
  for (const auto& c : positions) {
    SCOPED_TRACE(c.before);
    playPosition = c.before;
    resetToNewProject(1024, 720);
    EXPECT_EQ(playPosition, c.after);
  }

  EXPECT_EQ(p.frameWidth, 1920);
  EXPECT_EQ(p.frameHeight, 1080);
  EXPECT_EQ(p.frameRate, 29.97);
  EXPECT_EQ(p.pixelAspectKind, 2);
  EXPECT_EQ(p.fieldOrder, 1);
  EXPECT_EQ(p.easyAssistMode, 1);
  EXPECT_EQ(p.stageEndsOnWaypoints, 1);
  for (int32_t page : {int32_t(p.mainTab), int32_t(p.routePage), int32_t(p.objectsPage),
                       int32_t(p.textsPage), int32_t(p.cameraPage), int32_t(p.opticalFxPage),
                       int32_t(p.toolsPage)})
    EXPECT_EQ(page, 0);
  EXPECT_EQ(p.freeTextCount, 0);
  EXPECT_EQ(projectModified, 1);
  EXPECT_EQ(undoCount, 0) << "the old project's undo steps are gone";
  // The next file dialog starts in the last project's folder.
  EXPECT_EQ(platform::u16FromArray(preferences.lastProjectPath), u"/home/anna/trips/");
}

}  // namespace
