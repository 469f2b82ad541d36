// Files the program is given that it cannot use, and projects opened as they are, in the whole
// program under Xvfb: a data folder that does not exist, a project of a newer version (at the
// start and with Open), a damaged crash backup, a GPS file over the point limit, "Open last
// project" clicked as soon as the start screen takes it, and a project that is only opened
// counting as unchanged. Each message is photographed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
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

// The start screen's "Open last project" button and the place of its "New project" button.
constexpr int lastButtonX = 16 + 100, lastButtonY = 540 + 12;
// The bottom bar's Open button of the main window.
constexpr int openButtonX = 56 + 14, openButtonY = 682 + 14;
// The side panel's GPS import button on the Route tab (Expert mode) at 1024 x 720.
constexpr int gpsImportX = 674 + 120 + 107, gpsImportY = 19 + 169 + 12;

const char kUnknownProject[] = "Error, the project file is unknown and can not be loaded!";
const char kTitlePrefix[] = "Trelvana 15 Zenara    Project: ";

// The default project (Expert mode) written to `path`, with the version word `version`.
void writeDefaultProject(const std::string& path, int32_t version = 2816) {
  resetProjectDefaults();
  projectSettings.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
  if (version == 2816) return;
  std::vector<unsigned char> bytes = fileBytes(path);
  std::memcpy(bytes.data() + 4, &version, 4);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// How often `text` is among the message boxes shown so far.
int timesShown(const Program& program, const std::string& text) {
  const std::vector<std::string> texts = program.messageTexts();
  return int(std::count(texts.begin(), texts.end(), text));
}

// Whether the start screen shows its three buttons: the place of "New project" is no longer
// plain background.
bool startButtonsShown(unsigned long start) {
  const std::vector<uint32_t> pixels = windowPixels(start, 470, 544, 180, 16);
  return !pixels.empty() &&
         std::any_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels[0]; });
}

// Clicks "Open last project" on the start screen until it goes (the buttons answer once the
// loading behind it is done); false when it never goes.
bool chooseLastProject(const ReportedDialog& start) {
  if (!waitUntil([&] { return windowViewable(start.window); }, reactionTimeoutMs)) return false;
  for (int attempt = 0; attempt < 240 && windowViewable(start.window); ++attempt) {
    sendClick(start.window, lastButtonX, lastButtonY);
    // A short look between clicks; whether the screen went at all is returned below.
    waitUntil([&] { return !windowViewable(start.window); }, 500, 50);
  }
  return !windowViewable(start.window);
}

// The main window's Open command, confirmed: the file dialog, answered with `path`.
void openWithTheOpenButton(Program& program, unsigned long window, const std::string& path) {
  const int boxes = program.dialogCount("messagebox");
  const int files = program.dialogCount("filedialog");
  clickAt(window, openButtonX, openButtonY);
  ReportedDialog question, dialog;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000)) << "no question 412";
  clickControl(window, question, 100);  // Yes
  ASSERT_TRUE(program.waitForDialog("filedialog", files, dialog, 20000));
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(dialog.window, path));
}

}  // namespace

// A data folder that does not exist, and one that exists but holds nothing (the program would
// otherwise open a globe without objects, places or clouds): the same error box, then the end.
TEST(ProjectFilesProgram, DataFolderThatIsMissingOrEmptyEndsWithTheErrorBox) {
  const struct {
    const char* name;
    bool created;
  } cases[] = {{"missing", false}, {"empty", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(std::string(c.name) + "-data-folder");
    const std::string folder = program.dataFolder() + "/data folder";
    if (c.created) {
      ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    }
    const std::string settings = program.dataFolder() + "/data.conf";
    FILE* f = std::fopen(settings.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "[SOFTWARE\\Qorvane\\Trelvana\\DataBase]\nDATABASEDIR=%s\n", folder.c_str());
    std::fclose(f);
    program.start({"--settings", settings});
    ReportedDialog box;
    ASSERT_TRUE(program.waitForDialog("errorbox", 0, box, startTimeoutMs)) << program.output();
    ASSERT_TRUE(waitUntil([&] { return windowViewable(box.window); }, reactionTimeoutMs));
    screenshot(box.window, std::string(c.name) + "_data_folder_error.png");
    EXPECT_EQ(windowName(box.window), "Request:");
    EXPECT_EQ(program.dialogCount("startscreen"), 0) << "the start ends before the start screen";
    xdotool("mousemove --window " + std::to_string(box.window) + " 40 40");
    xdotool("key Return");
    EXPECT_EQ(program.waitForExit(120000), 1) << "a failed start says so in its exit code";
    EXPECT_FALSE(fileExists(program.preferencesPath()));
  }
}

// "Open last project" with a last project that the program cannot read, a newer program's
// project or a file that is gone: its message once, then the editor on the defaults.
TEST(ProjectFilesProgram, UnreadableLastProjectIsReportedOnceAndTheDefaultsOpen) {
  const struct {
    const char* name;
    bool written;
    const char* message;
  } cases[] = {{"newer", true, kUnknownProject}, {"gone", false, "Error, could not open file!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(std::string("unreadable-last-project-") + c.name);
    const std::string project = program.dataFolder() + "/Last.prj";
    if (c.written) {
      ASSERT_NO_FATAL_FAILURE(writeDefaultProject(project, 2816 + 256));
    }
    ASSERT_TRUE(nameLastProject(program, project));
    program.start();
    ReportedDialog start, box, frame;
    ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs))
        << program.output();
    ASSERT_TRUE(chooseLastProject(start));
    ASSERT_TRUE(program.waitForDialog("messagebox", 0, box, startTimeoutMs)) << program.output();
    const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
    ASSERT_NE(window, 0u);
    screenshot(window, std::string("last_project_") + c.name + "_message.png");
    EXPECT_EQ(program.messageTexts(), std::vector<std::string>{c.message});
    clickControl(window, box, 100);
    // Once the first frame of the editor is drawn, the start-up is over: no second message.
    ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs))
        << program.output();
    EXPECT_EQ(program.dialogCount("messagebox"), 1);
    EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "no open project");
    program.kill(SIGTERM);
    EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  }
}

