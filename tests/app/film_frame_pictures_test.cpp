// The pictures the whole program makes of its film, under Xvfb and compared pixel by pixel: the
// Route tab's view after a visit to the Camera tab is the one it drew before, the picture saved
// from the bottom bar on the Camera and the Route tab is the exported film's frame at the play
// position and leaves the editor's view as it was, and the film's first frame is evaluated from
// its own camera like the frames after it (with a vehicle and the compass rose too).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "tests/app/program_driver.h"
#include "tests/app/program_film_export.h"
#include "tests/app/program_project_file.h"

using namespace program_test;

namespace {

constexpr int panelX = 674, panelY = 19;
// The editor's 3D view in the default 1024 x 720 main window.
constexpr int viewX = 10, viewY = 42, viewW = 654, viewH = 367;
// The Expert film lasts one second (25 frames at 25 per second) in a small frame, quick to
// export: its checks look at its first three frames and at the frame two fifths along.
constexpr int filmFrames = 25;
// The Rovi Zidizo film lasts three seconds (75 frames): the route's line behind the airliner
// grows by a short stretch from frame to frame, which the first frames' comparison needs.
constexpr int vehicleFilmFrames = 75;
// A click on the time bar two fifths along its width sets the play position within a frame of
// that frame for each second of the film.
int clickedFrameTolerance(int frames) { return frames / 25; }
// A channel difference above this is a different pixel, not render noise.
constexpr int pixelTolerance = 24;

// How many pixels of two pictures of one size differ by more than the tolerance in a channel
// (every pixel when the sizes differ or a picture is missing).
size_t differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.empty() || a.size() != b.size()) return std::max(a.size(), b.size()) + 1;
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255)) > pixelTolerance) {
        ++count;
        break;
      }
  return count;
}

// Saves the new project as `project` through the Save button and its file dialog, waits until
// the window's title shows it (by a word of its name), quits and reads back the file's bytes,
// which the caller then edits for a film of its own.
void saveAndQuit(Program& program, unsigned long window, const std::string& project,
                 const char* titleWord, std::vector<unsigned char>& bytes) {
  const int files = program.dialogCount("filedialog");
  clickAt(window, 92 + 14, 682 + 14);  // save
  ReportedDialog fileDialog;
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(fileDialog.window, project));
  ASSERT_GT(waitForFileChange(project, {}, 120000).size(), sizeof(ProjectSettings)) << program.output();
  ASSERT_TRUE(waitForWindowName(window, titleWord, 20000)) << windowName(window);
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));
  bytes = fileBytes(project);
  ASSERT_GT(bytes.size(), sizeof(ProjectSettings));
}

// Four points clicked on the globe of a new Expert project make its route, as a user makes one.
void clickRoute(Program& program, unsigned long window) {
  const int cx = viewX + viewW / 2, cy = viewY + viewH / 2;
  for (const auto& p : {std::pair<int, int>{-120, -20}, {-40, 30}, {40, -30}, {120, 20}}) {
    ASSERT_TRUE(clickAndWaitForStill(window, cx + p.first, cy + p.second, viewX, viewY, viewW, viewH, 240000));
    ASSERT_TRUE(waitForStillPanel(window));
  }
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  ASSERT_FALSE(program.progressOpen());
}

// A new Expert project with a clicked route, saved as `project` and the program closed; then
// its film is made short and small (one second at 640 x 360) so that it exports quickly.
void writeClickedRouteProject(Program& program, const std::string& project) {
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStill(window, viewX, viewY, viewW, viewH, 120000, 1500));
  ASSERT_NO_FATAL_FAILURE(clickRoute(program, window));
  std::vector<unsigned char> bytes;
  ASSERT_NO_FATAL_FAILURE(saveAndQuit(program, window, project, "Pictures", bytes));
  auto put32 = [&](size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); };
  put32(offsetof(ProjectSettings, frameWidth), 640);
  put32(offsetof(ProjectSettings, frameHeight), 360);
  const size_t duration = offsetof(ProjectSettings, routeStages) + offsetof(RouteStages, stageDuration);
  const auto frames = static_cast<std::remove_reference_t<decltype(projectSettings.routeStages.stageDuration[0][0])>>(filmFrames);
  std::memcpy(bytes.data() + duration, &frames, sizeof frames);
  FILE* f = std::fopen(project.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Clicks a main tab until its button shows it chosen.
bool chooseTab(unsigned long window, int id, const std::string& shotName) {
  const int x = 237 + 110 * (id - 410) + 55, y = 6;
  int before[3], now[3];
  if (!pixelOf(screenshot(window, shotName), x, y, before)) return false;
  for (int attempt = 0; attempt < 20; ++attempt) {
    clickAt(window, x, 14);
    const bool changed = waitUntil([&] {
      return pixelOf(screenshot(window, shotName), x, y, now) &&
             (now[0] != before[0] || now[1] != before[1] || now[2] != before[2]);
    }, 3000, 250);
    if (changed) return true;
  }
  return false;
}

// Waits until the program has done what the last click started: no progress window, and the
// side panel and the 3D view at rest.
void settle(Program& program, unsigned long window) {
  EXPECT_TRUE(waitUntil([&] {
    return !program.progressOpen() && waitForStill(window, panelX, panelY, 340, 640, 60000, 1500) &&
           waitForStill(window, viewX, viewY, viewW, viewH, 60000, 1500) && !program.progressOpen();
  }, 240000)) << "the program stays busy";
}

std::vector<uint32_t> viewPixels(unsigned long window) {
  return windowPixels(window, viewX, viewY, viewW, viewH);
}

}  // namespace

