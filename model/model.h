// What other subsystems use of the project data model: the records, their global tables and the
// project, preferences and font-style files.
#pragma once

#include "model/distance_scale.h"
#include "model/font_style_file.h"
#include "model/free_objects.h"
#include "model/legacy_project.h"
#include "model/line_styles.h"
#include "model/model_hooks.h"
#include "model/pool_object_ref.h"
#include "model/preferences.h"
#include "model/project_file.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