TEST(ProjectFilesProgram, OpenRefusesANewerProjectAndKeepsTheOpenOne) {
  Program program("newer-open");
  const std::string kept = program.dataFolder() + "/Kept.prj";
  const std::string newer = program.dataFolder() + "/Newer.prj";
  ASSERT_NO_FATAL_FAILURE(writeDefaultProject(kept));
  ASSERT_NO_FATAL_FAILURE(writeDefaultProject(newer, 2816 + 256));
  ASSERT_TRUE(nameLastProject(program, kept));
  const unsigned long window = startLastProject(program, "Kept");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs));
  EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "Kept");

  // Open with the newer file: its message, then the project that was open stays, unchanged.
  const int before = program.dialogCount("messagebox");
  ASSERT_NO_FATAL_FAILURE(openWithTheOpenButton(program, window, newer));
  ReportedDialog box;
  ASSERT_TRUE(program.waitForDialog("messagebox", before + 1, box, 60000)) << program.output();
  screenshot(window, "newer_project_open_message.png");
  EXPECT_EQ(timesShown(program, kUnknownProject), 1);
  clickControl(window, box, 100);
  EXPECT_TRUE(waitForStillPanel(window));
  EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "Kept");
  EXPECT_EQ(program.dialogCount("messagebox"), before + 2) << "the question and one message";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(ProjectFilesProgram, AProjectThatIsOnlyOpenedIsUnchanged) {
  Program program("opened-unchanged");
  const std::string kept = program.dataFolder() + "/Kept.prj";
  const std::string other = program.dataFolder() + "/Other.prj";
  ASSERT_NO_FATAL_FAILURE(writeDefaultProject(kept));
  ASSERT_NO_FATAL_FAILURE(writeDefaultProject(other));
  ASSERT_TRUE(nameLastProject(program, kept));
  const unsigned long window = startLastProject(program, "Kept");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog frame, box;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs));
  EXPECT_TRUE(waitForStillPanel(window));
  EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "Kept") << "opened at the start";

  // Open with the Open button: the title names the file and says nothing of changes.
  ASSERT_NO_FATAL_FAILURE(openWithTheOpenButton(program, window, other));
  ASSERT_TRUE(waitForWindowName(window, "Project: Other", 60000)) << windowName(window);
  settledScreenshot(window, "opened_project_unchanged.png");
  EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "Other");

  // Closing asks only whether to quit (Yes, No): there is nothing to save.
  const int boxes = program.dialogCount("messagebox");
  requestClose(window);
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, 20000));
  screenshot(window, "opened_project_close_question.png");
  EXPECT_EQ(box.controls.count(102), 0u) << "Save project before exit? was asked";
  EXPECT_EQ(program.messageTexts().back(), "Do you really want to quit?");
  clickControl(window, box, 100);
  EXPECT_EQ(program.waitForExit(120000), 0) << program.output();
}

