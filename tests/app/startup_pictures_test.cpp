// The sky pictures decoded on a thread of their own during the start-up: a read through the
// scene graph's image reader gets the very pixels a plain read gets, once, whether it comes
// before or after the thread is done; other reads pass unchanged; the moon maps made by the
// thread are the ones every later caller sees. Built once more under ThreadSanitizer.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "globe/sky/sky_layers.h"
#include "globe/sky/sky_resources.h"
#include "globe/sky/sky_sphere.h"

namespace {

std::string folder() {
  static const std::string f = [] {
    std::string d = ::testing::TempDir() + "tlv_startup_pictures";
    std::string command = "mkdir -p '" + d + "/sub'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return d;
  }();
  return f;
}

// A small picture with a different colour in every pixel, written as `name` in the folder.
std::string writePicture(const std::string& name, int w, int h, int seed) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(w, h, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = image->data(x, y);
      p[0] = static_cast<unsigned char>(x * 7 + seed);
      p[1] = static_cast<unsigned char>(y * 13 + seed);
      p[2] = static_cast<unsigned char>((x ^ y) + seed);
    }
  const std::string path = folder() + "/" + name;
  EXPECT_TRUE(osgDB::writeImageFile(*image, path)) << path;
  return path;
}

// The picture as the reader gives it without anything decoded ahead.
osg::ref_ptr<osg::Image> plainRead(const std::string& path) {
  osgDB::ReaderWriter::ReadResult r = osgDB::Registry::instance()->readImageImplementation(path, nullptr);
  return r.validImage() ? r.getImage() : nullptr;
}

bool samePixels(const osg::Image* a, const osg::Image* b) {
  if (!a || !b) return false;
  return a->s() == b->s() && a->t() == b->t() && a->getPixelFormat() == b->getPixelFormat() &&
         a->getTotalSizeInBytes() == b->getTotalSizeInBytes() &&
         std::memcmp(a->data(), b->data(), a->getTotalSizeInBytes()) == 0;
}

TEST(StartupPictures, ReadsTakeTheDecodedPictureOnceWhetherEarlyOrLate) {
  const std::string jpeg = writePicture("sky.jpg", 320, 160, 3);
  const std::string png = writePicture("other.png", 40, 30, 9);
  osg::ref_ptr<osg::Image> expectedJpeg = plainRead(jpeg), expectedPng = plainRead(png);
  ASSERT_TRUE(expectedJpeg.valid());
  ASSERT_TRUE(expectedPng.valid());

  // Early: the read comes at once, while the thread may still be decoding, and waits for it.
  // The name is spelt another way than the one given to the thread.
  sky::startDecodingSkyPictures({jpeg});
  osg::ref_ptr<osg::Image> early = osgDB::readRefImageFile(folder() + "/sub/../sky.jpg");
  EXPECT_TRUE(samePixels(early.get(), expectedJpeg.get()));
  sky::finishDecodingSkyPictures();
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 0);
  // Handed out once: the next read decodes the file again, into a picture of its own.
  osg::ref_ptr<osg::Image> again = osgDB::readRefImageFile(jpeg);
  EXPECT_TRUE(samePixels(again.get(), expectedJpeg.get()));
  EXPECT_NE(again.get(), early.get());

  // Late: the thread is done before the read; a file it was not given passes through.
  sky::startDecodingSkyPictures({jpeg});
  sky::finishDecodingSkyPictures();
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 1);
  EXPECT_TRUE(samePixels(osgDB::readRefImageFile(png).get(), expectedPng.get()));
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 1);
  EXPECT_TRUE(samePixels(osgDB::readRefImageFile(jpeg).get(), expectedJpeg.get()));
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 0);

  // Dropped unread: nothing waits any more, and a read decodes the file itself.
  sky::startDecodingSkyPictures({jpeg});
  sky::dropDecodedSkyPictures();
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 0);
  EXPECT_TRUE(samePixels(osgDB::readRefImageFile(jpeg).get(), expectedJpeg.get()));
}

