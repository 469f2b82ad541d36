// The message box and the progress window over a 1024 x 720 main window under Xvfb: their
// places and sizes, the answers of every button set, the check box, keys that do nothing, the
// overlay stack and the preview window's hiding, the progress bar's fill and label, and Cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dialogs.h"
#include "gui/control_access.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/skin_atlas.h"
#include "mainwindow/mainwindow.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace {

// The commands the shown hook starts: each "click ID" clicks that control of the box.
std::vector<std::string> plan;
ControlList* shownList = nullptr;

void startPlan(ControlList* list) {
  shownList = list;
  runStepsWhenShown(list, plan);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = openDialogMainWindow();
    ASSERT_NE(test->window, nullptr);
    overlayLevel = previewHideDepth = 0;
    dialogHooks().onDialog(DialogKind::MessageBox, startPlan);
  }
  void TearDown() override {
    finishCommands();
    dialogHooks().onDialog(DialogKind::MessageBox, nullptr);
  }
  int box(const char16_t* text, int flags, std::vector<std::string> steps) {
    plan = std::move(steps);
    return runDialogWithin(8000, [&] { return showMessageBox(text, flags, 1024, 720); });
  }
  std::unique_ptr<TestWindow> test;
};

TEST_F(Dialogs, OneLineBoxIsCentredWithItsOkButton) {
  int32_t x, y, w, h;
  messageBoxRect(u"Saved.", 1024, 720, x, y, w, h);
  EXPECT_EQ(x, 282);
  EXPECT_EQ(y, 248);
  EXPECT_EQ(w, 460);
  EXPECT_EQ(h, 223);
  plan = {"sync WIN"};
  dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList* list) {
    Control* ok = controlById(list, 100);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x, 630);
    EXPECT_EQ(ok->y, 432);
    EXPECT_EQ(ok->width, 93);
    EXPECT_EQ(ok->height, 24);
    saveMainWindow("message_box_information.png");
    startPlan(list);
    plan.clear();
  });
  plan = {"click 100"};
  EXPECT_EQ(runDialogWithin(8000, [] { return showMessageBox(u"Saved.", 9, 1024, 720); }), 1);
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(previewHideDepth, 0);
}

TEST_F(Dialogs, LongTextGrowsTheBoxDownAndMovesItUp) {
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"Line of a long message\n";
  const int32_t t = wrappedTextHeight(text.c_str());
  ASSERT_GT(t, 100);
  int32_t x, y, w, h;
  messageBoxRect(text.c_str(), 1024, 720, x, y, w, h);
  EXPECT_EQ(h, 223 + t - 100);
  EXPECT_EQ(y, (720 - (t - 100) - 223) / 2);
  plan = {"click 100"};
  dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList* list) {
    saveMainWindow("message_box_long_error.png");
    startPlan(list);
  });
  // Neither 0x1 nor 0x2: an error box; without 0x8 its button reads "Retry" and answers 1.
  EXPECT_EQ(box(text.c_str(), 0, {"click 100"}), 1);
}

TEST_F(Dialogs, WrappedHeightCountsLinesLikeTheDrawing) {
  const int32_t line = valueFont.height + valueFont.height / 5;
  EXPECT_EQ(wrappedTextHeight(u""), line);
  EXPECT_EQ(wrappedTextHeight(u"one"), line);
  EXPECT_EQ(wrappedTextHeight(u"one\ntwo\nthree"), 3 * line);
  // A single word far wider than a line is broken inside itself, never lost.
  std::u16string word(200, u'W');
  EXPECT_GT(wrappedTextHeight(word.c_str()), 3 * line);
}

struct ButtonCase {
  int flags;
  std::vector<std::string> steps;
  int result;
};

