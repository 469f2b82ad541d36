// Preview objects of the selection dialog: colour file and colour table, style folder, model
// path, the recoloured or plain centred 3D object, its pose and its place in the scene.
#include "catalogues/pack_object_preview.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "globe/earth.h"
#include "gui/text_tables.h"
#include "platform/hook_registry.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "scene/object_factories.h"

// Keeps at most one preview object alive and rebuilds it from the reference selectedObjectRef
// points at. Both builders drop the old object first, then pass the reference and a pack index to
// buildPreview, which settles the tint, picks the style folder, makes the object through a factory
// and adds it to globeScene. Input and result travel through these globals, so the reference and
// the preview position must be set before a build. A failed build returns -1 and leaves
// previewObject null.
TLV::Object3D* previewObject = nullptr;
PoolObjectRef* selectedObjectRef = nullptr;
uint32_t currentObjectColour = 0;
double previewLongitude = 0, previewLatitude = 0;
// Keeps the bytes of the last object whose color.bin could be opened; building an object without
// that file leaves them unchanged.
uint8_t objectColourTable[256] = {};

namespace {

void warnOnStderr(int32_t textNumber) {
  std::fprintf(stderr, "%s\n", platform::utf16ToUtf8(textOf(textNumber)).c_str());
}

// Preview scale: every preview shows at the same size, 600,000 over the model's radius. A model
// without extent (radius 0 or none) is shown at scale 1 rather than at an infinite scale.
double previewScale(double radius) { return radius > 0 ? 600000.0 / radius : 1.0; }

// "<data>/3vozer/objects/<pack>/<folder>" when both names are plain folder names, else "".
std::string objectFolder(const char16_t* pack, const char16_t* folder) {
  std::u16string p = platform::u16FromArray(pack, 32), f = platform::u16FromArray(folder, 32);
  if (!platform::isSafeChildName(p) || !platform::isSafeChildName(f)) return std::string();
  return catalogueDataFolder + "/3vozer/objects/" + platform::utf16ToUtf8(p) + "/" +
         platform::utf16ToUtf8(f);
}

// The scene must let go of the object before the delete, or it would keep a pointer to freed
// memory.
void removePrevious() {
  if (!previewObject) return;
  if (globeScene) globeScene->removeObject(previewObject);
  delete previewObject;
  previewObject = nullptr;
}

// Steps 4 to 9 of both builders, for the object `packIndex`/`objectIndex`.
int buildPreview(PoolObjectRef& ref, int packIndex, bool readColourFile) {
  bool tintable = (ref.flags & (ObjectTintable1 | ObjectTintable2)) != 0;
  // Turns true only when a tintable object's color.bin opens; a tintable object without that file
  // is built plain.
  bool recolour = false;
  if (packIndex < 0 || packIndex >= loadablePackCapacity || packIndex >= objectPackCount ||
      ref.itemIndex >= packObjectCapacity) {
    previewWarningHook(30);
    return -1;
  }
  const ObjectPack& pack = objectPacks[packIndex];
  const PackObject& object = packObjects[packIndex][ref.itemIndex];
  std::string own = objectFolder(pack.path, object.folderName);
  // Built from the names stored in the reference, while `own` uses the pack table. The saved
  // colour is looked up here, the model and colour table under `own`.
  std::string refFolder = objectFolder(ref.packName, ref.objectName);
  if (tintable) {
    if (readColourFile) {
      uint8_t bytes[4];
      std::ifstream in(refFolder.empty() ? std::string() : refFolder + "/color.prf", std::ios::binary);
      // A missing file or one shorter than four bytes falls to the default 0xFFFF0000, whose bytes
      // 0, 1, 2 are 0, 0, 255: pure red.
      if (in && in.read(reinterpret_cast<char*>(bytes), 4)) std::memcpy(&currentObjectColour, bytes, 4);
      else currentObjectColour = 0xFFFF0000u;
      ref.color = currentObjectColour;
    }
    std::ifstream table(own.empty() ? std::string() : own + "/style0/color.bin", std::ios::binary);
    if (table) {
      // Cleared first so that a short file leaves zeros behind it, not bytes of the object built
      // before.
      std::memset(objectColourTable, 0, sizeof objectColourTable);
      table.read(reinterpret_cast<char*>(objectColourTable), sizeof objectColourTable);
      recolour = true;
    }
  }
  // The style is 0-based here and the folders count from 1: a value of 2 selects "style3".
  uint16_t style = static_cast<uint16_t>(ref.reserved6);
  std::string folderName = platform::utf16ToUtf8(platform::u16FromArray(object.folderName, 32));
  std::string modelPath = own.empty() ? std::string() : own + "/" + folderName + ".clw";
  std::string styleFolder;
  if (ref.flags & ObjectStyleFoldersByName) {
    std::string refModel = refFolder.empty()
                               ? std::string()
                               : refFolder + "/" + platform::utf16ToUtf8(platform::u16FromArray(ref.objectName, 32)) + ".clw";
    // Only "clw" is cut and the dot stays: ".../tree/tree.clw" with style 2 gives
    // ".../tree/tree.style3". The size test keeps an empty path from wrapping the subtraction.
    if (refModel.size() > 3) styleFolder = refModel.substr(0, refModel.size() - 3) + "style" + std::to_string(style + 1);
  } else if (!own.empty()) {
    styleFolder = own + "/style" + std::to_string(style + 1);
  }
  // The model's textures are read from the current directory; it stays the style folder.
  if (!styleFolder.empty() && chdir(styleFolder.c_str()) != 0)
    catalogueNoticeHook("Style folder not found: " + styleFolder);
  // Neither factory call below is given a path, so this global has to be set before them.
  TLV::currentModelPath = platform::utf8ToUtf16(modelPath);
  if (modelPath.empty()) {
    previewObject = nullptr;
  } else if (recolour) {
    // Table bytes go in order 0, 1, 2 but tint bytes in order 2, 1, 0, so that red comes first.
    // Each is passed as its complement: the default red arrives as 0, 255, 255.
    const uint8_t* c = reinterpret_cast<const uint8_t*>(&currentObjectColour);
    previewObject = TLV::createRecolouredObject3D(
        globeScene, true, int16_t(255 - objectColourTable[0]), int16_t(255 - objectColourTable[1]),
        int16_t(255 - objectColourTable[2]), int16_t(255 - c[2]), int16_t(255 - c[1]), int16_t(255 - c[0]));
  } else {
    previewObject = TLV::createCentredObject3D();
  }
  // Catches both an unusable folder name, which left the path empty, and a factory that returned
  // nothing.
  if (!previewObject) {
    previewWarningHook(30);
    return -1;
  }
  previewObject->setCullFace((ref.flags & ObjectBothFaces) == 0);
  previewObject->setLongitude(previewLongitude);
  previewObject->setLatitude(previewLatitude);
  previewObject->setAltitude(1.0);
  previewObject->setHeading(0);
  previewObject->setPitch(0);
  previewObject->setRoll(0);
  previewObject->setScale(previewScale(previewObject->getModelRadius()));
  previewObject->setAnimationDuration(0.75f);
  // Added last, so the object enters the scene with its pose and scale already set.
  if (globeScene) globeScene->addObject(previewObject);
  return 0;
}

}  // namespace

