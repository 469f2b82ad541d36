// The export frame loop's steps as the view sees them (fields, stereo passes, progress, Cancel,
// failures reported once, the view put back) and the helpers every writer shares.

#include <gtest/gtest.h>

#include <osg/DisplaySettings>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "export_test_support.h"
#include "animation/field_evaluation.h"
#include "animation/route_timing.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/graphics_settings.h"
#include "routes/route_objects.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/text.h"
#include "video/export_commands.h"
#include "video/export_hooks.h"
#include "video/export_view.h"
#include "video/export_loop.h"
#include "video/exporters.h"
#include "video/ffmpeg_writer.h"
#include "video/image_export.h"
#include "video/avi_writers.h"
#include "video_test_support.h"

namespace {

using namespace exporttest;
using video::exportFrameLoop;

// Keeps every frame it is given; refuses frame `refuseAt` (0-based) and a close when asked.
class RecordingWriter : public video::VideoWriter {
 public:
  // Notes the call before answering, so `opened` also turns true for an output that openResult
  // refuses. addFrame takes the frame size from what is kept here.
  bool open(const std::u16string& name, int32_t w, int32_t h, double fps) override {
    opened = true;
    fileName = name;
    width = w;
    height = h;
    rate = fps;
    return openResult;
  }
  // The number of frames kept so far is the index of the arriving one: refuseAt = 2 keeps frames 0
  // and 1 and refuses the third. The default of -1 matches no index.
  bool addFrame(const uint8_t* frame) override {
    if (static_cast<int32_t>(frames.size()) == refuseAt) {
      fail(video::textErrorWritingFile, "Error writing file!");
      return false;
    }
    // Copies the pixels, since the caller may render into the same buffer again once this returns.
    // Rows have no padding, so a 64 x 48 frame is 9216 bytes.
    frames.emplace_back(frame, frame + static_cast<size_t>(width) * height * 3);
    return true;
  }
  // Counts the call before it can fail, so one failed close can be told from a second attempt.
  bool close() override {
    ++closes;
    if (failClose) fail(video::textErrorWritingFile, "Error writing file!");
    return !failClose;
  }
  bool opened = false, openResult = true, failClose = false;
  int32_t refuseAt = -1, closes = 0, width = 0, height = 0;
  double rate = 0;
  std::u16string fileName;
  std::vector<std::vector<uint8_t>> frames;
};

// Gives each test a progressive film of four 64 x 48 frames at 25 fps. A test that needs another
// film calls setUpSyntheticFilm or setFilmFrames again, which replaces this one.
class ExportLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { setUpSyntheticFilm(64, 48, 25.0, 4); }
  void TearDown() override { tearDownSyntheticFilm(); }
  int32_t run(RecordingWriter& w, video::ExportLoopOptions options = {}) {
    return exportFrameLoop(w, u"film.avi", options);
  }
};

