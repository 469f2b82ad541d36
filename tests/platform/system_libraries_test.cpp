// Libraries loaded by SONAME on first use: the loader, its once-only guard under concurrent
// first calls, and the GDAL, FFmpeg and libcurl tables with the installed and with wrong names.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/curl_library.h"
#include "platform/ffmpeg_library.h"
#include "platform/gdal_library.h"
#include "platform/module.h"

using namespace platform;

namespace {

using Cosine = double (*)(double);

TEST(SystemLibraries, EntryPointsAreFoundOrTheLoadFailsLeavingTheTableAsItWas) {
  Cosine cosine = nullptr, sine = nullptr;
  std::string error;
  ASSERT_TRUE(loadSystemLibraries({"libm.so.6"},
                                  {{"cos", 0, reinterpret_cast<void**>(&cosine)},
                                   {"sin", 0, reinterpret_cast<void**>(&sine)}},
                                  &error))
      << error;
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
  EXPECT_DOUBLE_EQ(sine(0.5), std::sin(0.5));

  struct Case {
    std::vector<std::string> sonames;
    int library;
    const char* symbol;
    const char* reason;  // part of the error text
  };
  const Case cases[] = {
      {{"libtlv_no_such_library.so.7"}, 0, "cos", "libtlv_no_such_library.so.7"},
      {{""}, 0, "cos", "no library name"},
      {{"libm.so.6"}, 0, "tlv_no_such_function", "tlv_no_such_function is missing from libm.so.6"},
      {{"libm.so.6"}, 1, "cos", "cos is missing"},  // an index past the list of libraries
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Cosine first = cosine, second = sine;
    error.clear();
    // The good entry comes first: a later failure must not have stored it.
    EXPECT_FALSE(loadSystemLibraries(c.sonames,
                                     {{"sin", 0, reinterpret_cast<void**>(&first)},
                                      {c.symbol, c.library, reinterpret_cast<void**>(&second)}},
                                     &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(first, cosine);
    EXPECT_EQ(second, sine);
  }
}

TEST(SystemLibraries, ConcurrentFirstUsesLoadOnceAndShareTheResult) {
  for (const bool succeeds : {true, false}) {
    OnDemandLoad loading;
    std::atomic<int> loads{0}, usable{0};
    auto load = [&] {
      ++loads;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the others arrive meanwhile
      return succeeds;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
      threads.emplace_back([&] { usable += loading.ensure(load) ? 1 : 0; });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(loads.load(), 1);
    EXPECT_EQ(usable.load(), succeeds ? 8 : 0);
    // A failure is remembered too: no second attempt until the guard forgets it.
    EXPECT_EQ(loading.ensure(load), succeeds);
    EXPECT_EQ(loads.load(), 1);
    loading.forget();
    EXPECT_EQ(loading.ensure(load), succeeds);
    EXPECT_EQ(loads.load(), 2);
  }
}

TEST(SystemLibraries, InstalledLibrariesLoadAndWrongNamesGiveNoTable) {
  const GdalLibrary* gdal = gdalLibrary();
  ASSERT_NE(gdal, nullptr);
  EXPECT_GT(gdal->GDALGetCacheMax64(), 0);
  const FfmpegLibrary* av = ffmpegLibrary();
  ASSERT_NE(av, nullptr);
  int num = 0, den = 0;
  av->av_reduce(&num, &den, 1000, 25000, 1 << 30);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(den, 25);
  EXPECT_NE(av->avcodec_find_encoder(AV_CODEC_ID_MJPEG), nullptr);
  const CurlLibrary* curl = curlLibrary();
  ASSERT_NE(curl, nullptr);
  CURL* easy = curl->curl_easy_init();
  EXPECT_NE(easy, nullptr);
  curl->curl_easy_cleanup(easy);

  // A library that is not installed, and one that loads but lacks the functions.
  for (const std::string wrong : {"libtlv_no_such_library.so.3", "libz.so.1"}) {
    SCOPED_TRACE(wrong);
    setGdalLibraryNameForTests(wrong);
    setFfmpegLibraryNamesForTests({wrong, wrong, wrong, wrong});
    setCurlLibraryNameForTests(wrong);
    EXPECT_EQ(gdalLibrary(), nullptr);
    EXPECT_EQ(ffmpegLibrary(), nullptr);
    EXPECT_EQ(curlLibrary(), nullptr);
  }
  setGdalLibraryNameForTests("");
  setFfmpegLibraryNamesForTests({});
  setCurlLibraryNameForTests("");
  EXPECT_EQ(gdalLibrary(), gdal);
  EXPECT_EQ(ffmpegLibrary(), av);
  EXPECT_EQ(curlLibrary(), curl);
  EXPECT_GT(gdalLibrary()->GDALGetCacheMax64(), 0);
}

}  // namespace
