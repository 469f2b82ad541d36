// The list of every hook of the program, filled at static initialisation by the files that
// define the hooks.
#include "platform/hook_registry.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Built on first use: registrars of other files may run before this file's own statics.
std::vector<RegisteredHook>& hookList() {
  static std::vector<RegisteredHook> hooks;
  return hooks;
}

}  // namespace

HookRegistrar::HookRegistrar(const char* name, const void* address, size_t size) {
  hookList().push_back(RegisteredHook{name, address, size});
}

std::vector<RegisteredHook> registeredHooks() {
  std::vector<RegisteredHook> hooks = hookList();
  std::sort(hooks.begin(), hooks.end(), [](const RegisteredHook& a, const RegisteredHook& b) {
    return std::strcmp(a.name, b.name) < 0;
  });
  return hooks;
}

}  // namespace platform
