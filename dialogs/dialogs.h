// What the program calls of its dialogs: the message box, the progress window, the start
// screen with its promotion slideshow, the mode choice of a new project, the settings dialogs
// (project, video output, program), the colour and font requesters, and file enumeration.
#pragma once

// Start-up wiring (each has a stand-in until it is set):
//   dialogLinks (dialog_frame.h)   view frame, the program's quitRequested, the edition's
//                                  Expert mode
// Shut-down: waitForStartScreenEnd (start_screen.h) before the program's statics go.

#include "dialogs/colour_requester.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/file_enumeration.h"
#include "dialogs/font_requester.h"
#include "dialogs/frame_rate_rescale.h"
#include "dialogs/message_box.h"
#include "dialogs/mode_choice.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/place_search_dialog.h"
#include "dialogs/program_settings_dialog.h"
#include "dialogs/progress_window.h"
#include "dialogs/project_settings_dialog.h"
#include "dialogs/promotion.h"
#include "dialogs/start_screen.h"
#include "dialogs/video_output_dialog.h"
