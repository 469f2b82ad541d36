// DV frame layout and DIF metadata: headers, subcode, VAUX, audio and video block IDs.

#include "video/dv_encoder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

using namespace video;

// The size fits both systems, because two chroma planes of a quarter each add half the luma. A
// uniform 128 is mid-grey, which codes as DC 0 with no other coefficients.
std::vector<uint8_t> greyPlanes(int height) { return std::vector<uint8_t>(720u * height * 3u / 2u, 128); }

class DvEncoderTest : public ::testing::Test {
 protected:
  // Creates an encoder that the caller must destroy and leaves the last frame in the global
  // dvFrameBuffer. With frames = 0 it only creates the encoder, so a test can set dvTrackCounter
  // before the first frame.
  DvEncoder* encode(int height, int frames, int is16x9 = 0) {
    DvEncoder* e = createDvEncoder(720, height);
    EXPECT_NE(e, nullptr);
    std::vector<uint8_t> planes = greyPlanes(height);
    for (int i = 0; i < frames; ++i) EXPECT_EQ(encodeDvFrame(e, planes.data(), i, is16x9), 0);
    return e;
  }
  // A sequence is 150 blocks of 80 bytes, which gives 12000.
  static const uint8_t* sequence(int s) { return dvFrameBuffer + 12000 * s; }
};

TEST_F(DvEncoderTest, HeaderBlocksNameTheSystemInEverySequence) {
  struct Case {
    int height, sequences;
    uint8_t dsf;
  };
  for (Case c : {Case{576, 12, 0xBF}, Case{480, 10, 0x3F}}) {
    DvEncoder* e = encode(c.height, 1);
    EXPECT_EQ(e->sequenceCount, c.sequences);
    for (int s = 0; s < c.sequences; ++s) {
      // The second byte holds the sequence number in its upper half and 7 in the lower: sequence 3
      // gives 0x37, sequence 11 gives 0xB7. The fourth byte has its top bit set for 576 lines
      // only.
      const uint8_t expected[8] = {0x1F, static_cast<uint8_t>(s * 16 + 7), 0x00, c.dsf, 0x68, 0x78, 0x78, 0x78};
      for (int i = 0; i < 8; ++i) EXPECT_EQ(sequence(s)[i], expected[i]) << c.height << " seq " << s << " byte " << i;
      for (int i = 8; i < 80; ++i) ASSERT_EQ(sequence(s)[i], 0xFF);
    }
    destroyDvEncoder(e);
  }
}

TEST_F(DvEncoderTest, BlockIdsFollowTheFrameLayout) {
  DvEncoder* e = encode(576, 1);
  // Sequence 3: header at 36,000; audio block 4 at 36,000 + 480 + 5,120; frame 0 has arbitrary
  // bits 11.
  const uint8_t* seq3 = dvFrameBuffer + 36000;
  EXPECT_EQ(seq3[0], 0x1F);
  // The 480 bytes are the header, two subcode and three VAUX blocks. Each audio block then leads a
  // group of 16 blocks, 1280 bytes, so block 4 lies 5120 further on.
  const uint8_t* audio4 = seq3 + 480 + 5120;
  // 0x7B is the audio type 0x70 plus the arbitrary bits 11; the video blocks below use 0x90 in the
  // same way.
  EXPECT_EQ(audio4[0], 0x7B);
  EXPECT_EQ(audio4[1], 0x37);
  EXPECT_EQ(audio4[2], 4);
  for (int i = 3; i < 80; ++i) ASSERT_EQ(audio4[i], 0xFF);
  // Video segment 26 starts at block index 145: video blocks 130..134.
  for (int k = 0; k < 5; ++k) {
    const uint8_t* v = seq3 + 80 * (145 + k);
    EXPECT_EQ(v[0], 0x9B);
    EXPECT_EQ(v[1], 0x37);
    EXPECT_EQ(v[2], 130 + k);
  }
  // Every video block of every sequence carries its number 15n + k.
  for (int s = 0; s < 12; ++s)
    for (int n = 0; n < 9; ++n)
      for (int k = 0; k < 15; ++k) ASSERT_EQ(sequence(s)[480 + 1280 * n + 80 * (k + 1) + 2], 15 * n + k);
  destroyDvEncoder(e);
}

