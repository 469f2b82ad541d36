// Sky data file lookup.
#include "globe/sky/sky_resources.h"

#include <osgDB/Registry>

#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "globe/earth.h"
#include "globe/geo/mipmap_chain.h"
#include "globe/sky/sky_layers.h"
#include "globe/sky/sky_sphere.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace sky {

namespace {
std::string withSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

std::string sceneFile(const std::string& relative) {
  std::string base = sceneDataPath.empty() ? platform::joinPath(platform::executableFolder(), "gfx/")
                                           : withSlashes(sceneDataPath);
  if (!base.empty() && base.back() != '/') base += '/';
  return base + withSlashes(relative);
}

std::string installationFile(const std::string& relative) {
  std::string rel = withSlashes(relative);
  if (!rel.empty() && rel[0] == '/') return rel;
  std::string base;
  if (!sceneDataPath.empty()) {
    std::string data = withSlashes(sceneDataPath);
    while (!data.empty() && data.back() == '/') data.pop_back();
    base = platform::folderOf(data);
  } else {
    base = platform::executableFolder();
  }
  return platform::joinPath(base, rel);
}

std::string readShaderFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void reportMissingOnce(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> lock(mutex);
  if (!said.insert(text).second) return;
  std::cerr << text << std::endl;
}

// ---- sky pictures decoded ahead -------------------------------------------------------------

namespace {

// One picture file decoded ahead: its name as given, the same name made absolute and free of
// "." and "..", and the picture once the thread has read it.
struct DecodedPicture {
  std::string file, key;
  bool done = false, taken = false;
  osg::ref_ptr<osg::Image> image;
  // The picture with its mipmaps, made on the thread too, and the picture it was made from
  // once that has been handed out (only compared, never followed).
  osg::ref_ptr<osg::Image> chain;
  const osg::Image* handedOut = nullptr;
};

std::string keyOf(const std::string& file) {
  std::error_code error;
  const std::filesystem::path key = std::filesystem::weakly_canonical(withSlashes(file), error);
  return error ? withSlashes(file) : key.generic_string();
}

std::mutex decodeMutex;
std::condition_variable decodeDone;
std::vector<DecodedPicture> decoded;  // guarded by decodeMutex
// Whether any picture still waits to be handed out: the image reader looks at nothing else
// once every picture has been taken.
std::atomic<bool> picturesWaiting{false};
std::thread decodeThread;  // started and joined on the GUI thread only
// The Milky Way's sphere the thread makes, and whether the thread is still to make it.
osg::ref_ptr<osg::ShapeDrawable> preparedSphere;  // guarded by decodeMutex
bool spherePending = false;                        // guarded by decodeMutex

void decodeAll() {
  size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(decodeMutex);
    count = decoded.size();
  }
  for (size_t i = 0; i < count; ++i) {
    std::string file;
    {
      std::lock_guard<std::mutex> lock(decodeMutex);
      file = decoded[i].file;
    }
    // Straight to the readers: the callback below would wait for this very picture.
    osgDB::ReaderWriter::ReadResult result =
        osgDB::Registry::instance()->readImageImplementation(file, nullptr);
    osg::ref_ptr<osg::Image> image = result.validImage() ? result.getImage() : nullptr;
    osg::ref_ptr<osg::Image> chain = image.valid() ? geo::withMipmapChain(*image) : nullptr;
    {
      std::lock_guard<std::mutex> lock(decodeMutex);
      decoded[i].image = image;
      decoded[i].chain = chain;
      decoded[i].done = true;
    }
    decodeDone.notify_all();
  }
  // The moon maps are made once per process behind a once-flag: a caller on another thread
  // waits for them rather than making them again.
  osgEphemeris::builtInMoonBaseMap();
  osg::ref_ptr<osg::ShapeDrawable> sphere = makeMilkyWaySphere();
  {
    std::lock_guard<std::mutex> lock(decodeMutex);
    if (spherePending) preparedSphere = sphere;
    spherePending = false;
  }
  decodeDone.notify_all();
}

// Hands out a picture decoded ahead; null when `file` is none of them (or was handed out).
osg::ref_ptr<osg::Image> takeDecoded(const std::string& file) {
  if (!picturesWaiting.load()) return nullptr;
  const std::string key = keyOf(file);
  std::unique_lock<std::mutex> lock(decodeMutex);
  for (size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i].taken || decoded[i].key != key) continue;
    // The entries stay where they are (the thread fills them by index); a taken one is empty.
    decodeDone.wait(lock, [i] { return decoded[i].done; });
    osg::ref_ptr<osg::Image> image = decoded[i].image;
    decoded[i].image = nullptr;
    decoded[i].handedOut = image.get();
    decoded[i].taken = true;
    bool anyLeft = false;
    for (const DecodedPicture& d : decoded) anyLeft = anyLeft || !d.taken;
    picturesWaiting = anyLeft;
    return image;
  }
  return nullptr;
}

