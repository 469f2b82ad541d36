// What the rest of the program may call of the toolkit: windows, controls, the event fetch,
// drawing, texts, fonts, dialogs; and the hooks the application sets at start-up.
#pragma once

// Start-up wiring of the layers above (each has a harmless stand-in until it is set):
//   windowHostLinks (gui_window.h)       the preferences' window fields and the host state
//   rotaryControlModeSource (event_fetch.h)   &preferences.rotaryControlMode
//   tabRowYSource (control_access.h)     the main window layout's tab row (set by its control
//                                        build, as is labelTextLeftLimit, control_drawing.h)
//   selectionDialogLinks (selection_list_dialog.h)  overlay, preview window, view frame, quit
//   selectionDialogHook (pickers.h)      the selection list dialog (already its default)
//   layoutOriginXSource, layoutWidthSource (file_dialog.h)  the laid-out area the file
//                                        dialogs centre on

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/control_list.h"
#include "gui/drag_interactions.h"
#include "gui/error_box.h"
#include "gui/event_fetch.h"
#include "gui/file_dialog.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pickers.h"
#include "gui/pixel_drawing.h"
#include "gui/selection_list_dialog.h"
#include "gui/skin_atlas.h"
#include "gui/skin_sheet.h"
#include "gui/string_lists.h"
#include "gui/text_tables.h"
#include "gui/thumbnail_drawing.h"
#include "gui/value_format.h"
#include "gui/view_lock.h"