TEST_F(Dialogs, EachButtonSetAnswersWithItsBits) {
  const std::vector<ButtonCase> cases = {
      {0x59, {"click 100"}, 1},
      {0x59, {"click 101"}, 2},
      {0x110, {"click 102"}, 4},   // 0x10 is ignored beside 0x100: three buttons
      {0x102, {"click 101"}, 2},
      {0xda, {"click 104", "click 100"}, 9},
      {0xda, {"click 104", "click 104", "click 100"}, 1},   // ticked and unticked again
      {0xda, {"click 104", "click 101"}, 2},   // the tick goes only with the first button
      {0x89, {"click 100"}, 1},
      // Enter, Escape and other keys do nothing.
      {0x5a, {"key --window WIN Return", "key --window WIN Escape", "sync WIN", "click 101"}, 2},
  };
  for (const ButtonCase& c : cases) {
    EXPECT_EQ(box(u"Do you want to save the project?", c.flags, c.steps), c.result)
        << "flags " << std::hex << c.flags;
    EXPECT_EQ(overlayLevel, 0);
    EXPECT_EQ(previewHideDepth, 0);
  }
}

TEST_F(Dialogs, ThreeButtonAndCheckBoxLayouts) {
  dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList* list) {
    Control* first = controlById(list, 100);
    Control* third = controlById(list, 102);
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->x, 282 + 160);
    EXPECT_EQ(third->x, 282 + 348);
    saveMainWindow("message_box_three_buttons.png");
    startPlan(list);
  });
  EXPECT_EQ(box(u"Save the changes first?", 0x102, {"click 100"}), 1);
  dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList* list) {
    Control* check = controlById(list, 104);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->x, 282 + 17);
    EXPECT_EQ(check->kind, Toggle);
    saveMainWindow("message_box_check.png");
    startPlan(list);
  });
  EXPECT_EQ(box(u"The route has been reversed.", 0x89, {"click 100"}), 1);
}

uint32_t pixelAt(int x, int y) { return mainWindow->pixels[size_t(y) * mainWindow->stride + x] & 0xFFFFFF; }

// Over a level already open, a box that keeps the overlay leaves its picture on the screen for
// the caller to draw over; one that does not puts back the picture it covered.
TEST_F(Dialogs, KeptOverlayIsOnlyCountedDownAndRepaintMarkIsSet) {
  pushOverlay();
  const int boxX = 282 + 20, boxY = 248 + 20;  // inside the one-line box, off its text
  const uint32_t under = pixelAt(boxX, boxY);
  test->window->fullRepaint = 0;
  EXPECT_EQ(box(u"Start a new project?", 0x1059, {"click 101"}), 2);
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_NE(pixelAt(boxX, boxY), under) << "the kept box was taken off the screen";
  EXPECT_EQ(test->window->fullRepaint, 0);
  const uint32_t keptPicture = pixelAt(boxX, boxY);
  EXPECT_EQ(box(u"Delete it?", 0x4da, {"click 100"}), 1);
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_EQ(pixelAt(boxX, boxY), keptPicture) << "the picture under the box did not come back";
  EXPECT_EQ(test->window->fullRepaint, 1);
  popOverlay(1);
  EXPECT_EQ(overlayLevel, 0);
}

TEST_F(Dialogs, QuittingEndsTheBoxWithMinusOne) {
  int32_t quit = 1;
  const int32_t* saved = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &quit;
  EXPECT_EQ(box(u"Never answered", 9, {}), -1);
  dialogLinks.quitRequested = saved;
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(previewHideDepth, 0);
}

// ---- the progress window ----

uint32_t packed(const uint8_t* rgb) { return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]; }

