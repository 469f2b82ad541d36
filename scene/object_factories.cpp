// The seven factories: construct, build, and hand over only what was built.
#include "scene/object_factories.h"

#include "globe/earth.h"

namespace TLV {

namespace {

// Creates scene objects along one path: each factory allocates with new, then built() runs the
// object's build() and deletes the object again if that fails. The result is either a fully built
// object or nullptr, and since nothing here keeps the pointer, the caller has to.
template <typename T>
T* built(T* object) {
  if (object && object->build()) return object;
  delete object;
  return nullptr;
}

}  // namespace

Text* createText(Earth* globe) { return built(new Text(globe)); }

Image* createImage(Earth* globe, const std::u16string& file) {
  return built(new Image(globe, file));
}

Image* createImageOfKind(Earth* globe, const std::u16string& file, uint8_t kind) {
  auto* image = new Image(globe, file);
  // The kind is stored before built() runs, so build() already finds the requested value.
  image->kind = kind;
  return built(image);
}

Object3D* createObject3D(Earth* globe) {
  return built(new Object3D(globe, false, false, 0, 0, 0, 0, 0, 0));
}

Object3D* createCentredObject3D() {
  return built(new Object3D(globeScene, true, false, 0, 0, 0, 0, 0, 0));
}

Object3D* createRecolouredObject3D(Earth* globe, bool centred, int16_t fromRed, int16_t fromGreen,
                                   int16_t fromBlue, int16_t toRed, int16_t toGreen, int16_t toBlue) {
  return built(new Object3D(globe, centred, true, fromRed, fromGreen, fromBlue, toRed, toGreen, toBlue));
}

Itinerary* createItinerary() { return built(new Itinerary(globeScene)); }

}  // namespace TLV
