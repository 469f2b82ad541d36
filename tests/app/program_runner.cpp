// The program for the window tests: the same start-up, loop and shut-down as tlv, with two test
// options the product does not have: "--settings FILE" replaces the machine settings file and
// "--report FILE" appends one line per dialog shown (its kind and the places of its controls),
// so that the tests can click the right places.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "dialogs/dialogs.h"
#include "gui/toolkit.h"
#include "platform/settings.h"
#include "platform/x11_window.h"

namespace {

std::string reportPath;

void report(const std::string& line) {
  if (reportPath.empty()) return;
  if (FILE* f = std::fopen(reportPath.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

// "<kind> id:x,y,w,h ..." for every control of the dialog (main window coordinates).
void reportControls(const char* kind, ControlList* list) {
  std::string line = kind;
  for (int32_t i = 0; list && i < list->count; ++i) {
    const Control& c = list->items[i];
    line += " " + std::to_string(c.id) + ":" + std::to_string(c.x) + "," + std::to_string(c.y) +
            "," + std::to_string(c.width) + "," + std::to_string(c.height);
  }
  report(line);
}

void reportWindow(const char* kind, GuiWindow* window) {
  report(std::string(kind) + " " +
         std::to_string(window ? platform::nativeWindowId(window->nativeWindow) : 0));
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--settings") == 0) platform::setSettingsFile(argv[i + 1]);
    if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
  }
  messageBoxShownHook = [](ControlList* list) { reportControls("messagebox", list); };
  modeChoiceShownHook = [](ControlList* list) { reportControls("modechoice", list); };
  startScreenShownHook = [](GuiWindow* window) { reportWindow("startscreen", window); };
  errorBoxShownHook = [](GuiWindow* window) { reportWindow("errorbox", window); };
  fileDialogShownHook = [](GuiWindow* window) { reportWindow("filedialog", window); };
  return trelvanaMain();
}
