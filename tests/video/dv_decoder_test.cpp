// Files of the DV writers read back by FFmpeg: stream description, clean decoding, picture
// quality, and the segmented AVI past the segment limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dv_avi_writer.h"
#include "platform/text.h"
#include "video/colour_conversion.h"
#include "video/dv_writers.h"
#include "video_test_support.h"

namespace {

using namespace video;
using videotest::runCommand;

struct System {
  const char* name;
  int height;
  const char* rate;
  const char* pixelFormat;
};
// pixelFormat is the layout FFmpeg is asked for when it decodes, and rate is compared as text with
// ffprobe's fraction. The segment test relies on the PAL row being first.
const System systems[] = {{"pal", 576, "25/1", "yuv420p"}, {"ntsc", 480, "30000/1001", "yuv411p"}};

struct Kind {
  const char* name;
  const char* extension;
  int outputFormat;  // 0 raw, 1 AVI type 1, 2 AVI type 2
};
// The tests below pick rows by index: 0 is the raw stream, 1 and 2 are the AVI types, so the order
// matters.
const Kind kinds[] = {{"raw", "dv", 0}, {"type1", "avi", 1}, {"type2", "avi", 2}};

class DvDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without the tools reports
    // skipped tests instead of failures.
    if (!videotest::haveFfmpeg()) GTEST_SKIP() << "ffmpeg and ffprobe are needed";
  }
  // The limit is set through a static function and would carry over into later tests of the same
  // process.
  void TearDown() override { platform::DvAviWriter::setSegmentLimit(0); }

  // Writes `frames` frames of the natural picture; returns the path.
  std::string write(const System& sys, const Kind& kind, int frames, const std::string& tag = "") {
    // The tag keeps the quality and segment tests from overwriting the files of the ffprobe test,
    // which share the folder.
    const std::string path = videotest::outputFolder() + "/" + sys.name + "_" + kind.name + tag + "." + kind.extension;
    // Both branches of the conditional need one common type, so the first is cast to the base
    // class. The writer is owned here and deleted below.
    VideoWriter* writer = kind.outputFormat == 0 ? static_cast<VideoWriter*>(new DvRawWriter(1))
                                                 : new DvAviWriterOutput(1, kind.outputFormat);
    // The rate passed is 25.0 for both heights, yet the ffprobe test expects 30000/1001 for 480
    // lines, so the stream's rate has to follow the height. EXPECT is used because ASSERT cannot
    // return from a function that has a result.
    EXPECT_TRUE(writer->open(platform::utf8ToUtf16(path), 720, sys.height, 25.0));
    for (int i = 0; i < frames; ++i) {
      // Frame 0 gets the argument 0, which the quality test relies on when it builds the same
      // picture again.
      const std::vector<uint8_t> frame = videotest::naturalPicture(720, sys.height, i * 4);
      EXPECT_TRUE(writer->addFrame(frame.data()));
    }
    writer->close();
    delete writer;
    return path;
  }
};

TEST_F(DvDecoderTest, FfprobeSeesDvVideoOfTheSystemInEveryKindOfFile) {
  for (const System& sys : systems)
    for (const Kind& kind : kinds) {
      const std::string path = write(sys, kind, 3);
      std::string out;
      ASSERT_EQ(runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate "
                           "-of default=noprint_wrappers=1 '" + path + "'", &out), 0) << out;
      EXPECT_NE(out.find("codec_name=dvvideo"), std::string::npos) << path << "\n" << out;
      EXPECT_NE(out.find("width=720"), std::string::npos) << out;
      EXPECT_NE(out.find("height=" + std::to_string(sys.height)), std::string::npos) << out;
      EXPECT_NE(out.find(std::string("r_frame_rate=") + sys.rate), std::string::npos) << out;
      // Decoding to the null output reads every frame without writing a file. At the error log
      // level FFmpeg prints nothing for a good stream, so the text is checked as well as the exit
      // code.
      ASSERT_EQ(runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f null -", &out), 0);
      EXPECT_EQ(out, "") << path;
    }
}

