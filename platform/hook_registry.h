// The list of every hook of the program: each hook table or hook pointer is entered here by the
// file that defines it, so the start-up wiring check sees every hook that is linked in.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// One global of hooks: a table or a single pointer, watched word by word.
struct RegisteredHook {
  const char* name;
  const void* address;
  size_t size;
};

// Every registered hook, sorted by name.
std::vector<RegisteredHook> registeredHooks();

// Enters one hook at static initialisation; used through TLV_REGISTER_HOOK beside the hook's
// definition, in the same file, so that the entry is linked whenever the hook is.
struct HookRegistrar {
  HookRegistrar(const char* name, const void* address, size_t size);
};

}  // namespace platform

#define TLV_HOOK_JOIN2(a, b) a##b
#define TLV_HOOK_JOIN(a, b) TLV_HOOK_JOIN2(a, b)
// Registers the hook `global` (written as the program names it, e.g. video::exportHooks) at
// namespace scope after its definition. The registrar is numbered by __COUNTER__, unique also
// when several files are compiled as one.
#define TLV_REGISTER_HOOK(global)                                             \
  namespace {                                                                 \
  const ::platform::HookRegistrar TLV_HOOK_JOIN(hookRegistrar_, __COUNTER__){ \
      #global, &(global), sizeof(global)};                                    \
  }
