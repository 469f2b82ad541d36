// The Basinor program as a new user starts it, driven with xdotool under Xvfb: the mode choice
// asks only for the map, the project is a Rovi Zidizo project, the title names Basinor and the
// top bar has no Expert mode button.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

// After the test framework: Xlib's macros (None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace program_test;

namespace {

// The window's _NET_WM_ICON: width, height, then ARGB pixels; empty when it has none.
std::vector<unsigned long> windowIcon(unsigned long window) {
  std::vector<unsigned long> icon;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return icon;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
    icon.assign(values, values + count);
  }
  if (data) XFree(data);
  XCloseDisplay(display);
  return icon;
}

}  // namespace

TEST(EditionProgram, BasinorNewUserGetsARoviZidizoProjectWithoutExpertMode) {
  Program program("edition-basinor");
  program.start({"--edition", "Basinor"});
  ReportedDialog start, mode, settings;
  ASSERT_TRUE(program.waitForDialog("startscreen", 0, start, startTimeoutMs)) << program.output();
  ASSERT_TRUE(chooseNewProject(program, start, "modechoice", mode)) << program.output();
  EXPECT_EQ(mode.controls.count(104), 0u) << "no Rovi Zidizo/Expert question";
  EXPECT_EQ(mode.controls.count(105), 0u);
  EXPECT_EQ(mode.controls.count(106), 1u);
  EXPECT_EQ(mode.controls.count(107), 1u);
  const unsigned long window = waitForWindow("Trelvana 15", reactionTimeoutMs);
  ASSERT_NE(window, 0u);
  clickControl(window, mode, 100);
  ASSERT_TRUE(program.waitForDialog("projectsettings", 0, settings, startTimeoutMs));
  clickControl(window, settings, 100);
  ASSERT_TRUE(waitForWindowName(window, "Basinor", startTimeoutMs)) << windowName(window);
  EXPECT_EQ(windowName(window),
            "Trelvana 15 Basinor    Project: no open project    (alteration not saved!)");

  // The window carries Basinor's icon: a purple globe (red and blue over green) on a clear ground.
  const std::vector<unsigned long> icon = windowIcon(window);
  ASSERT_EQ(icon.size(), 2u + 48 * 48);
  EXPECT_EQ(icon[0], 48u);
  EXPECT_EQ(icon[1], 48u);
  EXPECT_EQ(icon[2] >> 24, 0u) << "clear corner";
  const unsigned long globe = icon[2 + 30 * 48 + 18] & 0xFFFFFFFFu;  // Xlib widens each to a long
  EXPECT_EQ(globe >> 24, 255u);
  EXPECT_GT((globe >> 16) & 0xFF, (globe >> 8) & 0xFF);
  EXPECT_GT(globe & 0xFF, (globe >> 8) & 0xFF);

  // The project as the program keeps it: its crash backup comes after 302 timer ticks (or later
  // on a busy machine).
  // The backup is written beside its place and renamed: whole once it shows.
  ASSERT_TRUE(waitUntil([&] { return fileExists(program.backupPath()); }, 300000))
      << "no crash backup came";
  const std::vector<unsigned char> backup = fileBytes(program.backupPath());
  ASSERT_GE(backup.size(), 0xe61u);
  EXPECT_EQ(backup[0xe26], 1) << "a Rovi Zidizo project";
  EXPECT_EQ(valueAt<int16_t>(backup, 0xe60), 0) << "on the globe";

  // Where the other editions put the Expert mode button (904, 2, 110 x 24 in Rovi Zidizo mode),
  // Basinor shows the bar alone: the button's middle has the colour of the empty bar beside it.
  const std::string shot = screenshot(window, "edition_basinor_1024x720.png");
  int button[3], bar[3];
  ASSERT_TRUE(pixelOf(shot, 904 + 55, 2 + 12, button));
  ASSERT_TRUE(pixelOf(shot, 800, 2 + 12, bar));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(button[k], bar[k], 12) << "channel " << k;

  // Closing without saving (No of Yes, No, Cancel); the choice is remembered.
  const int boxes = program.dialogCount("messagebox");
  requestClose(window);
  ReportedDialog box;
  ASSERT_TRUE(program.waitForDialog("messagebox", boxes, box, reactionTimeoutMs));
  ASSERT_EQ(box.controls.count(102), 1u) << "Save project before exit?";
  clickControl(window, box, 101);
  EXPECT_EQ(program.waitForExit(120000), 0) << program.output();
  const std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  ASSERT_EQ(prefs.size(), 8352u);
  EXPECT_EQ(valueAt<int32_t>(prefs, 0x2068), 1) << "the next new project is Rovi Zidizo too";
}