TEST_F(DvEncoderTest, ArbitraryBitsCycleOverTwelveFrames) {
  // The bits are (frame + 11) mod 12: frame 5 gives 16 mod 12 = 4, and frame 12 is back at 11.
  const std::pair<int, uint8_t> cases[] = {{0, 11}, {1, 0}, {12, 11}, {13, 0}, {5, 4}};
  for (auto [frame, arb] : cases) {
    // The metadata can be written without an encoder, and the clock pointer may be null.
    writeDvFrameMetadata(frame, 1, 0, nullptr);
    EXPECT_EQ(dvFrameBuffer[480], 0x70 + arb) << frame;
    EXPECT_EQ(dvFrameBuffer[560], 0x90 + arb) << frame;
  }
}

TEST_F(DvEncoderTest, SubcodeCarriesTrackCounterAndPacks) {
  DvEncoder* e = encode(480, 0);
  std::vector<uint8_t> planes = greyPlanes(480);
  // This start makes the counter carry out of its low byte at once: sequence 0 has 0x7F0 and
  // sequence 1 has 0x810, so both the high nibble and the low byte are tested.
  dvTrackCounter = 0x7F0;
  encodeDvFrame(e, planes.data(), 31, 0);
  // Frame 31 does not advance the encoder's clock, which still reads 0 seconds.
  struct tm t {};
  time_t zero = 0;
  // The expected time is taken from local time too, so the test holds in any time zone.
  localtime_r(&zero, &t);
  // Packs two decimal digits into one byte: 29 becomes 2 * 16 + 9 = 0x29.
  auto bcd = [](int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); };
  for (int s = 0; s < 10; ++s) {
    const int32_t counter = (0x7F0 + 32 * s) & 0xFFF;
    for (int b = 0; b < 2; ++b) {
      const uint8_t* block = sequence(s) + 80 + 80 * b;
      EXPECT_EQ(block[0], 0x3F);
      EXPECT_EQ(block[2], b);
      // The low nibble is the top four of the counter's twelve bits. Bit 7 marks the second half
      // of the frame, from sequence 6 on for both systems.
      EXPECT_EQ(block[3], ((counter >> 8) & 0xF) + (s >= 6 ? 0x80 : 0)) << s;
      // The second subcode block numbers itself 6 higher: in sequence 0 the two blocks carry 0xF0
      // and 0xF6.
      EXPECT_EQ(block[4], b == 0 ? (counter & 0xFF) : ((counter + 6) & 0xFF)) << s;
      EXPECT_EQ(block[5], 0xFF);
      // Time code in every sequence: frame 31 of a 30-frame second is frame 01.
      const uint8_t timeCode[5] = {0x13, 0x01, bcd(t.tm_sec), bcd(t.tm_min), bcd(t.tm_hour)};
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(block[6 + i], timeCode[i]) << s << " " << i;
        // Each pack is repeated 24 bytes later in the block: 6 and 30, 14 and 38, 22 and 46.
        EXPECT_EQ(block[30 + i], timeCode[i]) << s << " " << i;
      }
      // Recording date and time only in the second half (sequences 6 and up in both systems).
      EXPECT_EQ(block[14], s >= 6 ? 0x62 : 0xFF) << s;
      EXPECT_EQ(block[22], s >= 6 ? 0x63 : 0xFF) << s;
      EXPECT_EQ(block[38], s >= 6 ? 0x62 : 0xFF) << s;
      EXPECT_EQ(block[46], s >= 6 ? 0x63 : 0xFF) << s;
      for (int i = 54; i < 80; ++i) ASSERT_EQ(block[i], 0xFF);
    }
  }
  // Ten sequences advance the global counter by 32 each. It persists between frames, so the next
  // frame continues from 0x930.
  EXPECT_EQ(dvTrackCounter, (0x7F0 + 320) & 0xFFF);
  destroyDvEncoder(e);
}

