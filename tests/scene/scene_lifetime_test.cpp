// Lifetime and bad input of scene objects, built with AddressSanitizer and leak checking: many
// objects created, placed, registered and released free every node they made; damaged, absurd
// or missing files give the documented fallbacks instead of a crash or a huge allocation.
#include <gtest/gtest.h>

#include <osg/observer_ptr>
#include <osgDB/WriteFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include "app/wiring/layer_wiring.h"
#include "globe/earth.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "tools/packgen/clw_writer.h"

using namespace TLV;
namespace fs = std::filesystem;

namespace {

struct SceneLifetime : ::testing::Test {
  static void SetUpTestSuite() {
    registerSceneHooks();
    earth = new Earth(geo::MapNodeOptions{});
    globeScene = earth;
    folder = fs::temp_directory_path() / ("tlv_scene_lifetime_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  static void TearDownTestSuite() {
    delete earth;
    earth = nullptr;
    globeScene = nullptr;
    fs::remove_all(folder);
  }
  static Earth* earth;
  static fs::path folder;
};
Earth* SceneLifetime::earth = nullptr;
fs::path SceneLifetime::folder;

std::string smokingModel(const fs::path& folder) {
  packtools::ClwWriteModel m;
  m.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  packtools::ClwWritePolygon p;
  p.vertex[0] = 0;
  p.vertex[1] = 1;
  p.vertex[2] = 2;
  m.polygons.push_back(p);
  ClwParticleSet set{};
  set.preset = 2;
  set.scale = 1;
  m.particleSets.push_back(set);
  std::string path = (folder / "smoke.clw").string();
  packtools::writeClwModel(path, m);
  return path;
}

}  // namespace

TEST_F(SceneLifetime, TenThousandObjectsCreatedAndReleasedFreeTheirNodes) {
  std::string model = smokingModel(folder);
  osg::ref_ptr<osg::Image> img = new osg::Image;
  img->allocateImage(8, 8, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  std::string picture = (folder / "p.png").string();
  ASSERT_TRUE(osgDB::writeImageFile(*img, picture));
  Itinerary::Style tube;
  tube.curveSegments = 4;
  osg::ref_ptr<Itinerary::StyleImplementation> style = getStyleImplementation(tube, 5);
  std::vector<osg::observer_ptr<osg::Node>> watched;
  for (int i = 0; i < 10000; ++i) {
    Object* o = nullptr;
    switch (i % 4) {
      case 0: {
        Text* t = createText(i % 8 ? earth : nullptr);
        t->setText(u"Lisboa");
        o = t;
        break;
      }
      case 1:
        o = createImage(i % 8 == 1 ? nullptr : earth, platform::utf8ToUtf16(picture));
        break;
      case 2:
        currentModelPath = platform::utf8ToUtf16(model);
        o = createObject3D(earth);
        break;
      default: {
        Itinerary* r = createItinerary();
        r->addControlPoint(1, 2, 1);
        r->addControlPoint(2, 3, 6);
        for (int k = 0; k < 5; ++k) r->addCurvePoint(1, 2 + k, 0, k, 1, 1, 1, 1, style.get());
        o = r;
      }
    }
    ASSERT_NE(o, nullptr) << i;
    o->setLatitude(10);
    o->setLongitude(20);
    earth->addObject(o);
    o->update();
    if (i % 1000 < 4) {
      watched.push_back(o->root.get());
      if (o->secondaryNode.valid()) watched.push_back(o->secondaryNode.get());
    }
    if (i % 3 == 0) {
      ASSERT_TRUE(earth->removeObject(o));
      delete o;
    }
  }
  // The rest goes with the globe's registry, as at shut-down.
  std::vector<Object*> left = earth->ownedObjects;
  for (Object* o : left) {
    earth->removeObject(o);
    delete o;
  }
  for (auto& w : watched) EXPECT_FALSE(w.valid()) << "a node outlived its object";
  EXPECT_TRUE(releaseStyleImplementation(style.get()));
  EXPECT_TRUE(imageCache.empty());
}

TEST_F(SceneLifetime, OversizedPictureIsRefusedBeforeItIsDecoded) {
  // A PNG header announcing 20,000 x 20,000 pixels (1.6 GB decoded), with nothing after it.
  const unsigned char header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  std::string path = (folder / "huge.png").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  Image* picture = createImage(earth, platform::utf8ToUtf16(path));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPixelWidth(), 1);
  EXPECT_EQ(picture->getPixelHeight(), 1);
  EXPECT_TRUE(imageCache.empty()) << "a refused picture is not cached";
  delete picture;
}

// A picture named by a project may be a FIFO without a writer, a device or a folder: each is
// the placeholder at once; a FIFO once blocked the program in the open for good.
TEST_F(SceneLifetime, PicturesThatAreNoRegularFilesAreThePlaceholderWithoutWaiting) {
  const std::string fifo = (folder / "waiting.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string directory = (folder / "folder.jpg").string();
  fs::create_directories(directory);
  for (const std::string& path : {fifo, std::string("/dev/zero"), directory}) {
    SCOPED_TRACE(path);
    auto made = std::async(std::launch::async, [&] {
      Image* picture = createImage(earth, platform::utf8ToUtf16(path));
      const int width = picture ? picture->getPixelWidth() : -1;
      const int height = picture ? picture->getPixelHeight() : -1;
      delete picture;
      return std::make_pair(width, height);
    });
    const bool answered = made.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A blocked open ends when a writer comes: open the FIFO for writing until the reading is
    // over, so that a failing test still finishes.
    while (made.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    ASSERT_TRUE(answered) << "reading the picture blocked";
    EXPECT_EQ(made.get(), std::make_pair(1, 1));
  }
  EXPECT_TRUE(imageCache.empty());
}

TEST_F(SceneLifetime, DamagedModelsAndPicturesFallBack) {
  std::string model = smokingModel(folder);
  std::ifstream in(model, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cut the file at every length and flip bytes: never a crash, a model or nothing.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    std::string damaged = (folder / "damaged.clw").string();
    std::vector<char> copy(bytes.begin(), bytes.begin() + cut);
    if (cut > 20) copy[cut / 2] = char(copy[cut / 2] ^ 0x5A);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(copy.data(), std::streamsize(copy.size()));
    currentModelPath = platform::utf8ToUtf16(damaged);
    delete createObject3D(earth);
  }
  // A picture file holding text.
  std::string fake = (folder / "fake.jpg").string();
  std::ofstream(fake) << "not a picture";
  Image* picture = createImage(earth, platform::utf8ToUtf16(fake));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPixelWidth(), 1);
  delete picture;
}
