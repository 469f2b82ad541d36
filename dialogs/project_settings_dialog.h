// The project settings dialog: the video format of the project (size, frame rate, field
// order, pixel aspect) chosen from 32 templates or entered freely.
#pragma once

#include <cstdint>

#include "gui/control_list.h"
#include "model/project_settings.h"

// One video template; the last row ("own format") carries no values.
struct VideoPreset {
  int32_t width, height;
  int32_t frameRateIndex;
  int32_t fieldOrder;
  int32_t pixelAspectKind;
};
constexpr int32_t videoPresetCount = 32;
constexpr int32_t ownFormatPreset = 31;
extern const VideoPreset videoPresets[videoPresetCount];

// The fourteen frame rates the project offers, in the order of their list.
constexpr int32_t frameRateChoiceCount = 14;
extern const double frameRateChoices[frameRateChoiceCount];

// The template the project's five video values match exactly (31 when none does, and for
// any but the four DV templates while the output is a DV kind).
int32_t findVideoPreset();

// The list entry of a frame rate: the exact one, else the nearest.
int32_t frameRateIndexOf(double rate);

// Edits the project's video format over the main window's client area. 0 Ok (values written,
// the timing rescaled when the rate changed and keepTiming is 0), 1 Cancel, -1 no control list.
int32_t editProjectSettings(ProjectSettings& settings, int32_t keepTiming, int32_t areaWidth,
                            int32_t areaHeight);