// One run of the program on a project with a clicked route:
// - at the play position 0 the Route tab shows the route's line; after the Camera tab (whose
//   camera strip renders the camera points along the film) the Route tab shows it again, pixel
//   for pixel as before;
// - the time bar two fifths along on the Camera tab; the picture saved there and the one saved
//   on the Route tab are each, pixel for pixel, the exported film's frame at that position, and
//   after the save the Route tab's view is the one it showed before;
// - the film's first frame differs from the second no more than the second from the third.
TEST(FilmFramePictures, SavedPicturesFirstFrameAndRouteLineMatchWhatTheFilmAndTheEditorDraw) {
  Program program("film-frame-pictures");
  const std::string project = program.dataFolder() + "/Pictures.prj";
  ASSERT_NO_FATAL_FAILURE(writeClickedRouteProject(program, project));
  ASSERT_NO_FATAL_FAILURE(exportFilmsAsBmpFrames(program));
  ASSERT_NO_FATAL_FAILURE(setLastProject(program, project));
  const unsigned long window = startLastProject(program, "Pictures");
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls, frame;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  settle(program, window);

  // The route line at the play position 0, before and after the Camera tab.
  const std::vector<uint32_t> routeTabBefore = viewPixels(window);
  screenshot(window, "film_pictures_route_tab_before_camera.png");
  ASSERT_TRUE(chooseTab(window, 413, "film_pictures_tab.png"));
  settle(program, window);
  ASSERT_TRUE(chooseTab(window, 410, "film_pictures_tab.png"));
  settle(program, window);
  screenshot(window, "film_pictures_route_tab_after_camera.png");
  EXPECT_LT(differingPixels(routeTabBefore, viewPixels(window)), 60u)
      << "the Route tab's view after the Camera tab is not the one it drew before";

  // The play position two fifths along the film, set on the Camera tab.
  ASSERT_TRUE(chooseTab(window, 413, "film_pictures_tab.png"));
  settle(program, window);
  ASSERT_TRUE(controls.controls.count(400));
  const Place bar = controls.controls.at(400);
  clickAt(window, bar.x + bar.width * 2 / 5, bar.centreY());
  settle(program, window);
  const std::string cameraPicture = program.dataFolder() + "/camera_tab.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, cameraPicture));
  settle(program, window);

  ASSERT_TRUE(chooseTab(window, 410, "film_pictures_tab.png"));
  settle(program, window);
  const std::vector<uint32_t> routeTabBeforeSave = viewPixels(window);
  screenshot(window, "film_pictures_route_tab_before_save.png");
  const std::string routePicture = program.dataFolder() + "/route_tab.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, routePicture));
  settle(program, window);
  screenshot(window, "film_pictures_route_tab_after_save.png");
  EXPECT_LT(differingPixels(routeTabBeforeSave, viewPixels(window)), 60u)
      << "the Route tab's view after the save is not the one it showed before";

  const std::string film = program.dataFolder() + "/film.bmp";
  ASSERT_NO_FATAL_FAILURE(exportFilm(program, window, controls, film, filmFrames));
  keepPicture(cameraPicture, "film_pictures_saved_camera_tab.png");
  keepPicture(routePicture, "film_pictures_saved_route_tab.png");

  int w = 0, h = 0;
  std::vector<std::vector<uint32_t>> frames;
  for (int number = 1; number <= filmFrames; ++number) {
    frames.push_back(picturePixels(framePicture(film, number), w, h));
    ASSERT_EQ(w, 640) << number;
    ASSERT_EQ(h, 360) << number;
  }
  const size_t picturePixelCount = size_t(640) * 360;
  struct Saved {
    const char* tab;
    std::string path;
  };
  for (const Saved& saved : {Saved{"Camera", cameraPicture}, Saved{"Route", routePicture}}) {
    SCOPED_TRACE(std::string(saved.tab) + " tab");
    const std::vector<uint32_t> picture = picturePixels(saved.path, w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    size_t best = picturePixelCount + 1;
    int bestFrame = -1;
    for (int f = 0; f < filmFrames; ++f) {
      const size_t d = differingPixels(picture, frames[f]);
      if (d < best) best = d, bestFrame = f;
    }
    std::printf("%s tab: nearest frame %d, %zu pixels differ\n", saved.tab, bestFrame, best);
    keepPicture(framePicture(film, bestFrame + 1), std::string("film_pictures_frame_for_") + saved.tab + ".png");
    EXPECT_NEAR(bestFrame, filmFrames * 2 / 5, clickedFrameTolerance(filmFrames))
        << "the saved picture is the film's frame " << bestFrame;
    EXPECT_LT(best, picturePixelCount / 500) << "the saved picture is not the film's frame";
  }

  // The camera moves evenly at the start: frame 0 is as near to frame 1 as frame 1 to frame 2.
  const size_t first = differingPixels(frames[0], frames[1]), second = differingPixels(frames[1], frames[2]);
  keepPicture(framePicture(film, 1), "film_pictures_frame_0.png");
  keepPicture(framePicture(film, 2), "film_pictures_frame_1.png");
  std::printf("frames 0-1: %zu pixels differ, frames 1-2: %zu\n", first, second);
  EXPECT_LE(first, 2 * second + picturePixelCount / 1000) << "the film's first frame is another picture";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

// A new Expert project, four points clicked on the globe: the Route tab at the play position 0
// shows the route's whole line (the rest still to travel). After the Camera tab, whose camera
// strip renders the camera points along the film, the Route tab shows the same view again,
// pixel for pixel where the line lies, not only the markers.
TEST(FilmFramePictures, TheRouteTabDrawsTheRouteLineAgainAfterTheCameraTab) {
  Program program("route-line-after-camera-tab");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  settle(program, window);
  ASSERT_NO_FATAL_FAILURE(clickRoute(program, window));
  settle(program, window);
  const int cx = viewX + viewW / 2, cy = viewY + viewH / 2;
  // The time bar at its start: the play position 0.
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  ASSERT_TRUE(controls.controls.count(400));
  const Place bar = controls.controls.at(400);
  clickAt(window, bar.x, bar.centreY());
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  settle(program, window);
  const std::vector<uint32_t> before = viewPixels(window);
  screenshot(window, "route_line_before_camera_tab.png");

  ASSERT_TRUE(chooseTab(window, 413, "route_line_tab.png"));
  settle(program, window);
  ASSERT_TRUE(chooseTab(window, 410, "route_line_tab.png"));
  xdotool("mousemove --window " + std::to_string(window) + " 20 40");
  settle(program, window);
  screenshot(window, "route_line_after_camera_tab.png");
  const std::vector<uint32_t> after = viewPixels(window);
  // The line runs between the clicked points: the band around them is where it must be.
  std::vector<uint32_t> bandBefore, bandAfter;
  for (int y = cy - 50; y < cy + 50; ++y)
    for (int x = cx - 140; x < cx + 140; ++x) {
      const size_t i = size_t(y - viewY) * viewW + size_t(x - viewX);
      if (i < before.size() && i < after.size()) bandBefore.push_back(before[i]), bandAfter.push_back(after[i]);
    }
  EXPECT_LT(differingPixels(bandBefore, bandAfter), 20u)
      << "the Route tab's view after the Camera tab lacks what it drew before";
  program.kill(SIGTERM);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

namespace {

// A Rovi Zidizo project of one imported GPS section with Transportation on (the airliner) and
// the compass rose in the lower left corner, saved as `project` and the program closed; its film
// is then made three seconds long at 640 x 360.
void writeVehicleProject(Program& program, const std::string& project) {
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  const std::string gpx = program.dataFolder() + "/section.gpx";
  {
    FILE* out = std::fopen(gpx.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>");
    for (int i = 0; i < 50; ++i)
      std::fprintf(out, "<trkpt lat=\"%.5f\" lon=\"%.5f\"/>", 45.0 + 0.0002 * i, 8.0 - 0.0004 * i);
    std::fprintf(out, "</trkseg></trk></gpx>\n");
    std::fclose(out);
  }
  ReportedDialog options;
  ASSERT_NO_FATAL_FAILURE(openGpsImport(program, window, gpx, options));
  clickControl(window, options, 100);
  ASSERT_TRUE(waitForStillPanel(window));
  // "Transportation for stage" (toggle 5200) of the only section.
  clickAt(window, panelX + 14 + 14, panelY + 240 + 12);
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_TRUE(waitForStill(window, viewX, viewY, viewW, viewH, 120000, 1500));
  std::vector<unsigned char> bytes;
  ASSERT_NO_FATAL_FAILURE(saveAndQuit(program, window, project, "Vehicle", bytes));
  auto put16 = [&](size_t offset, int16_t value) { std::memcpy(bytes.data() + offset, &value, 2); };
  auto put32 = [&](size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); };
  put32(offsetof(ProjectSettings, frameWidth), 640);
  put32(offsetof(ProjectSettings, frameHeight), 360);
  bytes[offsetof(ProjectSettings, easyAssistCompassPreset)] = 1;
  put16(offsetof(ProjectSettings, compassRoseMode), 1);
  put16(offsetof(ProjectSettings, compassPositionX), 15);
  put16(offsetof(ProjectSettings, compassPositionY), 77);
  put16(offsetof(ProjectSettings, compassSize), 75);
  put16(offsetof(ProjectSettings, compassOpacity), 100);
  const size_t duration = offsetof(ProjectSettings, routeStages) + offsetof(RouteStages, stageDuration);
  const auto frames = static_cast<std::remove_reference_t<decltype(projectSettings.routeStages.stageDuration[0][0])>>(vehicleFilmFrames);
  std::memcpy(bytes.data() + duration, &frames, sizeof frames);
  // The one section's time in the Rovi Zidizo stage list, which the film's timing follows.
  const size_t easyDuration = offsetof(ProjectSettings, easyAssistStages) + offsetof(EasyAssistStages, easyStageDuration);
  std::memcpy(bytes.data() + easyDuration, &frames, sizeof frames);
  FILE* f = std::fopen(project.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The pixels of a rectangle of a 640 x 360 picture.
std::vector<uint32_t> regionOf(const std::vector<uint32_t>& picture, int x, int y, int w, int h) {
  std::vector<uint32_t> out;
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c) out.push_back(picture[size_t(r) * 640 + size_t(c)]);
  return out;
}

}  // namespace

// One program run on the Rovi Zidizo project with the airliner, for the tests below: the camera
// view switched on (switch 232 of the navigation box), the time bar two fifths along, the view
// saved as a picture from the bottom bar, and the film exported as pictures. The film is the
// same whatever the editor shows; the first frame is evaluated from the film's own camera, not
// from the editor's, which here is the camera two fifths along.
class RoviZidizoFilm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program = new Program("vehicle-film");
    exportOnce();
    if (::testing::Test::HasFailure()) exported = false;
  }
  static void TearDownTestSuite() {
    program->kill(SIGTERM);
    EXPECT_NE(program->waitForExit(exitTimeoutMs), -1) << "the program did not end";
    delete program;
    program = nullptr;
  }
  static void exportOnce() {
    const std::string project = program->dataFolder() + "/Vehicle.prj";
    ASSERT_NO_FATAL_FAILURE(writeVehicleProject(*program, project));
    ASSERT_NO_FATAL_FAILURE(exportFilmsAsBmpFrames(*program));
    ASSERT_NO_FATAL_FAILURE(setLastProject(*program, project));
    const unsigned long window = startLastProject(*program, "Vehicle");
    ASSERT_NE(window, 0u) << program->output();
    ReportedDialog controls, frame;
    ASSERT_TRUE(program->waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program->output();
    ASSERT_TRUE(program->waitForDialog("firstframe", 0, frame, 240000)) << program->output();
    xdotool("mousemove --window " + std::to_string(window) + " 20 40");
    settle(*program, window);
    ASSERT_TRUE(clickAndWaitForStill(window, 28, 617, viewX, viewY, viewW, viewH));
    ASSERT_TRUE(controls.controls.count(400));
    const Place bar = controls.controls.at(400);
    clickAt(window, bar.x + bar.width * 2 / 5, bar.centreY());
    xdotool("mousemove --window " + std::to_string(window) + " 20 40");
    settle(*program, window);
    saved = program->dataFolder() + "/vehicle_view.bmp";
    ASSERT_NO_FATAL_FAILURE(saveViewPicture(*program, window, controls, saved));
    settle(*program, window);
    film = program->dataFolder() + "/vehicle.bmp";
    ASSERT_NO_FATAL_FAILURE(exportFilm(*program, window, controls, film, vehicleFilmFrames));
    exported = true;
  }
  static Program* program;
  static bool exported;
  static std::string saved, film;
};
Program* RoviZidizoFilm::program = nullptr;
bool RoviZidizoFilm::exported = false;
std::string RoviZidizoFilm::saved, RoviZidizoFilm::film;

// A film with the airliner on its route and the compass rose, exported as pictures through the
// window: its first frame shows the vehicle at the size of the second frame and the compass rose
// turned as there, as the frames after it do; the first frame is evaluated from its own camera,
// not from the editor's.
TEST_F(RoviZidizoFilm, TheFirstFrameShowsTheVehicleAndTheCompassRoseAsTheSecond) {
  ASSERT_TRUE(exported) << "the film was not exported";
  int w = 0, h = 0;
  std::vector<std::vector<uint32_t>> frames;
  for (int number = 1; number <= 3; ++number) {
    frames.push_back(picturePixels(framePicture(film, number), w, h));
    ASSERT_EQ(w, 640) << number;
    ASSERT_EQ(h, 360) << number;
  }
  keepPicture(framePicture(film, 1), "vehicle_frame_0.png");
  keepPicture(framePicture(film, 2), "vehicle_frame_1.png");
  keepPicture(framePicture(film, 3), "vehicle_frame_2.png");
  // The camera follows the head: the vehicle lies about the picture's centre; the compass rose
  // stands in the lower left corner (15 %, 77 %, a third of the picture's height).
  struct Region {
    const char* what;
    int x, y, w, h;
  };
  for (const Region& r : {Region{"vehicle", 200, 100, 240, 160}, Region{"compass rose", 16, 200, 168, 156}}) {
    SCOPED_TRACE(r.what);
    const size_t first = differingPixels(regionOf(frames[0], r.x, r.y, r.w, r.h), regionOf(frames[1], r.x, r.y, r.w, r.h));
    const size_t second = differingPixels(regionOf(frames[1], r.x, r.y, r.w, r.h), regionOf(frames[2], r.x, r.y, r.w, r.h));
    std::printf("%s: frames 0-1 %zu pixels differ, frames 1-2 %zu\n", r.what, first, second);
    EXPECT_LE(first, second + 120) << "the first frame's " << r.what << " is not the one of the frames after it";
  }
}

// The time bar two fifths along with the camera view on: the picture saved from the bottom bar
// is, pixel for pixel, the exported film's frame at that position with the route's line and the
// vehicle, not a field of one colour.
TEST_F(RoviZidizoFilm, TheSavedPictureWithTheAirlinerIsTheFilmsFrame) {
  ASSERT_TRUE(exported) << "the film was not exported";
  keepPicture(saved, "vehicle_saved_picture.png");
  int w = 0, h = 0;
  const std::vector<uint32_t> picture = picturePixels(saved, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 360);
  // Not one flat colour: the picture has the line, the vehicle and the compass rose.
  size_t otherThanFirst = 0;
  for (uint32_t p : picture) otherThanFirst += differingPixels({p}, {picture[0]}) > 0;
  EXPECT_GT(otherThanFirst, picture.size() / 100) << "the saved picture is one colour";
  size_t best = picture.size() + 1;
  int bestFrame = -1;
  for (int f = 0; f < vehicleFilmFrames; ++f) {
    const size_t d = differingPixels(picture, picturePixels(framePicture(film, f + 1), w, h));
    if (d < best) best = d, bestFrame = f;
  }
  std::printf("saved picture: nearest frame %d, %zu pixels differ\n", bestFrame, best);
  keepPicture(framePicture(film, bestFrame + 1), "vehicle_frame_for_saved_picture.png");
  EXPECT_NEAR(bestFrame, vehicleFilmFrames * 2 / 5, clickedFrameTolerance(vehicleFilmFrames)) << "the saved picture is the film's frame " << bestFrame;
  EXPECT_LT(best, picture.size() / 500) << "the saved picture is not the film's frame";
}
