// Files and paths the user or a project names, in the whole program under Xvfb: a picture whose
// file is a FIFO or a device shows the placeholder and the program stays usable; "Save as" to a
// path the preferences cannot hold whole is refused, so a later Save never writes elsewhere; a
// data folder and a project path with a byte that is not UTF-8 are opened, saved and backed up
// under their own names; Save through a symbolic link writes its target and keeps its mode.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// The bottom bar's Save and "Save project as" buttons of the main window at 1024 x 720.
constexpr int saveX = 92 + 14, saveY = 682 + 14;
constexpr int saveAsX = 128 + 18, saveAsY = 682 + 16;

// The default Expert project with a screen-fixed picture of each file, written to `path`.
void writeProjectWithPictures(const std::string& path, const std::vector<std::string>& files) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    FreeObject& o = freeObjects[i];
    o = FreeObject{};
    o.kind = 1;
    platform::u16ToArray(o.imagePath, platform::utf8ToUtf16(files[i]));
    o.size = 100;
    o.screenFixed = 1;
    o.linkedPointId = -1;
    o.panelState = -1;
    o.longitude = 0.3 + 0.3 * double(i);  // screen places, as fractions of the view
    o.latitude = 0.5;
  }
  projectSettings.freeObjectCount = int16_t(files.size());
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
  resetProjectDefaults();
}

bool outputHas(const Program& program, const std::string& text) {
  return program.output().find(text) != std::string::npos;
}

}  // namespace

// A picture file that is a FIFO without a writer once hung the program for good while the
// project loaded; a device and a folder named like pictures must not be read either. Each shows
// the placeholder, the project opens and the program quits when asked.
TEST(FilePathsProgram, PicturesThatAreNoRegularFilesShowThePlaceholderAndTheProgramQuits) {
  Program program("picture-fifo");
  const std::string fifo = program.dataFolder() + "/waiting.png";
  const std::string folder = program.dataFolder() + "/folder.jpg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::vector<std::string> pictures = {fifo, "/dev/zero", folder};
  const std::string project = program.dataFolder() + "/Pictures.prj";
  ASSERT_NO_FATAL_FAILURE(writeProjectWithPictures(project, pictures));
  ASSERT_TRUE(nameLastProject(program, project));

  const unsigned long window = startLastProject(program, "Pictures");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs)) << program.output();
  for (const std::string& picture : pictures) {
    const std::string note = "Picture \"" + picture + "\" is not a readable picture file";
    EXPECT_TRUE(waitUntil([&] { return outputHas(program, note); }, 60000))
        << picture << "\n" << program.output();
  }
  settledScreenshot(window, "picture_fifo_placeholders.png");
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
}

// "Save as" to a path of 530 characters once wrote it, and the next Save wrote a second file
// at the first 511 characters: the preferences keep 511. Now the name is refused with a message
// before anything is written, and Save goes on writing the open project's own file.
TEST(FilePathsProgram, SaveAsToAPathTooLongToKeepIsRefusedAndSaveStaysOnTheOpenProject) {
  Program program("long-save-path");
  const std::string project = program.dataFolder() + "/Short.prj";
  ASSERT_NO_FATAL_FAILURE(writeProjectWithPictures(project, {}));
  ASSERT_TRUE(nameLastProject(program, project));
  // Folders of 100 characters under the data folder, then a name that makes 530 in all.
  std::string folder = program.dataFolder() + "/long";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  while (folder.size() + 1 + 100 + 1 + 20 + 4 < 530) {
    folder += "/" + std::string(100, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  const std::string longPath =
      folder + "/" + std::string(530 - folder.size() - 1 - 4, 'n') + ".prj";
  ASSERT_EQ(longPath.size(), 530u);
  const std::string cutPath = longPath.substr(0, 511) + ".prj";

  const unsigned long window = startLastProject(program, "Short");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame, files, box;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));

  const int dialogs = program.dialogCount("filedialog");
  const int boxes = program.dialogCount("messagebox");
  clickAt(window, saveAsX, saveAsY);
  ASSERT_TRUE(program.waitForDialog("filedialog", dialogs, files, 20000));
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(files.window, longPath));
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, 60000)) << program.output();
  screenshot(window, "long_save_path_refused.png");
  EXPECT_EQ(program.messageTexts().back(), "Error, file could not be created!");
  EXPECT_FALSE(fileExists(longPath)) << "written although its name cannot be kept";
  clickControl(window, box, 100);

  // Save writes the open project's file, and no file at a cut name appears.
  ASSERT_EQ(std::remove(project.c_str()), 0);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, saveX, saveY);
  EXPECT_TRUE(waitUntil([&] { return fileExists(project); }, 120000)) << program.output();
  EXPECT_FALSE(fileExists(cutPath)) << "Save wrote a file the user never chose";
  EXPECT_FALSE(fileExists(longPath));
  EXPECT_TRUE(waitForWindowName(window, "Project: Short", reactionTimeoutMs)) << windowName(window);
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
}