TEST_F(ExportLoopTest, ProgressiveFramesRenderTwiceAndThePreviousStateComesBack) {
  projectSettings.pixelAspectKind = 2;
  reportedStopWaypoint = 7;  // a stop reported while the editor played
  sceneTimeOffset = 0.5;     // left by the editor's playback
  editorArea[0] = 10, editorArea[1] = 20, editorArea[2] = 300, editorArea[3] = 200;
  routesForHighlights();
  RecordingWriter w;
  EXPECT_EQ(run(w), 0);
  EXPECT_EQ(reportedStopWaypoint, -1) << "the export forgets the stop before its first frame";
  // Each frame's scene time is its field's time; field 0 forgets the editor's offset.
  ASSERT_EQ(hookLog.sceneTimes.size(), 4u);
  // At 25 fps a frame lasts 0.04 s, so frame 3 is at 0.12 s. Had the editor's offset stayed, it
  // would be at 0.62 s.
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(hookLog.sceneTimes[k], 0.04 * k, 1e-12) << k;
  EXPECT_EQ(sceneTimeOffset, 0.0);
  EXPECT_EQ(w.fileName, u"film.avi");
  EXPECT_EQ(std::u16string(video::exportFileName), u"film.avi");
  EXPECT_EQ(w.width, 64);
  EXPECT_EQ(w.rate, 25.0);
  ASSERT_EQ(w.frames.size(), 4u);
  EXPECT_EQ(w.closes, 1);
  // A progressive frame takes one animation field, the even one: frame k uses field 2k. Its two
  // renders share that field, so 8 renders log 4 fields, and half of the renders wait.
  EXPECT_EQ(hookLog.fields, (std::vector<int32_t>{0, 2, 4, 6}));
  EXPECT_EQ(hookLog.renders, 8);
  EXPECT_EQ(hookLog.waitedRenders, 4);
  // The share is that of the frames before the current one, k * 100 / 4, so the last value is 75
  // and not 100.
  EXPECT_EQ(hookLog.percents, (std::vector<float>{0.0f, 25.0f, 50.0f, 75.0f}));
  EXPECT_EQ(hookLog.events, (std::vector<std::string>{"openProgress", "closeProgress"}));
  EXPECT_TRUE(hookLog.messages.empty());
  // While the frames render: the output's aspect, the output quality (level 2), the view at
  // 0, 0 in the output size and its window hidden, no route highlighted or pickable, nothing
  // selected, the output render flags.
  EXPECT_EQ(hookLog.aspects, (std::vector<float>(4, 0.703125f)));
  EXPECT_EQ(hookLog.quality, 2);
  EXPECT_EQ(std::vector<int32_t>(hookLog.placement, hookLog.placement + 4), (std::vector<int32_t>{0, 0, 64, 48}));
  EXPECT_FALSE(hookLog.viewWindowShown);
  EXPECT_EQ(hookLog.pickableRoutes, (std::vector<bool>{false, false}));
  EXPECT_TRUE(hookLog.selectionCleared);
  EXPECT_EQ(hookLog.renderFlags, 111);
  // Afterwards the editor's: square pixels, the preview quality (0 is level 1), the view in the
  // editor's area and shown again, the current route highlighted, the flags down, the tab back.
  EXPECT_EQ(globeScene->pixelAspect, 1.0f);
  EXPECT_TRUE(previewWindowShown);
  EXPECT_EQ(graphicsQuality, 1);
  EXPECT_EQ(std::vector<int32_t>(placedViewRect, placedViewRect + 4), (std::vector<int32_t>{10, 20, 300, 200}));
  // routesForHighlights made slot 2 the current one, so its route is pickable again and the one in
  // slot 1 is not.
  EXPECT_FALSE(routeItineraries[1]->isPickable());
  EXPECT_TRUE(routeItineraries[2]->isPickable());
  EXPECT_EQ(renderFlagsNow(), 0);
  EXPECT_EQ(projectSettings.mainTab, 1);
  std::vector<uint8_t> expected(64 * 48 * 3);
  drawPattern(expected.data(), 64, 48, 3);
  EXPECT_EQ(w.frames[3], expected);
}

int32_t renderFieldNumber(uint8_t* buffer, int32_t w, int32_t h, int32_t mode, int32_t parity, bool wait) {
  // Every row the field fills gets the field index as its value.
  recordRender(wait);
  for (int32_t y = 0; y < h; ++y) {
    // With 48 rows, a non-zero parity fills rows 47, 45, ... 1 and parity 0 fills 46, 44, ... 0.
    // Mode 0 fills them all. Skipped rows keep what the buffer held.
    const int32_t fromBottom = h - 1 - y;
    if (mode != 0 && (fromBottom % 2 == 0) != (parity != 0)) continue;
    std::memset(buffer + static_cast<size_t>(y) * w * 3, animationField(), static_cast<size_t>(w) * 3);
  }
  return 1;
}

TEST_F(ExportLoopTest, InterlacedFramesTakeTheirOddRowsFromTheEvenField) {
  video::exportHooks.renderViewFrame = renderFieldNumber;
  // All three orders, 7 included, must give the same rows and the same sequence of fields.
  for (int32_t order : {1, 2, 7}) {
    resetHookLog();
    setFilmFrames(2);
    projectSettings.fieldOrder = order;
    RecordingWriter w;
    run(w);
    ASSERT_EQ(w.frames.size(), 2u);
    EXPECT_EQ(hookLog.fields, (std::vector<int32_t>{0, 1, 2, 3}));
    // Three renders a frame make 6 for the two frames, and two of each three wait.
    EXPECT_EQ(hookLog.renders, 6);
    EXPECT_EQ(hookLog.waitedRenders, 4);
    // Rows h-1, h-3, ... (from the top) hold field i, the others field i + 1.
    const std::vector<uint8_t>& f = w.frames[1];
    EXPECT_EQ(f[47 * 64 * 3], 2);
    EXPECT_EQ(f[46 * 64 * 3], 3);
    EXPECT_EQ(f[1 * 64 * 3], 2);
    EXPECT_EQ(f[0], 3);
  }
}

