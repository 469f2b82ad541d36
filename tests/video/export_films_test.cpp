// Every output kind exports a 3-second film of the synthetic pattern through the export loop;
// FFmpeg reads each back (codec, size, rate, frame count, no decode errors, the last frame).
// Failed writes and Cancel leave finished files, and every failure is reported once.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "export_test_support.h"
#include "model/preferences.h"
#include "model/project_settings.h"
#include "platform/ffmpeg_library.h"
#include "platform/folders.h"
#include "platform/riff_avi_writer.h"
#include "platform/text.h"
#include "video/exporters.h"
#include "video/export_loop.h"
#include "video/ffmpeg_writer.h"
#include "video_test_support.h"

namespace {

using namespace exporttest;

// Runs real exports to files and checks them from two sides: what the hooks logged and what can be
// read back from the file. A test sets up a synthetic film, then overrides project settings and
// preferences, takes a cleared path from filmPath and calls exportAs. These settings are globals,
// so they have to be in place before the export starts. Afterwards hookLog holds the reported
// texts and the render counts, while probe, decodeErrors and lastFrameNumber judge the film.
// Exports that must run out of room go through runLimitedExport, which uses a child process and
// gets the texts back over a pipe.
std::string filmFolder() {
  const std::string folder = videotest::outputFolder() + "/films";
  platform::makeFolders(folder);
  return folder;
}

// Deletes any file left under this name, so whatever a test finds there afterwards was written by
// its own export. The checks that a failed export leaves no file depend on this, because several
// tests share names such as library.avi in the one folder.
std::string filmPath(const std::string& name) {
  const std::string path = filmFolder() + "/" + name;
  platform::removeFile(path);
  return path;
}

// The output kind reaches exportVideo through the preferences, not as an argument, and stays set
// afterwards. The converted path is a temporary that lives until the call has returned.
void exportAs(int32_t kind, const std::string& path) {
  preferences.videoOutputFormat = kind;
  video::exportVideo(platform::utf8ToUtf16(path).c_str());
}

class ExportFilmsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!videotest::haveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
  }
  // GoogleTest calls this even when SetUp skipped the test, so tearDownSyntheticFilm also has to
  // cope with no film having been set up.
  void TearDown() override {
    tearDownSyntheticFilm();
    platform::RiffAviWriter::setSegmentLimit(0);
  }
};

struct FilmCase {
  const char* name;
  int32_t kind;
  // Picks the codec in the QuickTime rows: 0 gives prores, 1 mjpeg, 2 mpeg4 and 3 h264.
  int16_t movieCodec;
  int32_t width, height;
  double fps;
  // Decides the display aspect of the DV rows: at 720 x 576, kind 1 reads back as 4:3 and kind 2
  // as 16:9.
  int32_t pixelAspectKind;
  const char* codec;
  // The exact fraction read back, which depends on the container: 29.97 fps comes back as
  // 30000/1001 from the AVI rows but as 2997/100 from the H.264 movie.
  const char* rate;
  // Three seconds rounded to whole frames: 3 x 25 is 75, and 3 x 29.97 = 89.91 becomes 90.
  int32_t frames;
  const char* displayAspect = nullptr;  // checked when given
  int32_t fieldOrder = 0;
  bool deinterlace = false;
};

