// The start-up check of the wiring: a hook of a lower layer that the program's wiring leaves at
// its stand-in is a fault that shows only where the hook is called, so the start-up looks for
// it at once. Debug builds stop there; release builds name each such hook on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One global of hooks: a table or a single pointer, watched word by word.
struct HookTable {
  const char* name;
  const void* address;
  size_t size;
};

// Every hook table and hook pointer of the program, sorted by name: the hooks each defining file
// entered with TLV_REGISTER_HOOK (platform/hook_registry.h).
std::vector<HookTable> hookTables();

// The contents of every hook table at one moment.
struct WiringSnapshot {
  std::vector<HookTable> tables;
  std::vector<std::vector<uint8_t>> bytes;
};
WiringSnapshot takeWiringSnapshot();

// "table +offset" of each pointer that is the same as in `before` and has no reason to keep
// its default.
std::vector<std::string> hooksLeftUnset(const WiringSnapshot& before);

// Reports every hook left unset since `before`; a debug build aborts when there is one.
void checkWiring(const WiringSnapshot& before);