// The writer takes each frame on a thread beside the renders, in order and with the picture
// rendered for it; with the overlap off it writes on the loop's own thread. Every frame differs
// (the field number fills it), so a buffer rendered into while being written would show.
TEST_F(ExportLoopTest, FramesAreWrittenBesideTheNextRenderInOrderAndUnchanged) {
  // Notes the calling thread before the frame is stored, so threads[k] belongs to frames[k].
  class ThreadRecordingWriter : public RecordingWriter {
   public:
    bool addFrame(const uint8_t* frame) override {
      threads.push_back(std::this_thread::get_id());
      return RecordingWriter::addFrame(frame);
    }
    std::vector<std::thread::id> threads;
  };
  video::exportHooks.renderViewFrame = renderFieldNumber;
  std::vector<std::vector<uint8_t>> films[2];
  for (int overlap = 0; overlap < 2; ++overlap) {
    SCOPED_TRACE(overlap ? "overlap" : "one after the other");
    resetHookLog();
    setFilmFrames(5);
    video::overlapFrameWriting = overlap == 1;
    ThreadRecordingWriter w;
    run(w);
    // The switch is global. It goes back on before the first ASSERT, which could leave the test at
    // once and pass the changed setting on to later tests.
    video::overlapFrameWriting = true;
    ASSERT_EQ(w.frames.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      // Frame k is filled with field 2k: 0, 2, 4, 6, 8. Checking the first and the last byte would
      // show a buffer that changed partway through the copy.
      EXPECT_EQ(w.frames[k].front(), 2 * k);
      EXPECT_EQ(w.frames[k].back(), 2 * k);
      EXPECT_EQ(w.threads[k] != std::this_thread::get_id(), overlap == 1) << "frame " << k;
    }
    films[overlap] = w.frames;
  }
  EXPECT_EQ(films[0], films[1]);
}

// The two column values of an eye differ so that averaging a pair shows: 10 and 21 give 15, 100
// and 201 give 150. The eye is read from the scene's stereo mode, where 4 is osg's LEFT_EYE and 5
// its RIGHT_EYE, so the mode has to be set before the render.
int32_t renderEyeColumns(uint8_t* buffer, int32_t w, int32_t h, int32_t, int32_t, bool wait) {
  // Left eye: columns alternate 10 and 21; right eye: 100 and 201.
  recordRender(wait);
  const int32_t eye = globeScene->displaySettings->getStereoMode();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      std::memset(buffer + (static_cast<size_t>(y) * w + x) * 3, eye == 4 ? (x % 2 ? 21 : 10) : (x % 2 ? 201 : 100),
                  3);
  return 1;
}

TEST_F(ExportLoopTest, SideBySideStereoPacksBothEyesIntoOneFrame) {
  video::exportHooks.renderViewFrame = renderEyeColumns;
  projectSettings.frameWidth = 7;  // odd: the half frames are 3 pixels wide
  setFilmFrames(1);
  preferences.stereoMode = video::SideBySideHalf;
  RecordingWriter half;
  run(half);
  // Half width keeps the output at 7 columns: the left eye fills 0 to 2, the right eye 3 to 5, and
  // column 6 is left over.
  ASSERT_EQ(half.width, 7);
  const std::vector<uint8_t>& h = half.frames.at(0);
  EXPECT_EQ(h[0], 15);       // (10 + 21) / 2, rounded down
  EXPECT_EQ(h[2 * 3], 15);
  EXPECT_EQ(h[3 * 3], 150);  // the right half starts at column 7 / 2
  EXPECT_EQ(h[5 * 3], 150);
  EXPECT_EQ(h[6 * 3], 150);  // the odd column repeats the right half's last pixel

  preferences.stereoMode = video::SideBySideFull;
  RecordingWriter full;
  run(full);
  // Full width keeps each eye's pixels as rendered and doubles the output to 14 columns, so the
  // right eye starts at column 7.
  ASSERT_EQ(full.width, 14);
  const std::vector<uint8_t>& f = full.frames.at(0);
  EXPECT_EQ(f[0], 10);
  EXPECT_EQ(f[3], 21);
  EXPECT_EQ(f[7 * 3], 100);
  EXPECT_EQ(f[8 * 3], 201);
  // The log was not cleared between the two exports, so it holds a left and a right pass for each.
  EXPECT_EQ(hookLog.eyes, (std::vector<int32_t>{4, 5, 4, 5}));

  // Single-eye modes render one pass; the view's own stereo settings pick the eye from the
  // preference (whatever mode was left before), the export sets none.
  hookLog.eyes.clear();
  globeScene->displaySettings->setStereoMode(osg::DisplaySettings::ANAGLYPHIC);
  preferences.stereoMode = video::LeftEyeOnly;
  RecordingWriter one;
  run(one);
  EXPECT_EQ(one.width, 7);
  EXPECT_EQ(hookLog.eyes, (std::vector<int32_t>{osg::DisplaySettings::LEFT_EYE}));
  hookLog.eyes.clear();
  preferences.stereoMode = video::RightEyeOnly;
  RecordingWriter right;
  run(right);
  EXPECT_EQ(hookLog.eyes, (std::vector<int32_t>{osg::DisplaySettings::RIGHT_EYE}));
}

