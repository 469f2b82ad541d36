// The program's own files while it lives, in the whole program under Xvfb: the crash backup
// keeps its period under a pointer stream that never pauses, the temporary files of killed
// backup writes are cleared, a second copy on the same account leaves the first one's backup
// and settings alone, and settings confirmed with Ok survive a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The middle of the 3D view of a 1024 x 720 main window, where a click adds a waypoint.
constexpr int viewMiddleX = 340, viewMiddleY = 330;
// Saved project: the settings block, then slot 0's point count.
constexpr size_t slot0PointCount = 151936;
// The preferences record: "Use quick help" and "Show video safe area".
constexpr size_t quickHelpAt = 0x14, safeAreaShownAt = 0x1c40;
constexpr const char* crashQuestion = "The programme was not correctly terminated the last time!";

// One completed write of a file: every write of the backup renames a new file over the old one,
// so the pair changes with each (an inode number alone may be handed out again).
struct FileVersion {
  ino_t inode = 0;
  long long modifiedNs = -1;
  bool operator==(const FileVersion& o) const { return inode == o.inode && modifiedNs == o.modifiedNs; }
  bool operator!=(const FileVersion& o) const { return !(*this == o); }
};
FileVersion versionOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// The waypoint count of slot 0 in the backup, -1 while there is no whole one.
int32_t backupPoints(Program& program) {
  const std::vector<unsigned char> backup = fileBytes(program.backupPath());
  if (backup.size() < slot0PointCount + 4) return -1;
  return valueAt<int32_t>(backup, slot0PointCount);
}

void writeFile(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

// Goes from the start screen through "New project", the mode choice (Expert) and the project
// settings to the main window, which is returned (0 on failure). Every click is sent to the
// program's own windows, so another copy's window in the same place takes none. Fails the test
// when a message box comes before the mode choice.
unsigned long newProjectFromStartScreen(Program& program, const ReportedDialog& start,
                                        unsigned long otherWindow = 0) {
  if (!waitUntil([&] { return windowViewable(start.window); }, reactionTimeoutMs)) {
    ADD_FAILURE() << "the start screen never showed";
    return 0;
  }
  for (int attempt = 0; attempt < 120 && windowViewable(start.window); ++attempt) {
    sendClick(start.window, newButtonX, newButtonY);
    if (waitUntil([&] {
          return program.dialogCount("modechoice") > 0 || program.dialogCount("messagebox") > 0;
        }, 1000))
      break;
  }
  EXPECT_TRUE(waitUntil([&] {
    return program.dialogCount("modechoice") > 0 || program.dialogCount("messagebox") > 0;
  }, startTimeoutMs));
  if (program.dialogCount("messagebox") > 0) {
    ADD_FAILURE() << "a message box came before the mode choice: "
                  << (program.messageTexts().empty() ? "" : program.messageTexts().front());
    return 0;
  }
  ReportedDialog mode;
  if (!program.waitForDialog("modechoice", 0, mode, 1000)) return 0;
  // This copy's main window: the one named "Trelvana 15" that is not the other copy's.
  unsigned long window = 0;
  if (!waitUntil([&] {
        std::istringstream ids(xdotool("search --name 'Trelvana 15'"));
        for (unsigned long id = 0; ids >> id;)
          if (id != otherWindow && id != start.window && windowViewable(id)) window = id;
        return window != 0;
      }, reactionTimeoutMs)) {
    ADD_FAILURE() << "this copy's main window never showed";
    return 0;
  }
  for (int id : {105, 100}) {
    if (!mode.controls.count(id)) return 0;
    sendClick(window, mode.controls.at(id).centreX(), mode.controls.at(id).centreY());
  }
  ReportedDialog settings;
  if (!program.waitForDialog("projectsettings", 0, settings, startTimeoutMs) ||
      !settings.controls.count(100))
    return 0;
  sendClick(window, settings.controls.at(100).centreX(), settings.controls.at(100).centreY());
  return waitForWindowName(window, "Zenara", startTimeoutMs) ? window : 0;
}

}  // namespace

