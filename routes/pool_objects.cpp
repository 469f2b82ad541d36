// Loading catalogue objects by reference. Pack and object names come from project files, so
// they are checked to be plain folder names before they become part of a path.
#include "routes/pool_objects.h"

#include <unistd.h>

#include <fstream>

#include "globe/earth.h"
#include "model/model_hooks.h"
#include "model/project_reset.h"
#include "platform/text.h"
#include "scene/object3d.h"
#include "scene/object_factories.h"

std::vector<std::u16string> regionPackNames;

namespace {

constexpr int32_t kObjectLoadFailedText = 30;

std::u16string nameOf(const char16_t (&field)[32]) {
  std::u16string name;
  for (char16_t c : field) {
    if (c == 0) break;
    name += c;
  }
  return name;
}

// A name that stays inside its parent folder: not empty, no separator, not "." or "..", no
// control character.
bool isPlainFolderName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c < 0x20) return false;
  return true;
}

}  // namespace

TLV::Object3D* loadPoolObject(const PoolObjectRef& ref, int32_t mode) {
  const std::u16string pack = nameOf(ref.packName);
  const std::u16string object = nameOf(ref.objectName);
  if (pack.empty() && object.empty()) return nullptr;
  if (!isPlainFolderName(pack) || !isPlainFolderName(object)) {
    modelHooks.showMessageBox(kObjectLoadFailedText, 10);
    return nullptr;
  }
  const std::u16string folder = databaseDir + u"3vozer/objects/" + pack + u"/" + object + u"/";
  bool tint = false;
  uint8_t c[3] = {0, 0, 0};
  if (ref.flags & 0x3u) {
    std::ifstream in(platform::utf16ToUtf8(folder + u"style0/color.bin"), std::ios::binary);
    char bytes[256] = {};
    // A tint file too short to name a colour leaves the object untinted.
    if (in && in.read(bytes, sizeof bytes).gcount() >= 3) {
      tint = true;
      c[0] = static_cast<uint8_t>(bytes[0]);
      c[1] = static_cast<uint8_t>(bytes[1]);
      c[2] = static_cast<uint8_t>(bytes[2]);
    }
  }
  const std::u16string style = u"style" + platform::utf8ToUtf16(std::to_string(
                                              static_cast<uint16_t>(ref.reserved6) + 1));
  std::u16string styleFolder = folder + style + u"/";
  if (ref.flags & 0x80000u) {
    // Numbered style folders sit beside the object folder, named after it without its last
    // three characters.
    std::u16string base = databaseDir + u"3vozer/objects/" + pack + u"/" + object;
    base.resize(base.size() >= 3 ? base.size() - 3 : 0);
    styleFolder = base + style + u"/";
  }
  // The model's textures resolve against the working folder.
  if (chdir(platform::utf16ToUtf8(styleFolder).c_str()) != 0) {
    // A missing style folder only costs the textures; the model may still load.
  }
  TLV::currentModelPath = folder + object + u".clw";
  TLV::Earth* scene = mode == 1 ? nullptr : globeScene;
  TLV::Object3D* model = nullptr;
  if (tint) {
    const uint8_t* t = reinterpret_cast<const uint8_t*>(&ref.color);  // blue, green, red, alpha
    model = TLV::createRecolouredObject3D(scene, false, int16_t(255 - c[0]), int16_t(255 - c[1]),
                                          int16_t(255 - c[2]), int16_t(255 - t[2]),
                                          int16_t(255 - t[1]), int16_t(255 - t[0]));
  } else {
    model = TLV::createObject3D(scene);
  }
  if (!model) {
    modelHooks.showMessageBox(kObjectLoadFailedText, 10);
    return nullptr;
  }
  model->setCullFace((ref.flags & 0x4u) == 0);
  return model;
}

bool isRegionPackName(const char16_t* name) {
  if (!name) return false;
  const std::u16string n(name);
  for (const std::u16string& region : regionPackNames)
    if (n == region) return true;
  return false;
}