TEST_F(ExportLoopTest, DvExportsTurnFullWidthStereoIntoHalfWidthAndKeepTheChange) {
  setUpSyntheticFilm(720, 576, 25.0, 2);
  projectSettings.pixelAspectKind = 1;
  preferences.stereoMode = video::SideBySideFull;
  const std::string path = videotest::outputFolder() + "/stereo.dv";
  video::exportDvRaw(platform::utf8ToUtf16(path).c_str());
  EXPECT_EQ(preferences.stereoMode, video::SideBySideHalf);
  int16_t stored = 0;
  // Checks two raw bytes of the structure as well, so the place and the width of the stored value
  // are part of the test.
  std::memcpy(&stored, reinterpret_cast<const uint8_t*>(&preferences) + 0x1C46, 2);
  EXPECT_EQ(stored, 1);
  // A DV frame of this size takes 144000 bytes, and the raw file adds no header, so two frames
  // make 288000.
  EXPECT_EQ(videotest::readFile(path).size(), 2u * 144000u);
  EXPECT_EQ(hookLog.eyes, (std::vector<int32_t>{4, 5, 4, 5}));
}

TEST_F(ExportLoopTest, CancelEndsAfterTheFrameInProgressAndAMissingProgressWindowOnlyHidesTheBar) {
  // The second update asks to cancel. The frame it belongs to is still written, so two of the four
  // frames arrive, and the output is closed without a message.
  hookLog.cancelAfterUpdates = 2;
  RecordingWriter cancelled;
  run(cancelled);
  EXPECT_EQ(cancelled.frames.size(), 2u);
  EXPECT_EQ(cancelled.closes, 1);
  EXPECT_TRUE(hookLog.messages.empty());

  resetHookLog();
  // openProgress now answers -1. No updates follow, so the cancel set for the first one is not
  // seen and all four frames are written. A window that did not open is not closed either.
  hookLog.progressResult = -1;
  hookLog.cancelAfterUpdates = 1;
  RecordingWriter noWindow;
  run(noWindow);
  EXPECT_EQ(noWindow.frames.size(), 4u);
  EXPECT_TRUE(hookLog.percents.empty());
  EXPECT_EQ(std::count(hookLog.events.begin(), hookLog.events.end(), "closeProgress"), 0);
}

