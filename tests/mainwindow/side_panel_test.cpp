// The side panel builder, its page strip and notices, and the band below the view, drawn into
// a main window in memory; every tab and page is also saved as a picture for review.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/route_timing.h"
#include "mainwindow/control_ids.h"
#include "model/route_slots.h"
#include "mainwindow/panel_frames.h"
#include "tests/mainwindow/panel_fixture.h"

namespace {

// Drives the side panel and the band below the view through global state: show() picks tab and
// page in projectSettings and repaints, and addWaypoint() fills route 0, whose points TearDown
// frees. Many tests read shown flags, values and places of controls after such a repaint. Others
// call a drawing or formatting function directly and check its return value, the shared labelText
// or window pixels. The opaque panel tests compare both buffers of the window, pixels and
// background, with the toolkit's panel and with a slow per-pixel reference.
class SidePanel : public MainWindowFixture {
 protected:
  void TearDown() override {
    for (int32_t i = 0; i < slotPointCount(0); ++i) {
      releaseWaypoint(waypoints[0][i]);
      waypoints[0][i] = nullptr;
    }
    keyTracks[0].tracks[0].count = 0;
    MainWindowFixture::TearDown();
  }

  void addWaypoint(int16_t stopover) {
    const int32_t n = slotPointCount(0);
    waypoints[0][n] = allocateWaypoint();
    waypoints[0][n]->stopover = stopover;
    keyTracks[0].tracks[0].count = n + 1;
    projectSettings.currentSlot = 0;
    projectSettings.currentPoint[0] = n;
    projectSettings.routeExists[0] = 1;
  }

