// The whole program in Rovi Zidizo mode, driven like a user with xdotool: a trip of three
// sections from two places, a further place and a GPS track, saved through the file dialog,
// then opened again and shown at three points of its film.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/text.h"
#include "gui/file_dialog.h"
#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The panel's origin in a 1024 x 720 window.
constexpr int panelX = 674, panelY = 19;

// A 28 x 24 button of the panel at its place (x, y) in the panel.
void clickPanel(unsigned long window, int x, int y) { clickAt(window, panelX + x + 14, panelY + y + 12); }


// The 3D view of the default 1024 x 720 window.
constexpr int viewLeft = 10, viewTop = 42, viewW = 654, viewH = 367;

// Adds the first place the search finds for `name` through button 5007.
void addPlace(Program& program, unsigned long window, const std::string& keys) {
  const int searches = program.dialogCount("placesearch");
  clickPanel(window, 14, 123);
  ReportedDialog search;
  ASSERT_TRUE(program.waitForDialog("placesearch", searches, search, 20000));
  // The list of the places found (203); the rest of the dialog may hold a moving picture.
  ASSERT_EQ(search.controls.count(203), 1u);
  const Place box = search.controls.at(203);
  ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 60000));  // drawn whole
  const std::vector<uint32_t> empty = windowPixels(window, box.x, box.y, box.width, box.height);
  xdotool("key --window " + std::to_string(window) + " " + keys + " Return");
  // The name and the places found show, and the list has come to rest.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, empty, 60000));
  ASSERT_TRUE(waitForStill(window, box.x, box.y, box.width, box.height, 60000, 1500));
  const std::vector<uint32_t> found = windowPixels(window, box.x, box.y, box.width, box.height);
  clickControl(window, search, 100);
  // The dialog goes and the panel shows the new place.
  ASSERT_TRUE(waitForRegionChange(window, box.x, box.y, box.width, box.height, found, 60000));
  ASSERT_TRUE(waitForStillPanel(window));
}

// Types an absolute path into a file dialog's name field and confirms it.
void chooseFile(Program& program, int index, const std::string& path) {
  ReportedDialog files;
  ASSERT_TRUE(program.waitForDialog("filedialog", index, files, 20000));
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(files.window, path));
  // The dialog goes once it has taken the name.
  ASSERT_TRUE(waitUntil([&] { return !windowViewable(files.window); }, 60000));
}

}  // namespace