TEST_F(ExportLoopTest, EveryFailureIsReportedOnceAfterTheViewIsBack) {
  // Each row breaks one stage. A width of 0 stops the export before the writer is opened. A text
  // of 0 means that no message is expected, and `frames` counts what was stored before the
  // failure.
  const struct {
    const char* what;
    int32_t width;
    bool openFails, closeFails;
    int32_t refuseAt;
    int32_t text;
    size_t frames;
    bool opened;
  } cases[] = {
      {"buffers", 0, false, false, -1, video::textNotEnoughMemory, 0, false},
      {"open", 64, true, false, -1, 0, 0, true},  // the writer's own (here silent) failure
      {"frame", 64, false, false, 2, video::textErrorWritingFile, 2, true},
      {"close", 64, false, true, -1, video::textErrorWritingFile, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the whole film up again, which also clears the log, so a row does not see the messages
    // of the one before it.
    setUpSyntheticFilm(c.width, 48, 25.0, 4);
    RecordingWriter w;
    w.openResult = !c.openFails;
    w.failClose = c.closeFails;
    w.refuseAt = c.refuseAt;
    run(w);
    EXPECT_EQ(w.opened, c.opened);
    EXPECT_EQ(w.frames.size(), c.frames);
    if (c.text) {
      ASSERT_EQ(hookLog.messages.size(), 1u);
      EXPECT_EQ(hookLog.messages[0].first, c.text);
    } else {
      EXPECT_TRUE(hookLog.messages.empty());
    }
    if (c.frames > 0) {
      EXPECT_EQ(w.closes, 1);  // a refused frame still closes the output
      EXPECT_EQ(hookLog.events.back(), "closeProgress");
    }
    // Holds for the rows that fail before the first frame too: a failure must not leave flags up
    // or the editor on another tab.
    EXPECT_EQ(renderFlagsNow(), 0);
    EXPECT_EQ(projectSettings.mainTab, 1);
  }
}

TEST_F(ExportLoopTest, AFilmOfNoFramesOpensAndClosesTheOutputAndLongNamesAreRefused) {
  // A film without frames is no error: the output is still opened and closed once.
  setFilmFrames(0);
  RecordingWriter empty;
  run(empty);
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.closes, 1);
  EXPECT_TRUE(empty.frames.empty());

  RecordingWriter longName;
  // 512 characters are too many, and the name is refused before the writer is opened. The log was
  // not cleared since the empty film, so the single message also shows that the empty film
  // reported nothing.
  exportFrameLoop(longName, std::u16string(512, u'a'), {});
  EXPECT_FALSE(longName.opened);
  ASSERT_EQ(hookLog.messages.size(), 1u);
  EXPECT_EQ(hookLog.messages[0].first, video::textFileNotCreated);
}

TEST_F(ExportLoopTest, DeinterlacingRunsOnlyWhenBothSwitchesAreOn) {
  video::exportHooks.renderViewFrame = renderFieldNumber;
  projectSettings.fieldOrder = 1;
  setFilmFrames(1);
  // Fields 0 and 1 make neighbouring rows differ by just 1, which the set-up's threshold of 50
  // would leave alone. 0 lets the blend act on it.
  preferences.deinterlaceThreshold = 0;
  preferences.deinterlaceEnabled[0] = 1;
  RecordingWriter off;
  run(off);
  // The top row of 48 belongs to the odd field, so it holds 1 as long as nothing is blended.
  EXPECT_EQ(off.frames[0][0], 1);
  preferences.deinterlaceEnabled[1] = 1;
  RecordingWriter on;
  run(on);
  EXPECT_NE(on.frames[0][0], 1);
}

// Each rule edits the name in place. An extension that matches apart from case is rewritten in
// lower case. A longer form such as .jpeg does not match and gets the rule's own extension after
// it, and a name without a dot, even "avi" itself, counts as having none.
TEST(ExportHelpersTest, ExtensionRuleLowersAnExactExtensionAndAppendsOtherwise) {
  const struct {
    const char16_t* name;
    void (*rule)(std::u16string&);
    const char16_t* result;
  } cases[] = {
      {u"film.AVI", video::ensureAviExtension, u"film.avi"},  {u"film", video::ensureAviExtension, u"film.avi"},
      {u".a", video::ensureAviExtension, u".a.avi"},          {u"film.jpeg", video::ensureJpgExtension, u"film.jpeg.jpg"},
      {u"film.tiff", video::ensureTifExtension, u"film.tiff.tif"}, {u"x.Dv", video::ensureDvExtension, u"x.dv"},
      {u"x.WebP", video::ensureWebpExtension, u"x.webp"},     {u"a.mov.wmv", video::ensureMovExtension, u"a.mov.wmv.mov"},
      {u"avi", video::ensureAviExtension, u"avi.avi"},
  };
  for (const auto& c : cases) {
    std::u16string name = c.name;
    c.rule(name);
    EXPECT_EQ(name, c.result) << platform::utf16ToUtf8(c.name);
  }
  // Indexed by output kind: 1 to 4 share .avi, while 7 and 8 leave the name as it is.
  const char16_t* byKind[] = {u"f.dv", u"f.avi", u"f.avi", u"f.avi", u"f.avi", u"f.mov", u"f.wmv", u"f", u"f"};
  for (int32_t kind = 0; kind <= 8; ++kind) {
    std::u16string name = u"f";
    video::applyOutputExtension(name, kind);
    EXPECT_EQ(name, byKind[kind]) << kind;
  }
}

