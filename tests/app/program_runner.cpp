// The program for the window tests: the same start-up, loop and shut-down as tlv, with two test
// options the product does not have: "--settings FILE" replaces the machine settings file and
// "--report FILE" appends one line per dialog shown (its kind and the places of its controls),
// so that the tests can click the right places, and "ready N" once the dialog's loop waits for
// input; "--edition NAME" makes it that edition's program;
// "--gps-point-limit N" lowers the point limit of a GPS import; "--timer-frames N" paces the
// view frames that only the timer asks for, "--still-timer-frames M" their pace once the view
// has stopped changing.
// "--preview-steps 1" makes the real-time preview show every frame in turn.
// "--language-walk FOLDER" shows every page and dialog in each language once the main window's
// first frame is complete, reports what no user of that language should see, and ends.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FreeImage.h>
#include <osg/FrameBufferObject>
#include <osg/GLExtensions>
#include <osg/GraphicsContext>
#include <osg/State>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/preview_commands.h"
#include "app/ui_services.h"
#include "dialogs/colour_requester.h"
#include "dialogs/gps_import_dialog.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/map_adapt_dialog.h"
#include "dialogs/map_base_dialog.h"
#include "dialogs/map_own_file_dialog.h"
#include "dialogs/object_selection_dialog.h"
#include "dialogs/dialogs.h"
#include "dialogs/map_base_dialog.h"
#include "dialogs/map_own_dialog.h"
#include "dialogs/paste_options_dialog.h"
#include "dialogs/place_search_dialog.h"
#include "edition/edition.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_text_observer.h"
#include "gui/gui_font.h"
#include "gui/program_texts.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/geo/map.h"
#include "globe/geo/map_node.h"
#include "globe/preview_player.h"
#include "gui/toolkit.h"
#include "mainwindow/camera_strip.h"
#include "mainwindow/mainwindow.h"
#include "maps/own_map_import_data.h"
#include "model/model.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/x11_event_injection.h"
#include "platform/x11_window.h"
#include "routes/gps_track_points.h"
#include "video/export_hooks.h"

#include "gui/text_names.h"
#include "tests/gui/dialog_hooks.h"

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

// Readiness of a reported dialog or window: its line carries "#N", and "ready N" follows once
// the program's loop has taken every input that reached the window before the line and waits
// for more, so that the click a test sends then is the dialog's own. An input marker posted
// behind that input tells when; one thread waits for the markers in turn and reports them.
std::mutex readyLock;
std::condition_variable readyWake;
std::deque<std::pair<long, long>> readyMarkers;  // the marker and its line's number
bool readyStop = false;
long readyLines = 0;
std::thread readyThread;

void reportReadyLines() {
  for (;;) {
    std::pair<long, long> next;
    {
      std::unique_lock<std::mutex> hold(readyLock);
      readyWake.wait(hold, [] { return readyStop || !readyMarkers.empty(); });
      if (readyStop) return;
      next = readyMarkers.front();
    }
    bool handled = false;
    while (!handled) {
      handled = platform::waitInputMarker(next.first, 100);
      std::lock_guard<std::mutex> hold(readyLock);
      if (readyStop) return;
    }
    report("ready " + std::to_string(next.second));
    std::lock_guard<std::mutex> hold(readyLock);
    readyMarkers.pop_front();
  }
}

// " #N" for the next dialog or window line, whose loop takes the input of `window`.
std::string readyToken(GuiWindow* window) {
  const long marker =
      window ? platform::postInputMarker(platform::nativeWindowId(window->nativeWindow)) : -1;
  std::lock_guard<std::mutex> hold(readyLock);
  readyMarkers.emplace_back(marker, ++readyLines);
  readyWake.notify_all();
  return " #" + std::to_string(readyLines);
}

void stopReadyLines() {
  {
    std::lock_guard<std::mutex> hold(readyLock);
    readyStop = true;
  }
  readyWake.notify_all();
  if (readyThread.joinable()) readyThread.join();
}

// "--still-timer-frames M": once the view has shown the same picture in three frames in a row,
// the frames only the timer asks for come every M timer periods instead of every N of
// "--timer-frames", until a frame shows another picture. A view that goes on changing after
// its tiles have loaded (it can settle over several frames) thus keeps the quick pace, and the
// tests' stillness waits see it as before; a view that has stopped changing is drawn less often.
// After a test's input sync one frame comes at the quick pace, so that the test looks at a view
// drawn after its input. Each frame is compared in full, as the window's back buffer holds it
// just before the swap.
int32_t quickTimerPeriods = 1, stillTimerPeriods = 0;
constexpr int kUnchangedFramesBeforeStill = 2;  // two repeats: three equal frames in a row
std::mutex paceLock;  // the frame thread and the sync thread both set the pace
int unchangedViewFrames = 0;

// Back to the quick pace (a test is about to look, or the picture changed).
void quickenTimerFrames() {
  std::lock_guard<std::mutex> hold(paceLock);
  unchangedViewFrames = 0;
  if (stillTimerPeriods > 0) timerPeriodsPerViewFrame = quickTimerPeriods;
}

// A test has synced its input and is about to look: one frame at the quick pace shows whatever
// that input changed without asking for a frame itself. The still pace comes back after it
// unless it shows another picture.
void checkViewAfterInput() {
  std::lock_guard<std::mutex> hold(paceLock);
  if (stillTimerPeriods <= 0 || timerPeriodsPerViewFrame.load() != stillTimerPeriods) return;
  unchangedViewFrames = kUnchangedFramesBeforeStill - 1;
  timerPeriodsPerViewFrame = quickTimerPeriods;
}

// One more frame equal to the last one: the still pace after enough of them.
void countUnchangedFrame() {
  std::lock_guard<std::mutex> hold(paceLock);
  if (++unchangedViewFrames >= kUnchangedFramesBeforeStill && stillTimerPeriods > 0)
    timerPeriodsPerViewFrame = stillTimerPeriods;
}

// Input sync on request: the driver writes a window's X id as a line into the FIFO
// "<report>.sync" after the input it sent; the program's loop taking every event before a
// marker posted then answers "synced N" (N counts the requests from 1). A test thus knows its
// clicks and keys have been handled, however slow the program, before it looks at the window.
std::atomic<bool> syncStop{false};
std::thread syncThread;

void answerSyncRequests(std::string fifoPath) {
  // Opened for reading and writing, so that it never reads an end of file between writers.
  const int fd = ::open(fifoPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  std::string pending;
  long answered = 0;
  while (!syncStop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const unsigned long window = std::strtoul(pending.substr(0, end).c_str(), nullptr, 10);
      pending.erase(0, end + 1);
      const long marker = platform::postInputMarker(window);
      while (!syncStop && !platform::waitInputMarker(marker, 100)) {
      }
      if (syncStop) break;
      checkViewAfterInput();
      report("synced " + std::to_string(++answered));
    }
  }
  ::close(fd);
}

