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

// Holds the view lock for the lifetime of a scope, on every path out of the block.
class ViewLockGuard {
 public:
  ViewLockGuard() { lockView(); }
  ~ViewLockGuard() { unlockView(); }
  ViewLockGuard(const ViewLockGuard&) = delete;
  ViewLockGuard& operator=(const ViewLockGuard&) = delete;
};