// A waypoint added by a click, then 30 s of dragging the globe with one pointer move every
// 0.05 s: the backup holds the waypoint within 10 s of the click, while the drag goes on, and
// is written again at its period during the drag. Each frame of the view is slowed to 150 ms,
// so that moves always wait behind it, as on a machine whose view is slower than the stream.
TEST(LiveCopy, TheCrashBackupKeepsItsPeriodWhileTheGlobeIsDraggedWithoutPause) {
  Program program("live_copy_drag");
  const std::string delayFile = program.dataFolder() + "/../render-delay";
  writeFile(delayFile, "0\n");
  setenv("TLV_TEST_RENDER_DELAY_FILE", delayFile.c_str(), 1);
  const unsigned long window = startNewProject(program);
  unsetenv("TLV_TEST_RENDER_DELAY_FILE");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, 240000)) << program.output();
  ASSERT_TRUE(waitUntil([&] { return backupPoints(program) == 0; }, 120000))
      << "no backup at normal speed";
  writeFile(delayFile, "150\n");

  // One xdotool run: the click, a short pause so that it is no double click, the press away
  // from the new waypoint, 600 moves back and forth 0.05 s apart, the release.
  const std::string id = std::to_string(window);
  std::string input = "mousemove --window " + id + " " + std::to_string(viewMiddleX) + " " +
                      std::to_string(viewMiddleY) + " click 1 sleep 0.3 mousemove --window " +
                      id + " 200 250 mousedown 1";
  for (int i = 1; i <= 600; ++i) {
    const int step = i % 80 < 40 ? i % 40 : 40 - i % 40;
    input += " mousemove --window " + id + " " + std::to_string(200 + 5 * step) + " " +
             std::to_string(250 + 2 * step) + " sleep 0.05";
  }
  input += " mouseup 1";
  std::atomic<bool> dragging{true};
  const auto clicked = std::chrono::steady_clock::now();
  std::thread drag([&] {
    xdotool(input);
    dragging = false;
  });

  bool draggingAtBackup = false;
  const bool backedUp = waitUntil([&] {
    draggingAtBackup = dragging;
    return backupPoints(program) == 1;
  }, 90000, 50);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - clicked);
  std::printf("backup with the waypoint after %lld ms\n", static_cast<long long>(took.count()));
  // Further writes during the rest of the drag.
  int writes = 0;
  FileVersion last = versionOf(program.backupPath());
  while (dragging) {
    const FileVersion now = versionOf(program.backupPath());
    if (now.inode != 0 && now != last) ++writes;
    last = now;
    sleepMs(50);
  }
  drag.join();
  const auto dragTime = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - clicked);
  std::printf("%d further backups in the %lld ms of the drag\n", writes,
              static_cast<long long>(dragTime.count()));
  screenshot(window, "live_copy_drag.png");
  ASSERT_TRUE(backedUp) << "the backup never took the new waypoint";
  EXPECT_TRUE(draggingAtBackup) << "the backup came only after the drag";
  EXPECT_LE(took.count(), 10000) << "the backup came " << took.count() << " ms after the edit";
  ASSERT_GE(dragTime.count(), 25000) << "the drag did not last: " << program.output();
  // 7.55 s apart, at least two more fit in the 20 s of drag left after the first.
  EXPECT_GE(writes, 2) << "the backup stopped during the drag";
  EXPECT_TRUE(program.running());
}

// The temporary files that killed writes of the crash backup left in the program folder go at
// the next start (already behind the start screen, before any backup is written) and with the
// next backup; files of other names or kinds, and such names in other folders, stay.
TEST(LiveCopy, TemporaryFilesOfKilledBackupWritesAreClearedAtStartAndByTheNextBackup) {
  Program program("live_copy_stale_temp");
  const std::string folder = program.programFolder();
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "/Projects' '" + folder +
                         "/.TlvTempProjectBackup.prj.tmp-Dir123'").c_str()), 0);
  const std::string stale = folder + "/.TlvTempProjectBackup.prj.tmp-Q7x2Lm";
  const std::vector<std::string> kept = {
      folder + "/.TlvTempProjectBackup.prj.tmp-abc",       // not the writer's six characters
      folder + "/.TlvTempProjectBackup.prj.tmp-Q7x2L.",    // nor letters and digits
      folder + "/.Trelvana 15.prf.tmp-Q7x2Lm",             // another file's
      folder + "/Projects/.TlvTempProjectBackup.prj.tmp-Q7x2Lm",  // another folder
  };
  writeFile(stale, std::string(4096, 'x'));
  for (const std::string& path : kept) writeFile(path, "keep");

  program.start();
  ReportedDialog start;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  EXPECT_TRUE(waitUntil([&] { return !fileExists(stale); }, 60000))
      << "the start-up left the killed backup's temporary file";
  EXPECT_FALSE(fileExists(program.backupPath()));

  const unsigned long window = newProjectFromStartScreen(program, start);
  ASSERT_NE(window, 0u) << program.output();
  // Killed again while the program runs: the next backup clears it.
  const std::string second = folder + "/.TlvTempProjectBackup.prj.tmp-k3J9pZ";
  writeFile(second, std::string(4096, 'y'));
  const FileVersion before = versionOf(program.backupPath());
  ASSERT_TRUE(waitUntil([&] {
    const FileVersion now = versionOf(program.backupPath());
    return now.inode != 0 && now != before && backupPoints(program) == 0;
  }, 120000)) << "no backup was written";
  EXPECT_FALSE(fileExists(second)) << "the backup left the killed write's temporary file";
  for (const std::string& path : kept) EXPECT_TRUE(fileExists(path)) << path;
  struct stat st {};
  EXPECT_EQ(::stat((folder + "/.TlvTempProjectBackup.prj.tmp-Dir123").c_str(), &st), 0)
      << "a folder of that name was removed";
}