void stopSyncRequests() {
  syncStop = true;
  if (syncThread.joinable()) syncThread.join();
}

// "<kind> #N id:x,y,w,h ..." for every control of the dialog (main window coordinates).
void reportControls(const char* kind, ControlList* list) {
  std::string line = kind + readyToken(mainWindow);
  for (int32_t i = 0; list && i < list->count; ++i) {
    const Control& c = list->items[i];
    line += " " + std::to_string(c.id) + ":" + std::to_string(c.x) + "," + std::to_string(c.y) +
            "," + std::to_string(c.width) + "," + std::to_string(c.height);
  }
  report(line);
}

void reportWindow(const char* kind, GuiWindow* window) {
  report(std::string(kind) + readyToken(window) + " " +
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

// Every message box and dialog of the main window tells the dialog observer when it closes:
// reported as "dialogdone", the moment the box or dialog has ended.
void reportDialogClosed() { report("dialogdone"); }

void stageDone(const char* stage) {
  // Once the main window exists every service is wired: the strip's progress is wrapped.
  if (std::strcmp(stage, "main window") == 0 && !stripOpenProgress) {
    stripOpenProgress = cameraStripServices.openProgress;
    stripCloseProgress = cameraStripServices.closeProgress;
    cameraStripServices.openProgress = reportedOpenProgress;
    cameraStripServices.closeProgress = reportedCloseProgress;
    dialogHooks().onDialogClosed(reportDialogClosed);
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


// ---- the language walk ---------------------------------------------------------------------------
//
// For each language the walk switches the program to it the way the program settings do, shows
// every tab's pages (each with its first four sections) and the Rovi Zidizo panel, opens the
// start screen, the dialogs of the main window, its message boxes, the progress panel and the
// real-time preview; after each it looks at every shown control and every label drawn.
// It logs "walkfault <what> <language> <view> <id> <text>" for a caption or label that is a
// text of another language's table but not of the shown one ("language"), a label drawn outside
// its rectangle ("width") or cut because no size of its font fits ("cut", also a list item
// of the tables too wide for its list and a drawn text ending in "..."), a drawn text partly
// under a control ("hidden"), a wrapped line that is only a punctuation mark ("lone"), two
// rows of one panel box with one name ("twice"); "walkview <language>
// <view> <texts>" for each view with the number of texts it looked at, with its picture
// <view>.png in the folder; "walkdone" at the end.

std::string walkFolder;

// One line of the walk's log, <folder>/walk.txt (apart from the report, whose lines name
// dialogs and their controls).
void walkLog(const std::string& line) {
  if (FILE* f = std::fopen((walkFolder + "/walk.txt").c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::map<const ControlList*, std::map<int32_t, std::u16string>> walkCaptions;
struct WalkLabel {
  const ControlList* list;
  int32_t id;
  std::u16string text, shown;
  int32_t left, width;
};
std::vector<WalkLabel> walkLabels;
struct WalkText {
  const GuiWindow* window;
  std::u16string text;
  int32_t left, width, top, height;
};
std::vector<WalkText> walkTexts;  // drawn straight into a window's buffer
int walkFaults = 0;

const char* languageCode(int32_t language) {
  switch (language) {
    case 1: return "de";
    case 3: return "fr";
    case 4: return "it";
    default: return "en";
  }
}

// Every text of a language's table, whole and cut into its '|' items and lines, and the
// program's own texts.
std::set<std::u16string> textsOfLanguage(int32_t language) {
  std::set<std::u16string> texts;
  auto add = [&texts](const std::u16string& t) {
    texts.insert(t);
    std::u16string item;
    for (char16_t c : t + u"|") {
      if (c == u'|' || c == u'\n') {
        texts.insert(item);
        item.clear();
      } else {
        item += c;
      }
    }
  };
  for (int n = 0; n < uiTextCount; ++n) add(textOfLanguage(n, language));
  for (int n = 0; n < static_cast<int>(ProgramText::Count); ++n)
    add(programTextOfLanguage(static_cast<ProgramText>(n), language));
  return texts;
}

struct LanguageTexts {
  std::set<std::u16string> own, others;
};
std::map<int32_t, LanguageTexts> tableTexts;

const LanguageTexts& languageTexts(int32_t language) {
  auto it = tableTexts.find(language);
  if (it != tableTexts.end()) return it->second;
  LanguageTexts& t = tableTexts[language];
  t.own = textsOfLanguage(language);
  for (int32_t other : {1, 2, 3, 4})
    if (other != language)
      for (const std::u16string& text : textsOfLanguage(other))
        if (!t.own.count(text)) t.others.insert(text);
  return t;
}

void walkFault(const char* what, const std::string& view, int32_t id, const std::u16string& text) {
  ++walkFaults;
  walkLog(std::string("walkfault ") + what + " " + languageCode(activeLanguage) + " " + view + " " +
         std::to_string(id) + " " + platform::utf16ToUtf8(text));
}

// Texts drawn that are in no language's table (names, numbers, paths, or a text the program
// has only in one wording): listed once per language as "walkuntabled <language> <text>" for
// review.
std::set<std::u16string> untabledTexts;

// Whether one of the '|' items of the texts belongs to another language only.
bool foreignItem(const std::u16string& texts, std::u16string& item) {
  const LanguageTexts& t = languageTexts(activeLanguage);
  item.clear();
  for (char16_t c : texts + u"|") {
    if (c != u'|') {
      item += c;
      continue;
    }
    if (!item.empty() && !t.own.count(item) && t.others.count(item)) return true;
    if (!item.empty() && !t.own.count(item) &&
        untabledTexts.insert(char16_t(u'0' + activeLanguage) + item).second)
      walkLog(std::string("walkuntabled ") + languageCode(activeLanguage) + " " +
              platform::utf16ToUtf8(item));
    item.clear();
  }
  return false;
}

void savePicture(GuiWindow* window, const std::string& name) {
  if (!window || !window->pixels) return;
  FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(
      reinterpret_cast<BYTE*>(window->pixels), window->clientWidth, window->clientHeight,
      window->clientWidth * 4, 32, 0xFF0000, 0x00FF00, 0x0000FF, TRUE);
  if (!bitmap) return;
  FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
  if (rgb) FreeImage_Save(FIF_PNG, rgb, (walkFolder + "/" + name + ".png").c_str(), PNG_Z_BEST_SPEED);
  if (rgb) FreeImage_Unload(rgb);
  FreeImage_Unload(bitmap);
}

// The main window's lists of the project's own names (stages, free objects and texts, the
// Rovi Zidizo stages): a name that the project was given in another language is no fault.
bool projectNameList(const ControlList* list, int32_t id) {
  return list == mainControls && (id == 7000 || id == 5000 || id == 900 || id == 952);
}

int32_t textLength(const char16_t* text, int32_t capacity) {
  int32_t n = 0;
  while (n < capacity && text[n]) ++n;
  return n;
}

// A wrapped line that is only a punctuation mark (blanks aside): its word went to the line
// before, the mark was left alone.
bool loneMark(const std::u16string& text) {
  std::u16string kept;
  for (char16_t c : text)
    if (c != u' ' && c != u'\u00A0') kept += c;
  return kept.size() == 1 && std::u16string(u"?!:;").find(kept[0]) != std::u16string::npos;
}

// Controls drawn over what lies beneath them: a text that reaches under one is hidden there.
bool solidControl(const Control& c) {
  switch (c.kind) {
    case Button: case Slider: case Toggle: case GridPicker: case PlainButton: case OptionButton:
    case ScrollBar: case Combo: case RotaryKnob: case TextField: case Tab: return true;
    default: return false;
  }
}

// The shown control of the list that hides part of the text's line while the rest shows (a
// caption or field text inside its own control, or a title that controls lie over whole, is
// no fault), or null.
const Control* controlOver(const ControlList* list, const WalkText& t) {
  if (!list || t.width <= 0) return nullptr;
  // The line's box is the font's height: a neighbour row may touch its top and bottom pixels.
  const int32_t left = t.left, right = t.left + t.width, top = t.top + 2,
                bottom = t.top + t.height - 2;
  const Control* first = nullptr;
  std::vector<std::pair<int32_t, int32_t>> covered;
  for (int32_t i = 0; i < list->count; ++i) {
    const Control& c = list->items[i];
    if (!c.shown || !solidControl(c)) continue;
    if (!(left < c.x + c.width && right > c.x && top < c.y + c.height && bottom > c.y)) continue;
    if (left >= c.x && right <= c.x + c.width && top >= c.y && bottom <= c.y + c.height)
      return nullptr;
    if (!first) first = &c;
    covered.push_back({std::max(left, c.x), std::min(right, c.x + c.width)});
  }
  if (!first) return nullptr;
  std::sort(covered.begin(), covered.end());
  int32_t reach = left, hidden = 0;
  for (const auto& [from, to] : covered) {
    hidden += std::max(0, to - std::max(from, reach));
    reach = std::max(reach, to);
  }
  return hidden < t.width ? first : nullptr;
}

// The '|' items of a list's captions.
std::vector<std::u16string> itemsOfCaption(const std::u16string& texts) {
  std::vector<std::u16string> items(1);
  for (char16_t c : texts) {
    if (c == u'|') items.emplace_back();
    else items.back() += c;
  }
  return items;
}

// Checks what the list shows now: the captions of its shown controls and the labels drawn
// since the last check; saves the window's picture.
void checkView(ControlList* list, const std::string& view, GuiWindow* window) {
  const std::string name = std::string(languageCode(activeLanguage)) + "-" + view;
  std::u16string item;
  int32_t checked = 0;   // captions, labels and texts looked at
  if (list) {
    const auto& captions = walkCaptions[list];
    for (int32_t i = 0; i < list->count; ++i) {
      const Control& c = list->items[i];
      if (!c.shown || projectNameList(list, c.id)) continue;
      auto it = captions.find(c.id);
      if (it == captions.end()) continue;
      ++checked;
      if (foreignItem(it->second, item)) walkFault("language", view, c.id, item);
      // The open list shows each item from x 10 of its cell, cut 14 pixels before its end: a
      // text of the table must fit there whole.
      if (c.kind == Combo && c.width - 14 >= 20)
        for (const std::u16string& entry : itemsOfCaption(it->second))
          if (languageTexts(activeLanguage).own.count(entry) &&
              textWidth(entry.c_str(), captionFont) > c.width - 14)
            walkFault("cut", view, c.id, entry);
    }
  }
  for (const WalkLabel& l : walkLabels) {
    if (l.list != list) continue;
    const int32_t index = findControl(list, l.id);
    if (index < 0) continue;
    ++checked;
    const Control& c = list->items[index];
    if (foreignItem(l.text, item)) walkFault("language", view, l.id, item);
    if (l.shown != l.text) walkFault("cut", view, l.id, l.text);
    const int32_t limit = std::max(c.x, labelTextLeftLimit(list, c));
    if (l.left < limit || l.left + l.width > c.x + c.width) walkFault("width", view, l.id, l.text);
    // Drawn in a smaller size of its font: the test lists these.
    if (textWidth(l.text.c_str(), valueFont) > c.x + c.width - limit)
      walkLog("walksmaller " + std::string(languageCode(activeLanguage)) + " " + view + " " +
              std::to_string(l.id) + " " + platform::utf16ToUtf8(l.text));
  }
  // No two rows of one box of the side panel share a name: the boxes start at their titles,
  // drawn at x 20 of the panel; the rows' names are the labels of the panel's left half.
  if (list == mainControls) {
    std::set<std::u16string> labelTexts;
    for (const WalkLabel& l : walkLabels) labelTexts.insert(l.text);
    std::vector<int32_t> titleTops;
    for (const WalkText& t : walkTexts)
      if (t.window == window && t.left == panelX + 20 && !labelTexts.count(t.text))
        titleTops.push_back(t.top);
    std::map<std::pair<size_t, std::u16string>, int32_t> rows;
    for (const WalkLabel& l : walkLabels) {
      const int32_t index = l.list == list ? findControl(list, l.id) : -1;
      if (index < 0 || l.text.empty()) continue;
      const Control& c = list->items[index];
      // Labels are drawn whatever their shown flag says.
      const int32_t right = c.x + c.width;
      if (right <= panelX || right > panelX + panelWidth / 2) continue;
      const size_t box = size_t(std::count_if(titleTops.begin(), titleTops.end(),
                                              [&c](int32_t top) { return top <= c.y; }));
      auto [at, added] = rows.insert({{box, l.text}, l.id});
      if (!added && at->second != l.id) walkFault("twice", view, l.id, l.text);
    }
  }
  walkLabels.clear();
  // Box titles and notices of the side panel: in the language, and inside the panel's boxes.
  // What the text fields show is the project's own (a stage's name, a text line).
  std::set<std::u16string> fieldTexts;
  if (list)
    for (int32_t i = 0; i < list->count; ++i) {
      const Control& c = list->items[i];
      if (c.shown && c.kind == TextField && c.text)
        fieldTexts.insert(std::u16string(c.text, size_t(textLength(c.text, c.capacity))));
    }
  for (const WalkText& t : walkTexts) {
    if (t.window != window) continue;
    if (loneMark(t.text)) walkFault("lone", view, 0, t.text);
    if (const Control* c = controlOver(list, t)) walkFault("hidden", view, c->id, t.text);
    // A text of the tables cut to fit its room: its start with "...".
    const size_t n = t.text.size();
    if (n >= 3 && t.text.compare(n - 3, 3, u"...") == 0 && !languageTexts(activeLanguage).own.count(t.text)) {
      const std::u16string start = t.text.substr(0, n - 3);
      for (const std::u16string& text : languageTexts(activeLanguage).own)
        if (text.size() > start.size() && text.compare(0, start.size(), start) == 0) {
          walkFault("cut", view, 0, t.text);
          break;
        }
    }
  }
  if (list == mainControls) {
    for (const WalkText& t : walkTexts) {
      if (t.window != window || fieldTexts.count(t.text)) continue;
      ++checked;
      if (foreignItem(t.text, item)) walkFault("language", view, 0, item);
      const bool inPanel = t.left >= panelX && t.left < panelX + panelWidth;
      if (inPanel && t.left + t.width > panelX + panelWidth - 8) walkFault("width", view, 0, t.text);
    }
  } else {
    for (const WalkText& t : walkTexts) {
      if (t.window != window || fieldTexts.count(t.text)) continue;
      ++checked;
      if (foreignItem(t.text, item)) walkFault("language", view, 0, item);
    }
  }
  walkTexts.clear();
  savePicture(window, name);
  walkLog("walkview " + std::string(languageCode(activeLanguage)) + " " + view + " " +
          std::to_string(checked));
}

// Presses a control of a dialog drawn in the main window through the X server, as a click.
void pressLater(ControlList* list, int32_t id) {
  const Control* c = controlById(list, id);
  if (!c || !mainWindow) return;
  const int x = c->x + c->width / 2, y = c->y + c->height / 2;
  platform::NativeWindow* window = mainWindow->nativeWindow;
  std::thread([window, x, y] {
    platform::sendMotionEvent(window, x, y);
    platform::sendButtonEvent(window, 1, true, x, y);
    platform::sendButtonEvent(window, 1, false, x, y);
  }).detach();
}

std::string walkDialogName;
int32_t walkDialogClose = 101;
void checkDialog(ControlList* list) {
  checkView(list, walkDialogName, mainWindow);
  pressLater(list, walkDialogClose);
}

// Set to end the message box being walked (the dialogs' quit request points here meanwhile).
int32_t walkEndBox = 0;

// The lines of the message box's wrapped text, drawn from x + 137: together they must give the
// whole message (no line dropped at the bottom of the box, no word lost), each inside the box's
// message panel (a line may end with the one character that reaches the wrapping width). The
// blank, line feed or hyphen a line breaks at is not drawn. Then the rest of the box as every
// dialog, and its first button.
void checkMessageBox(ControlList* list) {
  const std::u16string message = lastMessageBoxText;
  int32_t x, y, w, h;
  messageBoxRect(message.c_str(), mainWindow->clientWidth, mainWindow->clientHeight, x, y, w, h);
  const int32_t textLeft = x + 137, textRight = x + 10 + 438 - 4, textTop = y + 41,
                textBottom = y + 41 + 136 + (h - 223);
  auto letters = [](const std::u16string& text) {
    std::u16string kept;
    for (char16_t c : text)
      if (c != u' ' && c != u'\n' && c != u'\r' && c != u'-') kept += c;
    return kept;
  };
  std::u16string lines, item;
  std::vector<WalkText> others;
  for (const WalkText& t : walkTexts) {
    if (t.window != mainWindow || t.left != textLeft || t.top < textTop) {
      others.push_back(t);
      continue;
    }
    lines += t.text;
    if (loneMark(t.text)) walkFault("lone", walkDialogName, 0, t.text);
    if (t.left + t.width > textRight || t.top + t.height > textBottom)
      walkFault("width", walkDialogName, 0, t.text);
  }
  if (letters(lines) != letters(message)) walkFault("cut", walkDialogName, 0, message);
  if (foreignItem(message, item)) walkFault("language", walkDialogName, 0, item);
  walkTexts = others;
  checkView(list, walkDialogName, mainWindow);
  // Ended as a quit request ends it, at once: a click through the X server for each of the
  // many boxes would make the walk slow.
  walkEndBox = 1;
}

// The four texts of the mode choice, each wrapped beside its picture at 346 pixels into 126:
// the lines drawn from its left edge within its height must give the whole text (the box
// takes whole lines only, so a text one line too long would lose its end), and each must lie
// inside its group box (a line may end with the one character that reaches the width).
void checkModeChoice(ControlList* list) {
  const Control* title = controlById(list, 103);
  if (title) {
    const int32_t x0 = title->x - 20, y0 = title->y - 8;
    auto letters = [](const std::u16string& text) {
      std::u16string kept;
      for (char16_t c : text)
        if (c != u' ' && c != u'\n' && c != u'\r' && c != u'-') kept += c;
      return kept;
    };
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t left = x0 + 158, top = y0 + 41 + 32 + 132 * k + (k >= 2 ? 296 - 264 : 0);
      std::u16string lines;
      for (const WalkText& t : walkTexts)
        if (t.window == mainWindow && t.left == left && t.top >= top && t.top < top + 126) {
          lines += t.text;
          if (loneMark(t.text)) walkFault("lone", walkDialogName, 989 + k, t.text);
          if (t.left + t.width > x0 + 10 + 505 - 4 || t.top + t.height > top + 126)
            walkFault("width", walkDialogName, 989 + k, t.text);
        }
      if (letters(lines) != letters(textOf(989 + k)))
        walkFault("cut", walkDialogName, 989 + k, textOf(989 + k));
    }
  }
  checkDialog(list);
}

// The place search's country list names the countries in the shown language: Germany in
// German only when German is shown (the place file has German and English names).
void checkPlaceSearch(ControlList* list) {
  const auto& captions = walkCaptions[list];
  auto it = captions.find(205);
  const std::vector<std::u16string> items =
      it == captions.end() ? std::vector<std::u16string>{} : itemsOfCaption(it->second);
  const bool german = activeLanguage == 1;
  const bool hasGerman = std::find(items.begin(), items.end(), u"Deutschland") != items.end();
  const bool hasEnglish = std::find(items.begin(), items.end(), u"Germany") != items.end();
  if (hasGerman != german || hasEnglish == german)
    walkFault("language", walkDialogName, 205, german ? u"Germany" : u"Deutschland");
  checkDialog(list);
}

// Runs one dialog: its captions and labels are checked when it is drawn, then it is closed.
template <typename Open>
void walkDialog(const std::string& name, DialogKind kind, int32_t closeId, Open open,
                void (*check)(ControlList*) = checkDialog) {
  for (auto it = walkCaptions.begin(); it != walkCaptions.end();)
    it = it->first == mainControls ? std::next(it) : walkCaptions.erase(it);
  walkLabels.clear();
  walkTexts.clear();
  walkDialogName = name;
  walkDialogClose = closeId;
  DialogHooks::ListFunction saved = dialogHooks().dialogFunction(kind);
  dialogHooks().onDialog(kind, check);
  open();
  dialogHooks().onDialog(kind, saved);
  // The main loop would repaint the window before the next command: so does the walk, and the
  // next dialog's picture shows it over the window alone.
  repaintMainWindow();
}

// The file dialog is a window of its own: the texts drawn in it, its picture, then its Cancel
// button.
std::string walkFileDialogName;
void checkFileDialog(GuiWindow* dialog) {
  // A file's size, "<number> <unit>": the unit is a word of the shown language's table.
  for (const WalkText& t : walkTexts) {
    if (t.window != dialog) continue;
    size_t k = 0;
    while (k < t.text.size() && ((t.text[k] >= u'0' && t.text[k] <= u'9') || t.text[k] == u'.' ||
                                 t.text[k] == u','))
      ++k;
    if (k == 0 || k + 1 >= t.text.size() || (t.text[k] != u' ' && t.text[k] != u'\u00A0')) continue;
    const std::u16string unit = t.text.substr(k + 1);
    if (unit.find_first_of(u"0123456789:-/ ") != std::u16string::npos) continue;
    if (!languageTexts(activeLanguage).own.count(unit)) walkFault("language", walkFileDialogName, 0, t.text);
  }
  checkView(nullptr, walkFileDialogName, dialog);
  platform::NativeWindow* window = dialog->nativeWindow;
  const int x = 620 + 44, y = 440 + fileDialogTitleHeight + 14;
  std::thread([window, x, y] {
    platform::sendMotionEvent(window, x, y);
    platform::sendButtonEvent(window, 1, true, x, y);
    platform::sendButtonEvent(window, 1, false, x, y);
  }).detach();
}

// The system error box is a window of its own, as wide as its widest line up to 900 pixels:
// its lines (drawn from x 24) must lie inside it, above its OK button. Then its OK button.
std::string walkErrorBoxName;
void checkErrorBox(GuiWindow* box) {
  for (const WalkText& t : walkTexts)
    if (t.window == box && t.left == 24 &&
        (t.left + t.width > box->clientWidth - 8 || t.top + t.height > box->clientHeight - 44))
      walkFault("width", walkErrorBoxName, 0, t.text);
  checkView(nullptr, walkErrorBoxName, box);
  platform::NativeWindow* window = box->nativeWindow;
  const int x = box->clientWidth - 104 + 44, y = box->clientHeight - 44 + 14;
  std::thread([window, x, y] {
    platform::sendMotionEvent(window, x, y);
    platform::sendButtonEvent(window, 1, true, x, y);
    platform::sendButtonEvent(window, 1, false, x, y);
  }).detach();
}

void walkDialogs() {
  const int32_t w = mainWindow->clientWidth, h = mainWindow->clientHeight;
  // The error boxes of a control list that cannot be made and of a graphics mode that is
  // missing.
  DialogHooks::WindowFunction savedErrorHook = dialogHooks().windowFunction(DialogKind::ErrorBox);
  dialogHooks().onWindow(DialogKind::ErrorBox, checkErrorBox);
  walkTexts.clear();
  walkErrorBoxName = "errorbox-controls";
  showErrorBox(mainWindow, textOf(txt::ErrorCannotInitButtons), textOf(txt::FreeSomeMemoryAndTryAgain_4), textOf(txt::EmptyLine), textOf(txt::EmptyLine));
  walkTexts.clear();
  walkErrorBoxName = "errorbox-graphics";
  showErrorBox(mainWindow, textOf(txt::ErrorNotEnoughtMemory_9), textOf(txt::CaNotCreateBackground), textOf(txt::FreeSomeMemoryAndTryAgain_11), textOf(txt::EmptyLine));
  dialogHooks().onWindow(DialogKind::ErrorBox, savedErrorHook);
  DialogHooks::WindowFunction savedFileHook = dialogHooks().windowFunction(DialogKind::FileDialog);
  dialogHooks().onWindow(DialogKind::FileDialog, checkFileDialog);
  // The 3D view behind the dialogs stays as it was drawn: a frame rendered on every timer tick
  // of a dialog's loop would only make the walk slow.
  void (*savedRender)() = dialogLinks.renderViewFrame;
  dialogLinks.renderViewFrame = [] {};
  walkDialog("dialog-programsettings", DialogKind::ProgramSettings, 101, [&] {
    Preferences copy = preferences;
    editProgramSettings(copy, w, h);
  });
  walkDialog("dialog-videooutput", DialogKind::VideoOutput, 101, [&] {
    Preferences copy = preferences;
    editVideoOutputSettings(copy, 0, w, h);
  });
  walkDialog("dialog-projectsettings", DialogKind::ProjectSettings, 101, [&] {
    ProjectSettings copy = projectSettings;
    editProjectSettings(copy, 1, w, h);
  });
  walkDialog("dialog-pasteoptions", DialogKind::CameraPasteOptions, 101,
             [&] { editCameraPasteOptions(w, h); });
  walkDialog("dialog-colour", DialogKind::ColourRequester, 131, [&] {
    uint32_t colour = 0xFF336699;
    chooseColor(&colour, 0, w, h);
  });
  walkDialog("dialog-messagebox", DialogKind::MessageBox, 100,
             [&] { showMessageBox(textOf(txt::LoadingNewProjectCausesLossOf), MessageYesNo, w, h); });
  // The program's message boxes, each with the buttons it has where the program shows it.
  struct WalkMessage {
    int32_t text, flags;
  };
  constexpr int32_t question = 0x5A, warning = 10, note = 9;
  const WalkMessage messages[] = {
      {13, warning},   {30, warning},   {196, 137},      {411, 0xDA},     {413, 218},
      {414, note},     {415, note},     {416, note},     {417, 0x102},    {418, question},
      {419, question}, {420, 1242},     {421, note},     {422, note},     {423, warning},
      {424, question}, {425, note},     {426, note},     {427, warning},  {428, question},
      {429, note},     {430, question}, {431, warning},  {432, question}, {433, question},
      {434, question}, {437, question}, {438, note},     {439, warning},  {440, warning},
      {441, warning},  {442, warning},  {443, note},     {444, note},     {445, 218},
      {446, note},     {447, note},     {448, note},     {449, note},     {450, question},
      {451, note},     {452, warning},  {453, warning},  {929, note}};
  const int32_t* quitRequest = dialogLinks.quitRequested;
  dialogLinks.quitRequested = &walkEndBox;
  // Under a dialog of the walk's own, as a box over a dialog is: closing one box then puts back
  // what was under it instead of laying out and rendering the whole window anew.
  pushOverlay();
  for (const WalkMessage& m : messages) {
    walkEndBox = 0;
    walkDialog("message-" + std::to_string(m.text), DialogKind::MessageBox, 100,
               [&] { showMessageBox(textOf(m.text), m.flags, w, h); }, checkMessageBox);
  }
  walkEndBox = 0;
  dialogLinks.quitRequested = quitRequest;
  popDialogOverlay(0);
  walkDialog("dialog-basemap", DialogKind::BaseMaps, 101, [&] { baseMapDialog(w, h); });
  walkDialog("dialog-ownmaps", DialogKind::OwnMaps, 101, [&] { ownMapsDialog(w, h); });
  walkDialog("dialog-gpsimport", DialogKind::GpsImport, 101, [&] { gpsImportDialog(w, h); });
  walkDialog("dialog-placesearch", DialogKind::PlaceSearch, 101, [&] {
    int32_t createText = 0;
    placeSearchDialog(0, w, h, &createText);
  }, checkPlaceSearch);
  // As a stopover's command opens it: with the switch that makes the stopover's text.
  walkDialog("dialog-placesearch-stopover", DialogKind::PlaceSearch, 101, [&] {
    int32_t createText = 0;
    placeSearchDialog(StopoverPoint, w, h, &createText);
  }, checkPlaceSearch);
  walkDialog("dialog-font", DialogKind::FontRequester, 101, [&] { chooseFont(u"", 1, w, h); });
  walkDialog("dialog-objectselection", DialogKind::ObjectSelection, 101, [&] {
    PoolObjectRef ref{};
    objectSelectionDialog(&ref, 1, w, h, 11.58, 48.14);
  });
  // The mode choice of a new project; Cancel writes nothing.
  walkDialog("dialog-modechoice", DialogKind::ModeChoice, 101, [&] { selectProjectMode(w, h); },
             checkModeChoice);
  // The own map's import: its file and name, the placement over the world, and the
  // visibility of an additional map (with the zoom fade on, so that its percentages show).
  // The dialog asks for the image in the file dialog first.
  walkFileDialogName = "dialog-ownmapfile";
  walkDialog("dialog-selectownmap", DialogKind::SelectOwnMap, 101,
             [&] { selectOwnMapDialog(0, w, h); });
  walkDialog("dialog-adaptmap", DialogKind::AdaptMap, 101, [&] {
    const int32_t imageWidth = importImageWidth, imageHeight = importImageHeight;
    importImageWidth = 1600;
    importImageHeight = 1200;
    MapImportBounds bounds{};
    adaptMapDialog(&bounds, w, h, 0);
    importImageWidth = imageWidth;
    importImageHeight = imageHeight;
  });
  walkDialog("dialog-visibility", DialogKind::VisibilitySettings, 101, [&] {
    const int16_t mode = projectSettings.extraMapFadeMode[0];
    projectSettings.extraMapFadeMode[0] = 1;
    visibilitySettingsDialog(0, 0, w, h);
    projectSettings.extraMapFadeMode[0] = mode;
  });
  // The real-time preview panel over the window, closed by its Cancel button.
  walkDialog("dialog-preview", DialogKind::RealtimePreview, 101, [&] { openRealtimePreview(0, w, h); });
  // The export's progress panel with its Cancel button: it waits for nothing, so it is checked
  // while it is open.
  walkLabels.clear();
  walkTexts.clear();
  // Every update redraws the bar and its percentage (the widest one, "100.0%").
  const int32_t redrawInterval = progressRedrawIntervalMs;
  progressRedrawIntervalMs = 0;
  if (openProgress(textOf(txt::WritingVideo), 1, w, h) == 0) {
    updateProgress(50.0f);
    updateProgress(100.0f);
    ControlList* panel = nullptr;
    for (const WalkLabel& l : walkLabels)
      if (l.list != mainControls) panel = const_cast<ControlList*>(l.list);
    checkView(panel, "dialog-progress", mainWindow);
    closeProgress(0);
    repaintMainWindow();
  }
  progressRedrawIntervalMs = redrawInterval;
  // The file dialog is a window of its own.
  walkFileDialogName = "dialog-file";
  // In a folder of three projects of a few bytes, kilobytes and megabytes, whose sizes it shows.
  const std::string sizes = walkFolder + "/sizes";
  std::filesystem::create_directories(sizes);
  for (const auto& [name, bytes] : {std::pair<const char*, uintmax_t>{"small.prj", 3},
                                    {"medium.prj", 12 * 1024}, {"large.prj", 3000000}}) {
    if (FILE* f = std::fopen((sizes + "/" + name).c_str(), "w")) std::fclose(f);
    std::error_code error;
    std::filesystem::resize_file(sizes + "/" + name, bytes, error);
  }
  std::vector<char16_t> path(fileDialogPathSize, 0);
  const std::u16string start = platform::utf8ToUtf16(sizes + "/new.prj");
  std::copy(start.begin(), start.begin() + long(std::min(start.size(), path.size() - 1)), path.begin());
  fileDialog(mainWindow, path.data(), u"Trelvana\0*.prj\0\0", FileDialogSave, nullptr);
  dialogHooks().onWindow(DialogKind::FileDialog, savedFileHook);
  dialogLinks.renderViewFrame = savedRender;
}

// The start screen in the language in use as it stands once loading is done: its title, its
// three buttons as the screen shows them then, the picture of the language. Its close button
// ends it. The loading statuses it shows before that must fit its status strip, 640 pixels wide.
void checkStartScreen(GuiWindow* window) {
  ControlList* list = startScreenControls;
  for (int32_t id : {100, 101, 102}) showControl(list, id, 1);
  for (int32_t id : {100, 101, 102}) drawControlImage(window, list, id);
  flushWindow(window);
  for (int32_t n = 912; n <= 915; ++n)
    if (textWidth(textOf(n), captionFont) > 640) walkFault("width", "startscreen", n, textOf(n));
  checkView(list, "startscreen", window);
  const Control* close = controlById(list, 105);
  if (!close) return;
  const int x = close->x + close->width / 2, y = close->y + close->height / 2;
  platform::NativeWindow* native = window->nativeWindow;
  std::thread([native, x, y] {
    platform::sendMotionEvent(native, x, y);
    platform::sendButtonEvent(native, 1, true, x, y);
    platform::sendButtonEvent(native, 1, false, x, y);
  }).detach();
}

void walkStartScreen() {
  // The start screen of the program's start has ended before its main window opened.
  waitForStartScreenEnd(60000);
  for (auto it = walkCaptions.begin(); it != walkCaptions.end();)
    it = it->first == mainControls ? std::next(it) : walkCaptions.erase(it);
  walkLabels.clear();
  walkTexts.clear();
  const int32_t choice = startChoice.load();
  DialogHooks::WindowFunction saved = dialogHooks().windowFunction(DialogKind::StartScreen);
  dialogHooks().onWindow(DialogKind::StartScreen, checkStartScreen);
  runStartScreen();
  dialogHooks().onWindow(DialogKind::StartScreen, saved);
  startChoice = choice;
  repaintMainWindow();
}

void showPage(int32_t mode, int32_t tab, int32_t page, int16_t section) {
  ProjectSettings& p = projectSettings;
  p.easyAssistMode = uint8_t(mode);
  p.mainTab = int16_t(tab);
  switch (tab) {
    case TabRoute: p.routePage = int16_t(page); break;
    case TabObjects: p.objectsPage = int16_t(page); break;
    case TabTexts: p.textsPage = int16_t(page); break;
    case TabCamera: p.cameraPage = int16_t(page); break;
    case TabOpticalFx: p.opticalFxPage = int16_t(page); break;
    default: p.toolsPage = page; break;
  }
  p.stopoverTextSection = p.stopoverObjectSection = p.headObjectSection = p.freeObjectSection =
      p.freeTextSection = p.cameraPointSection = section;
  p.sunTimePage = uint8_t(section % 3);
  p.freeTextSubPage = int16_t(section % 2);
  p.easyAssistCameraPage = uint8_t(section % 3);
  // The places of some rows follow the mode and the camera mode, as after the commands that
  // change them.
  layoutControls();
  showModeTabs();
  walkLabels.clear();
  walkTexts.clear();
  refreshSidePanel();
}

void walkPages() {
  const int32_t pages[6] = {3, 4, 3, 2, 6, 2};
  const int16_t startCameraMode = projectSettings.cameraMode;
  for (int32_t tab = 0; tab < 6; ++tab)
    for (int32_t page = 0; page < pages[tab]; ++page)
      // The Camera tab's rows follow the camera mode (the six items of list 750).
      for (int16_t mode = 0; mode < (tab == TabCamera ? 6 : 1); ++mode)
        for (int16_t section = 0; section < 4; ++section) {
          if (tab == TabCamera) projectSettings.cameraMode = uint8_t(mode);
          showPage(0, tab, page, section);
          checkView(mainControls,
                    "tab" + std::to_string(tab) + "-page" + std::to_string(page) +
                        (tab == TabCamera ? "-mode" + std::to_string(mode) : std::string()) +
                        "-section" + std::to_string(section),
                    mainWindow);
        }
  projectSettings.cameraMode = startCameraMode;
  for (int16_t section = 0; section < 3; ++section) {
    showPage(1, TabRoute, 0, section);
    checkView(mainControls, "easyassist-section" + std::to_string(section), mainWindow);
  }
}

// Set before the main window exists: a caption drawn once at creation and never again is known
// to the walk too.
void observeControlTexts() {
  controlTextObserver.captionDrawn = [](const ControlList* list, int32_t id,
                                        const std::u16string& texts) {
    walkCaptions[list][id] = texts;
  };
  controlTextObserver.labelDrawn = [](const ControlList* list, int32_t id, const char16_t* text,
                                      const std::u16string& shown, int32_t left, int32_t width) {
    walkLabels.push_back({list, id, text ? text : u"", shown, left, width});
  };
  controlTextObserver.textDrawn = [](const GuiWindow* window, const char16_t* text, int32_t left,
                                     int32_t width, int32_t top, int32_t height) {
    walkTexts.push_back({window, text, left, width, top, height});
  };
}

void runLanguageWalk() {
  const ProjectSettings start = projectSettings;
  for (int32_t language : {1, 3, 4, 2}) {
    preferences.uiLanguage = language;
    switchUiLanguage(language);
    walkStartScreen();
    walkDialogs();
    walkPages();
    projectSettings.easyAssistMode = start.easyAssistMode;
  }
  walkLog("walkdone " + std::to_string(walkFaults));
  std::fflush(nullptr);
  std::_Exit(0);
}

// "<report>.frames": after every frame of the 3D view, one line "N P C L": N frames drawn so
// far, P tile requests still pending after frame N, C the last frame after which none was
// pending while the map had its image layers (a frame with every tile of its view in it; the
// frames drawn while a map is rebuilt have no layers and show only the background) and L the
// last after which some were pending (0 before the first of each). The tests wait for a
// frame that is complete and newer than the state they caused, rather than for a view that stops
// changing (a slow view also stops changing while its tiles load). Written whole and renamed
// into place, so a reader never meets half a line.
std::string framesPath;
std::mutex framesLock;
int drawnFrames = 0, lastCompleteFrame = 0, lastLoadingFrame = 0;
void recordViewFrame() {
  if (framesPath.empty()) return;
  std::lock_guard<std::mutex> hold(framesLock);
  const int pending = globeScene ? globeScene->pendingTileRequests() : 0;
  ++drawnFrames;
  geo::Map* map =
      globeScene && globeScene->mapNode.valid() ? globeScene->mapNode->getMap() : nullptr;
  if (pending > 0) lastLoadingFrame = drawnFrames;
  else if (map && !map->imageLayers().empty()) lastCompleteFrame = drawnFrames;
  const std::string text = std::to_string(drawnFrames) + " " + std::to_string(pending) + " " +
                           std::to_string(lastCompleteFrame) + " " +
                           std::to_string(lastLoadingFrame) + "\n";
  const std::string temporary = framesPath + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const bool whole = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ::close(fd);
  if (whole) std::rename(temporary.c_str(), framesPath.c_str());
}

class FrameComparingSwap : public osg::GraphicsContext::SwapCallback {
 public:
  void swapBuffersImplementation(osg::GraphicsContext* gc) override {
    compareWithLastFrame(gc);
    gc->swapBuffersImplementation();
  }

 private:
  // Reads the finished back buffer and counts it as a repeat when it equals the last frame.
  void compareWithLastFrame(osg::GraphicsContext* gc) {
    const osg::GraphicsContext::Traits* traits = gc->getTraits();
    osg::State* state = gc->getState();
    if (!traits || !state || traits->width <= 0 || traits->height <= 0) return;
    const size_t bytes = size_t(traits->width) * size_t(traits->height) * 4;
    current.resize(bytes);
    osg::GLExtensions* gl = state->get<osg::GLExtensions>();
    GLint readFramebuffer = 0, readBuffer = GL_BACK;
    if (gl && gl->isFrameBufferObjectSupported) {
      glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &readFramebuffer);
      gl->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    }
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(traits->doubleBuffer ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, traits->width, traits->height, GL_RGBA, GL_UNSIGNED_BYTE, current.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    if (gl && gl->isFrameBufferObjectSupported)
      gl->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readFramebuffer));
    const bool same = previous.size() == bytes && std::memcmp(previous.data(), current.data(), bytes) == 0;
    previous.swap(current);
    if (same) countUnchangedFrame();
    else quickenTimerFrames();
  }

  std::vector<uint8_t> previous, current;
};

// Puts the comparing swap on the 3D view's context (again after a new scene made another one).
void compareViewFrames() {
  if (stillTimerPeriods <= 0 || !globeScene || !globeScene->mainView.valid()) return;
  osg::GraphicsContext* gc = globeScene->mainView->getCamera()->getGraphicsContext();
  // A context with someone else's swap keeps it, and the pace stays quick.
  if (!gc || gc->getSwapCallback()) return;
  gc->setSwapCallback(new FrameComparingSwap);
}

// "TLV_TEST_RENDER_DELAY_FILE": a file that holds a number of milliseconds. While it holds more
// than 0, each frame of the 3D view takes that much longer and is reported ("render N"), so that
// the tests see how the program answers behind a slow view and count the frames it drew.
std::string renderDelayPath;
int renderedFrames = 0;
void slowRender() {
  recordViewFrame();
  compareViewFrames();
  if (renderDelayPath.empty()) return;
  int delayMs = 0;
  if (FILE* f = std::fopen(renderDelayPath.c_str(), "r")) {
    if (std::fscanf(f, "%d", &delayMs) != 1) delayMs = 0;
    std::fclose(f);
  }
  if (delayMs <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  report("render " + std::to_string(++renderedFrames));
}

// "TLV_TEST_EXPORT_HOLD_FILE": while that file exists, a render of the export or of the single-image
// save waits before it starts, after reporting "exportheld 0" once for each wait, so that a test
// looks at the windows while the save or export is under way.
std::string exportHoldPath;
int32_t (*exportRender)(uint8_t*, int32_t, int32_t, int32_t, int32_t, bool) = nullptr;
int32_t heldExportRender(uint8_t* buffer, int32_t width, int32_t height, int32_t fieldMode,
                         int32_t parity, bool wait) {
  if (::access(exportHoldPath.c_str(), F_OK) == 0) {
    report("exportheld 0");
    while (::access(exportHoldPath.c_str(), F_OK) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exportRender(buffer, width, height, fieldMode, parity, wait);
}

}  // namespace

int main(int argc, char** argv) {
  int startAnswer = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--settings") == 0) platform::setSettingsFile(argv[i + 1]);
    if (std::strcmp(argv[i], "--report") == 0) reportPath = argv[i + 1];
    if (std::strcmp(argv[i], "--language-walk") == 0) {
      walkFolder = argv[i + 1];
      observeControlTexts();
    }
    // "--stages FILE": one line "NAME NS" at the end of each start-up stage, NS on the
    // monotonic clock in nanoseconds (measurements).
    if (std::strcmp(argv[i], "--stages") == 0) stagesPath = argv[i + 1];
    // "--gps-point-limit N": a GPS import may hold at most N points, so that a test shows the
    // too-large file's message with a small file.
    if (std::strcmp(argv[i], "--gps-point-limit") == 0) gpsPointLimit = std::atoi(argv[i + 1]);
    // "--timer-frames N": the view frames only the timer asks for come every N timer periods
    // (the program: every period). Window tests that wait for the screen to settle use it so
    // that an unchanged view is not rendered forty times a second in software.
    if (std::strcmp(argv[i], "--timer-frames") == 0) {
      quickTimerPeriods = std::max(1, std::atoi(argv[i + 1]));
      timerPeriodsPerViewFrame = quickTimerPeriods;
    }
    // "--still-timer-frames M": the pace of those frames once the view has stopped changing
    // (see compareViewFrames); 0 or absent keeps the pace of "--timer-frames".
    if (std::strcmp(argv[i], "--still-timer-frames") == 0)
      stillTimerPeriods = std::max(0, std::atoi(argv[i + 1]));
    // "--preview-steps 1": the real-time preview shows every frame in turn rather than the
    // frames the wall clock reaches, so that a test sees the same frames at any speed.
    if (std::strcmp(argv[i], "--preview-steps") == 0)
      previewPlaybackStepsFrames = std::atoi(argv[i + 1]) != 0;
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
    dialogHooks().onDialog(DialogKind::ModeChoice, [](ControlList* list) {
      reportControls("modechoice", list);
      pressOk(list);
    });
    dialogHooks().onDialog(DialogKind::ProjectSettings, [](ControlList* list) {
      reportControls("projectsettings", list);
      pressOk(list);
    });
  }
  // The main window's controls where the first complete frame finds them (tests click them).
  dialogHooks().onFirstCompleteFrame([] {
    report("firstframe");
    reportControls("maincontrols", mainControls);
    if (!walkFolder.empty()) runLanguageWalk();
  });
  dialogHooks().onStartupStage(stageDone);
  if (!reportPath.empty()) framesPath = reportPath + ".frames";
  if (const char* path = std::getenv("TLV_TEST_EXPORT_HOLD_FILE")) {
    exportHoldPath = path;
    exportRender = video::exportHooks.renderViewFrame;
    video::exportHooks.renderViewFrame = heldExportRender;
  }
  if (const char* path = std::getenv("TLV_TEST_RENDER_DELAY_FILE")) renderDelayPath = path;
  dialogHooks().onViewFrameRendered(slowRender);
  dialogHooks().onDialog(DialogKind::MessageBox, [](ControlList* list) {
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
  });
  // A report line with the controls or the window of each of these as it is shown (unless
  // the start answer above drives it already).
  const std::pair<DialogKind, const char*> reportedDialogs[] = {
      {DialogKind::ModeChoice, "modechoice"},
      {DialogKind::ProjectSettings, "projectsettings"},
      {DialogKind::ProgramSettings, "programsettings"},
      {DialogKind::VideoOutput, "videooutput"},
      {DialogKind::SelectionList, "selection"},
      {DialogKind::PlaceSearch, "placesearch"},
      {DialogKind::GpsImport, "gpsimport"},
      {DialogKind::RealtimePreview, "preview"},
      {DialogKind::ObjectSelection, "objectselection"},
      {DialogKind::BaseMaps, "basemap"},
      {DialogKind::OwnMaps, "ownmaps"},
      {DialogKind::ColourRequester, "colour"}};
  for (const auto& [kind, name] : reportedDialogs)
    if (!dialogHooks().dialogFunction(kind))
      dialogHooks().onDialog(kind, [name = name](ControlList* list) { reportControls(name, list); });
  const std::pair<DialogKind, const char*> reportedWindows[] = {
      {DialogKind::StartScreen, "startscreen"},
      {DialogKind::ErrorBox, "errorbox"},
      {DialogKind::FileDialog, "filedialog"}};
  for (const auto& [kind, name] : reportedWindows)
    dialogHooks().onWindow(kind, [name = name](GuiWindow* window) { reportWindow(name, window); });
  // "previewframe N": the frame in the place of a window id, so that the driver reads it.
  dialogHooks().onPreviewFrame(
      [](int32_t frame) { report("previewframe " + std::to_string(frame)); });
  // "previewstopped": a playback has ended; no frame of it follows.
  dialogHooks().onPreviewPlaybackStopped([] { report("previewstopped"); });
  if (!reportPath.empty()) {
    readyThread = std::thread(reportReadyLines);
    // Ended before the statics it waits on, however the program ends.
    std::atexit(stopReadyLines);
    const std::string fifo = reportPath + ".sync";
    ::unlink(fifo.c_str());
    if (::mkfifo(fifo.c_str(), 0600) == 0) {
      syncThread = std::thread(answerSyncRequests, fifo);
      std::atexit(stopSyncRequests);
    }
  }
  const int code = trelvanaMain();
  stopSyncRequests();
  stopReadyLines();
  return code;
}
