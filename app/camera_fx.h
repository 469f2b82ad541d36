// The commands of the Camera and Optical FX tabs, by family: the camera settings and their step
// buttons, the camera point commands with the camera strip's selection, and the optical
// effects. onCameraFxCommand (tab_commands.h) asks each family in turn.
#pragma once

#include <cstdint>

// Camera settings (camera_settings_commands.cpp): option buttons, sun switch and "Set time",
// the camera mode and its lists, zoom correction, the step buttons of the camera knobs.
bool onCameraSettingsCommand(int32_t kind, int32_t id);
// Camera point commands (camera_point_commands.cpp): 390-396 and the strip click 219.
bool onCameraPointCommand(int32_t kind, int32_t id);
// Optical FX (camera_fx_optical.cpp): step buttons, switches, lists and colour buttons.
bool onOpticalFxCommand(int32_t kind, int32_t id);

// The strip click's change of the selection (modifiers: 0x1 Shift, 0x2 Ctrl): the hit camera
// point, the current point and the selection bytes of `count` points in, the current point
// out. Returns true when it was a plain click (the caller then moves the play position).
bool applyCameraStripClick(int32_t hit, uint32_t modifiers, int32_t count, int32_t& current,
                           uint8_t* selection);

// The knob's own value-changed handler, as the control set attached it; nothing when none.
void callKnobHandler(int32_t knob, int32_t value);

// Renders the view through the animation camera (cameraViewRender raised for the render).
void renderCameraView();
