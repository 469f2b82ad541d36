// Loading of shared libraries (the object packs' locale and image libraries) and lookup of
// their exports: the one place that calls dlopen and dlsym.
#pragma once
#include <string>

namespace platform {

using ModuleHandle = void*;

// Loads a shared library by full path with immediate binding and local symbols; nullptr on
// failure, with the loader's reason in `error` when given. Libraries are never unloaded.
ModuleHandle loadModule(const std::string& path, std::string* error = nullptr);

// Address of an exported symbol of a loaded module; nullptr when the module is null or lacks it.
void* findModuleSymbol(ModuleHandle module, const char* name);

}  // namespace platform
