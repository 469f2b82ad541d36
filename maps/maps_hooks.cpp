// Stand-ins for the message and progress services until the program sets the real ones.
#include "maps/maps_hooks.h"

#include <cstdio>

#include "platform/hook_registry.h"

namespace {
void reportToStderr(const std::string& text) { std::fprintf(stderr, "maps: %s\n", text.c_str()); }
void showTextToStderr(int textNumber) { std::fprintf(stderr, "maps: message text %d\n", textNumber); }
// Ignores the icon and returns 0, which callers take as No.
int answerNo(int textNumber, int) {
  std::fprintf(stderr, "maps: question text %d answered No\n", textNumber);
  return 0;
}
// One function serves both opening and updating, since each hook takes a single int.
void noProgress(int) {}
void nothing() {}
// Returns 1 for cancelled and leaves `bounds` untouched, so a caller must not read them after this
// result.
int cancelPlacement(MapImportBounds*, int, int, int) { return 1; }
}  // namespace

// The hooks start with plain function addresses, so they can be called before the program sets its
// own. The map code calls mapsReportProblem without a null check: replace a hook with another
// function, never with null.
void (*mapsReportProblem)(const std::string& text) = reportToStderr;
void (*mapsShowMessageText)(int textNumber) = showTextToStderr;
int (*mapsAskYesNo)(int textNumber, int icon) = answerNo;
void (*mapsOpenProgress)(int textNumber) = noProgress;
void (*mapsUpdateProgress)(int percent) = noProgress;
void (*mapsCloseProgress)() = nothing;
void (*mapsRenderView)() = nothing;
int (*mapsAdaptMapDialog)(MapImportBounds* bounds, int x, int y, int haveBounds) = cancelPlacement;

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(mapsReportProblem)
TLV_REGISTER_HOOK(mapsShowMessageText)
TLV_REGISTER_HOOK(mapsAskYesNo)
TLV_REGISTER_HOOK(mapsOpenProgress)
TLV_REGISTER_HOOK(mapsUpdateProgress)
TLV_REGISTER_HOOK(mapsCloseProgress)
TLV_REGISTER_HOOK(mapsRenderView)
TLV_REGISTER_HOOK(mapsAdaptMapDialog)