TEST_F(ExportFilmsTest, EveryKindWritesAThreeSecondFilmThatFfmpegReadsWhole) {
  const FilmCase cases[] = {
      {"raw.dv", video::DvRaw, 0, 720, 576, 25.0, 1, "dvvideo", "25/1", 75, "4:3"},
      {"type1.avi", video::AviDvType1, 0, 720, 480, 29.97, 4, "dvvideo", "30000/1001", 90, "16:9"},
      {"type2.avi", video::AviDvType2, 0, 720, 576, 25.0, 2, "dvvideo", "25/1", 75, "16:9"},
      {"interlaced.avi", video::AviDvType2, 0, 720, 576, 25.0, 1, "dvvideo", "25/1", 75, "4:3", 2, true},
      {"vfw.avi", video::AviVfw, 0, 320, 240, 29.97, 0, "rawvideo", "30000/1001", 90},
      {"vfw_odd.avi", video::AviVfw, 0, 323, 240, 25.0, 0, "rawvideo", "25/1", 75},
      {"library.avi", video::AviDirectShow, 0, 320, 240, 25.0, 0, "mjpeg", "25/1", 75},
      {"prores.mov", video::QuickTime, 0, 320, 240, 25.0, 0, "prores", "25/1", 75},
      {"mjpeg.mov", video::QuickTime, 1, 320, 240, 25.0, 0, "mjpeg", "25/1", 75},
      {"mpeg4.mov", video::QuickTime, 2, 320, 240, 25.0, 0, "mpeg4", "25/1", 75},
      {"h264.mov", video::QuickTime, 3, 320, 240, 29.97, 0, "h264", "2997/100", 90},
      {"film.wmv", video::WindowsMedia, 0, 320, 240, 25.0, 0, "wmv2", "25/1", 75},
  };
  for (const FilmCase& c : cases) {
    SCOPED_TRACE(c.name);
    setUpSyntheticFilm(c.width, c.height, c.fps, c.frames);
    projectSettings.pixelAspectKind = c.pixelAspectKind;
    projectSettings.fieldOrder = c.fieldOrder;
    preferences.deinterlaceEnabled[0] = preferences.deinterlaceEnabled[1] = c.deinterlace ? 1 : 0;
    preferences.movieCodec = c.movieCodec;
    const std::string path = filmPath(c.name);
    exportAs(c.kind, path);
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(hookLog.messages.empty()) << hookLog.messages.front().second;
    const Probe p = probe(path);
    EXPECT_EQ(p.codec, c.codec) << p.raw;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.frameRate, c.rate);
    EXPECT_EQ(p.frames, c.frames);
    if (c.displayAspect) {
      EXPECT_EQ(p.displayAspect, c.displayAspect);
    }
    EXPECT_EQ(decodeErrors(path), "");
    // Frames count from 0, so a film of 75 frames has to end on number 74. A last frame that was
    // dropped or replaced by an earlier one shows up here even if the frame count is right.
    EXPECT_EQ(lastFrameNumber(path, c.width, c.height), c.frames - 1);
    // With a field order set, each frame is made of two fields: the interlaced row logs 150 for
    // its 75 frames, a progressive one 75.
    EXPECT_EQ(hookLog.fields.size(), static_cast<size_t>(c.fieldOrder ? 2 * c.frames : c.frames));
    EXPECT_EQ(renderFlagsNow(), 0);
    EXPECT_EQ(projectSettings.mainTab, 1);
  }
  // These two names must match rows of the table above. Frame 45 is in the middle of both 90-frame
  // films; the pictures are extracted without being checked.
  extractFramePng(filmFolder() + "/h264.mov", 45);
  extractFramePng(filmFolder() + "/type1.avi", 45);
}

