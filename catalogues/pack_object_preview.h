// The live 3D preview of the object selection dialog: the pack object the edited reference names,
// built with its colour and style folder through the scene-object factories and placed on the
// globe at the dialog's preview position.
#pragma once

#include <cstdint>

#include "model/pool_object_ref.h"

namespace TLV {
class Earth;
class Object3D;
}  // namespace TLV

// The one preview object, or nullptr.
extern TLV::Object3D* previewObject;
// The reference the selection dialog edits (it points the builders at it while it runs).
extern PoolObjectRef* selectedObjectRef;
// The tint of the object being chosen: bytes 0, 1, 2 are blue, green, red (low byte first).
extern uint32_t currentObjectColour;
// Where the dialog shows its preview (degrees).
extern double previewLongitude, previewLatitude;
// The colour table of the object last built: bytes 0 ... 2 name the colour that is recoloured.
extern uint8_t objectColourTable[256];

// The themed warning box with one "Ok" button showing UI text `textNumber` (30 "Error loading
// object!", 32 "Error, object not found!"). Stand-in: the English text on stderr.
extern void (*previewWarningHook)(int32_t textNumber);

// Builds the preview of the reference's object of pack currentPackIndex. Mode 0 reloads the saved
// colour from the object's colour file, mode 1 keeps currentObjectColour. 0 on success, -1 after
// a warning (no object in the category, or a model that cannot be built).
int buildPackObjectPreview(int mode, double longitude, double latitude);
// The same for an entry of the favourites or last-used list: its pack by the reference's pack
// path, its colour from the reference.
int buildListEntryPreview(int mode, double longitude, double latitude);
// Removes the preview object from the scene and deletes it.
void removePreviewObject(TLV::Earth* scene);
