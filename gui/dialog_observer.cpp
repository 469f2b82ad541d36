/*
 * Keeps one process-wide observer pointer and forwards each notification to it as a direct virtual
 * call on the notifying thread, so the caller waits until the observer's method returns.
 */
#include "gui/dialog_observer.h"

#include <atomic>

namespace {
// Read on the start screen's and the preview's threads as well as the main one.
std::atomic<DialogObserver*> observerInUse{nullptr};
}  // namespace

// The old observer is neither deleted nor waited for: a notification that has already loaded it
// may still be running in it after this returns.
void setDialogObserver(DialogObserver* observer) { observerInUse.store(observer); }

DialogObserver* dialogObserver() { return observerInUse.load(); }

void notifyDialogShown(DialogKind kind, ControlList* list) {
  // One load serves both the null check and the call; loading twice could yield null the second
  // time if the observer were cleared in between.
  if (DialogObserver* o = observerInUse.load()) o->dialogShown(kind, list);
}

void notifyWindowShown(DialogKind kind, GuiWindow* window) {
  if (DialogObserver* o = observerInUse.load()) o->windowShown(kind, window);
}

void notifyPreviewFrameShown(int32_t frame) {
  if (DialogObserver* o = observerInUse.load()) o->previewFrameShown(frame);
}

void notifyDialogClosed() {
  if (DialogObserver* o = observerInUse.load()) o->dialogClosed();
}

void notifyStartupStageDone(const char* stage) {
  // The name is passed on uncopied, so it stays valid only as long as the caller's string does.
  if (DialogObserver* o = observerInUse.load()) o->startupStageDone(stage);
}

void notifyFirstCompleteFrame() {
  if (DialogObserver* o = observerInUse.load()) o->firstCompleteFrame();
}

void notifyViewFrameRendered() {
  if (DialogObserver* o = observerInUse.load()) o->viewFrameRendered();
}

void notifyPreviewPlaybackStopped() {
  if (DialogObserver* o = observerInUse.load()) o->previewPlaybackStopped();
}
