// Loading of shared libraries (the object packs' locale and image libraries, and the large
// system libraries the program reaches only on demand) and lookup of their exports: the one
// place that calls dlopen and dlsym.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

using ModuleHandle = void*;

// Loads a shared library by full path with immediate binding and local symbols; nullptr on
// failure, with the loader's reason in `error` when given. Libraries are never unloaded.
ModuleHandle loadModule(const std::string& path, std::string* error = nullptr);

// Address of an exported symbol of a loaded module; nullptr when the module is null or lacks it.
void* findModuleSymbol(ModuleHandle module, const char* name);

// One C entry point of a system library: its name, the library it comes from (an index into
// the list of library names) and the function pointer that receives its address.
struct LibraryEntryPoint {
  const char* name;
  int library;
  void** address;
};

// Loads installed libraries by their SONAMEs (found on the loader's search path, with
// immediate binding and local symbols) and stores the address of every entry point. False,
// with the reason in `error`, when a library cannot be loaded or lacks an entry point; the
// libraries that did load stay loaded.
bool loadSystemLibraries(const std::vector<std::string>& sonames,
                         const std::vector<LibraryEntryPoint>& entryPoints, std::string* error);

// Runs a library's loader once, on its first use, from whichever thread comes first; the
// other callers wait for it and then share its result.
class OnDemandLoad {
 public:
  // Whether the library is usable; runs `load` on the first call (and the first after
  // forget()).
  template <class Load>
  bool ensure(Load&& load) {
    const int known = state_.load(std::memory_order_acquire);
    if (known != kNotTried) return known == kLoaded;
    std::lock_guard<std::mutex> hold(lock_);
    int now = state_.load(std::memory_order_relaxed);
    if (now == kNotTried) {
      now = load() ? kLoaded : kFailed;
      state_.store(now, std::memory_order_release);
    }
    return now == kLoaded;
  }
  // Makes the next ensure() load again (tests that switch a library's name between cases).
  void forget() {
    std::lock_guard<std::mutex> hold(lock_);
    state_.store(kNotTried, std::memory_order_release);
  }

 private:
  static constexpr int kNotTried = 0, kLoaded = 1, kFailed = 2;
  std::mutex lock_;
  std::atomic<int> state_{kNotTried};
};

// A group of system libraries opened together on first use by their SONAMEs, which tests may
// change, with the entry points they provide.
class OnDemandLibraries {
 public:
  // `what` names the libraries in the line written to standard error when they cannot be
  // loaded.
  OnDemandLibraries(std::vector<std::string> installedSonames, const char* what);
  // Whether the libraries are usable: loads them and stores every entry point on the first call
  // (and the first after setSonamesForTests).
  bool ensure(const std::vector<LibraryEntryPoint>& entryPoints);
  // Other SONAMEs from now on (none: the installed ones again); the next ensure() loads again.
  void setSonamesForTests(const std::vector<std::string>& sonames);

 private:
  const std::vector<std::string> installed_;
  const char* what_;
  std::mutex nameLock_;
  std::vector<std::string> sonames_;  // guarded by nameLock_
  OnDemandLoad loading_;
};

}  // namespace platform