TEST_F(Dialogs, ProgressFillsItsBarAndShowsThePercentage) {
  ASSERT_EQ(openProgress(u"Exporting video", 1, 1024, 720), 0);
  int32_t x, y, w, h;
  progressRect(x, y, w, h);
  EXPECT_EQ(x, 272);
  EXPECT_EQ(y, 282);
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 155);
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_EQ(previewHideDepth, 1);
  // Within 0.1 s of opening nothing is drawn.
  const uint32_t before = pixelAt(292, 275);
  EXPECT_EQ(updateProgress(50.0f), 0);
  EXPECT_EQ(pixelAt(292, 275), before);
  // The panel draws a report only 0.1 s after the last drawing: the pauses are that time.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(updateProgress(33.3f), 0);
  const uint32_t rest = packed(listFillColour);
  const int barY = 282 + 70;
  EXPECT_EQ(pixelAt(292 + 119, barY + 5), packed(progressRamp + 5 * 3));
  EXPECT_EQ(pixelAt(292 + 120, barY + 5), rest);
  EXPECT_EQ(pixelAt(292 + 361, barY + 5), rest);
  saveMainWindow("progress_33.png");
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(updateProgress(100.0f), 0);
  EXPECT_EQ(pixelAt(292 + 361, barY + 5), packed(progressRamp + 5 * 3));
  EXPECT_EQ(pixelAt(292 + 362, barY + 5) == packed(progressRamp + 5 * 3), false);
  // Out-of-range reports stay inside the bar.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(updateProgress(250.0f), 0);
  EXPECT_EQ(updateProgress(-5.0f), 0);
  // The window is marked for a full repaint by the time the panel closes (the last overlay
  // level's close then repaints it).
  static int32_t repaintMarkAtClose = -1;
  dialogHooks().onDialogClosed([] { repaintMarkAtClose = mainWindow->fullRepaint; });
  closeProgress(0);
  dialogHooks().onDialogClosed(nullptr);
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(previewHideDepth, 0);
  EXPECT_EQ(repaintMarkAtClose, 1);
}

TEST_F(Dialogs, ProgressWithoutCancelIsShorter) {
  ASSERT_EQ(openProgress(u"Loading", 0, 1024, 720), 0);
  int32_t x, y, w, h;
  progressRect(x, y, w, h);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(y, 300);
  closeProgress(0);
  progressRect(x, y, w, h);
  EXPECT_EQ(w, 0);
}

TEST_F(Dialogs, ProgressThatCannotOpenLeavesTheOverlayAsItWas) {
  GuiWindow* saved = mainWindow;
  mainWindow = nullptr;   // no window to draw into: no control list either
  EXPECT_EQ(openProgress(u"Loading", 1, 1024, 720), -1);
  mainWindow = saved;
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(previewHideDepth, 0);
  EXPECT_EQ(updateProgress(50.0f), 0);   // harmless even if a caller ignores the -1
  closeProgress(0);
  EXPECT_EQ(overlayLevel, 0);
}

TEST_F(Dialogs, BoxOverAnOpenProgressKeepsThePreviewHidden) {
  ASSERT_EQ(openProgress(u"Exporting video", 1, 1024, 720), 0);
  EXPECT_EQ(box(u"The disk is full.", 0xa, {"click 100"}), 1);
  EXPECT_EQ(overlayLevel, 1);
  EXPECT_EQ(previewHideDepth, 1);
  closeProgress(0);
  EXPECT_EQ(overlayLevel, 0);
  EXPECT_EQ(previewHideDepth, 0);
}

TEST_F(Dialogs, CancelClickIsSeenByTheNextRedraw) {
  ASSERT_EQ(openProgress(u"Thinning points", 1, 1024, 720), 0);
  saveMainWindow("progress_cancel.png");
  // Nothing pumps the window once the loop below has seen the cancel: no wait after the click.
  startCommands({"sync " + dialogWindowId(), clickAt(dialogWindowId(), 272 + 369 + 46, 282 + 117 + 12)});
  int cancelled = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  float percent = 0;
  while (!cancelled && std::chrono::steady_clock::now() < end) {
    cancelled = updateProgress(percent);
    percent = percent < 99 ? percent + 0.01f : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  finishCommands();
  EXPECT_EQ(cancelled, 1);
  closeProgress(0);
  EXPECT_EQ(overlayLevel, 0);
}

}  // namespace
