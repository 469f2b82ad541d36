// The ocean's wave transform made ahead on a thread: what the ocean takes equals what it would
// have made itself, other parameters leave the generator as if nothing had been drawn, and a
// program that ends while the thread still works ends normally.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "globe/ocean_fft.h"
#include "globe/ocean_waves.h"

namespace {

TLV::OceanWaveParameters smallGrid() {
  TLV::OceanWaveParameters p;
  p.fftSize = 32;
  p.passCount = 5;
  return p;
}

// The spectra, the generator's state after them and the first layer at a wave time, made on
// this thread from the generator's start.
struct Made {
  std::vector<float> s12, s34, layer0;
  uint32_t seedAfter = 0;
};

Made madeHere(const TLV::OceanWaveParameters& p, float t) {
  Made m;
  TLV::oceanRandomSeed = 1234;
  TLV::fillSpectra(p, m.s12, m.s34);
  m.seedAfter = TLV::oceanRandomSeed;
  TLV::OceanWaveTransform transform(p, m.s12, m.s34);
  transform.compute(t);
  m.layer0.assign(transform.layer(0), transform.layer(0) + p.fftSize * p.fftSize * 4);
  return m;
}

TEST(OceanPreparedTransform, TakenForTheSameParametersItEqualsOneMadeHere) {
  const TLV::OceanWaveParameters p = smallGrid();
  const Made expected = madeHere(p, 1.3f);

  TLV::oceanRandomSeed = 1234;
  TLV::startPreparingWaveTransform(p);
  std::vector<float> s12, s34;
  std::unique_ptr<TLV::OceanWaveTransform> transform;
  ASSERT_TRUE(TLV::takePreparedWaveTransform(p, s12, s34, transform));
  ASSERT_TRUE(transform);
  EXPECT_EQ(s12, expected.s12);
  EXPECT_EQ(s34, expected.s34);
  EXPECT_EQ(TLV::oceanRandomSeed, expected.seedAfter) << "the generator moved on as for one ocean";
  transform->compute(1.3f);
  EXPECT_EQ(std::vector<float>(transform->layer(0), transform->layer(0) + p.fftSize * p.fftSize * 4),
            expected.layer0);
  // Handed out once: the next ocean makes its own.
  EXPECT_FALSE(TLV::takePreparedWaveTransform(p, s12, s34, transform));
}

TEST(OceanPreparedTransform, OtherParametersDropItAndPutTheGeneratorBack) {
  TLV::OceanWaveParameters prepared = smallGrid();
  TLV::OceanWaveParameters wanted = smallGrid();
  wanted.windSpeed = 9.0f;
  const Made expected = madeHere(wanted, 0.5f);

  TLV::oceanRandomSeed = 1234;
  TLV::startPreparingWaveTransform(prepared);
  std::vector<float> s12, s34;
  std::unique_ptr<TLV::OceanWaveTransform> transform;
  EXPECT_FALSE(TLV::takePreparedWaveTransform(wanted, s12, s34, transform));
  EXPECT_FALSE(transform);
  EXPECT_EQ(TLV::oceanRandomSeed, 1234u);
  // What the ocean then makes itself is what it makes without the thread.
  TLV::fillSpectra(wanted, s12, s34);
  EXPECT_EQ(s12, expected.s12);
  EXPECT_EQ(s34, expected.s34);
}

TEST(OceanPreparedTransform, AProgramEndingWhileTheThreadWorksEndsNormally) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    TLV::OceanWaveParameters p;  // the thread is still measuring its plan at exit
    p.fftSize = 64;
    p.passCount = 6;
    TLV::startPreparingWaveTransform(p);
    std::exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
