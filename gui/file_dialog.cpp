// File dialogs.
//
// Sections: the window-free parts (filters, patterns, folder reading, formats); the dialog
// state and its drawing; the dialog's loop.
#include "gui/file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"
#include "gui/pixel_drawing.h"
#include "gui/plain_dialog_parts.h"
#include "gui/program_texts.h"
#include "gui/skin_atlas.h"
#include "gui/string_lists.h"
#include "gui/text_tables.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/hook_registry.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/x11_window.h"

// Both hooks are null until they are set; placeOverLayout then leaves the dialog where it was
// created.
const int32_t* layoutOriginXSource = nullptr;
const int32_t* layoutWidthSource = nullptr;
// The folder in which the latest dialog ended, in UTF-8. It is the starting place when the
// caller's path names no folder.
std::string lastDialogFolder;

namespace fs = std::filesystem;

// ---- window-free parts -------------------------------------------------------------------------

namespace {

// Folds only A to Z; other letters have to match exactly in a pattern.
char16_t lowerAsciiChar(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool matchFrom(const char16_t* name, const char16_t* pattern) {
  // Iterative wildcard match with one backtrack point for the last '*'.
  const char16_t *star = nullptr, *resume = nullptr;
  // A '*' first stands for nothing. On each mismatch it takes in one more character and the rest
  // of the pattern is tried again. With "*.wav" and "a.wav.wav" the first ".wav" matches but
  // leaves name over, so the star grows until the second one ends the name. Only the latest star
  // needs to be remembered, because an earlier one could gain nothing by growing.
  while (*name) {
    if (*pattern == u'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == u'?' || lowerAsciiChar(*pattern) == lowerAsciiChar(*name)) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == u'*') ++pattern;
  return *pattern == 0;
}

// Names with equal sort keys are ordered by their exact text, so the order is definite and does
// not depend on how the folder was read.
bool nameBefore(const FolderEntry& a, const FolderEntry& b) {
  std::u16string ka = sortKeyOf(a.name.c_str()), kb = sortKeyOf(b.name.c_str());
  return ka != kb ? ka < kb : a.name < b.name;
}

}  // namespace

// The input is pairs of zero-terminated strings, description then patterns, closed by an empty
// description. "Audio\0*.wav; *.aif\0\0" gives one filter with the two patterns "*.wav" and
// "*.aif". At most 64 filters are read; null gives none.
std::vector<FileFilter> parseFileFilter(const char16_t* filter) {
  std::vector<FileFilter> filters;
  if (!filter) return filters;
  const char16_t* p = filter;
  while (*p && filters.size() < 64) {
    FileFilter f;
    f.description = p;
    p += f.description.size() + 1;
    std::u16string patterns = p;
    p += patterns.size() + 1;
    size_t start = 0;
    while (start <= patterns.size()) {
      size_t end = patterns.find(u';', start);
      if (end == std::u16string::npos) end = patterns.size();
      std::u16string one = patterns.substr(start, end - start);
      while (!one.empty() && one.front() == u' ') one.erase(0, 1);
      // Empty pieces, as from "*.wav;;*.aif", are dropped. A filter left without patterns lets all
      // files through in readFolder.
      if (!one.empty()) f.patterns.push_back(one);
      start = end + 1;
    }
    filters.push_back(f);
    if (patterns.empty() && !*p) break;
  }
  return filters;
}

bool matchesFilePattern(const std::u16string& name, const std::u16string& pattern) {
  // "*.*" means every file, with or without an extension.
  if (pattern == u"*.*" || pattern == u"*") return true;
  return matchFrom(name.c_str(), pattern.c_str());
}

bool readFolder(const std::string& folder, const std::vector<std::u16string>& patterns,
                std::vector<FolderEntry>& entries) {
  // Emptied first, so a folder that cannot be opened leaves no old entries behind. An error
  // part-way through only ends the reading; what was found so far is still sorted and returned.
  entries.clear();
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? "/" : folder, error);
  if (error) return false;
  std::vector<FolderEntry> folders, files;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    FolderEntry e;
    std::string name = it->path().filename().string();
    // Names that start with a dot, the hidden ones on Unix, are left out.
    if (name.empty() || name[0] == '.') continue;
    e.name = platform::utf8ToUtf16(name);
    std::error_code statError;
    e.folder = it->is_directory(statError);
    // Patterns apply to files alone; filtered folders would leave the user no way down to the
    // files.
    if (!e.folder) {
      if (!patterns.empty() &&
          std::none_of(patterns.begin(), patterns.end(),
                       [&](const std::u16string& p) { return matchesFilePattern(e.name, p); }))
        continue;
      // Only regular files have a size to ask for; others and failed queries show 0.
      e.size = it->is_regular_file(statError) ? uint64_t(it->file_size(statError)) : 0;
      if (statError) e.size = 0;
    }
    auto time = it->last_write_time(statError);
    if (!statError) {
      // The file clock's epoch is not fixed by the standard, so the time is carried over as its
      // distance from now on both clocks. If the time cannot be read, modified keeps its initial
      // value.
      auto system = std::chrono::time_point_cast<std::chrono::seconds>(
          time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
      e.modified = system.time_since_epoch().count();
    }
    (e.folder ? folders : files).push_back(std::move(e));
  }
  std::sort(folders.begin(), folders.end(), nameBefore);
  std::sort(files.begin(), files.end(), nameBefore);
  // Folders come first, each group sorted by itself.
  entries = std::move(folders);
  entries.insert(entries.end(), files.begin(), files.end());
  return true;
}

std::u16string formatFileSize(uint64_t size) {
  // The unit in the language in use, and its decimal mark: a point in English, a comma in the
  // other languages.
  char number[32];
  ProgramText unit = ProgramText::FileBytes;
  if (size < 1024) {
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(size));
  } else if (size < 1024ull * 1024) {
    // Kilobytes are rounded up, so 1,025 bytes show as 2 and a small file does not look smaller
    // than it is. The larger units keep one decimal: 1,572,864 bytes give 1.5.
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>((size + 1023) / 1024));
    unit = ProgramText::FileKilobytes;
  } else if (size < 1024ull * 1024 * 1024) {
    std::snprintf(number, sizeof number, "%.1f", double(size) / (1024.0 * 1024.0));
    unit = ProgramText::FileMegabytes;
  } else {
    std::snprintf(number, sizeof number, "%.1f", double(size) / (1024.0 * 1024.0 * 1024.0));
    unit = ProgramText::FileGigabytes;
  }
  std::u16string text = platform::utf8ToUtf16(number);
  if (effectiveLanguage() != UiLanguage::English)
    std::replace(text.begin(), text.end(), u'.', u',');
  // The unit is added after the decimal mark was replaced, so a point within the unit's text would
  // stay as it is.
  return text + u" " + programText(unit);
}

