// The commands of the Camera and Optical FX tabs.
#include "app/tab_commands.h"

bool onCameraFxCommand(int32_t, int32_t) { return false; }
