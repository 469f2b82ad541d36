// The stand-in for the service of the program above the main window; the application replaces
// it at start-up, the tests keep it (or set their own).

#include <cstdlib>

#include "mainwindow/mainwindow.h"

#include "platform/hook_registry.h"

namespace {

void exitWith(int32_t code) { std::exit(code); }

}  // namespace

MainWindowLinks mainWindowLinks = {exitWith};

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mainWindowLinks)
