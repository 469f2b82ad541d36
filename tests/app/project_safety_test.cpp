// Project files and saves through the program's own wiring: a project whose map records name
// folders outside the own-map folders opens without writing or reading there, a save that
// cannot be written says so and keeps the project modified, and the hidden temporary file of a
// save that was killed is cleared by the next save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/service_wiring.h"
#include "dialogs/message_box.h"
#include "globe/map_layers.h"
#include "gui/toolkit.h"
#include "maps/maps.h"
#include "model/model.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"

#if defined(TLV_WITH_SCENE)
#include "tests/app/wiring_view_scene.h"
#else
#include "gui/text_names.h"
#include "mainwindow/control_ids.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/mainwindow/panel_fixture.h"
#endif

namespace {

std::string scratch(const std::string& name) {
  std::string folder = std::string(TLV_BINARY_DIR) + "/test-scratch/app/project_safety/" + name;
  platform::removeFolderTree(folder);
  platform::makeFolders(folder);
  return folder;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

template <std::size_t N>
void setText(char16_t (&field)[N], const std::string& text) {
  std::memset(field, 0, sizeof field);
  platform::u16ToArray(field, N, platform::utf8ToUtf16(text));
}

#if defined(TLV_WITH_SCENE)

// ---- a hostile project's map records --------------------------------------------------------

std::u16string chosenProject;
int32_t chooseProject(int32_t, std::u16string& path, int32_t) {
  path = chosenProject;
  return 1;
}

class HostileProject : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scratch("hostile");
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    wireServices();
    if (!wiring_test::openScene(320, 240)) GTEST_SKIP() << "no OpenGL context";
    resetProjectDefaults();
    rememberAppliedMapSettings();
    imageLayerCount = 0;
    // The user picks the project in the open dialog.
    modelHooks.fileDialog = chooseProject;
  }
  void TearDown() override {
    detachMapLayers();
    clearProjectScene();
    wiring_test::closeScene();
    unsetenv("XDG_DATA_HOME");
  }
  static void tileRecord(int i, const std::string& name, const std::string& cache) {
    MapLayerConfig& r = projectSettings.mapLayers[i];
    r = MapLayerConfig{};
    r.kind = 0;
    setText(r.name, name);
    setText(r.format, "PNG");
    setText(r.cachePath, cache);
    r.tileSize = 512;
    r.tmsSource = 0;  // a tile folder: the program writes its tms.xml
    r.tmsFlags = 1;
  }
  std::string root;
};

TEST_F(HostileProject, MapRecordsOutsideTheOwnMapFoldersAreRefusedAndWriteNothing) {
  // A file of the user's named as a map, and a folder outside every own-map folder.
  const std::string home = root + "/home/";
  platform::makeFolders(home + "Elsewhere/0");
  writeText(home + ".bashrc", "alias ls='ls --color'\n");
  // A real own map in the OwnMaps folder, which must still be shown.
  const std::string own = ownMapsFolder();
  platform::makeFolders(own + "Good/0");

  tileRecord(1, ".bashrc", home);
  tileRecord(2, "Elsewhere", home);
  tileRecord(3, "Good", own);
  const std::string project = root + "/hostile.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  resetProjectDefaults();
  rememberAppliedMapSettings();

  chosenProject = platform::utf8ToUtf16(project);
  ASSERT_EQ(openProject(), 0);

  EXPECT_EQ(readText(home + ".bashrc"), "alias ls='ls --color'\n");
  EXPECT_FALSE(platform::fileExists(home + "Elsewhere/tms.xml"));
  EXPECT_FALSE(overlayLayers[0].valid());
  EXPECT_FALSE(overlayLayers[1].valid());
  ASSERT_TRUE(overlayLayers[2].valid());
  EXPECT_EQ(overlayLayers[2]->name(), "Good");
  EXPECT_TRUE(platform::fileExists(own + "Good/tms.xml"));
  // Only the accepted map has a map index.
  EXPECT_EQ(projectSettings.extraMapLayerIndex[1], -1);
  // The refused records stay as the file has them.
  EXPECT_EQ(platform::u16FromArray(projectSettings.mapLayers[1].name), u".bashrc");
}

