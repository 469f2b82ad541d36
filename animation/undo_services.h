// The camera engine's and the scene objects' part of undoing: camera steps put back into the
// live camera values and the camera track, and the scene-object services the undo calls. The
// program's wiring sets the undo hooks to them.
#pragma once

#include <cstdint>

struct UndoStep;
namespace TLV {
class Object;
}

namespace undo_services {
void restoreCameraStep(const UndoStep& step);
void recordCameraExtras(UndoStep& step);
void setTextLines(TLV::Object* object, const char16_t (*lines)[41]);
void setTextFontStyle(TLV::Object* object, int32_t style);
void redrawCurrentRoute(double time);
}  // namespace undo_services
