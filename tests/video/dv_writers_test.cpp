// The DV writers' reports on bad input, silent DV audio and the AVI file structure.

#include "video/dv_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dv_audio.h"
#include "platform/dv_avi_writer.h"
#include "platform/dv_lib.h"
#include "platform/text.h"
#include "video/colour_conversion.h"
#include "video_test_support.h"

namespace {

using namespace video;

std::vector<int32_t> reported;
// Stands in for both message hooks and keeps only the text number. One list serves both, so a test
// sees that a message was shown but not through which hook.
void captureMessage(int32_t textNumber, const char*) { reported.push_back(textNumber); }

class DvWritersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and would still hold the numbers of the test before.
    reported.clear();
    showExportMessage = captureMessage;
    showExportErrorBox = captureMessage;
  }
  void TearDown() override { platform::DvAviWriter::setSegmentLimit(0); }
  // The same file is needed in two forms: UTF-16 for VideoWriter::open, and UTF-8 from path for
  // DvAviWriter and for reading back.
  static std::u16string file(const std::string& name) { return platform::utf8ToUtf16(videotest::outputFolder() + "/" + name); }
  static std::string path(const std::string& name) { return videotest::outputFolder() + "/" + name; }
};

TEST_F(DvWritersTest, RawFileHoldsOneDvFramePerAddedFrame) {
  std::vector<uint8_t> frame = videotest::naturalPicture(720, 576);
  DvRawWriter writer(1);
  ASSERT_TRUE(writer.open(file("three.dv"), 720, 576, 25.0));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.addFrame(frame.data()));
  writer.close();
  // A raw stream has no header or index, so its size is exactly the frames: 3 * 144000 = 432000
  // bytes.
  EXPECT_EQ(videotest::readFile(path("three.dv")).size(), 3u * 144000u);
  EXPECT_TRUE(reported.empty());
}

TEST_F(DvWritersTest, OutputKindsPickTheirWriterAndStereoKeepsTheDvWidth) {
  std::vector<uint8_t> frame = videotest::naturalPicture(720, 480);
  const struct {
    int32_t format;
    const char* name;
    bool riff;
  } kinds[] = {{0, "kind0.dv", false}, {1, "kind1.avi", true}, {2, "kind2.avi", true}, {9, "kind9.avi", true}};
  // Format 9 has no writer of its own and must still produce an AVI file instead of a null writer.
  for (auto k : kinds) {
    VideoWriter* writer = createDvWriter(k.format, 4);
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->open(file(k.name), 720, 480, 29.97));
    ASSERT_TRUE(writer->addFrame(frame.data()));
    // The file is closed before it is read back, so everything written is on disk by then.
    writer->close();
    delete writer;
    const std::vector<uint8_t> data = videotest::readFile(path(k.name));
    ASSERT_GE(data.size(), 4u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4) == "RIFF", k.riff) << k.name;
    if (!k.riff) {
      // Pixel aspect 4 (NTSC 16:9) marks the frames widescreen in the VAUX source control pack.
      EXPECT_EQ(data[240 + 160 + 53], 0x61);
      EXPECT_EQ(data[240 + 160 + 55], 0xCF);
    }
  }
  // Mode 2 is the only one of the modes tested here that is replaced, by mode 1; the others pass
  // through unchanged.
  EXPECT_EQ(dvStereoMode(2), 1);
  for (int16_t mode : {0, 1, 3, 4}) EXPECT_EQ(dvStereoMode(mode), mode);
}

TEST_F(DvWritersTest, SizesOtherThanTheTwoDvFramesAreRefusedAtOpen) {
  const struct {
    // 577 and 719 miss a valid size by one, and the negative width checks that the sign is not
    // lost in the comparison.
    int w, h;
  } sizes[] = {{640, 480}, {720, 577}, {719, 576}, {0, 0}, {-720, 576}};
  for (auto s : sizes) {
    DvRawWriter raw(1);
    EXPECT_FALSE(raw.open(file("bad.dv"), s.w, s.h, 25.0));
    EXPECT_EQ(raw.failure().text, textErrorInitializingEncoder);
    DvAviWriterOutput avi(1, 2);
    EXPECT_FALSE(avi.open(file("bad.avi"), s.w, s.h, 25.0));
    EXPECT_EQ(avi.failure().text, textErrorInitializingEncoder);
  }
  // Writers only record their failure; the export loop shows it once.
  EXPECT_TRUE(reported.empty());
}