void (*previewWarningHook)(int32_t textNumber) = warnOnStderr;

int buildPackObjectPreview(int mode, double, double) {
  removePrevious();
  if (!selectedObjectRef) return -1;
  PoolObjectRef& ref = *selectedObjectRef;
  if (countCategoryObjects(ref) <= 0) {
    previewWarningHook(32);
    return -1;
  }
  // Changes the edited reference itself, not a copy: particles and the object's own position start
  // switched on wherever the object has them.
  if (ref.flags & ObjectHasParticles) ref.flags |= ObjectParticlesOn;
  if (ref.flags & ObjectHasPosition) ref.flags |= ObjectUsePosition;
  return buildPreview(ref, currentPackIndex, mode == 0);
}

int buildListEntryPreview(int, double, double) {
  removePrevious();
  if (!selectedObjectRef) return -1;
  PoolObjectRef& ref = *selectedObjectRef;
  // Must precede buildPreview, which with readColourFile false tints with whatever
  // currentObjectColour holds.
  currentObjectColour = ref.color;
  return buildPreview(ref, packIndexOfRef(ref), false);
}

void removePreviewObject(TLV::Earth* scene) {
  if (!previewObject) return;
  if (scene) scene->removeObject(previewObject);
  delete previewObject;
  previewObject = nullptr;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(previewWarningHook)