// Links inside OwnMaps that lead out of it: the records behind them get no layer, and no tms.xml
// is written where the links lead.
TEST_F(HostileProject, LinksInsideTheOwnMapFolderNeverLeadTheTileMapOutside) {
  const std::string home = root + "/home/";
  platform::makeFolders(home + "Elsewhere/0");
  platform::makeFolders(home + "Other/0");
  const std::string own = ownMapsFolder();
  platform::makeFolders(own);
  ASSERT_EQ(symlink(home.c_str(), (own + "Away").c_str()), 0);
  ASSERT_EQ(symlink((home + "Other").c_str(), (own + "Other").c_str()), 0);
  platform::makeFolders(own + "Good/0");

  tileRecord(1, "Elsewhere", own + "Away/");
  tileRecord(2, "Other", own);
  tileRecord(3, "Good", own);
  const std::string project = root + "/links.prj";
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(project)), 0);
  resetProjectDefaults();
  rememberAppliedMapSettings();

  chosenProject = platform::utf8ToUtf16(project);
  ASSERT_EQ(openProject(), 0);

  EXPECT_FALSE(platform::fileExists(home + "Elsewhere/tms.xml"));
  EXPECT_FALSE(platform::fileExists(home + "Other/tms.xml"));
  EXPECT_FALSE(overlayLayers[0].valid());
  EXPECT_FALSE(overlayLayers[1].valid());
  ASSERT_TRUE(overlayLayers[2].valid());
  EXPECT_TRUE(platform::fileExists(own + "Good/tms.xml"));
}

#else

// ---- saving -------------------------------------------------------------------------------

// While it lives, this thread writes files as a user without the super-user's right to write
// anywhere: CAP_DAC_OVERRIDE is taken out of the thread's effective capabilities (and put back
// at the end; the permitted set keeps it). Other threads keep theirs. For a user that is not
// the super-user nothing needs to change.
class WithoutWriteOverride {
 public:
  WithoutWriteOverride() {
    if (geteuid() != 0) {
      held_ = true;
      return;
    }
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // this thread
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    lowered[CAP_TO_INDEX(CAP_DAC_READ_SEARCH)].effective &= ~CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    dropped_ = held_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutWriteOverride() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  // Whether writes are now refused where the folder's mode refuses them.
  bool held() const { return held_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false, held_ = false;
};

int boxesShown = 0;
void endBox(ControlList*) {
  ++boxesShown;
  requestToolkitQuit();
}

class ProjectSave : public MainWindowFixture {
 protected:
  void SetUp() override {
    folder = scratch("save");
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    wireServices();
    MainWindowFixture::SetUp();
    dialogHooks().onDialog(DialogKind::MessageBox, endBox);
    boxesShown = 0;
    lastMessageBoxText.clear();
    project = folder + "/trip.prj";
    platform::u16ToArray(preferences.lastProjectPath, platform::utf8ToUtf16(project));
  }
  void TearDown() override {
    platform::failNthFileWrite(0);
    chmod(folder.c_str(), 0755);
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
    clearToolkitQuit();
    MainWindowFixture::TearDown();
    unsetenv("XDG_DATA_HOME");
  }
  // The program's Save button.
  static void save() { onProjectCommand(Button, ctl::SaveProject); }
  std::string folder, project;
};

TEST_F(ProjectSave, AFailedSaveSaysSoAndKeepsTheOldFileAndTheChanges) {
  struct Case {
    const char* what;
    bool readOnlyFolder;  // else the disk is full
  };
  for (const Case& c : {Case{"disk full", false}, Case{"read-only folder", true}}) {
    SCOPED_TRACE(c.what);
    chmod(folder.c_str(), 0755);
    projectSettings.frameRate = 25.0;
    projectModified = 1;
    save();
    ASSERT_EQ(projectModified, 0);
    ASSERT_EQ(boxesShown, 0);
    const std::string saved = readText(project);
    ASSERT_FALSE(saved.empty());

    projectSettings.frameRate = 30.0;
    projectModified = 1;
    if (c.readOnlyFolder) {
      chmod(folder.c_str(), 0555);
      // Saved as a user who may not write there (the tests may run as the super-user).
      WithoutWriteOverride user;
      ASSERT_TRUE(user.held()) << "the right to write anywhere cannot be given up here";
      const std::string probe = folder + "/probe";
      const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) ::close(fd);
      ASSERT_LT(fd, 0) << "the folder still takes new files";
      ASSERT_EQ(errno, EACCES);
      save();
    } else {
      platform::failNthFileWrite(1);
      save();
      platform::failNthFileWrite(0);
    }
    EXPECT_EQ(boxesShown, 1);
    EXPECT_EQ(lastMessageBoxText, std::u16string(textOf(txt::ErrorFileCouldNotBeWritten)));
    EXPECT_EQ(projectModified, 1);
    EXPECT_EQ(readText(project), saved);
    boxesShown = 0;
  }
}

TEST_F(ProjectSave, TheNextSaveClearsTheTemporaryFileOfAKilledSave) {
  save();
  ASSERT_TRUE(platform::fileExists(project));
  // What a save killed before its rename leaves, and files that only look alike.
  const std::string stale = folder + "/.trip.prj.tmp-q7Rz0B";
  const std::string other = folder + "/.other.prj.tmp-q7Rz0B";
  writeText(stale, "half a project");
  writeText(other, "another file's");
  projectModified = 1;
  save();
  EXPECT_EQ(projectModified, 0);
  EXPECT_FALSE(platform::fileExists(stale));
  EXPECT_TRUE(platform::fileExists(other));
  EXPECT_EQ(boxesShown, 0);
}

#endif

}  // namespace
