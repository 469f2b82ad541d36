// Loading of shared libraries and lookup of their exports.
// Libraries are opened once and kept for the whole run, so no close function exists.
#include "platform/module.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <utility>

namespace platform {

ModuleHandle loadModule(const std::string& path, std::string* error) {
  // A bare name would make dlopen search the system library path; only full or relative
  // paths that name a file are accepted.
  if (path.empty() || path.find('/') == std::string::npos) {
    if (error) *error = "not a path to a library file";
    return nullptr;
  }
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && error) {
    const char* reason = dlerror();
    *error = reason ? reason : "unknown error";
  }
  return handle;
}

bool loadSystemLibraries(const std::vector<std::string>& sonames,
                         const std::vector<LibraryEntryPoint>& entryPoints, std::string* error) {
  std::vector<void*> handles;
  for (const std::string& soname : sonames) {
    dlerror();
    void* handle = soname.empty() ? nullptr : dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      if (error) *error = reason ? reason : "no library name";
      return false;
    }
    handles.push_back(handle);
  }
  // Every address is found before any is stored: a failed load leaves the table as it was.
  std::vector<void*> addresses;
  for (const LibraryEntryPoint& entry : entryPoints) {
    void* address = nullptr;
    if (entry.library >= 0 && static_cast<size_t>(entry.library) < handles.size())
      address = findModuleSymbol(handles[entry.library], entry.name);
    if (!address) {
      if (error) {
        *error = std::string(entry.name) + " is missing";
        if (entry.library >= 0 && static_cast<size_t>(entry.library) < sonames.size())
          *error += " from " + sonames[entry.library];
      }
      return false;
    }
    addresses.push_back(address);
  }
  for (size_t i = 0; i < entryPoints.size(); ++i) *entryPoints[i].address = addresses[i];
  return true;
}

void* findModuleSymbol(ModuleHandle module, const char* name) {
  if (!module || !name) return nullptr;
  dlerror();
  return dlsym(module, name);
}

OnDemandLibraries::OnDemandLibraries(std::vector<std::string> installedSonames, const char* what)
    : installed_(std::move(installedSonames)), what_(what), sonames_(installed_) {}

bool OnDemandLibraries::ensure(const std::vector<LibraryEntryPoint>& entryPoints) {
  return loading_.ensure([&] {
    std::vector<std::string> sonames;
    {
      std::lock_guard<std::mutex> hold(nameLock_);
      sonames = sonames_;
    }
    std::string error;
    if (loadSystemLibraries(sonames, entryPoints, &error)) return true;
    std::fprintf(stderr, "%s could not be loaded: %s\n", what_, error.c_str());
    return false;
  });
}

void OnDemandLibraries::setSonamesForTests(const std::vector<std::string>& sonames) {
  {
    std::lock_guard<std::mutex> hold(nameLock_);
    sonames_ = sonames.empty() ? installed_ : sonames;
  }
  loading_.forget();
}

}  // namespace platform
