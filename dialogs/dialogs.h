// What the program calls of its dialogs: the message box, the progress window, the start
// screen, the mode choice of a new project, and the links the application sets at start-up.
#pragma once

// Start-up wiring (each has a stand-in until it is set):
//   dialogLinks (dialog_frame.h)   overlay stack, preview window, view frame, the program's
//                                  modalDialogOpen / quitRequested / layoutOriginX, the
//                                  edition's Expert mode

#include "dialogs/dialog_frame.h"
#include "dialogs/message_box.h"
#include "dialogs/mode_choice.h"
#include "dialogs/progress_window.h"
#include "dialogs/start_screen.h"
