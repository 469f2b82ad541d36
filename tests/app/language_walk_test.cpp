// The four languages in the whole program under Xvfb: a project with a route of two stopovers
// is opened, and the program (its test option "--language-walk") switches to
// German, French, Italian and English in turn as the program settings do, shows every page of
// every tab with its sections, the Rovi Zidizo panel, the start screen, the system error box,
// the main window's dialogs, its message boxes, the progress panel and the real-time preview,
// and looks at every shown control and every text drawn. No caption, label or text may be a
// text of another language only, no label may be drawn outside its rectangle or cut, and the
// lines of a wrapped text must give the whole text inside its box, none of them a lone
// punctuation mark. No drawn text may be hidden in part under a control, no list item of the
// tables cut, no two rows of a panel box share a name; the file dialog's sizes and the place
// search's country names are in the shown language too. A picture of every
// view is left in the test output (app/language-walk/<language>-<view>.png, and in
// language-walk-asan for the sanitized twin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

// A project with route 1 of two stopovers, in Expert mode: the stopover pages show their rows.
void writeWalkProject(const std::string& path) {
  resetProjectDefaults();
  makeStopoverRoute(0, {{2.35, 48.86}, {12.49, 41.89}}, 20000.0);
  ProjectSettings& p = projectSettings;
  p.currentSlot = 0;
  p.currentPoint[0] = 1;
  p.easyAssistMode = 0;
  ASSERT_EQ(writeProjectFile(platform::utf8ToUtf16(path)), 0);
}

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(LanguageWalk, EveryCaptionAndLabelOfEveryPageAndDialogIsInTheShownLanguageAndFits) {
  Program program("language-walk");
  ASSERT_NO_FATAL_FAILURE(runOnceForPreferences(program));
  const std::string project = program.dataFolder() + "/Languages.prj";
  ASSERT_NO_FATAL_FAILURE(writeWalkProject(project));
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));

  // A folder of each runner's own: the plain and the sanitized twin may run at the same time.
  const std::string folder = testOutputFolder() + "/app/language-walk" +
                             (programRunner().find("_asan") != std::string::npos ? "-asan" : "");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string log = folder + "/walk.txt";
  ASSERT_NE(startLastProject(program, "Languages", {"--language-walk", folder}), 0u)
      << program.output();

  // The walk ends the program when it is done. It takes about 75 s alone and over 400 s for the
  // sanitized twin on a machine busy with other work.
  ASSERT_TRUE(waitUntil([&] {
    for (const std::string& line : linesOf(log))
      if (startsWith(line, "walkdone")) return true;
    return !program.running();
  }, 1200000, 500)) << "the walk never ended";
  EXPECT_EQ(program.waitForExit(120000), 0) << program.output();
  EXPECT_EQ(program.sanitizerReport(), "");

  int views = 0;
  std::vector<std::string> faults, unseen;
  bool done = false;
  for (const std::string& line : linesOf(log)) {
    // "walkview <language> <view> <texts>": a view whose texts the walk never saw drawn checks
    // nothing.
    if (startsWith(line, "walkview ")) {
      ++views;
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, " 0") == 0) unseen.push_back(line);
    }
    if (startsWith(line, "walkfault ")) faults.push_back(line);
    if (startsWith(line, "walkdone")) done = true;
  }
  EXPECT_TRUE(done) << program.output();
  // Per language: 20 pages with 4 sections each (the Camera tab's 2 pages in each of the 6
  // camera modes), 3 views of the Rovi Zidizo panel, the start screen, 2 error boxes, 20
  // dialogs (with the file dialog, the own map's image chooser, the real-time preview and the
  // place search with and without its stopover switch), 44 message boxes and the progress
  // panel.
  EXPECT_EQ(views, 4 * (18 * 4 + 2 * 6 * 4 + 3 + 1 + 2 + 20 + 44 + 1));
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
  EXPECT_TRUE(unseen.empty()) << unseen.size() << " views without a text, the first: "
                              << (unseen.empty() ? "" : unseen.front());
  // A picture of each view.
  for (const char* name : {"de-tab5-page1-section0", "fr-tab0-page1-section0", "it-tab3-page0-mode1-section0",
                           "it-dialog-programsettings", "de-dialog-file", "en-easyassist-section0",
                           "fr-startscreen", "it-message-424", "de-dialog-preview",
                           "fr-dialog-ownmapfile", "it-dialog-adaptmap"})
    EXPECT_TRUE(fileExists(folder + "/" + name + ".png")) << name;
}
