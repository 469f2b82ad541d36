// Loading of shared libraries and lookup of their exports.
// Libraries are opened once and kept for the whole run, so no close function exists.
#include "platform/module.h"

#include <dlfcn.h>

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

void* findModuleSymbol(ModuleHandle module, const char* name) {
  if (!module || !name) return nullptr;
  dlerror();
  return dlsym(module, name);
}

}  // namespace platform