// The scene graph's image reader: a picture decoded ahead is taken from the thread; every other
// read goes on as without this callback. A file the thread could not read is read again here,
// so that the reader reports its failure as it always does.
class DecodedPictureReader : public osgDB::ReadFileCallback {
 public:
  osgDB::ReaderWriter::ReadResult readImage(const std::string& file,
                                            const osgDB::Options* options) override {
    if (osg::ref_ptr<osg::Image> image = takeDecoded(file)) return image.get();
    return osgDB::Registry::instance()->readImageImplementation(file, options);
  }
};

}  // namespace

void startDecodingSkyPictures(const std::vector<std::string>& files) {
  osgDB::Registry* registry = osgDB::Registry::instance();
  if (decodeThread.joinable()) return;
  if (registry->getReadFileCallback() && !dynamic_cast<DecodedPictureReader*>(registry->getReadFileCallback()))
    return;
  {
    std::lock_guard<std::mutex> lock(decodeMutex);
    decoded.clear();
    for (const std::string& file : files) {
      DecodedPicture d;
      d.file = file;
      d.key = keyOf(file);
      decoded.push_back(d);
    }
    picturesWaiting = !decoded.empty();
    preparedSphere = nullptr;
    spherePending = true;
  }
  // Installed once, before any pager thread reads through the registry, and left in place:
  // with nothing waiting it passes every read straight on.
  if (!registry->getReadFileCallback()) registry->setReadFileCallback(new DecodedPictureReader);
  // A program that ends while the thread still runs (a fatal start-up error) waits for it
  // first: a thread left running at exit ends the process with an abort. Registered after the
  // registry exists, the wait runs before the registry is torn down.
  static bool joinAtExit = false;
  if (!joinAtExit) {
    joinAtExit = true;
    std::atexit(finishDecodingSkyPictures);
  }
  decodeThread = std::thread(decodeAll);
}

void finishDecodingSkyPictures() {
  if (decodeThread.joinable()) decodeThread.join();
}

void dropDecodedSkyPictures() {
  finishDecodingSkyPictures();
  std::lock_guard<std::mutex> lock(decodeMutex);
  decoded.clear();
  picturesWaiting = false;
  preparedSphere = nullptr;
}

osg::ref_ptr<osg::Image> takeDecodedMipmapChain(const osg::Image* picture) {
  if (!picture) return nullptr;
  std::lock_guard<std::mutex> lock(decodeMutex);
  for (DecodedPicture& d : decoded) {
    if (d.handedOut != picture || !d.chain.valid()) continue;
    osg::ref_ptr<osg::Image> chain = d.chain;
    d.chain = nullptr;
    d.handedOut = nullptr;
    return chain;
  }
  return nullptr;
}

osg::ref_ptr<osg::ShapeDrawable> takePreparedMilkyWaySphere() {
  std::unique_lock<std::mutex> lock(decodeMutex);
  decodeDone.wait(lock, [] { return !spherePending; });
  osg::ref_ptr<osg::ShapeDrawable> sphere = preparedSphere;
  preparedSphere = nullptr;
  return sphere;
}

int decodedSkyPicturesWaiting() {
  std::lock_guard<std::mutex> lock(decodeMutex);
  int count = 0;
  for (const DecodedPicture& d : decoded) count += d.done && !d.taken && d.image.valid() ? 1 : 0;
  return count;
}

}  // namespace sky