TEST(ExportHelpersTest, AnImageFilterBeyondTheFormatsSavesABitmap) {
  std::u16string name = u"view";
  // The fallback has to choose both the format and the extension, or the file's name and content
  // would disagree.
  EXPECT_EQ(video::applyImageExtension(name, 8, false), video::Bmp);
  EXPECT_EQ(name, u"view.bmp");
}

TEST(ExportHelpersTest, NumberedNamesPutTheNumberBeforeTheLastDot) {
  // The number is padded to five digits and grows when it needs more, so 100000 keeps all six. The
  // result is also left in exportFileName.
  EXPECT_EQ(video::numberedFrameFileName(u"C:\\out\\film.png", 7), u"C:\\out\\film_00007.png");
  EXPECT_EQ(std::u16string(video::exportFileName), u"C:\\out\\film_00007.png");
  EXPECT_EQ(video::numberedFrameFileName(u"film.png", 100000), u"film_100000.png");
  EXPECT_EQ(video::numberedFrameFileName(u"film.jpeg.jpg", 1), u"film.jpeg_00001.jpg");
}

TEST(ExportHelpersTest, AviResultCodesNameTheirTexts) {
  const char* english = nullptr;
  EXPECT_EQ(video::aviErrorText(0, &english), 703);
  EXPECT_STREQ(english, "Success");
  EXPECT_EQ(video::aviErrorText(video::avierrReadOnly, &english), 709);
  EXPECT_STREQ(english, "The AVI file is write protected!");
  EXPECT_EQ(video::aviErrorText(video::regdbClassNotRegistered), 708);
  EXPECT_EQ(video::aviErrorText(video::avierrUserAbort), 722);
  EXPECT_EQ(video::aviErrorText(video::avierrError), 723);
  // A code without a text of its own gets the general one, 724.
  EXPECT_EQ(video::aviErrorText(12345, &english), 724);
  EXPECT_STREQ(english, "unknown avi result code");
}

TEST(ExportHelpersTest, VideoForWindowsFailuresKeepTheirResultCode) {
  video::VfwAviWriter writer;
  EXPECT_EQ(writer.aviLastError(), 0);
  // The folder is missing, so the file cannot be opened. Each later call replaces the code kept
  // here: adding a frame with nothing open gives a bad handle, and a width of 0 a bad parameter.
  EXPECT_FALSE(writer.open(platform::utf8ToUtf16(videotest::outputFolder() + "/missing/x.avi"), 64, 48, 25.0));
  EXPECT_EQ(writer.aviLastError(), video::avierrFileOpen);
  EXPECT_EQ(writer.failure().text, 707);
  EXPECT_FALSE(writer.addFrame(nullptr));
  EXPECT_EQ(writer.aviLastError(), video::avierrBadHandle);
  EXPECT_FALSE(writer.open(u"x.avi", 0, 48, 25.0));
  EXPECT_EQ(writer.aviLastError(), video::avierrBadParam);
}

TEST(ExportHelpersTest, PixelAspectFactorsAreTheDocumentedFloats) {
  const float expected[] = {1.0f, 0.9375f, 0.703125f, 1.125f, 0.84375f};
  float f = 0;
  for (int32_t kind = 0; kind < 5; ++kind) {
    ASSERT_TRUE(video::pixelAspectFactor(kind, &f));
    EXPECT_EQ(f, expected[kind]);
  }
  ASSERT_TRUE(video::pixelAspectFactor(5, &f));
  // Factor 5 is compared by its bits: 0x3F3FFFFF is one step below 0.75f, which is 0x3F400000, so
  // a comparison with 0.75f would fail.
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  EXPECT_EQ(bits, 0x3F3FFFFFu);
  EXPECT_FALSE(video::pixelAspectFactor(6, &f));
  EXPECT_FALSE(video::pixelAspectFactor(-1, &f));
}

