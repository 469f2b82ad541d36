// The program for the window tests: the same start-up, loop and shut-down as tlv, with two test
// options the product does not have: "--settings FILE" replaces the machine settings file and
// "--report FILE" appends one line per dialog shown (its kind and the places of its controls),
// so that the tests can click the right places; "--edition NAME" makes it that edition's program.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/preview_commands.h"
#include "dialogs/gps_import_dialog.h"
#include "dialogs/dialogs.h"
#include "dialogs/place_search_dialog.h"
#include "edition/edition.h"
#include "gui/toolkit.h"
#include "mainwindow/camera_strip.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/x11_event_injection.h"
#include "platform/x11_window.h"

namespace {

std::string reportPath, stagesPath;

void report(const std::string& line) {
  if (reportPath.empty()) return;
  // One write of the whole line, so that a reader never meets half of a long line.
  const int fd = ::open(reportPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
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

// Presses the dialog's Ok button (id 100) through the X server, as a click would.
void pressOk(ControlList* list) {
  const Control* ok = controlById(list, 100);
  if (!ok || !mainWindow) return;
  const int x = ok->x + ok->width / 2, y = ok->y + ok->height / 2;
  platform::NativeWindow* window = mainWindow->nativeWindow;
  std::thread([window, x, y] {
    platform::sendMotionEvent(window, x, y);
    platform::sendButtonEvent(window, 1, true, x, y);
    platform::sendButtonEvent(window, 1, false, x, y);
  }).detach();
}

// The camera strip's progress window, reported when it opens ("progress") and closes
// ("progressdone"): while it is open, the program takes no clicks.
bool (*stripOpenProgress)(int32_t) = nullptr;
void (*stripCloseProgress)() = nullptr;
bool reportedOpenProgress(int32_t textNumber) {
  const bool open = stripOpenProgress && stripOpenProgress(textNumber);
  if (open) report("progress");
  return open;
}
void reportedCloseProgress() {
  if (stripCloseProgress) stripCloseProgress();
  report("progressdone");
}

void stageDone(const char* stage) {
  // Once the main window exists every service is wired: the strip's progress is wrapped.
  if (std::strcmp(stage, "main window") == 0 && !stripOpenProgress) {
    stripOpenProgress = cameraStripServices.openProgress;
    stripCloseProgress = cameraStripServices.closeProgress;
    cameraStripServices.openProgress = reportedOpenProgress;
    cameraStripServices.closeProgress = reportedCloseProgress;
  }
  if (stagesPath.empty()) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  if (FILE* f = std::fopen(stagesPath.c_str(), "a")) {
    std::fprintf(f, "%s %lld\n", stage,
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int startAnswer = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--settings") == 0) platform::setSettingsFile(argv[i + 1]);
    if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
    // "--stages FILE": one line "NAME NS" at the end of each start-up stage, NS on the
    // monotonic clock in nanoseconds (measurements).
    if (std::strcmp(argv[i], "--stages") == 0) stagesPath = argv[i + 1];
    // Answers the start screen itself as soon as it may be answered (measurements).
    if (std::strcmp(argv[i], "--start-choice") == 0) startAnswer = std::atoi(argv[i + 1]);
    // "--edition NAME": runs as that edition's program (Zenara when not given), as its main does.
    Edition edition;
    if (std::strcmp(argv[i], "--edition") == 0) {
      if (!editionFromName(argv[i + 1], edition)) {
        std::fprintf(stderr, "unknown edition %s\n", argv[i + 1]);
        return 2;
      }
      selectEdition(edition);
    }
  }
  if (startAnswer == 1) {
    // Presses "New project" as soon as the start screen takes it, then Ok in the mode choice.
    std::thread([] {
      while (startChoice.load() == 0) {
        GuiWindow* start = startScreenWindow.load();
        if (startScreenReady.load() && start) {
          platform::sendMotionEvent(start->nativeWindow, 480, 550);
          platform::sendButtonEvent(start->nativeWindow, 1, true, 480, 550);
          platform::sendButtonEvent(start->nativeWindow, 1, false, 480, 550);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }).detach();
    modeChoiceShownHook = [](ControlList* list) {
      reportControls("modechoice", list);
      pressOk(list);
    };
    projectSettingsShownHook = [](ControlList* list) {
      reportControls("projectsettings", list);
      pressOk(list);
    };
  }
  // The main window's controls where the first complete frame finds them (tests click them).
  firstCompleteFrameHook = [] {
    report("firstframe");
    reportControls("maincontrols", mainControls);
  };
  startupStageHook = stageDone;
  messageBoxShownHook = [](ControlList* list) {
    // The box's text, one line per box, beside the report ("<report>.messages").
    if (!reportPath.empty())
      if (FILE* f = std::fopen((reportPath + ".messages").c_str(), "a")) {
        std::string text = platform::utf16ToUtf8(lastMessageBoxText);
        for (char& c : text)
          if (c == '\n' || c == '\r') c = ' ';
        std::fprintf(f, "%s\n", text.c_str());
        std::fclose(f);
      }
    reportControls("messagebox", list);
  };
  if (!modeChoiceShownHook)
    modeChoiceShownHook = [](ControlList* list) { reportControls("modechoice", list); };
  if (!projectSettingsShownHook)
    projectSettingsShownHook = [](ControlList* list) { reportControls("projectsettings", list); };
  programSettingsShownHook = [](ControlList* list) { reportControls("programsettings", list); };
  videoOutputShownHook = [](ControlList* list) { reportControls("videooutput", list); };
  startScreenShownHook = [](GuiWindow* window) { reportWindow("startscreen", window); };
  errorBoxShownHook = [](GuiWindow* window) { reportWindow("errorbox", window); };
  fileDialogShownHook = [](GuiWindow* window) { reportWindow("filedialog", window); };
  selectionDialogShownHook = [](ControlList* list) { reportControls("selection", list); };
  placeSearchShownHook = [](ControlList* list) { reportControls("placesearch", list); };
  gpsImportDialogShownHook = [](ControlList* list) { reportControls("gpsimport", list); };
  previewShownHook = [](ControlList* list) { reportControls("preview", list); };
  // "previewframe N": the frame in the place of a window id, so that the driver reads it.
  previewFrameShownHook = [](int32_t frame) { report("previewframe " + std::to_string(frame)); };
  // "previewstopped": a playback has ended; no frame of it follows.
  previewPlaybackStoppedHook = [] { report("previewstopped"); };
  return trelvanaMain();
}