// A second copy started on the same account while the first runs: it asks no crash question,
// never writes over the first one's backup, keeps it when it exits, and leaves the settings
// file to the first. Once the first copy is killed, the next start offers its backup.
TEST(LiveCopy, ASecondCopyLeavesTheRunningCopysBackupAndSettingsAlone) {
  Program first("live_copy_first");
  const unsigned long firstWindow = startNewProject(first);
  ASSERT_NE(firstWindow, 0u) << first.output();
  ReportedDialog controls;
  ASSERT_TRUE(first.waitForDialog("maincontrols", 0, controls, 240000)) << first.output();
  clickAt(firstWindow, viewMiddleX, viewMiddleY);
  ASSERT_TRUE(waitUntil([&] { return backupPoints(first) == 1; }, 120000))
      << "the first copy wrote no backup with its waypoint";

  // The second copy runs on the first one's data folder.
  Program second("live_copy_second");
  ASSERT_EQ(std::system(("rm -rf '" + second.dataFolder() + "'").c_str()), 0);
  ASSERT_EQ(::symlink(first.dataFolder().c_str(), second.dataFolder().c_str()), 0);
  second.start();
  ReportedDialog start;
  ASSERT_TRUE(second.waitForDialog("startscreen", 0, start, startTimeoutMs)) << second.output();
  const unsigned long secondWindow = newProjectFromStartScreen(second, start, firstWindow);
  for (const std::string& text : second.messageTexts())
    EXPECT_EQ(text.find(crashQuestion), std::string::npos) << "asked: " << text;
  ASSERT_NE(secondWindow, 0u) << second.output();

  // Three more backups of the first copy: the second copy's timer has passed its backup time
  // (7.55 s) meanwhile, and the backup never held its empty project.
  int writes = 0;
  bool onlyFirst = true;
  FileVersion last = versionOf(first.backupPath());
  ASSERT_TRUE(waitUntil([&] {
    const FileVersion now = versionOf(first.backupPath());
    const int32_t points = backupPoints(first);
    if (points >= 0 && points != 1) onlyFirst = false;
    if (now.inode != 0 && now != last) ++writes;
    last = now;
    return writes >= 3;
  }, 120000, 20)) << "the first copy's backups stopped";
  EXPECT_TRUE(onlyFirst) << "the second copy wrote over the first one's backup";

  // Closed without saving ("Save project before exit?" No, which drops the crash backup), the
  // click sent to the second copy's window alone.
  requestClose(secondWindow);
  ReportedDialog quit;
  ASSERT_TRUE(second.waitForDialog("messagebox", 0, quit, 60000)) << second.output();
  ASSERT_TRUE(quit.controls.count(101));
  sendClick(secondWindow, quit.controls.at(101).centreX(), quit.controls.at(101).centreY());
  ASSERT_EQ(second.waitForExit(120000), 0) << second.output();
  EXPECT_EQ(backupPoints(first), 1) << "the second copy's exit removed the first one's backup";
  EXPECT_FALSE(fileExists(first.preferencesPath()))
      << "the second copy wrote the settings file at its exit";
  ASSERT_TRUE(first.running());

  // The first copy dies: its backup is a crash's now, and the next start offers it.
  first.kill(SIGKILL);
  EXPECT_EQ(first.waitForExit(exitTimeoutMs), 128 + SIGKILL);
  first.start();
  ASSERT_TRUE(first.waitForDialog("startscreen", 0, start, startTimeoutMs)) << first.output();
  ReportedDialog box;
  ASSERT_TRUE(chooseNewProject(first, start, "messagebox", box)) << first.output();
  ASSERT_FALSE(first.messageTexts().empty());
  EXPECT_NE(first.messageTexts().front().find(crashQuestion), std::string::npos)
      << first.messageTexts().front();
  first.kill(SIGTERM);
  EXPECT_NE(first.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// Settings confirmed with Ok in the Program settings dialog are in the settings file at once: a
// kill right after loses nothing, and the next start takes them (its normal exit writes them
// back as it read them).
TEST(LiveCopy, ProgramSettingsConfirmedWithOkSurviveAKill) {
  Program program("live_copy_settings");
  unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, 240000)) << program.output();
  ASSERT_NO_FATAL_FAILURE(clickControl(window, controls, 461));
  ReportedDialog settings;
  ASSERT_TRUE(program.waitForDialog("programsettings", 0, settings, 60000)) << program.output();
  // "Show video safe area" Off -> On, "Use quick help" On -> Off, then Ok.
  ASSERT_NO_FATAL_FAILURE(clickControl(window, settings, 118));
  ASSERT_NO_FATAL_FAILURE(clickControl(window, settings, 108));
  const int closed = program.dialogCount("dialogdone");
  ASSERT_NO_FATAL_FAILURE(clickControl(window, settings, 100));
  ASSERT_TRUE(program.waitForDialog("dialogdone", closed, settings, 60000));
  std::vector<unsigned char> prefs;
  const bool written = waitUntil([&] {
    prefs = fileBytes(program.preferencesPath());
    return valueAt<int16_t>(prefs, safeAreaShownAt) == 1;
  }, 30000);
  program.kill(SIGKILL);
  ASSERT_EQ(program.waitForExit(exitTimeoutMs), 128 + SIGKILL);
  ASSERT_TRUE(written) << "Ok did not write the settings file";
  prefs = fileBytes(program.preferencesPath());
  EXPECT_EQ(valueAt<int16_t>(prefs, safeAreaShownAt), 1);
  EXPECT_EQ(valueAt<int32_t>(prefs, quickHelpAt), 0);

  // The next start (without the crash question the kill earned: this test is about settings)
  // reads them, and its normal exit writes back what it holds.
  std::remove(program.backupPath().c_str());
  program.start();
  ReportedDialog start, mode, box;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode)) << program.output();
  window = waitForWindow("Trelvana 15", 60000);
  ASSERT_NO_FATAL_FAILURE(clickControl(window, mode, 101));
  ASSERT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", 0, box, 60000));
  ASSERT_NO_FATAL_FAILURE(clickControl(window, box, 100));
  ASSERT_EQ(program.waitForExit(120000), 0);
  prefs = fileBytes(program.preferencesPath());
  EXPECT_EQ(valueAt<int16_t>(prefs, safeAreaShownAt), 1) << "the restart lost the setting";
  EXPECT_EQ(valueAt<int32_t>(prefs, quickHelpAt), 0) << "the restart lost the setting";
}