TEST(EasyAssistProgram, ATripOfThreeSectionsIsSavedAndItsFilmPlays) {
  Program program("easyassist_trip");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));

  // Section 1: two places; section 2: one more place.
  ASSERT_NO_FATAL_FAILURE(addPlace(program, window, "P a r i s"));
  ASSERT_NO_FATAL_FAILURE(addPlace(program, window, "L y o n"));
  clickPanel(window, 279, 39);  // add a section
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_NO_FATAL_FAILURE(addPlace(program, window, "M a r s e i l l e"));
  settledScreenshot(window, "easyassist_trip_places.png");

  // Section 3: a GPS track from Marseille along the coast, after question 450 (Yes).
  const std::string gpx = program.dataFolder() + "/coast.gpx";
  {
    std::ofstream out(gpx);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>";
    const double points[][2] = {{43.30, 5.37}, {43.21, 5.54}, {43.12, 5.93}, {43.27, 6.64},
                                {43.55, 7.01}, {43.70, 7.27}};
    for (const auto& p : points) out << "<trkpt lat=\"" << p[0] << "\" lon=\"" << p[1] << "\"/>";
    out << "</trkseg></trk></gpx>\n";
  }
  const int boxes = program.dialogCount("messagebox");
  const int fileDialogs = program.dialogCount("filedialog");
  clickPanel(window, 14, 39);
  ReportedDialog question;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, question, 20000));
  clickControl(window, question, 100);
  const int imports = program.dialogCount("gpsimport");
  ASSERT_NO_FATAL_FAILURE(chooseFile(program, fileDialogs, gpx));
  ReportedDialog options;
  ASSERT_TRUE(program.waitForDialog("gpsimport", imports, options, 20000)) << program.output();
  clickControl(window, options, 100);  // Ok
  settledScreenshot(window, "easyassist_trip_sections.png");

  // Save as: the program asks for a name, the file holds the three sections.
  const std::string project = program.dataFolder() + "/trip.prj";
  const int saves = program.dialogCount("filedialog");
  clickAt(window, 92 + 14, 682 + 14);
  ASSERT_NO_FATAL_FAILURE(chooseFile(program, saves, project));
  // The new file appears whole (written beside it and renamed) once the save is done.
  const std::vector<unsigned char> saved = waitForFileChange(project, {}, 120000);
  ASSERT_GT(saved.size(), 151936u) << program.output();
  EXPECT_EQ(valueAt<uint8_t>(saved, 0xe26), 1);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xc58), 3);
  const int32_t points = valueAt<int32_t>(saved, 151936);
  EXPECT_EQ(points, 3 + 6);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xdba + 2), 1);
  EXPECT_EQ(valueAt<int16_t>(saved, 0xdba + 4), 2);
  // Quitting the saved project asks only whether to quit; the preferences keep its path.
  ASSERT_NO_FATAL_FAILURE(quitSavedProject(program, window));

  // The saved project opened again ("Open last project") plays: three points of its film.
  const unsigned long reopened = startLastProject(program, "trip");
  ASSERT_NE(reopened, 0u) << program.output();
  ReportedDialog frame;
  ASSERT_TRUE(program.waitForDialog("firstframe", 0, frame, 240000)) << program.output();
  ASSERT_TRUE(waitForStill(reopened, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  // The camera view shows the film as it will be rendered (switch 232 of the navigation box).
  ASSERT_TRUE(clickAndWaitForStill(reopened, 28, 617, viewLeft, viewTop, viewW, viewH));
  // The time bar lies below the 3D view, from x 10 to 594 at y 423.
  for (int percent : {15, 50, 95}) {
    ASSERT_TRUE(clickAndWaitForStill(reopened, 10 + 584 * percent / 100, 423, viewLeft, viewTop,
                                     viewW, viewH)) << percent;
    screenshot(reopened, "easyassist_trip_field_" + std::to_string(percent) + ".png");
  }
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

namespace {

// How many pixels of two pictures of one size differ by more than 40 in a channel.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      if (std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255)) > 40) {
        ++count;
        break;
      }
  return count;
}

// Waits for a frame of the 3D view drawn after now with every tile in it, and for the server
// to show it (test failures when either never comes).
void waitForCompleteView(Program& program, unsigned long window) {
  ASSERT_TRUE(program.waitForCompleteFrame(program.viewFrames().drawn, 120000))
      << "no frame of the view with all its tiles";
  ASSERT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
}

// The real-time preview (key p) stopped and sought through its bar to 75 of the film's 80 s;
// the preview's picture once it has come to rest. The preview is closed again.
std::vector<uint32_t> previewAt75(Program& program, unsigned long window, const std::string& shot) {
  movePointer(window, 300, 200);
  const int panels = program.dialogCount("preview");
  xdotool("key --window " + std::to_string(window) + " p");
  ReportedDialog panel;
  EXPECT_TRUE(program.waitForDialog("preview", panels, panel, 30000)) << program.output();
  if (!panel.controls.count(123) || !panel.controls.count(102) || !panel.controls.count(101)) return {};
  const int stops = program.dialogCount("previewstopped");
  clickControl(window, panel, 123);  // stops the playback the key started
  EXPECT_TRUE(waitForDialogCount(program, "previewstopped", stops + 1, 60000))
      << "the playback goes on";
  // The picture lies 14 pixels right of and 45 below the panel's corner (its title is at 20, 8);
  // the bar lies 78 to 88 pixels below the picture's top plus its height.
  const int gx = panel.controls.at(102).x - 20, gy = panel.controls.at(102).y - 8;
  const int videoW = 987, videoH = 555;
  const int frames = program.dialogCount("previewframe");
  const int drawn = program.viewFrames().drawn;
  clickAt(window, gx + 14 + videoW * 75 / 80 + 1, gy + videoH + 83);
  ReportedDialog shown;
  EXPECT_TRUE(program.waitForDialog("previewframe", frames, shown, 30000));
  // The frame sought, drawn with every tile of its view (the stopped player draws it again
  // while its tiles arrive), then shown by the server.
  EXPECT_TRUE(program.waitForCompleteFrame(drawn, 120000)) << "the preview never showed all its tiles";
  EXPECT_TRUE(waitForStill(window, gx + 14, gy + 45, videoW, videoH, 90000, 1500));
  std::vector<uint32_t> picture = windowPixels(window, gx + 14, gy + 45, videoW, videoH);
  screenshot(window, shot);
  clickControl(window, panel, 101);
  EXPECT_TRUE(waitForStill(window, viewLeft, viewTop, viewW, viewH, 120000, 1500));
  return picture;
}

}  // namespace