TEST_F(DvWritersTest, FailuresAreReportedWithTheirTexts) {
  std::vector<int32_t> failures;
  DvRawWriter raw(1);
  EXPECT_FALSE(raw.open(file("no/such/folder/x.dv"), 720, 576, 25.0));
  // The number is taken at once, because the same writer is used again below and a later failure
  // replaces it.
  failures.push_back(raw.failure().text);
  DvAviWriterOutput avi(1, 1);
  EXPECT_FALSE(avi.open(file("no/such/folder/x.avi"), 720, 480, 29.97));
  failures.push_back(avi.failure().text);
  EXPECT_FALSE(raw.addFrame(nullptr));  // not open
  // A writer whose open failed can be opened again with another name.
  ASSERT_TRUE(raw.open(file("null.dv"), 720, 576, 25.0));
  EXPECT_FALSE(raw.addFrame(nullptr));
  // Closing succeeds although the frame failed, as the file itself is finished. The recorded
  // failure outlives the close and is read after it.
  EXPECT_TRUE(raw.close());
  failures.push_back(raw.failure().text);
  ASSERT_TRUE(avi.open(file("null.avi"), 720, 480, 29.97));
  EXPECT_FALSE(avi.addFrame(nullptr));
  EXPECT_TRUE(avi.close());
  failures.push_back(avi.failure().text);
  // Failing to create a file has its own text for raw and for AVI output, while a bad frame gives
  // the same text in both.
  EXPECT_EQ(failures, (std::vector<int32_t>{textFileNotCreated, textErrorInitializingAvi, textErrorInCompression,
                                            textErrorInCompression}));
  EXPECT_TRUE(reported.empty());
}

TEST_F(DvWritersTest, SilentAudioWritesAauxPacksAndZeroSamples) {
  platform::DvLibAudioEncoder* audio = nullptr;
  ASSERT_EQ(platform::DVAudioEncoderCreate(&audio, 144000, 48000), 0);
  // The fill of 0xFF makes untouched bytes visible, such as the block IDs checked further down.
  std::vector<uint8_t> frame(144000, 0xFF);
  // Input and output are the same buffer, so the silence has to be written in place.
  ASSERT_EQ(platform::DVAudioEncodeSilence(audio, frame.data(), frame.data()), 0);
  // Even sequences: source pack in audio block 3, control in 4; odd ones in blocks 0 and 1.
  const uint8_t source[5] = {0x50, 0xD8, 0x00, 0xE0, 0x80};  // 1920 samples = 1896 + 24
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame[480 + 1280 * 3 + 3 + i], source[i]);
  EXPECT_EQ(frame[480 + 1280 * 4 + 3], 0x51);
  EXPECT_EQ(frame[12000 + 480 + 3], 0x50);
  // Byte 2 of the source pack differs between the halves of the frame: 0x00 in sequence 0 and 0x01
  // in sequence 7.
  EXPECT_EQ(frame[12000 * 7 + 480 + 3 + 2], 0x01);  // second half carries the second channel
  EXPECT_EQ(frame[480 + 1280 * 8 + 3], 0xFF);
  EXPECT_EQ(frame[480 + 2], 0xFF);  // block IDs are left alone
  for (int s = 0; s < 12; ++s)
    for (int n = 0; n < 9; ++n)
      for (int i = 8; i < 80; ++i) ASSERT_EQ(frame[12000 * s + 480 + 1280 * n + i], 0);
  EXPECT_EQ(platform::DVAudioEncoderDelete(audio), 0);
  // The first call fails on the frame size. The next has a valid NTSC size and fails on the sample
  // rate alone.
  EXPECT_NE(platform::DVAudioEncoderCreate(&audio, 1000, 48000), 0);
  EXPECT_NE(platform::DVAudioEncoderCreate(&audio, 120000, 44100), 0);
  // An NTSC frame lasts 1601.6 samples at 48 kHz, so the counts vary over a cycle of five frames:
  // 5 * 1601.6 = 8008.
  EXPECT_EQ(platform::dvAudioSamplesOfFrame(false, 0) + platform::dvAudioSamplesOfFrame(false, 1) +
                platform::dvAudioSamplesOfFrame(false, 2) + platform::dvAudioSamplesOfFrame(false, 3) +
                platform::dvAudioSamplesOfFrame(false, 4),
            8008);
}

