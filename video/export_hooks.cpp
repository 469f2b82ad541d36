// Defaults of the export hooks: the globe scene's render, and no progress window.

#include "video/export_hooks.h"

#include "platform/hook_registry.h"
#include "video/export_view.h"

namespace video {
namespace {

int32_t noProgressWindow(int32_t, const char*, int32_t) { return -1; }
int32_t neverCancelled(float) { return 0; }
void noClose(int32_t) {}
void noHook() {}

}  // namespace

ExportHooks exportHooks;

void resetExportHooks() { exportHooks = ExportHooks{renderGlobeFrame, noProgressWindow, neverCancelled, noClose, noHook, noHook}; }

namespace {
// The hooks hold their defaults from the start.
const bool hooksReady = (resetExportHooks(), true);
}  // namespace

}  // namespace video

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(video::exportHooks)