// A data folder (as in HOME or XDG_DATA_HOME) and a project file whose path holds a Latin-1
// byte: the project opens as "Open last project", Save writes that very file (not one with the
// byte replaced), and the window title shows the name readably.
TEST(FilePathsProgram, APathWithAByteThatIsNotUtf8IsOpenedSavedAndBackedUpUnderItsOwnName) {
  Program program("caf\xE9-data");
  ASSERT_NE(program.dataFolder().find("caf\xE9-data"), std::string::npos);
  const std::string project = program.dataFolder() + "/Tour \xE9t\xE9.prj";
  ASSERT_NO_FATAL_FAILURE(writeProjectWithPictures(project, {}));
  ASSERT_TRUE(nameLastProject(program, project));

  const unsigned long window = startLastProject(program, "Tour ");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs)) << program.output();
  EXPECT_EQ(program.messageTexts(), std::vector<std::string>{}) << "the project was not read";
  EXPECT_TRUE(waitForWindowName(window, "Project: Tour \xC3\xA9t\xC3\xA9", reactionTimeoutMs))
      << windowName(window);

  ASSERT_EQ(std::remove(project.c_str()), 0);
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, saveX, saveY);
  EXPECT_TRUE(waitUntil([&] { return fileExists(project); }, 120000)) << program.output();
  EXPECT_EQ(program.messageTexts(), std::vector<std::string>{}) << "the save failed";
  settledScreenshot(window, "non_utf8_path_saved.png");
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
}

// With a Latin-1 byte in the data folder's path, the crash backup of a new project is written
// there (it comes every 302 timer ticks); it once went to a path with the byte replaced, which
// does not exist, and no backup was ever written.
TEST(FilePathsProgram, TheCrashBackupIsWrittenIntoADataFolderWhosePathIsNotUtf8) {
  Program program("backup-caf\xE9");
  ASSERT_NE(program.backupPath().find("caf\xE9"), std::string::npos);
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  EXPECT_TRUE(waitUntil([&] { return fileExists(program.backupPath()); }, 180000))
      << program.output();
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// A private project (0600) opened through a symbolic link in another folder: Save replaces the
// link's target, which stays private, and the link stays a link. Save once made the link a
// file of its own (0644) and left the target with the old version.
TEST(FilePathsProgram, SaveThroughASymbolicLinkWritesItsTargetAndKeepsItsMode) {
  Program program("save-through-link");
  const std::string folder = program.dataFolder() + "/kept";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string target = folder + "/Private.prj";
  const std::string link = program.dataFolder() + "/Linked.prj";
  ASSERT_NO_FATAL_FAILURE(writeProjectWithPictures(target, {}));
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  ASSERT_EQ(symlink("kept/Private.prj", link.c_str()), 0);
  ASSERT_TRUE(nameLastProject(program, link));
  struct stat before {};
  ASSERT_EQ(stat(target.c_str(), &before), 0);

  const unsigned long window = startLastProject(program, "Linked");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  clickAt(window, saveX, saveY);
  // The save writes a new file and renames it over the target: a new file number shows it.
  struct stat after {};
  EXPECT_TRUE(waitUntil([&] {
    return stat(target.c_str(), &after) == 0 && after.st_ino != before.st_ino;
  }, 120000)) << "the link's target was not saved\n" << program.output();
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  struct stat linkState {};
  ASSERT_EQ(lstat(link.c_str(), &linkState), 0);
  EXPECT_TRUE(S_ISLNK(linkState.st_mode)) << "the link became a file of its own";
  EXPECT_EQ(program.messageTexts(), std::vector<std::string>{});
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
}
