// The start-up check of the wiring: every hook table and hook pointer of the program, entered in
// the hook registry by the file that defines it, is copied before wireServices runs; a pointer
// that wireServices left as it was is reported unless the short list below says why it keeps
// its default.
#include "app/wiring_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "animation/field_evaluation.h"
#include "dialogs/dialog_frame.h"
#include "gui/control_text_observer.h"
#include "platform/hook_registry.h"
#include "video/export_hooks.h"

namespace {

struct KeptHook {
  const char* name;
  size_t offset;
  const char* reason;
};

// Hooks that keep what they hold, each with its reason: (global, byte offset).
const KeptHook keptHooks[] = {
    // Defaults that are the real services: their own layer reaches the service itself.
    {"fieldHooks", offsetof(FieldHooks, milliseconds), "the program's one millisecond clock"},
    {"video::exportHooks", offsetof(video::ExportHooks, renderViewFrame),
     "the globe's render; the export's tests draw numbered fields through it"},
    {"dialogLinks", offsetof(DialogLinks, expertModeAvailable),
     "points at the edition's own flag, which the edition's program selects before wiring"},
    {"catalogueNoticeHook", 0,
     "notes for the developer (a pack library or object list skipped) go to stderr"},
    {"selectionDialogHook", 0, "the toolkit's own selection list dialog"},
    {"openSlideLink", 0, "opens the start screen's link with the desktop's opener"},
    {"renderObjectPreview", 0, "the selection dialog's render into the 3D view"},
    {"renderObjectSnapshot", 0, "the selection dialog's offscreen render of the preview"},
    // Set by the main window's control build, the one list that has the tab row and the panel
    // whose captions keep inside its frames; before that build no control uses them.
    {"tabRowYSource", 0, "the main window's control build points it at the tab row"},
    {"labelTextLeftLimit", 0, "the main window's control build sets the panel's caption inset"},
    // Observers of the drawn texts: null members observe nothing; only the window tests set them.
    {"controlTextObserver", offsetof(ControlTextObserver, captionDrawn), "observed by tests only"},
    {"controlTextObserver", offsetof(ControlTextObserver, labelDrawn), "observed by tests only"},
    {"controlTextObserver", offsetof(ControlTextObserver, textDrawn), "observed by tests only"},
};

bool kept(const std::string& name, size_t offset) {
  for (const KeptHook& k : keptHooks)
    if (name == k.name && offset == k.offset) return true;
  return false;
}

}  // namespace

std::vector<HookTable> hookTables() {
  std::vector<HookTable> tables;
  for (const platform::RegisteredHook& hook : platform::registeredHooks())
    tables.push_back(HookTable{hook.name, hook.address, hook.size});
  return tables;
}

WiringSnapshot takeWiringSnapshot() {
  WiringSnapshot snapshot;
  for (const HookTable& t : hookTables()) {
    const auto* bytes = static_cast<const uint8_t*>(t.address);
    snapshot.tables.push_back(t);
    snapshot.bytes.emplace_back(bytes, bytes + t.size);
  }
  return snapshot;
}

std::vector<std::string> hooksLeftUnset(const WiringSnapshot& before) {
  std::vector<std::string> unset;
  for (size_t i = 0; i < before.tables.size(); ++i) {
    const HookTable& t = before.tables[i];
    const auto* now = static_cast<const uint8_t*>(t.address);
    for (size_t offset = 0; offset + sizeof(void*) <= t.size; offset += sizeof(void*)) {
      if (std::memcmp(now + offset, before.bytes[i].data() + offset, sizeof(void*)) != 0) continue;
      if (!kept(t.name, offset)) unset.push_back(std::string(t.name) + " +" + std::to_string(offset));
    }
  }
  return unset;
}

void checkWiring(const WiringSnapshot& before) {
  const std::vector<std::string> unset = hooksLeftUnset(before);
  for (const std::string& hook : unset)
    std::fprintf(stderr, "trelvana: hook %s (byte offset) was left at its default by the wiring\n",
                 hook.c_str());
#ifndef NDEBUG
  if (!unset.empty()) std::abort();
#endif
}