// A minimal RIFF walk: the fourcc codes of the top-level and list chunks, in order.
void walk(const std::vector<uint8_t>& data, size_t begin, size_t end, std::vector<std::string>* names) {
  size_t pos = begin;
  while (pos + 8 <= end) {
    const std::string id(reinterpret_cast<const char*>(&data[pos]), 4);
    uint32_t size;
    std::memcpy(&size, &data[pos + 4], 4);
    // The chunk must end inside its parent before anything in it is read, or a wrong size would
    // lead the walk out of the buffer.
    ASSERT_LE(pos + 8 + size, end) << id << " at " << pos;
    if (id == "RIFF" || id == "LIST") {
      const std::string type(reinterpret_cast<const char*>(&data[pos + 8]), 4);
      names->push_back(id + ":" + type);
      // The size of a list includes its four-byte type, so the children start at pos + 12 but end
      // at pos + 8 + size.
      if (type != "movi") walk(data, pos + 12, pos + 8 + size, names);
      else {
        // Only the index chunks of a movie list.
        size_t p = pos + 12;
        while (p + 8 <= pos + 8 + size) {
          const std::string inner(reinterpret_cast<const char*>(&data[p]), 4);
          uint32_t s;
          std::memcpy(&s, &data[p + 4], 4);
          // rfind with start 0 can match only at the beginning, which makes it a prefix test for
          // ix00 and ix01.
          if (inner.rfind("ix", 0) == 0) names->push_back(inner);
          // Chunks are padded to an even length, and the pad byte is not counted in the size.
          p += 8 + s + (s & 1);
        }
        // Ending exactly on the boundary shows that the sizes inside the list add up to the size
        // of the list.
        ASSERT_EQ(p, pos + 8 + size);
      }
    } else {
      names->push_back(id);
    }
    pos += 8 + size + (size & 1);
  }
  // The chunks must fill the range with no bytes left over; at the top level that means the whole
  // file.
  ASSERT_EQ(pos, end);
}

TEST_F(DvWritersTest, AviTypesHaveTheirStreamsAndSegmentsPastTheLimit) {
  std::vector<uint8_t> frame(144000, 0x42);
  struct Case {
    bool type2;
    int frames;
    uint64_t limit;
    int segments;
  };
  // Three frames take 432000 bytes and four take 576000, so a limit of 500000 allows three per
  // segment. Ten frames then split as 3 + 3 + 3 + 1, four segments.
  for (Case c : {Case{false, 3, 0, 1}, Case{true, 3, 0, 1}, Case{false, 10, 500000, 4}, Case{true, 10, 500000, 4}}) {
    platform::DvAviWriter::setSegmentLimit(c.limit);
    platform::DvAviWriter writer;
    ASSERT_TRUE(writer.open(path("structure.avi"), c.type2, 144000));
    for (int i = 0; i < c.frames; ++i) ASSERT_TRUE(writer.writeFrame(frame.data()));
    ASSERT_TRUE(writer.close());
    const std::vector<uint8_t> data = videotest::readFile(path("structure.avi"));
    std::vector<std::string> names;
    walk(data, 0, data.size(), &names);
    int riff = 0, avix = 0, ix00 = 0, ix01 = 0, idx1 = 0;
    for (const std::string& n : names) {
      riff += n == "RIFF:AVI ";
      avix += n == "RIFF:AVIX";
      ix00 += n == "ix00";
      ix01 += n == "ix01";
      idx1 += n == "idx1";
    }
    EXPECT_EQ(riff, 1);
    EXPECT_EQ(avix, c.segments - 1);
    // Each segment has its own index of the video stream. Only type 2 has a second stream, so ix01
    // appears there alone, while idx1 exists once in the file.
    EXPECT_EQ(ix00, c.segments);
    EXPECT_EQ(ix01, c.type2 ? c.segments : 0);
    EXPECT_EQ(idx1, 1);
    // Stream types in the header.
    const std::string text(data.begin(), data.begin() + std::min<size_t>(data.size(), 40000));
    // Type 1 stores the DV data as one interleaved stream, iavs; type 2 adds a separate audio
    // stream, auds.
    EXPECT_EQ(text.find("iavs") != std::string::npos, !c.type2);
    EXPECT_EQ(text.find("auds") != std::string::npos, c.type2);
    if (c.limit) {
      // Every RIFF segment stays within the limit.
      size_t pos = 0;
      while (pos + 8 <= data.size()) {
        uint32_t size;
        std::memcpy(&size, &data[pos + 4], 4);
        // The stored size leaves out the eight bytes of id and size, which still count towards the
        // limit.
        EXPECT_LE(size + 8u, c.limit);
        pos += 8 + size;
      }
    }
  }
}

