// Loading of shared libraries and lookup of their exports.
// Libraries are opened once and kept for the whole run, so no close function exists.
#include "platform/module.h"

#include <dlfcn.h>

#include <cstddef>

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
    if (entry.library >= 0 && static_cast<size_t>(entry.library) < handles.size()) {
      dlerror();
      address = dlsym(handles[entry.library], entry.name);
    }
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

}  // namespace platform