// A second copy that outlives the first takes the crash backup over once the first has ended
// normally (which removed its backup): its own work is backed up from then on.
TEST(LiveCopy, ASecondCopyTakesTheBackupOverOnceTheFirstHasEnded) {
  Program first("live_copy_takeover_first");
  const unsigned long firstWindow = startNewProject(first);
  ASSERT_NE(firstWindow, 0u) << first.output();
  ASSERT_TRUE(waitUntil([&] { return backupPoints(first) == 0; }, 120000))
      << "the first copy wrote no backup";

  Program second("live_copy_takeover_second");
  ASSERT_EQ(std::system(("rm -rf '" + second.dataFolder() + "'").c_str()), 0);
  ASSERT_EQ(::symlink(first.dataFolder().c_str(), second.dataFolder().c_str()), 0);
  second.start();
  ReportedDialog start, controls;
  ASSERT_TRUE(second.waitForDialog("startscreen", 0, start, startTimeoutMs)) << second.output();
  const unsigned long secondWindow = newProjectFromStartScreen(second, start, firstWindow);
  ASSERT_NE(secondWindow, 0u) << second.output();
  ASSERT_TRUE(second.waitForDialog("maincontrols", 0, controls, 240000)) << second.output();
  // A waypoint in the second copy's project, so that its backup differs from the first's.
  sendClick(secondWindow, viewMiddleX, viewMiddleY);

  // The first copy ends without saving.
  requestClose(firstWindow);
  ReportedDialog quit;
  ASSERT_TRUE(first.waitForDialog("messagebox", 0, quit, 60000)) << first.output();
  ASSERT_TRUE(quit.controls.count(101));
  sendClick(firstWindow, quit.controls.at(101).centreX(), quit.controls.at(101).centreY());
  ASSERT_EQ(first.waitForExit(120000), 0) << first.output();

  EXPECT_TRUE(waitUntil([&] { return backupPoints(second) == 1; }, 60000))
      << "the second copy never took the backup over";
  EXPECT_TRUE(second.running());
}
