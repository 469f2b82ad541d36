// The program's one lock: it serialises the GUI thread and the playback, start-screen and
// download threads wherever they touch the 3D view, the window pixel buffers or the scene.
#pragma once

#include <mutex>

// The process-wide recursive lock; lives for the whole run and is never destroyed.
extern std::recursive_mutex viewLock;

// Marks the lock as initialised; further calls do nothing. Called first at start-up.
void initViewLock();

// Takes the lock (recursive: the holding thread may take it again); blocks while another
// thread holds it.
void lockView();

// Releases one take of the lock by the calling thread.
void unlockView();

// Takes the lock like lockView, but first lets every thread already waiting for it have its
// turn. For a thread that takes the lock again right after releasing it, frame after frame
// (the preview's playback): the lock is not fair, and such a thread would otherwise keep it
// from the GUI thread for as long as it runs, so that a click on stop would never be handled.
// A thread that already holds the lock takes it again at once.
void lockViewAfterWaiters();

// How a guard takes the lock: at once, or after the threads already waiting for it
// (lockViewAfterWaiters).
enum class ViewLockTurn { Now, AfterWaiters };

// Holds the view lock for the lifetime of a scope, on every path out of the block.
class ViewLockGuard {
 public:
  explicit ViewLockGuard(ViewLockTurn turn = ViewLockTurn::Now) {
    if (turn == ViewLockTurn::AfterWaiters) lockViewAfterWaiters();
    else lockView();
  }
  ~ViewLockGuard() { unlockView(); }
  ViewLockGuard(const ViewLockGuard&) = delete;
  ViewLockGuard& operator=(const ViewLockGuard&) = delete;
};