TEST(ExportHelpersTest, DeinterlaceBlendMixesRowsTowardsTheRowBetweenThem) {
  // The rows hold 0, 100 and 200. At strength 50 the outer rows move a quarter of the way to the
  // middle one: 0 + 100 / 4 = 25 and 200 - 100 / 4 = 175. The threshold is inclusive: a difference
  // of 100 is blended at 100 and left alone at 101.
  const struct {
    int16_t threshold, strength;
    uint8_t result[3];
  } cases[] = {{0, 50, {25, 100, 175}}, {0, 0, {0, 100, 200}}, {101, 50, {0, 100, 200}}, {100, 50, {25, 100, 175}}};
  for (const auto& c : cases) {
    std::vector<uint8_t> frame(2 * 3 * 3);
    for (int r = 0; r < 3; ++r) std::memset(frame.data() + r * 6, r * 100, 6);
    video::deinterlaceBlend(frame.data(), 2, 3, c.threshold, c.strength);
    // A row is 6 bytes, so offset 4 lies in the second pixel, which shows that the blend reaches
    // past the first.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(frame[r * 6 + 4], c.result[r]) << c.threshold << " " << c.strength;
  }
  std::vector<uint8_t> two(2 * 2 * 3, 0);
  two[6] = 200;
  video::deinterlaceBlend(two.data(), 2, 2, 0, 50);  // fewer than three rows: nothing
  EXPECT_EQ(two[0], 0);
}

TEST(ExportHelpersTest, WindowsMediaProfileCarriesRateDurationAndSize) {
  const std::string profile = platform::utf16ToUtf8(video::wmvProfileText(video::wmvBitRateOf(3), 25.0, 1920, 1080));
  size_t count = 0;
  // The quotes are part of the search, so a longer number that contains these digits is not
  // counted.
  for (size_t p = profile.find("\"20000000\""); p != std::string::npos; p = profile.find("\"20000000\"", p + 1)) ++count;
  EXPECT_EQ(count, 2u);  // bitrate and dwbitrate
  // The duration is in units of 100 ns: 10000000 / 25 = 400000, and 10000000 / 29.97 rounds to
  // 333667.
  EXPECT_NE(profile.find("avgtimeperframe=\"400000\""), std::string::npos);
  EXPECT_NE(profile.find("biwidth=\"1920\" biheight=\"1080\""), std::string::npos);
  EXPECT_NE(profile.find("right=\"1920\" bottom=\"1080\""), std::string::npos);
  EXPECT_NE(profile.find("bicompression=\"WMV3\""), std::string::npos);
  EXPECT_NE(platform::utf16ToUtf8(video::wmvProfileText(10000000, 29.97, 720, 480)).find("avgtimeperframe=\"333667\""),
            std::string::npos);
  EXPECT_EQ(video::wmvBitRateOf(2), 10000000);
  EXPECT_EQ(video::wmvBitRateOf(7), 10000000);
  EXPECT_EQ(video::wmvBitRateOf(5), 100000000);
}

TEST(ExportHelpersTest, MovieSettingsAndFileRates) {
  EXPECT_EQ(video::movieBitRateOf(0), 2000000);
  EXPECT_EQ(video::movieBitRateOf(4), 50000000);
  EXPECT_EQ(video::movieBitRateOf(9), 100000000);
  EXPECT_EQ(video::movieCodecId(7), video::movieCodecId(0));  // ProRes
  int32_t num = 0, den = 0;
  video::movieTimeBase(29.97, &num, &den);
  // The time base is seconds per frame, here 100 / 2997. Cross-multiplying accepts the fraction
  // whether or not it is reduced.
  EXPECT_EQ(num * 2997, den * 100);
  video::movieTimeBase(25.0, &num, &den);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 25);
  // The frame rate is rate / scale. NTSC rates are recognised from their rounded decimals, so
  // 29.97 becomes 30000 / 1001 and not 2997 / 100. Others become reduced fractions: 12.5 is 25 /
  // 2.
  const struct {
    double fps;
    uint32_t rate, scale;
  } rates[] = {{29.97, 30000, 1001}, {23.976, 24000, 1001}, {59.94, 60000, 1001}, {25.0, 25, 1}, {12.5, 25, 2}, {30.0, 30, 1}};
  for (const auto& r : rates) {
    uint32_t rate = 0, scale = 0;
    video::aviRateOf(r.fps, &rate, &scale);
    EXPECT_EQ(rate, r.rate) << r.fps;
    EXPECT_EQ(scale, r.scale) << r.fps;
  }
}