// A GPS track of eight short sections (under 3 km each) imported, Transportation switched on for
// the last section (70 to 80 s of the film): at 75 s the vehicle is in the camera view, in the
// saved picture of the camera and in the real-time preview, against the same moment without it.
TEST(EasyAssistProgram, TheVehicleOfTheLastImportedSectionIsInTheFilm) {
  Program program("easyassist_vehicle");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));

  const std::string gpx = program.dataFolder() + "/eight.gpx";
  {
    std::ofstream out(gpx);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk>";
    for (int s = 0; s < 8; ++s) {
      out << "<trkseg>";
      for (int i = 0; i < 50; ++i)
        out << "<trkpt lat=\"" << 45.0 + 0.012 * s + 0.0002 * i << "\" lon=\"" << 8.0 + 0.024 * s + 0.0004 * i
            << "\"/>";
      out << "</trkseg>";
    }
    out << "</trk></gpx>\n";
  }
  ReportedDialog options;
  ASSERT_NO_FATAL_FAILURE(openGpsImport(program, window, gpx, options));
  clickControl(window, options, 100);  // Ok
  ASSERT_TRUE(waitForStillPanel(window));

  // The camera view (switch 232), the time bar at 75 of the film's 80 s: each click is taken
  // once the switch shows itself on and the time code shows the new play position (a busy
  // program takes them late, and a view that stops changing meanwhile is still the old one).
  const std::vector<uint32_t> cameraSwitch = windowPixels(window, 18, 607, 20, 20);
  clickAt(window, 28, 617);
  ASSERT_TRUE(waitForRegionChange(window, 18, 607, 20, 20, cameraSwitch, 120000))
      << "the camera view never switched on";
  const std::vector<uint32_t> timecode = windowPixels(window, 598, 415, 64, 16);
  clickAt(window, 10 + 584 * 75 / 80, 423);
  ASSERT_TRUE(waitForRegionChange(window, 598, 415, 64, 16, timecode, 120000))
      << "the play position never moved";
  ASSERT_NO_FATAL_FAILURE(waitForCompleteView(program, window));
  const std::vector<uint32_t> viewWithout = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  screenshot(window, "easyassist_vehicle_off.png");
  const std::vector<uint32_t> previewWithout = previewAt75(program, window, "easyassist_vehicle_preview_off.png");
  const std::string without = program.dataFolder() + "/without.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, without));

  // Transportation on for the last section (the current one after the import): once its
  // switch shows it on, the view is drawn again, whole, at the same play position.
  const std::vector<uint32_t> switchOff = windowPixels(window, panelX + 14, panelY + 240, 28, 24);
  clickPanel(window, 14, 240);
  ASSERT_TRUE(waitForRegionChange(window, panelX + 14, panelY + 240, 28, 24, switchOff, 60000))
      << "the switch never showed itself on";
  ASSERT_TRUE(waitForStillPanel(window));
  ASSERT_NO_FATAL_FAILURE(waitForCompleteView(program, window));
  settledScreenshot(window, "easyassist_vehicle_on.png");
  const std::vector<uint32_t> viewWith = windowPixels(window, viewLeft, viewTop, viewW, viewH);
  const std::vector<uint32_t> previewWith = previewAt75(program, window, "easyassist_vehicle_preview_on.png");
  const std::string with = program.dataFolder() + "/with.bmp";
  ASSERT_NO_FATAL_FAILURE(saveViewPicture(program, window, controls, with));

  int w1, h1, w2, h2;
  const std::vector<uint32_t> pictureWithout = picturePixels(without, w1, h1);
  const std::vector<uint32_t> pictureWith = picturePixels(with, w2, h2);
  keepPicture(without, "easyassist_vehicle_film_off.png");
  keepPicture(with, "easyassist_vehicle_film_on.png");
  ASSERT_GT(w1, 0);
  ASSERT_EQ(w1, w2);
  ASSERT_EQ(h1, h2);
  // The vehicle is seen whole: it keeps its size on the screen, a few dozen pixels at least and
  // less than a third of the picture (at its size in the world it would enclose the close
  // camera of this short section and show nowhere).
  const struct {
    const char* what;
    const std::vector<uint32_t>& without;
    const std::vector<uint32_t>& with;
  } pictures[] = {{"camera view", viewWithout, viewWith},
                  {"film picture", pictureWithout, pictureWith},
                  {"preview", previewWithout, previewWith}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.what);
    ASSERT_FALSE(p.with.empty());
    const int changed = differingPixels(p.without, p.with);
    EXPECT_GT(changed, 20) << "no vehicle";
    EXPECT_LT(changed, int(p.with.size() / 3)) << "the vehicle fills the picture";
  }
  program.kill(15);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

