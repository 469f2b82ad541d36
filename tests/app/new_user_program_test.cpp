// What a new user meets first, in the whole program under Xvfb: the program's own folders exist
// before their file dialogs open, the overview map shows the world, each transport button of
// the real-time preview does its own step, and a new Rovi Zidizo project switches its default
// transportation object on without a message and shows its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;
constexpr int cx = viewLeft + viewW / 2, cy = viewTop + viewH / 2;

// Waits until the globe fills the middle of the view; the screenshot that shows it, "" when it
// never does.
std::string waitForGlobe(unsigned long window, const std::string& name) {
  std::string shot;
  const bool shown = waitUntil([&] {
    int centre[3] = {0, 0, 0};
    shot = screenshot(window, name);
    return pixelOf(shot, cx, cy, centre) && centre[0] + centre[1] + centre[2] > 60;
  }, 90000, 500);
  return shown ? shot : std::string();
}

// The mean colour of the 5 x 5 pixels around (x, y) of a screenshot.
void meanColour(const std::string& png, int x, int y, int rgb[3]) {
  int sum[3] = {0, 0, 0};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int c[3] = {0, 0, 0};
      pixelOf(png, x + dx, y + dy, c);
      for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
  for (int k = 0; k < 3; ++k) rgb[k] = sum[k] / 25;
}

// The frames the preview reported showing, from the `first`-th report on.
std::vector<int> framesFrom(Program& program, int first) {
  std::vector<int> frames;
  const std::vector<ReportedDialog> lines = program.reported("previewframe");
  for (size_t i = size_t(std::max(first, 0)); i < lines.size(); ++i)
    frames.push_back(int(lines[i].window));
  return frames;
}

// Waits (up to two minutes) until a frame reported from the `first`-th report on passes `seen`:
// a playback has come that far, however slowly its frames are drawn.
bool waitForFrame(Program& program, int first, const std::function<bool(int)>& seen) {
  return waitUntil([&] {
    for (int frame : framesFrom(program, first))
      if (seen(frame)) return true;
    return false;
  }, 120000, 200);
}

// Whether the frames are a playback of first ... last shown frame by frame: from `first`, each
// the one after the one before, and after `last` `first` again. The reason when they are not.
std::string steppedPlayback(const std::vector<int>& frames, int first, int last) {
  if (frames.empty()) return "no frame";
  if (frames.front() != first) return "starts at " + std::to_string(frames.front());
  for (size_t i = 1; i < frames.size(); ++i) {
    const int expected = frames[i - 1] == last ? first : frames[i - 1] + 1;
    if (frames[i] != expected)
      return std::to_string(frames[i]) + " after " + std::to_string(frames[i - 1]);
  }
  return "";
}

// Pixels of the default airliner (its white body and blue livery: bright or coloured pixels)
// in the Rovi Zidizo panel's transportation thumbnail, 96 x 71 at panel offset (17, 266) with
// the panel at (674, 19); the empty piece there is grey.
int airlinerPixelsInTransportThumbnail(const std::string& png) {
  int count = 0;
  for (int y = 19 + 266; y < 19 + 266 + 71; ++y)
    for (int x = 674 + 17; x < 674 + 17 + 96; ++x) {
      int c[3];
      if (!pixelOf(png, x, y, c)) continue;
      const int low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
      if (low > 170 || high - low > 25) ++count;
    }
  return count;
}

}  // namespace