TEST(CameraPreviewTest, APreviewIsTwoRendersAtThePlayPositionWithOpaquePixels) {
  setUpSyntheticFilm(1920, 1080);
  projectSettings.mainTab = 2;
  playPosition = 3;
  sceneTimeOffset = 0.5;  // kept after field 0
  std::vector<uint8_t> preview(video::previewWidth * video::previewHeight * 4, 0);
  const float before = video::starPointSize();
  // The renders wait in mode 1 and not in mode 4; the other expectations are the same for both.
  for (int32_t mode : {4, 1}) {
    resetHookLog();
    video::renderCameraPointPreview(preview.data(), mode);
    EXPECT_EQ(hookLog.renders, 2);
    EXPECT_EQ(hookLog.waitedRenders, mode == 4 ? 0 : 2);
    // Play position 3 is frame 3, hence field 6. Its time is 3 / 25 = 0.12 s, and the kept offset
    // brings the scene to 0.62 s.
    EXPECT_EQ(hookLog.fields, (std::vector<int32_t>{6}));
    ASSERT_EQ(hookLog.sceneTimes.size(), 1u);
    EXPECT_NEAR(hookLog.sceneTimes[0], 3 / 25.0 + 0.5, 1e-12);
    EXPECT_EQ(hookLog.starSize, 0.5f) << "the stars are smaller in a preview";
    EXPECT_EQ(hookLog.renderFlags, 111);
  }
  EXPECT_EQ(video::starPointSize(), before);
  EXPECT_EQ(projectSettings.mainTab, 2);
  EXPECT_EQ(renderFlagsNow(), 0);
  std::vector<uint8_t> expected(160 * 90 * 3);
  drawPattern(expected.data(), 160, 90, 3);
  // The preview has 4 bytes a pixel and the pattern 3, so they are compared pixel by pixel. Alpha
  // must be 255 although the buffer started as 0. ASSERT stops at the first bad pixel instead of
  // reporting thousands.
  for (int p = 0; p < 160 * 90; ++p) {
    ASSERT_EQ(preview[4 * p + 3], 255);
    ASSERT_EQ(std::memcmp(&preview[4 * p], &expected[3 * p], 3), 0);
  }
  // The tear-down does not touch this offset, so it is reset by hand.
  sceneTimeOffset = 0;
  tearDownSyntheticFilm();
}

// Kept at namespace level because the hooks below are lambdas without captures. settingsResult is
// what the settings dialog will answer.
struct CommandLog {
  std::vector<std::string> steps;
  int32_t settingsResult = 0;
} commandLog;

// The dialogs and the editor's view log their steps. The timing shows in a play position
// beyond the film being put back into it.
void setUpCommandHooks() {
  commandLog = CommandLog{};
  playPosition = 999;
  video::exportCommandHooks.showInformation = [](int32_t text, const char*) {
    commandLog.steps.push_back("info " + std::to_string(text));
  };
  video::exportCommandHooks.editVideoOutputSettings = [] {
    commandLog.steps.push_back("settings");
    return commandLog.settingsResult;
  };
  video::exportCommandHooks.returnToEditor = [] { commandLog.steps.push_back("editor"); };
}

// The save dialog is not reached here; export_commands_test drives it on a window.
TEST_F(ExportLoopTest, TheExportCommandChecksTheCameraAndAsksBeforeTheWriterRuns) {
  setUpCommandHooks();
  // Without a camera track the command ends at the information text: neither the settings nor the
  // editor step is logged.
  removeCameraTrack();
  video::exportVideoCommand();
  EXPECT_EQ(commandLog.steps, (std::vector<std::string>{"info 429"}));
  EXPECT_EQ(playPosition, 0) << "the timing was recomputed first";

  setFilmFrames(4);
  setUpCommandHooks();
  // A settings result of 1 ends the command before any render, with the editor brought back. The
  // position of 999 has by then been put back to 4, the length of the film.
  commandLog.settingsResult = 1;
  video::exportVideoCommand();
  EXPECT_EQ(commandLog.steps, (std::vector<std::string>{"settings", "editor"}));
  EXPECT_EQ(playPosition, 4);
  EXPECT_EQ(hookLog.renders, 0);
  video::resetExportCommandHooks();
}

}  // namespace
