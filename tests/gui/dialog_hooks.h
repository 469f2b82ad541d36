// The dialog observer of the tests: a function per dialog kind, called when a dialog of that kind
// is shown (tests drive the dialog from there). While it lives it is the program's dialog
// observer; the one set before comes back when it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "gui/dialog_observer.h"

class DialogHooks : public DialogObserver {
 public:
  using ListFunction = std::function<void(ControlList*)>;
  using WindowFunction = std::function<void(GuiWindow*)>;
  using FrameFunction = std::function<void(int32_t)>;

  DialogHooks() : previous_(dialogObserver()) { setDialogObserver(this); }
  ~DialogHooks() override { setDialogObserver(previous_); }
  DialogHooks(const DialogHooks&) = delete;
  DialogHooks& operator=(const DialogHooks&) = delete;

  // Sets the function of a dialog over the main window; null removes it.
  void onDialog(DialogKind kind, ListFunction f) { set(lists_, kind, std::move(f)); }
  // Sets the function of a dialog that is a window of its own; null removes it.
  void onWindow(DialogKind kind, WindowFunction f) { set(windows_, kind, std::move(f)); }
  void onPreviewFrame(FrameFunction f) {
    std::lock_guard<std::mutex> lock(mutex_);
    frame_ = std::move(f);
  }
  // Sets the function called when a dialog over the main window ends; null removes it.
  void onDialogClosed(std::function<void()> f) {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = std::move(f);
  }

  // Sets the function of each moment the program tells its observer of; null removes it.
  void onStartupStage(std::function<void(const char*)> f) { setMoment(stage_, std::move(f)); }
  void onFirstCompleteFrame(std::function<void()> f) { setMoment(firstFrame_, std::move(f)); }
  void onViewFrameRendered(std::function<void()> f) { setMoment(viewFrame_, std::move(f)); }
  void onPreviewPlaybackStopped(std::function<void()> f) {
    setMoment(playbackStopped_, std::move(f));
  }

  // The function set for a kind (empty when none), to put back after a temporary one.
  ListFunction dialogFunction(DialogKind kind) { return get(lists_, kind); }
  WindowFunction windowFunction(DialogKind kind) { return get(windows_, kind); }

  void dialogShown(DialogKind kind, ControlList* list) override {
    if (ListFunction f = get(lists_, kind)) f(list);
  }
  void windowShown(DialogKind kind, GuiWindow* window) override {
    if (WindowFunction f = get(windows_, kind)) f(window);
  }
  void previewFrameShown(int32_t frame) override {
    FrameFunction f;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      f = frame_;
    }
    if (f) f(frame);
  }
  void dialogClosed() override {
    std::function<void()> f;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      f = closed_;
    }
    if (f) f();
  }
  void startupStageDone(const char* stage) override {
    if (auto f = moment(stage_)) f(stage);
  }
  void firstCompleteFrame() override {
    if (auto f = moment(firstFrame_)) f();
  }
  void viewFrameRendered() override {
    if (auto f = moment(viewFrame_)) f();
  }
  void previewPlaybackStopped() override {
    if (auto f = moment(playbackStopped_)) f();
  }

 private:
  template <typename F>
  void setMoment(F& slot, F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    slot = std::move(f);
  }
  template <typename F>
  F moment(const F& slot) {
    std::lock_guard<std::mutex> lock(mutex_);
    return slot;
  }
  // The start screen and the preview's playback call from threads of their own.
  template <typename F>
  void set(std::map<DialogKind, F>& table, DialogKind kind, F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (f)
      table[kind] = std::move(f);
    else
      table.erase(kind);
  }
  // A copy: the function may set another one for its own kind while it runs.
  template <typename F>
  F get(const std::map<DialogKind, F>& table, DialogKind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = table.find(kind);
    return it == table.end() ? F() : it->second;
  }

  DialogObserver* previous_;
  std::mutex mutex_;
  std::map<DialogKind, ListFunction> lists_;
  std::map<DialogKind, WindowFunction> windows_;
  FrameFunction frame_;
  std::function<void()> closed_;
  std::function<void(const char*)> stage_;
  std::function<void()> firstFrame_, viewFrame_, playbackStopped_;
};

// The hooks a test program shares between its files: made the dialog observer at the first use.
inline DialogHooks& dialogHooks() {
  static DialogHooks hooks;
  return hooks;
}