TEST(StartupPictures, AMissingFileFailsAsWithoutTheThread) {
  const std::string missing = folder() + "/missing.jpg";
  sky::startDecodingSkyPictures({missing});
  EXPECT_FALSE(osgDB::readRefImageFile(missing).valid());
  sky::finishDecodingSkyPictures();
  EXPECT_FALSE(osgDB::readRefImageFile(missing).valid());
}

// Readers on several threads at once (as the tile pager's are) while the thread decodes: each
// gets correct pixels and the thread's picture is taken (by one of them; the others decode
// their own). The moon maps asked for meanwhile are made once.
TEST(StartupPictures, ConcurrentReadersAndMoonMaps) {
  const std::string jpeg = writePicture("busy.jpg", 256, 256, 21);
  const std::string png = writePicture("tile.png", 64, 64, 5);
  osg::ref_ptr<osg::Image> expectedJpeg = plainRead(jpeg), expectedPng = plainRead(png);
  ASSERT_TRUE(expectedJpeg.valid() && expectedPng.valid());
  sky::startDecodingSkyPictures({jpeg});
  std::vector<osg::ref_ptr<osg::Image>> got(6);
  const osg::Image* moonSeen[2] = {};
  std::vector<std::thread> readers;
  for (int i = 0; i < 6; ++i)
    readers.emplace_back([&, i] { got[size_t(i)] = osgDB::readRefImageFile(i % 2 ? png : jpeg); });
  std::thread moonReader([&] { moonSeen[0] = osgEphemeris::builtInMoonBaseMap(); });
  for (std::thread& t : readers) t.join();
  moonReader.join();
  sky::finishDecodingSkyPictures();
  moonSeen[1] = osgEphemeris::builtInMoonBaseMap();
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(samePixels(got[size_t(i)].get(), i % 2 ? expectedPng.get() : expectedJpeg.get())) << i;
  EXPECT_EQ(sky::decodedSkyPicturesWaiting(), 0);
  ASSERT_NE(moonSeen[1], nullptr);
  EXPECT_EQ(moonSeen[0], moonSeen[1]);
  EXPECT_EQ(moonSeen[1]->s(), 1024);
}

// The Milky Way's sphere made on the thread is the one the view would make itself, handed out
// once, and not at all after a drop or without a start.
TEST(StartupPictures, TheMilkyWaySphereMadeAheadIsTheOneMadeInPlace) {
  auto vertices = [](const osg::ShapeDrawable* d) {
    const osg::Vec3Array* v = d ? dynamic_cast<const osg::Vec3Array*>(d->getVertexArray()) : nullptr;
    return v ? std::vector<osg::Vec3>(v->begin(), v->end()) : std::vector<osg::Vec3>();
  };
  auto texCoords = [](const osg::ShapeDrawable* d) {
    const osg::Vec2Array* t = d ? dynamic_cast<const osg::Vec2Array*>(d->getTexCoordArray(0)) : nullptr;
    return t ? std::vector<osg::Vec2>(t->begin(), t->end()) : std::vector<osg::Vec2>();
  };
  const osg::ref_ptr<osg::ShapeDrawable> inPlace = sky::makeMilkyWaySphere();
  ASSERT_GT(vertices(inPlace.get()).size(), 1000u);
  const std::string jpeg = writePicture("sphere.jpg", 64, 32, 1);

  sky::startDecodingSkyPictures({jpeg});
  // Asked for at once: waits for the thread.
  const osg::ref_ptr<osg::ShapeDrawable> ahead = sky::takePreparedMilkyWaySphere();
  ASSERT_TRUE(ahead.valid());
  EXPECT_EQ(vertices(ahead.get()), vertices(inPlace.get()));
  EXPECT_EQ(texCoords(ahead.get()), texCoords(inPlace.get()));
  ASSERT_EQ(ahead->getNumPrimitiveSets(), inPlace->getNumPrimitiveSets());
  EXPECT_FALSE(sky::takePreparedMilkyWaySphere().valid());
  osgDB::readRefImageFile(jpeg);

  sky::startDecodingSkyPictures({jpeg});
  sky::dropDecodedSkyPictures();
  EXPECT_FALSE(sky::takePreparedMilkyWaySphere().valid());
}

}  // namespace
