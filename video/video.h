// What other subsystems may call of the video export: the output kinds and the export frame
// loop with its hooks, the writer functions of every kind, the single-image save and the
// camera-point previews, the writers themselves, colour conversion and the DV encoder.
#pragma once

#include "video/avi_writers.h"
#include "video/colour_conversion.h"
#include "video/dv_encoder.h"
#include "video/dv_writers.h"
#include "video/export_commands.h"
#include "video/export_hooks.h"
#include "video/export_loop.h"
#include "video/export_view.h"
#include "video/exporters.h"
#include "video/ffmpeg_writer.h"
#include "video/image_export.h"
#include "video/video_writer.h"