TEST_F(DvEncoderTest, TrackCounterAdvances384PerPalFrame) {
  DvEncoder* e = encode(576, 0);
  std::vector<uint8_t> planes = greyPlanes(576);
  dvTrackCounter = 4000;
  encodeDvFrame(e, planes.data(), 0, 0);
  // Twelve sequences add 384; 4000 + 384 = 4384 wraps at twelve bits to 288.
  EXPECT_EQ(dvTrackCounter, (4000 + 384) % 4096);
  destroyDvEncoder(e);
}

TEST_F(DvEncoderTest, TimeCodeFramesCountWithinTheSecond) {
  const struct {
    int frame, isPal;
    uint8_t bcdFrame;
  } cases[] = {{50, 1, 0x00}, {51, 1, 0x01}, {74, 1, 0x24}, {31, 0, 0x01}, {29, 0, 0x29}};
  // The frame number is taken modulo 25 or 30 before it is packed: 74 in PAL is frame 24 of its
  // second, and 50 is frame 0.
  for (auto c : cases) {
    int64_t clock = 0;
    writeDvFrameMetadata(c.frame, c.isPal, 0, &clock);
    // Byte 7 of the first subcode block of sequence 6 follows the pack type 0x13 at byte 6 and
    // holds the frame digits.
    EXPECT_EQ(dvFrameBuffer[12000 * 6 + 80 + 7], c.bcdFrame) << c.frame;
  }
}

TEST_F(DvEncoderTest, VauxPacksDescribeSourceAndAspect) {
  for (int wide = 0; wide < 2; ++wide) {
    writeDvFrameMetadata(0, 1, wide, nullptr);
    const uint8_t control[5] = {0x61, 0x33, static_cast<uint8_t>(wide ? 0xCF : 0xC8), 0xFD, 0xFF};
    const uint8_t source[5] = {0x60, 0xFF, 0xFF, 0x20, 0xFF};
    for (int s = 0; s < 12; ++s) {
      // The VAUX blocks start after the header and the two subcode blocks, 3 * 80 = 240 bytes into
      // the sequence.
      const uint8_t* vaux = sequence(s) + 240;
      for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(vaux[80 * b], 0x5F);
        EXPECT_EQ(vaux[80 * b + 1], s * 16 + 7);
        EXPECT_EQ(vaux[80 * b + 2], b);
      }
      // Packs are five bytes long and start after the three ID bytes, so byte 48 is the tenth pack
      // of the block.
      const uint8_t* block2 = vaux + 160;
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(block2[48 + i], source[i]);
        EXPECT_EQ(block2[53 + i], control[i]);
      }
      // Only the pack types of date and time are compared, because their contents depend on a
      // clock.
      EXPECT_EQ(block2[58], 0x62);
      EXPECT_EQ(block2[63], 0x63);
      EXPECT_EQ(block2[68], 0xFF);
      // The first VAUX block has three forms: odd sequences repeat the packs of the last block,
      // sequence 0 carries fixed bytes, and the other even sequences are left filled with 0xFF.
      if (s % 2 == 1) {
        for (int i = 0; i < 5; ++i) {
          EXPECT_EQ(vaux[3 + i], source[i]);
          EXPECT_EQ(vaux[8 + i], control[i]);
        }
        EXPECT_EQ(vaux[13], 0x62);
        EXPECT_EQ(vaux[18], 0x63);
      } else if (s == 0) {
        const uint8_t fixed[15] = {0x70, 0xC5, 0x41, 0x20, 0xFF, 0x71, 0xFF, 0x7F, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0x38, 0x81};
        for (int i = 0; i < 15; ++i) EXPECT_EQ(vaux[3 + i], fixed[i]) << i;
      } else {
        for (int i = 3; i < 80; ++i) ASSERT_EQ(vaux[i], 0xFF) << s;
      }
    }
  }
  writeDvFrameMetadata(0, 0, 0, nullptr);
  EXPECT_EQ(dvFrameBuffer[240 + 160 + 48 + 3], 0x00);  // 525/60 source pack
}

