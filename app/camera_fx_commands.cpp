// The commands of the Camera and Optical FX tabs: the dispatch over their three families and
// the small services they share.
#include "app/camera_fx.h"
#include "app/tab_commands.h"

#include "globe/editor_view.h"
#include "gui/toolkit.h"

bool onCameraFxCommand(int32_t kind, int32_t id) {
  if (!mainControls) return false;
  return onCameraSettingsCommand(kind, id) || onCameraPointCommand(kind, id) ||
         onOpticalFxCommand(kind, id);
}

void callKnobHandler(int32_t knob, int32_t value) {
  const int32_t index = findControl(mainControls, knob);
  if (index < 0) return;
  if (auto handler = reinterpret_cast<KnobCallback>(mainControls->items[index].onChange))
    handler(mainControls->items, knob, value);
}

void renderCameraView() {
  cameraViewRender = 1;
  invalidateView();
  refreshView(0);
  cameraViewRender = 0;
}
