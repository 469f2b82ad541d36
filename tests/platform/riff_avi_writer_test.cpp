// The unit-wise output file and the RIFF AVI writer: committed units, cut-off units after a
// refused write, and the AVI structure (sizes, indexes, segments) that stays finished.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <errno.h>  // program_invocation_short_name

#include "platform/folders.h"
#include "platform/output_file.h"
#include "platform/riff_avi_writer.h"

namespace {

// The environment variable overrides the folder compiled in. Only the folder is made here, so a
// file left by an earlier run can still lie at the returned path.
std::string scratch(const std::string& name) {
  const char* env = std::getenv("TLV_TEST_OUTPUT_DIR");
  // One folder per test program: this test and its sanitizer twin run at the same time.
  const std::string folder =
      std::string(env ? env : TLV_TEST_OUTPUT_DIR) + "/platform/" + program_invocation_short_name;
  platform::makeFolders(folder);
  return folder + "/" + name;
}

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes, lowest first, and needs p + 3 to lie inside the data. The top byte is widened
// to unsigned before its shift, as 0x80 or more shifted by 24 would not fit a signed int.
uint32_t le32(const std::vector<uint8_t>& d, size_t p) {
  return static_cast<uint32_t>(d[p] | d[p + 1] << 8 | d[p + 2] << 16 | static_cast<uint32_t>(d[p + 3]) << 24);
}

// Runs `body` in a child process whose files may not grow beyond `limit` bytes.
template <typename Body>
int runWithFileLimit(rlim_t limit, Body body) {
  // The limit is set in a child because it holds for the whole process and, with the hard limit
  // lowered too, could not simply be raised again for later tests. The body reports through
  // distinct exit codes, since a failed expectation recorded in the child would not reach the
  // parent.
  const pid_t child = fork();
  if (child == 0) {
    // By default SIGXFSZ ends the process when a write crosses the limit. Ignored, it lets the
    // write fail with an error, which is what the code under test has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    // Leaves without exit handlers or a flush of the stdio buffers copied from the parent, which
    // would otherwise run or be written twice.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OutputFileTest, ARefusedUnitIsCutOffAndTheFileEndsAfterTheLastCommit) {
  const std::string path = scratch("units.bin");
  // Two units of 1000 bytes fit under 2500 and the third would reach 3000. Up to 500 bytes of it
  // may get to the disk, so the final size of 2000 shows that the partial unit was cut off.
  const int code = runWithFileLimit(2500, [&] {
    platform::OutputFile file;
    if (!file.create(path)) return 10;
    const std::vector<uint8_t> unit(1000, 7);
    if (!file.append(unit.data(), unit.size()) || !file.commit()) return 11;
    if (!file.append(unit.data(), unit.size()) || !file.commit()) return 12;
    if (file.append(unit.data(), unit.size()) && file.commit()) return 13;  // crosses the limit
    if (file.committedSize() != 2000 || file.lastError() == 0) return 14;
    const uint8_t mark[2] = {1, 2};
    // Two bytes at 0 lie within the 2000 committed ones; two at 1999 would end at 2001, so that
    // patch must be refused and byte 1999 stays 7.
    if (!file.patch(0, mark, 2) || file.patch(1999, mark, 2)) return 15;  // only committed bytes
    return file.close() ? 0 : 16;
  });
  EXPECT_EQ(code, 0);
  const std::vector<uint8_t> data = readAll(path);
  ASSERT_EQ(data.size(), 2000u);
  EXPECT_EQ(data[0], 1);
  EXPECT_EQ(data[1999], 7);
  platform::OutputFile missing;
  EXPECT_FALSE(missing.create(scratch("no/such/folder/x.bin")));
  EXPECT_NE(missing.lastError(), 0);
  EXPECT_FALSE(missing.commit());
}

// A video stream of 30000 / 1001, about 29.97 frames a second, with a 40-byte format block that
// the patch test later writes into.
platform::AviStreamInfo videoStream() {
  platform::AviStreamInfo s;
  s.type = platform::fourcc("vids");
  s.handler = platform::fourcc("TEST");
  s.rate = 30000;
  s.scale = 1001;
  s.chunkId = platform::fourcc("00dc");
  s.format.assign(40, 0);
  return s;
}

struct AviLayout {
  uint32_t riffSize = 0, avihFrames = 0, dmlhFrames = 0, idx1Entries = 0, segments = 0;
  std::vector<uint32_t> idx1Flags;
};

// Finds each chunk by searching for its four-letter name and takes the first match, so idx1 is the
// one of the first segment. The 8 added skips the name and the size field. This works only while
// the frame data holds no such names, which the constant fill bytes of the tests ensure.
AviLayout readLayout(const std::vector<uint8_t>& d) {
  AviLayout l;
  if (d.size() < 12) return l;
  l.riffSize = le32(d, 4);
  const std::string text(d.begin(), d.end());
  l.avihFrames = le32(d, text.find("avih") + 8 + 16);
  l.dmlhFrames = le32(d, text.find("dmlh") + 8);
  const size_t idx1 = text.find("idx1");
  if (idx1 != std::string::npos) {
    // An idx1 entry has 16 bytes: chunk name, flags, offset and size. Hence the division, and the
    // flags 4 bytes into each entry.
    l.idx1Entries = le32(d, idx1 + 4) / 16;
    for (uint32_t k = 0; k < l.idx1Entries; ++k) l.idx1Flags.push_back(le32(d, idx1 + 8 + 16 * k + 4));
  }
  // Steps from one top-level chunk to the next by its stored size, so a wrong size shows up as a
  // wrong count.
  for (size_t pos = 0; pos + 8 <= d.size(); pos += 8 + le32(d, pos + 4)) ++l.segments;
  return l;
}

TEST(RiffAviWriterTest, HeadersAndIndexesDescribeTheFramesWritten) {
  const std::string path = scratch("frames.avi");
  platform::RiffAviWriter avi;
  ASSERT_TRUE(avi.open(path, platform::AviMainInfo{}, {videoStream()}));
  const std::vector<uint8_t> chunk(999, 3);  // odd: padded to an even size
  for (int k = 0; k < 5; ++k) {
    const platform::RiffAviWriter::Chunk c{0, chunk.data(), 999, 1, k % 2 == 0};
    ASSERT_TRUE(avi.writeFrame(&c, 1));
  }
  const uint8_t patch[2] = {0xAB, 0xCD};
  // The format block has 40 bytes: two at offset 38 just fill it, two at 39 would run one byte
  // past its end.
  EXPECT_TRUE(avi.patchStreamFormat(0, 38, patch, 2));
  EXPECT_FALSE(avi.patchStreamFormat(0, 39, patch, 2));
  ASSERT_TRUE(avi.close());
  const std::vector<uint8_t> d = readAll(path);
  const AviLayout l = readLayout(d);
  // A RIFF size leaves out its own name and size field, 8 bytes in all.
  EXPECT_EQ(l.riffSize + 8, d.size());
  EXPECT_EQ(l.avihFrames, 5u);
  EXPECT_EQ(l.dmlhFrames, 5u);
  // Frames 0, 2 and 4 were passed as key frames, and 0x10 is the key frame flag of an idx1 entry.
  EXPECT_EQ(l.idx1Flags, (std::vector<uint32_t>{0x10, 0, 0x10, 0, 0x10}));
  const std::string text(d.begin(), d.end());
  const size_t strh = text.find("strh");
  EXPECT_EQ(le32(d, strh + 8 + 20), 1001u);   // scale
  EXPECT_EQ(le32(d, strh + 8 + 24), 30000u);  // rate
  EXPECT_EQ(le32(d, strh + 8 + 32), 5u);      // length
  EXPECT_EQ(d[text.find("strf") + 8 + 38], 0xAB);
}

TEST(RiffAviWriterTest, SegmentsAndARefusedFrameStillGiveAFinishedFile) {
  // Set before the fork so that the child inherits it. With frames of 10000 bytes the file has to
  // go on in further segments well before the 100000-byte limit.
  platform::RiffAviWriter::setSegmentLimit(30000);
  const std::string path = scratch("refused.avi");
  // Room for the headers and some 10,000-byte frames, then a frame that does not fit.
  const int code = runWithFileLimit(100000, [&] {
    platform::RiffAviWriter avi;
    if (!avi.open(path, platform::AviMainInfo{}, {videoStream()})) return 10;
    const std::vector<uint8_t> chunk(10000, 5);
    const platform::RiffAviWriter::Chunk c{0, chunk.data(), 10000, 1, true};
    int written = 0;
    while (avi.writeFrame(&c, 1)) ++written;
    if (avi.writeFrame(&c, 1)) return 11;  // refused after the failure
    if (!avi.close()) return 12;
    // The refused frame must not be counted, or the headers would announce a frame that the file
    // does not hold.
    return written == avi.framesWritten() ? 0 : 13;
  });
  platform::RiffAviWriter::setSegmentLimit(0);
  EXPECT_EQ(code, 0);
  const std::vector<uint8_t> d = readAll(path);
  const AviLayout l = readLayout(d);
  EXPECT_GT(l.segments, 1u);
  // The avih header and idx1 cover the first segment alone, while dmlh counts the frames of all
  // segments.
  EXPECT_GT(l.dmlhFrames, l.avihFrames);
  EXPECT_EQ(l.idx1Entries, l.avihFrames);
  // Every segment's size covers exactly its bytes, so the file ends after its last segment.
  size_t pos = 0;
  while (pos + 8 <= d.size()) pos += 8 + le32(d, pos + 4);
  EXPECT_EQ(pos, d.size());
}

TEST(RiffAviWriterTest, AHeaderThatCannotBeWrittenLeavesNoFile) {
  const std::string path = scratch("noheader.avi");
  // Clears what an earlier run may have left, so that the check below speaks about this attempt.
  platform::removeFile(path);
  const int code = runWithFileLimit(1000, [&] {
    platform::RiffAviWriter avi;
    return avi.open(path, platform::AviMainInfo{}, {videoStream()}) ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(platform::fileExists(path));
  platform::RiffAviWriter none;
  // A writer without any stream is refused at opening.
  EXPECT_FALSE(none.open(scratch("x.avi"), platform::AviMainInfo{}, {}));
}

}  // namespace
