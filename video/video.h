// What other subsystems may call of the video export: the writer shape with its message hooks,
// the DV writers, the colour conversion for DV frames and the program's own DV encoder.
#pragma once

#include "video/colour_conversion.h"
#include "video/dv_encoder.h"
#include "video/dv_writers.h"
#include "video/video_writer.h"
