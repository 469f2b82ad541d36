// Free objects, free texts and the scene-object tables.
#include "model/free_objects.h"

// Zero-filled global storage for free objects, free texts and their scene nodes: node pointers
// start null, while linkedPointId starts at 0, not at the -1 that means no link.
FreeObject freeObjects[kMaxFreeObjects] = {};
FreeText freeTexts[kMaxFreeTexts] = {};

TLV::Object* headObjects[kSlotCount][kMaxPoints] = {};
TLV::Object* stopoverObjects[kSlotCount][kMaxPoints] = {};
TLV::Object* stopoverTexts[10][kMaxPoints] = {};
TLV::Object* freeObjectNodes[kMaxFreeObjects] = {};
TLV::Object* freeTextNodes[kMaxFreeTexts] = {};
TLV::Object* legacySceneObjectNode = nullptr;

PoolObjectRef defaultStopoverObject{};
PoolObjectRef defaultHeadObject{};