TEST_F(ExportFilmsTest, CancelKeepsAFinishedFilmUpToTheFrameInProgress) {
  const struct {
    const char* name;
    int32_t kind;
    int16_t movieCodec;
  } cases[] = {{"cancel.dv", video::DvRaw, 0},    {"cancel_dv.avi", video::AviDvType2, 0},
               {"cancel_vfw.avi", video::AviVfw, 0}, {"cancel.mov", video::QuickTime, 3},
               {"cancel.wmv", video::WindowsMedia, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Relies on the numbering of the kinds: the DV kinds must not lie above AviDvType2, and the
    // others must. DV needs the 720 x 576 frame, the rest use 320 x 240.
    const bool dv = c.kind <= video::AviDvType2;
    setUpSyntheticFilm(dv ? 720 : 320, dv ? 576 : 240);
    projectSettings.pixelAspectKind = dv ? 1 : 0;
    preferences.movieCodec = c.movieCodec;
    // Cancelling after 10 updates must leave exactly 10 frames, numbered 0 to 9.
    hookLog.cancelAfterUpdates = 10;
    const std::string path = filmPath(c.name);
    exportAs(c.kind, path);
    EXPECT_TRUE(hookLog.messages.empty());
    EXPECT_EQ(probe(path).frames, 10);
    EXPECT_EQ(decodeErrors(path), "");
    EXPECT_EQ(lastFrameNumber(path, dv ? 720 : 320, dv ? 576 : 240), 9);
  }
}

// The texts an export reported, run in a child process whose files may not grow beyond a limit.
struct LimitedExport {
  std::vector<int32_t> texts;
  // Stays -1 when the pipe could not be made or a signal ended the child, so a check for 0 fails
  // in both cases.
  int exitCode = -1;
};

// The file size limit applies to a whole process and its lowered hard limit cannot normally be
// raised again, so the export runs in a forked child and the test process keeps writing freely.
// The child inherits the film and settings already set up, but its hookLog is a copy the parent
// never sees; hence the pipe.
LimitedExport runLimitedExport(int32_t kind, const std::string& path, rlim_t limit) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // By default this signal kills the process at the limit. Ignored, it lets the write fail with
    // an error that the exporter can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    exportAs(kind, path);
    for (const auto& m : hookLog.messages) {
      const int32_t text = m.first;
      // The limit concerns files, not pipes, so the texts still get through after the export has
      // run out of room.
      if (write(fds[1], &text, sizeof text) != sizeof text) break;
    }
    // Leaves without running exit handlers or flushing stdio buffers copied from the parent. The
    // code is 0 only if the export, though it failed, put the render flags and the main tab back.
    _exit(renderFlagsNow() == 0 && projectSettings.mainTab == 1 ? 0 : 1);
  }
  // The parent has to close its own write end, or the read loop below would never see the end of
  // the pipe and would hang once the child is gone.
  close(fds[1]);
  LimitedExport result;
  int32_t text = 0;
  while (read(fds[0], &text, sizeof text) == sizeof text) result.texts.push_back(text);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST_F(ExportFilmsTest, AFailedWriteIsReportedOnceAndLeavesTheFramesBeforeItFinished) {
  const struct {
    const char* name;
    int32_t kind;
    int32_t width, height;
    // For uncompressed kinds the limit is built from the size of a frame in the file: 144008 is a
    // 144000-byte DV frame with its 8-byte AVI chunk header, and 230408 is 320 x 240 x 3 bytes
    // plus the same header.
    rlim_t limit;
    int32_t text;
    int64_t frames;  // frames that fit under the limit
  } cases[] = {
      // Room for 20 frames (and, in AVI files, up to 40,000 bytes of headers) and a part of the
      // 21st frame.
      {"full.dv", video::DvRaw, 720, 576, 20 * 144000 + 5000, video::textErrorWritingFile, 20},
      {"full_type1.avi", video::AviDvType1, 720, 576, 40000 + 20 * 144008 + 5000, video::textErrorWritingFile, 20},
      {"full_type2.avi", video::AviDvType2, 720, 576, 40000 + 20 * (144008 + 7688) + 5000, video::textErrorWritingFile,
       20},
      {"full_vfw.avi", video::AviVfw, 320, 240, 40000 + 20 * 230408 + 5000, 717, 20},
      {"full_library.avi", video::AviDirectShow, 320, 240, 100000, video::textErrorWritingFile, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setUpSyntheticFilm(c.width, c.height);
    projectSettings.pixelAspectKind = c.width == 720 ? 1 : 0;
    const std::string path = filmPath(c.name);
    const LimitedExport run = runLimitedExport(c.kind, path, c.limit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.texts, std::vector<int32_t>{c.text});
    const Probe p = probe(path);
    EXPECT_GT(p.frames, 0) << p.raw;
    EXPECT_LT(p.frames, 75);
    // The -1 of the compressed row means that no exact count is expected; the bounds above still
    // apply to it.
    if (c.frames > 0) {
      EXPECT_EQ(p.frames, c.frames);
    }
    if (c.kind == video::DvRaw) {
      // The limit left room for 5000 bytes of the 21st frame, yet the file must end at 2880000
      // bytes, so the partial frame may not remain.
      EXPECT_EQ(videotest::readFile(path).size(), 20u * 144000u);
    }
    EXPECT_EQ(decodeErrors(path), "");
    EXPECT_EQ(lastFrameNumber(path, c.width, c.height), p.frames - 1);
  }
}

TEST_F(ExportFilmsTest, AMovieWhoseIndexCannotBeWrittenIsReportedOnceAndRemoved) {
  setUpSyntheticFilm(320, 240);
  preferences.movieCodec = 1;  // MJPEG: large frames fill the room quickly
  const std::string path = filmPath("full.mov");
  const LimitedExport run = runLimitedExport(video::QuickTime, path, 200000);
  EXPECT_EQ(run.exitCode, 0);
  // This text, rather than textFileNotCreated, shows that the export got past opening the file, so
  // the missing file below was removed and not merely never made.
  EXPECT_EQ(run.texts, std::vector<int32_t>{video::textErrorWritingFile});
  EXPECT_FALSE(platform::fileExists(path));
}

TEST_F(ExportFilmsTest, AnOutputThatCannotBeOpenedIsReportedAtOnceWithoutRendering) {
  const struct {
    int32_t kind;
    int32_t text;
  } cases[] = {{video::DvRaw, video::textFileNotCreated},
               {video::AviDvType2, video::textErrorInitializingAvi},
               {video::AviVfw, 707},
               {video::AviDirectShow, video::textFileNotCreated},
               {video::QuickTime, video::textFileNotCreated},
               {video::WindowsMedia, video::textFileNotCreated}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Setting the film up again for each kind also has to empty the log, since exactly one message
    // is expected per pass.
    setUpSyntheticFilm(720, 576);
    projectSettings.pixelAspectKind = 1;
    std::u16string name = platform::utf8ToUtf16(filmFolder() + "/no/such/folder/film");
    video::applyOutputExtension(name, c.kind);
    exportAs(c.kind, platform::utf16ToUtf8(name));
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(hookLog.messages.size(), 1u);
    EXPECT_EQ(hookLog.messages[0].first, c.text);
    EXPECT_EQ(hookLog.renders, 0);
    EXPECT_TRUE(hookLog.events.empty());
  }
}

TEST_F(ExportFilmsTest, WithoutFfmpegItsKindsReportTheEncoderErrorAtOnceAndTheOthersStillWrite) {
  // The destructor puts the usual library names back on every way out, including the early return
  // of a failed ASSERT, so later tests find FFmpeg again.
  struct RestoreFfmpeg {
    ~RestoreFfmpeg() { platform::setFfmpegLibraryNamesForTests({}); }
  } restore;
  const struct {
    const char* name;
    int32_t kind;
    bool needsFfmpeg;
  } cases[] = {{"library.avi", video::AviDirectShow, true},
               {"film.mov", video::QuickTime, true},
               {"film.wmv", video::WindowsMedia, true},
               {"raw.dv", video::DvRaw, false},
               {"vfw.avi", video::AviVfw, false}};
  // FFmpeg not installed, and libraries under its names that lack its functions.
  for (const std::string wrong : {"libtlv_no_such_avformat.so.59", "libz.so.1"}) {
    platform::setFfmpegLibraryNamesForTests({wrong, wrong, wrong, wrong});
    for (const auto& c : cases) {
      SCOPED_TRACE(wrong + " " + c.name);
      // One size has to serve all kinds in the table, and raw DV needs 720 x 576.
      setUpSyntheticFilm(720, 576, 25.0, 10);
      projectSettings.pixelAspectKind = 1;
      const std::string path = filmPath(c.name);
      exportAs(c.kind, path);
      if (c.needsFfmpeg) {
        ASSERT_EQ(hookLog.messages.size(), 1u);
        EXPECT_EQ(hookLog.messages[0].first, video::textErrorInitializingEncoder);
        EXPECT_EQ(hookLog.messages[0].second, "Error initializing the encoder!");
        EXPECT_EQ(hookLog.renders, 0);
        EXPECT_FALSE(platform::fileExists(path));
      } else {
        EXPECT_TRUE(hookLog.messages.empty()) << hookLog.messages.front().second;
        EXPECT_EQ(probe(path).frames, 10);
      }
      tearDownSyntheticFilm();
    }
  }
  // With FFmpeg found again the same export writes its film.
  platform::setFfmpegLibraryNamesForTests({});
  setUpSyntheticFilm(320, 240, 25.0, 10);
  const std::string path = filmPath("again.mov");
  exportAs(video::QuickTime, path);
  EXPECT_TRUE(hookLog.messages.empty());
  EXPECT_EQ(probe(path).frames, 10);
}

TEST_F(ExportFilmsTest, MovieTimestampsFollowTheProgramsTimeBase) {
  // 25 fps ProRes: one frame is 512 ticks of 1/12800 s; 29.97 fps H.264: 400 of 1/11988 s.
  const struct {
    int16_t codec;
    double fps;
    const char* timeBase;
    const char* secondPts;
  } cases[] = {{0, 25.0, "1/12800", "512"}, {3, 29.97, "1/11988", "400"}};
  for (const auto& c : cases) {
    setUpSyntheticFilm(160, 120, c.fps, 5);
    preferences.movieCodec = c.codec;
    const std::string path = filmPath("timebase.mov");
    exportAs(video::QuickTime, path);
    std::string out;
    videotest::runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=time_base -show_entries "
                          "packet=pts,duration -of csv=p=0 '" + path + "'",
                          &out);
    EXPECT_NE(out.find(c.timeBase), std::string::npos) << out;
    // Each packet is printed as a line of time stamp and duration, so at 25 fps the second one
    // reads 512,512 after a line break. That checks its start and its length together.
    EXPECT_NE(out.find(std::string("\n") + c.secondPts + "," + c.secondPts), std::string::npos) << out;
  }
}

TEST_F(ExportFilmsTest, WindowsMediaFramesAreStampedAtTheStartOfTheirFrameTime) {
  // Four frames give the stamps 0, 33, 66 and 100. The checks below search for plain digits, so
  // the film must stay short: frame 11 would be stamped 367 and contain 67.
  setUpSyntheticFilm(160, 120, 29.97, 4);
  const std::string path = filmPath("stamps.wmv");
  exportAs(video::WindowsMedia, path);
  std::string out;
  videotest::runCommand("ffprobe -v error -select_streams v:0 -show_entries packet=pts -of csv=p=0 '" + path + "'", &out);
  // Frame k at floor(k x 1000 / 29.97) ms; ASF adds its preroll of 0 here.
  EXPECT_NE(out.find("66"), std::string::npos) << out;
  // Frame 2 starts at 66.73 ms, so 67 would appear if the stamp were rounded to the nearest
  // millisecond instead of down.
  EXPECT_EQ(out.find("67"), std::string::npos) << out;
}

}  // namespace