std::u16string formatFileDate(int64_t seconds) {
  std::time_t t = std::time_t(seconds);
  std::tm local{};
  // localtime_r fills the caller's own structure, so no other thread can overwrite the result. A
  // time that cannot be converted gives an empty text.
  if (!localtime_r(&t, &local)) return u"";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return platform::utf8ToUtf16(text);
}

// The separator stays with the folder: "/a/b.wav" gives "/a/", and "b.wav" gives an empty text.
// Both kinds of slash count.
std::u16string folderPartOf(const std::u16string& path) {
  size_t cut = path.find_last_of(u"/\\");
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

// ---- the dialog ----------------------------------------------------------------------------------

namespace {

// The window's name and the title drawn on its face.
const char16_t* dialogTitle(int32_t mode) {
  return programText(mode == FileDialogSave ? ProgramText::FileSaveAs : ProgramText::FileOpen);
}

// The title band sits above the rows of fields, list and buttons.
constexpr int32_t titleBand = fileDialogTitleHeight;
constexpr int32_t dialogWidth = 720, dialogHeight = 480 + titleBand;
constexpr int32_t listX = 12, listY = 46 + titleBand, listWidth = 672, rowHeight = 20,
                  listRows = 16;
constexpr int32_t listHeight = listRows * rowHeight;
constexpr int32_t messageY = 424 + titleBand, messageHeight = 40;   // two lines
constexpr int32_t idFilePath = 1, idFileUp = 2, idFileList = 3, idFileScroll = 4, idFileName = 5,
                  idFileFilter = 6, idFileOk = 7, idFileCancel = 8;
// Includes the terminator, so a field holds at most 1,023 characters.
constexpr int32_t fieldCapacity = 1024;
constexpr uint32_t doubleClickMs = 450;
// Text on the skin's dark fields and face.
constexpr uint32_t fieldTextColour = 0xE8E8E8, messageColour = 0xFF9070;

// Packs three bytes into one colour value: 0x33, 0x66, 0xCC become 0x3366CC.
uint32_t rgbOf(const uint8_t* c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]; }

// The state of one open dialog, kept on the stack of fileDialog. The controls are given its text
// buffers and thumb images, so it has to outlive the control list.
struct Dialog {
  GuiWindow* window = nullptr;
  ControlList* list = nullptr;
  std::vector<uint8_t> thumbImages;
  std::vector<FileFilter> filters;
  int32_t filterIndex = 0;   // 0-based
  int32_t mode = FileDialogOpen;
  std::string folder;        // UTF-8, no trailing '/' except for the root
  std::vector<FolderEntry> entries;
  // An index into entries, or -1 for none. It is reset whenever entries is replaced, so it does
  // not point past the new listing.
  int32_t selected = -1;
  // The entry in the first visible row.
  int32_t top = 0;
  std::u16string message;
  // The name for which the question about replacing was last asked; accept lets the same name pass
  // the second time.
  std::u16string confirmedReplace;
  char16_t pathText[fieldCapacity] = {};
  char16_t nameText[fieldCapacity] = {};
  // Time and row of the last click in the list, from which a double click is recognised.
  uint32_t lastClickTime = 0;
  int32_t lastClickRow = -1;
};
// The scroll bar's callback takes no arguments and finds its dialog through this pointer.
// fileDialog saves the previous value and puts it back, so a dialog opened from within another
// works too.
Dialog* activeDialog = nullptr;

// Cuts a longer text to 1,023 characters and always writes the terminator.
void setField(char16_t* field, const std::u16string& text) {
  size_t n = std::min(text.size(), size_t(fieldCapacity - 1));
  std::copy(text.begin(), text.begin() + long(n), field);
  field[n] = 0;
}

std::u16string fieldText(const char16_t* field) { return std::u16string(field); }

const std::vector<std::u16string>& currentPatterns(const Dialog& d) {
  // A static empty list, so that a reference can be returned when there are no filters. Otherwise
  // the reference points into d.filters and holds only while those stay unchanged.
  static const std::vector<std::u16string> none;
  if (d.filters.empty()) return none;
  return d.filters[size_t(std::clamp(d.filterIndex, 0, int32_t(d.filters.size()) - 1))].patterns;
}

void drawTextAt(GuiWindow* w, const std::u16string& text, int32_t x, int32_t y, uint32_t colour) {
  GuiFont& font = dialogFont();
  // The font and its colour are shared, so changing, drawing and restoring happen under one lock.
  std::lock_guard<std::recursive_mutex> hold(font.lock);
  const uint32_t saved = font.colour;
  setFontColour(font, colour);
  drawText(w, text.c_str(), font, x, y);
  font.colour = saved;
}

// Cuts a text with "..." so that it fits the width.
std::u16string fitted(const std::u16string& text, int32_t width) {
  GuiFont& font = dialogFont();
  if (textWidth(text.c_str(), font) <= width) return text;
  std::u16string cut = text;
  while (!cut.empty() && textWidth((cut + u"...").c_str(), font) > width) cut.pop_back();
  // When not even one character fits beside the dots, the dots alone are returned.
  return cut + u"...";
}

// The message in at most two lines of the width, left of the buttons: broken at blanks (inside
// a word longer than a line, such as a path), the second line cut with "..." only when the
// message is longer still.
std::vector<std::u16string> messageLines(const std::u16string& text, int32_t width) {
  GuiFont& font = dialogFont();
  std::vector<std::u16string> lines;
  size_t start = 0;
  if (text.empty()) return lines;
  if (textWidth(text.c_str(), font) > width) {
    // At least one character is taken, so the first line is not empty even at a tiny width.
    size_t end = start + 1;   // the longest start of the text that fits: [start, end)
    while (end < text.size() && textWidth(text.substr(start, end + 1 - start).c_str(), font) <= width)
      ++end;
    // The search includes the character just behind the fitting part: if that is a blank, the word
    // before it stays whole on the first line. With "open the file", where "open the" just fits,
    // the cut is at the second blank.
    size_t cut = text.rfind(u' ', end);
    if (cut == std::u16string::npos || cut <= start) cut = end;
    lines.push_back(text.substr(start, cut - start));
    start = cut;
    while (start < text.size() && text[start] == u' ') ++start;
  }
  if (start < text.size()) lines.push_back(fitted(text.substr(start), width));
  return lines;
}

void drawList(Dialog& d) {
  GuiWindow* w = d.window;
  fillRect(w, listX, listY, listWidth, listHeight, listFillColour[0], listFillColour[1],
           listFillColour[2]);
  GuiFont& font = dialogFont();
  // Centres the text in its row of 20 pixels: a font height of 14 gives an offset of 3.
  const int32_t textDy = (rowHeight - font.height) / 2;
  for (int32_t r = 0; r < listRows; ++r) {
    int32_t i = d.top + r;
    if (i < 0 || i >= int32_t(d.entries.size())) break;
    const FolderEntry& e = d.entries[size_t(i)];
    int32_t y = listY + r * rowHeight;
    uint32_t colour = fieldTextColour;
    if (i == d.selected) {
      fillRect(w, listX, y, listWidth, rowHeight, 0x33, 0x66, 0xCC);
      colour = 0xFFFFFF;
    }
    // A small folder or page mark in front of the name.
    if (e.folder) {
      fillRect(w, listX + 6, y + 6, 14, 10, 0xE8, 0xB8, 0x40);
      fillRect(w, listX + 6, y + 4, 6, 2, 0xE8, 0xB8, 0x40);
    } else {
      fillRect(w, listX + 8, y + 3, 10, 14, 0x90, 0x90, 0x98);
      fillRect(w, listX + 9, y + 4, 8, 12, 0xD8, 0xD8, 0xDC);
    }
    // The name may reach from 28 to 408 within the row, which leaves the space up to 500 for the
    // size.
    drawTextAt(w, fitted(e.name, 380), listX + 28, y + textDy, colour);
    if (!e.folder) {
      std::u16string size = formatFileSize(e.size);
      // Subtracting the text's width aligns the sizes on the right at 500, so their digits stand
      // below each other.
      drawTextAt(w, size, listX + 500 - textWidth(size.c_str(), font), y + textDy, colour);
    }
    drawTextAt(w, formatFileDate(e.modified), listX + 530, y + textDy, colour);
  }
  invalidateWindowRect(w, listX, listY, listWidth, listHeight);
}

void drawFilterAndMessage(Dialog& d) {
  GuiWindow* w = d.window;
  const Control* f = controlById(d.list, idFileFilter);
  if (f) {
    const uint8_t* pieces[8];
    box8.clockwise(pieces);
    drawBox(w, f->x, f->y, f->width, f->height, 8, listFillColour[0], listFillColour[1],
            listFillColour[2], 1, pieces);
    std::u16string text = programText(ProgramText::FileAllFiles);
    if (!d.filters.empty()) {
      // The index needs no test here: fileDialog clamps it at the start and a click on the filter
      // moves it on modulo the number of filters.
      const FileFilter& filter = d.filters[size_t(d.filterIndex)];
      text = filter.description;
      std::u16string patterns;
      // Joins the patterns again for display, with semicolons between them: "Audio (*.wav;*.aif)".
      for (const std::u16string& p : filter.patterns) patterns += (patterns.empty() ? u"" : u";") + p;
      text += u" (" + patterns + u")";
    }
    const int32_t textY = f->y + (f->height - dialogFont().height) / 2;
    drawTextAt(w, fitted(text, f->width - 28), f->x + 8, textY, fieldTextColour);
    drawTextAt(w, u"\u25BE", f->x + f->width - 18, textY, fieldTextColour);
    invalidateWindowRect(w, f->x, f->y, f->width, f->height);
  }
  // The message lines lie on the face: its background image restores them.
  for (int32_t y = messageY; y < messageY + messageHeight; ++y)
    std::copy(w->background + size_t(y) * size_t(w->clientWidth) + 12,
              w->background + size_t(y) * size_t(w->clientWidth) + 12 + 460,
              w->pixels + size_t(y) * size_t(w->stride) + 12);
  const int32_t lineHeight = dialogFont().height + 2;
  int32_t y = messageY + 2;
  // 456 keeps the text inside the 460 pixels that were just restored, so no remains of an older
  // message are left beside it.
  for (const std::u16string& line : messageLines(d.message, 456)) {
    drawTextAt(w, line, 12, y, messageColour);
    y += lineHeight;
  }
  invalidateWindowRect(w, 12, messageY, 460, messageHeight);
}

// The scroll bar's range and thumb follow the list. The fields are set here, not through the
// toolkit's scroll-bar accessors: those draw into the main window, where the bar would stay
// behind as a stray grey strip once the dialog has gone.
void updateScrollBar(Dialog& d) {
  // An empty folder counts as one row, which keeps the bar's total from being 0.
  const int32_t total = std::max(int32_t(d.entries.size()), 1);
  // Keeps the last page full: 20 entries allow 0 to 4, and a list that fits in 16 rows allows only
  // 0.
  d.top = std::clamp(d.top, 0, std::max(total - listRows, 0));
  Control* c = controlById(d.list, idFileScroll);
  if (!c) return;
  eraseControl(d.window, d.list->items, findControl(d.list, idFileScroll));
  c->page = listRows;
  c->total = total;
  c->position = d.top;
  // The free track is divided by the number of possible steps, so the thumb touches the end
  // exactly when the last entry shows. With a free track of 300, 116 entries and top at 50 it is
  // 300 * 50 / 100 = 150. A list that fits would make the divisor 0 or less, hence the separate
  // case.
  c->thumb = total > listRows
                 ? int32_t(int64_t(c->height - scrollThumbLength(*c)) * d.top / (total - listRows))
                 : 0;
  drawControl(d.window, d.list->items, findControl(d.list, idFileScroll));
}

void redrawAll(Dialog& d) {
  drawList(d);
  updateScrollBar(d);
  drawFilterAndMessage(d);
  for (int32_t i = 0; i < d.list->count; ++i) drawControl(d.window, d.list->items, i);
  flushWindow(d.window);
}

// Takes over the position the bar has already stored and redraws only the list. The bar is drawn
// by the code that moved it.
void onScrolled() {
  Dialog* d = activeDialog;
  if (!d) return;
  const Control* c = controlById(d->list, idFileScroll);
  if (c) d->top = c->position;
  drawList(*d);
}

// Goes into a folder; false (and a message) when it cannot be read.
bool enterFolder(Dialog& d, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Trailing slashes are cut before this except for a lone "/", the form that parentOf and
  // childPath expect.
  if (folder.empty()) folder = "/";
  // Read into a separate list, so a failure leaves the current folder, its entries and the
  // selection as they were, with only the message changed.
  std::vector<FolderEntry> entries;
  if (!readFolder(folder, currentPatterns(d), entries)) {
    d.message = programText(ProgramText::FileFolderUnreadable) + platform::utf8ToUtf16(folder);
    return false;
  }
  d.folder = folder;
  d.entries = std::move(entries);
  d.selected = -1;
  d.top = 0;
  d.message.clear();
  // The same name in another folder is another file, so an earlier agreement to replace it must
  // not carry over.
  d.confirmedReplace.clear();
  setField(d.pathText, platform::utf8ToUtf16(folder));
  return true;
}

// "/a/b" gives "/a", "/a" gives "/", and the root gives itself. Going up repeatedly therefore ends
// at "/", on which the loop at the dialog's start depends.
std::string parentOf(const std::string& folder) {
  if (folder == "/" || folder.empty()) return "/";
  size_t cut = folder.find_last_of('/');
  return cut == 0 || cut == std::string::npos ? "/" : folder.substr(0, cut);
}

std::string childPath(const Dialog& d, const std::u16string& name) {
  std::string n = platform::utf16ToUtf8(name);
  // A typed name that starts with '/' is a full path and is used without the current folder.
  if (!n.empty() && n[0] == '/') return n;
  // The root already ends with the slash; adding another would give "//name".
  return d.folder == "/" ? "/" + n : d.folder + "/" + n;
}

void selectRow(Dialog& d, int32_t row) {
  if (d.entries.empty()) return;
  // Callers may pass rows outside the list: one page down from near the end lands on the last
  // entry, and one up from no selection lands on the first.
  d.selected = std::clamp(row, 0, int32_t(d.entries.size()) - 1);
  if (d.selected < d.top) d.top = d.selected;
  // Scrolls just far enough to show the row: selecting 20 with top at 0 sets top to 5, and 20
  // becomes the last of the 16 rows.
  if (d.selected >= d.top + listRows) d.top = d.selected - listRows + 1;
  const FolderEntry& e = d.entries[size_t(d.selected)];
  // A selected folder leaves the name field alone, so a name typed for saving survives the walk
  // through folders.
  if (!e.folder) setField(d.nameText, e.name);
}

enum class Outcome { Stay, Chosen };

// Acts on the name field (or the chosen entry): folders are entered, files are checked for the
// mode and chosen.
Outcome accept(Dialog& d, std::string& chosen) {
  std::u16string name = fieldText(d.nameText);
  if (name.empty()) {
    // With no name, OK enters the selected folder; without one nothing happens and the dialog
    // stays open.
    if (d.selected >= 0 && d.entries[size_t(d.selected)].folder) {
      enterFolder(d, childPath(d, d.entries[size_t(d.selected)].name));
    }
    return Outcome::Stay;
  }
  std::string path = childPath(d, name);
  if (platform::folderExists(path)) {
    enterFolder(d, path);
    // The text named a folder that is now open, so it is cleared and cannot be taken for a file
    // name in it.
    setField(d.nameText, u"");
    return Outcome::Stay;
  }
  // Counted in UTF-16 units, as the caller's buffer is. Equal length is refused as well, because
  // the terminator needs a place.
  if (int32_t(platform::utf8ToUtf16(path).size()) >= fileDialogPathSize) {
    d.message = programText(ProgramText::FilePathTooLong);
    return Outcome::Stay;
  }
  // The name may hold a path of its own, so the folder it leads to is checked and not just the
  // current one. An empty folder part stands for the root.
  if (!platform::folderExists(platform::folderOf(path).empty() ? "/" : platform::folderOf(path))) {
    d.message = programText(ProgramText::FileFolderMissing);
    return Outcome::Stay;
  }
  const bool exists = platform::fileExists(path);
  if (d.mode == FileDialogOpen && !exists) {
    d.message = programText(ProgramText::FileMissing) + name;
    return Outcome::Stay;
  }
  // The first OK on an existing file only asks; a second one with the same name goes through.
  // Changing the name in between brings the question up again.
  if (d.mode == FileDialogSave && exists && d.confirmedReplace != name) {
    d.confirmedReplace = name;
    d.message = name + programText(ProgramText::FileExistsReplace);
    return Outcome::Stay;
  }
  chosen = path;
  return Outcome::Chosen;
}

void activateRow(Dialog& d, std::string& chosen, Outcome& outcome) {
  if (d.selected < 0 || d.selected >= int32_t(d.entries.size())) return;
  const FolderEntry& e = d.entries[size_t(d.selected)];
  if (e.folder) {
    // childPath builds its own string before enterFolder replaces entries. e refers into that list
    // and must not be used after the call.
    enterFolder(d, childPath(d, e.name));
  } else {
    setField(d.nameText, e.name);
    // A double-clicked file takes the same way as OK, so the checks for length, existence and
    // replacing apply to it too.
    outcome = accept(d, chosen);
  }
}

// A button with the skin's caption images (released with the list by releaseButtons).
void addSkinButton(ControlList* list, int32_t id, int32_t x, int32_t y, int32_t width,
                   int32_t height, const char16_t* caption) {
  addButton(list, x, y, width, height, Fade, id, nullptr, nullptr, nullptr, nullptr);
  buildCaptionButtonImages(list, id, caption);
  showControl(list, id, 1);
}

// Finds the images through the ids in the list, so it has to run before the list is freed.
void releaseButtons(ControlList* list) {
  for (int32_t id : {idFileUp, idFileOk, idFileCancel}) freeButtonImages(list, id);
}

void buildControls(Dialog& d) {
  ControlList* list = d.list;
  GuiFont* font = &dialogFont();
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  const uint32_t fieldColour = rgbOf(listFillColour);
  addTextField(list, 70, 14 + titleBand, 540, 22, TextLeft, idFilePath, d.pathText, fieldCapacity,
               font, fieldTextColour, fieldColour, pieces, 8);
  addSkinButton(list, idFileUp, 620, 12 + titleBand, 88, 26, programText(ProgramText::FileUp));
  addArea(list, listX, listY, listWidth, listHeight, 0, idFileList);
  // A plain grey thumb: 3-pixel caps, a middle row, all opaque.
  d.thumbImages.assign(12 * 3 * 3 * 2 + 12 * 3 + 12 * 3 * 2 + 12, 0);
  // One block holds six parts in a row: colours for the start cap (12 * 3 pixels of 3 bytes, 108),
  // the middle row (36) and the end cap (108), then their opacities with one byte a pixel (36, 12
  // and 36), together 336 bytes. A change to a part's size has to be made in the assign above, in
  // the steps here and in the fills below.
  uint8_t* p = d.thumbImages.data();
  uint8_t* start = p; p += 12 * 3 * 3;
  uint8_t* middle = p; p += 12 * 3;
  uint8_t* end = p; p += 12 * 3 * 3;
  uint8_t* startAlpha = p; p += 12 * 3;
  uint8_t* middleAlpha = p; p += 12;
  uint8_t* endAlpha = p;
  std::fill(start, start + 12 * 3 * 3, 0x98);
  std::fill(middle, middle + 12 * 3, 0xA8);
  std::fill(end, end + 12 * 3 * 3, 0x98);
  std::fill(startAlpha, startAlpha + 12 * 3, 255);
  std::fill(middleAlpha, middleAlpha + 12, 255);
  std::fill(endAlpha, endAlpha + 12 * 3, 255);
  uint8_t* thumb[6] = {start, middle, end, startAlpha, middleAlpha, endAlpha};
  // Total 1 and page 16 are placeholders; redrawAll sets the real range through updateScrollBar
  // before the window is shown.
  addScrollBar(list, listX + listWidth + 2, listY, 12, listHeight, 0, idFileScroll, 0, 1, listRows,
               3, 4, thumb, onScrolled);
  addTextField(list, 70, 388 + titleBand, 400, 22, TextLeft, idFileName, d.nameText, fieldCapacity,
               font, fieldTextColour, fieldColour, pieces, 8);
  addArea(list, 484, 386 + titleBand, 224, 26, 0, idFileFilter);
  addSkinButton(list, idFileOk, 520, 440 + titleBand, 88, 28,
                d.mode == FileDialogSave ? textOf(txt::Save_151)
                                            : programText(ProgramText::FileOpen));
  addSkinButton(list, idFileCancel, 620, 440 + titleBand, 88, 28, textOf(txt::Cancel_65));
  // The buttons are missing here because addSkinButton shows them itself.
  for (int32_t id : {idFilePath, idFileList, idFileScroll, idFileName, idFileFilter})
    showControl(list, id, 1);
}

// The dialog's face in the skin's colours, as the program's own dialogs: the theme colour with
// the title, an inner panel under the fields, list and buttons, the list in a field box.
void drawStatic(Dialog& d) {
  GuiWindow* w = d.window;
  fillRect(w, 0, 0, dialogWidth, dialogHeight, themeColour[0], themeColour[1], themeColour[2]);
  const uint8_t* pieces[8];
  frame24.clockwise(pieces);
  const uint8_t* panel = panelColour();
  // The background gets the plain theme colour before the panel is drawn, and the finished face at
  // the end of the method.
  std::copy(w->pixels, w->pixels + size_t(dialogWidth) * dialogHeight, w->background);
  drawPanel(w, 4, titleBand + 2, dialogWidth - 8, dialogHeight - titleBand - 6, 24, panel[0],
            panel[1], panel[2], panel[3], 3, pieces);
  box8.clockwise(pieces);
  drawBox(w, listX - 4, listY - 4, listWidth + 8, listHeight + 8, 8, listFillColour[0],
          listFillColour[1], listFillColour[2], 1, pieces);
  {
    // Without a loaded title font the dialog's font serves for the title as well. The lock and the
    // vertical centring go by whichever was chosen.
    GuiFont& title = titleFont.face ? titleFont : dialogFont();
    std::lock_guard<std::recursive_mutex> hold(title.lock);
    drawText(w, dialogTitle(d.mode), title, 16,
             (titleBand - title.height) / 2 + 2);
  }
  const uint32_t labelColour = rgbOf(captionColour());
  drawTextAt(w, programText(ProgramText::FileFolder), 12, 17 + titleBand, labelColour);
  drawTextAt(w, programText(ProgramText::FileName), 12, 391 + titleBand, labelColour);
  // The background image is what erasing restores: the dialog's plain face.
  std::copy(w->pixels, w->pixels + size_t(dialogWidth) * dialogHeight, w->background);
}

// Centres the dialog over the laid-out area of the main window, as the window manager would
// otherwise put it anywhere; without the layout or the main window's place it stays centred.
// The main window's place is read from the window system each time, so every dialog of a
// session opens at the same place while the main window stays where it is.
void placeOverLayout(GuiWindow* dialog) {
  if (!mainWindow || !layoutOriginXSource || !layoutWidthSource) return;
  int left = 0, top = 0;
  if (!platform::nativeWindowPosition(mainWindow->nativeWindow, left, top)) {
    // If the window system gives no position, the host's window rectangle is used; without it, or
    // when its first value is 65536, the dialog is not moved.
    const int32_t* rect = windowHostLinks.windowRect;
    if (!rect || rect[0] == 65536) return;
    left = rect[0];
    top = rect[1];
  }
  // Half the difference in width goes to the left: with left 100, origin 20, layout width 1000 and
  // dialog width 720 it is 100 + 20 + 140 = 260.
  const int32_t x = left + *layoutOriginXSource + (*layoutWidthSource - dialog->outerWidth) / 2;
  const int32_t y = top + (mainWindow->outerHeight - dialog->outerHeight) / 2;
  // A dialog larger than the area would get a negative place; the limit of 0 keeps its upper left
  // corner on the screen.
  platform::moveNativeWindow(dialog->nativeWindow, std::max(x, 0), std::max(y, 0));
}

}  // namespace