namespace {

// A PCX5 track: its positions are degrees and minutes behind hemisphere letters, which the track
// reader does not take, so not one of its lines is a point. Importing it gives message 427 and
// no import dialog; the route stays as it was.
TEST(EasyAssistProgram, ATrackWithoutAUsablePositionIsRefusedWithTheUnknownFormatMessage) {
  Program program("easyassist_no_position");
  const unsigned long window = startNewProject(program, 104);
  ASSERT_NE(window, 0u) << program.output();
  ReportedDialog controls;
  ASSERT_TRUE(program.waitForDialog("maincontrols", 0, controls, startTimeoutMs)) << program.output();
  ASSERT_TRUE(waitForStillPanel(window));
  const std::string track = program.dataFolder() + "/pcx5.trk";
  {
    std::ofstream out(track);
    out << "H  LATITUDE    LONGITUDE    DATE      TIME     ALT\n";
    for (int i = 0; i < 20; ++i)
      out << "T  N47" << 10 + i << ".2100 E011" << 20 + i << ".4720 05-AUG-11 14:35:" << 10 + i
          << " 574\n";
  }
  ReportedDialog box;
  ASSERT_NO_FATAL_FAILURE(openGpsImport(program, window, track, box, "messagebox"));
  screenshot(window, "easyassist_track_without_position.png");
  ASSERT_FALSE(program.messageTexts().empty());
  EXPECT_EQ(program.messageTexts().back(), "Unkown GPS format, Data couldn't be imported!");
  EXPECT_EQ(program.dialogCount("gpsimport"), 0) << "no import dialog for a track without points";
  clickControl(window, box, 100);
  ASSERT_TRUE(waitForStillPanel(window));
}

}  // namespace