  void show(int16_t tab, int32_t page) {
    projectSettings.easyAssistMode = 0;
    projectSettings.mainTab = tab;
    switch (tab) {
      case TabRoute: projectSettings.routePage = int16_t(page); break;
      case TabObjects: projectSettings.objectsPage = int16_t(page); break;
      case TabTexts: projectSettings.textsPage = int16_t(page); break;
      case TabCamera: projectSettings.cameraPage = int16_t(page); break;
      case TabOpticalFx: projectSettings.opticalFxPage = int16_t(page); break;
      default: projectSettings.toolsPage = page; break;
    }
    repaint();
  }
};

// Indexed by tab number like pageCounts, so both must keep the order of the tab values. The counts
// add up to 20 pages, drawn once for each window size.
const char* const tabNames[6] = {"route", "objects", "texts", "camera", "opticalfx", "tools"};
const int32_t pageCounts[6] = {3, 4, 3, 2, 6, 2};

TEST_F(SidePanel, EveryTabAndPageIsDrawnAtBothWindowSizes) {
  for (int32_t size = 0; size < 2; ++size) {
    if (size == 1) {
      close();
      open(1920, 1080);
    }
    for (int16_t tab = 0; tab < 6; ++tab) {
      for (int32_t page = 0; page < pageCounts[tab]; ++page) {
        show(tab, page);
        // The tab's page buttons are shown and the current one selected.
        const int32_t w = record.clientWidth;
        savePng(std::string(tabNames[tab]) + "_page" + std::to_string(page) + "_" +
                std::to_string(w));
        EXPECT_TRUE(shown(410 + tab));
        EXPECT_EQ(control(410 + tab).value, 1);
        EXPECT_TRUE(shown(ctl::TimeBar)) << "time bar";
      }
    }
    // Set directly because show() clears it; the next round's first show() switches it off again.
    projectSettings.easyAssistMode = 1;
    repaint();
    savePng("easyassist_" + std::to_string(record.clientWidth));
    EXPECT_FALSE(shown(ctl::FirstMainTab));
    EXPECT_TRUE(shown(ctl::EasyAssistTab));
  }
}

TEST_F(SidePanel, PageButtonsOfTheTabAreShownAndTheCurrentOneSelected) {
  show(TabObjects, PageFreeObjects);
  for (ControlId id : {422, 423, 424, 425}) EXPECT_TRUE(shown(id)) << id;
  for (ControlId id : {419, 420, 421, 426, 427, 428, 432, 440, 442, 750}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_EQ(control(ctl::FreeObjectsPageSelector).value, 1);
  EXPECT_EQ(control(ctl::HeadObjectPageSelector).value, 0);
  show(TabCamera, PageCameraGlobal);
  for (ControlId id : {442, 443, 750}) EXPECT_TRUE(shown(id)) << id;
  EXPECT_EQ(control(ctl::CameraGlobalPageSelector).value, 1);
  // The Route tab's page buttons are ordered Waypoint, LineSection, LineGlobal.
  show(TabRoute, PageLineSection);
  EXPECT_EQ(control(ctl::LineSectionPageSelector).value, 1);
  EXPECT_EQ(control(ctl::WaypointPageSelector).value, 0);
}

TEST_F(SidePanel, OutOfRangeRoutePageShowsTheStripWithNothingSelected) {
  // A valid page is drawn first so that a button is selected; the page past the last one, 3, then
  // has to clear that 1 and not just leave a fresh 0.
  show(TabRoute, PageWaypoint);
  EXPECT_EQ(control(ctl::WaypointPageSelector).value, 1);
  show(TabRoute, 3);
  for (ControlId id : {419, 420, 421}) {
    EXPECT_TRUE(shown(id)) << id;
    EXPECT_EQ(control(id).value, 0) << id;
  }
  EXPECT_FALSE(shown(ctl::CreateStartPoint));
  EXPECT_TRUE(shown(ctl::TimeBar));
}

TEST_F(SidePanel, NavigationBoxAndOverviewMapOnlyOnEditorPages) {
  struct Case {
    int16_t tab;
    int32_t page;
    uint8_t easy;
    bool map;
  } cases[] = {{TabRoute, 0, 0, true},     {TabObjects, 0, 0, true},  {TabObjects, 3, 0, false},
               {TabTexts, 1, 0, true},     {TabCamera, 0, 0, false},  {TabOpticalFx, 5, 0, true},
               {TabTools, 1, 0, true},     {TabRoute, 0, 1, false}};
  for (const Case& c : cases) {
    show(c.tab, c.page);
    // show() has just cleared easy-assist mode and painted, so the case's own value is written
    // afterwards and painted again. The first and last cases differ in nothing but this.
    projectSettings.easyAssistMode = c.easy;
    repaint();
    EXPECT_EQ(shown(ctl::OverviewMap), c.map) << c.tab << "/" << c.page;
  }
}

TEST_F(SidePanel, SwitchingPagesLeavesNoControlOfThePreviousPageShown) {
  show(TabTexts, PageFreeTexts);
  // A page builder would show its groups; do so by hand for the free-texts page.
  for (ControlId key : {946, 947, 948, 961, 3100, 3101}) showPanelGroup(key, 1);
  show(TabTexts, PageTextStyles);
  int32_t count = 0;
  for (ControlId key : {946, 947, 948, 961, 3100, 3101}) {
    const int32_t* ids = panelGroupMembers(key, count);
    for (int32_t i = 0; i < count; ++i) EXPECT_FALSE(shown(ids[i])) << ids[i];
  }
}

TEST_F(SidePanel, EasyAssistModeLeavesTheCameraColumnGroupsAlone) {
  projectSettings.easyAssistMode = 1;
  projectSettings.easyAssistCameraPage = 0;
  projectSettings.cameraMode = 3;  // Simple: the column shows the knob rows of group 330
  repaint();
  EXPECT_TRUE(shown(ctl::CameraAzimuthKnob));
  EXPECT_TRUE(shown(ctl::CameraZoomKnob));
  EXPECT_TRUE(shown(ctl::EasyCameraSettingsOption));
  EXPECT_FALSE(shown(ctl::EasyLineSizeKnob));
  // Static: only the camera choice and the zoom correction, moved up to T + 72.
  projectSettings.cameraMode = 2;
  repaint();
  EXPECT_TRUE(shown(ctl::CameraZoomCorrectionKnob));
  EXPECT_EQ(control(ctl::CameraZoomCorrectionKnob).y, belowViewY + 72);
  EXPECT_FALSE(shown(ctl::CameraPerspectiveCombo));
  savePng("easyassist_static_camera");
}

TEST_F(SidePanel, EmptyRouteShowsTheNoWaypointNotice) {
  show(TabRoute, PageLineSection);
  EXPECT_TRUE(shown(ctl::CreateStartPoint));
  EXPECT_EQ(control(ctl::CreateStartPoint).x, 688);
  EXPECT_EQ(control(ctl::CreateStartPoint).y, 160);
  EXPECT_FALSE(shown(ctl::ConvertSupportPoint));
  savePng("notice_no_waypoint");
  show(TabRoute, PageWaypoint);
  EXPECT_TRUE(shown(ctl::CreateStartPoint));
  EXPECT_EQ(control(ctl::CreateStartPoint).x, 688);
  EXPECT_EQ(control(ctl::CreateStartPoint).y, 300);
  for (int16_t tab : {TabObjects, TabTexts}) {
    show(tab, tab == TabObjects ? int32_t(PageStopoverObject) : int32_t(PageStopoverText));
    EXPECT_TRUE(shown(ctl::CreateStartPoint)) << tab;
  }
}

TEST_F(SidePanel, SupportingPointShowsItsNoticeAndAStopoverPointNone) {
  addWaypoint(0);
  show(TabObjects, PageHeadObject);
  EXPECT_TRUE(shown(ctl::ConvertSupportPoint));
  EXPECT_EQ(control(ctl::ConvertSupportPoint).x, 688);
  EXPECT_EQ(control(ctl::ConvertSupportPoint).y, 160);
  EXPECT_FALSE(shown(ctl::CreateStartPoint));
  savePng("notice_supporting_point");
  waypoints[0][0]->stopover = 1;
  repaint();
  EXPECT_FALSE(shown(ctl::CreateStartPoint));
  EXPECT_FALSE(shown(ctl::ConvertSupportPoint));
}

TEST_F(SidePanel, RegisteredPageBuilderRunsForItsPageOnly) {
  // Static, so that the lambda reaches it without a capture; it outlives the test body and is
  // therefore reset before use.
  static int calls = 0;
  calls = 0;
  registerSidePanelPage(TabTools, PageCopyShiftRoute, [] {
    ++calls;
    showPanelGroup(780, 1);
  });
  show(TabTools, PageCopyShiftRoute);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(shown(ctl::CopyShiftStartButton));
  show(TabTools, PageInvertRoute);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(shown(ctl::CopyShiftStartButton));
  // The registration outlives the window, so the entry is emptied again; otherwise this lambda
  // would go on running in later tests that draw the page.
  registerSidePanelPage(TabTools, PageCopyShiftRoute, nullptr);
}

TEST_F(SidePanel, BandShowsItsLayoutForTheTab) {
  show(TabRoute, PageWaypoint);
  for (ControlId id : {200, 201, 202, 203, 204, 209, 220, 229, 232, 151, 152, 157})
    EXPECT_TRUE(shown(id)) << id;
  EXPECT_FALSE(shown(ctl::CameraTimeline));
  show(TabObjects, PageDragAndDrop);
  for (ControlId id : {220, 233, 234, 204, 206, 207, 209}) EXPECT_TRUE(shown(id)) << id;
  for (ControlId id : {200, 205, 208, 229, 232, 151}) EXPECT_FALSE(shown(id)) << id;
  show(TabCamera, PageCameraPoint);
  for (ControlId id : {218, 219, 390, 396}) EXPECT_TRUE(shown(id)) << id;
  EXPECT_FALSE(shown(ctl::DisplayRoute));
  EXPECT_EQ(control(ctl::CameraTimeline).width, record.clientWidth - 20);
}

TEST_F(SidePanel, NewProjectWithoutRouteDisablesTheRouteControls) {
  projectSettings.routeExists[0] = 0;
  show(TabRoute, PageWaypoint);
  for (ControlId id : {200, 203, 204, 209, 222, 223, 224}) EXPECT_NE(control(id).flags & Disabled, 0u) << id;
  EXPECT_EQ(control(ctl::NorthUp).flags & Disabled, 0u);
  EXPECT_NE(control(ctl::UndoButton).flags & Disabled, 0u);
  projectSettings.routeExists[0] = 1;
  repaint();
  for (ControlId id : {200, 203, 204, 209, 222}) EXPECT_EQ(control(id).flags & Disabled, 0u) << id;
}

TEST_F(SidePanel, CameraButtonsFollowTheCameraMode) {
  struct Case {
    uint8_t mode;
    int32_t between;
    bool enabled[6];  // 390, 392, 393, 394, 395, 396
  } cases[] = {{0, 0, {false, false, false, false, false, false}},
               {1, 1, {true, false, true, false, true, false}},
               {1, 0, {true, true, true, false, true, true}},
               {2, 0, {true, true, false, false, false, false}},
               {3, 1, {false, false, false, false, false, false}},
               {5, 0, {false, true, true, false, false, false}}};
  const ControlId ids[6] = {390, 392, 393, 394, 395, 396};
  for (const Case& c : cases) {
    // Each row starts from the buttons as the row before left them, so updateCameraButtons has to
    // enable as well as disable. In mode 1 the value of between decides 392 and 396: both are off
    // for 1 and on for 0.
    projectSettings.cameraMode = c.mode;
    updateCameraButtons(c.between);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ((control(ids[i]).flags & Disabled) == 0, c.enabled[i])
          << int(c.mode) << " " << ids[i];
  }
}

TEST_F(SidePanel, TimeBarFillsWholeColumnsInSinglePrecision) {
  // 250 of 1000 on the 579-column bar of a 1024-wide window: columns 12..155.
  drawTimeBarPercent(25.0);
  // The bar starts at column 12. A quarter of 579 is 144.75, cut to 144 columns, so 155 is the
  // last filled one, 156 keeps the empty colour 0x252525, and 590 is the bar's last column.
  EXPECT_NE(pixel(155, 421), 0x252525u);
  EXPECT_EQ(pixel(156, 421), 0x252525u);
  EXPECT_EQ(pixel(590, 421), 0x252525u);
  EXPECT_EQ(timeBarFilledColumns(250, 1000, 579), 144);
  // 35 of 193: 18.1347f x 579 = 10499.999f gives 104 (a pure-double sum would give 105).
  EXPECT_EQ(timeBarFilledColumns(35, 193, 579), 104);
  EXPECT_EQ(timeBarFilledColumns(5, 0, 579), 0);
  // Pointer positions: inside, left of and right of the bar.
  EXPECT_EQ(timeBarPositionAt(290, 579, 1000), 500u);
  // Column 290 of 579 is 500.86 of 1000, cut to 500. Positions left of the bar give 0, those past
  // its end the full 1000, and a total of 0 gives 0.
  EXPECT_EQ(timeBarPositionAt(-40, 579, 1000), 0u);
  EXPECT_EQ(timeBarPositionAt(900, 579, 1000), 1000u);
  EXPECT_EQ(timeBarPositionAt(100, 579, 0), 0u);
}

TEST_F(SidePanel, ValueLabelsAreCutToTheirBuffer) {
  // The id selects the format, a percent sign for 463 and two decimals with a degree sign for 467.
  // All calls write to the one labelText, so each result is read before the next call.
  formatLabelInt(463, 25);
  EXPECT_EQ(std::u16string(labelText), u"25%");
  formatLabelDouble(467, 123.45);
  EXPECT_EQ(std::u16string(labelText), u"123.45\u00B0");
  // 1e300 would need over 300 digits; the text is cut to 31 characters and must still end with a
  // terminator, or building the string would run past the buffer.
  formatLabelDouble(465, 1e300);
  EXPECT_EQ(std::u16string(labelText).size(), 31u);
}

}  // namespace

namespace {

// The quick opaque panel must give the toolkit's panel at full opacity, pixel for pixel.
TEST_F(SidePanel, OpaquePanelMatchesTheToolkitPanelAtFullOpacity) {
  const size_t n = size_t(record.clientWidth) * size_t(record.clientHeight);
  // The frame is blended over what is there, so both draws must start from the same picture; the
  // two buffers are saved here and put back before drawOpaquePanel runs.
  std::vector<uint32_t> pixels(record.pixels, record.pixels + n);
  std::vector<uint32_t> background(record.background, record.background + n);
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  const uint8_t* c = panelColour();
  drawPanel(mainWindow, 3, 30, 700, 300, 24, c[0], c[1], c[2], 255, 3, pieces);
  const std::vector<uint32_t> expectedPixels(record.pixels, record.pixels + n);
  const std::vector<uint32_t> expectedBackground(record.background, record.background + n);
  std::copy(pixels.begin(), pixels.end(), record.pixels);
  std::copy(background.begin(), background.end(), record.background);
  drawOpaquePanel(3, 30, 700, 300);
  for (size_t i = 0; i < n; ++i) {
    // Only the low 24 bits, the colour, are compared; the top byte may differ between the two ways
    // of drawing.
    ASSERT_EQ(record.pixels[i] & 0xFFFFFF, expectedPixels[i] & 0xFFFFFF) << i;
    ASSERT_EQ(record.background[i] & 0xFFFFFF, expectedBackground[i] & 0xFFFFFF) << i;
  }
  // Partly outside the window: cut, never written outside.
  drawOpaquePanel(-40, 700, 200, 100);
}

// The opaque panel pixel by pixel: the inside filled with the panel colour, then every piece
// pixel blended over the background in this loop's order (which decides the overlapped pixels
// of frames less than two corners wide or high), the result into both buffers.
void referenceOpaquePanel(GuiWindow& w, int x, int y, int width, int height) {
  const uint8_t* pieces[8];
  // The eight pieces run clockwise from the top left: 0, 2, 4 and 6 are 24 by 24 corners, 1 and 5
  // the top and bottom edges one pixel wide, 3 and 7 the right and left edges one pixel high.
  frame24.clockwise(pieces);
  const uint8_t* c = panelColour();
  const uint32_t word = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  const int k = 24;
  // Clipped to the window, and empty when the frame is no more than two corners high or wide: at
  // height 32 the rows would run from y + 24 to y + 8.
  for (int row = std::max(y + k, 0); row < std::min(y + height - k, w.clientHeight); ++row)
    for (int col = std::max(x + k, 0); col < std::min(x + width - k, w.clientWidth); ++col) {
      // Rows of the pixel buffer are stride words apart, those of the background clientWidth.
      w.pixels[size_t(row) * size_t(w.stride) + size_t(col)] = word;
      w.background[size_t(row) * size_t(w.clientWidth) + size_t(col)] = word;
    }
  // The blend reads the background and writes its result back there, so a pixel covered by two
  // pieces is blended twice and the order counts. At height 32 the bottom corners start at y + 8
  // and overlap the top ones in 16 rows.
  auto put = [&](int piece, int px, int py, int dx, int dy) {
    if (dx < 0 || dy < 0 || dx >= w.clientWidth || dy >= w.clientHeight) return;
    const uint8_t* p = pieces[piece] + (size_t(py) * size_t((piece == 1 || piece == 5) ? 1 : k) + size_t(px)) * 4;
    uint8_t* b = reinterpret_cast<uint8_t*>(&w.background[size_t(dy) * size_t(w.clientWidth) + size_t(dx)]);
    uint8_t* d = reinterpret_cast<uint8_t*>(&w.pixels[size_t(dy) * size_t(w.stride) + size_t(dx)]);
    // Piece pixels are red, green, blue, alpha, while the window word 0xRRGGBB has blue in its
    // lowest byte on a little-endian machine, hence the index 2 - ch. The fourth byte of both
    // destinations is left as it was.
    for (int ch = 0; ch < 3; ++ch) d[ch] = b[ch] = blendChannel(p[2 - ch], b[ch], p[3]);
  };
  for (int py = 0; py < k; ++py)
    for (int px = 0; px < k; ++px) {
      put(0, px, py, x + px, y + py);
      put(2, px, py, x + width - k + px, y + py);
      put(4, px, py, x + width - k + px, y + height - k + py);
      put(6, px, py, x + px, y + height - k + py);
    }
  for (int col = k; col < width - k; ++col)
    for (int py = 0; py < k; ++py) {
      put(1, 0, py, x + col, y + py);
      put(5, 0, py, x + col, y + height - k + py);
    }
  for (int row = k; row < height - k; ++row)
    for (int px = 0; px < k; ++px) {
      put(3, px, 0, x + width - k + px, y + row);
      put(7, px, 0, x + px, y + row);
    }
}

// Frames of every shape the panel draws (wide and low ones like the bars below the view, one
// corner high or less, narrow ones, large ones, cut by each edge of the window), over a
// picture with every kind of pixel and an inside that partly holds the colour already: each
// gives exactly the per-pixel picture in both buffers.
TEST_F(SidePanel, OpaquePanelEqualsThePerPixelBlendForEveryShape) {
  struct Rect {
    int x, y, width, height;
  };
  // Heights 47 and 48 sit on either side of the point where the corners stop overlapping: at 47
  // they share one row, at 48 they meet exactly and no inside is left.
  const Rect rects[] = {{3, 30, 700, 300}, {10, 100, 900, 32}, {10, 100, 900, 42},
                        {10, 100, 900, 24}, {10, 100, 900, 10}, {10, 100, 900, 47},
                        {10, 100, 900, 48}, {40, 60, 30, 200},  {40, 60, 47, 47},
                        {-40, 700, 200, 100}, {980, -10, 200, 90}, {-5, -5, 1100, 800}};
  const size_t n = size_t(record.clientWidth) * size_t(record.clientHeight);
  // A fixed start value gives the same picture in every run, so a failing index can be reproduced;
  // the unsigned arithmetic wraps at 32 bits by definition.
  uint32_t seed = 99;
  const uint8_t* c = panelColour();
  const uint32_t word = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  for (const Rect& r : rects) {
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // Every other stretch of 64 pixels already holds the panel colour.
      record.pixels[i] = (i / 64) % 2 ? word : seed;
      // The background changes on a cycle of three stretches and the pixels on one of two, so over
      // six stretches every pairing of noise and panel colour occurs. The exclusive or makes the
      // noise differ between the buffers.
      record.background[i] = (i / 64) % 3 ? word : seed ^ 0x5A5A5A5Au;
    }
    // This copy still shares the window's buffers until its two pointers are set to the vectors;
    // without that the reference would draw into the very picture being checked.
    GuiWindow expected = record;
    std::vector<uint32_t> pixels(record.pixels, record.pixels + n);
    std::vector<uint32_t> background(record.background, record.background + n);
    expected.pixels = pixels.data();
    expected.background = background.data();
    referenceOpaquePanel(expected, r.x, r.y, r.width, r.height);
    drawOpaquePanel(r.x, r.y, r.width, r.height);
    for (size_t i = 0; i < n; ++i) {
      // Whole words are compared here, so the top byte counts too.
      ASSERT_EQ(record.pixels[i], pixels[i]) << r.x << "," << r.y << " " << r.width << "x" << r.height << " at " << i;
      ASSERT_EQ(record.background[i], background[i]) << r.x << "," << r.y << " " << r.width << "x" << r.height << " at " << i;
    }
  }
}

}  // namespace

namespace {

// A text field bound to a record's line is let go at the next build, so typing after the
// record was deleted cannot write into freed memory.
TEST_F(SidePanel, BuildDetachesTextFieldsFromRecords) {
  char16_t* own = controlById(mainControls, ctl::StopTextLine1Field)->text;
  std::vector<char16_t> recordLine(41, u'x');
  setTextFieldBuffer(4350, recordLine.data(), 41);
  EXPECT_EQ(controlById(mainControls, ctl::StopTextLine1Field)->text, recordLine.data());
  show(TabTexts, PageStopoverText);
  EXPECT_EQ(controlById(mainControls, ctl::StopTextLine1Field)->text, own);
  // The capacity has to return together with the pointer: 41 belonged to the bound record line,
  // and the field's own buffer goes with 40.
  EXPECT_EQ(controlById(mainControls, ctl::StopTextLine1Field)->capacity, 40);
}

}  // namespace