std::u16string fileDialogMessage() { return activeDialog ? activeDialog->message : u""; }

int32_t fileDialog(GuiWindow*, char16_t* path, const char16_t* filter, int32_t mode,
                   int32_t* filterIndex) {
  if (!path) return 0;
  // Closes the caller's buffer before it is read as a string, so folderPartOf cannot run past its
  // end.
  path[fileDialogPathSize - 1] = 0;
  const std::u16string folderPart = folderPartOf(path);
  setField(path, u"");
  // The buffer keeps only the folder part from here on. If the user cancels, the caller gets that
  // back and not the file name it passed in.
  std::copy(folderPart.begin(), folderPart.begin() + long(std::min<size_t>(folderPart.size(),
                                                                           fileDialogPathSize - 1)),
            path);
  path[std::min<size_t>(folderPart.size(), fileDialogPathSize - 1)] = 0;

  Dialog d;
  d.mode = mode == FileDialogSave ? FileDialogSave : FileDialogOpen;
  d.filters = parseFileFilter(filter);
  // The caller counts filters from 1. Null and 0 both come out as the first filter, and a number
  // past the end as the last.
  const int32_t wanted = filterIndex ? *filterIndex : 0;
  d.filterIndex = d.filters.empty() ? 0 : std::clamp(wanted - 1, 0, int32_t(d.filters.size()) - 1);
  // Stays 0 on each way out except the closing of a save dialog that has filters.
  if (filterIndex) *filterIndex = 0;
  if (!platform::windowSystemAvailable()) return 0;
  std::vector<uint32_t> background(size_t(dialogWidth) * dialogHeight, 0);
  d.window = createGuiWindow(dialogTitle(mode), background.data(),
                             dialogWidth, dialogHeight, 0, 0, WindowFramed);
  d.list = newControlList(16);
  if (!d.window || !d.list) {
    freeControlList(d.list);
    destroyGuiWindow(d.window);
    return 0;
  }
  placeOverLayout(d.window);
  Dialog* outer = activeDialog;
  activeDialog = &d;
  buildControls(d);
  drawStatic(d);

  // The starting folder is the one in the caller's path, else the one of the previous dialog, else
  // HOME, else the root.
  std::string start = platform::utf16ToUtf8(folderPart);
  std::replace(start.begin(), start.end(), '\\', '/');
  if (start.empty()) start = lastDialogFolder;
  if (start.empty()) {
    const char* home = std::getenv("HOME");
    start = home ? home : "/";
  }
  if (!enterFolder(d, start)) {
    // Saved because a successful enterFolder clears the message, and the user should still read
    // why the dialog opened elsewhere.
    std::u16string message = d.message;
    // Start in the nearest readable folder above, and still say why.
    std::string up = parentOf(start);
    while (!enterFolder(d, up) && up != "/") up = parentOf(up);
    d.message = message;
  }
  // The offset asks openPendingField for this very field and not the next one after it, so a save
  // dialog starts in the name field. When opening, no field is edited at first and the keys move
  // through the list.
  if (d.mode == FileDialogSave) d.window->pendingFocus = findControl(d.list, idFileName) + 0x100000;
  redrawAll(d);
  showGuiWindow(d.window, true);
  paintWindow(d.window);
  notifyWindowShown(DialogKind::FileDialog, d.window);

  std::string chosen;
  Outcome outcome = Outcome::Stay;
  bool cancelled = false;
  GuiEvent event;
  // The dialog's own window; keys, the wheel and a close request come back as well.
  DialogWait wait;
  wait.window = d.window;
  wait.everyEvent = true;
  while (outcome == Outcome::Stay && !cancelled) {
    if (!waitForDialogEvent(d.list, event, wait)) {
      cancelled = true;
      break;
    }
    // An event outside the controls has index -1 and gets the id -1, which matches none of the
    // branches.
    const int32_t id = event.index >= 0 ? d.list->items[event.index].id : -1;
    bool redraw = true;
    switch (event.kind) {
      case EventNone:
        redraw = false;
        break;
      case EventClose:
        cancelled = true;
        break;
      // Arrives for clicks and also when the editing of a text field has ended, so both fields are
      // evaluated here.
      case EventLeftUp:
        if (id == idFileCancel) {
          cancelled = true;
        } else if (id == idFileOk) {
          outcome = accept(d, chosen);
        } else if (id == idFileUp) {
          enterFolder(d, parentOf(d.folder));
        } else if (id == idFileFilter) {
          if (!d.filters.empty()) {
            d.filterIndex = (d.filterIndex + 1) % int32_t(d.filters.size());
            // Entering the same folder again reads it with the new patterns; it also clears the
            // selection and scrolls to the top.
            enterFolder(d, d.folder);
          }
        } else if (id == idFileList) {
          // A click 45 pixels below the list's top is in visible row 2; with top at 10 that is
          // entry 12.
          int32_t row = d.top + (event.y - listY) / rowHeight;
          uint32_t now = platform::millisecondClock();
          // The unsigned difference stays right when the millisecond clock wraps around to 0.
          bool twice = row == d.lastClickRow && now - d.lastClickTime < doubleClickMs;
          d.lastClickRow = row;
          d.lastClickTime = now;
          if (row < int32_t(d.entries.size())) {
            selectRow(d, row);
            if (twice) {
              // Forgets the row, so a third quick click starts a new count and does not open
              // something in the listing that has just appeared.
              d.lastClickRow = -1;
              activateRow(d, chosen, outcome);
            }
          }
        } else if (id == idFilePath) {
          // The path field was edited: go where it points.
          std::string typed = platform::utf16ToUtf8(fieldText(d.pathText));
          if (platform::folderExists(typed)) {
            enterFolder(d, typed);
          } else if (!typed.empty() && platform::fileExists(typed)) {
            // A full file path typed into the folder field opens its folder and puts the file's
            // name into the name field.
            enterFolder(d, platform::folderOf(typed));
            setField(d.nameText, platform::utf8ToUtf16(platform::fileNameOf(typed)));
          } else if (typed != d.folder) {
            // The message quotes what was typed, so it has to be built before the field is set
            // back to the current folder.
            d.message = programText(ProgramText::FileFolderUnreadable) + fieldText(d.pathText);
            setField(d.pathText, platform::utf8ToUtf16(d.folder));
          }
        } else if (id == idFileName) {
          // Leaving the name field with Enter counts as OK. Ending the edit in another way, such
          // as by a click elsewhere, only keeps the text.
          if (d.window->lastKind == EventKeyDown && d.window->lastValue == platform::VkReturn)
            outcome = accept(d, chosen);
        }
        break;
      case EventKeyDown:
        switch (event.value) {
          case platform::VkEscape: cancelled = true; break;
          case platform::VkReturn:
            // With a selected row Enter acts on that row; the name field counts only when nothing
            // is selected.
            if (d.selected >= 0) {
              activateRow(d, chosen, outcome);
            } else {
              outcome = accept(d, chosen);
            }
            break;
          case platform::VkBack: enterFolder(d, parentOf(d.folder)); break;
          case platform::VkUp: selectRow(d, d.selected - 1); break;
          case platform::VkDown: selectRow(d, d.selected + 1); break;
          case platform::VkPrior: selectRow(d, d.selected - listRows); break;
          case platform::VkNext: selectRow(d, d.selected + listRows); break;
          case platform::VkHome: selectRow(d, 0); break;
          case platform::VkEnd: selectRow(d, int32_t(d.entries.size()) - 1); break;
          case platform::VkTab:
            // Picked up by the next wait for an event, which then opens the name field for
            // editing.
            d.window->pendingFocus = findControl(d.list, idFileName) + 0x100000;
            break;
          default: redraw = false; break;
        }
        break;
      case EventWheel:
        // Three rows for each wheel event whatever its size; a positive value moves towards the
        // start of the list.
        d.top -= event.value > 0 ? 3 : -3;
        break;
      default:
        redraw = false;
        break;
    }
    if (redraw) redrawAll(d);
  }
  // The outer dialog, if there is one, becomes active again before this one's list and window are
  // taken apart, so onScrolled and fileDialogMessage no longer reach them.
  activeDialog = outer;
  releaseButtons(d.list);
  freeControlList(d.list);
  destroyGuiWindow(d.window);
  // Kept after a cancel too, so the next dialog starts where the user last looked.
  lastDialogFolder = d.folder;
  if (filterIndex && d.mode == FileDialogSave && !d.filters.empty()) *filterIndex = d.filterIndex + 1;
  if (outcome != Outcome::Chosen) return 0;
  std::u16string result = platform::utf8ToUtf16(chosen);
  setField(path, u"");
  // accept has already refused paths that would not fit, so the limit here only guards the buffer.
  size_t n = std::min(result.size(), size_t(fileDialogPathSize - 1));
  std::copy(result.begin(), result.begin() + long(n), path);
  path[n] = 0;
  return 1;
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(layoutOriginXSource)
TLV_REGISTER_HOOK(layoutWidthSource)