TEST_F(DvDecoderTest, DecodedPictureIsWithin30DecibelsOfTheEncoderInput) {
  for (const System& sys : systems) {
    const std::string path = write(sys, kinds[0], 1, "_quality");
    // The encoder's input: the converted planes of that frame.
    const std::vector<uint8_t> frame = videotest::naturalPicture(720, sys.height, 0);
    ASSERT_EQ(sys.height == 576 ? rgbToYuv420(frame.data(), 720, 576) : rgbToYuv411(frame.data(), 720, 480), 0);
    // Each chroma plane is a quarter of the luma in both layouts: 4:2:0 halves width and height,
    // 4:1:1 quarters the width. For PAL that is 414720 / 4 = 103680.
    const size_t luma = 720u * sys.height, chroma = luma / 4;
    std::vector<uint8_t> input(yuvFrameBuffer, yuvFrameBuffer + luma + 2 * chroma);
    const std::string decoded = path + ".yuv";
    std::string out;
    // The requested format has the system's own chroma sampling, so no resampling adds to the
    // coding loss being measured.
    ASSERT_EQ(runCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -f rawvideo -pix_fmt " + sys.pixelFormat + " '" +
                             decoded + "'", &out), 0) << out;
    const std::vector<uint8_t> yuv = videotest::readFile(decoded);
    // The size has to be right before the comparisons, which read fixed lengths from both buffers.
    ASSERT_EQ(yuv.size(), luma + 2 * chroma);
    // FFmpeg writes Y, U (Cb), V (Cr); the encoder input is Y, Cr, Cb.
    const double y = videotest::psnr(input.data(), yuv.data(), luma);
    // The chroma offsets are crossed on purpose. For PAL, Cr begins at 414720 in the encoder input
    // but at 518400 in FFmpeg's file.
    const double cr = videotest::psnr(input.data() + luma, yuv.data() + luma + chroma, chroma);
    const double cb = videotest::psnr(input.data() + luma + chroma, yuv.data() + luma, chroma);
    EXPECT_GE(y, 30.0) << sys.name;
    EXPECT_GE(cr, 30.0) << sys.name;
    EXPECT_GE(cb, 30.0) << sys.name;
    RecordProperty(std::string(sys.name) + "_psnr_y", std::to_string(y));
    // The decoded picture, for review.
    runCommand("ffmpeg -nostdin -v error -y -i '" + path + "' -frames:v 1 '" + path + ".png'", &out);
  }
}

TEST_F(DvDecoderTest, SegmentedAvisPastTheLimitDecodeEveryFrame) {
  // Four PAL frames of 144000 bytes make 576000, so twelve frames cannot fit in one segment of
  // 600000 bytes and the writer must open more.
  platform::DvAviWriter::setSegmentLimit(600000);
  for (const Kind& kind : {kinds[1], kinds[2]}) {
    const std::string path = write(systems[0], kind, 12, "_segmented");
    std::string out;
    // With -count_frames ffprobe reads and decodes the stream to count it, so the 12 does not come
    // from a header field. A reader that stopped after the first segment would report fewer.
    ASSERT_EQ(runCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                         "-of default=noprint_wrappers=1 '" + path + "'", &out), 0) << out;
    EXPECT_NE(out.find("nb_read_frames=12"), std::string::npos) << kind.name << "\n" << out;
    ASSERT_EQ(runCommand("ffmpeg -nostdin -v error -i '" + path + "' -f null -", &out), 0);
    EXPECT_EQ(out, "") << kind.name;
    const std::vector<uint8_t> data = videotest::readFile(path);
    const std::string text(data.begin(), data.end());
    // AVIX is the form type of the RIFF segments after the first, so finding it proves that the
    // limit took effect.
    EXPECT_NE(text.find("AVIX"), std::string::npos);
  }
}

}  // namespace
