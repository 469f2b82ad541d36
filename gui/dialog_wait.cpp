#include "gui/dialog_wait.h"

namespace {

bool quitting(const DialogWait& wait) {
  return wait.quitRequested ? wait.quitRequested() : toolkitQuitRequested();
}

}  // namespace

bool waitForDialogEvent(ControlList* list, GuiEvent& event, const DialogWait& wait) {
  for (;;) {
    if (quitting(wait)) return false;
    GuiWindow* window = wait.window ? wait.window : mainWindow;
    // Nothing could ever come; a loop waiting on no window would spin for ever.
    if (!window) return false;
    nextEvent(event, window, list, wait.poll ? 1 : 0);
    // A quit request ends the wait of the toolkit without an event.
    if (event.kind == EventNone && quitting(wait)) return false;
    if (event.kind == EventTimer) {
      if (wait.onTimer) wait.onTimer();
      if (wait.flushOnTimer) flushWindow(window);
      if (!wait.everyEvent) continue;
    }
    if (wait.everyEvent) return true;
    if (list && event.index >= 0 && event.index < list->count) return true;
  }
}