TEST(NewUser, ExpertProjectHasItsFoldersAndTheOverviewMapShowsTheWorld) {
  Program program("new_user_expert");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  // The first file dialogs of the export, the image saving, the own-map import and the font and
  // line styles open in folders that exist.
  for (const char* folder : {"Projects", "Videos", "Images", "Maps", "MapCache", "Font", "LineStyles"})
    EXPECT_TRUE(fileExists(program.programFolder() + "/" + folder)) << folder;

  // The overview map below the view, in the "Aid to navigation" box: with R = 674 and T = 421
  // a place (lon, lat) lies at (R - 336 + (lon + 180) * 330 / 360, T + 49 + (90 - lat) * 165 / 180).
  const std::string shot = waitForGlobe(window, "new_user_overview_map.png");
  ASSERT_FALSE(shot.empty()) << "no globe in the view";
  auto at = [](double lon, double lat, int rgb[3], const std::string& png) {
    meanColour(png, 674 - 336 + int((lon + 180) * 330 / 360), 421 + 49 + int((90 - lat) * 165 / 180),
               rgb);
  };
  std::set<int> colours;
  for (int y = 471; y < 471 + 166; y += 3)
    for (int x = 336; x < 336 + 333; x += 3) {
      int c[3];
      ASSERT_TRUE(pixelOf(shot, x, y, c));
      colours.insert((c[0] << 16) | (c[1] << 8) | c[2]);
    }
  EXPECT_GT(colours.size(), 200u) << "the map is a picture, not one colour or a grid";
  // Land is not blue, the open sea is: the Sahara, the Congo basin and Australia against the
  // middle of the Atlantic and of the Pacific.
  struct Place {
    const char* name;
    double lon, lat;
    bool land;
  };
  const Place places[] = {{"Sahara", 10, 24, true},      {"Congo", 23, -2, true},
                          {"Australia", 134, -25, true}, {"Atlantic", -35, 10, false},
                          {"Pacific", -140, -10, false}};
  for (const Place& p : places) {
    int c[3];
    at(p.lon, p.lat, c, shot);
    if (p.land)
      EXPECT_GT(c[0] + c[1], 2 * c[2] + 20) << p.name << " " << c[0] << "," << c[1] << "," << c[2];
    else
      EXPECT_GT(c[2], c[0] + 10) << p.name << " " << c[0] << "," << c[1] << "," << c[2];
  }
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(NewUser, EachPreviewTransportButtonDoesItsOwnStep) {
  Program program("new_user_preview");
  // The preview shows every frame in turn: what each playback shows is the same at any speed.
  const unsigned long window = startNewProject(program, 105, {"--preview-steps", "1"});
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_FALSE(waitForGlobe(window, "new_user_preview_globe.png").empty()) << "no globe";
  // Two clicks on the globe make a route of two waypoints: enough to play. Each lands on a view
  // at rest: a click during the start's or the last point's camera flight would put its point
  // elsewhere, and the route would be shorter.
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  for (int dx : {-80, 80})
    ASSERT_TRUE(clickAndWaitForStill(window, cx + dx, cy, viewLeft, viewTop, viewW, viewH)) << dx;
  // The key p opens the preview playing the whole animation; the play button stops it.
  movePointer(window, cx, cy);
  xdotool("key p");
  ReportedDialog panel;
  ASSERT_TRUE(program.waitForDialog("preview", 0, panel, 30000)) << program.output();
  for (int id = 120; id <= 129; ++id) ASSERT_EQ(panel.controls.count(id), 1u) << id;
  // The opening frame, then the playback's first two.
  ASSERT_TRUE(waitForDialogCount(program, "previewframe", 3, 60000));
  clickControl(window, panel, 123);
  ASSERT_TRUE(waitForDialogCount(program, "previewstopped", 1, 60000)) << "the playback goes on";

  // Each seek button shows one frame; the last frame is the animation's length.
  auto press = [&](int id) {
    const int before = program.dialogCount("previewframe");
    clickControl(window, panel, id);
    ReportedDialog shown;
    if (!program.waitForDialog("previewframe", before, shown, 20000)) return -1;
    return int(shown.window);
  };
  const int last = press(126);
  ASSERT_GT(last, 30) << "a route of two waypoints plays for more than a second";
  struct Step {
    int button;
    int frame;
  };
  const Step steps[] = {{121, last - 10}, {122, last - 11}, {120, 0},
                        {125, 10},        {124, 11}};
  for (const Step& s : steps) EXPECT_EQ(press(s.button), s.frame) << "button " << s.button;

  // The in mark at 11 and the out mark after 21: the marked range plays 11 ... 22 only.
  // The clicks are handled in order: the press after a mark waits for its own frame.
  clickControl(window, panel, 127);
  EXPECT_EQ(press(125), 21);
  clickControl(window, panel, 129);
  int first = program.dialogCount("previewframe");
  // The range plays to its out mark and starts again at its in mark.
  clickControl(window, panel, 128);
  ASSERT_TRUE(waitForFrame(program, first, [](int frame) { return frame == 22; }))
      << "the range never reached its out mark";
  screenshot(window, "new_user_preview_transport.png");
  int stops = program.dialogCount("previewstopped");
  clickControl(window, panel, 128);
  ASSERT_TRUE(waitForDialogCount(program, "previewstopped", stops + 1, 60000));
  std::vector<int> frames = framesFrom(program, first);
  EXPECT_EQ(steppedPlayback(frames, 11, 22), "") << "the range plays 11 ... 22 only";
  EXPECT_EQ(*std::max_element(frames.begin(), frames.end()), 22);

  // The play button plays the whole animation from its start.
  first = program.dialogCount("previewframe");
  clickControl(window, panel, 123);
  ASSERT_TRUE(waitForFrame(program, first, [](int frame) { return frame > 22; }))
      << "the playback never passed the out mark";
  stops = program.dialogCount("previewstopped");
  clickControl(window, panel, 123);
  ASSERT_TRUE(waitForDialogCount(program, "previewstopped", stops + 1, 60000));
  frames = framesFrom(program, first);
  EXPECT_EQ(steppedPlayback(frames, 0, last), "") << "the whole animation plays 0 ... " << last;
  EXPECT_GT(*std::max_element(frames.begin(), frames.end()), 22);
  screenshot(window, "new_user_preview_stopped.png");
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

TEST(NewUser, RoviZidizoProjectSwitchesTransportationOnWithoutAMessage) {
  Program program("new_user_transport");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_FALSE(waitForGlobe(window, "new_user_transport_globe.png").empty()) << "no globe";
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  for (int dx : {-80, 80})
    ASSERT_TRUE(clickAndWaitForStill(window, cx + dx, cy, viewLeft, viewTop, viewW, viewH)) << dx;
  // "Transportation for stage" (toggle 5200) at (14, 240) of the panel at (674, 19).
  const int boxes = program.dialogCount("messagebox");
  const std::string before = screenshot(window, "new_user_transport_off.png");
  clickAt(window, 674 + 14 + 11, 19 + 240 + 10);
  // Done once the box shows the object or a message has come.
  std::string after;
  ASSERT_TRUE(waitUntil([&] {
    after = screenshot(window, "new_user_transport_on.png");
    return airlinerPixelsInTransportThumbnail(after) > 150 || program.dialogCount("messagebox") > boxes;
  }, 60000, 300)) << "neither the object nor a message came";
  ASSERT_TRUE(waitForStillPanel(window));
  after = screenshot(window, "new_user_transport_on.png");
  EXPECT_EQ(program.dialogCount("messagebox"), boxes) << "no \"Error loading object!\"";
  // The toggle shows itself switched on.
  int off[3], on[3];
  ASSERT_TRUE(pixelOf(before, 674 + 14 + 15, 19 + 240 + 10, off));
  ASSERT_TRUE(pixelOf(after, 674 + 14 + 15, 19 + 240 + 10, on));
  EXPECT_NE(off[2], on[2]);
  // The transportation box shows the airliner's picture in place of the empty piece.
  EXPECT_LT(airlinerPixelsInTransportThumbnail(before), 10);
  EXPECT_GT(airlinerPixelsInTransportThumbnail(after), 150) << "no airliner in the transportation box";
  EXPECT_TRUE(program.running());
  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}
