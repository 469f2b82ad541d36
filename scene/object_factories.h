// The only way the program makes scene objects: each factory constructs and builds one object
// and hands it over only when the build succeeded (otherwise it returns nullptr).
#pragma once

#include <cstdint>
#include <string>

#include "scene/image_object.h"
#include "scene/itinerary.h"
#include "scene/object3d.h"
#include "scene/text_object.h"

namespace TLV {

Text* createText(Earth* globe);
Image* createImage(Earth* globe, const std::u16string& file);
Image* createImageOfKind(Earth* globe, const std::u16string& file, uint8_t kind);
// 3D models load currentModelPath.
Object3D* createObject3D(Earth* globe);
Object3D* createCentredObject3D();
Object3D* createRecolouredObject3D(Earth* globe, bool centred, int16_t fromRed, int16_t fromGreen,
                                   int16_t fromBlue, int16_t toRed, int16_t toGreen, int16_t toBlue);
Itinerary* createItinerary();

}  // namespace TLV