TEST_F(DvWritersTest, AviWriterRefusesOtherFrameSizesAndBadNames) {
  platform::DvAviWriter writer;
  EXPECT_FALSE(writer.open(path("x.avi"), false, 100000));
  EXPECT_FALSE(writer.open(path("missing/folder/x.avi"), false, 144000));
  // Both opens failed, so the writer has no file and must refuse the frame.
  EXPECT_FALSE(writer.writeFrame(nullptr));
  platform::DvLibAviWriter* handle = nullptr;
  EXPECT_NE(platform::AVIWriterCreate(&handle, nullptr, 0, 0, 144000), 0);
  EXPECT_NE(platform::AVIWriterCreate(&handle, u"/nonexistent-folder/a.avi", 0, 0, 144000), 0);
  // A failed creation leaves the handle null, so there is nothing to delete afterwards.
  EXPECT_EQ(handle, nullptr);
  EXPECT_NE(platform::AVIWriterWrite(nullptr, nullptr), 0);
}

TEST_F(DvWritersTest, TypeOneHeaderDescribesTheAspectOfItsFrames) {
  // The DVINFO of a type 1 file repeats the frames' VAUX control pack: 0xC8 for 4:3, 0xCF for
  // 16:9 in its second byte, and the frames' AAUX source pack.
  for (const int32_t aspect : {1, 2}) {
    SCOPED_TRACE(aspect);
    const std::string name = "aspect" + std::to_string(aspect) + ".avi";
    DvAviWriterOutput writer(aspect, 1);
    ASSERT_TRUE(writer.open(file(name), 720, 576, 25.0));
    const std::vector<uint8_t> frame = videotest::naturalPicture(720, 576);
    ASSERT_TRUE(writer.addFrame(frame.data()));
    ASSERT_TRUE(writer.close());
    const std::vector<uint8_t> data = videotest::readFile(path(name));
    const std::string text(data.begin(), data.begin() + 4096);
    const size_t strf = text.find("strf");
    ASSERT_NE(strf, std::string::npos);
    // Skips the id and the size of the first format chunk to reach its data.
    const uint8_t* dvinfo = &data[strf + 8];
    // The header stores a pack without its type byte, so offset 20 holds the byte that follows
    // 0x61 in the frame's control pack.
    EXPECT_EQ(dvinfo[20], 0x33);
    EXPECT_EQ(dvinfo[21], aspect == 2 ? 0xCF : 0xC8);
    EXPECT_EQ(dvinfo[0], 0xD8);  // 1920 samples of 48 kHz audio in each frame
  }
}

TEST_F(DvWritersTest, CloseTellsWhetherTheFileWasFinished) {
  DvRawWriter raw(1);
  EXPECT_TRUE(raw.close());  // nothing open: nothing to finish
  ASSERT_TRUE(raw.open(file("closed.dv"), 720, 576, 25.0));
  EXPECT_TRUE(raw.close());
  platform::DvAviWriter avi;
  // DvAviWriter reports false when nothing is open, while the raw writer above reports true;
  // callers cannot treat the two alike.
  EXPECT_FALSE(avi.close());
  ASSERT_TRUE(avi.open(path("closed.avi"), true, 120000));
  EXPECT_TRUE(avi.close());
  EXPECT_EQ(platform::AVIWriterDelete(nullptr), -1);
}

}  // namespace