TEST_F(DvEncoderTest, FlatGreyFrameCodesEveryBlockInSixteenBits) {
  for (int height : {576, 480}) {
    // The number persists between segments and frames. Starting at 0 makes the search climb all
    // the way to 15 for a picture that costs almost nothing.
    dvQuantizerNumber = 0;
    DvEncoder* e = encode(height, 1);
    EXPECT_EQ(dvQuantizerNumber, 15);
    // Every video block: quantiser 15, then per area DC 0, mode 0, the class (0 luma, 1 Cr,
    // 2 Cb) and the end of block, followed by zeros.
    for (int s = 0; s < e->sequenceCount; ++s)
      for (int n = 0; n < 9; ++n)
        for (int k = 0; k < 15; ++k) {
          // The + 1 skips the audio block that leads each group of 16, leaving its 15 video
          // blocks.
          const uint8_t* v = sequence(s) + 480 + 1280 * n + 80 * (k + 1);
          ASSERT_EQ(v[3], 0x0F);
          // After three ID bytes and the quantiser come four luma areas of 14 bytes and two chroma
          // areas of 10: 4 + 56 + 20 = 80.
          const int starts[6] = {4, 18, 32, 46, 60, 70};
          // The second byte holds the last DC bit, the mode bit, two class bits and the end code
          // 0110. Class 1 therefore reads 0001 0110, which is 0x16.
          const uint8_t second[6] = {0x06, 0x06, 0x06, 0x06, 0x16, 0x26};
          for (int b = 0; b < 6; ++b) {
            ASSERT_EQ(v[starts[b]], 0x00);
            ASSERT_EQ(v[starts[b] + 1], second[b]) << height << " block " << b;
            const int end = b == 5 ? 80 : starts[b + 1];
            for (int i = starts[b] + 2; i < end; ++i) ASSERT_EQ(v[i], 0x00);
          }
        }
    destroyDvEncoder(e);
  }
}

TEST_F(DvEncoderTest, DestroyWaitsForTheHelperThread) {
  DvEncoder* e = createDvEncoder(720, 576);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(dvHelperState.load(), 100);
  destroyDvEncoder(e);
  // The state is read straight after the call with no wait, so destroying must not return before
  // the helper has reported its end.
  EXPECT_EQ(dvHelperState.load(), 300);
  // Destroying a null encoder is allowed and does nothing that this test would notice.
  destroyDvEncoder(nullptr);
  // A second encoder gets a helper of its own.
  e = createDvEncoder(720, 480);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(dvHelperState.load(), 100);
  destroyDvEncoder(e);
  EXPECT_EQ(dvHelperState.load(), 300);
}

TEST(DvEncoderSizes, OnlyTheTwoDvFrameSizesGetAnEncoder) {
  const struct {
    // Some sizes have one valid dimension, such as 720 x 500 and 1440 x 576, so width and height
    // must be checked as a pair.
    int w, h;
  } refused[] = {{640, 480}, {720, 500}, {720, 0}, {0, 576}, {1440, 576}};
  for (auto s : refused) EXPECT_EQ(createDvEncoder(s.w, s.h), nullptr) << s.w << "x" << s.h;
  EXPECT_EQ(initDvEncoder(720, 576, nullptr), -1);
  // A null encoder counts as nothing to do and returns 0, unlike the initialisation above, which
  // returns -1.
  EXPECT_EQ(encodeDvFrame(nullptr, nullptr, 0, 0), 0);
}

TEST(DvSlotWriter, SegmentsSkipAudioBlocksAndChangeSequenceAfter27) {
  // This is the state before any slot is handed out; the first call has to return segment 0 of
  // sequence 0.
  DvSlotWriter w{dvFrameBuffer, -1, 0};
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < 27; ++j) {
      const uint8_t* slot = nextDvSegmentSlot(&w);
      // Block 7 follows six leading blocks and one audio block. Three segments of five blocks fill
      // a group, so segment 3 starts at 23, past the next audio block, and segment 26 at 145.
      const int block = 7 + 16 * (j / 3) + 5 * (j % 3);
      ASSERT_EQ(slot - dvFrameBuffer, 12000 * s + 80 * block) << s << " " << j;
    }
}

}  // namespace
