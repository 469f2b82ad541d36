// The "Copy & Paste" options of camera points: twelve check boxes that choose which attributes
// a camera-point paste (and setting several camera points at once) writes.
#pragma once

#include <cstdint>

struct ControlList;

// The attribute bits of preferences.cameraPasteMask (bits above 11 are left alone).
enum CameraPasteBit : uint32_t {
  PasteBitPause = 0x1, PasteBitAccDistance = 0x2, PasteBitBraDistance = 0x4,
  PasteBitLongitude = 0x8, PasteBitLatitude = 0x10, PasteBitCameraZoom = 0x20,
  PasteBitAzimuth = 0x40, PasteBitPitch = 0x80, PasteBitHorizon = 0x100,
  PasteBitTime = 0x200, PasteBitDate = 0x400, PasteBitYear = 0x800
};

// The dialog's height: 533, or 421 without the sun group while the camera track was made in
// Rovi Zidizo mode (easyAssistCameraTrack nonzero).
int32_t cameraPasteDialogHeight();

// Runs the dialog centred in the area (the main window's client size). Each tick or untick
// changes the mask at once. Returns 0 for Ok, 1 for Cancel (the mask keeps its changes), -1
// when the program is quitting or the control list cannot be made (the mask is unchanged).
int32_t editCameraPasteOptions(int32_t areaWidth, int32_t areaHeight);
