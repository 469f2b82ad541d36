// One observer for every dialog and panel the program shows, and for the moments the test runner
// and the measurements wait for (start-up stages, the first complete frame, each rendered view
// frame, the end of a preview playback): the test runner reports and drives them from here, and
// nothing in the program itself depends on it. With no observer set (the default) each costs one
// null check.
#pragma once

#include <cstdint>

struct ControlList;
struct GuiWindow;

// The dialogs an observer hears of. Dialogs drawn over the main window pass their control list;
// the ones that are windows of their own (the error box, the file dialog, the start screen) pass
// their window.
enum class DialogKind : int32_t {
  // Windows of their own.
  ErrorBox,     // once the system error box is shown
  FileDialog,   // once the file dialog's window is shown
  StartScreen,  // on the start screen's thread, once its window is drawn
  // Drawn over the main window, before the dialog waits for its first event.
  SelectionList,
  MessageBox,
  ModeChoice,
  ProjectSettings,
  ProgramSettings,
  VideoOutput,
  CameraPasteOptions,
  ColourRequester,
  FontRequester,
  PlaceSearch,
  GpsImport,
  ObjectSelection,
  BaseMaps,            // after each build of the dialog
  OwnMaps,             // after each build of the dialog
  SelectOwnMap,        // after each build of the dialog
  VisibilitySettings,  // after each build of the dialog
  AdaptMap,
  RealtimePreview,
};

struct DialogObserver {
  virtual ~DialogObserver() = default;
  // A dialog over the main window is drawn, with its controls.
  virtual void dialogShown(DialogKind, ControlList*) {}
  // A dialog that is a window of its own is shown.
  virtual void windowShown(DialogKind, GuiWindow*) {}
  // The realtime preview shows this frame (after a seek, or from its playback thread).
  virtual void previewFrameShown(int32_t) {}
  // A dialog over the main window has ended: its overlay level is about to close.
  virtual void dialogClosed() {}
  // A stage of the start-up has ended, with the stage's name.
  virtual void startupStageDone(const char*) {}
  // The main window shows the globe with every tile arrived, for the first time.
  virtual void firstCompleteFrame() {}
  // The view has rendered one frame of the globe (the window tests slow the view down here).
  virtual void viewFrameRendered() {}
  // A playback of the realtime preview has stopped and its thread shows no more frames.
  virtual void previewPlaybackStopped() {}
};

// The observer in use (null: none). Setting it is not synchronised with dialogs being shown on
// other threads: set it before they open.
void setDialogObserver(DialogObserver* observer);
DialogObserver* dialogObserver();

// What the dialogs call: tell the observer, when there is one.
void notifyDialogShown(DialogKind kind, ControlList* list);
void notifyWindowShown(DialogKind kind, GuiWindow* window);
void notifyPreviewFrameShown(int32_t frame);
void notifyDialogClosed();
void notifyStartupStageDone(const char* stage);
void notifyFirstCompleteFrame();
void notifyViewFrameRendered();
void notifyPreviewPlaybackStopped();