TEST(ProjectFilesProgram, DamagedCrashBackupIsReportedOnceAndTheStartGoesOn) {
  Program program("damaged-backup");
  // A backup cut short after its settings header.
  std::system(("mkdir -p '" + program.programFolder() + "'").c_str());
  std::vector<unsigned char> damaged(4096, 0);
  const int32_t head[2] = {0x4B5A5835, 2816};
  std::memcpy(damaged.data(), head, sizeof head);
  FILE* f = std::fopen(program.backupPath().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(damaged.data(), 1, damaged.size(), f);
  std::fclose(f);

  program.start();
  ReportedDialog start, offer, box, mode, frame;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "messagebox", offer)) << program.output();
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(window, offer, 100);  // load the backup: Yes
  ASSERT_TRUE(program.waitForDialog("messagebox", 1, box, 60000)) << program.output();
  screenshot(window, "damaged_backup_message.png");
  EXPECT_EQ(timesShown(program, kUnknownProject), 1);
  clickControl(window, box, 100);
  // The start choice (New project) goes on: its mode choice, cancelled, opens the defaults.
  ASSERT_TRUE(program.waitForDialog("modechoice", 0, mode, 60000))
      << program.dialogCount("messagebox") << " message boxes\n" << program.output();
  clickControl(window, mode, 101);
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs));
  EXPECT_EQ(program.dialogCount("messagebox"), 2) << "the offer and one message";
  EXPECT_EQ(timesShown(program, kUnknownProject), 1);
  EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "no open project");
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(ProjectFilesProgram, GpsFileOverThePointLimitIsReportedAsTooLarge) {
  Program program("gps-too-large");
  // 101 points against a limit of 100: a valid track the import may not take.
  const std::string gpx = program.dataFolder() + "/long.gpx";
  FILE* f = std::fopen(gpx.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><trkseg>\n", f);
  for (int i = 0; i <= 100; ++i)
    std::fprintf(f, "<trkpt lat=\"%.4f\" lon=\"%.4f\"><ele>100</ele></trkpt>\n", 45.0 + 0.01 * i,
                 7.0 + 0.01 * i);
  std::fputs("</trkseg></trk></gpx>\n", f);
  std::fclose(f);

  program.start({"--gps-point-limit", "100"});
  ReportedDialog start, mode, settings;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode));
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  clickControl(window, mode, 105);  // Expert mode
  clickControl(window, mode, 100);
  ASSERT_TRUE(program.waitForDialog("projectsettings", 0, settings, startTimeoutMs));
  clickControl(window, settings, 100);
  ASSERT_TRUE(waitForWindowName(window, "Zenara", startTimeoutMs));
  EXPECT_TRUE(waitForStillPanel(window));

  const int files = program.dialogCount("filedialog");
  clickAt(window, gpsImportX, gpsImportY);
  ReportedDialog dialog, box;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, dialog, 20000)) << program.output();
  const int boxes = program.dialogCount("messagebox");
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(dialog.window, gpx));
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, 60000)) << program.output();
  screenshot(window, "gps_too_large_message.png");
  EXPECT_EQ(program.messageTexts().back(),
            "The GPS file is too large, Data couldn't be imported!  An import can hold at most "
            "100 track points.");
  EXPECT_EQ(box.controls.count(101), 0u) << "one Ok button";
  clickControl(window, box, 100);
  EXPECT_EQ(program.dialogCount("gpsimport"), 0) << "no import options for a refused file";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// "Open last project" clicked once: as soon as the start screen shows its buttons, 2 s and 12 s
// later. The project opens each time (the wait is the user's, not the test's).
TEST(ProjectFilesProgram, OpenLastProjectOpensItWheneverTheButtonTakesTheClick) {
  for (int delayMs : {0, 2000, 12000}) {
    SCOPED_TRACE("click " + std::to_string(delayMs) + " ms after the buttons show");
    Program program("last-project-" + std::to_string(delayMs));
    const std::string project = program.dataFolder() + "/Early.prj";
    ASSERT_NO_FATAL_FAILURE(writeDefaultProject(project));
    ASSERT_TRUE(nameLastProject(program, project));
    program.start();
    ReportedDialog start;
    ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs))
        << program.output();
    ASSERT_TRUE(waitUntil([&] { return startButtonsShown(start.window); }, startTimeoutMs))
        << "the start screen's buttons never show";
    // The time between the buttons showing and the click is what this case varies.
    if (delayMs) sleepMs(delayMs);
    sendClick(start.window, lastButtonX, lastButtonY);
    const unsigned long window = waitForWindow("Project: ", startTimeoutMs);
    ASSERT_NE(window, 0u) << program.output();
    ReportedDialog frame;
    ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, startTimeoutMs));
    EXPECT_EQ(windowName(window), std::string(kTitlePrefix) + "Early");
    screenshot(window, "last_project_after_" + std::to_string(delayMs) + "ms.png");
    program.kill(SIGTERM);
    EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
  }
}
