// The Camera and Optical FX tabs of the side panel: the scales their knobs and labels share
// with the commands of the two tabs, and the label writers both use.
#pragma once

#include <cstdint>
#include <string>

// The zoom scale of the camera distance: s = sqrt((distance - 500) * k), the knob shows
// 4645 - int(s + 0.5), the label 49.89219858 * log10(101 - s / 46.45) percent.
double cameraZoomScale(double distance, double rangeFactor);
int32_t cameraZoomKnobValue(double distance, double rangeFactor);
double cameraZoomPercent(double distance, double rangeFactor);

// A longitude or latitude in knob units: arc minutes on the globe (int(value * 60 + 0.5),
// toward zero), arc seconds on a flat map (int(value * 3600)).
int32_t cameraPositionKnobValue(double degrees, bool flatMap);
// An angle in tenths of a degree, toward zero.
int32_t cameraAngleKnobValue(double degrees);

// Label writers of the Camera tab (each draws its value label with the panel colour behind).
void drawCameraLongitudeLabel();
void drawCameraLatitudeLabel();
void drawCameraZoomLabel();
void drawCameraAngleLabel(int32_t label, double degrees);
void drawSunMinuteLabel(int32_t minute);
void drawSunDayLabel(int32_t day);
void drawSunYearLabel(int32_t year);
// "Off" for 0, else "%d%%".
void drawDistancePercentLabel(int32_t label, int32_t percent);
void drawTimecodeLabel(int32_t label, int32_t frame);
void drawZoomCorrectionLabel(int32_t value);

// The text of the sun minute label ("%2d:%02d o'clock" of UI text 470) into out (32 units).
void formatSunMinute(int32_t minute, char16_t* out);

// Optical FX: sets the wave controls' enabled state and labels from waterWavesOn ("---" when
// off), as the water-waves switch and the Ocean page do.
void applyWaveControlsState();

// The text a value label of the two tabs shows now (empty when none was written).
std::u16string cameraFxLabelText(int32_t label);
